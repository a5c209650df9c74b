#!/usr/bin/env bash
# nickgen.exe under the system locales of Simplified Chinese, Japanese and Western European
# Windows: Wine takes its code pages from the locale (936, 932, 1252), while the program
# converts with 936 itself. So under all three the same seed gives the same bytes: the GBK
# export file, GBK output and UTF-8 output, with Chinese text in the arguments and in the path.
# Through a pipe, every format and encoding is the bytes Linux's nickgen writes.
# Also what ends a run on Windows: a reader that goes away (exit code 141, nothing said) and a
# --unique table larger than the memory there is (exit code 1, one line).
# Usage: locale_nickgen_test.sh NICKGEN_EXE SOURCE_DIR   (needs the test command's Wine prefix)
set -euo pipefail
exe=$1 source_dir=$2
source "$source_dir/scripts/wine-arch.sh"
export NICKGEN_WINE_ARCH
NICKGEN_WINE_ARCH=$(wine_pe_arch "$exe")  # reg runs in the program's kind of prefix
work=$(mktemp -d /tmp/nickgen-locale.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The ANSI code page Wine gives each locale: proof that the locale took.
declare -A ansi_page=([zh_CN.UTF-8]=936 [ja_JP.UTF-8]=932 [en_US.UTF-8]=1252)
locales=(zh_CN.UTF-8 ja_JP.UTF-8 en_US.UTF-8)
args=(--seed 42 -n 300 -H prefix -p 昵称 -s 子 -l 0-4)
for loc in "${locales[@]}"; do
  locale -a | grep -qix "${loc%.UTF-8}.utf-\?8" || fail "locale $loc is missing (scripts/setup.sh generates it)"
  run() { NICKGEN_WINE_LANG=$loc "$source_dir/scripts/wine-run.sh" "$@"; }
  page=$(run reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP </dev/null |
    tr -d '\r' | awk '$1 == "ACP" { print $3 }')
  [ "$page" = "${ansi_page[$loc]}" ] || fail "under $loc the ANSI code page is '$page', not ${ansi_page[$loc]}"
  out="$work/$loc/昵称 工具"
  mkdir -p "$out"
  run "$exe" "${args[@]}" -o "Z:$out/名字.txt" </dev/null || fail "nickgen -o under $loc: exit code $?"
  run "$exe" "${args[@]}" -e gbk </dev/null >"$work/$loc/gbk.out" || fail "nickgen -e gbk under $loc"
  run "$exe" "${args[@]}" </dev/null >"$work/$loc/utf8.out" || fail "nickgen under $loc"
  [ -s "$out/名字.txt" ] || fail "no export file under $loc"
done

first=${locales[0]}
for loc in "${locales[@]:1}"; do
  for file in "昵称 工具/名字.txt" gbk.out utf8.out; do
    cmp -s "$work/$first/$file" "$work/$loc/$file" || fail "$file differs between $first and $loc"
  done
done

# And the bytes are right: GBK nicknames with the typed head and tail, CR LF between them in
# the file; the same nicknames in UTF-8 and GBK on standard output.
python3 - "$work/$first" <<'PY'
import sys
d = sys.argv[1]
data = open(d + '/昵称 工具/名字.txt', 'rb').read()
names = data.decode('gbk').split('\r\n')
assert len(names) == 300 and not data.endswith(b'\r\n'), (len(names), data[-4:])
for name in names:
    body = name[len('昵称'):-1]
    assert name.startswith('昵称') and name.endswith('子') and len(body) <= 4, name
    assert all(0xB0 <= b <= 0xDA for b in body.encode('gb2312')), name
lines = lambda raw: raw.decode({'gbk.out': 'gbk', 'utf8.out': 'utf-8'}[f]).split('\n')
for f in ('gbk.out', 'utf8.out'):
    got = lines(open(d + '/' + f, 'rb').read())
    assert got[:300] == names and all(not x for x in got[300:]), f
print('nickgen: the same', len(names), 'nicknames under every locale')
PY

# Standard output through a pipe is the bytes Linux's nickgen writes, in every format and both
# encodings (JSON lines are UTF-8 only): nothing between the writers and the pipe changes a byte.
native=$source_dir/build/native/cli/nickgen
[ -x "$native" ] || fail "no $native to compare with (the native preset builds it)"
for shape in "--format text" "--format tsv --pinyin" "--format csv --pinyin=ascii" "--format jsonl --pinyin"; do
  for encoding in utf-8 gbk; do
    [[ $shape = *jsonl* && $encoding = gbk ]] && continue
    # shellcheck disable=SC2086  # the shape is words
    set -- --seed 11 -n 2000 -H compound -s 子 $shape -e "$encoding"
    expected=$("$native" "$@" | sha256sum)
    actual=$("$source_dir/scripts/wine-run.sh" "$exe" "$@" </dev/null | sha256sum)
    [ "$actual" = "$expected" ] || fail "nickgen.exe $* | sha256sum gave ${actual%% *}, Linux ${expected%% *}"
  done
done
echo "nickgen: standard output through a pipe is Linux's bytes in every format and encoding"

# nickgen.exe | head -1: the reader goes away; the program ends at once with 141, saying nothing.
status=$( { "$source_dir/scripts/wine-run.sh" "$exe" -n 100000000 2>"$work/pipe.err" </dev/null; echo $? >"$work/pipe.status"; } | head -n 1 | wc -l)
[ "$status" = 1 ] || fail "head got no line"
[ "$(cat "$work/pipe.status")" = 141 ] || fail "exit code $(cat "$work/pipe.status") when the reader went away"
[ ! -s "$work/pipe.err" ] || fail "a reader that went away gave: $(cat "$work/pipe.err")"
# 1.2 TB of --unique table: more than any machine that runs this has.
code=0
"$source_dir/scripts/wine-run.sh" "$exe" --unique -n 100000000000 -l 4-5 </dev/null >/dev/null 2>"$work/unique.err" || code=$?
[ "$code" = 1 ] || fail "exit code $code for a --unique table of 1.2 TB"
grep -q '^nickgen: --unique needs 1117.6 GiB of memory for 100000000000 nicknames (12 bytes each), and .* is available' \
  "$work/unique.err" || fail "--unique's refusal: $(cat "$work/unique.err")"
echo "nickgen: a closed pipe ends it quietly, a --unique table too large is refused"
