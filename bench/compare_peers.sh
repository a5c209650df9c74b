#!/usr/bin/env bash
# Makes 1,000,000 names to /dev/null with nickgen and with the JavaScript peers a user might
# pick instead, in one run on this machine, and prints the rates and ratios.
# Usage: bench/compare_peers.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000000}
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
nickgen=$PWD/build/native/cli/nickgen

peers=$(mktemp -d)
trap 'rm -rf "$peers"' EXIT
(cd "$peers" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund @faker-js/faker better-mock >/dev/null)
cat > "$peers/faker.js" <<'JS'
const { fakerZH_CN } = require('@faker-js/faker');
const fs = require('fs');
const n = Number(process.argv[2]);
const fd = fs.openSync('/dev/null', 'w');
let chunk = [];
for (let i = 0; i < n; i++) {
  chunk.push(fakerZH_CN.person.fullName());
  if (chunk.length === 10000) { fs.writeSync(fd, chunk.join('\n') + '\n'); chunk = []; }
}
fs.writeSync(fd, chunk.join('\n'));
JS
sed -e "s/const { fakerZH_CN } = require('@faker-js\/faker');/const Mock = require('better-mock');/" \
    -e 's/fakerZH_CN.person.fullName()/Mock.Random.cname()/' "$peers/faker.js" > "$peers/better-mock.js"

seconds() { # best of five wall-clock runs of a command
  local best=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    best=$(echo "$start $end ${best:-1e9}" | awk '{d = $2 - $1; print (d < $3 ? d : $3)}')
  done
  echo "$best"
}

t_nickgen=$(seconds "$nickgen" -n "$count" -H single -l 2-3)
t_faker=$(seconds node "$peers/faker.js" "$count")
t_mock=$(seconds node "$peers/better-mock.js" "$count")

awk -v n="$count" -v a="$t_nickgen" -v b="$t_faker" -v c="$t_mock" 'BEGIN {
  printf "%-34s %9s %14s\n", "maker (" n " names)", "seconds", "names/second"
  printf "%-34s %9.3f %14.0f\n", "nickgen -H single -l 2-3", a, n / a
  printf "%-34s %9.3f %14.0f\n", "@faker-js/faker zh_CN fullName", b, n / b
  printf "%-34s %9.3f %14.0f\n", "better-mock Random.cname", c, n / c
  fastest = (b < c ? b : c)
  printf "nickgen / fastest peer: %.1fx (target at least 5x)\n", fastest / a
  printf "nickgen for 1,000,000: %.3f s (target at most 0.15 s)\n", a * 1000000 / n
}'
