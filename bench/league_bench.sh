#!/usr/bin/env bash
# The league run taking in what arrived: a member board with a league
# standing of many realms waiting in its inbound box, or many marches on its
# realms (one packet each). Times "varkand -league" against reading the same
# packet files with cat (the standing), and prints the time per march (the
# marches: each is fought and committed on its own), for a count and twice
# it. Each timed run starts from a fresh copy of the board.
#   bench/league_bench.sh [standing realms [marches [rounds]]]   (default 10000 1000 5)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
REALMS=${1:-10000}
MARCHES=${2:-1000}
ROUNDS=${3:-5}
if [ -z "${BENCH_BUILT:-}" ]; then
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  targets="league_bench_tree"
  [ -n "${VARKAND:-}" ] || targets="$targets varkand"
  cmake --build "$BUILD" --target $targets -j2 >/dev/null
fi
VARKAND=$(realpath "${VARKAND:-$BUILD/varkand}")
TREE_WRITER=$(realpath "$BUILD/league_bench_tree")
WORK=$(mktemp -d /tmp/varkand-league-bench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_league() {
  (cd "$1" && VARKAND_CONFIG="$1/Vrk.Config" "$VARKAND" -league </dev/null >"$1/league.out")
  grep -q "League run completed$" "$1/league.out" || { cat "$1/league.out"; exit 1; }
}

# make_board <dir> standing|marches <count> (its configuration names its
# directories relative to itself, so a copy of the board is a board)
make_board() {
  mkdir -p "$1"/{players,data,messages,mail,in/001,out/001}
  cat >"$1/Vrk.Config" <<CONFIG
BOOM=1
PATH.1=players/
PATH.2=data/
PATH.3=messages/
PATH.5=mail/
LEAGUE=Bench League
LEAGUEBOARD=2
LEAGUEHUB=1
LEAGUEOUTBOUND=out
LEAGUEINBOUND=in
CONFIG
  "$TREE_WRITER" "$1" "$2" "$3"
  # The board has joined the league before: its first run (its install id,
  # its own standing) is not what is timed.
  mv "$1/in/001" "$1/in/waiting"
  mkdir "$1/in/001"
  run_league "$1"
  rmdir "$1/in/001"
  mv "$1/in/waiting" "$1/in/001"
}

# measure <standing|marches> <count>: prints "<league us> <cat us> <applied>"
measure() {
  make_board "$WORK/master" "$1" "$2"
  local league_times=() cat_times=()
  for _ in $(seq "$ROUNDS"); do
    rm -rf "$WORK/run"; cp -a "$WORK/master" "$WORK/run"
    t0=$(now_ns); cat "$WORK/run"/in/001/* >/dev/null; t1=$(now_ns)
    cat_times+=($(( (t1 - t0) / 1000 )))
    t0=$(now_ns); run_league "$WORK/run"; t1=$(now_ns)
    league_times+=($(( (t1 - t0) / 1000 )))
  done
  local applied
  applied=$(grep -o "Packets applied [0-9]*" "$WORK/run/league.out" | grep -o "[0-9]*$")
  echo "$(printf '%s\n' "${league_times[@]}" | median) $(printf '%s\n' "${cat_times[@]}" | median) $applied" >"$WORK/result"
  rm -rf "$WORK/master" "$WORK/run"
}

for count in "$REALMS" $(( REALMS * 2 )); do
  measure standing "$count"
  read -r league cat applied <"$WORK/result"
  awk -v n="$count" -v l="$league" -v c="$cat" -v p="$applied" 'BEGIN {
    printf "standing of %d realms (%d packets): varkand -league %d ms, cat %d ms, ratio %.1f (goal: at most 5)\n",
           n, p, l / 1000, c / 1000, l / c }'
done
for count in "$MARCHES" $(( MARCHES * 2 )); do
  measure marches "$count"
  read -r league cat applied <"$WORK/result"
  awk -v n="$count" -v l="$league" -v p="$applied" 'BEGIN {
    printf "%d marches (%d packets): varkand -league %d ms, %.2f ms a march\n", n, p, l / 1000, l / 1000 / n }'
done
