#!/usr/bin/env bash
# The real program under Wine at display scales of 100, 125, 150 and 200 % (96, 120, 144 and
# 192 DPI): the window's size and place on the screen, and from a screenshot its picture
# buttons, surfaces, frames and texts where the scale puts them (tests/gui/dpi_window_check.py);
# the tray icon is there, and 关闭 at its scaled place ends the program with exit code 0.
# Screenshots of the window go to ARTIFACT_DIR/dpi-<n>/window.png.
# Usage: dpi_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2 source_dir=$3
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

shots=()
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
echo "dpi: all checks passed"
