#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite in the debug preset (GCC) and
# under the address+undefined sanitizers (clang), both as unity builds (the ci-* presets: the same
# sources and flags, compiled a batch at a time, which keeps the run short on two cores); runs the
# game under Xvfb for a screenshot, lets the bot play the shipped levels 25 times over headless,
# runs the test programs that start threads under the thread sanitizer, builds the browser version
# and tests the page in headless chromium, and runs each loader's fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
jobs="${TH_JOBS:-$(nproc)}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# Each step says when it starts, so a slow step shows in the CI log.
step() { echo "== [$((SECONDS / 60))m$((SECONDS % 60))s] $*"; }

for preset in ci-debug ci-asan; do
  step "$preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  step "$preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

step "the game under Xvfb: 30 frames and a screenshot, on a machine with no display"
shot_dir=$(mktemp -d)
trap 'rm -rf "$shot_dir"' EXIT
env -u DISPLAY -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 720x1280x24" \
  ./build/ci-debug/app/tidyhand --frames 30 --screenshot "$shot_dir/out.png" --data-dir "$shot_dir/data" >/dev/null
test -s "$shot_dir/out.png"
echo "screenshot written: $(stat -c %s "$shot_dir/out.png") bytes"

step "autoplay: the bot plays the shipped levels 25 times over in one run, headless, through the touch input alone"
# The windows between levels differ from pass to pass (an interstitial, the rate-us popup, a
# promotion), so each pass meets a level's bombs at another moment of its play.
levels=$((25 * $(grep -o '"templates/[^"]*\.json"' assets/config/GameConfig.json | wc -l)))
./build/ci-debug/app/tidyhand --headless --autoplay --levels "$levels" --data-dir "$shot_dir/autoplay" |
  grep '^autoplay: '
# The level a restart resumes at (the current level is a session value; the highest reached is stored).
stored=$(sqlite3 "$shot_dir/autoplay/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'HighScoreLevel';")
test "$stored" = "$((levels + 1))" || { echo "stored level is '$stored', not $((levels + 1))"; exit 1; }
echo "stored level after $levels levels: $stored"

step "web: the browser build (its dependencies built once into a cache outside the tree) and the page in headless chromium"
TH_WEB_DEPS="$(bash scripts/install-web-deps.sh | tail -1)"
export TH_WEB_DEPS
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
node --test --test-concurrency=1 tests/web/

step "tsan: every test program that starts threads (LABELS threads in its CMakeLists.txt)"
cmake --preset ci-tsan >/dev/null
cmake --build --preset ci-tsan -j "$jobs" --target thread_tests
ctest --preset ci-tsan -j "$jobs" -L threads

step "fuzz: each loader's libFuzzer target for a few seconds over its corpus, and the release-switch report test"
TH_JOBS="$jobs" bash scripts/fuzz.sh 5
step "all passed"
