#!/usr/bin/env bash
# Runs every test program of a build whole, in one process each, its tests in
# an order shuffled with the given seed and all of them twice
# (--gtest_shuffle --gtest_random_seed=<seed> --gtest_repeat=2): a test that
# leans on what another left behind, or that leaves something behind, fails
# here where it passes alone.
#   scripts/shuffled_tests.sh <build dir> <seed> [programs at once]
# The programs run side by side (4 at once unless given), each with a time
# limit (BROLVEX_SHUFFLE_LIMIT seconds, 1800 unless set: the LAN program's
# two runs of tests against a partner copy take some 900 s on a loaded
# machine), an empty HOME and
# an empty temporary folder of its own; a program is failed when it fails a
# test, runs past its limit (hung), or leaves anything in either folder.
# The layout check is left out: it runs under a window manager of its own
# (tests/screen/run_under_x.sh). Each program's output is kept in
# <build dir>/shuffled/<program>.log. Says which programs failed or hung and
# which of their tests failed; exits 1 when any did.
set -uo pipefail
usage="usage: $0 <build dir> <seed> [programs at once]"
build=$(cd "${1:?$usage}" && pwd) || exit 2
seed=${2:?$usage}
parallel=${3:-4}
limit=${BROLVEX_SHUFFLE_LIMIT:-1800}
# GoogleTest takes seeds 1 to 99999 (0 would be the clock's).
case "$seed" in (*[!0-9]*|'') seed=0 ;; (*) seed=$((10#$seed)) ;; esac
if [ "$seed" -lt 1 ] || [ "$seed" -gt 99999 ]; then echo "$usage (the seed is 1 to 99999)" >&2; exit 2; fi

programs=()
for p in "$build"/tests/test_*; do
  [ -f "$p" ] && [ -x "$p" ] || continue
  [ "$(basename "$p")" = test_screen_layout ] && continue
  programs+=("$p")
done
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build/tests" >&2; exit 2; }

logs="$build/shuffled"
mkdir -p "$logs"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/shuffled.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
# Passed through, never listed, by others: a test that runs the program as
# another user (the installed program's job as nobody) reaches its own
# folders under the program's temporary folder.
chmod 711 "$scratch"
# Stopped (by a time limit of its own, or by hand): the programs still
# running stop too (each time-out runs its program in a group of its own).
stop() {
  for f in "$scratch"/*.pid; do [ -f "$f" ] && kill -TERM "$(cat "$f")" 2>/dev/null; done
  exit 143
}
trap stop INT TERM
echo "== ${#programs[@]} test programs, seed $seed, twice each, $parallel at once, $limit s each"

# run_one <program>: runs it and leaves its verdict in $scratch/<name>.verdict.
run_one() {
  local program=$1 name rc=0 left
  name=$(basename "$program")
  local home="$scratch/$name/home" tmp="$scratch/$name/tmp" log="$logs/$name.log"
  mkdir -m 711 "$scratch/$name" "$tmp"
  mkdir "$home"
  mkdir -m 700 "$scratch/$name/runtime"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
    HOME="$home" TMPDIR="$tmp" XDG_RUNTIME_DIR="$scratch/$name/runtime" QT_QPA_PLATFORM=offscreen \
    timeout --kill-after=20 "$limit" "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat=2 \
      > "$log" 2>&1 < /dev/null &
  echo $! > "$scratch/$name.pid"
  wait $! || rc=$?
  rm -f "$scratch/$name.pid"
  left=$( (cd "$home" && find . -mindepth 1 -maxdepth 3; cd "$tmp" && find . -mindepth 1 -maxdepth 1) 2>/dev/null |
          sed 's|^\./||' | head -n 5 | paste -sd ' ')
  local verdict=passed
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then verdict="hung (stopped after $limit s)"
  elif [ "$rc" -ne 0 ]; then verdict="failed (exit $rc)"
  elif [ -n "$left" ]; then verdict="left files behind: $left"
  fi
  { echo "$verdict"
    grep -a '^\[  FAILED  \] [A-Za-z_0-9]*\.' "$log" | grep -av ' tests\?, listed below' | sed 's/^\[  FAILED  \] /  /' | sort -u
    [ "${verdict%% *}" = hung ] && grep -a '^\[ RUN      \]' "$log" | tail -n 1 | sed 's/^\[ RUN      \] /  running: /'
  } > "$scratch/$name.verdict"
}

start=$SECONDS
running=0
for p in "${programs[@]}"; do
  if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
  run_one "$p" &
  running=$((running + 1))
done
wait

bad=0
for p in "${programs[@]}"; do
  name=$(basename "$p")
  verdict=$(head -n 1 "$scratch/$name.verdict")
  if [ "$verdict" != passed ]; then
    bad=$((bad + 1))
    echo "$name: $verdict (log: $logs/$name.log)"
    tail -n +2 "$scratch/$name.verdict"
  fi
done
echo "== $((${#programs[@]} - bad)) of ${#programs[@]} programs passed shuffled with seed $seed, twice," \
     "in $((SECONDS - start)) s"
[ "$bad" -eq 0 ]
