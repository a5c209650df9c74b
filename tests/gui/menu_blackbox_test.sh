#!/usr/bin/env bash
# The real program under Wine, its 菜单 used as a person uses it: xdotool clicks and keys through
# the X server, Chinese text pasted from the X clipboard. Checked in what the program writes
# (exports of 导出昵称 and 导出为 CSV, read by tests/gui/menu_check.py against the engine's own
# tables), in its message boxes and dialogs (found as windows the main window owns, their texts
# read with window_text, tests/gui/window_text.cpp) and in pictures of its menus. Every text
# typed or pasted into a box is read back before the test goes on, and a run that is refused
# while the test waits for it fails the test at once with the message's text. The checks:
#   - F10 and 菜单 open the menu under the button; 字库 shows its choice with a radio bullet;
#   - 常用字 (Z, C): every character of 5,000 nicknames is a common one;
#   - 屏蔽字: a list of 100,000 characters pasted into the dialog (which counts the Han ones)
#     and confirmed with Enter: its characters stay out of 20,000 nicknames, and the dialog
#     opened again holds the whole list;
#   - 屏蔽词: 600 words (小 and a character) pasted into the dialog's second box: 20,000
#     nicknames after the prefix 小 hold none of them, and a prefix holding one is refused;
#   - runs that cannot be made (a prefix with a blocked character, a pool blocked whole, 不重复
#     asking more than the options give): a message box says why, list and export stay;
#   - 不重复: 100,000 nicknames, none twice; a head box switched during a run to a head that
#     cannot give the rest ends the run with a message that counts what was made;
#   - 显示拼音 and 导出为 CSV: the reading in a tip under the row and in the CSV, a prefix with a
#     comma and a quote quoted;
#   - closed and started again: the default pool, nothing blocked, nothing checked;
#   - 男名用字, 女名用字 and 姓氏按人口比例: nicknames that read as names;
#   - 词语网名 (F10, W): 20,000 nicknames of a compound surname and words of 2 to 6 characters,
#     each parsed into a pattern's words;
#   - 屏蔽不雅字词, on by its key, off by a click on it: 20,000 nicknames holding no entry of the
#     built-in list; 关于.
# Pictures in ARTIFACT_DIR/menu/: menu.png (the menu with 字库 open), menu-names.png (男名用字 and
# 姓氏按人口比例 chosen), menu-words.png (词语网名 chosen, 字库 greyed), menu-clean.png (屏蔽不雅字词 on), blocklist-dialog.png,
# blocklist-words.png, refused-prefix-word.png, refused-prefix.png, refused-empty-pool.png, refused-too-few.png, stopped.png (the message
# boxes over the window), reading-tip.png (the tip under a row), menu-after-restart.png,
# about.png; failed.png, the screen when a check fails.
# Usage: menu_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/xdo.sh"
exe=$1 artifacts=$2/menu source_dir=$3
mkdir -p "$artifacts"
rm -f "$artifacts/failed.png"
start_work menu
paste_pid=
trap 'if [ -n "$pid" ]; then end_process "$pid"; fi; if [ -n "$paste_pid" ]; then kill "$paste_pid" 2>/dev/null || true; fi
      rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  import -window root "$artifacts/failed.png" 2>/dev/null || true
  exit 1
}
step() { echo "== $* (at $SECONDS s)"; }
check() { python3 "$source_dir/tests/gui/menu_check.py" "$source_dir" "$@"; }

title='朔禾 - 昵称生成器'
save_as='^Save As$'
# Blocked in the dialog: a list of 100,000 characters pasted whole, past the 32,000 an edit box
# takes by default. It ends in seven characters of both pools, with a repeat and with characters
# that are no Han characters, which the dialog does not count, as it does not count the rest.
blocked=的一是了我人在
blocklist_text="$(printf 'a,b c;%.0s' $(seq 16665))的一是了 我,人在的"
[ ${#blocklist_text} = 100000 ]

# The program runs from a folder of its own: the save dialogs open there.
cp "$exe" "$work/nickname-generator.exe"
start_program() {
  "$source_dir/scripts/wine-run.sh" "$work/nickname-generator.exe" >/dev/null 2>&1 &
  pid=$!
  confirmed= confirmed_count=0 confirmed_words= confirmed_word_count=0  # what its 屏蔽字 dialog holds
  window=$(find_window "^$title\$" 30) || fail "no window"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  read -r width height <<<"$window_size"
  # The size at 96 DPI: the pictures are kept at that scale.
  [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] || fail "the window is ${WIDTH}x$HEIGHT"
}
close_program() {
  click $(centre 关闭)
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after 关闭"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "exit code $status after 关闭"
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the program has ended"; }

# click X Y: a click at X, Y of the window.
click() { point $((X + $1)) $((Y + $2)); sleep 0.1; xdotool click 1; sleep 0.2; }
# Right of the window, where the pointer lights up nothing and shows no tip.
away() { point $((X + width + 40)) $((Y + height / 2)); }
# crop LEFT TOP WIDTH HEIGHT FILE: a part of the screen, LEFT and TOP in the window.
crop() { import -window root -crop "$3x$4+$((X + $1))+$((Y + $2))" +repage "$5"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
list_picture() { crop $(place_of 超级列表框1) "$1"; }
# Whether 一键 生成 is enabled: its text black, not the grey of a disabled button.
generate_enabled() {
  crop $(place_of 按钮_生成) "$work/button.png"
  [ "$(convert "$work/button.png" -shave 3x3 -colorspace gray -format '%[fx:minima < 0.3]' info:)" = 1 ]
}

# type_into NAME TEXT: replaces the text of an edit box with TEXT typed on the keyboard.
type_into() { fill_boxes "$window" "$1" "$2" || fail "typing $2 into $1"; }
# paste_text NAME TEXT: replaces the text of an edit box with TEXT pasted from the clipboard.
paste_text() { offer "$2"; fill_boxes "$window" --paste "$1" "$2" || fail "pasting $2 into $1"; }
options() { type_options "$window" "$@" || fail "typing the options $*"; }
# offer TEXT: the X clipboard holds TEXT, to be pasted with Ctrl+V, until the next offer; and
# Wine's clipboard has taken it (window_text --clipboard reads what a Windows program would
# paste): Wine sees a new owner of the X clipboard a moment later, and a Ctrl+V before that
# pastes what the clipboard held before (seen under load, for seconds).
offer() {
  [ -z "$paste_pid" ] || kill "$paste_pid" 2>/dev/null || true
  printf %s "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  paste_pid=$!
  local offered=
  for _ in $(seq 50); do [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && offered=1 && break; sleep 0.1; done
  [ -n "$offered" ] || fail "xclip does not offer ${1:0:20}…"
  for _ in $(seq 100); do
    [ "$(window_text --clipboard 2>/dev/null | tr -d '\r')" = "$1" ] && return 0
    sleep 0.2
  done
  fail "Wine's clipboard does not take ${1:0:20}… within 20 s"
}

# generate WHAT: presses 一键 生成 and waits until the run is over: the list shows other rows
# than before (a run's first rows are new random nicknames) and the button is enabled again.
# A message box instead (a refused run) fails the test at once, with what it says.
generate() {
  local deadline=$((SECONDS + 60)) why
  away
  list_picture "$work/list-before.png"
  click $(centre 按钮_生成)
  away
  while [ $SECONDS -lt $deadline ]; do
    alive
    why=$(message_box_over "$window") && fail "the run of $1 was refused: $why"
    sleep 0.1
    list_picture "$work/list-now.png"
    same "$work/list-now.png" "$work/list-before.png" && continue
    generate_enabled && return 0
  done
  fail "the run of $1 did not end within a minute"
}

# save_dialog NAME [FILE]: types NAME into the save dialog that has just been asked for and waits
# until FILE (NAME unless given) is in the program's folder: an export writes a temporary file
# and renames it, so the file is whole once it is there.
save_dialog() {
  local dialog file=$work/${2:-$1}
  dialog=$(find_window "$save_as" 20) || fail "no save dialog for $1"
  name_in_save_dialog "$dialog" "$save_as" "$1" "$file" 0.7 || fail "no file ${2:-$1} in the program's folder"
  for _ in $(seq 50); do window_shown "$save_as" || return 0; sleep 0.1; done
  fail "the save dialog stays after $1"
}
export_nicknames() { away; click $(centre 按钮_导出); save_dialog "$1"; }

# program_window LEFT TOP: the program's window whose top left corner stands at LEFT, TOP of the
# screen, waited for.
program_window() {
  local candidate
  for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | grep -E '^[XY]=' | tr '\n' ' ')" = \
        "X=$1 Y=$2 " ] && { echo "$candidate"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# only_the_window AFTER: waits until the window is the program's only one shown (no menu, no
# box, no tip).
only_the_window() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window")" ] && return 0
    sleep 0.1
  done
  fail "a menu or a box stays open after $1"
}
# open_menu HOW: opens the program menu with a click on 菜单 or with F10 and finds it under the
# button, its left edge at the button's. Sets menu, menu_left, menu_top, menu_width.
open_menu() {
  read -r menu_left menu_top _ <<<"$(place_of 菜单)"
  menu_left=$((X + menu_left)) menu_top=$((Y + menu_top + ${place[菜单]##* }))
  keyboard_to "$window"  # the menu takes its keys from the focused window
  if [ "$1" = F10 ]; then
    away
    key_to "$window" F10
  else
    # The pointer leaves at once: resting on the button it would bring up the button's tip.
    read -r x y <<<"$(centre 菜单)"
    point $((X + x)) $((Y + y))
    xdotool sleep 0.1 click 1
    away
  fi
  menu=$(program_window $menu_left $menu_top) || fail "no menu under 菜单 after $1"
  menu_width=$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^WIDTH=//p')
  # The menu takes its keys from the focused window: the program's, once the system has given
  # the focus back to it (after a dialog that can take a moment on a busy machine).
  for _ in $(seq 100); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0; sleep 0.1; done
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null || echo none)
  fail "the window does not have the focus with its menu open: $focus ($(xdotool getwindowname "$focus" 2>/dev/null || true)) has it"
}
# menu_keys KEY...: keys for the open menu.
menu_keys() { xdotool key "$@"; xdotool keyup "$@"; sleep 0.2; }
# choose HOW KEY...: opens the menu and chooses with the keys.
choose() { open_menu "$1"; shift; menu_keys "$@"; only_the_window "choosing $*"; }

# look_at_menu HOW PICTURE: opens the menu and 字库 in it (Z), keeps a picture of both over the
# window in PICTURE and closes them. Sets checked (the items of the menu with a check mark, 0
# for the top one) and pool (the item of 字库 with the radio bullet).
look_at_menu() {
  local pools= candidate menu_height
  open_menu "$1"
  menu_keys z
  for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell --prefix pools_ "$candidate" 2>/dev/null || echo pools_X=0)"
      [ "$pools_X" -ge $((menu_left + menu_width - 8)) ] && [ "$pools_Y" = "$menu_top" ] && pools=$candidate && break 2
    done
    sleep 0.1
  done
  [ -n "$pools" ] || fail "字库 does not open beside the menu"
  sleep 0.3
  menu_height=$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^HEIGHT=//p')
  import -window root "$work/menu-screen.png"
  convert "$work/menu-screen.png" -crop "${menu_width}x$menu_height+$menu_left+$menu_top" +repage "$work/menu.png"
  convert "$work/menu-screen.png" -crop "${pools_WIDTH}x$pools_HEIGHT+$pools_X+$pools_Y" +repage "$work/pools.png"
  convert "$work/menu-screen.png" -crop $((pools_X + pools_WIDTH - X + 20))x$((height + 20))+$((X - 10))+$((Y - 10)) \
    +repage "$2"
  # 字库's six items and a separator, shorter than half an item: a mark's middle stays within
  # its item's share. The menu's items are as high.
  item_height=$(((pools_HEIGHT - 6) / 6))
  checked=$(check marks "$work/menu.png" $item_height) && pool=$(check marks "$work/pools.png" $item_height) ||
    fail "the menu's pictures cannot be read"
  menu_keys Escape Escape
  only_the_window "Escape"
}

# owned_window TITLE [SECONDS]: a window titled TITLE that the main window owns (WM_TRANSIENT_FOR
# it: a message box, a dialog), waited for; sets box, and its texts go to $work/texts.txt.
owned_window() {
  local candidate owner deadline=$((SECONDS + ${2:-10}))
  while [ $SECONDS -lt $deadline ]; do
    alive
    for candidate in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [ "$candidate" != "$window" ] || continue
      owner=$(xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
      if [ -n "$owner" ] && [ $((owner)) = "$window" ]; then
        box=$candidate
        window_text "$1" >"$work/texts.txt" || fail "no text in $1"
        return 0
      fi
    done
    sleep 0.1
  done
  fail "no window $1 owned by the main window"
}
# answer PICTURE: keeps a picture of the window with the box over it, answers the box with Enter
# and waits until it has gone.
answer() {
  crop -10 -10 $((width + 20)) $((height + 20)) "$1"
  key_to "$box" Return
  only_the_window "Enter in the box"
}

# blocklist_texts CHARACTERS WORDS COUNT WORDCOUNT: what the 屏蔽字 dialog shows under its first
# prompt (owned_window_text leaves out the empty boxes and every CR).
blocklist_texts() {
  local text=
  [ -z "$1" ] || text+="$1"$'\n'
  text+='含有这些词的昵称不会生成（每行一个词）：'$'\n'
  [ -z "$2" ] || text+="$2"$'\n'
  printf '%s屏蔽 %s 个字、%s 个词' "$text" "$3" "$4"
}

# set_blocklist TEXT COUNT [PICTURE [WORDS WORDCOUNT]]: 屏蔽字 from the menu (B), which shows what
# was confirmed last; TEXT pasted into the first box in place of it, and WORDS (when given) into
# the second; the dialog counts COUNT characters and WORDCOUNT words; a picture of it kept in
# PICTURE; Enter in the first box confirms.
set_blocklist() {
  local dialog_X dialog_Y dialog_WIDTH dialog_HEIGHT
  local words=${4-$confirmed_words} word_count=${5-$confirmed_word_count}
  open_menu 菜单
  menu_keys b
  owned_window 屏蔽字
  [ "$(sed -n '2,$p' "$work/texts.txt")" = "$(blocklist_texts "$confirmed" "$confirmed_words" "$confirmed_count" "$confirmed_word_count")" ] ||
    fail "the 屏蔽字 dialog opens with: $(cut -c1-80 "$work/texts.txt")"
  paste_into "" "$1" "$(blocklist_texts "$1" "$confirmed_words" "$2" "$confirmed_word_count")"
  [ -z "${4+given}" ] || paste_into Tab "$4" "$(blocklist_texts "$1" "$4" "$2" "$5")"
  if [ -n "${3:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell --prefix dialog_ "$box")"
    import -window root -crop "${dialog_WIDTH}x$dialog_HEIGHT+$dialog_X+$dialog_Y" +repage "$3"
  fi
  [ -z "${4+given}" ] || key_to "$box" shift+Tab  # back to the first box, where Enter is OK's
  key_to "$box" Return
  only_the_window "Enter in the 屏蔽字 dialog"
  confirmed=$1 confirmed_count=$2 confirmed_words=$words confirmed_word_count=$word_count
}

# paste_into KEY TEXT SHOWN: after KEY (to reach the box; "" for the first), TEXT pasted in place
# of what the focused box of the 屏蔽字 dialog holds, until the dialog shows SHOWN under its
# prompt. Keys sent to a dialog that has only just shown can go astray under Wine (seen once in a
# whole run of the suites: the box then held a text that began as the pasted one but was not it,
# and counted right). So while the dialog shows another text, all of the box is selected and the
# text pasted again, up to three times in all; the dialog itself has to count what it holds.
paste_into() {
  local attempt
  offer "$2"
  [ -z "$1" ] || key_to "$box" "$1"
  for attempt in 1 2 3; do
    key_to "$box" ctrl+a ctrl+v
    for _ in $(seq 20); do
      [ "$(sed -n '2,$p' "$work/texts.txt")" = "$3" ] && return 0
      sleep 0.2
      window_text 屏蔽字 >"$work/texts.txt" || true
    done
    echo "paste $attempt into the 屏蔽字 dialog: it shows $(wc -c <"$work/texts.txt") bytes, not the" \
      "$(printf %s "$3" | wc -c) expected" >&2
  done
  fail "the 屏蔽字 dialog shows: $(cut -c1-80 "$work/texts.txt")"
}

# refused WHY PICTURE KIND ARGUMENT...: 一键 生成 is refused: a message box the window owns says
# why (checked by menu_check.py message KIND ARGUMENT...), is answered with Enter, and the list
# and the button are as they were.
refused() {
  local why=$1 picture=$2
  shift 2
  away
  generate_enabled || fail "一键 生成 is not enabled before the run ($why)"
  list_picture "$work/list-before.png"
  click $(centre 按钮_生成)
  owned_window "$title"
  check message "$work/texts.txt" "$@" || fail "the message for $why"
  answer "$artifacts/$picture"
  away
  list_picture "$work/list-after.png"
  same "$work/list-before.png" "$work/list-after.png" || fail "the list changed after the refused run ($why)"
  generate_enabled || fail "一键 生成 is not enabled after the refused run ($why)"
}

start_program

step "F10 opens the menu; the default pool is chosen, nothing is checked"
look_at_menu F10 "$artifacts/menu.png"
[ "$pool" = 0 ] && [ -z "$checked" ] || fail "at the start 字库 marks item '$pool' and the menu items '$checked'"

step "常用字 (Z, C): 5,000 nicknames of common characters"
choose 菜单 z c
look_at_menu 菜单 "$work/menu-common.png"
[ "$pool" = 1 ] || fail "after 常用字 字库 marks item '$pool'"
options 2-3 5000
generate "5,000 nicknames"
export_nicknames common.txt
check bodies "$work/common.txt" common 5000 2 3 "" || fail "5,000 nicknames with 常用字"

step "屏蔽字: 100,000 characters pasted into the dialog, Enter confirms; 20,000 nicknames without its seven"
set_blocklist "$blocklist_text" ${#blocked} "$artifacts/blocklist-dialog.png"
options 2-3 20000
generate "20,000 nicknames"
export_nicknames blocked.txt
check bodies "$work/blocked.txt" common 20000 2 3 "$blocked" || fail "20,000 nicknames with 屏蔽字"

step "屏蔽词: 600 words pasted into the second box; 20,000 nicknames after 小 hold none of them"
# 小 and each of the window's first 600 characters: with 常用字 still chosen, about one body in
# seven after 小 begins with one of them.
python3 -c "print('\n'.join('小' + bytes([0xB0 + i // 43, 0xB0 + i % 43]).decode('gbk') for i in range(600)))" \
  >"$work/word-list.txt"
words_text=$(cat "$work/word-list.txt")
set_blocklist "$blocklist_text" ${#blocked} "$artifacts/blocklist-words.png" "$words_text" 600
paste_text 编辑框_指定前缀 小
click $(centre 选择框_指定前缀)
options 1-3 20000
generate "20,000 nicknames after 小"
export_nicknames words.txt
check words "$work/words.txt" common 20000 小 "$work/word-list.txt" || fail "20,000 nicknames with 屏蔽词"
paste_text 编辑框_指定前缀 小安
refused "a prefix holding a blocked word" refused-prefix-word.png prefix-word 小安
click $(centre 选择框_指定前缀)  # the prefix no longer counts
options 2-3 20000
generate "20,000 nicknames again"
export_nicknames before-refusals.txt

step "runs that cannot be made are refused, and the list and the export stay"
paste_text 编辑框_指定前缀 小我
click $(centre 选择框_指定前缀)
refused "a blocked prefix" refused-prefix.png prefix 我
click $(centre 选择框_指定前缀)  # the prefix (still blocked) no longer counts
choose 菜单 z d
set_blocklist "$(check characters default)" 1849
refused "an empty pool" refused-empty-pool.png empty-pool
set_blocklist "$blocklist_text" ${#blocked}
choose 菜单 u
options 1-1 2000
refused "too few nicknames for 不重复" refused-too-few.png too-few 2000 "$blocked"
export_nicknames after-refusals.txt
cmp -s "$work/before-refusals.txt" "$work/after-refusals.txt" || fail "the export changed with the refused runs"

step "不重复: 100,000 nicknames, none twice"
options 2-2 100000
generate "100,000 nicknames without repeats"
export_nicknames distinct.txt
check distinct "$work/distinct.txt" 100000 2 "$blocked" || fail "100,000 nicknames with 不重复"

step "不重复: a head switched during the run to one too small for the rest ends it"
# Compound surnames and one character give some 780,000 nicknames, the prefix x and one
# character 1,842. A run of 750,000 takes a second or more here: 指定前缀 is clicked 0.3 s after
# 一键 生成 (in the order of the clicks, so the run has read its options by then).
type_into 编辑框_指定前缀 x
click $(centre 选择框_随机复姓)
options 1-1 750000
read -r x y <<<"$(centre 按钮_生成)"
read -r head_x head_y <<<"$(centre 选择框_指定前缀)"
point $((X + x)) $((Y + y))
xdotool sleep 0.1 click 1 sleep 0.3 mousemove --sync $((X + head_x)) $((Y + head_y)) click 1
owned_window "$title" 60
cp "$work/texts.txt" "$work/stopped-message.txt"
answer "$artifacts/stopped.png"
away
for _ in $(seq 50); do generate_enabled && break; sleep 0.1; done
generate_enabled || fail "一键 生成 is not enabled after the stopped run"
export_nicknames stopped.txt
check stopped "$work/stopped.txt" 750000 "$blocked" "$work/stopped-message.txt" || fail "the stopped run"
# The list holds the same rows: its CSV (without readings, none chosen yet).
open_menu 菜单
menu_keys e
save_dialog stopped-list.csv
check csv "$work/stopped-list.csv" "$work/stopped.txt" no "" || fail "the CSV of the stopped run's list"

step "显示拼音: a tip under the row; 导出为 CSV with readings and a prefix to quote"
choose 菜单 p
prefix='a,"b'
type_into 编辑框_指定前缀 "$prefix"
options 2-3 50
generate "50 nicknames with readings"
read -r list_left list_top _ <<<"$(place_of 超级列表框1)"
at_x=$((list_left + 90)) at_y=$((list_top + 50))  # on the nickname of the third row
point $((X + at_x - 5)) $((Y + at_y - 5))
sleep 0.1
point $((X + at_x)) $((Y + at_y))
tip=
for _ in $(seq 30); do
  sleep 0.1
  tip=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -n 1) && [ -n "$tip" ] && break
done
[ -n "$tip" ] || fail "no tip with the reading when the pointer rests on a row"
eval "$(xdotool getwindowgeometry --shell --prefix tip_ "$tip")"
# Under the row the pointer is on (17 pixels high), its left edge at the pointer.
[ $((tip_Y - Y - at_y)) -gt 0 ] && [ $((tip_Y - Y - at_y)) -le 20 ] && [ $((tip_X - X - at_x)) -ge -2 ] &&
  [ $((tip_X - X - at_x)) -le 2 ] || fail "the tip stands at $tip_X,$tip_Y, the pointer at $((X + at_x)),$((Y + at_y))"
sleep 0.2
crop -10 -10 $((width + 120)) $((height + 20)) "$artifacts/reading-tip.png"
away
only_the_window "the pointer leaving the list"  # the tip goes with it
open_menu 菜单
menu_keys e
save_dialog names names.csv  # a bare name: the dialog adds .csv
export_nicknames readings.txt
check csv "$work/names.csv" "$work/readings.txt" yes "$prefix" || fail "the CSV with readings"

step "the menu shows 不重复 and 显示拼音 checked, 默认字库 chosen"
look_at_menu 菜单 "$work/menu-checked.png"
[ "$pool" = 0 ] && [ "$checked" = "5 6" ] || fail "字库 marks item '$pool' and the menu items '$checked', not 0 and 5 6"
close_program

step "started again: the default pool, nothing blocked, nothing checked; 全部 GB2312 (Z, G)"
start_program
look_at_menu 菜单 "$artifacts/menu-after-restart.png"
[ "$pool" = 0 ] && [ -z "$checked" ] || fail "after a restart 字库 marks item '$pool' and the menu items '$checked'"
# 5,000 nicknames of one character: more than 不重复 would allow, and the blocked characters
# come back.
options 1-1 5000
generate "5,000 nicknames after a restart"
export_nicknames restarted.txt
check bodies "$work/restarted.txt" default 5000 1 1 "" "$blocked" || fail "5,000 nicknames after a restart"
choose 菜单 z g
options 1-1 20000
generate "20,000 nicknames of GB2312"
export_nicknames gb2312.txt
check bodies "$work/gb2312.txt" gb2312 20000 1 1 "" || fail "20,000 nicknames with 全部 GB2312"

step "男名用字 (Z, M) and 姓氏按人口比例 (S): 20,000 nicknames of a surname and a man's given name"
choose 菜单 z m
choose 菜单 s
look_at_menu 菜单 "$artifacts/menu-names.png"
[ "$pool" = 4 ] && [ "$checked" = 2 ] ||
  fail "after 男名用字 and 姓氏按人口比例 字库 marks item '$pool' and the menu items '$checked', not 4 and 2"
click $(centre 选择框_随机姓氏)
options 1-2 20000
generate "20,000 nicknames of men's given names"
export_nicknames male.txt
check names "$work/male.txt" male 20000 population || fail "20,000 nicknames with 男名用字 and 姓氏按人口比例"

step "女名用字 (Z, F), 姓氏按人口比例 off again (S): 20,000 nicknames of a surname and a woman's given name"
choose 菜单 z f
choose 菜单 s
options 1-2 20000
generate "20,000 nicknames of women's given names"
export_nicknames female.txt
check names "$work/female.txt" female 20000 even || fail "20,000 nicknames with 女名用字"
click $(centre 选择框_随机姓氏)

step "词语网名 (W): 20,000 nicknames of a compound surname and words, read back through the export"
choose F10 w
look_at_menu 菜单 "$artifacts/menu-words.png"
[ "$checked" = 1 ] || fail "after 词语网名 the menu items '$checked' are checked, not 1"
click $(centre 选择框_随机复姓)
options 2-6 20000
generate "20,000 nicknames of words"
export_nicknames word-bodies.txt
check wordbodies "$work/word-bodies.txt" 20000 2 6 || fail "20,000 nicknames with 词语网名"
choose 菜单 w
click $(centre 选择框_随机复姓)

step "屏蔽不雅字词 on by its key (C), off by a click: 20,000 nicknames without an entry of the list"
choose 菜单 c
look_at_menu 菜单 "$artifacts/menu-clean.png"
[ "$checked" = 4 ] || fail "after 屏蔽不雅字词 the menu items '$checked' are checked, not 4"
click $(centre 选择框_随机姓氏)
options 2-3 20000
generate "20,000 nicknames with 屏蔽不雅字词"
export_nicknames clean.txt
check clean "$work/clean.txt" 20000 || fail "20,000 nicknames with 屏蔽不雅字词"
# Its item, the fifth, clicked: the items above it are no separators, each item_height high
# below the menu's frame.
open_menu 菜单
point $((menu_left + 40)) $((menu_top + 3 + item_height * 4 + item_height / 2))
xdotool sleep 0.2 click 1
only_the_window "a click on 屏蔽不雅字词"
look_at_menu 菜单 "$work/menu-clean-off.png"
[ -z "$checked" ] || fail "after a click on 屏蔽不雅字词 the menu items '$checked' are checked, not none"
click $(centre 选择框_随机姓氏)

step "关于 (A): the program's version and where its character data comes from"
open_menu 菜单
menu_keys a
owned_window 关于昵称生成器
check about "$work/texts.txt" || fail "关于"
answer "$artifacts/about.png"
close_program
echo "menu: all checks passed in $SECONDS s"
