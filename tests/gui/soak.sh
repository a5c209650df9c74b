#!/usr/bin/env bash
# Soak: start the real program, run 1,000,000 nicknames, close it with 关闭 after 0 to
# 500 ms (a moment swept over the cycles), over and over. Every exit code must be 0, with no
# crash, no hang and no process left.
# Usage: soak.sh EXE CYCLES SOURCE_DIR    (needs the test command's Wine environment)
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 cycles=$2 source_dir=$3
fail() { echo "FAIL (cycle $cycle): $*" >&2; exit 1; }
# screen_centre NAME: the middle of the control on the screen.
screen_centre() { set -- $(centre "$1"); echo $((X + $1)) $((Y + $2)); }
log=$(mktemp /tmp/soak-stderr.XXXXXX)  # the program's (and Wine's) messages of the cycle
trap 'rm -f "$log"' EXIT
started=$(date +%s.%N)
slowest=0
for cycle in $(seq "$cycles"); do
  "$source_dir/scripts/wine-run.sh" "$exe" >/dev/null 2>"$log" &
  pid=$!
  # A minute, and what became of the program if no window shows: once, with the machine busy
  # with other builds as well, no window showed within 30 s, and nothing said why.
  window=$(find_window '^朔禾 - 昵称生成器$' "$(waited 60)" "$pid") || {
    kill -0 "$pid" 2>/dev/null && fail "no window within $(waited 60) s, the program still running"
    status=0
    wait "$pid" || status=$?
    fail "no window: the program ended with exit code $status; what it said: $(tail -c 2000 "$log")"
  }
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $(screen_centre 编辑框_生成数) click 1
  xdotool type --delay 10 1000000
  xdotool mousemove --sync $(screen_centre 按钮_生成) click 1
  # The close lands at another moment of the run each cycle, swept from 0 to 0.5 s.
  sleep "$(awk -v c="$cycle" -v n="$cycles" 'BEGIN { printf "%.3f", (c - 1) * 0.5 / (n > 1 ? n - 1 : 1) }')"
  xdotool mousemove --sync $(screen_centre 关闭)
  sleep 0.2
  closing=$(date +%s.%N)
  xdotool click 1
  timeout "$(waited 30)" tail --pid="$pid" -f /dev/null || { kill -9 "$pid" 2>/dev/null; fail "no exit within $(waited 30) s"; }
  status=0
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "exit code $status"
  slowest=$(awk -v a="$slowest" -v b="$(date +%s.%N)" -v c="$closing" 'BEGIN { d = b - c; print (d > a ? d : a) }')
  awk -v c="$cycle" -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "cycle %d done at %.1f s\n", c, e - s }'
done
# Left over: a copy of the program in this test's Wine prefix (others may run theirs meanwhile).
left() {
  local p
  for p in $(pgrep -f 'nickname-generator\.exe$'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
  return 0
}
for _ in $(seq 50); do [ -z "$(left)" ] && break; sleep 0.1; done
if [ -n "$(left)" ]; then
  ps -o pid,args -p "$(left | paste -sd,)" >&2
  echo "FAIL: a process is left (above)" >&2
  exit 1
fi
awk -v n="$cycles" -v s="$started" -v e="$(date +%s.%N)" -v w="$slowest" \
  'BEGIN { printf "soak: %d cycles, all exit code 0, %.1f s in all, slowest close-to-exit %.2f s\n", n, e - s, w }'
