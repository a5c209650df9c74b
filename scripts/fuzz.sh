#!/usr/bin/env bash
# Open-ended fuzzing, apart from the test command (whose fuzz tests run a fixed seed for a fixed
# number of runs): runs every fuzz target for as long as asked (default 600 s each), one after
# another, from a seed of its own, and prints what each did. New inputs go to
# build/fuzz/fuzz/corpus; a crash leaves its input in the current folder and stops the script
# with the target's exit code. Once the fault is mended, copy that input into
# fuzz/corpus/<target>/ (named by its sha1sum) so that every later test run replays it.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
targets=("$@")
if [ ${#targets[@]} = 0 ]; then  # every target: fuzz/fuzz_<target>.cpp
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp | sed 's/^fuzz_//')"); done
fi
for target in "${targets[@]}"; do
  echo "== fuzz_$target for $seconds s"
  log=build/fuzz/fuzz/fuzz_$target.log
  status=0
  build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -print_final_stats=1 \
    build/fuzz/fuzz/corpus/"$target" fuzz/corpus/"$target" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done|==[0-9]+== ERROR|SUMMARY)' "$log" || true
  [ "$status" = 0 ] || { echo "fuzz_$target failed; see $log" >&2; exit "$status"; }
done
