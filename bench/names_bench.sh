#!/usr/bin/env bash
# What names that read as people's cost nickgen, in one run on this machine: COUNT nicknames to a
# pipe with a surname by population share and one or two characters of men's given names
# (-H single --surnames population --chars male -l 1-2), against -H single -l 2-3, the two taking
# turns within each of ROUNDS rounds; the median ratio is the result. Beside them, the machine's
# floor: cat of the same bytes.
# Usage: bench/names_bench.sh [COUNT] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
versus "$PWD/build/native/cli/nickgen" "${1:-1000000}" "${2:-7}" names -- \
  -H single --surnames population --chars male -l 1-2
