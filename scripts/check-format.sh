#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the project's .clang-format style.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$fmt" --dry-run --Werror
echo "check-format: every C++ file is formatted"
