#!/usr/bin/env bash
# Wake-ups per second of a door idle at a prompt (socket and console mode).
# Builds the door if needed, then the small measuring program beside it.
#   bench/idle_wakeups.sh [seconds]     (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target varkand -j2 >/dev/null
g++ -std=c++20 -O2 -Wall -Wextra -I tests -o "$BUILD/idle_wakeups" \
  bench/idle_wakeups.cpp tests/e2e/harness.cpp
"$BUILD/idle_wakeups" "$BUILD/varkand" "${1:-10}"
