# Timing helpers the benchmark scripts source.
# seconds COMMAND...: wall-clock seconds of one run, its output read through a pipe.
seconds() {
  local start end
  start=$EPOCHREALTIME
  "$@" | cat >/dev/null
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }'
}
# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# versus NICKGEN COUNT ROUNDS NAME OPTIONS... -- OPTIONS...: COUNT nicknames to a pipe with
# today's options (-H single -l 2-3) and with the options after --, taking turns within each of
# ROUNDS rounds; each round's ratio (the options' time over today's) and, beside them, the
# machine's floor: cat of the same bytes the options make. Prints each round and the medians.
versus() {
  local nickgen=$1 count=$2 rounds=$3 name=$4
  shift 5
  local today=(-H single -l 2-3) work ratios=() floors=() a b floor
  work=$(mktemp -d)
  "$nickgen" -n "$count" "$@" --seed 1 > "$work/bytes.txt"
  for round in $(seq "$rounds"); do
    a=$(seconds "$nickgen" -n "$count" "${today[@]}" --seed "$round")
    b=$(seconds "$nickgen" -n "$count" "$@" --seed "$round")
    floor=$(seconds cat "$work/bytes.txt")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b / a }')")
    floors+=("$floor")
    echo "round $round: $a s for ${today[*]}, $b s for $*, cat of the same bytes $floor s"
  done
  echo "$name / today: median $(printf '%s\n' "${ratios[@]}" | median) of ${ratios[*]}"
  echo "cat of $(du -h "$work/bytes.txt" | cut -f1) of $name: median $(printf '%s\n' "${floors[@]}" | median) s"
  rm -rf "$work"
}
