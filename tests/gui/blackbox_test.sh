#!/usr/bin/env bash
# The real program under Wine, used as a person would: xdotool clicks and types into the
# controls where the layout table puts them, makes five nicknames with compound surnames,
# exports them through the save dialog, and the file is checked. A screenshot of the filled
# window is kept. Needs DISPLAY and WINEPREFIX from the test command's Wine environment and the
# layout's places in NICKNAME_LAYOUT_PLACES (tests/gui/layout_places.sh); NICKGEN_WINE_LANG
# chooses the system locale (and with it Wine's code pages).
# Usage: blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2 source_dir=$3
mkdir -p "$artifacts"
start_work blackbox

# Run from a folder of its own, with Chinese characters and spaces in its path: the save dialog
# opens in the program's folder, so a bare name is all the user types (a typed path would meet
# the dialog's autocompletion), and the file has to land there.
# NICKGEN_RUN_IN_PLACE=1 runs the program where it is (a folder the caller made for it).
if [ "${NICKGEN_RUN_IN_PLACE:-0}" = 1 ]; then
  folder=$(cd "$(dirname "$exe")" && pwd)
else
  folder="$work/昵称 工具/新建 文件夹"
  mkdir -p "$folder"
  cp "$exe" "$folder/nickname-generator.exe"
fi
"$source_dir/scripts/wine-run.sh" "$folder/nickname-generator.exe" >/dev/null 2>&1 &
pid=$!
window=$(find_window '^朔禾 - 昵称生成器$' "$(waited 30)" "$pid")
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
read -r width height <<<"$window_size"
[ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] || { echo "window is ${WIDTH}x$HEIGHT" >&2; exit 1; }

# click NAME: the middle of the control.
click() {
  local x y
  read -r x y <<<"$(centre "$1")"
  xdotool mousemove --sync $((X + x)) $((Y + y)) click 1
  sleep 0.2
}

# The options typed and read back (xdo.sh's fill_boxes types again what a busy display lost).
fill_boxes "$window" 编辑框_生成数 5 编辑框_字数1 2 编辑框_字数2 3 || { echo "the options could not be typed" >&2; exit 1; }
click 选择框_随机复姓
click 按钮_生成
sleep "$(waited 1)"
if why=$(message_box_over "$window"); then echo "the run was refused: $why" >&2; exit 1; fi
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${width}x$height+$X+$Y" +repage "$artifacts/window-filled.png"

click 按钮_导出
# The save dialog speaks the system's language.
save_as='^(Save As|另存为|名前を付けて保存)$'
dialog=$(find_window "$save_as" "$(waited 20)")
out="$folder/names.txt"
[ ! -e "$out" ] || { echo "$out is there before the export" >&2; exit 1; }
# The dialog fills its folder view after it shows; keys typed before that can get lost, so
# type again while the dialog is still there and no file has come.
for _ in 1 2 3; do
  sleep "$(waited 1)"
  window_shown "$save_as" || break
  # The dialog may have closed meanwhile (an earlier try got through): no error then.
  key_to "$dialog" End shift+Home Delete  # whatever an earlier try left
  xdotool type --window "$dialog" --delay 20 names.txt 2>/dev/null || true
  key_to "$dialog" Return
  for _ in $(seq 50); do [ -s "$out" ] && break 2; sleep 0.1; done
done
[ -s "$out" ] || { echo "no export file in the program's folder" >&2; ls -laR "$work" >&2; exit 1; }

python3 - "$out" "$source_dir/engine/surname_tables.cpp" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
source = open(sys.argv[2], encoding='utf-8').read()
table = source[source.index('CompoundSurnameText ='):]
table = ''.join(re.findall(r'"([^"]*)"', table[:table.index(';')]))
heads = table.split(' ')
assert not data.startswith(b'\xef\xbb\xbf') and not data.endswith(b'\r\n'), data[-4:]
names = data.decode('gbk').split('\r\n')
assert len(names) == 5, names
for name in names:
    ok = any(name.startswith(h) and len(name) - len(h) in (2, 3) and
             all(0xB0 <= b <= 0xDA for b in name[len(h):].encode('gb2312')) for h in heads)
    assert ok, name
print('export holds', names)
PY

# 关闭 ends it, with exit code 0.
read -r x y <<<"$(centre 关闭)"
xdotool mousemove --sync $((X + x)) $((Y + y)); sleep 0.3; xdotool click 1
timeout "$(waited 20)" tail --pid="$pid" -f /dev/null || { echo "the program did not end after 关闭" >&2; exit 1; }
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || { echo "exit code $status after 关闭" >&2; exit 1; }
