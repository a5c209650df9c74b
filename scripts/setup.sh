#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, for the target in hand:
#   scripts/setup.sh [all]   everything the tests need (the default): the native and MinGW-w64
#                            toolchains, GoogleTest, Google Benchmark, Wine with a virtual display,
#                            a static libpng for both Windows targets built from Debian's own
#                            source package, and what makes and checks the Debian package
#   scripts/setup.sh nickgen nickgen alone: a compiler, CMake, Ninja and CLI11 (its character
#                            tables are committed; unicode-data is only for regenerating them)
#   scripts/setup.sh deb     nickgen's, and what makes and checks its Debian package
#   scripts/setup.sh window [--win64]
#                            what scripts/run.sh needs to build the window program and open it
#                            (no tests, benchmarks, sanitizers or packaging): CMake, Ninja, the
#                            MinGW-w64 toolchain and Wine of the one build it opens here (the
#                            shipped 32-bit one where the kernel runs 32-bit code, else, or with
#                            --win64, the 64-bit one; see window_arch in wine-arch.sh), its static
#                            libpng, Xvfb, xdotool and ImageMagick for a picture where there is no
#                            display, and the fonts
#   scripts/setup.sh dev     the inner loop (the dev preset, scripts/test.sh --quick): nickgen's,
#                            GoogleTest and python3 (no Wine, MinGW, benchmarks or libpng)
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

target=${1:-all}
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/wine-arch.sh"
DEPS_DIR=/opt/nickgen-deps  # the toolchain files look here
NICKGEN_PACKAGES=(cmake g++ ninja-build libcli11-dev)
DEB_PACKAGES=(dpkg-dev lintian man-db groff-base)
DEV_PACKAGES=(googletest libgtest-dev libgmock-dev python3)
# The window's build and run: dpkg-dev unpacks libpng's source package.
WINDOW_PACKAGES=(cmake ninja-build dpkg-dev libz-mingw-w64-dev wine xvfb xdotool imagemagick fonts-wqy-microhei)
TRIPLETS=(x86_64-w64-mingw32 i686-w64-mingw32)  # the static libpng is built for these
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
# apt_install PACKAGE...: without the recommended packages, and without keeping the downloaded
# files in apt's cache once they are installed.
apt_install() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o APT::Keep-Downloaded-Packages=false "$@" >/dev/null
}
case $target in
  nickgen) PACKAGES=("${NICKGEN_PACKAGES[@]}") ;;
  deb) PACKAGES=("${NICKGEN_PACKAGES[@]}" "${DEB_PACKAGES[@]}") ;;
  dev) PACKAGES=("${NICKGEN_PACKAGES[@]}" "${DEV_PACKAGES[@]}") ;;
  window)
    # Which build opens here follows from how the kernel takes 32-bit programs, which the
    # 32-bit C library's loader tells (a few megabytes): installed first.
    if [ "${2:-}" != --win64 ] && ! dpkg-query -W -f='${Status}' libc6:i386 2>/dev/null | grep -q 'install ok installed'; then
      dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
      echo "setup: apt-get update" >&2
      as_root apt-get update -qq
      apt_install libc6:i386
    fi
    if [ "$(window_arch "${2:-}")" = win32 ]; then
      PACKAGES=("${WINDOW_PACKAGES[@]}" g++-mingw-w64-i686-posix wine32:i386)
      TRIPLETS=(i686-w64-mingw32)
    else
      PACKAGES=("${WINDOW_PACKAGES[@]}" g++-mingw-w64-x86-64-posix wine64)
      TRIPLETS=(x86_64-w64-mingw32)
    fi
    ;;
  all)
    PACKAGES=(
      "${NICKGEN_PACKAGES[@]}" "${DEB_PACKAGES[@]}" "${DEV_PACKAGES[@]}" make pkg-config
      libbenchmark-dev libpng-dev zlib1g-dev
      g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev
      wine wine64 xvfb xdotool xclip x11-utils imagemagick fonts-wqy-zenhei fonts-wqy-microhei
      clang libclang-rt-14-dev python3 python3-xlib locales unicode-data
      wine32:i386
    )
    ;;
  *) echo "usage: scripts/setup.sh [all|nickgen|deb|dev|window [--win64]]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

src_list=/etc/apt/sources.list.d/nickgen-deb-src.sources
need_libpng=0
new_arch=0
if [ "$target" = all ] || [ "$target" = window ]; then
  for triplet in "${TRIPLETS[@]}"; do
    [ -f "$DEPS_DIR/$triplet/lib/libpng16.a" ] || need_libpng=1
  done
fi
if [ "$target" = all ]; then
  # The shipped build is 32-bit: its tests run under the 32-bit Wine loader.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    new_arch=1
  fi
fi

source "$here/scripts/apt-source.sh"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
# own_deb_src_entry: the deb-src twin of the machine's own Debian entry for this release.
own_deb_src_entry() {
  local files
  files=$(shopt -s nullglob; echo /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  # shellcheck disable=SC2086  # the file names hold no spaces
  deb_src_entry "$codename" $files
}

if [ ${#missing[@]} -gt 0 ] || [ $new_arch -eq 1 ] || { [ $need_libpng -eq 1 ] && [ ! -f "$src_list" ]; }; then
  if [ $need_libpng -eq 1 ] && [ ! -f "$src_list" ]; then
    # deb-src twin of the machine's own Debian entry, for `apt-get source libpng1.6`.
    entry=$(own_deb_src_entry) || {
      echo "setup: no Debian 'deb' entry for '$codename' in /etc/apt/sources.list or /etc/apt/sources.list.d/;" \
        "add the machine's Debian package source first (the libpng source package comes from it)" >&2
      exit 1
    }
    printf '%s\n' "$entry" | as_root tee "$src_list" >/dev/null
  fi
  echo "setup: apt-get update" >&2
  as_root apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  apt_install "${missing[@]}"
fi

if [ $need_libpng -eq 1 ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source -qq libpng1.6 >/dev/null 2>&1)
  src=$(find "$work" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
  [ -n "$src" ] || { echo "setup: apt-get source libpng1.6 gave no source tree" >&2; exit 1; }
  for triplet in "${TRIPLETS[@]}"; do
    [ -f "$DEPS_DIR/$triplet/lib/libpng16.a" ] && continue
    echo "setup: building static libpng for $triplet" >&2
    cmake -S "$src" -B "$work/build-$triplet" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/$triplet.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS_DIR/$triplet" \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_LIBRARY=/usr/$triplet/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$triplet/include >/dev/null
    cmake --build "$work/build-$triplet" >/dev/null
    as_root cmake --install "$work/build-$triplet" >/dev/null
  done
fi
if [ "$target" != all ]; then
  echo "setup: all dependencies of '$target' present" >&2
  exit 0
fi

# System locales for the Windows runs under other code pages (936, 932, 1252).
for loc in zh_CN ja_JP en_US; do
  if ! locale -a 2>/dev/null | grep -qix "$loc.utf-\?8"; then
    echo "setup: generating $loc.UTF-8" >&2
    as_root sed -i "s/^# *\($loc.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen || echo "$loc.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
  fi
done
# The 32-bit loader is a 32-bit Linux program. A kernel without 32-bit emulation (booted with
# ia32_emulation=off, or a virtual machine that offers none) refuses it; there a CPU emulator
# stands in: qemu-i386, handed 32-bit x86 programs by a binfmt_misc handler (the magic and mask
# are qemu's own for i386). The handler lasts until the machine restarts. Nothing changes where
# the kernel runs 32-bit code. Debian 12's own qemu (7.2) is not enough: it spends a minute
# starting each 32-bit Wine process and loses those with a second thread; its backports have 10.
install_qemu_user() {
  local list entry
  if [ "$codename" != bookworm ]; then
    apt_install qemu-user
    return
  fi
  list=/etc/apt/sources.list.d/nickgen-backports.sources
  if [ ! -f "$list" ]; then
    # The backports twin of the machine's own Debian entry.
    entry=$(own_deb_src_entry) || {
      echo "setup: no Debian 'deb' entry for bookworm to take bookworm-backports from" >&2
      return 1
    }
    printf '%s\n' "$entry" | sed -e 's/^Types: deb-src$/Types: deb/' -e 's/^Suites: .*/Suites: bookworm-backports/' |
      as_root tee "$list" >/dev/null
    as_root apt-get update -qq
  fi
  apt_install -t bookworm-backports qemu-user
}
if [ "$(wine_32bit_cpu)" = none ]; then
  binfmt=/proc/sys/fs/binfmt_misc
  i386_magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  qemu_major=$(/usr/bin/qemu-i386 --version 2>/dev/null | sed -n '1s/^qemu-i386 version \([0-9]*\).*/\1/p') || true
  [ "${qemu_major:-0}" -ge 8 ] || install_qemu_user || true
  mountpoint -q "$binfmt" || as_root mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
  if [ -f "$binfmt/qemu-i386" ]; then
    done_what="enabled the registered handler $binfmt/qemu-i386 ($(sed -n 's/^interpreter //p' "$binfmt/qemu-i386"))"
    echo 1 | as_root tee "$binfmt/qemu-i386" >/dev/null 2>&1 || true
  else
    done_what="registered $binfmt/qemu-i386 for /usr/bin/qemu-i386"
    printf '%s' ":qemu-i386:M::$i386_magic:$i386_mask:/usr/bin/qemu-i386:F" |
      as_root tee "$binfmt/register" >/dev/null 2>&1 || true
  fi
  if [ "$(wine_32bit_cpu)" = emulated ]; then
    echo "setup: this kernel refuses 32-bit programs: $done_what, so that qemu-i386 runs them until the machine restarts" >&2
  else
    echo "setup: this kernel refuses 32-bit programs and no emulator could be registered for them" \
      "(it takes qemu-user and root): the shipped 32-bit build cannot be run here" >&2
  fi
fi
echo "setup: all dependencies present" >&2
