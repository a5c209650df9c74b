#!/usr/bin/env bash
# The program's main job: installs what the window needs and the machine lacks (scripts/setup.sh
# window: no tests, benchmarks or packaging), builds the window program alone and opens it under
# Wine. With a display, the window stays until it is closed; with none, a virtual
# display is started, a screenshot of the window is saved (the path is printed) and the
# program is ended.
#   scripts/run.sh                    the window: the shipped 32-bit program, under 32-bit Wine
#   scripts/run.sh --win64            the 64-bit build of it, under wine64
#   scripts/run.sh nickgen [OPTION]   the command-line tool instead
# A machine whose kernel executes no 32-bit programs gets the 64-bit build, and is told so (also
# where a CPU emulator stands in for the 32-bit CPU: the test command runs the 32-bit build there).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = nickgen ]; then
  # Only what nickgen needs: a compiler, CMake, Ninja and CLI11.
  shift
  bash scripts/setup.sh nickgen
  cmake --preset nickgen >/dev/null
  cmake --build --preset nickgen --target nickgen >/dev/null
  exec build/nickgen/cli/nickgen "$@"
fi
[ "${1:-}" != --win64 ] || { asked=--win64; shift; }
bash scripts/setup.sh window ${asked:-}

source scripts/wine-env.sh
arch=$(window_arch ${asked:-})
if [ -z "${asked:-}" ] && [ "$arch" = win64 ]; then
  case $(wine_32bit_cpu) in
    emulated)
      echo "run: this kernel executes no 32-bit code: the 32-bit window would run under the CPU emulator" \
        "that stands in for it (scripts/test.sh tests it there), not as on a user's machine;" \
        "opening the 64-bit build instead" >&2 ;;
    *) echo "run: this kernel executes no 32-bit programs; opening the 64-bit build instead" >&2 ;;
  esac
fi
preset=window${arch#win}
cmake --preset $preset >/dev/null
cmake --build --preset $preset >/dev/null
exe=$PWD/build/$preset/shell/nickname-generator.exe
had_display=${DISPLAY:-}
wine_env_start "$PWD/build/$preset" --use-display
trap wine_env_stop EXIT
if [ -n "$had_display" ]; then
  scripts/wine-run.sh "$exe"
  exit 0
fi
scripts/wine-run.sh "$exe" >/dev/null 2>&1 &
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^朔禾 - 昵称生成器$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
shot=$PWD/build/$preset/artifacts/main-window.png
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
convert "$shot" -crop "382x393+$X+$Y" +repage "$shot"
echo "No display: the $arch window ran on a virtual one; its screenshot is $shot"
