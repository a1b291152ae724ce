#!/usr/bin/env bash
# Time from a hang-up signal to the end of a door waiting at a prompt (goal:
# 0.2 s). Builds the door if needed, then the small measuring program.
#   bench/signal_exit.sh [rounds]     (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target varkand -j2 >/dev/null
g++ -std=c++20 -O2 -Wall -Wextra -I tests -o "$BUILD/signal_exit" \
  bench/signal_exit.cpp tests/e2e/harness.cpp
"$BUILD/signal_exit" "$BUILD/varkand" "${1:-10}"
