#!/usr/bin/env bash
# Sets up the machine, builds the data source and runs the main job: the test
# host loads the data source under Wine, presses Prescan and Scan in the
# source's window over a generated sample image and takes it by native
# transfer (build/<preset>/main-job/received.bmp, with a snapshot of the
# window, main-window.png) and by memory transfer (received.ppm), then saves it through the file
# mode to build/<preset>/main-job/saved.tif and saved.jpg and checks their pixels. The preset is win32, the product,
# where this machine runs 32-bit programs, and win64, its 64-bit test build,
# where it does not.
#   tools/run-main-job.sh --interactive IMAGE   instead opens the source's window
# over IMAGE and leaves it to the person at the screen until they press Scan or
# close it (the images go to build/<preset>/interactive/); see the README.
set -uo pipefail
interactive=
if [ "${1:-}" = --interactive ]; then
  [ $# -eq 2 ] || { echo "usage: $0 [--interactive IMAGE]" >&2; exit 2; }
  interactive=$(realpath -- "$2") || exit 2
  [ -f "$interactive" ] || { echo "no image file $2" >&2; exit 2; }
elif [ $# -ne 0 ]; then
  echo "usage: $0 [--interactive IMAGE]" >&2
  exit 2
fi
cd "$(dirname "$0")/.."

step() {
  local what=$1; shift
  "$@" || { echo "The main job failed: $what did not succeed (its output above says why)." >&2; exit 1; }
}

step "the machine set-up" bash deps/setup-machine.sh
step "the third-party build" bash deps/build-deps.sh
deps_dir=${ZIR_DEPS_DIR:-$(bash deps/build-deps.sh --folder)}
source tools/windows_suites.sh
zir_probe_win32
if [ "$ZIR_RUNS_WIN32" = 1 ]; then
  preset=win32
  echo "main job: through the 32-bit data source, the product."
else
  # Where 32-bit programs run only through qemu-user, the job would take well
  # over an hour that way: tools/run-win32-emulated.sh runs the product so.
  preset=win64
  echo "main job: through the 64-bit test build of the data source: $ZIR_WIN32_LEFT_OUT."
fi
step "configuring the $preset build" cmake --preset "$preset" >/dev/null
step "building the $preset build" cmake --build --preset "$preset"
if [ -n "$interactive" ]; then
  exec /usr/bin/python3 tools/interactive_session.py "build/$preset/wine-run.sh" "build/$preset/bin" "$interactive" \
    "build/$preset/interactive"
fi
rm -rf "build/$preset/main-job"
# Debian's python3: the pixel check needs its numpy.
step "the sample transfer" /usr/bin/python3 tools/transfer_sample.py "build/$preset/wine-run.sh" "build/$preset/bin" \
  --out "build/$preset/main-job" --jpeg8 "$deps_dir/$preset/jpeg8/bin"
# The photo program: a generated sample photo loaded, enhanced and saved through its real dialog;
# the last line names the enhanced file.
step "the photo program's enhancement" /usr/bin/python3 photoapp/tests/end_to_end.py "build/$preset/wine-run.sh" \
  "build/$preset/bin" "$deps_dir/$preset/jpeg8/bin" "build/$preset/photoapp/e2e"
echo "The main job passed: the $preset data source's images and PhotoRefiner's enhanced photo" \
  "(build/$preset/photoapp/e2e/enhanced.jpg) are as checked."
