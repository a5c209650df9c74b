#!/usr/bin/env bash
# nickgen's Debian package, as scripts/package.sh deb makes it: built with the `nickgen` preset,
# installed into a staging root by `cmake --install` (binary stripped, manual page and changelog
# compressed with gzip -9n), its dependencies computed from the binary by dpkg-shlibdeps, a
# copyright file in Debian's machine-readable format with the data's licences, every file
# at SOURCE_DATE_EPOCH with fixed modes and owners, and checked with lintian (no error allowed).
# Prints the package's file name (in OUT).
# Usage: package-deb.sh OUT BUILD_DIR STAGE   (BUILD_DIR empty: build/nickgen-deb, a build of the
# nickgen preset for /usr of its own, so that build/nickgen stays the one for /usr/local)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$1 build=${2:-$here/build/nickgen-deb} stage=$3
cd "$here"
: "${SOURCE_DATE_EPOCH:?package-deb.sh: set SOURCE_DATE_EPOCH}"
fail() { echo "package-deb: $*" >&2; exit 1; }

version=$(sed -n 's/^project(nickname_generator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb_version=$(sed -n '1s/^nickgen (\([^)]*\)).*/\1/p' packaging/debian/changelog)
[ "${deb_version%-*}" = "$version" ] || fail "packaging/debian/changelog is at $deb_version, the project at $version"
arch=$(dpkg --print-architecture)

echo "== package deb (build in $build)" >&2
cmake --preset nickgen -B "$build" -DCMAKE_INSTALL_PREFIX=/usr \
  -DNICKGEN_ZSH_COMPLETIONS=share/zsh/vendor-completions >/dev/null
cmake --build "$build" >/dev/null
root=$stage/deb
rm -rf "$root"
DESTDIR=$root cmake --install "$build" --strip >/dev/null

doc=$root/usr/share/doc/nickgen
rm "$doc"/LICENSE-*.txt  # in the copyright file, as Debian keeps licences
gzip -9n "$root/usr/share/man/man1/nickgen.1"
gzip -9n <packaging/debian/changelog >"$doc/changelog.Debian.gz"
# The machine-readable format's address, as the machine's own dpkg-dev states it.
format=$(sed -n '1s/^Format: //p' /usr/share/doc/dpkg-dev/copyright)
[ -n "$format" ] || fail "no Format line in /usr/share/doc/dpkg-dev/copyright"
{
  echo "Format: $format"
  cat <<'EOF'
Upstream-Name: nickgen
Comment: The project's own code carries no licence statement beyond its NOTICE
 (/usr/share/doc/nickgen/NOTICE); the character tables come from the Unicode
 Character Database and the name tables from name lists of Python Faker, PHP
 Faker and @faker-js/faker, under the licences below.

Files: *
Copyright: 2026 Nickname Generator Developers
License: other
 No licence statement of its own; see /usr/share/doc/nickgen/NOTICE.

Files: engine/unihan_tables.cpp
Copyright: 2022 Unicode, Inc.
License: Unicode-DFS-2016
EOF
  # A licence's text, each line after a space and an empty line as " ."
  indented() { sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /' "$1"; }
  indented LICENSES/Unicode.txt
  cat <<'EOF'

Files: engine/name_tables.cpp data/names/*
Copyright: 2012 Daniele Faraglia (Python Faker)
 2011 François Zaninotto, 2008 Caius Durling, 2008 Adam Royle, 2008 Fiona Burrows (PHP Faker)
 2022-2025 Faker, 2011-2020 Marak Squires (@faker-js/faker)
License: Expat

License: Expat
EOF
  # The text of the MIT licence all three carry (their own copies are LICENSES/Faker-*.txt and
  # LICENSES/faker-js.txt in the source).
  sed -n '/^Permission/,$p' LICENSES/Faker-PHP.txt | indented /dev/stdin
} >"$doc/copyright"

# Dependencies of the binary, as Debian computes them.
shlibs=$stage/shlibs
mkdir -p "$shlibs/debian"
printf 'Source: nickgen\n\nPackage: nickgen\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$root/usr/bin/nickgen" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies"

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/nickgen"
mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@DEB_VERSION@/$deb_version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  packaging/debian/control >"$root/DEBIAN/control"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

name=nickgen_${deb_version}_$arch.deb
mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz --build "$root" "$out/$name.new" >/dev/null
mv "$out/$name.new" "$out/$name"
# lintian's findings go to standard error; an error fails the package.
lintian --fail-on error --tag-display-limit 0 "$out/$name" >&2 || fail "lintian finds errors in $name"
echo "$name"
