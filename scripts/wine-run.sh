#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix; CTest's emulator for the
# win64 and win32 builds. The loader follows the program: wine64 for a 64-bit one, the 32-bit
# loader (/usr/lib/wine/wine) for the shipped 32-bit one, each in a prefix of its own kind.
# The prefix and display come from scripts/wine-env.sh when the test command started them;
# otherwise the prefix is build/win64/wineprefix or build/win32/wineprefix.
#   NICKGEN_WINE_ARCH=win32|win64  the loader for a command that is not a program file
#                                  (regedit, wineboot); wine-env.sh sets it
#   NICKGEN_WINE_LANG=LOCALE       the system locale Wine takes its code pages from
#   NICKGEN_WINE_WOW64=1           a 32-bit program may run in a 64-bit (WoW64) prefix
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/wine-arch.sh"

arch=$(wine_pe_arch "${1:-}") || arch=${NICKGEN_WINE_ARCH:-win64}
export WINEPREFIX=${WINEPREFIX:-$here/build/$arch/wineprefix}
prefix_arch=$(wine_prefix_arch "$WINEPREFIX")
wine_arch=$arch  # the prefix's kind
if [ -n "$prefix_arch" ] && [ "$prefix_arch" != "$arch" ]; then
  # A 32-bit program in a 64-bit prefix runs through WoW64, as on 64-bit Windows. The win32
  # suites want the 32-bit Wine of a prefix of their own; the suite for a machine whose 32-bit
  # CPU is emulated runs the shipped program as most users do, in a WoW64 prefix made while the
  # emulator was registered (scripts/wine-env.sh with NICKGEN_WINE_WOW64=1).
  if [ "$arch/$prefix_arch/${NICKGEN_WINE_WOW64:-0}" != win32/win64/1 ]; then
    echo "wine-run: $1 is a $arch program but $WINEPREFIX is a $prefix_arch prefix" >&2
    exit 125
  fi
  wine_arch=$prefix_arch
fi
wine_runs "$arch" || { echo "wine-run: $(wine_cannot_run_why "$arch")" >&2; exit 125; }
export WINEARCH=$wine_arch
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LANG=${NICKGEN_WINE_LANG:-C.UTF-8}
# The program's own loader, so that the program is this script's child: started by wine64, a
# 32-bit program would be a detached process whose death by a signal wine64 reports as exit 0.
loader=$(wine_loader "$arch")
# A program started under another code page than the last one makes Wine rewrite its font
# links and substitutes for the new one, which undoes the prefix's fonts for Chinese text
# (boxes instead of characters): after a change of locale they are put back first.
if [ -f "$WINEPREFIX/nickgen.reg" ] && [ "$(cat "$WINEPREFIX/.nickgen-locale" 2>/dev/null)" != "$LANG" ]; then
  "$(wine_loader "$wine_arch")" regedit "$WINEPREFIX/nickgen.reg" >/dev/null 2>&1 </dev/null || true
  echo "$LANG" >"$WINEPREFIX/.nickgen-locale"
fi
exec "$loader" "$@"
