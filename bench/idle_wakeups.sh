#!/usr/bin/env bash
# Wake-ups per second of a door idle at a prompt (socket and console mode).
# Builds the door if needed, then the small measuring program beside it.
#   bench/idle_wakeups.sh [seconds]     (default 10)
. "$(dirname "$0")/harness_bench.sh"
run_harness_bench idle_wakeups "${1:-10}"
