#!/usr/bin/env bash
# Time from a hang-up signal to the end of a door waiting at a prompt (goal:
# 0.2 s). Builds the door if needed, then the small measuring program.
#   bench/signal_exit.sh [rounds]     (default 10)
. "$(dirname "$0")/harness_bench.sh"
run_harness_bench signal_exit "${1:-10}"
