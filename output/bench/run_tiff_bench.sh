#!/bin/sh
# The TIFF writer benchmark (not a test): a 5000 x 5000 48-bit frame with
# unsharp masking written by a native Release build, against "vips sharpen"
# into an uncompressed TIFF of the same image; both write to tmpfs. Checks once
# that the unfiltered frame written to TIFF is the image, pixel for pixel, and
# that the sharpened one has its size, then runs ours and vips alternately,
# PAIRS times, and prints the median times, peak memories and the median of
# the per-pair ratios.
# Usage: output/bench/run_tiff_bench.sh [image-folder] [pairs]   (150 MB there, 300 MB of /dev/shm)
# The program: cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#              cmake --build build/release --target output_writer_bench
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
. "$here/output/bench/bench_pairs.sh"
work=${1:-$here/build/bench-images}
pairs=${2:-5}
bench="$here/build/release/bin/output_writer_bench"
[ -x "$bench" ] || { echo "build $bench first (see the top of this script)"; exit 1; }
mkdir -p "$work"
image="$work/tiff_bench_source.tif"
make_rgb48 "$image" 5000 "$work"
out=$(mktemp -d /dev/shm/tiff_bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

# Once: the unfiltered output is the image; the sharpened one has its size.
"$bench" "$image" "$out/" tiff-plain > /dev/null
# (vips' warnings about our TIFF's tag order go to the log: another matter.)
vips subtract "$image" "$out/tiff_bench.tif" "$out/difference.v" 2> "$out/vips.log"
vips abs "$out/difference.v" "$out/magnitude.v"
vips max "$out/magnitude.v" | awk '{ exit $1 != 0 }' || { echo "the written TIFF is not the image"; exit 1; }
"$bench" "$image" "$out/" tiff > /dev/null
for field in width height bands format; do
  [ "$(vipsheader -f $field "$out/tiff_bench.tif" 2> "$out/vips.log")" = "$(vipsheader -f $field "$image")" ] ||
    { echo "the sharpened TIFF's $field is not the image's"; exit 1; }
done
rm -f "$out"/*
echo "checked: the TIFF written is the image's 5000 x 5000 48-bit pixels; sharpened, it keeps that size"

for i in $(seq "$pairs"); do
  timed ours "$bench" "$image" "$out/" tiff
  rm -f "$out/tiff_bench.tif"
  timed vips vips sharpen "$image" "$out/vips_sharpened.tif[compression=none]"
  rm -f "$out/vips_sharpened.tif"
done
awk "$MEDIAN_AWK"'
  { t[$1, ++k[$1]] = $2; m[$1] = $3 > m[$1] ? $3 : m[$1] }
  END {
    c = k["ours"]
    for (i = 1; i <= c; i++) { ours[i] = t["ours", i]; peer[i] = t["vips", i]; r[i] = ours[i] / peer[i] }
    printf "%d pairs, medians: ours %.2f s (peak %.1f MB), vips sharpen %.2f s (peak %.1f MB)\n",
      c, median(ours, c), m["ours"] / 1024, median(peer, c), m["vips"] / 1024
    printf "ours / vips sharpen: time %.2fx, peak memory %.2fx\n", median(r, c), m["ours"] / m["vips"]
  }' "$out/times"
