#!/usr/bin/env bash
# The 32-bit product's main checks on a machine whose kernel runs 64-bit
# programs only: the i686 module, test host and PhotoRefiner run under Wine's
# 32-bit loader through qemu-user, in a namespace of its own
# (tools/in-win32-emulation.sh), with one shared prefix and one wine server for
# the whole run. Too slow for the whole win32 suite or for CI's time, so a
# command of its own: the stored records of the i686 build against those of the
# win64 and host builds, the main job's sample transfer (native and memory
# transfer, the file-mode TIFF and JPEG) compared with the win64 run's, a few
# rounds of the module load loop (its memory figure not judged: qemu's own is in it) and PhotoRefiner's
# end-to-end run. Each check prints its time, and the end lists every program's time and real exit code. Exits with 0 when all passed, 1 when one failed, 77 when
# this machine has no use for it (it runs 32-bit programs natively: the test
# command runs the whole win32 suite) or no way to run it.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
bash deps/setup-machine.sh || exit 1
bash deps/build-deps.sh || exit 1
deps_dir=${ZIR_DEPS_DIR:-$(bash deps/build-deps.sh --folder)}
source tools/windows_suites.sh
zir_probe_win32
case "$ZIR_WIN32_WAY" in
  native)
    echo "32-bit programs run natively here: the test command runs the whole win32 suite."
    exit 77 ;;
  none)
    echo "the emulated win32 checks left out: $ZIR_WIN32_LEFT_OUT."
    exit 77 ;;
esac
echo "the win32 checks through qemu-user (this machine's kernel runs 64-bit programs only)."
started=$SECONDS

# The programs the checks run; the win64 and host builds write the records and
# the main job the emulated run is compared with.
build() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" --target "${@:2}"
}
build win32 qbzir twainhost seedprefs fakedsm record_bytes PhotoRefiner photo_driver || exit 1
build win64 record_bytes qbzir twainhost seedprefs fakedsm || exit 1
build host record_bytes || exit 1
ctest --preset host -R '^record_bytes_write$' --output-on-failure || exit 1
ctest --preset win64 -R '^record_bytes_write$' --output-on-failure || exit 1
rm -rf build/win64/main-job
/usr/bin/python3 tools/transfer_sample.py build/win64/wine-run.sh build/win64/bin --out build/win64/main-job \
  --jpeg8 "$deps_dir/win64/jpeg8/bin" || { echo "the win64 main job failed: nothing to compare with"; exit 1; }
echo "the builds and the win64 run took $((SECONDS - started)) s"

export deps_dir
# One check inside the emulation: its time, and whether it passed.
check() {
  local name=$1 from=$SECONDS
  shift
  echo "--- $name"
  if "$@"; then
    echo "--- $name passed ($((SECONDS - from)) s)"
  else
    echo "--- $name FAILED ($((SECONDS - from)) s)"
    return 1
  fi
}
# Under qemu the process's private memory holds qemu's translation cache too, which grows with each load
# of the module: the loop's memory figure is printed but not judged. Every round must load, negotiate and
# unload, and the host exit with its own code.
load_loop() {
  local report
  report=$(/usr/bin/python3 twain/tests/run_twainhost.py "$run" "$bin/twainhost.exe" "QB ZIR.ds" -- --loop 4)
  echo "$report"
  grep -q '^loop: 4 rounds' <<<"$report" || return 1
  if grep -q '^FAIL memory growth' <<<"$report"; then
    ! grep '^FAIL\|exited with' <<<"$report" | grep -qv '^FAIL memory growth\|^twainhost.exe exited with 1$'
  else
    ! grep -q '^FAIL\|exited with' <<<"$report"
  fi
}
module_checks() {
  local failed=0
  check "the i686 stored records against the win64 and host ones" bash -c \
    'cd build/win32 && "$run" bin/record_bytes.exe && /usr/bin/python3 ../../tools/tests/compare_record_bytes.py .' ||
    failed=1
  rm -rf build/win32/main-job
  check "the main job's sample transfer" /usr/bin/python3 tools/transfer_sample.py "$run" "$bin" \
    --out build/win32/main-job --jpeg8 "$deps_dir/win32/jpeg8/bin" || failed=1
  check "the main job's files against the win64 run's" /usr/bin/python3 tools/compare_main_jobs.py \
    build/win64/main-job build/win32/main-job || failed=1
  check "the module load loop" load_loop || failed=1
  return $failed
}
# PhotoRefiner's run on an X display of its own: its screen shots see no window of the module's checks.
photorefiner_check() {
  local display_file xvfb status
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  DISPLAY=:$(cat "$display_file") check "PhotoRefiner's end-to-end run" /usr/bin/python3 photoapp/tests/end_to_end.py \
    "$run" "$bin" "$deps_dir/win32/jpeg8/bin" build/win32/photoapp/e2e
  status=$?
  kill "$xvfb"
  rm -f "$display_file"
  return $status
}
# Under qemu each program takes minutes, mostly on one core: the module's checks (one after another, as two
# programs that open the source would share its log file) and PhotoRefiner's run go side by side, each into a
# log of its own (build/win32/emulated-checks), printed when both have ended.
emulated_checks() {
  local logs=build/win32/emulated-checks failed=() module photorefiner
  rm -rf "$logs" && mkdir -p "$logs"
  module_checks >"$logs/module.log" 2>&1 &
  module=$!
  photorefiner_check >"$logs/photorefiner.log" 2>&1 &
  photorefiner=$!
  wait "$module" || failed+=("the module's checks")
  wait "$photorefiner" || failed+=("PhotoRefiner's end-to-end run")
  cat "$logs/module.log" "$logs/photorefiner.log"
  [ ${#failed[@]} -eq 0 ] || { printf 'failed: %s\n' "${failed[@]}"; return 1; }
}
export -f check load_loop module_checks photorefiner_check emulated_checks
# Every program runs through the build's wine-run.sh, judged by its own verdict where Wine's process dies on
# its way out (tools/emulated-wine-run.sh); each program's time and real exit code are listed at the end.
export ZIR_WIN32_RUNNER=$PWD/build/win32/wine-run.sh ZIR_EMULATED_TIMES=$PWD/build/win32/emulated-times.txt
export run=$PWD/tools/emulated-wine-run.sh bin=$PWD/build/win32/bin
rm -f "$ZIR_EMULATED_TIMES" "$(zir_restart_log win32)"
emulated_from=$SECONDS
bash tools/in-win32-emulation.sh build/win32 bash -c emulated_checks
status=$?
zir_report_restarts win32
echo "each program's time under emulation, with its real exit code:"
cat "$ZIR_EMULATED_TIMES" 2>/dev/null
echo "the emulated win32 checks $([ $status = 0 ] && echo passed || echo FAILED) in $((SECONDS - emulated_from)) s" \
  "($((SECONDS - started)) s with the builds and the win64 run)"
exit $((status == 0 ? 0 : 1))
