#!/usr/bin/env bash
# The bot through many passes of the level list in one run of the game, headless, release build
# (default 2,000 levels: 250 passes of the shipped layouts): every level must be completed. Prints
# per layout the mean and the slowest game seconds over its passes (a layout that comes near the
# level time limit on some pass shows there), and the run's wall time.
#   bash bench/autoplay/long-run.sh [LEVELS]
set -euo pipefail
cd "$(dirname "$0")/../.."
levels="${1:-2000}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
cmake --preset release >/dev/null
cmake --build --preset release -j "${TH_JOBS:-4}" --target tidyhand >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
layouts=$(grep -o '"templates/[^"]*\.json"' assets/config/GameConfig.json | wc -l)
start=$(date +%s.%N)
if ! ./build/release/app/tidyhand --headless --autoplay --levels "$levels" --data-dir "$work/data" \
  >"$work/out" 2>"$work/err"; then
  cat "$work/err" >&2
  tail -n 1 "$work/out" >&2
  exit 1
fi
end=$(date +%s.%N)
awk -v n="$layouts" '/^level [0-9]+: / {
    k = ($2 + 0 - 1) % n + 1; g = $3 + 0; sum[k] += g; count[k]++; if (g > most[k]) most[k] = g
  }
  END { for (k = 1; k <= n; ++k) printf "layout %d: %d passes, %.1f game s on average, %.1f at most\n", k, count[k], sum[k] / count[k], most[k] }' \
  "$work/out"
tail -n 1 "$work/out"
awk -v s="$start" -v e="$end" -v l="$levels" 'BEGIN { printf "%d levels in %.0f wall s (%.2f s a level)\n", l, e - s, (e - s) / l }'
