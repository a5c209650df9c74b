# Sourced by the test command: a Wine prefix in the build tree, made once and reused, one
# wineserver kept alive for the whole run, and a virtual X display.
#   wine_env_start BUILD_DIR [--use-display]
#                              exports WINEPREFIX, DISPLAY and the rest; with --use-display an
#                              existing DISPLAY is kept instead of starting a virtual one
#   wine_env_stop              ends the wineserver and the display

wine_env_start() {
  local build_dir=$1 use_display=${2:-}
  export WINEPREFIX=$build_dir/wineprefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=C.UTF-8
  WINE_ENV_XVFB_PID=
  if [ "$use_display" != --use-display ] || [ -z "${DISPLAY:-}" ]; then
    local n=90
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_ENV_XVFB_PID=$!
    export DISPLAY=:$n
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: making a fresh prefix in $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wineserver64 -w
  fi
  # The registry settings (no window manager wait, fonts for Chinese text), imported again
  # whenever they change. Keys with Chinese text need the UTF-16 form of a .reg file.
  local reg_source reg_sum
  reg_source="$(dirname "${BASH_SOURCE[0]}")/wine-prefix.reg"
  reg_sum=$(md5sum <"$reg_source" | cut -d' ' -f1)
  if [ "$(cat "$WINEPREFIX/.nickgen-registry" 2>/dev/null)" != "$reg_sum" ]; then
    iconv -f UTF-8 -t UTF-16 "$reg_source" >"$WINEPREFIX/nickgen.reg"
    /usr/lib/wine/wine64 regedit "$WINEPREFIX/nickgen.reg" >/dev/null 2>&1
    /usr/lib/wine/wineserver64 -w
    echo "$reg_sum" >"$WINEPREFIX/.nickgen-registry"
  fi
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
  /usr/lib/wine/wineserver64 -p
  # Start Wine's own services now, with their output going nowhere: started by the first
  # test instead, they would inherit CTest's output pipe and keep it waiting for its end.
  /usr/lib/wine/wine64 wineboot >/dev/null 2>&1 </dev/null
}

wine_env_stop() {
  /usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true
  if [ -n "${WINE_ENV_SMALL_DISK:-}" ] && mountpoint -q "$WINE_ENV_SMALL_DISK"; then
    umount "$WINE_ENV_SMALL_DISK" 2>/dev/null || true
  fi
  if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
  fi
}
