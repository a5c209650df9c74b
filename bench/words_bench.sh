#!/usr/bin/env bash
# What blocked words and taken names cost nickgen, in one run on this machine:
#  - COUNT nicknames (-H single -l 2-3) to a pipe, without words and with a seeded list of 10,000
#    words of two and three characters, the makers taking turns within each of ROUNDS rounds; the
#    median ratio is the result (the list's reading, timed on its own, is apart);
#  - the reading time and peak memory of a list of 1,000,000 words and of 10,000,000 taken names
#    (-n 0: nothing but the reading).
# Usage: bench/words_bench.sh [COUNT] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
count=${1:-10000000}
rounds=${2:-5}
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
nickgen=$PWD/build/native/cli/nickgen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seeded lists: words from the window's pool (both GBK bytes 0xB0 to 0xDA), names as nickgen
# makes them.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
pool = [bytes([a, b]).decode('gbk') for a in range(0xB0, 0xDB) for b in range(0xB0, 0xDB)]
rng = random.Random(2026)
def words(n):
    return '\n'.join(''.join(rng.choice(pool) for _ in range(rng.choice((2, 3)))) for _ in range(n)) + '\n'
open(f'{work}/words10k.txt', 'w', encoding='utf-8').write(words(10_000))
open(f'{work}/words1m.txt', 'w', encoding='utf-8').write(words(1_000_000))
PY
"$nickgen" -n 10000000 -H single -l 2-3 --seed 2 > "$work/names10m.txt"

ratios=()
for round in $(seq "$rounds"); do
  plain=$(seconds "$nickgen" -n "$count" -H single -l 2-3 --seed "$round")
  words=$(seconds "$nickgen" -n "$count" -H single -l 2-3 --seed "$round" --exclude-words "$work/words10k.txt")
  reading=$(seconds "$nickgen" -n 0 --exclude-words "$work/words10k.txt")
  ratios+=("$(awk -v p="$plain" -v w="$words" -v r="$reading" 'BEGIN { printf "%.3f", (w - r) / p }')")
  echo "round $round: $plain s without words, $words s with 10,000 (reading them $reading s)"
done
echo "with 10,000 words / without, the reading apart: median $(printf '%s\n' "${ratios[@]}" | median) of ${ratios[*]}"

# Reading time and peak memory of the large lists (GNU time's maximum resident set size).
for list in "--exclude-words words1m.txt" "--exclude-names names10m.txt"; do
  set -- $list
  /usr/bin/time -f "%e s, peak %M KiB" -o "$work/time.txt" "$nickgen" -n 0 "$1" "$work/$2" > /dev/null
  echo "$1 of $(wc -l < "$work/$2") lines ($(du -h "$work/$2" | cut -f1)): $(cat "$work/time.txt")"
done
/usr/bin/time -f "%e s, peak %M KiB" -o "$work/time.txt" "$nickgen" -n 0 > /dev/null
echo "nothing read: $(cat "$work/time.txt")"
