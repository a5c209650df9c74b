#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts exactly nickgen's files where a GNU layout has
# them, and the installed manual page and bash completion are the ones made from its options.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/nickgen-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/nickgen
share/bash-completion/completions/nickgen
share/doc/nickgen/LICENSE-Unicode.txt
share/doc/nickgen/NOTICE
share/fish/vendor_completions.d/nickgen.fish
share/man/man1/nickgen.1
share/zsh/site-functions/_nickgen"
got=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "installed: $(echo "$got" | tr '\n' ' ')"
[ -x "$prefix/bin/nickgen" ] || fail "bin/nickgen is not executable"
help=$("$prefix/bin/nickgen" --help) || fail "the installed nickgen does not run"
grep -q -- '--exclude-file' <<<"$help" || fail "the installed nickgen's help does not name --exclude-file"
grep -qF -- '\-\-exclude-file' "$prefix/share/man/man1/nickgen.1" || fail "the manual does not name --exclude-file"
grep -q 'complete -F _nickgen nickgen' "$prefix/share/bash-completion/completions/nickgen" || fail "no bash completion"
echo "install_test: $(echo "$expected" | wc -l) files, as expected"
