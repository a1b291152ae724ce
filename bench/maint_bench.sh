#!/usr/bin/env bash
# The nightly run on a large game: builds a tree of 10,000 rulers (roster,
# player files, feeds) and full shared logs, then times "varkand -maint"
# against reading the same files with cat, alternately, and prints the
# median of each and their ratio. Every ruler has played recently, so the
# run walks the whole roster without weeding; the logs are put back before
# every timed run, so each run trims them again.
# With "web", the run also writes the web pages (WEBDIR) and records the
# day in a history of a year (every ruler, 365 days) that is put back, and
# read by cat, like the logs.
#   bench/maint_bench.sh [players [rounds [web]]]  (default 10000 and 7)
#   VARKAND=/path/to/varkand bench/maint_bench.sh   measures another build
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
PLAYERS=${1:-10000}
ROUNDS=${2:-7}
WEB=${3:-}
LOG_LINES=5000

# Run from the build (make -C build bench_maint_bench), the programs are built
# already (BENCH_BUILT=1).
if [ -z "${BENCH_BUILT:-}" ]; then
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  targets="maint_bench_tree"
  [ -n "${VARKAND:-}" ] || targets="$targets varkand"
  cmake --build "$BUILD" --target $targets -j2 >/dev/null
fi
VARKAND=$(realpath "${VARKAND:-$BUILD/varkand}")
TREE_WRITER=$(realpath "$BUILD/maint_bench_tree")

TREE=$(mktemp -d /tmp/varkand-maint-bench.XXXXXX)
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE"/{players,data,messages,mail,logs}
cat >"$TREE/Vrk.Config" <<CONFIG
BOOM=1
PATH.1=$TREE/players/
PATH.2=$TREE/data/
PATH.3=$TREE/messages/
PATH.5=$TREE/mail/
RANK.0=Lord
RANK.1=Baron
RANK.2=Duke
RANK.3=Emperor
CONFIG
if [ "$WEB" = web ]; then
  echo "WEBDIR=$TREE/web" >>"$TREE/Vrk.Config"
fi

# Rulers, all last seen today, with varied land and armies, and their feeds:
# written by the game's own writers.
"$TREE_WRITER" "$TREE" "$PLAYERS"
for log in VRK.ERROR VRK.DEATHS VRK.NEWS Vrk.Gamble Vrk.Log Vrk.Mail Vrk.Emperor; do
  awk -v n="$LOG_LINES" -v name="$log" 'BEGIN {
    for (i = 1; i <= n; i++) printf "|02Jan 02  3:09 PM |06%s line %d of a long day\r\n", name, i
  }' >"$TREE/logs/$log"
done
awk 'BEGIN { for (i = 1; i <= 200; i++) printf "Emperor %d\n%d\n", i, i % 7 + 1 }' >"$TREE/logs/Vrk.Emperors"
# A year of history: every ruler on each of the last 365 days, so the run
# records today and drops the oldest day, as it does every day of a full year.
if [ "$WEB" = web ]; then
  for d in $(seq 365 -1 1); do date -d "-$d days" +%F; done |
    awk -v n="$PLAYERS" '{ for (i = 1; i <= n; i++)
      printf "%s\t%d\t%d\t%d\t%d\t%d\tRuler %d\n", $1, 1000 + i + NR, 100 + i, 500 + i, 25000 + NR, i % 4, i }' \
      >"$TREE/logs/Vrk.History"
fi

restore_logs() { cp -p "$TREE"/logs/* "$TREE/data/"; }
now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_maint() {
  (cd "$TREE" && VARKAND_CONFIG="$TREE/Vrk.Config" "$VARKAND" -maint </dev/null >"$TREE/maint.out")
}
run_cat() {
  (cd "$TREE" && cat players/* data/* >/dev/null)
}

# Warm the page cache and check the run works.
restore_logs; run_cat; run_maint
grep -q "Maintenance completed successfully" "$TREE/maint.out" || { cat "$TREE/maint.out"; exit 1; }
grep -q "Loaded roster: $PLAYERS players" "$TREE/maint.out" || { cat "$TREE/maint.out"; exit 1; }
if [ "$WEB" = web ]; then
  grep -q "web pages written" "$TREE/maint.out" || { cat "$TREE/maint.out"; exit 1; }
  [ "$(wc -l <"$TREE/data/Vrk.History")" -eq $((PLAYERS * 365)) ] || { echo "history not a year"; exit 1; }
fi

maint_times=() cat_times=()
for _ in $(seq "$ROUNDS"); do
  restore_logs
  t0=$(now_ns); run_cat; t1=$(now_ns)
  cat_times+=($(( (t1 - t0) / 1000 )))
  restore_logs
  t0=$(now_ns); run_maint; t1=$(now_ns)
  maint_times+=($(( (t1 - t0) / 1000 )))
done
maint_us=$(printf '%s\n' "${maint_times[@]}" | median)
cat_us=$(printf '%s\n' "${cat_times[@]}" | median)
echo "players: $PLAYERS, log lines: $LOG_LINES per log, rounds: $ROUNDS (medians)${WEB:+, web pages and a year of history}"
echo "varkand -maint: $(( maint_us / 1000 )) ms"
echo "cat:            $(( cat_us / 1000 )) ms"
awk -v m="$maint_us" -v c="$cat_us" 'BEGIN { printf "ratio:          %.2f (goal: at most 2)\n", m / c }'
