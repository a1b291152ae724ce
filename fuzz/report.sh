#!/bin/sh
# Executions and coverage per target from the logs of the last fuzz run.
#   fuzz/report.sh <fuzz build directory>
BUILD=${1:?usage: fuzz/report.sh build-dir}
printf '%-14s %12s %8s %8s %10s\n' target executions cov ft seconds
for log in "$BUILD"/logs/*.log; do
  [ -f "$log" ] || continue
  name=$(basename "$log" .log)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -1)
  cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
  printf '%-14s %12s %8s %8s %10s\n' "$name" "${execs:--}" "${cov:--}" "${ft:--}" "${secs:--}"
done
