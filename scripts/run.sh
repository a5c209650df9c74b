#!/usr/bin/env bash
# The program's main job: installs what the machine lacks, builds the window program and opens
# it under Wine. With a display, the window stays until it is closed; with none, a virtual
# display is started, a screenshot of the window is saved (the path is printed) and the
# program is ended.
#   scripts/run.sh                    the window
#   scripts/run.sh nickgen [OPTION]   the command-line tool instead
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = nickgen ]; then
  shift
  cmake --preset native >/dev/null
  cmake --build --preset native --target nickgen >/dev/null
  exec build/native/cli/nickgen "$@"
fi

cmake --preset win64 >/dev/null
cmake --build --preset win64 --target nickname-generator >/dev/null
exe=$PWD/build/win64/shell/nickname-generator.exe
had_display=${DISPLAY:-}
source scripts/wine-env.sh
wine_env_start "$PWD/build/win64" --use-display
trap wine_env_stop EXIT
if [ -n "$had_display" ]; then
  scripts/wine-run.sh "$exe"
  exit 0
fi
scripts/wine-run.sh "$exe" >/dev/null 2>&1 &
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^朔禾 - 昵称生成器$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
shot=$PWD/build/win64/artifacts/main-window.png
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
convert "$shot" -crop "382x393+$X+$Y" +repage "$shot"
echo "No display: the window ran on a virtual one; its screenshot is $shot"
