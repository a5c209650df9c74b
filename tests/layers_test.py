#!/usr/bin/env python3
"""The layer check catches what it is for: the tree as it is passes, and on a copy of the source
folders each planted wrong edge fails it, naming the file and the edge.

    python3 tests/layers_test.py SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

root = sys.argv[1]
script = os.path.join(root, "scripts", "check_layers.py")
FOLDERS = ("engine", "platform", "results", "run", "cli", "shell", "assets")


def check(tree):
    return subprocess.run([sys.executable, script, tree], capture_output=True, text=True)


# (file, the line planted at its end, what the check must say of it)
PLANTED = [
    ("engine/text.cpp", '#include "lists.h"', "engine may not use results"),
    ("engine/drawer.cpp", '#include "main_window.h"', "engine may not use shell"),
    ("platform/clock.cpp", '#include "drawer.h"\n#include "pinyin.h"', "platform may not use results"),
    ("results/formats.cpp", '#include "generation.h"', "results may not use run"),
    ("run/generation.cpp", '#include "formats.h"', "run may not use results"),
    ("cli/batch.cpp", '#include "result_rows.h"', "cli may not use run"),
    ("cli/nickgen.cpp", '#include "resource.h"', "cli may not use assets"),
    ("results/lists.cpp", "#include <iconv.h>", "results may not include the system's <iconv.h>"),
    ("engine/random.h", "#include <windows.h>", "engine may not include the system's <windows.h>"),
    ("run/window_draws.cpp", "#include <unistd.h>", "run may not include the system's <unistd.h>"),
    ("cli/main_posix.cpp", "#include <csignal>", "cli may not include the system's <csignal>"),
    ("cli/options.cpp", "#include <sys/stat.h>", "cli may not include the system's <sys/stat.h>"),
    ("cli/plan.cpp", '#include "nowhere.h"', "nowhere.h is in none of the source folders"),
]

passed = check(root)
assert passed.returncode == 0, passed.stderr
with tempfile.TemporaryDirectory() as scratch:
    tree = os.path.join(scratch, "tree")
    for folder in FOLDERS:
        shutil.copytree(os.path.join(root, folder), os.path.join(tree, folder))
    for path, line, says in PLANTED:
        target = os.path.join(tree, path)
        with open(target, encoding="utf-8") as f:
            original = f.read()
        with open(target, "a", encoding="utf-8") as f:
            f.write(line + "\n")
        result = check(tree)
        assert result.returncode == 1, f"{path}: {line} passed the check"
        assert says in result.stderr and path in result.stderr, f"{path}: {line}: {result.stderr}"
        with open(target, "w", encoding="utf-8") as f:
            f.write(original)
    # A header of the same name in two folders: an include would name either.
    shutil.copy(os.path.join(tree, "engine", "text.h"), os.path.join(tree, "results", "text.h"))
    result = check(tree)
    assert result.returncode == 1 and "the header name text.h is also" in result.stderr, result.stderr
    os.remove(os.path.join(tree, "results", "text.h"))
    assert check(tree).returncode == 0, "the copy, mended, passes"
print(f"layers: the tree passes, and {len(PLANTED) + 1} planted wrong edges each fail the check")
