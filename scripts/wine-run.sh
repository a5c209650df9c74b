#!/usr/bin/env bash
# Runs a Windows program under wine64 in the project's own prefix; CTest's emulator for the
# win64 build. The prefix and display come from scripts/wine-env.sh when the test command
# started them; otherwise the prefix defaults to build/wineprefix.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LANG=${NICKGEN_WINE_LANG:-C.UTF-8}
exec /usr/lib/wine/wine64 "$@"
