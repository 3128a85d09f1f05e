#!/usr/bin/env bash
# Saves the X screen (of $DISPLAY) as a PNG, as it is shown; with a window's
# title, that window's rectangle of it; with a geometry (WxH+X+Y), that part
# of it. ImageMagick's import reads the screen's pixels as they are: xwd's
# reading of the root shows a Wine window that lies wholly inside another one
# black, though the screen shows it drawn.
#   tools/screenshot.sh out.png [TITLE | WxH+X+Y]
set -euo pipefail
out=${1:?usage: screenshot.sh out.png [TITLE | WxH+X+Y]}
: "${DISPLAY:?no DISPLAY set}"
if [[ $# -gt 1 && $2 =~ ^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$ ]]; then
  import -window root -crop "$2" +repage "png:$out"
elif [ $# -gt 1 ]; then
  geometry=$(xwininfo -name "$2" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
  import -window root -crop "$geometry" +repage "png:$out"
else
  import -window root "png:$out"
fi
