#!/usr/bin/env bash
# The web build's figures beside the native release build's, in one run (bench/web/web-bench.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
TH_WEB_DEPS="$(bash scripts/install-web-deps.sh | tail -1)"
export TH_WEB_DEPS
cmake --preset web >/dev/null && cmake --build --preset web -j "${TH_JOBS:-$(nproc)}"
cmake --preset release >/dev/null && cmake --build --preset release -j "${TH_JOBS:-$(nproc)}" --target tidyhand
node bench/web/web-bench.mjs build/web/page build/release/app/tidyhand
