#!/usr/bin/env bash
# Makes the enlarged crops of docs/rendering.md from level 1 as it opens: a wall's shadow and a
# slanted edge, as docs/rendering-TAG-shadow.png and docs/rendering-TAG-edge.png (TAG: before or
# after, the renderer the program was built with). Builds the release program unless TH_PROG names
# one.
set -euo pipefail
cd "$(dirname "$0")/.."
tag=${1:?usage: make-rendering-pictures.sh TAG}
prog=${TH_PROG:-}
if [ -z "$prog" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${TH_JOBS:-$(nproc)}" --target tidyhand >/dev/null
  prog=build/release/app/tidyhand
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Steady frames of 1/60 s with no input, so the picture falls at the same moment on any machine.
{
  echo "tidyhand-input 1"
  echo "screen 540 960 160"
  for _ in $(seq 70); do echo "0.016666668 0 0 - 0"; done
  echo "end 70"
} >"$data/still.rec"
"$prog" --data-dir "$data/run" --no-splash --level 1 --replay "$data/still.rec" --frames 70 --ads fill=0 \
  --screenshot "$data/level1.png" >/dev/null 2>&1
# The right wall and the floor beside it; the left wall's slanted top edge.
python3 tools/make_crops.py "$data/level1.png" "docs/rendering-$tag-shadow.png" 440,560,100,100 4
python3 tools/make_crops.py "$data/level1.png" "docs/rendering-$tag-edge.png" 10,380,60,60 6
echo "docs/rendering-$tag-shadow.png docs/rendering-$tag-edge.png"
