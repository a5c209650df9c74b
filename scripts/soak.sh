#!/usr/bin/env bash
# The long soak of the window program under Wine: start, a run of 1,000,000, close after a
# random 0 to 500 ms, CYCLES times (default 200), in a virtual display of its own.
#   scripts/soak.sh [--win64] [CYCLES]   the shipped 32-bit program, or the 64-bit build
set -euo pipefail
cd "$(dirname "$0")/.."
preset=win32
if [ "${1:-}" = --win64 ]; then
  preset=win64
  shift
fi
cycles=${1:-200}
source scripts/wine-env.sh
wine_runs $preset || { echo "soak: $(wine_cannot_run_why $preset) (scripts/soak.sh --win64 soaks the 64-bit build)" >&2; exit 1; }
cmake --preset $preset >/dev/null
cmake --build --preset $preset --target nickname-generator layout_places >/dev/null
wine_env_start "$PWD/build/$preset"
trap wine_env_stop EXIT
export NICKNAME_LAYOUT_PLACES=$PWD/build/$preset/layout  # where the controls are: the test aims at them
tests/gui/layout_places.sh "$PWD/build/$preset/tests/layout_places.exe" "$NICKNAME_LAYOUT_PLACES" "$PWD" >/dev/null
tests/gui/soak.sh "$PWD/build/$preset/shell/nickname-generator.exe" "$cycles" "$PWD"
