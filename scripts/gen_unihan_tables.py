#!/usr/bin/env python3
"""Writes engine/unihan_tables.cpp and results/reading_tables.cpp from Unicode's Unihan data.

    python3 scripts/gen_unihan_tables.py [UNIHAN_DIR] [--check]

engine/unihan_tables.cpp holds the character pools nicknames draw from; results/reading_tables.cpp
the readings written beside them (every character's usual Mandarin reading, and how each entry
of the surname tables is read as a surname).

UNIHAN_DIR holds Unihan_OtherMappings.txt.bz2 and Unihan_Readings.txt.bz2 (default
/usr/share/unicode, from Debian's unicode-data). The surname readings also take
data/surname_readings.txt and the surname tables in engine/surname_tables.cpp.

--check regenerates into memory and exits 1 with a summary of the differences when a
committed file differs, 0 when both are the same, and 77 when the Unihan files are missing
(the regeneration test reads 77 as "skipped").
"""

import argparse
import bz2
import difflib
import os
import re
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POOLS_OUTPUT = os.path.join(ROOT, "engine", "unihan_tables.cpp")
READINGS_OUTPUT = os.path.join(ROOT, "results", "reading_tables.cpp")
SURNAME_TABLES = os.path.join(ROOT, "engine", "surname_tables.cpp")
SURNAME_READINGS = os.path.join(ROOT, "data", "surname_readings.txt")
UNIHAN_FILES = ("Unihan_OtherMappings.txt.bz2", "Unihan_Readings.txt.bz2")
SKIPPED = 77

# The fields whose lists of readings an overridden surname reading must appear in.
READING_FIELDS = ("kTGHZ2013", "kXHC1983", "kHanyuPinyin")
LEVEL1_LAST = 3500  # 通用规范汉字表: numbers 1-3500 are level 1


class DataError(Exception):
    pass


def read_unihan(path, fields):
    """Returns ({character: {field: value}}, version line, date line) for the wanted fields."""
    values = {}
    version = date = None
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                if line.startswith("# Unicode version:"):
                    version = line.split(":", 1)[1].strip()
                elif line.startswith("# Date:"):
                    date = line.split(":", 1)[1].strip()
                continue
            line = line.rstrip("\n")
            if not line:
                continue
            code_point, field, value = line.split("\t", 2)
            if field in fields:
                values.setdefault(chr(int(code_point[2:], 16)), {})[field] = value
    if version is None:
        raise DataError(f"{path}: no 'Unicode version' line")
    return values, version, date


def gbk_code(ch):
    """The character's GBK code (lead << 8 | trail) by Python's gbk codec, or None."""
    try:
        b = ch.encode("gbk")
    except UnicodeEncodeError:
        return None
    if len(b) != 2:
        return None
    return b[0] << 8 | b[1]


def listed_readings(values, field):
    """All readings a kTGHZ2013 / kXHC1983 / kHanyuPinyin value lists ("loc,loc:r1,r2 ...")."""
    value = values.get(field)
    if not value:
        return set()
    return {r for entry in value.split() for r in entry.split(":", 1)[1].split(",")}


def has_tone_mark(syllable):
    # A tone mark is a combining macron, acute, caron or grave after decomposition; the
    # diaeresis of ü is not one.
    return any(c in "\u0304\u0301\u030c\u0300" for c in unicodedata.normalize("NFD", syllable))


def read_surname_tables(path):
    """The three tables of engine/surname_tables.cpp as lists of entries."""
    with open(path, encoding="utf-8") as f:
        source = f.read()

    def text(name):
        m = re.search(r"\b" + name + r"\s*=\s*((?:\s*\"[^\"]*\")+)\s*;", source)
        if not m:
            raise DataError(f"{path}: no {name}")
        return "".join(re.findall(r"\"([^\"]*)\"", m.group(1)))

    single = list(text("SingleSurnameText"))
    compound = text("CompoundSurnameText").split(" ")
    common = text("CommonCompoundSurnameText").split(" ")
    return single + compound + common


def read_overrides(path):
    """{surname: (reading, source)} from data/surname_readings.txt."""
    overrides = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 3 or not all(p.strip() for p in parts):
                raise DataError(f"{path}:{number}: want surname, tab, reading, tab, source")
            surname, reading, source = parts
            if surname in overrides:
                raise DataError(f"{path}:{number}: {surname} given twice")
            if reading != " ".join(reading.split()):
                raise DataError(f"{path}:{number}: syllables must be separated by single spaces")
            overrides[surname] = (reading, source)
    return overrides


def source_fields(surname, source):
    """The Unihan fields a source column names before its colon."""
    head, sep, ground = source.partition(":")
    fields = head.split()
    if not sep or not ground.strip() or not fields or any(f not in READING_FIELDS for f in fields):
        raise DataError(f"{surname}: the source must be 'field [field...]: ground' with fields from "
                        f"{', '.join(READING_FIELDS)}, not '{source}'")
    return fields


def build(unihan_dir):
    mappings, version, date = read_unihan(os.path.join(unihan_dir, UNIHAN_FILES[0]), {"kTGH", "kGB0"})
    readings, readings_version, _ = read_unihan(
        os.path.join(unihan_dir, UNIHAN_FILES[1]), {"kMandarin", *READING_FIELDS})
    if readings_version != version:
        raise DataError(f"Unihan files of two versions: {version} and {readings_version}")

    # GB2312: row and cell from kGB0, each plus 0xA0; Python's codec must agree.
    gb2312 = {}
    for ch, values in mappings.items():
        if "kGB0" not in values:
            continue
        row_cell = int(values["kGB0"])
        code = (row_cell // 100 + 0xA0) << 8 | (row_cell % 100 + 0xA0)
        if gbk_code(ch) != code:
            raise DataError(f"U+{ord(ch):04X}: kGB0 {values['kGB0']} is {code:04X}, the gbk codec says "
                            f"{gbk_code(ch)}")
        gb2312[ch] = code

    # Level 1 of 通用规范汉字表: GB2312 codes, or the gbk codec's for the few outside GB2312.
    common = {}
    outside_gb2312 = []
    for ch, values in mappings.items():
        m = re.fullmatch(r"2013:(\d+)", values.get("kTGH", ""))
        if not m or int(m.group(1)) > LEVEL1_LAST:
            continue
        code = gb2312.get(ch) or gbk_code(ch)
        if code is None:
            raise DataError(f"U+{ord(ch):04X} is in level 1 but GBK cannot encode it")
        if ch not in gb2312:
            outside_gb2312.append(ch)
        common[ch] = code

    # First kMandarin reading of every character GBK encodes.
    mandarin = {}
    for ch, values in readings.items():
        code = gbk_code(ch)
        if code is None or "kMandarin" not in values:
            continue
        if code in mandarin:
            raise DataError(f"two characters with GBK code {code:04X}")
        mandarin[code] = values["kMandarin"].split()[0]

    # Surname readings: the characters' first readings unless data/surname_readings.txt says
    # otherwise.
    entries = read_surname_tables(SURNAME_TABLES)
    overrides = read_overrides(SURNAME_READINGS)
    for surname in overrides:
        if surname not in entries:
            raise DataError(f"{SURNAME_READINGS}: {surname} is not an entry of the surname tables")
    surname_readings = {}
    for surname in entries:
        codes = [gbk_code(ch) for ch in surname]
        if not surname or None in codes or any(c not in mandarin for c in codes):
            raise DataError(f"surname {surname!r}: a character GBK cannot encode or without kMandarin")
        default = " ".join(mandarin[c] for c in codes)
        reading = default
        if surname in overrides:
            reading, source = overrides[surname]
            if reading == default:
                raise DataError(f"{surname}: the override repeats the first readings '{default}'")
            fields = source_fields(surname, source)
            syllables = reading.split(" ")
            if len(syllables) != len(surname):
                raise DataError(f"{surname}: '{reading}' has {len(syllables)} syllables")
            # Each syllable that differs from the default is listed by a named field, and each
            # named field lists one of them.
            changed = [(ch, syllable) for ch, syllable, first in zip(surname, syllables, default.split(" "))
                       if syllable != first]
            for ch, syllable in changed:
                if not any(syllable in listed_readings(readings.get(ch, {}), f) for f in fields):
                    raise DataError(f"{surname}: {ch} {syllable} is in none of {', '.join(fields)}")
            for f in fields:
                if not any(syllable in listed_readings(readings.get(ch, {}), f) for ch, syllable in changed):
                    raise DataError(f"{surname}: {f} lists none of "
                                    f"{', '.join(ch + ' ' + syllable for ch, syllable in changed)}")
        for syllable in reading.split(" "):
            if not has_tone_mark(syllable):
                raise DataError(f"surname {surname}: '{reading}' has a syllable without a tone "
                                f"({syllable}); give its reading in {SURNAME_READINGS}")
        surname_readings[surname.encode("gbk")] = (surname, reading)

    return {
        "version": version,
        "date": date,
        "common": sorted(common.values()),
        "gb2312": sorted(gb2312.values()),
        "outside_gb2312": outside_gb2312,
        "mandarin": mandarin,
        "surnames": surname_readings,
    }


def octal_bytes(data):
    # Octal escapes: never longer than three digits, so they cannot run into what follows,
    # and no execution character set changes them.
    return "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\?' else f"\\{b:03o}" for b in data)


def code_rows(codes, per_row=12):
    return "\n".join("    " + " ".join(f"0x{c:04X}," for c in codes[i:i + per_row])
                     for i in range(0, len(codes), per_row))


def int_rows(values, per_row=16):
    return "\n".join("    " + " ".join(f"{v}," for v in values[i:i + per_row])
                     for i in range(0, len(values), per_row))


def header(data, what, include, namespace):
    out = [
        "// Generated by `python3 scripts/gen_unihan_tables.py` from the Unicode Character Database,",
        f"// Unihan {data['version']} ({data['date']}): {what}",
        "// Do not edit: change the generator or its inputs and run it again; the regeneration test",
        "// (`--check`) fails when this file differs from what they give.",
        "// Derived from Unicode data under the Unicode licence: see NOTICE and LICENSES/Unicode.txt.",
        "// Every non-ASCII byte is an octal escape, so the file means the same with any -fexec-charset.",
        "// Left out of clang-format: the generator lays it out.",
        "// clang-format off",
        f'#include "{include}"',
        "",
        f"namespace {namespace} {{",
        "",
    ]
    return out


def render_pools(data):
    out = header(data, "Unihan_OtherMappings.txt (kTGH, kGB0).", "unihan_tables.h", "nickname")
    w = out.append
    w(f"// Level 1 of the 通用规范汉字表 ({len(data['common'])}), ascending GBK codes.")
    w("const std::uint16_t CommonHanzi[] = {")
    w(code_rows(data["common"]))
    w("};")
    w("")
    w(f"// Every character of GB2312 ({len(data['gb2312'])}), ascending GBK codes.")
    w("const std::uint16_t Gb2312Hanzi[] = {")
    w(code_rows(data["gb2312"]))
    w("};")
    w("")
    w("}  // namespace nickname")
    return "\n".join(out) + "\n"


def render_readings(data):
    out = header(data, "Unihan_Readings.txt (kMandarin; kTGHZ2013, kXHC1983,\n"
                       "// kHanyuPinyin to check the surname readings), with data/surname_readings.txt and the\n"
                       "// surname tables of engine/surname_tables.cpp. Readings are UTF-8 bytes, surnames GBK bytes.",
                 "reading_tables.h", "results")
    w = out.append
    syllables = sorted(set(data["mandarin"].values()), key=lambda s: s.encode("utf-8"))
    index = {s: i for i, s in enumerate(syllables)}
    codes = sorted(data["mandarin"])
    offsets = [0]
    for s in syllables:
        offsets.append(offsets[-1] + len(s.encode("utf-8")))
    w(f"// The {len(syllables)} distinct first kMandarin readings, UTF-8 with tone marks, back to back;")
    w("// syllable i is bytes MandarinSyllableOffsets[i] to MandarinSyllableOffsets[i + 1].")
    w(f"const std::size_t MandarinSyllableCount = {len(syllables)};")
    w("const char MandarinSyllableText[] =")
    lines = [""]
    for syllable in syllables:
        escaped = octal_bytes(syllable.encode("utf-8"))
        if len(lines[-1]) + len(escaped) > 100:
            lines.append("")
        lines[-1] += escaped
    for i, line in enumerate(lines):
        w(f'    "{line}"' + (";" if i + 1 == len(lines) else ""))
    w("const std::uint16_t MandarinSyllableOffsets[] = {")
    w(int_rows(offsets))
    w("};")
    w("")
    w(f"// The {len(codes)} characters GBK encodes that have a kMandarin reading: ascending GBK codes")
    w("// and, at the same index, the syllable of their first reading.")
    w(f"const std::size_t MandarinReadingCount = {len(codes)};")
    w("const std::uint16_t MandarinReadingCodes[] = {")
    w(code_rows(codes))
    w("};")
    w("const std::uint16_t MandarinReadingSyllables[] = {")
    w(int_rows([index[data["mandarin"][c]] for c in codes]))
    w("};")
    w("")

    surnames = sorted(data["surnames"])
    w(f"// The {len(surnames)} distinct entries of the surname tables (GBK, ascending by bytes) and their")
    w("// readings as surnames (UTF-8, syllables separated by single spaces), each back to back; entry i")
    w("// is bytes SurnameOffsets[i] to SurnameOffsets[i + 1], its reading likewise.")
    w(f"const std::size_t SurnameReadingCount = {len(surnames)};")
    w("const char SurnameText[] =")
    text_offsets, reading_offsets = [0], [0]
    for i, key in enumerate(surnames):
        surname, reading = data["surnames"][key]
        text_offsets.append(text_offsets[-1] + len(key))
        end = ";" if i + 1 == len(surnames) else ""
        w(f'    "{octal_bytes(key)}"{end}  // {surname}')
    w("const char SurnameReadingText[] =")
    for i, key in enumerate(surnames):
        surname, reading = data["surnames"][key]
        encoded = reading.encode("utf-8")
        reading_offsets.append(reading_offsets[-1] + len(encoded))
        end = ";" if i + 1 == len(surnames) else ""
        w(f'    "{octal_bytes(encoded)}"{end}  // {surname} {reading}')
    w("const std::uint16_t SurnameOffsets[] = {")
    w(int_rows(text_offsets))
    w("};")
    w("const std::uint16_t SurnameReadingOffsets[] = {")
    w(int_rows(reading_offsets))
    w("};")
    w("")
    w("}  // namespace results")
    return "\n".join(out) + "\n"


def check(path, text, version):
    """0 when the committed file is text, 1 (with the differences) when not, SKIPPED when it
    comes from another release of Unihan."""
    relative = os.path.relpath(path, ROOT)
    try:
        with open(path, encoding="utf-8") as f:
            committed = f.read()
    except FileNotFoundError:
        committed = ""
    # Another release's Unihan gives other tables by right: the check compares like with like.
    made_from = re.search(r"^// Unihan (\S+) \(", committed, re.M)
    if made_from and made_from.group(1) != version:
        print(f"gen_unihan_tables: {relative} comes from Unihan {made_from.group(1)}, this machine has "
              f"{version}: skipped the check", file=sys.stderr)
        return SKIPPED
    if committed == text:
        print(f"{relative} is up to date")
        return 0
    diff = list(difflib.unified_diff(committed.splitlines(), text.splitlines(),
                                     f"{relative} (committed)", f"{relative} (regenerated)",
                                     lineterm="", n=0))
    changed = sum(1 for d in diff if d[:1] in "+-" and d[:3] not in ("+++", "---"))
    print(f"{relative} differs from what the generator makes: {changed} lines changed; "
          f"run python3 scripts/gen_unihan_tables.py", file=sys.stderr)
    for line in diff[:40]:
        print(line, file=sys.stderr)
    if len(diff) > 40:
        print(f"... {len(diff) - 40} more diff lines", file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("unihan_dir", nargs="?", default="/usr/share/unicode",
                        help="folder holding the Unihan .txt.bz2 files (default /usr/share/unicode)")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed file instead of writing it")
    args = parser.parse_args()

    missing = [f for f in UNIHAN_FILES if not os.path.isfile(os.path.join(args.unihan_dir, f))]
    if missing:
        print(f"gen_unihan_tables: {', '.join(missing)} not found in {args.unihan_dir} "
              "(Debian's unicode-data package provides them)", file=sys.stderr)
        if args.check:
            print("gen_unihan_tables: skipped the check", file=sys.stderr)
            return SKIPPED
        return 2

    try:
        data = build(args.unihan_dir)
        outputs = [(POOLS_OUTPUT, render_pools(data)), (READINGS_OUTPUT, render_readings(data))]
    except DataError as e:
        print(f"gen_unihan_tables: {e}", file=sys.stderr)
        return 2

    if args.check:
        results = [check(path, text, data["version"]) for path, text in outputs]
        if 1 in results:
            return 1
        return SKIPPED if SKIPPED in results else 0

    for path, text in outputs:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(f"wrote {os.path.relpath(path, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
