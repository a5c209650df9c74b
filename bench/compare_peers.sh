#!/usr/bin/env bash
# nickgen against the JavaScript peers a user might pick instead, and against the floor of any
# program here, in one run on this machine: every maker writes COUNT names to a pipe (read by
# cat), the makers take turns within each of PAIRS rounds, and each round gives a ratio to
# better-mock and to the floor; the medians are the result. The floor is `cat` of a file that
# holds the same bytes as nickgen's output, through the same pipe. Then the peak memory of
# 100,000,000 nicknames, with and without --unique.
# Usage: bench/compare_peers.sh [COUNT] [PAIRS]
#   NICKGEN_BENCH_MEMORY=0  skips the two runs of 100,000,000 (about a minute)
# The peers come from npm into a temporary folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
count=${1:-1000000}
pairs=${2:-7}
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
nickgen=$PWD/build/native/cli/nickgen

peers=$(mktemp -d)
trap 'rm -rf "$peers"' EXIT
(cd "$peers" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund @faker-js/faker better-mock >/dev/null)
# Batched writes to standard output, as nickgen makes them.
cat > "$peers/faker.js" <<'JS'
const { fakerZH_CN } = require('@faker-js/faker');
const fs = require('fs');
const n = Number(process.argv[2]);
let chunk = [];
for (let i = 0; i < n; i++) {
  chunk.push(fakerZH_CN.person.fullName());
  if (chunk.length === 10000) { fs.writeSync(1, chunk.join('\n') + '\n'); chunk = []; }
}
if (chunk.length) fs.writeSync(1, chunk.join('\n') + '\n');
JS
# The floor: the same bytes, from a file already in the page cache.
"$nickgen" -n "$count" -H single -l 2-3 --seed 1 > "$peers/floor.txt"
sed -e "s/const { fakerZH_CN } = require('@faker-js\/faker');/const Mock = require('better-mock');/" \
    -e 's/fakerZH_CN.person.fullName()/Mock.Random.cname()/' "$peers/faker.js" > "$peers/better-mock.js"

makers=("nickgen" "nickgen --unique" "nickgen -j 1" "cat floor" "better-mock" "faker" "nickgen rows")
run() {
  case "$1" in
    "nickgen") seconds "$nickgen" -n "$count" -H single -l 2-3 ;;
    "nickgen --unique") seconds "$nickgen" -n "$count" -H single -l 2-3 --unique ;;
    "nickgen -j 1") seconds "$nickgen" -n "$count" -H single -l 2-3 -j 1 ;;
    "cat floor") seconds cat "$peers/floor.txt" ;;
    "nickgen rows") seconds "$nickgen" -n "$count" -H single -l 2-3 --chars common --pinyin --format csv ;;
    "better-mock") seconds node "$peers/better-mock.js" "$count" ;;
    "faker") seconds node "$peers/faker.js" "$count" ;;
  esac
}
run nickgen >/dev/null; run better-mock >/dev/null  # warm the caches once

results=$(mktemp)
for ((pair = 1; pair <= pairs; pair++)); do
  # Turns alternate: every other round runs the makers in the reverse order.
  order=("${makers[@]}")
  if ((pair % 2 == 0)); then order=("${makers[@]:6:1}" "${makers[@]:4:2}" "${makers[@]:3:1}" "${makers[@]:0:3}"); fi
  for maker in "${order[@]}"; do echo "$pair|$maker|$(run "$maker")" >> "$results"; done
done

awk -F'|' -v n="$count" -v pairs="$pairs" '
  function median(a, k,    i, j, t) {
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  { t[$2, $1] = $3 }
  END {
    split("nickgen|nickgen --unique|nickgen -j 1|cat floor|better-mock|faker|nickgen rows", names, "|")
    printf "%d names (-H single -l 2-3) to a pipe, %d alternating rounds, seconds per round\n", n, pairs
    printf "%-18s", "round"; for (p = 1; p <= pairs; p++) printf " %7d", p; printf " %8s %12s\n", "median", "names/s"
    for (m = 1; m <= 7; m++) {
      printf "%-18s", names[m]
      for (p = 1; p <= pairs; p++) { v[p] = t[names[m], p]; printf " %7.3f", v[p] }
      med = median(v, pairs); printf " %8.3f %12.0f\n", med, n / med
    }
    for (m = 1; m <= 3; m++) {
      for (p = 1; p <= pairs; p++) r[p] = t["better-mock", p] / t[names[m], p]
      printf "better-mock / %-18s median of the rounds: %5.1fx  (", names[m], median(r, pairs)
      for (p = 1; p <= pairs; p++) printf "%s%.1f", (p > 1 ? " " : ""), t["better-mock", p] / t[names[m], p]
      printf ")\n"
    }
    for (m = 1; m <= 3; m++) {
      for (p = 1; p <= pairs; p++) r[p] = t[names[m], p] / t["cat floor", p]
      printf "%-18s / cat floor    median of the rounds: %5.2fx  (", names[m], median(r, pairs)
      for (p = 1; p <= pairs; p++) printf "%s%.2f", (p > 1 ? " " : ""), t[names[m], p] / t["cat floor", p]
      printf ")\n"
    }
    for (p = 1; p <= pairs; p++) r[p] = t["nickgen rows", p] / t["nickgen", p]
    printf "nickgen rows (--chars common --pinyin --format csv) / nickgen: %.2fx (goal at most 2)\n", median(r, pairs)
    print "goals: nickgen at least 25x better-mock and at most 2.5x the floor; -j 1 and --unique at least 12x better-mock"
  }' "$results"
rm -f "$results"

if [ "${NICKGEN_BENCH_MEMORY:-1}" != 0 ]; then
  for unique in "" "--unique"; do
    /usr/bin/time -f "%e s %M" -o "$peers/time" "$nickgen" -n 100000000 -H single -l 2-3 $unique >/dev/null
    read -r secs _ kb < "$peers/time"
    printf "nickgen -n 100000000 %-9s peak memory %7.1f MiB in %s s (goal under %s)\n" "$unique" \
      "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$secs" "$([ -n "$unique" ] && echo "1.5 GB" || echo "64 MB")"
  done
fi
