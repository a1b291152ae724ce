#!/usr/bin/env bash
# The door's start-up time beside /bin/true, and its resident memory at the
# main menu. Builds the door if needed, then the small measuring program.
#   bench/startup_bench.sh [runs]     (default 200)
. "$(dirname "$0")/harness_bench.sh"
run_harness_bench startup_bench "${1:-200}"
