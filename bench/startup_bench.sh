#!/usr/bin/env bash
# The door's start-up time beside /bin/true, and its resident memory at the
# main menu. Builds the door if needed, then the small measuring program.
#   bench/startup_bench.sh [runs]     (default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/Makefile" ] || [ -f "$BUILD/build.ninja" ] ||
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target varkand -j2 >/dev/null
g++ -std=c++20 -O2 -Wall -Wextra -I tests -o "$BUILD/startup_bench" \
  bench/startup_bench.cpp tests/e2e/harness.cpp
"$BUILD/startup_bench" "$BUILD/varkand" "${1:-200}"
