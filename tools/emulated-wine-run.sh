#!/usr/bin/env bash
# The runner of the emulated win32 checks (tools/run-win32-emulated.sh): runs
# one program through the build's wine-run.sh ($ZIR_WIN32_RUNNER) and passes
# its exit code through, but for one case. Under qemu-user a 32-bit Wine
# process may die after its program has ended (a segmentation fault that qemu
# reports after the process's own exit_group, 139, or ld.so's "Inconsistency
# detected", 127): the code then is that death's, not the program's. A program that
# printed its own final verdict before such a death is judged by that verdict,
# with the exit code that verdict leads to; the real exit code is printed
# beside it. Only a death that qemu or ld.so itself reported in the output is
# such a case: a Windows program's unhandled exception also reaches the shell
# as a code above 128 (its low byte: 148 for a division by zero, 253 for a
# stack overflow), and that code passes through whatever was printed before. With ZIR_EMULATED_TIMES, each program's time and real exit code are
# added to that file.
set -uo pipefail
runner=${ZIR_WIN32_RUNNER:?the build\'s wine-run.sh}
# The last lines our programs print, each only on the way to its exit code:
# 0, or 1 for the load loop's memory figure, which the emulated run does not judge.
declare -A verdicts=(['all answers as expected']=0 ['records written to ']=0 ['seeded ']=0
                     ['FAIL memory growth in KB']=1)

started=$SECONDS
out=$(mktemp)
"$runner" "$@" | tee "$out"
real=${PIPESTATUS[0]}
status=$real
# The messages of such a death; Wine's output, stderr with it, is in the program's.
emulator_death='^qemu: uncaught target signal|^Inconsistency detected by ld\.so'
if [ "$real" != 0 ] && tr -d '\r' <"$out" | grep -Eq "$emulator_death"; then
  for verdict in "${!verdicts[@]}"; do
    if tr -d '\r' <"$out" | grep -q "^$verdict"; then
      echo "$(basename "$1"): its Wine process died with $real on the way out under qemu-user," \
        "after the program's own verdict \"$verdict\": judged by that verdict"
      status=${verdicts[$verdict]}
      break
    fi
  done
fi
rm -f "$out"
if [ -n "${ZIR_EMULATED_TIMES:-}" ]; then
  echo "$(basename "$1") ${*:2}: $((SECONDS - started)) s, exit code $real" >>"$ZIR_EMULATED_TIMES"
fi
exit "$status"
