#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for some seconds each.
#   fuzz/run.sh <build dir> [seconds] [target...]
# The mutations start from BROLVEX_FUZZ_SEED (1 unless set), so that a run
# repeats what an earlier run with the same seed and corpus tried; set another
# seed to explore further.
# The corpus of each target grows in <build>/fuzz/corpus/<name>/, seeded from
# the fixtures listed in fuzz/CMakeLists.txt; a crashing input is left as
# <build>/fuzz/crash-* and the run goes on with the next target. Exits 1
# when any target found a fault.
set -uo pipefail
build=$(cd "${1:?usage: $0 <build dir> [seconds] [target...]}" && pwd) || exit 2
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
dir="$build/fuzz"
[ -f "$dir/seeds.txt" ] || { echo "no fuzz build in $build (configure with -DBROLVEX_FUZZ=ON)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
failed=()
while read -r name seeds; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  for s in $seeds; do
    if [ -d "$s" ]; then cp -n "$s"/* "$corpus"/ 2>/dev/null || true
    elif [ -f "$s" ]; then cp -n "$s" "$corpus"/
    fi
  done
  # The number readers take one field: the seed files are cut into lines and fields.
  if [ "$name" = numbers ]; then
    for s in $seeds; do
      [ -f "$s" ] && tr ',\r' '\n\n' < "$s" | grep -av '^$' | sort -u | head -200 |
        while IFS= read -r field; do printf '%s' "$field" > "$corpus/$(printf '%s' "$field" | md5sum | cut -c1-16)"; done
    done
  fi
  echo "== fuzz_$name: $seconds s"
  if ! (cd "$dir" && ./"fuzz_$name" -seed="${BROLVEX_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
          -print_final_stats=1 "$corpus" > "$dir/fuzz_$name.log" 2>&1); then
    failed+=("$name")
    tail -n 40 "$dir/fuzz_$name.log"
  else
    grep -aE "^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+[[:space:]]+DONE)" "$dir/fuzz_$name.log" | tr '\n' ' '
    echo
  fi
done < "$dir/seeds.txt"
if [ ${#failed[@]} -gt 0 ]; then
  echo "faults found by: ${failed[*]} (logs in $dir)" >&2
  exit 1
fi
