#!/usr/bin/env bash
# Makes every picture in docs/ from the game itself, rendered offscreen. Builds the release program first.
# PICTURES="name ..." makes only those (docs/NAME.png; "levels" is the gallery).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${TH_JOBS:-$(nproc)}" --target tidyhand test_game_levels >/dev/null
prog=build/release/app/tidyhand
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# wanted NAME: whether docs/NAME.png is to be made this time.
wanted() { [[ -z "${PICTURES:-}" || " $PICTURES " == *" $1 "* ]]; }
# shot NAME OPTIONS...: docs/NAME.png from a fresh data folder, without the splash (splash= keeps it).
shot() {
  local name=$1
  shift
  wanted "$name" || return 0
  "$prog" --data-dir "$data/$name" ${splash---no-splash} "$@" --screenshot "docs/$name.png" >/dev/null
  echo "docs/$name.png"
}

shot game --scene Game --frames 70
# The loading scene part-way: its bar climbs 0.01 a frame.
shot loading --frames 45
shot rate-us --scene Game --rate-us 3 --frames 20
# Play pictured by the level tests' own steering: dragging the body, then washing.
if wanted dragging || wanted washing; then
  TH_PICTURE_DIR=docs build/release/tests/game/levels/test_game_levels --gtest_filter='Pictures.*' >/dev/null
  echo docs/dragging.png docs/washing.png
fi
# The splash over the game scene: the logo before it fades (every other picture starts without it).
splash= shot splash --scene Game --frames 3
# still N: a recording of N steady frames of 1/60 s with no input, so a picture of a moment that
# runs on real time falls at the same moment on any machine.
still() {
  local file="$data/still-$1.rec"
  {
    echo "tidyhand-input 1"
    echo "screen 540 960 160"
    for _ in $(seq "$1"); do echo "0.016666668 0 0 - 0"; done
    echo "end $1"
  } >"$file"
  echo "$file"
}
# The cross-promotion window sliding in over the game on a second launch, its video playing: a first
# run counts the launch, then steady frames put the slide part-way at frame 9.
wanted promo && "$prog" --data-dir "$data/promo" --no-splash --scene Game --headless --frames 1 >/dev/null
shot promo --scene Game --replay "$(still 12)" --frames 9
# The ads: the banner after the start-up time-out, the countdown before the launch interstitial
# (switched on through a remote-config file) and the interstitial itself once its close button
# shows, and the network's mediation debugger.
echo '{"InterstitalSessionStartEnabled": true}' >"$data/ads-launch.json"
shot ads-banner --scene Game --frames 300 --replay "$(still 300)" --ads fill=1,latency=0.2
shot ads-preview --scene Game --frames 125 --replay "$(still 125)" --ads fill=1,latency=0.2 \
  --remote-config "$data/ads-launch.json"
shot ads-interstitial --scene Game --frames 420 --replay "$(still 420)" --ads fill=1,latency=0.2 \
  --remote-config "$data/ads-launch.json"
shot ads-debugger --scene Game --frames 240 --replay "$(still 240)" --ads fill=1,latency=0.2,debugger=1
# The ads test panel, opened by five taps on the clear square in the top-left corner (an editor run:
# no remote switch needed), over the start screen.
{
  echo "tidyhand-input 1"
  echo "screen 540 960 160"
  for _ in $(seq 30); do echo "0.016666668 35 925 - 0"; done
  for _ in $(seq 5); do
    echo "0.016666668 35 925 DP 1"
    echo "0.016666668 35 925 R 0"
  done
  for _ in $(seq 20); do echo "0.016666668 35 925 - 0"; done
  echo "end 60"
} >"$data/debug-taps.rec"
shot ads-debug-panel --scene Game --frames 60 --replay "$data/debug-taps.rec" --ads fill=0
# Other screen shapes, the bot playing level 2 a few seconds in: a tall phone with its notch and
# home bar kept clear, and a landscape window that shows the portrait play letterboxed.
shot shape-1125x2436 --level 2 --autoplay --frames 400 --size 1125x2436 --dpi 458 --safe-area 132,102,0,0 \
  --ads fill=1,latency=0.2
shot shape-1280x720 --level 2 --autoplay --frames 400 --size 1280x720 --ads fill=1,latency=0.2
# Live editing: a level description saved with a body off the floor, over the level still playing
# (--watch builds the level from its description when that is newer than the template).
if wanted live-edit-error; then
  edit="$data/live-edit"
  mkdir -p "$edit/tools"
  cp -r assets "$edit/assets"
  cp -r tools/levels "$edit/tools/levels"
  python3 - "$edit/tools/levels/Level3.json" <<'PY'
import re, sys
p = sys.argv[1]
s = open(p).read()
s = re.sub(r'("bodies": \[\s*\{"at": \[)[^]]*\]', r'\g<1>9.5, 2]', s, count=1)
open(p, "w").write(s)
PY
  touch "$edit/tools/levels/Level3.json"
  (cd "$edit" && "$OLDPWD/$prog" --data-dir "$edit/data" --assets assets --watch --level 3 --replay "$(still 70)" \
    --frames 70 --ads fill=0 --screenshot "$OLDPWD/docs/live-edit-error.png" >/dev/null 2>&1)
  echo docs/live-edit-error.png
fi
# The level gallery: every shipped level as it opens (--level opens the game scene without the splash),
# a little over a second in (the HUD has counted the bodies, no bomb has gone off yet), captioned
# with the place its description names, four to a row.
gallery=()
n=0
# The game in a phone-sized headless browser: the web build (scripts/web.sh).
if wanted web; then
  TH_WEB_DEPS="$(bash scripts/install-web-deps.sh | tail -1)"
  export TH_WEB_DEPS
  cmake --preset web >/dev/null
  cmake --build --preset web -j "${TH_JOBS:-$(nproc)}" >/dev/null
  node tools/web-picture.mjs build/web/page docs/web.png
  echo docs/web.png
fi
wanted levels || exit 0
for template in $(grep -o '"templates/[^"]*\.json"' assets/config/GameConfig.json | tr -d '"'); do
  n=$((n + 1))
  name=$(basename "$template" .json)
  "$prog" --data-dir "$data/gallery-$n" --no-splash --level "$n" --replay "$(still 70)" --frames 70 \
    --ads fill=0 --screenshot "$data/$name.png" >/dev/null
  title=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get("title", ""))' "tools/levels/$name.json")
  gallery+=("$data/$name.png=$n $title")
done
python3 tools/make_gallery.py docs/levels.png --columns 4 "${gallery[@]}"
echo docs/levels.png
