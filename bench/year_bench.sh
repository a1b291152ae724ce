#!/usr/bin/env bash
# How long a caller waits during scripted years over a loopback TCP
# connection: the median time from a key to the complete next prompt, and a
# year's wall time. Builds the door and the benchmark first (Linux only).
#   bench/year_bench.sh [years [league]]         (default 10; league: league runs beside)
#   VARKAND=/path/to/varkand bench/year_bench.sh  measures another build
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
# Run from the build (make -C build bench_year_bench), both are built already.
if [ -z "${BENCH_BUILT:-}" ]; then
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" --target varkand year_bench -j2 >/dev/null
fi
"$BUILD/year_bench" "${VARKAND:-$BUILD/varkand}" "${1:-10}" ${2:-}
