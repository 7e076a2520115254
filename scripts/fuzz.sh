#!/usr/bin/env bash
# Builds the fuzz preset (the loader libraries and their libFuzzer targets, clang with address and
# undefined sanitizers, release switches) and runs every target over its corpus in fuzz/corpus for a
# fixed time, then the release-switch report test of the same build. New inputs go to a scratch
# folder; the checked-in corpus is only read. A crash stops the script and keeps its input.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
jobs="${TH_JOBS:-$(nproc)}"
targets=(scene template config remote_config wav font recording ad_settings)

cmake --preset fuzz >/dev/null
# shellcheck disable=SC2046
cmake --build --preset fuzz -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}") test_platform_assets
ctest --preset fuzz -R ReleaseReport

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t" "$scratch/crashes"
  log="$scratch/$t.log"
  if ! ./build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
         -print_final_stats=1 -artifact_prefix="$scratch/crashes/$t-" "$scratch/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    mkdir -p build/fuzz/crashes && cp "$scratch"/crashes/* build/fuzz/crashes/ 2>/dev/null || true
    echo "fuzz_$t: failed; the input is kept in build/fuzz/crashes/" >&2
    exit 1
  fi
  runs=$(awk '/stat::number_of_executed_units/{print $2}' "$log")
  echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, no crash"
done
