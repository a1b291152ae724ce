# Sourced by the benchmarks that drive the built door through the end-to-end
# harness: builds the door if needed, then the named measuring program
# (bench/<name>.cpp) beside it, and runs it with the door and the arguments.
#   run_harness_bench <name> <arguments...>
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}

run_harness_bench() {
  local name=$1
  shift
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" --target varkand -j2 >/dev/null
  g++ -std=c++20 -O2 -Wall -Wextra -I tests -o "$BUILD/$name" "bench/$name.cpp" tests/e2e/harness.cpp
  "$BUILD/$name" "$BUILD/varkand" "$@"
}
