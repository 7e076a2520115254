#!/usr/bin/env bash
# The game in the browser: installs what the web build needs (once; later runs reuse the cache),
# builds the web preset and serves the page on 127.0.0.1, printing its address.
# Usage: bash scripts/web.sh [PORT]   (default 8080; 0 picks a free port)
set -euo pipefail
cd "$(dirname "$0")/.."
TH_WEB_DEPS="$(bash scripts/install-web-deps.sh | tail -1)"
export TH_WEB_DEPS
cmake --preset web >/dev/null
cmake --build --preset web -j "${TH_JOBS:-$(nproc)}"
exec python3 scripts/serve-web.py build/web/page "${1:-8080}"
