#!/bin/sh
# The photo program's work on a 6000 x 4000 JPEG from ImageMagick (load, the
# five steps at their default positions with Mid Details at full size, save
# at quality 85) against ImageMagick's nearest command on the same file, in
# the same run: times, ratio and peak memories. Not a test.
# Our program runs natively (build/release, a Release build of the host) and
# under Wine (build/win32, else build/win64), as far as they are built:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/release --target photoapp_enhance_bench
# Every side runs once unmeasured (page cache, Wine's server), then the sides
# run in turn, round after round (PAIRS rounds, default 5). Each side's line
# gives its median time, its largest peak (also counted in full-size images of
# 6000 x 4000 x 3 bytes) and the median of its per-round ratios to
# ImageMagick's time in the same round.
# Usage: [PAIRS=n] photoapp/bench/run_enhance_bench.sh [work-folder]
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
# Outputs go to tmpfs, as every peer's do; a folder of the script's own is removed afterwards.
if [ -n "$1" ]; then
  work=$1
else
  work=$(mktemp -d /dev/shm/enhance_bench.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
pairs=${PAIRS:-5}
mkdir -p "$work"
image="$work/enhance_bench.jpg"
[ -f "$image" ] || convert -seed 4711 -size 6000x4000 plasma:fractal -attenuate 0.3 +noise Gaussian -quality 92 "$image"

# Wine sees the file system as drive Z:.
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
native="$here/build/release/bin/photoapp_enhance_bench"
wine_preset=
for preset in win32 win64; do
  if [ -f "$here/build/$preset/bin/photoapp_enhance_bench.exe" ]; then wine_preset=$preset; break; fi
done
sides=ImageMagick
[ -x "$native" ] && sides="$sides PhotoRefiner-native"
[ -n "$wine_preset" ] && sides="$sides PhotoRefiner-$wine_preset-under-Wine"

# One run of a side under GNU time (round 0: unmeasured); appends "round side seconds kB".
measure() {
  round=$1 side=$2
  set -- /usr/bin/time -f "$round $side %e %M" -a -o "$work/rounds.txt"
  case $side in
    ImageMagick)
      "$@" convert "$image" -contrast-stretch 2%x2% -gamma 1.4 -despeckle \
        -morphology Convolve '3x3: -0.05,-0.05,-0.05 -0.05,1.4,-0.05 -0.05,-0.05,-0.05' -modulate 100,131 \
        -quality 85 "$work/imagemagick.jpg" ;;
    PhotoRefiner-native) "$@" "$native" "$image" "$work/native.jpg" ;;
    *) "$@" "$here/build/$wine_preset/wine-run.sh" "$here/build/$wine_preset/bin/photoapp_enhance_bench.exe" \
         "$(windows "$image")" "$(windows "$work/$wine_preset.jpg")" ;;
  esac >/dev/null
}

: > "$work/rounds.txt"
round=0
while [ "$round" -le "$pairs" ]; do
  for side in $sides; do measure "$round" "$side"; done
  round=$((round + 1))
done

awk -v image_kb=$((6000 * 4000 * 3 / 1024)) '
  function median(list, n,    sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
      t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
    }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  $1 == 0 { next }
  $2 == "ImageMagick" { peer[$1] = $3 }
  {
    if (!($2 in count)) order[++sides] = $2
    n = ++count[$2]; times[$2, n] = $3; ratios[$2, n] = $3 / peer[$1]
    if ($4 > peak[$2]) peak[$2] = $4
  }
  END {
    for (s = 1; s <= sides; s++) {
      side = order[s]; n = count[side]
      for (i = 1; i <= n; i++) { t[i] = times[side, i]; r[i] = ratios[side, i] }
      printf "%-34s %7.2f s  peak %5.0f MB (%.1f images)  ratio to ImageMagick %.2f  (%d rounds)\n",
             side, median(t, n), peak[side] / 1024, peak[side] / image_kb, median(r, n), n
    }
  }' "$work/rounds.txt"
