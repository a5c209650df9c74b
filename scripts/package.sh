#!/usr/bin/env bash
# Builds what a user downloads:
#   dist/nickname-generator-<version>-win32.zip   the shipped 32-bit Windows programs
#   dist/nickname-generator-<version>-win64.zip   their 64-bit twins
#   dist/nickgen_<version>-1_<arch>.deb           nickgen for Debian: the program, its manual page,
#                                                 its bash, zsh and fish completions, checked by lintian
#   dist/SHA256SUMS                               the checksums of what this run made
# Each zip holds one folder with nickname-generator.exe, nickgen.exe, 使用说明.txt (UTF-8 with a
# byte order mark and CR LF, so Notepad shows it), NOTICE.txt, LICENSE-Unicode.txt (the
# licence of the Unicode data the character tables come from), LICENSE-Faker-Python.txt,
# LICENSE-Faker-PHP.txt and LICENSE-faker-js.txt (those of the name lists the name tables come
# from) and SHA256SUMS of those files. The same
# commit gives the same bytes: the programs are linked without time stamps or build paths, and
# every zip entry and every file of the package has the commit's time, fixed attributes and a
# fixed order.
# Usage: scripts/package.sh [--out DIR] [--build-root DIR] [win32|win64|deb]...
#   (none: all three; with some, only what it names, and the names of what it made are listed)
#   --out DIR          where the packages go (default dist/)
#   --build-root DIR   build in DIR/<preset> instead of build/<preset>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/dist build_root=
kinds=()
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --build-root) build_root=$(realpath -m "$2"); shift 2 ;;
    win32 | win64 | deb) kinds+=("$1"); shift ;;
    *) echo "usage: scripts/package.sh [--out DIR] [--build-root DIR] [win32|win64|deb]..." >&2; exit 2 ;;
  esac
done
[ ${#kinds[@]} -gt 0 ] || kinds=(win32 win64 deb)
cd "$here"
if [ "${kinds[*]}" = deb ]; then bash scripts/setup.sh deb; else bash scripts/setup.sh; fi

version=$(sed -n 's/^project(nickname_generator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
# Every entry carries the commit's time (or SOURCE_DATE_EPOCH's).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct 2>/dev/null) || {
    echo "package: not a git checkout; set SOURCE_DATE_EPOCH to the release's time" >&2
    exit 1
  }
fi
export SOURCE_DATE_EPOCH

stage=$(mktemp -d /tmp/nickname-package.XXXXXX)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"
made=()
for arch in "${kinds[@]}"; do
  if [ "$arch" = deb ]; then
    made+=("$(bash scripts/package-deb.sh "$out" "${build_root:+$build_root/nickgen-deb}" "$stage")")
    continue
  fi
  build=${build_root:+$build_root/$arch}
  build=${build:-build/$arch}
  echo "== package $arch (build in $build)" >&2
  # One packaging of a build folder at a time (the test command's suites may package the same
  # one side by side): the lock is held until the programs are copied out.
  mkdir -p "$build"
  exec {lock}>"$build/.package.lock"
  flock "$lock"
  cmake --preset "$arch" -B "$build" >/dev/null
  cmake --build "$build" --target nickname-generator nickgen >/dev/null

  name=nickname-generator-$version-$arch
  folder=$stage/$name
  mkdir -p "$folder"
  cp "$build/shell/nickname-generator.exe" "$build/cli/nickgen.exe" "$folder/"
  exec {lock}>&-
  if [ "$arch" = win32 ]; then
    arch_text="32 位" arch_note="32 位程序，可在 32 位和 64 位 Windows 上运行。"
  else
    arch_text="64 位" arch_note="64 位程序，只能在 64 位 Windows 上运行；32 位 Windows 请使用 win32 压缩包。"
  fi
  { printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/g" -e "s/@ARCH_TEXT@/$arch_text/g" -e "s/@ARCH_NOTE@/$arch_note/g" \
        -e 's/$/\r/' assets/release/readme-zh.txt
  } >"$folder/使用说明.txt"
  # The project's notice and the licences of the data its tables come from, with CR LF.
  sed -e 's/$/\r/' NOTICE >"$folder/NOTICE.txt"
  for licence in Unicode Faker-Python Faker-PHP faker-js; do
    sed -e 's/$/\r/' "LICENSES/$licence.txt" >"$folder/LICENSE-$licence.txt"
  done
  (cd "$folder" && LC_ALL=C sha256sum nickname-generator.exe nickgen.exe 使用说明.txt NOTICE.txt LICENSE-Unicode.txt \
    LICENSE-Faker-Python.txt LICENSE-Faker-PHP.txt LICENSE-faker-js.txt >SHA256SUMS)

  /usr/bin/python3 - "$stage" "$name" "$out/$name.zip.new" <<'PY'
import os, sys, time, zipfile
stage, name, target = sys.argv[1:]
stamp = time.gmtime(int(os.environ['SOURCE_DATE_EPOCH']))[:6]
stamp = max(stamp, (1980, 1, 1, 0, 0, 0))  # the earliest time a zip can hold
files = ['nickname-generator.exe', 'nickgen.exe', '使用说明.txt', 'NOTICE.txt', 'LICENSE-Unicode.txt',
         'LICENSE-Faker-Python.txt', 'LICENSE-Faker-PHP.txt', 'LICENSE-faker-js.txt', 'SHA256SUMS']
with zipfile.ZipFile(target, 'w') as archive:
    folder = zipfile.ZipInfo(name + '/', stamp)
    # Made on Unix with plain modes and the DOS attribute byte: unzip then honours the UTF-8
    # flag of the Chinese name (it reads names of MS-DOS-made entries in the OEM code page).
    folder.create_system, folder.external_attr = 3, (0o40755 << 16) | 0x10
    archive.writestr(folder, b'')
    for file in files:
        entry = zipfile.ZipInfo(f'{name}/{file}', stamp)  # non-ASCII names are flagged UTF-8
        entry.create_system, entry.external_attr = 3, (0o100644 << 16) | 0x20
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(stage, name, file), 'rb') as data:
            archive.writestr(entry, data.read(), compresslevel=9)
PY
  mv "$out/$name.zip.new" "$out/$name.zip"
  made+=("$name.zip")
done
(cd "$out" && LC_ALL=C sha256sum "${made[@]}" >SHA256SUMS)
for file in "${made[@]}"; do
  echo "$out/$file  $(stat -c %s "$out/$file") bytes  sha256 $(sha256sum "$out/$file" | cut -d' ' -f1)"
done
