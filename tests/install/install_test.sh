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
share/doc/nickgen/LICENSE-Faker-PHP.txt
share/doc/nickgen/LICENSE-Faker-Python.txt
share/doc/nickgen/LICENSE-Unicode.txt
share/doc/nickgen/LICENSE-faker-js.txt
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
# The pools and the ways of drawing surnames, as each shell and the manual offer them.
grep -q -- "--chars) COMPREPLY=(\$(compgen -W 'default common gb2312 names male female'" \
  "$prefix/share/bash-completion/completions/nickgen" || fail "bash does not complete --chars with every pool"
grep -q -- "--surnames) COMPREPLY=(\$(compgen -W 'even population'" "$prefix/share/bash-completion/completions/nickgen" ||
  fail "bash does not complete --surnames"
grep -qF -- "-l surnames -x -a 'even population'" "$prefix/share/fish/vendor_completions.d/nickgen.fish" ||
  fail "fish does not complete --surnames"
grep -q 'female' "$prefix/share/man/man1/nickgen.1" || fail "the manual does not name the female pool"
echo "install_test: $(echo "$expected" | wc -l) files, as expected"
