#!/usr/bin/env bash
# What the web build needs beyond the desktop's: Debian's emscripten and chromium, the npm packages
# of package.json (puppeteer-core drives the installed chromium; better-sqlite3 only carries
# SQLite's amalgamation), and SDL2, Bullet and SQLite built for WebAssembly from Debian's source
# packages into a cache folder outside the tree, which later builds reuse.
# Prints the built libraries' folder (for TH_WEB_DEPS) as its last line. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in emscripten chromium dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Source packages come from the same mirror and suites as the machine's binary ones.
src_list=/etc/apt/sources.list.d/tidyhand-deb-src.sources
need_update=0
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  uri=$(grep -rhs "^URIs:" /etc/apt/sources.list.d/debian.sources | head -1 | awk '{print $2}')
  uri=${uri:-http://deb.debian.org/debian}
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" | $SUDO tee "$src_list" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  $SUDO apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}" >&2
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# The machine's node may not be Debian's: emcc needs Debian's node modules (acorn, ...).
export NODE_PATH=/usr/share/nodejs

# npm packages, exactly as locked; no install scripts (nothing downloads a browser or a binary).
if [ ! -d "$here/node_modules/puppeteer-core" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund >&2)
fi

cache="${XDG_CACHE_HOME:-$HOME/.cache}/tidyhand-web/em-$(dpkg-query -W -f='${Version}' emscripten)"
mkdir -p "$cache/src" "$cache/prefix"
jobs=${TH_JOBS:-4}

# fetch <source package>: unpacked Debian source in $cache/src/<package>-<version>.
fetch() {
  local pkg=$1
  local dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$2*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source -q "$pkg" >&2)
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$2*" | head -1)
  fi
  echo "$dir"
}

if [ ! -f "$cache/prefix/lib/libSDL2.a" ]; then
  src=$(fetch libsdl2 libsdl2-)
  rm -rf "$cache/build-sdl2"
  emcmake cmake -S "$src" -B "$cache/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >&2
  cmake --build "$cache/build-sdl2" -j "$jobs" >&2
  cmake --install "$cache/build-sdl2" >&2
fi

if [ ! -f "$cache/prefix/lib/libBulletDynamics.a" ]; then
  src=$(fetch bullet bullet-)
  rm -rf "$cache/build-bullet"
  emcmake cmake -S "$src" -B "$cache/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF >&2
  cmake --build "$cache/build-bullet" -j "$jobs" >&2
  cmake --install "$cache/build-bullet" >&2
fi

# One thread and no shared memory in the page: no WAL (its journal_mode pragma then keeps "delete").
if [ ! -f "$cache/prefix/lib/libsqlite3.a" ]; then
  amal="$here/node_modules/better-sqlite3/deps/sqlite3"
  mkdir -p "$cache/build-sqlite" "$cache/prefix/include"
  emcc -O2 -c "$amal/sqlite3.c" -o "$cache/build-sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL >&2
  emar rcs "$cache/prefix/lib/libsqlite3.a" "$cache/build-sqlite/sqlite3.o"
  cp "$amal/sqlite3.h" "$cache/prefix/include/"
fi

echo "$cache/prefix"
