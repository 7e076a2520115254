#!/usr/bin/env bash
# Makes every picture in docs/ from the game itself, rendered offscreen. Builds the release program first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${TH_JOBS:-$(nproc)}" --target tidyhand >/dev/null
prog=build/release/app/tidyhand
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# shot NAME OPTIONS...: docs/NAME.png from a fresh data folder, without the splash (splash= keeps it).
shot() {
  local name=$1
  shift
  "$prog" --data-dir "$data/$name" ${splash---no-splash} "$@" --screenshot "docs/$name.png" >/dev/null
  echo "docs/$name.png"
}

shot game --scene Game --frames 30
# The loading scene part-way: its bar climbs 0.01 a frame.
shot loading --frames 45
shot rate-us --scene Game --rate-us 3 --frames 20
# The splash over the game scene: the logo before it fades (every other picture starts without it).
splash= shot splash --scene Game --frames 3
# The cross-promotion window sliding in over the game on a second launch, its video playing: a first
# run counts the launch, then steady 1/60 s frames from a recording put the slide part-way at frame 9.
"$prog" --data-dir "$data/promo" --no-splash --scene Game --headless --frames 1 >/dev/null
{
  echo "tidyhand-input 1"
  echo "screen 540 960 160"
  for _ in $(seq 12); do echo "0.016666668 0 0 - 0"; done
  echo "end 12"
} >"$data/steady-frames.txt"
shot promo --scene Game --replay "$data/steady-frames.txt" --frames 9
