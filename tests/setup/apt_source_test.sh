#!/usr/bin/env bash
# The deb-src entry the set-up derives from the machine's own apt sources, on both formats.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/apt-source.sh"
fixtures=$here/fixtures
failures=0
expect() {  # expect NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3" >&2
    failures=$((failures + 1))
  fi
}

expect "deb822 main entry, disabled and security entries skipped" "Types: deb-src
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "$(deb_src_entry bookworm "$fixtures/deb822.sources")"

expect "one-line entries merged by suite, signed-by kept" "Types: deb-src
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main non-free-firmware
Signed-By: /etc/apt/keyrings/mirror.gpg" "$(deb_src_entry bookworm "$fixtures/one-line.list")"

expect "first file with an entry wins; files without one are passed over" "$(deb_src_entry bookworm "$fixtures/one-line.list")" \
  "$(deb_src_entry bookworm "$fixtures/other.list" /nonexistent.list "$fixtures/one-line.list" "$fixtures/deb822.sources")"

status=0
out=$(deb_src_entry bookworm "$fixtures/other.list" /nonexistent.sources) || status=$?
expect "no Debian entry: status 1 and nothing printed" "1:" "$status:$out"
status=0
out=$(deb_src_entry trixie "$fixtures/deb822.sources" "$fixtures/one-line.list") || status=$?
expect "another release's entries are not taken" "1:" "$status:$out"

[ $failures -eq 0 ] || exit 1
echo "apt source: all checks passed"
