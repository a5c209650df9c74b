#!/usr/bin/env python3
"""nickgen's row formats read back by standard parsers: Python's csv and json modules.

Usage: formats_test.py NICKGEN
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

NICKGEN = sys.argv[1]
failures = []


def run(*args, ok=True):
    done = subprocess.run([NICKGEN, *args], capture_output=True)
    if ok and done.returncode != 0:
        raise SystemExit(f"nickgen {' '.join(args)} failed: {done.stderr!r}")
    return done


def check(what, condition):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


PREFIX, SUFFIX = 'a,"b', "x\ny"  # a comma and a quote; a line break
COUNT = "300"

# CSV, UTF-8 and GBK, with readings: the header, every row back whole, the ids in order.
for encoding in ("utf-8", "gbk"):
    out = run("-n", COUNT, "-p", PREFIX, "-s", SUFFIX, "-l", "1-3", "--pinyin", "--format", "csv",
              "-e", encoding, "--seed", "4").stdout
    check(f"csv {encoding}: CR LF after every row", out.count(b"\r\n") == int(COUNT) + 1 and out.endswith(b"\r\n"))
    rows = list(csv.reader(io.StringIO(out.decode(encoding), newline="")))
    check(f"csv {encoding}: header", rows[0] == ["id", "nickname", "pinyin"])
    body = rows[1:]
    check(f"csv {encoding}: {COUNT} rows", len(body) == int(COUNT))
    check(f"csv {encoding}: ids from 1", [r[0] for r in body] == [str(i) for i in range(1, int(COUNT) + 1)])
    check(f"csv {encoding}: prefix and suffix kept whole",
          all(r[1].startswith(PREFIX) and r[1].endswith(SUFFIX) for r in body))
    check(f"csv {encoding}: a reading for every row", all(r[2] for r in body))

# The same nicknames as the text format gives.
text = run("-n", COUNT, "-l", "1-3", "--seed", "4", "-H", "common").stdout.decode().split("\n")[:-1]
rows = list(csv.reader(io.StringIO(run("-n", COUNT, "-l", "1-3", "--seed", "4", "-H", "common", "--format",
                                       "csv").stdout.decode(), newline="")))
check("csv: the text format's nicknames", [r[1] for r in rows[1:]] == text)

# JSON lines: escapes where JSON needs them, always UTF-8.
JPREFIX, JSUFFIX = 'q"\\', "\t\n\x01"
out = run("-n", COUNT, "-p", JPREFIX, "-s", JSUFFIX, "--pinyin=ascii", "--format", "jsonl", "--seed", "5").stdout
lines = out.decode("utf-8").split("\n")
check("jsonl: one object a line", lines[-1] == "" and len(lines) == int(COUNT) + 1)
objects = [json.loads(line) for line in lines[:-1]]
check("jsonl: keys", all(list(o) == ["id", "nickname", "pinyin"] for o in objects))
check("jsonl: ids", [o["id"] for o in objects] == list(range(1, int(COUNT) + 1)))
check("jsonl: prefix and suffix", all(o["nickname"].startswith(JPREFIX) and o["nickname"].endswith(JSUFFIX)
                                      for o in objects))
check("jsonl: ascii readings", all(o["pinyin"].isascii() for o in objects))
check("jsonl: refused in GBK", run("--format", "jsonl", "-e", "gbk", ok=False).returncode == 2)

# TSV: ID, nickname and reading, tab-separated; a tab or line break in a suffix is refused.
out = run("-n", COUNT, "-H", "single", "--pinyin", "--format", "tsv", "--seed", "6").stdout.decode()
fields = [line.split("\t") for line in out.split("\n")[:-1]]
check("tsv: three fields", all(len(f) == 3 for f in fields) and len(fields) == int(COUNT))
check("tsv: --numbered is tsv", run("-n", "5", "--numbered", "--seed", "1").stdout ==
      run("-n", "5", "--format", "tsv", "--seed", "1").stdout)
check("tsv: a line break refused", run("--format", "tsv", "-s", "a\nb", ok=False).returncode == 2)

# -o with --format writes that format to the file.
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "rows.csv")
    run("-n", COUNT, "--format", "csv", "--pinyin", "-o", path, "--seed", "7")
    with open(path, "rb") as f:
        written = f.read()
    check("-o --format csv: the bytes standard output gets",
          written == run("-n", COUNT, "--format", "csv", "--pinyin", "--seed", "7").stdout)

print(f"{len(failures)} failed" if failures else "formats: every check passed")
sys.exit(1 if failures else 0)
