#!/usr/bin/env bash
# Makes the picture tests' play recordings and reference pictures again, from the debug build that
# the test command runs them with. Run it after a change that is meant to alter what the player
# sees, look at the new pictures, and commit them with the change.
# --show-difference instead makes docs/picture-difference.png: the cleaner recoloured in a copy of
# the assets, the level's start compared with its reference, and the difference picture it fails with.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
cmake --preset ci-debug >/dev/null
cmake --build --preset ci-debug -j "${TH_JOBS:-$(nproc)}" --target tidyhand test_pictures >/dev/null
prog=build/ci-debug/app/tidyhand
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p tests/pictures/recordings
if [ "${1:-}" = "--show-difference" ]; then
  cp -rL assets "$data/assets"
  # The cleaner's blue body turned red: a small change a player sees at once.
  sed -i 's/"#2E6FD8"/"#D82E2E"/' "$data/assets/templates/Level1.json"
  if TH_PICTURE_ASSETS="$data/assets" build/ci-debug/tests/pictures/test_pictures \
    --gtest_filter='Pictures/Picture.LooksAsItDid/level_1_start' >"$data/out.txt"; then
    echo "the recoloured cleaner was not caught"
    exit 1
  fi
  grep 'level_1_start:' "$data/out.txt" | tail -1
  cp build/ci-debug/pictures/level_1_start-difference.png docs/picture-difference.png
  echo docs/picture-difference.png
  exit 0
fi
levels=$(grep -o '"templates/[^"]*\.json"' assets/config/GameConfig.json | wc -l)
for n in $(seq "$levels"); do
  # The bot's whole level first, for its length; the recording stops half-way, in the thick of it,
  # or five seconds in for the long levels, which keeps the test command short on two cores.
  line=$("$prog" --headless --autoplay --levels 1 --level "$n" --no-splash --ads fill=0 --data-dir "$data/len-$n" |
    grep "^level $n:")
  frames=$(echo "$line" | sed -E 's/.* ([0-9]+) frames.*/\1/')
  take=$((frames / 2 < 300 ? frames / 2 : 300))
  "$prog" --headless --autoplay --level "$n" --no-splash --ads fill=0 --frames "$take" \
    --record "tests/pictures/recordings/level-$n.rec" --data-dir "$data/rec-$n" >/dev/null
  echo "tests/pictures/recordings/level-$n.rec: $take of the bot's $frames frames"
done
TH_UPDATE_PICTURES=1 build/ci-debug/tests/pictures/test_pictures --gtest_filter='Pictures/*' >/dev/null
ls tests/pictures/reference
