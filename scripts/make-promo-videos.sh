#!/usr/bin/env bash
# Makes the promotion videos of the cross-promotion window from our own game, rendered offscreen:
# each promoted game's clip, and the built-in video carried as base64 text. Builds the release
# program first. The clips are H.264 in MP4, which the page's browser decodes as well as the native
# build's FFmpeg; they are small (some 50 KB each) and checked in.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${TH_JOBS:-$(nproc)}" --target tidyhand-promo-video >/dev/null
prog=build/release/app/tidyhand-promo-video
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
mkdir -p assets/promo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$prog" --out assets/promo/BinBash.mp4 --style sweep --sky 0.98,0.78,0.55 \
  --title "Bin Bash" --tagline "Stack them. Slam them. Score." >/dev/null
"$prog" --out assets/promo/SudsSquad.mp4 --style top --sky 0.55,0.9,0.85 \
  --title "Suds Squad" --tagline "Hose the town clean!" >/dev/null
# The built-in video lives only as text; the MP4 itself is not kept.
"$prog" --out "$tmp/videoad.mp4" --base64 assets/promo/videoad.base64.txt --style orbit \
  --title "Tidy Tower" --tagline "Stack the mess sky-high" >/dev/null
ls -l assets/promo
