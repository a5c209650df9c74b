#!/usr/bin/env python3
"""Writes engine/word_tables.cpp and results/word_reading_tables.cpp from the lexicons in data/words/.

    python3 scripts/gen_word_tables.py [--check]
    python3 scripts/gen_word_tables.py --lint FILE...

A lexicon (data/words/lexicon-N.txt) is the words that bodies of words are made of, in classes,
and the patterns that join them. engine/word_tables.cpp holds its words as GBK and its patterns;
results/word_reading_tables.cpp the readings the data gives for words whose characters have
more than one, or are read otherwise than as usual.

A class begins with a line "[class]" and holds one word a line; lines that start with # are
comments. A word line is the word, then, after a tab, its reading where it needs one, then,
after a tab and "!", why a character outside the 3,500 common ones is there:

    温柔
    长发	cháng fà
    喵	!the cat's cry, in nicknames everywhere

- Every character is a Han character GBK holds, in the 3,500 of level 1 of the 通用规范汉字表
  unless the line says why.
- A word with a character that has more than one reading (kXHC1983 and kTGHZ2013 together list
  more than one) gives its reading, syllables with tone marks apart, one a character, each a
  reading Unihan lists for it or that reading without its tone. Another word gives a reading
  only where it is not the characters' usual one (月亮 yuè liang).
- The class [joining] holds the words patterns name as they are (的, 与), with their readings.
- The section [aliases] names classes joined by |, a line each: the name, a tab, the classes.
- The section [patterns] holds one pattern a line: its weight, a tab, its places apart (each a
  class or an alias, several joined by |, a word of [joining], or = for the word before again),
  a tab, and an example body, which must be one of the pattern's. The weights sum to 32768 at
  most (a pattern is one 15-bit draw); a word has at most 4 characters, and a word written twice
  at most 2.

--lint checks word lists by these rules and prints one line a fault (FILE may hold any classes).
--check regenerates into memory and exits 1 with the differences when a committed file differs,
0 when both are the same, and 77 when the Unihan files the rules are checked with are missing.
Unihan comes from /usr/share/unicode (Debian's unicode-data); it checks the data, and nothing
of it goes into the tables.
"""

import argparse
import bz2
import os
import re
import sys

import regenerated
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORDS = os.path.join(ROOT, "data", "words")
LEXICONS = (("kLexicon1", "lexicon-1.txt"),)  # released lexicons never change
TABLES_OUTPUT = os.path.join(ROOT, "engine", "word_tables.cpp")
READINGS_OUTPUT = os.path.join(ROOT, "results", "word_reading_tables.cpp")
UNIHAN_DIR = "/usr/share/unicode"
SKIPPED = 77
JOINING = "joining"
LONGEST_BODY = 31  # characters: the engine marks a body's words with one bit a character
LEVEL1_LAST = 3500
SOUND_FIELDS = ("kXHC1983", "kTGHZ2013")  # more than one reading here: the data gives the reading
LISTED_FIELDS = ("kXHC1983", "kTGHZ2013", "kHanyuPinyin", "kMandarin")


class DataError(Exception):
    pass


def read_unihan(path, fields):
    values = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code_point, field, value = line.rstrip("\n").split("\t", 2)
            if field in fields:
                values.setdefault(chr(int(code_point[2:], 16)), {})[field] = value
    return values


def listed(values, field):
    value = values.get(field)
    if not value:
        return set()
    if field == "kMandarin":
        return set(value.split())
    return {r for entry in value.split() for r in entry.split(":", 1)[1].split(",")}


def toneless(syllable):
    return unicodedata.normalize(
        "NFC", "".join(c for c in unicodedata.normalize("NFD", syllable) if c not in "\u0304\u0301\u030c\u0300"))


class Unihan:
    def __init__(self, unihan_dir=UNIHAN_DIR):
        self.readings = read_unihan(os.path.join(unihan_dir, "Unihan_Readings.txt.bz2"), set(LISTED_FIELDS))
        mappings = read_unihan(os.path.join(unihan_dir, "Unihan_OtherMappings.txt.bz2"), {"kTGH"})
        self.common = set()
        for ch, values in mappings.items():
            m = re.fullmatch(r"2013:(\d+)", values.get("kTGH", ""))
            if m and int(m.group(1)) <= LEVEL1_LAST:
                self.common.add(ch)

    def usual(self, ch):
        return self.readings.get(ch, {}).get("kMandarin", "").split(" ")[0]

    def sounds(self, ch):
        values = self.readings.get(ch, {})
        return set().union(*(listed(values, f) for f in SOUND_FIELDS))

    def allowed(self, ch):
        values = self.readings.get(ch, {})
        every = set().union(*(listed(values, f) for f in LISTED_FIELDS))
        return every | {toneless(r) for r in every}


def gbk_two_bytes(ch):
    try:
        return len(ch.encode("gbk")) == 2
    except UnicodeEncodeError:
        return False


def is_han(ch):
    return ch == "\u3007" or "\u4e00" <= ch <= "\u9fff" or "\u3400" <= ch <= "\u4dbf"


def parse_line(line):
    """(word, reading or None, why or None) of a word line."""
    fields = line.split("\t")
    word, reading, why = fields[0], None, None
    for field in fields[1:]:
        if field.startswith("!"):
            if why is not None:
                raise DataError("two reasons")
            why = field[1:].strip()
            if not why:
                raise DataError("an empty reason")
        elif reading is None and why is None:
            reading = field
        else:
            raise DataError(f"an extra field {field!r}")
    return word, reading, why


def check_word(unihan, word, reading, why):
    """The faults of one word line, as messages."""
    faults = []
    if not word or not all(is_han(ch) for ch in word):
        return [f"{word!r} is not made of Han characters"]
    for ch in word:
        if not gbk_two_bytes(ch):
            faults.append(f"{ch} is not a character GBK holds")
        elif ch not in unihan.common and why is None:
            faults.append(f"{ch} is not one of the 3,500 common characters: say why after a tab and '!'")
    if why is not None and all(ch in unihan.common for ch in word):
        faults.append("a reason, but every character is a common one")
    needs = [ch for ch in word if len(unihan.sounds(ch)) > 1]
    usual = " ".join(unihan.usual(ch) for ch in word)
    if reading is None:
        if needs:
            faults.append(f"{''.join(needs)} has more than one reading "
                          f"({'; '.join(ch + ' ' + '/'.join(sorted(unihan.sounds(ch))) for ch in needs)}): "
                          f"give the word's reading after a tab")
        return faults
    if reading != " ".join(reading.split()):
        faults.append("syllables must be separated by single spaces")
    syllables = reading.split()
    if len(syllables) != len(word):
        return faults + [f"the reading '{reading}' has {len(syllables)} syllables for {len(word)} characters"]
    for ch, syllable in zip(word, syllables):
        if syllable not in unihan.allowed(ch):
            faults.append(f"{ch} is not read '{syllable}' (Unihan lists "
                          f"{'/'.join(sorted(r for r in unihan.allowed(ch) if r))})")
    if reading == usual and not needs:
        faults.append(f"the reading '{reading}' is the characters' usual one: leave it out")
    return faults


def lint(unihan, path):
    faults = 0
    seen = {}
    cls = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            m = re.fullmatch(r"\[(\w+)\]", line)
            if m:
                cls = m.group(1)
                continue
            try:
                word, reading, why = parse_line(line)
                problems = check_word(unihan, word, reading, why)
            except DataError as e:
                problems = [str(e)]
            key = (cls, word)
            if key in seen:
                problems.append(f"{word} already on line {seen[key]}")
            seen.setdefault(key, number)
            for problem in problems:
                print(f"{path}:{number}: {word}: {problem}")
                faults += 1
    return faults


def read_lexicon(unihan, path):
    """(classes: [(name, [word])], readings: {word: reading}, patterns: [(weight, [place], example,
    where)]), the aliases in the patterns' places spelled out."""
    classes, readings, patterns, aliases = [], {}, [], {}
    section = None
    relative = os.path.relpath(path, ROOT)
    faults = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{relative}:{number}"
            m = re.fullmatch(r"\[(\w+)\]", line)
            if m:
                section = m.group(1)
                if section not in ("patterns", "aliases"):
                    if any(name == section for name, _ in classes):
                        faults.append(f"{where}: class {section} again")
                    classes.append((section, []))
                continue
            if section is None:
                faults.append(f"{where}: a line before the first class")
            elif section == "aliases":
                parts = line.split("\t")
                if len(parts) != 2 or not re.fullmatch(r"\w+", parts[0]) or parts[0] in aliases:
                    faults.append(f"{where}: want a new name, tab, classes joined by |")
                    continue
                aliases[parts[0]] = parts[1].split("|")
            elif section == "patterns":
                parts = line.split("\t")
                if len(parts) != 3 or not re.fullmatch(r"[1-9][0-9]*", parts[0]):
                    faults.append(f"{where}: want weight, tab, places, tab, example")
                    continue
                places = ["|".join(n for name in place.split("|") for n in aliases.get(name, [name]))
                          for place in parts[1].split(" ")]
                patterns.append((int(parts[0]), places, parts[2], where))
            else:
                try:
                    word, reading, why = parse_line(line)
                except DataError as e:
                    faults.append(f"{where}: {e}")
                    continue
                if unihan:
                    faults += [f"{where}: {word}: {p}" for p in check_word(unihan, word, reading, why)]
                words = classes[-1][1]
                if word in words:
                    faults.append(f"{where}: {word} twice in [{section}]")
                words.append(word)
                if reading is not None:
                    if readings.get(word, reading) != reading:
                        faults.append(f"{where}: {word} is read '{readings[word]}' elsewhere")
                    readings[word] = reading
    names = [name for name, _ in classes]
    if JOINING not in names:
        faults.append(f"{relative}: no [{JOINING}] class")
    if not patterns:
        faults.append(f"{relative}: no [patterns]")
    if faults:
        raise DataError("\n".join(faults))
    return classes, readings, patterns


def resolve(classes, patterns):
    """The classes the tables hold (every class but [joining], then a class of one word for each
    word of [joining] a pattern names) and each pattern's places as class masks (0: again)."""
    joining = dict(classes)[JOINING]
    table = [(name, words) for name, words in classes if name != JOINING]
    index = {name: i for i, (name, _) in enumerate(table)}
    resolved, faults = [], []
    for weight, places, example, where in patterns:
        masks = []
        for place in places:
            if place == "=":
                if not masks or masks[-1] == 0:
                    faults.append(f"{where}: = repeats the word of the place before it, which it lacks")
                masks.append(0)
                continue
            mask = 0
            for name in place.split("|"):
                if name in index:
                    mask |= 1 << index[name]
                elif name in joining:
                    if name not in index:
                        index[name] = len(table)
                        table.append((name, [name]))
                    mask |= 1 << index[name]
                else:
                    faults.append(f"{where}: {name} is neither a class nor a word of [{JOINING}]")
            masks.append(mask)
        resolved.append((weight, masks, example, where))
    if len(table) > 32:
        faults.append(f"{len(table)} classes: a place names them in 32 bits")
    if faults:
        raise DataError("\n".join(faults))
    return table, resolved


def place_words(table, mask):
    words = []
    for i, (_, class_words) in enumerate(table):
        if mask >> i & 1:
            words += [w for w in class_words if w not in words]
    return words


def is_body(table, masks, text):
    """Whether the pattern spells the text."""
    def spell(at, rest, before):
        if at == len(masks):
            return rest == ""
        if masks[at] == 0:
            return rest.startswith(before) and spell(at + 1, rest[len(before):], before)
        return any(rest.startswith(w) and spell(at + 1, rest[len(w):], w) for w in place_words(table, masks[at]))
    return spell(0, text, None)


def check_patterns(table, resolved):
    faults = []
    if sum(weight for weight, _, _, _ in resolved) > 32768:
        faults.append("the patterns' weights sum to more than 32768")
    for name, words in table:
        for word in words:
            if len(word) > 4:
                faults.append(f"[{name}] {word}: more than 4 characters")
    for weight, masks, example, where in resolved:
        for at, mask in enumerate(masks[:-1]):
            if masks[at + 1] == 0 and any(len(w) > 2 for w in place_words(table, mask)):
                faults.append(f"{where}: a word written twice has more than 2 characters")
    for weight, masks, example, where in resolved:
        if not is_body(table, masks, example):
            faults.append(f"{where}: the example {example} is not a body of the pattern")
        longest = 0
        for mask in masks:
            longest += longest_word if mask == 0 else max(len(w) for w in place_words(table, mask))
            if mask:
                longest_word = max(len(w) for w in place_words(table, mask))
        if longest > LONGEST_BODY:
            faults.append(f"{where}: a body of {longest} characters; at most {LONGEST_BODY}")
    if faults:
        raise DataError("\n".join(faults))


def escaped(text):
    return '"' + "".join(f"\\x{b:02X}" for b in text.encode("gbk")) + '"'


GENERATED = """// Generated by `python3 scripts/gen_word_tables.py` from {source}.
// Do not edit: change the data and run it again; the regeneration test (`--check`) fails when
// this file differs from what the data gives.
// Every non-ASCII byte is an escape, so the file means the same with any -fexec-charset.
// Left out of clang-format: the generator lays it out.
// clang-format off
"""


def render_tables(lexicons):
    out = [GENERATED.format(source=", ".join(f"data/words/{f}" for _, f in LEXICONS)).rstrip("\n"),
           '#include "word_tables.h"', "", "namespace nickname {", "", "namespace {", ""]
    tail = []
    for name, (table, resolved) in lexicons:
        total = sum(len(words) for _, words in table)
        out.append(f"// {name}: {total} words in {len(table)} classes, {len(resolved)} patterns.")
        out.append(f"constexpr std::string_view {name}Words[] = {{")
        starts = [0]
        for class_name, words in table:
            out.append(f"    // {class_name} ({len(words)})")
            for word in words:
                out.append(f"    {escaped(word)},  // {word}")
            starts.append(starts[-1] + len(words))
        out.append("};")
        out.append(f"constexpr std::uint32_t {name}ClassStarts[] = {{{', '.join(map(str, starts))}}};")
        out.append(f"constexpr std::string_view {name}ClassNames[] = {{")
        for class_name, _ in table:
            out.append(f"    {escaped(class_name)},  // {class_name}")
        out.append("};")
        for i, (weight, masks, example, _) in enumerate(resolved):
            places = ", ".join(f"{{0x{m:X}}}" for m in masks)
            out.append(f"constexpr WordPlace {name}Places{i}[] = {{{places}}};  // {example}")
        out.append(f"constexpr WordPattern {name}Patterns[] = {{")
        for i, (weight, _, _, _) in enumerate(resolved):
            out.append(f"    {{{weight}, {name}Places{i}}},")
        out.append("};")
        out.append("")
        tail.append(f"extern const Lexicon {name} = {{{name}Words, {name}ClassStarts, {name}Patterns, "
                    f"{name}ClassNames}};")
    out += ["}  // namespace", ""] + tail + ["", "}  // namespace nickname", ""]
    return "\n".join(out)


def render_readings(readings):
    entries = sorted(readings.items(), key=lambda item: item[0].encode("gbk"))
    out = [GENERATED.format(source=", ".join(f"data/words/{f}" for _, f in LEXICONS)).rstrip("\n"),
           '#include "reading_tables.h"', "", "namespace results {", "",
           f"extern const std::size_t WordReadingCount = {len(entries)};",
           "// Ascending by GBK bytes.", "extern const std::string_view WordReadingWords[] = {"]
    for word, _ in entries:
        out.append(f"    {escaped(word)},  // {word}")
    out += ["};", "extern const std::string_view WordReadingTexts[] = {"]
    for word, reading in entries:
        out.append(f'    "{reading}",  // {word}')
    out += ["};", "", "}  // namespace results", ""]
    return "\n".join(out)


def build(unihan):
    lexicons, readings = [], {}
    for name, file in LEXICONS:
        classes, own, patterns = read_lexicon(unihan, os.path.join(WORDS, file))
        table, resolved = resolve(classes, patterns)
        check_patterns(table, resolved)
        for word, reading in own.items():
            if readings.get(word, reading) != reading:
                raise DataError(f"{word} is read '{reading}' in {file} and '{readings[word]}' before")
            readings[word] = reading
        lexicons.append((name, (table, resolved)))
    return {TABLES_OUTPUT: render_tables(lexicons), READINGS_OUTPUT: render_readings(readings)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing them")
    parser.add_argument("--lint", nargs="+", metavar="FILE", help="check word lists and print their faults")
    args = parser.parse_args()
    if not all(os.path.exists(os.path.join(UNIHAN_DIR, f)) for f in ("Unihan_Readings.txt.bz2",
                                                                    "Unihan_OtherMappings.txt.bz2")):
        print(f"gen_word_tables: no Unihan files in {UNIHAN_DIR} (Debian's unicode-data) to check the data with",
              file=sys.stderr)
        return SKIPPED if args.check else 1
    unihan = Unihan()
    if args.lint:
        faults = sum(lint(unihan, path) for path in args.lint)
        print(f"{faults} fault{'s' if faults != 1 else ''}", file=sys.stderr)
        return 1 if faults else 0
    try:
        outputs = build(unihan)
    except DataError as e:
        print(e, file=sys.stderr)
        return 1
    if args.check:
        return regenerated.check(outputs, ROOT, "python3 scripts/gen_word_tables.py")
    regenerated.write(outputs, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
