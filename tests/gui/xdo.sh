# Sourced by the black-box tests: xdotool helpers that survive windows coming and going.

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
  local window=$1 lengths=$2 count=$3 box X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  for box in "274 191 $count" "248 150 ${lengths%-*}" "293 150 ${lengths#*-}"; do
    set -- $box
    xdotool mousemove --sync $((X + $1 + 15)) $((Y + $2 + 10)) click 1
    sleep 0.1
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$3"
  done
}
