#!/usr/bin/env bash
# Configures and builds the project into a build folder. Usage: build.sh [DIR [cmake args]]
# It configures every time, so that the arguments given always hold (a folder once configured
# without them would otherwise keep its old settings); with nothing changed that is quick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
