#!/bin/sh
# Replays every saved input (fuzz/corpus/<target>/, fuzz/crashes/<target>/)
# through the replay program of each target in a build directory.
#   fuzz/replay.sh [build directory]
BUILD=${1:-build}
HERE=$(dirname "$0")
failed=0
for source in "$HERE"/*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$name" = replay_main ] && continue
  program="$BUILD/fuzz_replay_$name"
  if [ ! -x "$program" ]; then
    echo "fuzz replay: $program is missing" >&2
    failed=1
    continue
  fi
  "$program" "$HERE/corpus/$name" "$HERE/crashes/$name" || {
    echo "fuzz replay: $name FAILED" >&2
    failed=1
  }
done
exit $failed
