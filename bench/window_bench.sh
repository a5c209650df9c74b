#!/usr/bin/env bash
# The window under Wine, in a virtual display of its own, for the shipped 32-bit build and its
# 64-bit twin:
#  1. window_bench.exe: runs of 100,000 and 1,000,000 nicknames until the list shows every row,
#     the peak memory, and the slowest answer to a message sent from another thread;
#  2. what a user meets: real input through the X server during runs of 1,000,000 nicknames of
#     2-3 and of 50 characters and of 5,000 of the largest (32767 characters), each answer
#     timed from the input until the X server shows it (tests/gui/latency_probe.py); median and
#     worst of the tries, in milliseconds.
# Usage: bench/window_bench.sh [--tries N] [win32|win64]...    (default: 3 tries, both builds)
#   WINDOW_BENCH_BUILDS=DIR  take the builds from DIR/win32 and DIR/win64 as they are built
#                            (default: build the presets into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tries=3
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --tries) tries=$2; shift 2 ;;
    win32 | win64) builds+=("$1"); shift ;;
    *) echo "usage: bench/window_bench.sh [--tries N] [win32|win64]..." >&2; exit 2 ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=(win32 win64)
source scripts/wine-env.sh
work=$(mktemp -d /tmp/window-bench.XXXXXX)
pid=
cleanup() {
  [ -z "$pid" ] || end_process "$pid"  # (a pid is only set once xdo.sh is sourced)
  wine_env_stop
  rm -rf "$work"
}
trap cleanup EXIT

start() {
  cp "$exe" "$work/nickname-generator.exe"
  scripts/wine-run.sh "$work/nickname-generator.exe" >/dev/null 2>&1 &
  pid=$!
  window=$(find_window '^朔禾 - 昵称生成器$' 30)
  sleep 0.5
}
probe() { /usr/bin/python3 tests/gui/latency_probe.py "$window" "$@"; }
options() { type_options "$window" "$@"; }
# record BUILD LENGTHS OUTPUT: "BUILD LENGTHS step ms" for every answer the probe gave.
record() {
  awk -v b="$1" -v l="$2" '$1 == "grey" || $1 == "idle" { next }
    $2 == "FAILED" { print b, l, $1, "FAILED"; next }
    NF == 2 { print b, l, $1, $2 }' <<<"$3" >>"$work/answers"
}
# restart: ends the program if it is still there and starts it again with the same options.
restart() {
  [ -z "$pid" ] || end_process "$pid"
  pid=
  start
  options "$@"
}

for build in "${builds[@]}"; do
  if [ -n "${WINDOW_BENCH_BUILDS:-}" ]; then
    dir=$WINDOW_BENCH_BUILDS/$build
  else
    dir=build/$build
    cmake --preset "$build" >/dev/null
    cmake --build --preset "$build" --target window_bench nickname-generator layout_places >/dev/null
  fi
  case $dir in /*) ;; *) dir=$root/$dir ;; esac
  exe=$dir/shell/nickname-generator.exe
  if ! wine_env_start "$dir"; then
    echo "== $build: not measured (its Wine does not run here)"
    continue
  fi
  # The probe and the xdotool helpers aim at the controls where this build's layout puts them.
  export NICKNAME_LAYOUT_PLACES=$work/layout-$build
  tests/gui/layout_places.sh "$dir/tests/layout_places.exe" "$NICKNAME_LAYOUT_PLACES" "$root" >/dev/null
  source tests/gui/xdo.sh
  echo "== $build: window_bench.exe"
  scripts/wine-run.sh "$dir/bench/window_bench.exe" 100000 1000000 1000000:2-3:menu 1000000:2-3:words 1000000:1-2:names 1000000:2-6:wordbodies 1000000:50-50 | tr -d '\r'

  echo "== $build: real input during runs ($tries tries)"
  start
  # The save dialog with no run going: what Wine itself takes to make it.
  for _ in $(seq "$tries"); do
    out=$(LATENCY_EXPORT_NAME="names-$RANDOM.txt" probe export || true)
    record "$build" "no-run" "$out"
    sleep 0.5
  done
  for run in "2-3 1000000" "50-50 1000000" "32767-32767 5000"; do
    set -- $run
    lengths=$1
    options "$1" "$2"
    for try in $(seq "$tries"); do
      echo "   $lengths, try $try" >&2
      for step in grey drag check header clear export menu dialog minimise; do
        if [ "$step" = grey ]; then
          out=$(probe grey | sed 's/^grey/greyed-button/' || true)
        else
          out=$(LATENCY_EXPORT_NAME="names-$RANDOM.txt" probe grey wait:300 "$step" || true)
        fi
        if [ "$step" = minimise ]; then  # back from the tray
          tray=$(xdotool search --name 'Wine System Tray' 2>/dev/null | head -n 1 || true)
          [ -z "$tray" ] || eval "$(xdotool getwindowgeometry --shell "$tray" | sed 's/^/TRAY_/')"
          [ -z "$tray" ] || xdotool mousemove --sync $((TRAY_X + 11)) $((TRAY_Y + 33)) click --repeat 2 --delay 60 1
          if window=$(find_window '^朔禾 - 昵称生成器$' 10); then sleep 0.3; else restart "$1" "$2"; fi
        fi
        LATENCY_TIMEOUT=120 probe idle >/dev/null || true
        record "$build" "$lengths" "$out"
      done
      rm -f "$work"/names-*.txt
      out=$(probe grey wait:300 close || true)
      record "$build" "$lengths" "$out"
      timeout 20 tail --pid="$pid" -f /dev/null || true
      status=0
      wait "$pid" || status=$?
      pid=
      [ "$status" = 0 ] || echo "exit code $status after 关闭 during a run" >&2
      restart "$1" "$2"
    done
  done
  end_process "$pid"
  pid=
  wine_env_stop
done

[ -s "$work/answers" ] || exit 0
echo
/usr/bin/python3 - "$work/answers" <<'PY'
import collections, statistics, sys
answers = collections.defaultdict(list)
failed = collections.Counter()
for line in open(sys.argv[1]):
    build, lengths, step, value = line.split()
    if value == "FAILED":
        failed[(build, lengths, step)] += 1
    else:
        answers[(build, lengths, step)].append(float(value))
keys = sorted(set(answers) | set(failed), key=lambda k: (k[0], k[1], k[2]))
print("| build | lengths | answer | median ms | worst ms | tries |")
print("|---|---|---|---|---|---|")
for key in keys:
    values = answers.get(key, [])
    worst = "%.0f" % max(values) if values else "-"
    median = "%.0f" % statistics.median(values) if values else "-"
    extra = " (%d failed)" % failed[key] if failed[key] else ""
    print("| %s | %s | %s | %s | %s | %d%s |" % (key[0], key[1], key[2], median, worst, len(values), extra))
PY
