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
