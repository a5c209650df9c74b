#!/usr/bin/env bash
# The long soak of the window program under Wine: start, a run of 1,000,000, close after a
# random 0 to 500 ms, CYCLES times (default 200), in a virtual display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-200}
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target nickname-generator >/dev/null
source scripts/wine-env.sh
wine_env_start "$PWD/build/win64"
trap wine_env_stop EXIT
tests/gui/soak.sh "$PWD/build/win64/shell/nickname-generator.exe" "$cycles" "$PWD"
