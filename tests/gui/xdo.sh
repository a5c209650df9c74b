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
# inside NAME DX DY [DPI]: "x y" of the point DX, DY from the control's top left corner, in the
# window at DPI (96 unless given).
inside() {
  local at
  at=$(place_of "$1" "${4:-96}") || return 1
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

# find_window TITLE_REGEX [SECONDS [PID]]: the first visible window with that title; fails,
# saying so, when none shows up in time, or at once when process PID (the program that should
# show it) has ended. A window that vanishes during the search (an X error) just means retry.
find_window() {
  local found= tries=$((${2:-30} * 10)) started=$SECONDS
  for _ in $(seq "$tries"); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || found=
    [ -n "$found" ] && { echo "$found"; return 0; }
    if [ -n "${3:-}" ] && ! kill -0 "$3" 2>/dev/null; then
      echo "no window titled '$1' showed: the program ended after $((SECONDS - started)) s" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "no window titled '$1' showed in $((SECONDS - started)) s" >&2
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

# keyboard_to WINDOW: the keyboard's keys go to WINDOW, as a window manager sees to when a box over
# a window closes. There is none on the test display: Wine gives the keyboard back itself, but on
# a busy machine its request can lose the race with the box's going (the X server takes a request
# older than the last change of focus as too late). The keyboard then stays with the root window,
# and Wine, seeing its windows lose it, leaves no window in the foreground: keys go nowhere, and
# giving the X focus back alone does not change that (Wine waits for a window manager's word).
# Only then does the test do a window manager's part: the X focus to WINDOW, and WINDOW the
# foreground window (window_text --activate). A window of the program's that has it keeps it.
keyboard_to() {
  local focus root title
  focus=$(xdotool getwindowfocus 2>/dev/null) || focus=
  [ "$focus" = "$1" ] && return 0
  root=$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-fA-F]*\).*/\1/p')
  [ -z "$focus" ] || { [ -n "$root" ] && [ "$focus" = $((root)) ]; } || return 0
  echo "keyboard_to: the keyboard was with the root window; given to window $1" >&2
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  title=$(xdotool getwindowname "$1" 2>/dev/null) || return 0
  for _ in $(seq 50); do
    window_text --activate "$title" 2>/dev/null || true
    [ "$(window_text --foreground 2>/dev/null)" = "$title" ] && return 0
    sleep 0.1
  done
  echo "keyboard_to: window $1 is not the foreground window after 5 s" >&2
}

# point X Y: the pointer to X, Y of the screen. (A move with --sync to where the pointer already
# is would wait for a motion that never comes.)
point() {
  [ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:$1 y:$2" ] || xdotool mousemove --sync "$1" "$2"
}

# window_text ARGUMENT...: what the program's controls and boxes say, read through Windows by
# tests/gui/window_text.cpp (NICKNAME_WINDOW_TEXT; CTest gives it to every test that needs it):
# `window_text TITLE` for a message box or dialog the main window owns, `window_text --at X,Y...`
# for the controls at those points of the screen, a line each.
xdo_wine_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-run.sh
window_text() {
  "$xdo_wine_run" "${NICKNAME_WINDOW_TEXT:?the window_text program (tests/gui/window_text.cpp)}" "$@" </dev/null
}

# message_box_over WINDOW: when a window with WINDOW's title other than WINDOW shows (a message
# box the program put over its main window), prints what it says and succeeds. A test waiting for
# a run asks it as it waits: a refused run is then told from a slow one at once, by its reason.
message_box_over() {
  local title found
  title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
  found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$1" | head -n 1) || return 1
  [ -n "$found" ] || return 1
  window_text "$title" | tr '\n' ' ' || echo "(its text could not be read)"
}

# fill_boxes WINDOW [--dpi DPI] [--paste] NAME TEXT [NAME TEXT]...: TEXT in place of what the
# main window's edit box NAME holds, as a user puts it there: a click into the box, Ctrl+A, then
# Backspace and TEXT typed, or with --paste Ctrl+V of what the clipboard offers (the caller has
# offered TEXT). Then every box is read back through Windows, and those that hold something else
# are filled again: a key lost on a busy display, or a paste of what the clipboard held before
# Wine saw the new offer, would otherwise change what the test asks for without a word. Fails
# after three tries, saying what the box holds. DPI (96 unless given) is the window's.
fill_boxes() {
  local window=$1 dpi=96 how=type X Y WIDTH HEIGHT SCREEN x y i attempt
  shift
  [ "$1" != --dpi ] || { dpi=$2; shift 2; }
  [ "$1" != --paste ] || { how=paste; shift; }
  local -a names=() texts=() points=() todo=() held=()
  while [ $# -gt 0 ]; do names+=("$1"); texts+=("$2"); shift 2; done
  eval "$(xdotool getwindowgeometry --shell "$window")"
  for i in "${!names[@]}"; do
    read -r x y <<<"$(inside "${names[$i]}" 15 10 "$dpi")"  # where the box's text goes
    points+=("$((X + x)),$((Y + y))")
  done
  todo=("${!names[@]}")
  for attempt in 1 2 3; do
    keyboard_to "$window"
    for i in "${todo[@]}"; do
      point "${points[$i]%,*}" "${points[$i]#*,}"
      xdotool click 1 sleep 0.1
      if [ $how = paste ]; then
        xdotool key ctrl+a ctrl+v
      else
        xdotool key ctrl+a BackSpace
        xdotool type --delay 20 "${texts[$i]}"
      fi
    done
    sleep 0.1
    mapfile -t held < <(window_text --at "${points[@]}")
    todo=()
    for i in "${!names[@]}"; do
      [ "${held[$i]-}" = "${texts[$i]}" ] && continue
      todo+=("$i")
      echo "fill_boxes, try $attempt: ${names[$i]} holds '${held[$i]-}', not '${texts[$i]}'" >&2
    done
    [ ${#todo[@]} -gt 0 ] || return 0
    sleep "$attempt"
  done
  return 1
}

# type_options WINDOW A-B COUNT: types the bounds and the count into the two length boxes and the
# count box of the main window, as a user does, and checks what they hold.
type_options() {
  fill_boxes "$1" 编辑框_生成数 "$3" 编辑框_字数1 "${2%-*}" 编辑框_字数2 "${2#*-}" ||
    { echo "the options $2 and $3 could not be typed" >&2; return 1; }
}
