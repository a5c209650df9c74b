#!/usr/bin/env bash
# The real program under Wine at display scales of 100, 125, 150 and 200 % (96, 120, 144 and
# 192 DPI): the window's size and place on the screen, and from a screenshot its picture
# buttons, surfaces, frames and texts where the scale puts them (tests/gui/dpi_window_check.py);
# the tray icon is there; the program menu opens right under 菜单, the 屏蔽字 dialog opens from it
# at a size that follows the scale, with every text inside its control (GUI_TESTS, run at that
# scale, measures them), and the tip of a row's reading shows under the row; and 关闭 at its
# scaled place ends the program with exit code 0.
# Screenshots go to ARTIFACT_DIR/dpi-<n>/: window.png, menu.png, blocklist.png, tip.png.
# Usage: dpi_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR GUI_TESTS
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2 source_dir=$3 gui_tests=$4
mkdir -p "$artifacts"
start_work dpi
fail() { echo "FAIL: $*" >&2; exit 1; }

# Wine takes the display scale from the prefix's registry when a program starts. The scale is
# set in the prefix the other tests share, which a copy would spare them, but a copy of the
# prefix and a wineserver of its own cost more time than this whole test. So the scale stays
# raised only from just before the program starts until its window shows (by then the program
# has read it, and keeps it), and is put back to 96 at once; on any way out as well. The tests
# on this display run one at a time, so none starts a program in between.
set_dpi() {
  "$source_dir/scripts/wine-run.sh" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 </dev/null
  raised=$([ "$1" = 96 ] && echo 0 || echo 1)
}
raised=0
trap 'if [ -n "$pid" ]; then end_process "$pid"; fi; if [ "$raised" = 1 ]; then set_dpi 96; fi; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

read -r window_width window_height <<<"$window_size"
eval "$(xdotool getdisplaygeometry --shell | sed 's/^/SCREEN_/')"  # SCREEN_WIDTH, SCREEN_HEIGHT

# A shot of the screen once the window has painted: two shots in a row alike.
settled_shot() {
  local last=$work/last.png
  sleep 0.5
  import -window root "$last"
  for _ in $(seq 20); do
    sleep 0.3
    import -window root "$1"
    cmp -s "$1" "$last" && return 0
    mv "$1" "$last"
  done
  fail "the window at $dpi DPI did not settle"
}

# The windows on the screen (top-level, mapped), one a line: id x y width height.
shown_windows() {
  /usr/bin/python3 -c '
from Xlib import X, display, error
root = display.Display().screen().root
for child in root.query_tree().children:
    try:
        if child.get_attributes().map_state == X.IsViewable:
            g = child.get_geometry()
            print(child.id, g.x, g.y, g.width, g.height)
    except error.XError:
        pass' | sort
}
# The largest window that came since the list in $1 ("id x y width height"), once one shows: a
# tooltip of the button clicked may come too, smaller.
new_window() {
  local found
  for _ in $(seq 50); do
    found=$(comm -13 "$1" <(shown_windows) | sort -k4,4n -k5,5n | tail -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# (From a pixel beside: --sync waits for a move, and the pointer may be there already.)
click_at() {
  xdotool mousemove $((X + $1 + 1)) $((Y + $2 + 1))
  xdotool mousemove --sync $((X + $1)) $((Y + $2))
  sleep 0.2
  xdotool click 1
}
# The menu under 菜单, the 屏蔽字 dialog, and a row's reading in its tip, at the window's scale.
check_menu_dialog_tip() {
  local dpi=$1 bx by bw bh
  shown_windows >"$work/before"
  read -r x y <<<"$(centre 菜单 "$dpi")"
  keyboard_to "$window"  # the menu takes its keys from the focused window
  click_at "$x" "$y"
  read -r _ MENU_X MENU_Y MENU_WIDTH MENU_HEIGHT <<<"$(new_window "$work/before")" ||
    fail "no menu after a click on 菜单 at $dpi DPI"
  read -r bx by bw bh <<<"$(place_of 菜单 "$dpi")"
  [ $((MENU_X - X - bx)) -ge -2 ] && [ $((MENU_X - X - bx)) -le 2 ] && [ $((MENU_Y - Y - by - bh)) -ge -2 ] &&
    [ $((MENU_Y - Y - by - bh)) -le 2 ] || fail "the menu stands at $MENU_X,$MENU_Y at $dpi DPI, not under 菜单"
  sleep 0.3
  import -window root -crop "$((MENU_WIDTH + 40))x$((MENU_HEIGHT + 40))+$((MENU_X - 20))+$((MENU_Y - 20))" \
    "$artifacts/dpi-$dpi/menu.png"
  xdotool key b  # 屏蔽字(&B)…
  dialog=$(find_window '^屏蔽字$' 10) || fail "no 屏蔽字 dialog at $dpi DPI"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/DIALOG_/')"
  import -window "$dialog" "$artifacts/dpi-$dpi/blocklist.png"
  widths+=("$dpi:$DIALOG_WIDTH")
  key_to "$dialog" Escape
  for _ in $(seq 30); do window_shown '^屏蔽字$' || break; sleep 0.1; done
  # Readings on (显示拼音, P), 20 nicknames of 常用复姓, the pointer resting on the second row.
  keyboard_to "$window"
  click_at "$x" "$y"
  sleep 0.3
  xdotool key p
  fill_boxes "$window" --dpi "$dpi" 编辑框_生成数 20 || fail "typing the count at $dpi DPI"
  read -r cx cy <<<"$(centre 选择框_常用复姓 "$dpi")"
  click_at "$cx" "$cy"
  read -r cx cy <<<"$(centre 按钮_生成 "$dpi")"
  click_at "$cx" "$cy"
  sleep 1
  read -r lx ly lw lh <<<"$(place_of 超级列表框1 "$dpi")"
  shown_windows >"$work/before"
  xdotool mousemove --sync $((X + lx + lw / 3)) $((Y + ly + lh / 6))
  read -r _ TIP_X TIP_Y TIP_WIDTH TIP_HEIGHT <<<"$(new_window "$work/before")" ||
    fail "no tip with the row's reading at $dpi DPI"
  [ "$TIP_Y" -gt $((Y + ly + lh / 6)) ] || fail "the tip stands at $TIP_X,$TIP_Y at $dpi DPI, not under the row"
  sleep 0.3
  import -window root -crop "$((TIP_WIDTH + 40))x$((TIP_HEIGHT + 40))+$((TIP_X - 20))+$((TIP_Y - 20))" \
    "$artifacts/dpi-$dpi/tip.png"
  xdotool mousemove $((SCREEN_WIDTH - 1)) $((SCREEN_HEIGHT - 1))
}

shots=()
widths=()
for dpi in 96 120 144 192; do
  xdotool mousemove $((SCREEN_WIDTH - 1)) $((SCREEN_HEIGHT - 1))  # off the window: no hover colours, no tooltips
  set_dpi "$dpi"
  "$source_dir/scripts/wine-run.sh" "$exe" >/dev/null 2>&1 &
  pid=$!
  window=$(find_window '^朔禾 - 昵称生成器$' 30) || fail "no window at $dpi DPI"
  set_dpi 96
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  width=$(scaled "$window_width" "$dpi") height=$(scaled "$window_height" "$dpi")
  [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] ||
    fail "the window is ${WIDTH}x$HEIGHT at $dpi DPI, not ${width}x$height"
  left=$(((SCREEN_WIDTH - width) / 2)) top=$(((SCREEN_HEIGHT - height) / 2))
  [ $((X - left)) -ge -1 ] && [ $((X - left)) -le 1 ] && [ $((Y - top)) -ge -1 ] && [ $((Y - top)) -le 1 ] ||
    fail "the window stands at $X,$Y at $dpi DPI, not centred at $left,$top"

  settled_shot "$work/screen-$dpi.png"
  mkdir -p "$artifacts/dpi-$dpi"
  # What lies off the screen (the window at 200 % is higher than the screen) comes out black.
  convert -size "${WIDTH}x$HEIGHT" xc:black "$work/screen-$dpi.png" -geometry "$(printf '%+d%+d' $((-X)) $((-Y)))" \
    -composite "$artifacts/dpi-$dpi/window.png"
  shots+=("$dpi:$work/screen-$dpi.png:$X:$Y")
  # Without a tray on the display Wine shows the icons in a window of its own.
  window_shown '^Wine System Tray$' || fail "no tray icon at $dpi DPI"
  check_menu_dialog_tip "$dpi"

  read -r x y <<<"$(centre 关闭 "$dpi")"
  xdotool mousemove --sync $((X + x)) $((Y + y))
  sleep 0.3
  xdotool click 1
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after 关闭 at $dpi DPI"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "exit code $status after 关闭 at $dpi DPI"
  for _ in $(seq 30); do window_shown '^Wine System Tray$' || break; sleep 0.1; done
  if window_shown '^Wine System Tray$'; then fail "the tray icon stayed after the program ended at $dpi DPI"; fi
done

python3 "$(dirname "$0")/dpi_window_check.py" "$source_dir/assets/pictures" "${shots[@]}" ||
  fail "the window is not laid out at its scale (screenshots in $artifacts/dpi-*)"

# The dialog grows with the scale (its font does): within 15 % of the 96-DPI width scaled (its
# dialog units follow the font's average character, which does not grow quite in step).
base=${widths[0]#*:}
for entry in "${widths[@]}"; do
  dpi=${entry%%:*} width=${entry#*:} expected=$(scaled "$base" "${entry%%:*}")
  [ $((width * 20)) -ge $((expected * 17)) ] && [ $((width * 20)) -le $((expected * 23)) ] ||
    fail "the 屏蔽字 dialog is $width wide at $dpi DPI, not about $expected"
done
# Every text of the dialog inside its control, measured in a process that runs at the scale.
for dpi in 120 144 192; do
  set_dpi "$dpi"
  out=$("$source_dir/scripts/wine-run.sh" "$gui_tests" --gtest_filter='MenuTest.TheBlocklistDialogsTextsFitTheirControls' 2>&1 |
    tr -d '\r') || { set_dpi 96; echo "$out" >&2; fail "the 屏蔽字 dialog's texts do not fit at $dpi DPI"; }
  set_dpi 96
  echo "$out" | grep -a 'pixels wide' | sed "s/^/$dpi DPI: /"
done
echo "dpi: all checks passed"
