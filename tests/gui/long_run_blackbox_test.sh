#!/usr/bin/env bash
# The real program under Wine, driven with xdotool through a run that ends by itself: COUNT
# nicknames with no head and LOW to HIGH characters, or fewer when memory runs out (the 32-bit
# program really runs out of its 2 GiB with a count of 2147483647). Then the generate button is
# back, the window still paints, an export writes the whole run, the next run starts afresh and
# 关闭 ends the program with exit code 0. Prints how far the run got and the peak memory.
# Usage: long_run_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR COUNT LOW HIGH
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2 source_dir=$3 count=$4 low=$5 high=$6
mkdir -p "$artifacts"
start_work long-run
fail() {
  echo "FAIL (lengths $low-$high): $*" >&2
  import -window root "$artifacts/long-run-$low-$high-failed.png" 2>/dev/null || true
  exit 1
}

cp "$exe" "$work/nickname-generator.exe"  # the save dialog opens in this folder
"$source_dir/scripts/wine-run.sh" "$work/nickname-generator.exe" >/dev/null 2>&1 &
pid=$!
window=$(find_window '^朔禾 - 昵称生成器$' 30) || fail "no window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y
read -r width height <<<"$window_size"
away() { xdotool mousemove --sync $((X + width + 38)) $((Y + height / 2)); sleep 0.2; }  # right of the window
# click NAME: the middle of the control.
click() {
  local x y
  read -r x y <<<"$(centre "$1")"
  xdotool mousemove --sync $((X + x)) $((Y + y)) click 1
  sleep 0.2
}
crop() { import -window root "$work/screen.png" && convert "$work/screen.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage "$5"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
generate_button() { crop $(place_of 按钮_生成) "$1"; }
peak_mb() { awk '/^VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || echo 0; }

# Presses 一键 生成 and waits until the button is back as it was before the press.
run() {  # run COUNT LOW HIGH SECONDS
  fill_boxes "$window" 编辑框_生成数 "$1" 编辑框_字数1 "$2" 编辑框_字数2 "$3" || fail "the options could not be typed"
  away
  generate_button "$work/enabled.png"
  click 按钮_生成
  away
  local waited=0
  while generate_button "$work/now.png" && same "$work/now.png" "$work/enabled.png"; do
    waited=$((waited + 1))
    [ $waited -lt 20 ] || break  # a short run may be over before the first look
    sleep 0.1
  done
  for _ in $(seq $(($4 * 2))); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended during the run"
    why=$(message_box_over "$window") && fail "the run was refused: $why"
    generate_button "$work/now.png"
    same "$work/now.png" "$work/enabled.png" && return 0
    sleep 0.5
  done
  fail "the generate button did not come back within $4 s"
}

# Exports through the save dialog under a bare name; waits until the file stops growing.
export_to() {
  local name=$1 out=$work/$1 size=-1
  click 按钮_导出
  local dialog title='^(Save As|另存为|名前を付けて保存)$'
  dialog=$(find_window "$title" 20) || fail "no save dialog"
  name_in_save_dialog "$dialog" "$title" "$name" "$out" 1 || fail "no export file $name"
  while [ "$(stat -c %s "$out")" != "$size" ]; do
    size=$(stat -c %s "$out")
    sleep 1
  done
}

started=$(date +%s)
run "$count" "$low" "$high" 900
seconds=$(($(date +%s) - started))
peak=$(peak_mb)

# The window still paints: a picture button lights up under the pointer.
read -r x y <<<"$(centre 关闭)"
xdotool mousemove --sync $((X + x)) $((Y + y))
sleep 0.5
crop $(place_of 关闭) "$work/close.png"
same "$work/close.png" "$source_dir/assets/pictures/close_hover.png" || fail "关闭 does not light up after the run"
crop 0 0 "$width" "$height" "$artifacts/long-run-$low-$high.png"
away

export_to whole.txt
rows=$(python3 - "$work/whole.txt" "$low" "$high" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
low, high = int(sys.argv[2]), int(sys.argv[3])
# (an empty nickname adds nothing to an empty text, and only CR LF after others)
assert low == 0 or not data.endswith(b'\r\n'), 'a line break after the last nickname'
names = data.split(b'\r\n') if data else []
name = re.compile(rb'(?:[\xb0-\xda]{2})*')
for i, n in enumerate(names):
    assert name.fullmatch(n) and low <= len(n) // 2 <= high, 'nickname %d' % (i + 1)
print(len(names))
PY
) || fail "the export does not hold the run's nicknames"
megabytes=$(awk -v b="$(stat -c %s "$work/whole.txt")" 'BEGIN { printf "%.1f", b / 1048576 }')
rm -f "$work/whole.txt"

# The next run starts afresh.
run 3 2 2 60
export_to afresh.txt
python3 - "$work/afresh.txt" <<'PY' || fail "the next run did not start afresh"
import sys
names = open(sys.argv[1], 'rb').read().split(b'\r\n')
assert len(names) == 3 and all(len(n) == 4 for n in names), names
PY

# 关闭: exit code 0.
read -r x y <<<"$(centre 关闭)"
xdotool mousemove --sync $((X + x)) $((Y + y))
sleep 0.3
xdotool click 1
timeout 30 tail --pid="$pid" -f /dev/null || fail "the program did not end after 关闭"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "exit code $status after 关闭"
echo "long run, count $count, lengths $low-$high: $rows nicknames exported ($megabytes MB) after $seconds s," \
  "peak memory $peak MB; afresh and exit code 0 after"
