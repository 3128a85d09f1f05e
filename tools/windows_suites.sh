# Sourced by the commands: how does this machine run the 32-bit product under
# Wine? Natively; through qemu-user in a namespace of its own, where the kernel
# runs 64-bit programs only (tools/in-win32-emulation.sh); or not at all. Where
# not natively, the Windows code is run as the 64-bit test build instead.
# Sets ZIR_WIN32_WAY to native, qemu or none, ZIR_RUNS_WIN32 to 1 (natively) or
# 0 and, when 0, ZIR_WIN32_LEFT_OUT to the reason the win32 suite is left out.
# ZIR_NO_WIN32=1 makes a machine that can run both behave as one that cannot.
zir_probe_win32() {
  local emulation
  emulation="$(dirname "${BASH_SOURCE[0]}")/in-win32-emulation.sh"
  ZIR_RUNS_WIN32=0
  if [ -n "${ZIR_NO_WIN32:-}" ]; then
    ZIR_WIN32_WAY=none
    ZIR_WIN32_LEFT_OUT="ZIR_NO_WIN32 is set"
  elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
    # Wine's 32-bit loader is itself a 32-bit program: that it starts is the probe.
    ZIR_WIN32_WAY=native
    ZIR_RUNS_WIN32=1
  elif bash "$emulation" --probe >/dev/null 2>&1; then
    ZIR_WIN32_WAY=qemu
    ZIR_WIN32_LEFT_OUT="this machine runs 32-bit programs only through qemu-user, far too slowly for the whole suite \
(tools/run-win32-emulated.sh runs its main checks that way)"
  else
    ZIR_WIN32_WAY=none
    ZIR_WIN32_LEFT_OUT="this machine cannot run 32-bit programs (Wine's 32-bit loader does not start, neither natively \
nor through qemu-user)"
  fi
}

# wine-run.sh notes each program that Wine did not start at first, and that it
# started once more, in the build's restart log (not on the program's stderr).
zir_restart_log() { echo "build/$1/wine-restarts.log"; }

# Prints the restart log of build PRESET, where it has any line.
zir_report_restarts() {
  local log
  log=$(zir_restart_log "$1")
  [ -s "$log" ] || return 0
  echo "Wine did not start these programs at first; each was started once more:"
  cat "$log"
}
