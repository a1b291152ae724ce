#!/bin/sh
# Fuzzes every target of a fuzz build for a set time each, one after the
# other, starting from the corpus in the tree. New inputs go to a working
# corpus in the build directory; findings to <build>/crashes/<target>/.
#   fuzz/run.sh <fuzz build directory> [seconds per target] [target ...]
BUILD=${1:?usage: fuzz/run.sh build-dir [seconds] [target ...]}
SECONDS_EACH=${2:-60}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
HERE=$(cd "$(dirname "$0")" && pwd)
if [ $# -eq 0 ]; then
  for source in "$HERE"/*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$name" = replay_main ] || set -- "$@" "$name"
  done
fi
status=0
for name in "$@"; do
  work="$BUILD/corpus/$name"
  mkdir -p "$work" "$BUILD/crashes/$name" "$BUILD/logs"
  cp "$HERE/corpus/$name"/* "$work"/ 2>/dev/null
  echo "fuzzing $name for ${SECONDS_EACH}s"
  "$BUILD/fuzz_$name" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -artifact_prefix="$BUILD/crashes/$name/" "$work" >"$BUILD/logs/$name.log" 2>&1 || {
    echo "  $name: finding, see $BUILD/logs/$name.log and $BUILD/crashes/$name/"
    status=1
  }
done
sh "$HERE/report.sh" "$BUILD"
exit $status
