# Sourced by the test command: the limits each suite runs under, so that a
# test that writes or allocates without end fails at once, named, instead of
# filling the disk or the memory of the machine.
#
# Files: no test is meant to write a file near 4 GiB (its image files and
# first passes stay far below), and the disk holds far more than the suite's
# jobs side by side could write up to it. A native program past it
# dies of SIGXFSZ; Python and Wine programs see "File too large" (EFBIG).
zir_file_limit_kb=$((4 * 1024 * 1024))
# Memory, for the sanitized host suite: the sanitizer ends a program whose
# resident memory passes 3 GiB, or that asks for a single block above it (a
# block above the libraries' largest, 2 GiB, is a size no file can back).
# ulimit -v would count the sanitizer's shadow memory and stop every program.
zir_host_memory_mb=3072

# The sanitizer options of the host suite, kept after any the caller set.
zir_host_sanitizer_options() {
  echo "${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=$zir_host_memory_mb:max_allocation_size_mb=$zir_host_memory_mb"
}

# Runs ctest with its arguments under the file-size limit, and the host
# suite's sanitizer limits where the preset (the first argument after
# --preset) is host.
zir_ctest_limited() {
  (
    ulimit -f "$zir_file_limit_kb"
    if [ "$2" = host ]; then export ASAN_OPTIONS; ASAN_OPTIONS=$(zir_host_sanitizer_options); fi
    ctest "$@"
  )
}

# Prints what a failed test printed, from ctest's log of build PRESET.
zir_test_output() {
  awk -v name="$2" '
    $0 ~ "^[0-9]+/[0-9]+ Testing: " && $3 == name { inside = 1; next }
    inside && /^<end of output>$/ { exit }
    inside { print }' "build/$1/Testing/Temporary/LastTest.log" 2>/dev/null
}

# After a suite's ctest output LOG: a line for each failed test that a limit
# stopped, naming the test and the limit.
zir_report_limits() {
  local preset=$1 log=$2 name reason output
  sed -n '/The following tests FAILED:/,$p' "$log" | sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \((.*)\)$/\1 \2/p' |
    while read -r name reason; do
      output=$(zir_test_output "$preset" "$name")
      if [ "$reason" = SIGXFSZ ] || grep -q "File too large" <<<"$output"; then
        echo "LIMIT: $preset test $name wrote past the file-size limit of $((zir_file_limit_kb / 1024)) MB"
      elif grep -qE "hard rss limit exhausted|allocation-size-too-big|exceeds maximum supported size" <<<"$output"; then
        echo "LIMIT: $preset test $name passed the memory limit of $zir_host_memory_mb MB"
      fi
    done
}
