#!/usr/bin/env bash
# The real program under Wine, driven with xdotool: picture buttons as the pointer moves and
# presses (compared with their pictures), dragging by passive surfaces, the tray icon, closing
# with exit code 0 and one run of the exit routine, the refusal to run from an archive tool's
# temporary folder, and exit code 1 where there is no display to show the window on. Screenshots go to the artifact folder.
# Usage: lifecycle_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2 source_dir=$3
mkdir -p "$artifacts"
start_work lifecycle
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { exec "$source_dir/scripts/wine-run.sh" "$@"; }  # started with &: its pid is the program

start() {  # start [EXE] -> pid, window, X, Y
  WINEDEBUG=+debugstr run "${1:-$exe}" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  window=$(find_window '^朔禾 - 昵称生成器$' 30)
  sleep 0.5
  geometry
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
point() { echo $((X + $1)) $((Y + $2)); }
crop() { import -window root "$work/screen.png" && convert "$work/screen.png" -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage "$5"; }
same_as() {  # same_as SHOT PICTURE: every pixel equal
  local diff
  diff=$(compare -metric AE "$1" "$source_dir/assets/pictures/$2" null: 2>&1 || true)
  [ "$diff" = 0 ] || fail "$1 differs from $2 in $diff pixels"
}

start
whole="0 0 $window_size"  # the window, for crop
crop $whole "$artifacts/window-normal.png"

# Picture buttons: hover, press, leave while held, come back, release outside, then inside.
xdotool mousemove --sync $(point $(centre 菜单)); sleep 0.3
crop $(place_of 菜单) "$work/menu.png"; same_as "$work/menu.png" menu_hover.png
crop $whole "$artifacts/window-button-hovered.png"
xdotool mousemove --sync $(point $(centre 关闭)); sleep 0.3
crop $(place_of 关闭) "$work/close.png"; same_as "$work/close.png" close_hover.png
xdotool mousedown 1; sleep 0.3
crop $(place_of 关闭) "$work/close.png"; same_as "$work/close.png" close_pressed.png
crop $whole "$artifacts/window-close-pressed.png"
# Off the button while held, onto the prefix box.
xdotool mousemove --sync $(point $(centre 编辑框_指定前缀)); sleep 0.3
crop $(place_of 关闭) "$work/close.png"; same_as "$work/close.png" close_normal.png
xdotool mouseup 1; sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "a release outside 关闭 closed the window"

# Dragging: passive surfaces move the window by the pointer's offset, controls do not.
drag() {  # drag X Y: press there, move by (30, 20), release; prints the move seen
  geometry
  local x0=$X y0=$Y
  # Wine starts the move loop only once it has seen the pointer arrive and the press: give
  # each step time to be taken.
  xdotool mousemove --sync $(point "$1" "$2")
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5; do xdotool mousemove_relative --sync 6 4; sleep 0.1; done
  xdotool mouseup 1
  sleep 0.5
  geometry
  echo $((X - x0)) $((Y - y0))
}
# The surfaces: the title strip between the title and the first picture button; the white panel
# between the list and the options' group box, halfway down to the push buttons below it.
strip=$(between 透明标签2 个性化)
read -r x _ <<<"$(between 超级列表框1 分组框1)"
read -r _ top _ height <<<"$(place_of 分组框1)"
read -r _ below _ <<<"$(place_of 按钮_清除)"
panel="$x $(((top + height + below) / 2))"
for surface in "$strip title strip" "$panel white panel" "$(centre 标签1) 字数随机" "$(centre 透明标签2) title text"; do
  set -- $surface
  moved=$(drag "$1" "$2")
  [ "$moved" = "30 20" ] || fail "dragging the ${*:3} moved the window by ($moved)"
done
# The check box at the middle of its square (at 1, 4 in the box, 14 x 14).
for control in "$(inside 选择框_随机姓氏 7 10) check box" "$(centre 按钮_清除) push button"; do
  set -- $control
  moved=$(drag "$1" "$2")
  [ "$moved" = "0 0" ] || fail "dragging the ${*:3} moved the window by ($moved)"
done
geometry  # drag ran in a subshell

# Minimise to the tray, then a real double click on the tray icon brings the window back.
press_button() { xdotool mousemove --sync $(point "$1" "$2"); sleep 0.3; xdotool click 1; }
press_button $(centre 最小化)
sleep 0.8
if window_shown '^朔禾 - 昵称生成器$'; then
  import -window root "$artifacts/failed-minimise.png"
  xdotool getwindowgeometry "$window" >&2
  fail "the minimised window is still shown"
fi
tray=$(xdotool search --name 'Wine System Tray' 2>/dev/null | head -n 1)
[ -n "$tray" ] || fail "no tray window"
eval "$(xdotool getwindowgeometry --shell "$tray" | sed 's/^/TRAY_/')"
xdotool mousemove --sync $((TRAY_X + 11)) $((TRAY_Y + 33)) click 1; sleep 0.6  # the first icon, below the caption
window_shown '^朔禾 - 昵称生成器$' && fail "a single click on the tray icon restored the window"
xdotool click --repeat 2 --delay 60 1; sleep 0.8
window_shown '^朔禾 - 昵称生成器$' || fail "a double click on the tray icon did not restore the window"
geometry

# 关闭: exit code 0, the tray icon gone, the exit routine run once.
press_button $(centre 关闭)
status=0
timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after 关闭"
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "exit code $status after 关闭"
cleanups=$(grep -c 'ExitCleanup' "$work/err.log" || true)
[ "$cleanups" = 1 ] || fail "the exit routine ran $cleanups times"

# An archive tool's temporary folder: refused with the message box, exit code 0, no window.
for folder in '$Temp/y' '$TEMP/y' 'x/$Temp'; do
  mkdir -p "$work/$folder"
  cp "$exe" "$work/$folder/nickname-generator.exe"
  WINEDEBUG=+debugstr run "$work/$folder/nickname-generator.exe" >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  if [ "$folder" = '$Temp/y' ]; then
    box=$(find_window '^朔禾提示:$' 20) || fail "no message box from $folder"
    window_shown '^朔禾 - 昵称生成器$' && fail "a window was loaded from $folder"
    sleep 0.3
    key_to "$box" Return
  else
    window=$(find_window '^朔禾 - 昵称生成器$' 20)
    [ -n "$window" ] || fail "no window from $folder"
    sleep 0.5
    geometry
    press_button $(centre 关闭)
  fi
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end ($folder)"
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "exit code $status ($folder)"
  [ "$(grep -c ExitCleanup "$work/err.log" || true)" = 1 ] || fail "exit routine count ($folder)"
done

# No display to show the window on: the program says so with its exit code, 1, and ends; it
# does not end as if the user had closed it.
status=0
DISPLAY= timeout "$(waited 60)" "$source_dir/scripts/wine-run.sh" "$exe" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "exit code $status without a display, not 1"
echo "lifecycle: all checks passed"
