# Sourced by the black-box tests: xdotool helpers that survive windows coming and going, and
# the window's layout as the program's own table has it.

# The layout (tests/gui/layout_places.sh writes it; CTest gives every test that needs it the
# folder in NICKNAME_LAYOUT_PLACES): window_size ("width height"), and by each control's name in
# the table (关闭, 按钮_生成, 编辑框_生成数, ...) place ("left top width height" in the window's
# client area), place_in_parent and parent_of; all at 96 DPI.
source "${NICKNAME_LAYOUT_PLACES:?the folder of places.sh (tests/gui/layout_places.sh writes it)}/places.sh"

# place_of NAME [DPI]: "left top width height" of the control in the window at DPI (96 unless
# given), each parent's place scaled on its own as the program scales them.
place_of() {
  local name=$1 dpi=${2:-96} left=0 top=0 width height x y
  [ -n "${place_in_parent[$name]+set}" ] || { echo "no control '$name' in the layout" >&2; return 1; }
  read -r _ _ width height <<<"${place_in_parent[$name]}"
  width=$(scaled "$width" "$dpi") height=$(scaled "$height" "$dpi")
  while [ -n "$name" ]; do
    read -r x y _ <<<"${place_in_parent[$name]}"
    left=$((left + $(scaled "$x" "$dpi"))) top=$((top + $(scaled "$y" "$dpi")))
    name=${parent_of[$name]}
  done
  echo "$left $top $width $height"
}
# scaled PIXELS DPI: a length of the layout at DPI, rounded as the program rounds it (MulDiv).
scaled() { echo $((($1 * $2 + 48) / 96)); }
# centre NAME [DPI]: "x y" of the control's middle in the window.
centre() {
  local at
  at=$(place_of "$@") || return 1
  set -- $at
  echo $(($1 + $3 / 2)) $(($2 + $4 / 2))
}
# inside NAME DX DY: "x y" of the point DX, DY from the control's top left corner, in the window.
inside() {
  local at
  at=$(place_of "$1") || return 1
  set -- $at "$2" "$3"
  echo $(($1 + $5)) $(($2 + $6))
}
# between BEFORE AFTER: "x y" of the middle of the free space between the right edge of control
# BEFORE and the left edge of control AFTER, as high as AFTER's middle.
between() {
  local before after
  before=$(place_of "$1") && after=$(place_of "$2") || return 1
  set -- $before $after
  echo $((($1 + $3 + $5) / 2)) $(($6 + $8 / 2))
}

# waited SECONDS: how long to wait for what takes SECONDS at most on a real CPU. Under a CPU
# emulator (NICKGEN_EMULATED_CPU=1: the 32-bit build where the kernel runs no 32-bit code) a
# program starts and its dialogs open several times slower.
waited() { if [ "${NICKGEN_EMULATED_CPU:-0}" = 1 ]; then echo $(($1 * 8)); else echo "$1"; fi; }

# find_window TITLE_REGEX [SECONDS]: the first visible window with that title; fails when none
# shows up in time. A window that vanishes during the search (an X error) just means retry.
find_window() {
  local found= tries=$((${2:-30} * 10))
  for _ in $(seq "$tries"); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || found=
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# window_shown TITLE_REGEX: whether such a window is visible now.
window_shown() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" ]; }

# key_to WINDOW KEY...: sends keys to a window that may close on them. A release that reaches
# the window too late, or not at all, leaves Wine holding the key down for every later program
# on the display (a held Return ends a window-move loop at once): so the keys are released once
# more through the focused window.
key_to() {
  local window=$1
  shift
  xdotool key --window "$window" "$@" 2>/dev/null || true
  xdotool keyup "$@" 2>/dev/null || true
}

# name_in_save_dialog DIALOG TITLE_REGEX NAME FILE PAUSE: types NAME into the save dialog and
# presses Return until FILE exists. The dialog fills its folder view after it shows, and keys
# typed before that can get lost: so it types again, after PAUSE seconds each time, while the
# dialog is still there and no file has come. False when no file came.
name_in_save_dialog() {
  local dialog=$1 title=$2 name=$3 file=$4 pause=$5
  for _ in 1 2 3; do
    sleep "$pause"
    window_shown "$title" || break
    key_to "$dialog" End shift+Home Delete
    xdotool type --window "$dialog" --delay 20 "$name" 2>/dev/null || true
    key_to "$dialog" Return
    for _ in $(seq 50); do [ -e "$file" ] && return 0; sleep 0.1; done
  done
  # The dialog took the name: a large export is still being written (FILE comes when it ends).
  if ! window_shown "$title"; then
    for _ in $(seq 600); do [ -e "$file" ] && return 0; sleep 0.5; done
  fi
  [ -e "$file" ]
}

# end_process PID: ends a program a test leaves behind, by force when it does not go at once,
# so that nothing of it stays for the next test on the same display.
end_process() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

# start_work NAME: a scratch folder $work (/tmp/nickname-NAME.*) and an empty $pid; when the
# script ends, the program in $pid (if any) is ended and the folder removed.
start_work() {
  work=$(mktemp -d "/tmp/nickname-$1.XXXXXX")
  pid=
  trap 'if [ -n "$pid" ]; then end_process "$pid"; fi; rm -rf "$work"' EXIT
}

# type_options WINDOW A-B COUNT: clicks into the two length boxes and the count box of the main
# window and types the bounds and the count, as a user does.
type_options() {
  local window=$1 lengths=$2 count=$3 box name value x y X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  for box in "编辑框_生成数 $count" "编辑框_字数1 ${lengths%-*}" "编辑框_字数2 ${lengths#*-}"; do
    read -r name value <<<"$box"
    read -r x y <<<"$(inside "$name" 15 10)"  # where the box's text goes
    xdotool mousemove --sync $((X + x)) $((Y + y)) click 1
    sleep 0.1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$value"
  done
}
