#!/bin/sh
# The photo program's work on a 6000 x 4000 JPEG from ImageMagick (load, the
# five steps at their default positions with Mid Details at full size, save
# at quality 85) against ImageMagick's nearest command on the same file, in
# the same run, alternately, PAIRS times: median times, the median of the
# per-pair ratios and peak memories. Not a test.
# Our program runs natively (build/release, a Release build of the host) and
# under Wine (build/win32, else build/win64), as far as they are built:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/release --target photoapp_enhance_bench
# Usage: photoapp/bench/run_enhance_bench.sh [work-folder] [pairs]   (outputs in the folder: use tmpfs)
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
if [ -n "$1" ]; then
  work=$1
else
  work=$(mktemp -d /dev/shm/enhance_bench.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
pairs=${2:-5}
mkdir -p "$work"
image="$work/enhance_bench.jpg"
[ -f "$image" ] || convert -seed 4711 -size 6000x4000 plasma:fractal -attenuate 0.3 +noise Gaussian -quality 92 "$image"

# "label seconds kB" of one command, added to the times file.
times="$work/times.txt"
: > "$times"
measure() {
  label=$1; shift
  /usr/bin/time -f "$label %e %M" -o "$work/time.txt" "$@" >/dev/null
  cat "$work/time.txt" >> "$times"
}

native="$here/build/release/bin/photoapp_enhance_bench"
wine_preset=
for preset in win32 win64; do
  [ -f "$here/build/$preset/bin/photoapp_enhance_bench.exe" ] && { wine_preset=$preset; break; }
done
# Wine sees the file system as drive Z:; a first run starts its server outside the measurement.
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
[ -n "$wine_preset" ] && { "$here/build/$wine_preset/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true; }
for i in $(seq "$pairs"); do
  measure "ImageMagick" convert "$image" -contrast-stretch 2%x2% -gamma 1.4 -despeckle \
    -morphology Convolve '3x3: -0.05,-0.05,-0.05 -0.05,1.4,-0.05 -0.05,-0.05,-0.05' -modulate 100,131 \
    -quality 85 "$work/imagemagick.jpg"
  [ -x "$native" ] && measure "PhotoRefiner-native" "$native" "$image" "$work/native.jpg"
  [ -n "$wine_preset" ] && measure "PhotoRefiner-$wine_preset-under-Wine" "$here/build/$wine_preset/wine-run.sh" \
    "$here/build/$wine_preset/bin/photoapp_enhance_bench.exe" "$(windows "$image")" \
    "$(windows "$work/$wine_preset.jpg")"
done
# Each of ours against the ImageMagick run of its own pair.
awk '
  function median(a, count,   i, j, v, s) {
    for (i = 1; i <= count; i++) s[i] = a[i]
    for (i = 2; i <= count; i++) { v = s[i]; for (j = i - 1; j >= 1 && s[j] > v; j--) s[j + 1] = s[j]; s[j + 1] = v }
    return count % 2 ? s[(count + 1) / 2] : (s[count / 2] + s[count / 2 + 1]) / 2
  }
  $1 == "ImageMagick" { peer = $2 }
  { n[$1]++; t[$1, n[$1]] = $2; r[$1, n[$1]] = $2 / peer; if ($3 > m[$1]) m[$1] = $3; if (!($1 in seen)) { seen[$1]; order[++labels] = $1 } }
  END {
    for (l = 1; l <= labels; l++) {
      name = order[l]
      for (i = 1; i <= n[name]; i++) { times[i] = t[name, i]; ratios[i] = r[name, i] }
      printf "%-34s %7.2f s  peak %5.0f MB  ratio to ImageMagick %.2f (median of %d pairs)\n",
        name, median(times, n[name]), m[name] / 1024, median(ratios, n[name]), n[name]
    }
  }' "$times"
