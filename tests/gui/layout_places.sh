#!/usr/bin/env bash
# Writes the main window's layout, as the program's own table has it, for the black-box tests:
# OUT_DIR/places.sh (for bash to source) and OUT_DIR/places.json (for Python), from
# LAYOUT_PLACES_EXE (tests/gui/layout_places.cpp) run under Wine. The tests find them through
# NICKNAME_LAYOUT_PLACES=OUT_DIR. Fails unless both files hold the same controls at the same
# places.
# Usage: layout_places.sh LAYOUT_PLACES_EXE OUT_DIR SOURCE_DIR
set -euo pipefail
exe=$1 out=$2 source_dir=$3
mkdir -p "$out"
for form in bash json; do
  file=$out/places.${form/bash/sh}
  # The console of Wine ends lines with CR LF.
  "$source_dir/scripts/wine-run.sh" "$exe" "--$form" </dev/null | tr -d '\r' >"$file.new"
  mv "$file.new" "$file"
done

bash -c 'set -euo pipefail; source "$1"
         echo "window $window_size"
         for name in "${!place[@]}"; do
           echo "$name ${parent_of[$name]:--} ${place_in_parent[$name]} ${place[$name]}"
         done' - "$out/places.sh" | python3 -c '
import json, sys
layout = json.load(open(sys.argv[1], encoding="utf-8"))
from_json = {"window %(width)d %(height)d" % layout["window"]} | {
    " ".join([name, c["parent"] or "-"] + [str(v) for v in c["place_in_parent"] + c["place"]])
    for name, c in layout["controls"].items()}
from_bash = set(sys.stdin.buffer.read().decode("utf-8").splitlines())
assert from_bash == from_json and len(from_json) > 1, (sorted(from_bash ^ from_json))
print("layout places: %d controls" % len(layout["controls"]))
' "$out/places.json"
