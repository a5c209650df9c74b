#!/usr/bin/env python3
"""nickgen's lists read from a real pipe ("-"), and the export format written to one (-o -): the
same bytes as through files.

Usage: standard_streams_test.py NICKGEN
"""
import os
import subprocess
import sys
import tempfile

NICKGEN = sys.argv[1]
BASE = ["-p", "王", "-l", "1", "-n", "1000", "--seed", "6"]
failures = []


def run(args, given=None):
    return subprocess.run([NICKGEN, *args], input=given, capture_output=True)


def check(what, condition):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


with tempfile.TemporaryDirectory() as folder:
    lists = {
        "--exclude-names": "# taken\n王伟\n王的\r\n王一\n".encode(),
        "--exclude-words": "\ufeff王小\n的一\n是\n".encode(),
        "--exclude-file": "# none of these\n的一是了我人在\n".encode(),
    }
    for option, text in lists.items():
        path = os.path.join(folder, "list.txt")
        with open(path, "wb") as f:
            f.write(text)
        from_file = run(BASE + [option, path])
        piped = run(BASE + [option, "-"], text)
        check(f"{option} -: exit 0 ({piped.stderr!r})", piped.returncode == 0)
        check(f"{option} -: the bytes {option} FILE gives", piped.stdout == from_file.stdout)
        check(f"{option}: the list was read", from_file.stdout != run(BASE).stdout)
    two = run(BASE + ["--exclude-words", "-", "--exclude-names", "-"], b"")
    check("two lists from standard input: a usage error", two.returncode == 2 and two.stdout == b"")

    path = os.path.join(folder, "out.txt")
    run(BASE + ["-o", path])
    with open(path, "rb") as f:
        exported = f.read()
    piped = run(BASE + ["-o", "-"])
    check("-o -: the export format on standard output", piped.returncode == 0 and piped.stdout == exported)
    check("-o -: GBK, CR LF between nicknames", exported.count(b"\r\n") == 999 and not exported.endswith(b"\r\n"))
    check("-o -: no file named -", not os.path.exists("-"))

if failures:
    sys.exit(f"{len(failures)} failures")
print("standard streams: lists from a pipe and the export format into one give the files' bytes")
