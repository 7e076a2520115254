#!/usr/bin/env bash
# Configure-only checks of how layer folders join the build, on a scratch copy of the tree (links to
# the sources, nothing built):
#  1. a new folder in game/ with one component registers through the game's entry point, and the
#     program links it, with no edit outside that folder;
#  2. a folder that the build lists but that does not exist stops the configure step, naming it.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

tree="$scratch/src"
mkdir -p "$tree/game"
for entry in "$src"/*; do
  name=$(basename "$entry")
  case "$name" in build | game) ;; *) ln -s "$entry" "$tree/$name" ;; esac
done
for entry in "$src"/game/*; do ln -s "$entry" "$tree/game/$(basename "$entry")"; done

# The new folder: one component and its registration, nothing else.
mkdir "$tree/game/sweeper"
cat >"$tree/game/sweeper/CMakeLists.txt" <<'CMAKE'
th_add_library(game_sweeper
  SOURCES SweeperTypes.cpp
  PUBLIC_LIBS platform_core platform_assets
  REGISTER game/sweeper/SweeperTypes.h RegisterSweeperTypes
)
CMAKE
cat >"$tree/game/sweeper/Sweeper.h" <<'CPP'
#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
class Sweeper : public th::Component {
public:
    float Speed = 1;
    static void Reflect(th::Reflector<Sweeper>& r) { r.Field("Speed", &Sweeper::Speed); }
};
CPP
cat >"$tree/game/sweeper/SweeperTypes.h" <<'CPP'
#pragma once
void RegisterSweeperTypes();
CPP
cat >"$tree/game/sweeper/SweeperTypes.cpp" <<'CPP'
#include "game/sweeper/SweeperTypes.h"
#include "game/sweeper/Sweeper.h"
void RegisterSweeperTypes() { th::TypeRegistry::Instance().RegisterComponent<Sweeper>("Sweeper"); }
CPP

configure() { cmake -S "$tree" -B "$scratch/build" -G Ninja -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF "$@"; }

if ! out=$(configure 2>&1); then
  echo "check-layers: the tree with a new game/sweeper folder does not configure:" >&2
  echo "$out" >&2
  exit 1
fi
entry="$scratch/build/generated/game_types/GameTypes.cpp"
if ! grep -q '^    RegisterSweeperTypes(); // game_sweeper$' "$entry"; then
  echo "check-layers: the game's entry point does not call the new folder's registration:" >&2
  cat "$entry" >&2
  exit 1
fi
if ! grep -E '^build app/tidyhand: ' "$scratch/build/build.ninja" | grep -q 'game/sweeper/libgame_sweeper\.a'; then
  echo "check-layers: the program does not link the new folder's library" >&2
  exit 1
fi
echo "check-layers: a new game/ folder registers its component through the game's entry point"

# The same tree with a folder listed that is not there.
rm "$tree/CMakeLists.txt" "$tree/game/sweeper" -rf
sed 's/^th_add_layer(kit core /th_add_layer(kit core nosuchfolder /' "$src/CMakeLists.txt" >"$tree/CMakeLists.txt"
grep -q 'th_add_layer(kit core nosuchfolder ' "$tree/CMakeLists.txt"
rm -rf "$scratch/build"
if out=$(configure 2>&1); then
  echo "check-layers: a listed but missing kit/nosuchfolder configured without an error" >&2
  exit 1
fi
if ! grep -q 'kit/nosuchfolder is listed in the build' <<<"$out"; then
  echo "check-layers: the configure step failed, but not naming kit/nosuchfolder:" >&2
  echo "$out" >&2
  exit 1
fi
echo "check-layers: a listed but missing folder stops the configure step and names it"
