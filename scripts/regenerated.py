"""What the table generators share: files made anew, compared with the committed ones or written."""

import difflib
import os
import sys


def check(outputs, root, command):
    """Compares each file's text with the committed one; 1 with the differences when one differs."""
    status = 0
    for path, text in outputs.items():
        relative = os.path.relpath(path, root)
        try:
            with open(path, encoding="utf-8") as f:
                committed = f.read()
        except FileNotFoundError:
            committed = ""
        if committed == text:
            print(f"{relative} is up to date")
            continue
        status = 1
        print(f"{relative} differs from what the generator makes; run {command}", file=sys.stderr)
        diff = difflib.unified_diff(committed.splitlines(), text.splitlines(), f"{relative} (committed)",
                                    f"{relative} (regenerated)", lineterm="", n=0)
        for line in list(diff)[:40]:
            print(line, file=sys.stderr)
    return status


def write(outputs, root):
    for path, text in outputs.items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {os.path.relpath(path, root)}")
