#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo game folder with a sample database and
# starts pack N there (default 2). Usage: scripts/run.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-2}
if [[ ! $n =~ ^[1-7]$ ]]; then
    echo "usage: scripts/run.sh [N]   (N from 1 to 7)" >&2
    exit 2
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" >/dev/null

game=$root/demo/game
mkdir -p "$game"
rm -f "$game/tavrel9.qdb"
sqlite3 "$game/tavrel9.qdb" <"$root/items/tavrel9.sql"
cp "$root/build/rescalo$n" "$game/"
echo "Demo game folder: $game"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "No display: run it under a display server, e.g. 'xvfb-run scripts/run.sh $n'." >&2
    exit 1
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cd "$game"
exec "./rescalo$n"
