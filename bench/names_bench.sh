#!/usr/bin/env bash
# What names that read as people's cost nickgen, in one run on this machine: COUNT nicknames to a
# pipe with a surname by population share and one or two characters of men's given names
# (-H single --surnames population --chars male -l 1-2), against -H single -l 2-3, the two taking
# turns within each of ROUNDS rounds; the median ratio is the result. Beside them, the machine's
# floor: cat of the same bytes.
# Usage: bench/names_bench.sh [COUNT] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
count=${1:-1000000}
rounds=${2:-7}
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
nickgen=$PWD/build/native/cli/nickgen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

even=(-H single -l 2-3)
names=(-H single --surnames population --chars male -l 1-2)
"$nickgen" -n "$count" "${names[@]}" --seed 1 > "$work/names.txt"
ratios=() floors=()
for round in $(seq "$rounds"); do
  a=$(seconds "$nickgen" -n "$count" "${even[@]}" --seed "$round")
  b=$(seconds "$nickgen" -n "$count" "${names[@]}" --seed "$round")
  floor=$(seconds cat "$work/names.txt")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }')")
  floors+=("$floor")
  echo "round $round: $a s for ${even[*]}, $b s for ${names[*]}, cat of the same bytes $floor s"
done
echo "names / even: median $(printf '%s\n' "${ratios[@]}" | median) of ${ratios[*]}"
echo "cat of $(du -h "$work/names.txt" | cut -f1) of names: median $(printf '%s\n' "${floors[@]}" | median) s"
