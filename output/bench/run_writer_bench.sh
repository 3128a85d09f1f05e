#!/bin/sh
# The writer benchmark (not a test): a 10000 x 10000 48-bit TIFF made by vips
# through the band pipeline of a native Release build, plain and turned by a
# quarter, against "vips copy" and "vips rot d90" of the same file. Both sides
# write to tmpfs. Checks once that both outputs equal the image (plain) and
# vips' turned image, then runs ours and the peers alternately, PAIRS times,
# and prints the median times, peak memories and the median per-pair ratios
# (for the passes also of the processor times the program reports).
# Usage: output/bench/run_writer_bench.sh [image-folder] [pairs]   (600 MB there, 1.8 GB of /dev/shm)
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
image="$work/writer_bench.tif"
make_rgb48 "$image" 10000 "$work"
out=$(mktemp -d /dev/shm/writer_bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

# Once: same size and content as the image, and as vips turns it.
"$bench" "$image" "$out/" keep > /dev/null
vips rawsave "$image" "$out/expected.raw"
cmp -s "$out/expected.raw" "$out/writer_bench_plain.raw" || { echo "the plain output is not the image"; exit 1; }
vips rot "$image" "$out/turned.v" d90
vips rawsave "$out/turned.v" "$out/expected.raw"
cmp -s "$out/expected.raw" "$out/writer_bench_turned.raw" || { echo "the turned output is not vips' turn"; exit 1; }
rm -f "$out"/*
echo "checked: both outputs are the image's 10000 x 10000 pixels, the turned one as vips turns it"

for i in $(seq "$pairs"); do
  timed ours "$bench" "$image" "$out/"
  # The program's own figures of each pass (the process's time adds its start).
  # Their processor times too: on a machine others load, steadier than the wall times.
  sed -n 's/^plain:.* in \([0-9.]*\) s (processor \([0-9.]*\) s).*/plain \1 \2/p
          s/^turned:.* in \([0-9.]*\) s (processor \([0-9.]*\) s).*/turned \1 \2/p' "$out/stdout" >> "$out/passes"
  timed copy vips copy "$image" "$out/vips.v"
  rm -f "$out/vips.v"
  timed rot vips rot "$image" "$out/vips.v" d90
  rm -f "$out/vips.v"
done
awk "$MEDIAN_AWK"'
  FILENAME ~ /passes$/ { n[$1]++; pass[$1, n[$1]] = $2; cpu[$1, n[$1]] = $3; next }
  { t[$1, ++k[$1]] = $2; m[$1] = $3 > m[$1] ? $3 : m[$1] }
  END {
    for (i = 1; i <= k["ours"]; i++) {
      plain[i] = pass["plain", i]; turned[i] = pass["turned", i]; second[i] = turned[i] - plain[i]
      copy[i] = t["copy", i]; rot[i] = t["rot", i]
      r1[i] = plain[i] / copy[i]; r2[i] = turned[i] / (copy[i] + rot[i]); r3[i] = second[i] / plain[i]
      r4[i] = (cpu["turned", i] - cpu["plain", i]) / cpu["plain", i]
    }
    c = k["ours"]
    printf "%d pairs, medians: plain %.2f s, turned %.2f s (second pass %.2f s), ours peak %.1f MB\n",
      c, median(plain, c), median(turned, c), median(second, c), m["ours"] / 1024
    printf "vips copy %.2f s (peak %.1f MB), vips rot d90 %.2f s (peak %.1f MB)\n",
      median(copy, c), m["copy"] / 1024, median(rot, c), m["rot"] / 1024
    printf "plain / vips copy: %.2fx\n", median(r1, c)
    printf "turned / (vips copy + vips rot d90): %.2fx\n", median(r2, c)
    printf "second pass / plain pass: %.2fx (processor time %.2fx)\n", median(r3, c), median(r4, c)
  }' "$out/passes" "$out/times"
