#!/usr/bin/env bash
# nickgen's Debian package as a user gets it, without installing it into the machine: made twice
# (the second time from a build in another folder) and the same bytes both times; unpacked with
# dpkg-deb -x into a temporary folder, where its nickgen runs, its manual page renders with no
# warning, and its bash completion completes options, the words of --head and --pinyin=, and file
# names. package-deb.sh itself fails on any error lintian finds.
# Usage: deb_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d /tmp/nickgen-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_test: $*" >&2; exit 1; }
export SOURCE_DATE_EPOCH=1765000000

"$source_dir/scripts/package.sh" --out "$work/dist" deb >"$work/made.txt" 2>"$work/made.err" ||
  fail "package.sh deb failed: $(tail -n 5 "$work/made.err")"
deb=$(cut -d' ' -f1 "$work/made.txt")
[ "$(wc -l <"$work/made.txt")" = 1 ] && [ -f "$deb" ] || fail "package.sh deb lists: $(cat "$work/made.txt")"
case $(basename "$deb") in nickgen_*-1_"$(dpkg --print-architecture)".deb) ;; *) fail "named $(basename "$deb")" ;; esac
(cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not hold"
if grep '^[EW]:' "$work/made.err" | grep -v initial-upload-closes-no-bugs >&2; then
  fail "lintian has more to say than the first upload's missing bug number"
fi
"$source_dir/scripts/package.sh" --out "$work/again" --build-root "$work/other build" deb >/dev/null 2>&1 ||
  fail "package.sh deb from another build folder failed"
cmp "$deb" "$work/again/$(basename "$deb")" || fail "packaging again from another build gave other bytes"

# What it holds, and that it depends on no more than the C library.
dpkg-deb --field "$deb" Depends | grep -qx 'libc6 (>= [0-9.]*)' || fail "depends on $(dpkg-deb --field "$deb" Depends)"
root=$work/root
dpkg-deb -x "$deb" "$root"
version=$(sed -n 's/^project(nickname_generator VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$("$root/usr/bin/nickgen" --version)" = "nickgen $version" ] || fail "its nickgen --version: $("$root/usr/bin/nickgen" --version)"
[ "$("$root/usr/bin/nickgen" --seed 1 -n 3 | wc -l)" = 3 ] || fail "its nickgen makes no nicknames"

# The manual: every section, every option of --help, and no warning from man.
page=$root/usr/share/man/man1/nickgen.1.gz
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") || fail "man -l failed"
[ -z "$warnings" ] || fail "man warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' 'SEEDED OUTPUT' EXAMPLES 'SEE ALSO'; do
  grep -qx "$section" "$work/page.txt" || fail "the manual has no $section"
done
for option in $("$root/usr/bin/nickgen" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" "$work/page.txt" || fail "the manual does not name $option"
done

# bash completion, through its function as bash calls it.
completion=$root/usr/share/bash-completion/completions/nickgen
touch "$work/names.txt" "$work/notes.txt"
complete_words() {  # WORD... : the last word is the one being completed; prints the choices
  (cd "$work" && bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _nickgen; printf "%s\n" "${COMPREPLY[@]}"' \
    "$completion" "$@" | sed '/^$/d' | sort | tr '\n' ' ')
}
[ "$(complete_words nickgen --fo)" = "--format " ] || fail "nickgen --fo completes to: $(complete_words nickgen --fo)"
[ "$(complete_words nickgen --head '')" = "common compound none prefix single " ] ||
  fail "nickgen --head completes to: $(complete_words nickgen --head '')"
[ "$(complete_words nickgen -o na)" = "names.txt " ] || fail "nickgen -o na completes to: $(complete_words nickgen -o na)"
[ "$(complete_words nickgen --pinyin = a)" = "ascii " ] || fail "nickgen --pinyin=a completes to: $(complete_words nickgen --pinyin = a)"
[ -z "$(complete_words nickgen -n '')" ] || fail "a count completes to: $(complete_words nickgen -n '')"
[ -s "$root/usr/share/zsh/vendor-completions/_nickgen" ] || fail "no zsh completion"
[ -s "$root/usr/share/fish/vendor_completions.d/nickgen.fish" ] || fail "no fish completion"
echo "deb_test: $(basename "$deb") made twice alike, runs, its manual and completions work"
