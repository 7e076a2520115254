#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${TH_JOBS:-$(nproc)}" --target tidyhand
exec ./build/release/app/tidyhand "$@"
