#!/usr/bin/env bash
# Builds everything and runs every test: installs what the machine lacks, builds the native,
# sanitizer, win64 and win32 presets, runs the native suites (plain, under ASan + UBSan, and the
# concurrency suites under TSan), a short run of every fuzz target, checks the shipped 32-bit
# programs, and runs the Windows suites of both builds: win64 under wine64, the shipped win32
# build under the 32-bit loader, each in a prefix and a virtual display of its own.
# Where the kernel executes no 32-bit programs, the set-up registers a CPU emulator (qemu-i386)
# for them, and a shorter emulated suite (tests/emulated/) runs instead of the win32 suites
# (NICKGEN_WIN32_FULL=1 runs the full ones there too). With no emulator either, the win32
# suites are reported as not run. NICKGEN_REQUIRE_WIN32=1 makes a win32 build that did not run,
# natively or emulated, a failure. The last lines say which way it ran.
#
# scripts/test.sh --quick: the inner loop between edits. Installs only a compiler, CMake, Ninja,
# CLI11, GoogleTest and python3, builds the dev preset (the engine, results, nickgen and their
# native tests under ASan + UBSan) and runs its tests, two at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
  "") ;;
  --quick)
    bash scripts/setup.sh dev
    cmake --preset dev >/dev/null
    cmake --build --preset dev
    status=0
    setarch -R ctest --preset dev || status=1
    echo "== test.sh --quick: $([ $status = 0 ] && echo passed || echo FAILED) in $SECONDS s" >&2
    exit $status
    ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
source scripts/wine-arch.sh
cpu=$(wine_32bit_cpu)
# Where qemu-i386 stands in for the 32-bit CPU, the win32 build runs the emulated suite, which
# needs only these of its programs (the in-process window tests and helpers are win64's there).
win32_targets=()
if [ "$cpu" = emulated ] && [ "${NICKGEN_WIN32_FULL:-0}" != 1 ]; then
  win32_targets=(--target nickname-generator nickgen planted platform_tests engine_tests run_tests results_tests nickgen_tests concurrency_tests
                 desktop_holder)
fi

for preset in native asan tsan fuzz win64 win32; do
  echo "== build $preset" >&2
  started=$SECONDS
  cmake --preset "$preset" >/dev/null
  if [ "$preset" = win32 ]; then
    cmake --build --preset "$preset" "${win32_targets[@]}"
  else
    cmake --build --preset "$preset"
  fi
  echo "== built $preset in $((SECONDS - started)) s" >&2
done

echo "== check the 32-bit Windows programs" >&2
for exe in build/win32/cli/nickgen.exe build/win32/shell/nickname-generator.exe; do
  objdump=i686-w64-mingw32-objdump
  $objdump -f "$exe" | grep -q 'file format pei-i386' || { echo "$exe is not PE32" >&2; exit 1; }
  # Linked statically: only Windows' own DLLs may be imported.
  extra=$($objdump -p "$exe" | awk '/DLL Name:/ {print $3}' |
          grep -viE '^(kernel32|user32|gdi32|shell32|comctl32|comdlg32|advapi32|ole32|msvcrt|ws2_32)\.dll$' || true)
  [ -z "$extra" ] || { echo "$exe imports $extra" >&2; exit 1; }
done

echo "== check the layers" >&2
# Every include follows the documented layers, and the system sits behind platform/.
python3 scripts/check_layers.py || exit 1

# timed NAME COMMAND...: runs the command, says how long it took, and keeps a failure in status.
status=0
timed() {
  local name=$1 started=$SECONDS
  shift
  "$@" || status=1
  echo "== $name in $((SECONDS - started)) s" >&2
}
# The native suites two tests at a time. The sanitizers' runtimes map their shadow memory at
# fixed places, which some kernels' address randomisation can collide with: addresses fixed.
timed "native tests" ctest --preset native -j 2
timed "asan tests" setarch -R ctest --preset asan -j 2
timed "tsan tests" setarch -R ctest --preset tsan -j 2
# beside NAME LOG COMMAND...: runs the command (or function) in the background at the lowest
# priority, beside the Windows suites below: those drive one window at a time and mostly wait on
# it, leaving a core idle. Its output goes to LOG; `joined NAME` waits for it, shows the log and
# keeps its failure.
declare -A beside_pid=() beside_log=()
beside() {
  local name=$1 log=$2
  shift 2
  (
    renice -n 19 -p $BASHPID >/dev/null
    started=$SECONDS
    result=0
    "$@" || result=1
    echo "== $name in $((SECONDS - started)) s, beside the Windows suites"
    exit $result
  ) >"$log" 2>&1 &
  beside_pid[$name]=$! beside_log[$name]=$log
}
joined() {
  local name=$1 started=$SECONDS
  wait "${beside_pid[$name]}" || status=1
  cat "${beside_log[$name]}" >&2
  echo "== waited $((SECONDS - started)) s for the $name after the Windows suites" >&2
}
# The fuzz targets replay their corpus and fuzz from a fixed seed for a fixed number of runs
# (scripts/fuzz.sh fuzzes on): no time bound to miss.
beside "fuzz tests" build/fuzz/fuzz-tests.log ctest --preset fuzz

source scripts/wine-env.sh
trap wine_env_stop EXIT
not_run=
win32_how="not run"
emulated=
# Where qemu-i386 stands in for the 32-bit CPU, the emulated suite runs beside the win64 suites,
# in a display and prefix of its own.
emulated_suite() {
  export NICKGEN_WINE_WOW64=1
  trap wine_env_stop EXIT
  wine_env_start "$PWD/build/win32" && bash tests/emulated/win32_emulated_test.sh "$PWD"
}
if [ "$cpu" = emulated ] && [ "${NICKGEN_WIN32_FULL:-0}" != 1 ] && wine_runs win32; then
  echo "== win32: the kernel executes no 32-bit code, qemu-i386 does; the emulated suite in a WoW64 prefix, beside the win64 suites" >&2
  emulated=build/win32/emulated-suite.log
  beside "emulated win32 suite" "$emulated" emulated_suite
  win32_how="emulated: its own suite under qemu-i386 (log: $emulated)"
fi
for preset in win64 win32; do
  if ! wine_runs "$preset"; then
    echo "== $preset suites NOT RUN: $(wine_cannot_run_why "$preset")" >&2
    not_run+=" $preset"
    if [ "$preset" = win64 ] || [ "${NICKGEN_REQUIRE_WIN32:-0}" = 1 ]; then status=1; fi
    continue
  fi
  [ "$preset" = win32 ] && [ -n "$emulated" ] && continue
  if [ "$preset" = win32 ] && [ "$cpu" = native ]; then
    win32_how="natively: the full win32 suites under $(wine_loader win32)"
  elif [ "$preset" = win32 ]; then
    win32_how="emulated, under qemu-i386: the full win32 suites under $(wine_loader win32)"
    export NICKGEN_EMULATED_CPU=1  # the black-box tests wait longer
  fi
  echo "== $preset suites under $(wine_loader "$preset")" >&2
  wine_env_start "$PWD/build/$preset" || { status=1; continue; }
  timed "$preset suites" ctest --preset "$preset"
  wine_env_stop
done
[ -z "$emulated" ] || joined "emulated win32 suite"
joined "fuzz tests"
[ -z "$not_run" ] || echo "== NOT RUN on this machine:$not_run (see above)" >&2
echo "== the shipped 32-bit build ran $win32_how" >&2
echo "== test.sh: $([ $status = 0 ] && echo passed || echo FAILED) in $SECONDS s" >&2
exit $status
