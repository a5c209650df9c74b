#!/usr/bin/env bash
# The real program under Wine: twenty nicknames with compound surnames, then copied as a user
# does it, and the clipboard read from outside the program: Ctrl+C on a clicked row, 复制昵称
# from the right-click menu (the row under the pointer becomes the selected one), and
# 复制全部昵称, the whole list in order. The X clipboard is read with xclip (Wine turns CR LF
# into LF there); window_text --clipboard (tests/gui/window_text.cpp) reads the Windows
# clipboard itself, where the lines are separated by CR LF. A screenshot with the menu open is
# kept in ARTIFACT_DIR/copy/menu.png.
# Usage: copy_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2/copy source_dir=$3
mkdir -p "$artifacts"
start_work copy
marker_pid=
trap 'if [ -n "$pid" ]; then end_process "$pid"; fi; if [ -n "$marker_pid" ]; then kill "$marker_pid" 2>/dev/null || true; fi
      rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$source_dir/scripts/wine-run.sh" "$exe" >/dev/null 2>&1 &
pid=$!
window=$(find_window '^朔禾 - 昵称生成器$' 30) || fail "no window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
read -r width height <<<"$window_size"
[ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] || fail "the window is ${WIDTH}x$HEIGHT"
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); sleep 0.2; xdotool click "${3:-1}"; }

type_options "$window" 2-3 20
click $(centre 选择框_随机复姓)
click $(centre 按钮_生成)

# The list's columns are 50 and 100 wide (shell/main_window_controls.cpp) inside its frame of
# one pixel: a left click selects a row only through the first (ID), the nicknames stand in
# the second.
read -r list_left list_top _ list_height <<<"$(place_of 超级列表框1)"
id_x=$((list_left + 15)) name_x=$((list_left + 95))

# The rows' middles (window y), from a screenshot: the nicknames' text, below the header, whose
# end is where the column divider between the two columns ends.
rows() {
  import -window root "$work/screen.png"
  python3 - "$work/screen.png" "$X" "$Y" $list_left $list_top $list_height <<'PY'
import subprocess, sys
data = subprocess.run(['convert', sys.argv[1], '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
width = int(subprocess.run(['identify', '-format', '%w', sys.argv[1]], capture_output=True, check=True).stdout)
X, Y, left, top, height = map(int, sys.argv[2:])
pixel = lambda x, y: data[((Y + y) * width + X + x) * 3:][:3]
divider = left + 1 + 50
y = top + 2
while pixel(divider, y) == b'\xb2\xb2\xb2': y += 1
bands, start = [], None
for y in range(y + 1, top + height - 1):
    ink = any(max(pixel(x, y)) < 200 for x in range(divider + 2, divider + 99))  # the nickname column
    if ink and start is None: start = y
    if not ink and start is not None: bands.append((start + y - 1) // 2); start = None
print(' '.join(map(str, bands)))
PY
}
shown=
for _ in $(seq 50); do
  sleep 0.2
  why=$(message_box_over "$window") && fail "the run was refused: $why"
  now=$(rows)
  [ "$(wc -w <<<"$now")" -ge 15 ] && [ "$now" = "$shown" ] && break
  shown=$now
done
read -ra row <<<"$shown"
[ "${#row[@]}" -ge 15 ] || fail "the list shows ${#row[@]} rows after 一键 生成"
echo "rows at y ${row[*]}"

# copied FILE ACTION...: does ACTION and puts what the X clipboard then holds into FILE. A marker
# that xclip offers before tells new text from old.
copied() {
  local file=$1 marker="nothing copied $RANDOM$RANDOM"
  shift
  xclip -selection clipboard -quiet -i <<<"$marker" >/dev/null 2>&1 &
  marker_pid=$!
  local offered=
  for _ in $(seq 100); do
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$marker" ] && { offered=1; break; }
    sleep 0.1
  done
  [ -n "$offered" ] || fail "xclip did not offer the marker before: $*"
  "$@"
  for _ in $(seq 50); do
    sleep 0.1
    xclip -o -selection clipboard >"$file" 2>/dev/null || continue
    [ -s "$file" ] && [ "$(cat "$file")" != "$marker" ] && { marker_pid=; return 0; }
  done
  fail "nothing came to the clipboard from: $*"
}
ctrl_c() { key_to "$window" ctrl+c; }
menu_shown=
# menu ROW CHOICE: right-clicks the row's nickname, waits for the menu to open at the pointer
# and takes item CHOICE (1 复制昵称, 2 复制全部昵称) with the keys.
menu() {
  local downs=() found= candidate
  keyboard_to "$window"  # the menu takes its keys from the focused window
  click $name_x "$1" 3
  for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | grep -E '^[XY]=' | tr '\n' ' ')" = \
        "X=$((X + name_x)) Y=$((Y + $1)) " ] && found=$candidate
    done
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "no menu at the pointer after a right-click on the row at y $1"
  if [ -z "$menu_shown" ]; then
    menu_shown=1
    sleep 0.3
    import -window root "$work/menu-screen.png"
    convert "$work/menu-screen.png" -crop $((width + 20))x$((height + 20))+$((X - 10))+$((Y - 10)) +repage \
      "$artifacts/menu.png"
  fi
  for _ in $(seq "$2"); do downs+=(Down); done
  # To the focused window: the menu takes the keys there, not those sent to a named window.
  xdotool key "${downs[@]}" Return
  xdotool keyup Down Return
}

# (a) a click on the third row, then Ctrl+C; (b) 复制昵称 on the fifth, and Ctrl+C again: the
# right-click selected it; (c) 复制全部昵称 from the menu on the first row. The left click goes
# to the row's ID: the list selects a row only through its first column.
click $id_x "${row[2]}"
copied "$work/third.txt" ctrl_c
copied "$work/fifth.txt" menu "${row[4]}" 1
copied "$work/fifth-again.txt" ctrl_c
copied "$work/all.txt" menu "${row[0]}" 2
window_text --clipboard >"$work/all-windows.txt" 2>/dev/null || fail "no text on the Windows clipboard"
cp "$work"/*.txt "$artifacts/"

python3 - "$work" "$source_dir/engine/surname_tables.cpp" <<'PY'
import re, sys
work, tables = sys.argv[1], open(sys.argv[2], encoding='utf-8').read()
table = tables[tables.index('CompoundSurnameText ='):]
heads = ''.join(re.findall(r'"([^"]*)"', table[:table.index(';')])).split(' ')
read = lambda name: open(f'{work}/{name}.txt', 'rb').read()
third, fifth, again, x_all, windows_all = map(read, ('third', 'fifth', 'fifth-again', 'all', 'all-windows'))
# The Windows clipboard: twenty lines separated by CR LF, none after the last; X has them with LF.
lines = windows_all.split(b'\r\n')
assert len(lines) == 20 and all(line and b'\r' not in line and b'\n' not in line for line in lines), windows_all
assert x_all == b'\n'.join(lines), (x_all, windows_all)
names = [line.decode('utf-8') for line in lines]
for name in names:
    assert any(name.startswith(h) and len(name) - len(h) in (2, 3) and
               all('\u4e00' <= c <= '\u9fff' for c in name[len(h):]) for h in heads), name
# A single nickname is copied alone, and it is the row's.
assert third == lines[2], (third, lines[2])
assert fifth == lines[4] and again == lines[4], (fifth, again, lines[4])
print('copied', names[2], names[4], 'and all twenty:', ' '.join(names))
PY

# 关闭 ends it, with exit code 0.
click $(centre 关闭)
timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after 关闭"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "exit code $status after 关闭"
echo "copy: all checks passed"
