#!/usr/bin/env bash
# The release zips as a Windows user gets them. For each ARCH: packages it twice (the second
# time from a build in another folder, after the first build's files were touched) and checks
# the two zips are the same bytes; checks dist/SHA256SUMS, the zip's entries, its SHA256SUMS
# and its readme; unpacks it into a new folder whose path holds Chinese characters and spaces
# and reads both programs' version resources back through GetFileVersionInfoW
# (VERSION_INFO_EXE, which reads 32-bit and 64-bit programs alike). The zip of RUN_ARCH, the
# build VERSION_INFO_EXE belongs to, is also used: nickgen runs from the unpacked folder, and
# the window is driven from there through a generate and an export (screenshot of the filled
# window in ARTIFACT_DIR/release/).
# The programs are safe to run from a Downloads folder: each one's import table names only DLLs
# Windows always takes from its own folder (and COMCTL32, bound by the manifest to the system's
# common controls), with no delay-loaded ones; and DLLs planted beside the unpacked programs
# (build/RUN_ARCH/tests/planted.dll, copied as bcrypt.dll and msimg32.dll) are never loaded.
# NICKGEN_RELEASE_ONCE=1 packages each zip once (where another suite checks packaging again).
# Needs DISPLAY and WINEPREFIX from the test command's Wine environment.
# Usage: release_test.sh RUN_ARCH VERSION_INFO_EXE ARTIFACT_DIR SOURCE_DIR [ARCH...]
#   (ARCH: win32 or win64; RUN_ARCH is always among them)
set -euo pipefail
run_arch=$1 version_info=$2 artifacts=$3 source_dir=$4
shift 4
archs=()  # the zip to run comes last, so that its folder is the one left unpacked
for arch in "$@"; do [ "$arch" = "$run_arch" ] || archs+=("$arch"); done
archs+=("$run_arch")
work=$(mktemp -d /tmp/nickname-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "release_test: $*" >&2; exit 1; }

version=$(sed -n 's/^project(nickname_generator VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
export SOURCE_DATE_EPOCH=1765000000  # the same time for both packagings, whatever the checkout

# The DLLs Windows always takes from its own folder, whatever lies beside a program: the values
# under HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs (the key Microsoft's
# "Dynamic-link library search order" names) that the default installs of Windows 7 SP1, 8.1, 10
# and 11 all hold.
known_dlls=" advapi32 clbcatq comdlg32 difxapi gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32 "

# check_imports ARCH EXE: only known DLLs in the import table, or COMCTL32 where the manifest binds
# it to the system's common controls 6; no delay-load table.
check_imports() {
  local objdump=x86_64-w64-mingw32-objdump table dll
  [ "$1" = win32 ] && objdump=i686-w64-mingw32-objdump
  table=$($objdump -p "$2")
  awk '$1 == "Entry" && $2 == "d" && ($3 !~ /^0+$/ || $4 !~ /^0+$/) { bad = 1 } END { exit bad }' <<<"$table" ||
    fail "$2 delay-loads DLLs: $(grep 'Delay Import' <<<"$table")"
  for dll in $(awk '/DLL Name:/ { print tolower($3) }' <<<"$table"); do
    case "$known_dlls" in *" ${dll%.dll} "*) continue ;; esac
    if [ "$dll" = comctl32.dll ]; then
      "$source_dir/scripts/wine-run.sh" "$version_info" "Z:$2" | tr -d '\r' |
        grep -qE '^Manifest=.*name="Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0"' ||
        fail "$2 imports COMCTL32 without a manifest that binds it to the common controls 6"
      continue
    fi
    fail "$2 imports $dll, which Windows would look for beside the program first"
  done
}

# check_zip ARCH: everything but running the programs; leaves them unpacked in $folder.
check_zip() {
  local arch=$1 name=nickname-generator-$version-$1
  rm -rf "$work/dist" "$work/again"
  "$source_dir/scripts/package.sh" --out "$work/dist" "$arch" >/dev/null
  if [ "${NICKGEN_RELEASE_ONCE:-0}" != 1 ]; then
    touch "$source_dir/build/$arch/shell/nickname-generator.exe" "$source_dir/build/$arch/cli/nickgen.exe"
    "$source_dir/scripts/package.sh" --out "$work/again" --build-root "$work/other build" "$arch" >/dev/null
    cmp "$work/dist/$name.zip" "$work/again/$name.zip" || fail "packaging again from another build gave other bytes"
  fi
  (cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "dist/SHA256SUMS does not hold"
  [ "$(cut -d' ' -f3 "$work/dist/SHA256SUMS")" = "$name.zip" ] || fail "dist/SHA256SUMS lists $(cat "$work/dist/SHA256SUMS")"

  # The entries: one folder, its files, the Chinese name flagged as UTF-8.
  /usr/bin/python3 - "$work/dist/$name.zip" "$name" <<'PY' || fail "the zip's entries are not as shipped"
import sys, zipfile
path, name = sys.argv[1:]
entries = zipfile.ZipFile(path).infolist()
names = [e.filename for e in entries]
expected = [name + '/'] + [f'{name}/{f}' for f in
                           ['nickname-generator.exe', 'nickgen.exe', '使用说明.txt', 'NOTICE.txt',
                            'LICENSE-Unicode.txt', 'LICENSE-Faker-Python.txt', 'LICENSE-Faker-PHP.txt',
                            'LICENSE-faker-js.txt', 'SHA256SUMS']]
assert names == expected, names
for entry in entries:
    assert bool(entry.flag_bits & 0x800) == (not entry.filename.isascii()), entry
PY

  unpack=$(mktemp -d "$work/下载 的 XXXX")
  folder="$unpack/$name"
  LC_ALL=C.UTF-8 unzip -q "$work/dist/$name.zip" -d "$unpack"
  (cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "the zip's SHA256SUMS does not hold"
  [ "$(cut -d' ' -f3 "$folder/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')" = "LICENSE-Faker-PHP.txt LICENSE-Faker-Python.txt LICENSE-Unicode.txt LICENSE-faker-js.txt NOTICE.txt nickgen.exe nickname-generator.exe 使用说明.txt " ] ||
    fail "the zip's SHA256SUMS lists $(cat "$folder/SHA256SUMS")"

  # Notepad shows the readme: UTF-8 with a byte order mark, CR LF lines, the version in its title.
  /usr/bin/python3 - "$folder/使用说明.txt" "$version" <<'PY' || fail "使用说明.txt is not as Notepad needs it"
import sys
data = open(sys.argv[1], 'rb').read()
assert data.startswith(b'\xef\xbb\xbf'), data[:8]
text = data[3:].decode('utf-8')
assert '\n' not in text.replace('\r\n', ''), 'a line break without CR'
assert text.startswith('昵称生成器 ' + sys.argv[2]), text[:40]
assert '@' not in text, 'a placeholder left'
PY
  # Its list of files names every file of the folder.
  for file in "$folder"/*; do
    grep -qF "$(basename "$file")" "$folder/使用说明.txt" || fail "使用说明.txt does not name $(basename "$file")"
  done

  # What the files' properties show.
  for exe in nickname-generator nickgen; do
    info=$("$source_dir/scripts/wine-run.sh" "$version_info" "Z:$folder/$exe.exe" | tr -d '\r') ||
      fail "$exe.exe has no version resource"
    for line in "FixedFileVersion=$version.0" "FixedProductVersion=$version.0" "ProductName=昵称生成器" \
                "ProductVersion=$version" "FileVersion=$version" "OriginalFilename=$exe.exe"; do
      grep -qxF "$line" <<<"$info" || fail "$exe.exe: no '$line' in its version resource: $info"
    done
    grep -qE '^FileDescription=.+' <<<"$info" || fail "$exe.exe: no file description"
    check_imports "$arch" "$folder/$exe.exe"
  done
}

for arch in "${archs[@]}"; do
  echo "release_test: checking the $arch zip" >&2
  check_zip "$arch"
done
name=nickname-generator-$version-$run_arch

# Planted beside the programs. Wine prefers its own built-in DLLs to files beside a program, so
# both runs below ask it to take a file found first: bcrypt for both programs, msimg32 for nickgen.
# (Wine's own COMCTL32 imports MSIMG32 and is loaded before the window's first line: asked to
# take that file first, Wine would load it there whatever the window does. The window's import
# table, checked above, is what keeps it out.)
planted=$source_dir/build/$run_arch/tests/planted.dll
[ -f "$planted" ] || fail "no $planted"
cp "$planted" "$folder/bcrypt.dll"
cp "$planted" "$folder/msimg32.dll"
plant_check() { ! ls "$folder"/*.loaded >/dev/null 2>&1 || fail "$1 loaded $(cd "$folder" && ls ./*.loaded)"; }
nickgen() { WINEDLLOVERRIDES="mscoree,mshtml=;bcrypt,msimg32=n,b" "$source_dir/scripts/wine-run.sh" "$folder/nickgen.exe" "$@"; }
[ "$(nickgen --version | tr -d '\r')" = "nickgen $version" ] || fail "nickgen.exe --version"
nickgen -n 3 --seed 7 -o "Z:$folder/三个.txt" || fail "nickgen.exe -o"
[ "$(tr -cd '\n' <"$folder/三个.txt" | wc -c)" = 2 ] || fail "nickgen.exe wrote $(od -c "$folder/三个.txt" | head)"
rm "$folder/三个.txt"
# Unseeded: the seed comes from the system's bcrypt.dll.
[ "$(nickgen -n 5 | tr -cd '\n' | wc -c)" = 5 ] || fail "nickgen.exe without a seed"
plant_check nickgen.exe

# The window, run from the unpacked folder: generate, export through the save dialog, close.
WINEDLLOVERRIDES="mscoree,mshtml=;bcrypt=n,b" NICKGEN_RUN_IN_PLACE=1 \
  "$source_dir/tests/gui/blackbox_test.sh" "$folder/nickname-generator.exe" "$artifacts/release" "$source_dir"
plant_check nickname-generator.exe
echo "release_test: $name.zip $(stat -c %s "$work/dist/$name.zip") bytes, sha256 $(cut -d' ' -f1 "$work/dist/SHA256SUMS")"
