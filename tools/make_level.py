#!/usr/bin/env python3
"""Writes the game's level templates (and the hose they share) from the level descriptions.

The builder is the game's own (`tidyhand make-level`, game/levels/LevelBuilder.cpp); this calls it with
the source tree's assets folder and every description in tools/levels/. docs/levels.md has the format.

Usage:
  python3 tools/make_level.py [LEVEL.json ...]  write the named levels (default: every one) and the hose
  python3 tools/make_level.py --check           exit 1 when a written file differs from what it would write
  python3 tools/make_level.py --views           also say where each level's pieces land on the start screen

The program is $TIDYHAND, else the first of build/{release,ci-debug,debug}/app/tidyhand that exists,
else tidyhand on the PATH.
"""
import argparse
import os
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def program():
    if os.environ.get("TIDYHAND"):
        return os.environ["TIDYHAND"]
    for preset in ("release", "ci-debug", "debug"):
        p = ROOT / "build" / preset / "app" / "tidyhand"
        if p.exists():
            return str(p)
    found = shutil.which("tidyhand")
    if not found:
        sys.exit("make_level: no tidyhand program: build it (cmake --build --preset release) or set TIDYHAND")
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="only compare with the files on disk")
    ap.add_argument("--views", action="store_true", help="say where each piece lands on the start screen")
    ap.add_argument("levels", nargs="*", help="level descriptions (default: every tools/levels/*.json)")
    args = ap.parse_args()
    sources = args.levels or [str(p) for p in sorted((ROOT / "tools" / "levels").glob("*.json"))]
    cmd = [program(), "make-level", "--assets", str(ROOT / "assets")]
    cmd += ["--check"] * args.check + ["--views"] * args.views + sources
    return subprocess.run(cmd).returncode


if __name__ == "__main__":
    sys.exit(main())
