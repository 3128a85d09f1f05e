#!/usr/bin/env bash
# Sets up the machine, builds every configuration and runs every test this
# machine can run: the product under Wine (win32) where 32-bit programs run,
# the 64-bit test build under Wine (win64), and the sanitized checks (host).
# The 32-bit product is always built and its static checks always run; its
# test programs are built only where they can run.
# It ends with a line per configuration (build and test minutes, ctest's
# counts) and one line with the counts over all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash deps/setup-machine.sh
bash deps/build-deps.sh
source tools/windows_suites.sh
source tools/test_limits.sh
zir_probe_win32

cores=$(nproc)
# Most Wine tests spend their time waiting for a window, a timer or the wine
# server, so the Windows suites take a few more jobs than the machine has
# cores; the sanitized host suite is bound by the processor.
windows_jobs=$(( cores + 2 ))
host_jobs=$cores

status=0
summary=()
passed_total=0
failed_total=0
skipped_total=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

# Builds a preset and runs its tests (ctest's further arguments after the
# preset and job count); records the times and ctest's counts.
build_and_test() {
  local preset=$1 jobs=$2; shift 2
  local start built tested log=$logs/$preset.log
  start=$(date +%s)
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" ${only_targets:+--target $only_targets}
  built=$(date +%s)
  local restarts restarted=""
  restarts=$(zir_restart_log "$preset")
  rm -f "$restarts"
  zir_ctest_limited --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log" || status=1
  tested=$(date +%s)
  zir_report_limits "$preset" "$log"
  zir_report_restarts "$preset"
  [ -s "$restarts" ] && restarted="; $(wc -l <"$restarts") started once more"
  # ctest's own summary: "N% tests passed, F tests failed out of T".
  local line failed total skipped
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  else
    failed=1 total=1 status=1
  fi
  # ctest counts a skipped test as not failed; here it is neither passed nor failed.
  skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' "$log" || true)
  passed_total=$(( passed_total + total - failed - skipped ))
  failed_total=$(( failed_total + failed ))
  skipped_total=$(( skipped_total + skipped ))
  summary+=("$preset: built in $(minutes $(( built - start ))) min, tested in $(minutes $(( tested - built ))) min: $(( total - failed - skipped )) passed, $failed failed, $skipped skipped$restarted")
}

if [ "$ZIR_RUNS_WIN32" = 1 ]; then
  build_and_test win32 "$windows_jobs"
else
  echo "win32 suite left out: $ZIR_WIN32_LEFT_OUT; its static checks run, the win64 suite tests the Windows code."
  # Only the deliverables, which the static checks read: no 32-bit test program could run here.
  only_targets="qbzir PhotoRefiner" build_and_test win32 "$windows_jobs" -L static
fi
build_and_test win64 "$windows_jobs"
build_and_test host "$host_jobs"

echo
printf '%s\n' "${summary[@]}"
echo "$passed_total passed, $failed_total failed, $skipped_total skipped"
exit $status
