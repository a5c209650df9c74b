# Sourced by the test command: a Wine prefix in the build tree, made once and reused, one
# wineserver kept alive for the whole run, and a virtual X display.
#   wine_env_start BUILD_DIR [--use-display]
#                              exports WINEPREFIX, DISPLAY and the rest; with --use-display an
#                              existing DISPLAY is kept instead of starting a virtual one.
#                              A build for 32-bit Windows (i686) gets a 32-bit prefix run by
#                              the 32-bit loader, any other a 64-bit one (NICKGEN_WINE_ARCH
#                              tells scripts/wine-run.sh which); with NICKGEN_WINE_WOW64=1 a
#                              32-bit build gets a 64-bit (WoW64) prefix instead, wineprefix-wow64
#   wine_env_stop              ends the wineserver and the display
source "$(dirname "${BASH_SOURCE[0]}")/wine-arch.sh"

# win32 when the build folder was configured for 32-bit Windows, else win64.
wine_env_arch() {
  if grep -q '^CMAKE_TOOLCHAIN_FILE:.*i686-w64-mingw32' "$1/CMakeCache.txt" 2>/dev/null ||
    { [ ! -f "$1/CMakeCache.txt" ] && [ "$(basename "$1")" = win32 ]; }; then
    echo win32
  else
    echo win64
  fi
}

# Starts Xvfb on a free display number, which the server picks and reports itself once it
# accepts connections (-displayfd): two test runs starting at the same moment each get their own.
wine_env_display() {
  local number
  number=$(mktemp /tmp/nickname-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  WINE_ENV_XVFB_PID=$!
  for _ in $(seq 100); do
    if grep -q '^[0-9][0-9]*$' "$number"; then
      export DISPLAY=:$(cat "$number")
      rm -f "$number"
      return 0
    fi
    kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number"
  kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
  echo "wine: no virtual display could be started" >&2
  return 1
}

wine_env_start() {
  local build_dir=$1 use_display=${2:-}
  export NICKGEN_WINE_ARCH
  NICKGEN_WINE_ARCH=$(wine_env_arch "$build_dir")
  export WINEPREFIX=$build_dir/wineprefix
  export WINEARCH=$NICKGEN_WINE_ARCH
  if [ "${NICKGEN_WINE_WOW64:-0}" = 1 ]; then
    # 32-bit programs in a 64-bit prefix, as on 64-bit Windows: the prefix is made and kept by
    # wine64, and wineboot fills its syswow64 with the 32-bit half of Wine.
    WINEPREFIX=$build_dir/wineprefix-wow64
    WINEARCH=win64
  fi
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=C.UTF-8
  if ! wine_runs "$NICKGEN_WINE_ARCH"; then
    echo "wine: $(wine_cannot_run_why "$NICKGEN_WINE_ARCH")" >&2
    return 1
  fi
  local wine server
  wine=$(wine_loader "$WINEARCH")
  server=$(wine_server)
  WINE_ENV_XVFB_PID=
  if [ "$use_display" != --use-display ] || [ -z "${DISPLAY:-}" ]; then
    wine_env_display || return 1
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ] || [ "$(wine_prefix_arch "$WINEPREFIX")" != "$WINEARCH" ] ||
    { [ "$WINEARCH" != "$NICKGEN_WINE_ARCH" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; }; then
    # (A WoW64 prefix made while this machine ran no 32-bit code has an empty syswow64.)
    echo "wine: making a fresh $WINEARCH prefix in $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1
    "$server" -w
  fi
  # The registry settings (no window manager wait, fonts for Chinese text), imported again
  # whenever they change. Keys with Chinese text need the UTF-16 form of a .reg file.
  local reg_source reg_sum
  reg_source="$(dirname "${BASH_SOURCE[0]}")/wine-prefix.reg"
  reg_sum=$(md5sum <"$reg_source" | cut -d' ' -f1)
  if [ "$(cat "$WINEPREFIX/.nickgen-registry" 2>/dev/null)" != "$reg_sum" ]; then
    # In a WoW64 prefix, 32-bit programs read their own view of HKLM\Software.
    sed -e '$a\' "$reg_source" >"$WINEPREFIX/nickgen.reg.utf8"
    [ "$WINEARCH" = "$NICKGEN_WINE_ARCH" ] ||
      sed -n '/^\[HKEY_LOCAL_MACHINE\\Software\\/,/^$/ { s/^\[HKEY_LOCAL_MACHINE\\Software\\/\n&Wow6432Node\\/; p }' \
        "$reg_source" >>"$WINEPREFIX/nickgen.reg.utf8"
    iconv -f UTF-8 -t UTF-16 "$WINEPREFIX/nickgen.reg.utf8" >"$WINEPREFIX/nickgen.reg"
    "$wine" regedit "$WINEPREFIX/nickgen.reg" >/dev/null 2>&1
    "$server" -w
    echo "$reg_sum" >"$WINEPREFIX/.nickgen-registry"
  fi
  rm -f "$WINEPREFIX/.nickgen-locale"  # scripts/wine-run.sh imports it again at its first run
  # Drive T: is a file system of 1 MiB, for exports onto a full disk (it needs the right to
  # mount; without it T: is missing and that test says so).
  WINE_ENV_SMALL_DISK=$build_dir/small-disk
  mkdir -p "$WINE_ENV_SMALL_DISK"
  if mountpoint -q "$WINE_ENV_SMALL_DISK" ||
    mount -t tmpfs -o size=1m nickgen-small-disk "$WINE_ENV_SMALL_DISK" 2>/dev/null; then
    ln -sfn "$WINE_ENV_SMALL_DISK" "$WINEPREFIX/dosdevices/t:"
  else
    rm -f "$WINEPREFIX/dosdevices/t:"
    echo "wine: no small drive T: (cannot mount a tmpfs here)" >&2
  fi
  "$server" -p
  # Start Wine's own services now, with their output going nowhere: started by the first
  # test instead, they would inherit CTest's output pipe and keep it waiting for its end.
  "$wine" wineboot >/dev/null 2>&1 </dev/null
  wine_env_hold_desktop "$build_dir"
}

# wine_env_hold_desktop BUILD_DIR: the build's desktop holder (tests/gui/desktop_holder.cpp), where
# it is built, started and kept for the whole run, so that the desktop's process starts once,
# now, and not again for every program a test starts. Tried three times: its own start is one
# that can fail; a program that cannot make its window ends at once.
wine_env_hold_desktop() {
  local holder=$1/tests/desktop_holder.exe pid p
  [ -f "$holder" ] || return 0
  for _ in 1 2 3; do
    "$(dirname "${BASH_SOURCE[0]}")/wine-run.sh" "$holder" >/dev/null 2>&1 </dev/null &
    pid=$!
    # Held once the desktop's process of this prefix runs and the holder is still there.
    for _ in $(seq 120); do
      sleep 0.5
      kill -0 "$pid" 2>/dev/null || break
      for p in $(pgrep -f 'explorer\.exe' 2>/dev/null); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
          sleep 1
          kill -0 "$pid" 2>/dev/null && return 0
        fi
      done
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "wine: the desktop holder did not stay (each program then starts the desktop anew)" >&2
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && "$(wine_server)" -k >/dev/null 2>&1 || true
  if [ -n "${WINE_ENV_SMALL_DISK:-}" ] && mountpoint -q "$WINE_ENV_SMALL_DISK"; then
    umount "$WINE_ENV_SMALL_DISK" 2>/dev/null || true
  fi
  if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
  fi
  WINE_ENV_XVFB_PID= WINE_ENV_SMALL_DISK=
}
