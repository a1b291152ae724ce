# Sourced by the benchmarks that drive the built door through the end-to-end
# harness: builds the door and the named measuring program (bench/<name>.cpp,
# the build's target <name>), then runs it with the door and the arguments.
# Run from the build (make -C build bench_<name>), both are built already
# (BENCH_BUILT=1).
#   run_harness_bench <name> <arguments...>
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}

run_harness_bench() {
  local name=$1
  shift
  if [ -z "${BENCH_BUILT:-}" ]; then
    [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD" --target varkand "$name" -j2 >/dev/null
  fi
  "$BUILD/$name" "${VARKAND:-$BUILD/varkand}" "$@"
}
