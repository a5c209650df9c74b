#!/usr/bin/env bash
# What nicknames made of words cost nickgen, in one run on this machine: COUNT nicknames to a pipe
# with a single surname and a body of words of 2 to 6 characters (-H single --body words -l 2-6),
# against -H single -l 2-3, the two taking turns within each of ROUNDS rounds; the median ratio is
# the result. Beside them, the machine's floor: cat of the same bytes.
# Usage: bench/word_bodies_bench.sh [COUNT] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timing.sh
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
versus "$PWD/build/native/cli/nickgen" "${1:-1000000}" "${2:-7}" words -- -H single --body words -l 2-6
