#!/usr/bin/env python3
"""The layer check: every include of the source folders follows the documented layers.

    python3 scripts/check_layers.py [ROOT]

The layers (docs/architecture.md): engine -> platform -> results and run -> shell and cli, each
folder using only those before it (run and results beside each other, neither using the other;
cli uses results, not run; the window's resources in assets/ are the shell's). An include of a
project header is an edge from the including file's folder to the folder that holds the header;
every edge must be allowed. Header names are unique across the folders, so that an include names
one file. The system sits behind platform/: outside it and the window itself, no file includes a
system header.

Prints each wrong edge as FILE:LINE and exits 1 when there is one, 0 when there is none.
"""

import os
import re
import sys

# The folders of the sources, each with the folders it may include from (itself included).
ALLOWED = {
    "engine": {"engine"},
    "platform": {"platform", "engine"},
    "results": {"results", "platform", "engine"},
    "run": {"run", "platform", "engine"},
    "cli": {"cli", "results", "platform", "engine"},
    "shell": {"shell", "assets", "run", "results", "platform", "engine"},
}
# Folders whose headers the others may name, besides the source folders.
HEADER_ONLY = ("assets",)
# What only platform/ and the window may include: the operating system's own interfaces.
SYSTEM_HEADERS = re.compile(
    r"(windows|winbase|winuser|wincon|io|process|psapi|bcrypt|shlobj|commctrl|commdlg|unistd|fcntl|signal|csignal|"
    r"iconv|dlfcn|termios|pthread|x86intrin)\.h$|^csignal$|^sys/")
SYSTEM_ALLOWED = {"platform", "shell"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sources(root, folder):
    path = os.path.join(root, folder)
    for name in sorted(os.listdir(path)):
        if name.endswith((".h", ".cpp")):
            yield os.path.join(folder, name)


def check(root):
    owner = {}  # header name -> folder
    problems = []
    for folder in list(ALLOWED) + list(HEADER_ONLY):
        for path in sources(root, folder):
            name = os.path.basename(path)
            if name.endswith(".h"):
                if name in owner:
                    problems.append(f"{path}: the header name {name} is also {owner[name]}/{name}")
                owner[name] = folder
    for folder, allowed in ALLOWED.items():
        for path in sources(root, folder):
            with open(os.path.join(root, path), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quoted, name = m.group(1) == '"', m.group(2)
                    if quoted:
                        target = owner.get(os.path.basename(name))
                        if target is None:
                            problems.append(f"{path}:{number}: {name} is in none of the source folders")
                        elif target not in allowed:
                            problems.append(f"{path}:{number}: {folder} may not use {target} ({name})")
                    elif SYSTEM_HEADERS.search(name) and folder not in SYSTEM_ALLOWED:
                        problems.append(f"{path}:{number}: {folder} may not include the system's <{name}>: "
                                        "the system sits behind platform/")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layers (docs/architecture.md)", file=sys.stderr)
        return 1
    print("check_layers: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
