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
