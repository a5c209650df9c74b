#!/usr/bin/env bash
# The program's main job: installs what the machine lacks, builds, and makes nicknames with
# nickgen. Arguments go to nickgen (default: ten nicknames with a single surname).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native --target nickgen >/dev/null
if [ $# -eq 0 ]; then set -- -n 10 -H single; fi
exec build/native/cli/nickgen "$@"
