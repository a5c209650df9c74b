#!/usr/bin/env python3
"""Writes engine/name_tables.cpp from the name lists in data/names/.

    python3 scripts/gen_name_tables.py [--check] [--simplify]

The tables are the characters of given names, for either sex, for men and for women, and the
single surnames with their shares of the population, each entry a GBK code and a weight in
steps of 1/32768 (a draw is 15 bits).

Given-name characters combine two kinds of source, half and half:
  - counted shares (python-faker-zh_TW-given-*.tsv, Taiwan's name statistics): a name's share
    is split evenly over its characters, then the sex's characters are scaled to sum to 1;
  - hand-picked lists (python-faker-zh_CN-given-*.txt, php-faker-given-*.txt,
    faker-js-given-*.txt): each list counts the same, each of its names 1/N of it, split evenly
    over the name's characters.
Either sex is the mean of the male and the female weights.

Single surnames are those of engine/surname_tables.cpp (each distinct surname once), weighted
by their share in python-faker-zh_CN-surnames.tsv, scaled so that the table's surnames hold the
whole; a surname with no share in the data gets one step, half the smallest share in the data.
Surnames the data holds and the table does not are left out.

The Traditional characters of the zh_TW lists become Simplified through
data/names/zh_TW-simplified.tsv; --simplify writes that file anew with OpenCC (`opencc`).
Characters outside GB2312 are dropped and named on standard error.

--check regenerates into memory and exits 1 with the differences when the committed file
differs, 0 when it is the same.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
from fractions import Fraction

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NAMES = os.path.join(ROOT, "data", "names")
OUTPUT = os.path.join(ROOT, "engine", "name_tables.cpp")
SURNAME_TABLES = os.path.join(ROOT, "engine", "surname_tables.cpp")
SIMPLIFIED = os.path.join(NAMES, "zh_TW-simplified.tsv")
STEPS = 32768
SEXES = ("male", "female")
HAND_PICKED = ("python-faker-zh_CN-given-{}.txt", "php-faker-given-{}.txt", "faker-js-given-{}.txt")
COUNTED = "python-faker-zh_TW-given-{}.tsv"
SURNAME_SHARES = "python-faker-zh_CN-surnames.tsv"


def lines(name):
    with open(os.path.join(NAMES, name), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def shares(name):
    return [(text, Fraction(share)) for text, share in (line.split("\t") for line in lines(name))]


def gb2312(character):
    try:
        return len(character.encode("gb2312")) == 2
    except UnicodeEncodeError:
        return False


def gbk_code(character):
    lead, trail = character.encode("gbk")
    return lead << 8 | trail


def simplifications():
    mapping = {}
    for line in lines("zh_TW-simplified.tsv"):
        traditional, simplified = line.split("\t")
        mapping[traditional] = simplified
    return mapping


def write_simplifications():
    characters = sorted({c for sex in SEXES for name, _ in shares(COUNTED.format(sex)) for c in name})
    converted = subprocess.run(["opencc", "-c", "t2s.json"], input="\n".join(characters) + "\n",
                               capture_output=True, text=True, check=True).stdout.split("\n")
    with open(SIMPLIFIED, "w", encoding="utf-8") as f:
        f.write("# the characters of python-faker-zh_TW-given-*.tsv, Traditional<TAB>Simplified, "
                "converted by OpenCC's t2s.json (scripts/gen_name_tables.py --simplify)\n")
        for traditional, simplified in zip(characters, converted):
            f.write(f"{traditional}\t{simplified}\n")


def add_name(weights, name, weight, dropped):
    kept = [c for c in name if gb2312(c)]
    dropped.update(c for c in name if not gb2312(c))
    for c in kept:
        weights[c] = weights.get(c, 0) + weight / len(kept)


def scaled(weights):
    total = sum(weights.values())
    return {c: w / total for c, w in weights.items()}


def given_weights(dropped):
    simplified = simplifications()
    by_sex = {}
    for sex in SEXES:
        counted = {}
        for name, share in shares(COUNTED.format(sex)):
            add_name(counted, "".join(simplified[c] for c in name), share, dropped)
        picked = {}
        for list_name in HAND_PICKED:
            names = lines(list_name.format(sex))
            for name in names:
                add_name(picked, name, Fraction(1, len(names) * len(HAND_PICKED)), dropped)
        counted, picked = scaled(counted), scaled(picked)
        by_sex[sex] = {c: (counted.get(c, 0) + picked.get(c, 0)) / 2 for c in counted.keys() | picked.keys()}
    either = {c: (by_sex["male"].get(c, 0) + by_sex["female"].get(c, 0)) / 2
              for c in by_sex["male"].keys() | by_sex["female"].keys()}
    return {"either": either, **by_sex}


def table_surnames():
    with open(SURNAME_TABLES, encoding="utf-8") as f:
        source = f.read()
    body = re.search(r"SingleSurnameText =(.*?);", source, re.S).group(1)
    return list(dict.fromkeys("".join(re.findall(r'"(.*?)"', body))))


def surname_weights():
    data = dict(shares(SURNAME_SHARES))
    table = table_surnames()
    known = [s for s in table if s in data]
    floor = [s for s in table if s not in data]
    # One step each for the surnames without a share; the rest by share.
    total = sum(data[s] for s in known)
    rest = Fraction(STEPS - len(floor), STEPS)
    return {**{s: data[s] / total * rest for s in known}, **{s: Fraction(1, STEPS) for s in floor}}


def stepped(weights):
    """Weights in steps of 1/STEPS summing to STEPS, at least one step each: each gets its
    rounded-down share, and the steps left go to the largest remainders (ties by code)."""
    order = sorted(weights, key=gbk_code)
    steps = {c: max(1, int(weights[c] * STEPS)) for c in order}
    left = STEPS - sum(steps.values())
    by_remainder = sorted(order, key=lambda c: (-(weights[c] * STEPS - int(weights[c] * STEPS)), gbk_code(c)))
    if left < 0:
        raise SystemExit("gen_name_tables: more entries than steps")
    for c in by_remainder[:left]:
        steps[c] += 1
    return [(c, steps[c]) for c in order]


def render(tables):
    out = ["// Generated by `python3 scripts/gen_name_tables.py` from data/names/ (see its README):",
           "// given-name characters and single surnames, each a GBK code and its weight in steps of",
           "// 1/32768. Do not edit.",
           "// clang-format off",
           '#include "name_tables.h"',
           "",
           "namespace nickname {",
           "",
           "namespace {"]
    for name, entries, what in tables:
        out.append(f"// {len(entries)} {what}")
        out.append(f"constexpr WeightedCode k{name}Entries[] = {{")
        row = []
        for character, steps in entries:
            row.append(f"{{0x{gbk_code(character):04X}, {steps}}}, ")
            if len(row) == 6:
                out.append("    " + "".join(row).rstrip())
                row = []
        if row:
            out.append("    " + "".join(row).rstrip())
        out.append("};")
    out += ["}  // namespace", ""]
    for name, entries, _ in tables:
        out.append(f"const std::span<const WeightedCode> k{name}{{k{name}Entries}};")
    out += ["", "}  // namespace nickname", ""]
    return "\n".join(out)


def build():
    dropped = set()
    given = given_weights(dropped)
    tables = [("GivenEither", stepped(given["either"]), "characters of given names of either sex"),
              ("GivenMale", stepped(given["male"]), "characters of men's given names"),
              ("GivenFemale", stepped(given["female"]), "characters of women's given names"),
              ("SurnameShares", stepped(surname_weights()), "single surnames by their share of the population")]
    if dropped:
        print(f"gen_name_tables: not in GB2312, dropped: {''.join(sorted(dropped))}", file=sys.stderr)
    return render(tables)


def check(text):
    relative = os.path.relpath(OUTPUT, ROOT)
    try:
        with open(OUTPUT, encoding="utf-8") as f:
            committed = f.read()
    except FileNotFoundError:
        committed = ""
    if committed == text:
        print(f"{relative} is up to date")
        return 0
    diff = list(difflib.unified_diff(committed.splitlines(), text.splitlines(), f"{relative} (committed)",
                                     f"{relative} (regenerated)", lineterm="", n=0))
    print(f"{relative} differs from what the generator makes; run python3 scripts/gen_name_tables.py",
          file=sys.stderr)
    for line in diff[:40]:
        print(line, file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed file instead of writing it")
    parser.add_argument("--simplify", action="store_true", help="write data/names/zh_TW-simplified.tsv with OpenCC first")
    args = parser.parse_args()
    if args.simplify:
        write_simplifications()
    text = build()
    if args.check:
        return check(text)
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {os.path.relpath(OUTPUT, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
