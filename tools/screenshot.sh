#!/usr/bin/env bash
# Saves the X screen (of $DISPLAY) as a PNG, to look at windows under Xvfb; with
# a window's title, that window alone, from its own pixels (under Xvfb the
# screen can show a window of Wine's black that is drawn all the same).
#   tools/screenshot.sh out.png [TITLE]
set -euo pipefail
out=${1:?usage: screenshot.sh out.png [TITLE]}
if [ $# -gt 1 ]; then
  xwd -name "$2" -silent -display "${DISPLAY:?no DISPLAY set}" | convert xwd:- "png:$out"
else
  xwd -root -silent -display "${DISPLAY:?no DISPLAY set}" | convert xwd:- "png:$out"
fi
