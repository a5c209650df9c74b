#!/usr/bin/env bash
# The window's run benchmark under Wine, in a virtual display of its own.
# Usage: bench/window_bench.sh [COUNT...]   (default: 100000 and 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target window_bench >/dev/null
source scripts/wine-env.sh
wine_env_start "$PWD/build/win64"
trap wine_env_stop EXIT
scripts/wine-run.sh build/win64/bench/window_bench.exe "$@" | tr -d '\r'
