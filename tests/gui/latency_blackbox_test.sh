#!/usr/bin/env bash
# The real program under Wine answers the user at once while a long run goes: real input
# through the X server (XTEST), answers read back from the X server's pixels and window
# positions (tests/gui/latency_probe.py). Also: every picture button lets go of a pointer that
# jumps away from it.
# Usage: latency_blackbox_test.sh EXE ARTIFACT_DIR SOURCE_DIR
#   LATENCY_LIMIT_MS          the slowest answer allowed (100)
#   LATENCY_DIALOG_LIMIT_MS   the slowest the save dialog may take to show and to close (1500)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xdo.sh"
exe=$1 artifacts=$2 source_dir=$3
limit=${LATENCY_LIMIT_MS:-100}
mkdir -p "$artifacts"
: >"$artifacts/latency.log"  # every answer, in milliseconds
start_work latency
fail() { echo "FAIL: $*" >&2; import -window root "$artifacts/latency-failed.png" 2>/dev/null || true; exit 1; }

# From a folder of its own: the save dialog opens there.
cp "$exe" "$work/nickname-generator.exe"
start_program() {
  "$source_dir/scripts/wine-run.sh" "$work/nickname-generator.exe" >/dev/null 2>&1 &
  pid=$!
  window=$(find_window '^朔禾 - 昵称生成器$' 30) || fail "no window"
  sleep 0.5
}
start_program

probe() { /usr/bin/python3 "$here/latency_probe.py" "$window" "$@" | tee -a "$artifacts/latency.log"; }
# check STEP... : runs the probe and fails on any step that failed or took longer than the
# limit. A sequence with a step over the limit is tried once more (after the run has ended) so
# that one hiccup of a shared machine does not fail the test; a window that is slow every time
# does.
check() { check_within "$limit" "$@"; }
# slow OUT [WITHIN]: the steps of the probe's output OUT that took longer than WITHIN ms (the limit
# unless given), shown; false when none did.
slow() { ! awk -v limit="${2:-$limit}" '$2 + 0 > limit { print; bad = 1 } END { exit bad }' <<<"$1" >&2; }
check_within() {
  local within=$1 out try
  shift
  for try in 1 2; do
    rm -f "$work/names.txt"
    out=$(probe "$@") || fail "$(grep FAILED <<<"$out" | head -n 1)"
    slow "$out" "$within" || return 0
    [ "$try" = 2 ] && fail "slower than $within ms (above), twice"
    echo "slower than $within ms (above): once more" >&2
    LATENCY_TIMEOUT=120 probe idle >/dev/null || fail "the run did not end"
  done
}
options() { type_options "$window" "$@" || fail "typing the options $*"; }

# The five picture buttons: rested on, then left in one jump (the system looks for a pointer
# that left every tenth of a second).
check_within 200 jump:个性化 jump:反馈 jump:菜单 jump:最小化 jump:关闭

# A long run of 1,000,000 nicknames of 50 characters (several seconds): the greyed generate
# button, a drag at a hand's pace, a check box, the column header and a clear.
options 50-50 1000000
check grey wait:500 drag check header clear check
LATENCY_TIMEOUT=120 probe idle >/dev/null || fail "the run did not end"

# An export made during a run: the dialog shows and takes the name at once, and the file holds
# whole nicknames of the run.
# Creating the dialog takes Wine itself a good part of the limit on an idle machine; the bound
# here is what it must never take again (before, up to 3.9 s to appear and 2.4 s for Return).
check_within "${LATENCY_DIALOG_LIMIT_MS:-1500}" grey wait:300 export
for _ in $(seq 50); do [ -s "$work/names.txt" ] && break; sleep 0.1; done
[ -s "$work/names.txt" ] || fail "no export file"
LATENCY_TIMEOUT=120 probe idle >/dev/null || fail "the run did not end"
/usr/bin/python3 - "$work/names.txt" <<'PY' || fail "the export made during the run is not whole"
import sys
names = open(sys.argv[1], 'rb').read().split(b'\r\n')
# No head, 50 random characters of two bytes each, nothing else.
bad = [n for n in names if len(n) != 100 or any(b < 0xB0 or b > 0xDA for b in n)]
sys.exit(1 if bad or not names else 0)
PY

# Minimise during a run: to the tray at once; the tray icon brings it back. A minimise slower
# than the limit is tried once more, as every step is, once the window is back and the run over
# (check's second try would look for a run's end in a window that is in the tray).
for try in 1 2; do
  out=$(probe grey wait:300 minimise) || fail "$(grep FAILED <<<"$out" | head -n 1)"
  tray=$(xdotool search --name 'Wine System Tray' 2>/dev/null | head -n 1)
  [ -n "$tray" ] || fail "no tray window"
  eval "$(xdotool getwindowgeometry --shell "$tray" | sed 's/^/TRAY_/')"
  xdotool mousemove --sync $((TRAY_X + 11)) $((TRAY_Y + 33)) click --repeat 2 --delay 60 1
  window=$(find_window '^朔禾 - 昵称生成器$' 10) || fail "the tray icon did not bring the window back"
  sleep 0.3
  LATENCY_TIMEOUT=120 probe idle >/dev/null || fail "the run did not end"
  slow "$out" || break
  [ "$try" = 2 ] && fail "slower than $limit ms (above), twice"
  echo "slower than $limit ms (above): once more" >&2
done

# Close during a run: the window goes at once and the program ends with exit code 0. A close
# slower than the limit is tried once more, as every step is, in the program started again for
# a run of its own: the window it closed is gone.
for try in 1 2; do
  out=$(probe grey wait:300 close) || fail "$(grep FAILED <<<"$out" | head -n 1)"
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after 关闭"
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || fail "exit code $status after 关闭"
  slow "$out" || break
  [ "$try" = 2 ] && fail "slower than $limit ms (above), twice"
  echo "slower than $limit ms (above): once more, in the program started again" >&2
  start_program
  options 50-50 1000000
done
echo "latency: every answer within $limit ms"
