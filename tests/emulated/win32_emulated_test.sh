#!/usr/bin/env bash
# The shipped 32-bit build on a machine whose kernel runs no 32-bit code, where qemu-i386 stands
# in for the 32-bit CPU (scripts/setup.sh registers it). A shorter suite than the win32 one, two
# processes at a time:
#   - the engine's, the window's run's (generation, rows), the results' (file replacement, CSV),
#     the DLL search's, nickgen's and the concurrency test programs, each once with all its tests;
#   - 1,000,000 nicknames from nickgen.exe on one thread and on two, to files, each the same bytes
#     as the native build makes, and its standard output through a pipe, Linux's bytes too;
#   - the 32-bit zip as a user gets it: unpacked, nickgen.exe and the window run from its folder
#     (DLLs planted beside them never loaded),
#     the window through a generate and an export driven by X and closed by 关闭 (exit code 0;
#     screenshot in build/win32/artifacts/emulated/release/). The zip's bytes, checksums and
#     version resources are the 64-bit suite's to check; the layout is printed, and the typed
#     boxes read back, by the 64-bit build's helpers.
# Needs DISPLAY and a WoW64 WINEPREFIX from the test command's Wine environment
# (scripts/wine-env.sh with NICKGEN_WINE_WOW64=1). Each step's time is printed and its log kept
# in build/win32/artifacts/emulated/; a step fails on a wrong result and on a process that died.
# Usage: win32_emulated_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
win32=$source_dir/build/win32 win64=$source_dir/build/win64 native=$source_dir/build/native
run=$source_dir/scripts/wine-run.sh
artifacts=$win32/artifacts/emulated
rm -rf "$artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d /tmp/nickname-emulated.XXXXXX)
trap 'rm -rf "$work"' EXIT
export NICKGEN_EMULATED_CPU=1 NICKGEN_WINE_WOW64=1

# A test program with all its tests; its summary must say they passed.
test_program() {
  "$run" "$win32/tests/$1.exe" | tr -d '\r' | tee "$work/$1.out"
  grep -q '^\[  PASSED  \] [0-9]* test' "$work/$1.out" && ! grep -q '^\[  FAILED  \]' "$work/$1.out"
}

# 1,000,000 nicknames on one thread and on two, the same bytes as the native build's.
million() {
  local expected actual jobs
  "$native/cli/nickgen" -n 1000000 --seed 25 -o "$work/native.txt"
  expected=$(sha256sum <"$work/native.txt" | cut -d' ' -f1)
  for jobs in 1 2; do
    "$run" "$win32/cli/nickgen.exe" -n 1000000 --seed 25 -j $jobs -o "Z:$work/million-$jobs.txt"
    actual=$(sha256sum <"$work/million-$jobs.txt" | cut -d' ' -f1)
    echo "-j $jobs: $(stat -c %s "$work/million-$jobs.txt") bytes, sha256 $actual"
    [ "$actual" = "$expected" ] || { echo "the native build wrote sha256 $expected" >&2; return 1; }
  done
}

# Standard output through a pipe: the bytes Linux's nickgen writes, in CSV with readings (its
# own CR LF ends) and as GBK text.
piped() {
  local shape expected actual
  for shape in "--format csv --pinyin=ascii" "-e gbk"; do
    # shellcheck disable=SC2086  # the shape is words
    set -- --seed 11 -n 2000 -H compound -s 子 $shape
    expected=$("$native/cli/nickgen" "$@" | sha256sum | cut -d' ' -f1)
    actual=$("$run" "$win32/cli/nickgen.exe" "$@" </dev/null | sha256sum | cut -d' ' -f1)
    echo "nickgen.exe $* | sha256sum: $actual"
    [ "$actual" = "$expected" ] || { echo "Linux's nickgen wrote sha256 $expected" >&2; return 1; }
  done
}

release() {
  NICKNAME_LAYOUT_PLACES=$work/layout "$source_dir/tests/gui/layout_places.sh" "$win64/tests/layout_places.exe" \
    "$work/layout" "$source_dir"
  NICKGEN_RELEASE_ONCE=1 NICKNAME_LAYOUT_PLACES=$work/layout NICKNAME_WINDOW_TEXT=$win64/tests/window_text.exe \
    "$source_dir/tests/release/release_test.sh" win32 \
    "$win64/tests/version_info.exe" "$artifacts" "$source_dir" win32
}

# Steps run as background jobs, two at a time; each one's output goes to its log.
declare -A started=() names=()
failed=()
finish_one() {
  local pid status=0 name log
  wait -n -p pid || status=$?
  name=${names[$pid]}
  log=$artifacts/$name.log
  # A 32-bit process that dies under the emulator can still end with status 0: Wine ends it from
  # the wineserver's side, and its threads then exit with 0 (and so does wine64 when it started
  # the program). What the emulator and Wine print of such a death fails the step.
  if [ $status = 0 ] && grep -qE '^qemu: uncaught target signal|^wine client error|Unhandled exception|^wine: Unhandled' "$log"; then
    status="0, but the log tells of a death"
  fi
  if [ $status = 0 ]; then
    echo "emulated win32: $name passed in $((SECONDS - started[$pid])) s" >&2
  else
    echo "emulated win32: $name FAILED (status $status) in $((SECONDS - started[$pid])) s; its log:" >&2
    tail -n 30 "$log" | sed 's/^/    /' >&2
    failed+=("$name")
  fi
  unset "names[$pid]"
}
start() {
  local name=$1
  shift
  while [ ${#names[@]} -ge 2 ]; do finish_one; done
  "$@" >"$artifacts/$name.log" 2>&1 &
  names[$!]=$name started[$!]=$SECONDS
}

start engine_tests test_program engine_tests
start run_tests test_program run_tests
start results_tests test_program results_tests
start nickgen_tests test_program nickgen_tests
start concurrency_tests test_program concurrency_tests
start platform_tests test_program platform_tests
start million million
start piped piped
start release release
while [ ${#names[@]} -gt 0 ]; do finish_one; done
[ ${#failed[@]} = 0 ] || { echo "emulated win32: failed: ${failed[*]} (logs in $artifacts)" >&2; exit 1; }
