#!/usr/bin/env bash
# Takes the picture of a pack's window right after the drop, as docs/window.png shows it:
# builds, starts pack N (default 2) on a private X display in a sample game folder, drags the
# pack onto the round screen and cuts the window out of the screen. It plays no sound.
# Usage: scripts/screenshot.sh [N [OUT.png]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-2}
out=$(realpath -m "${2:-$root/docs/window.png}")
if [[ ! $n =~ ^[1-7]$ ]]; then
    echo "usage: scripts/screenshot.sh [N [OUT.png]]   (N from 1 to 7)" >&2
    exit 2
fi
"$root/scripts/build.sh" "$root/build" >/dev/null

source "$root/tests/programs/common.sh" "$root/build" "$root"
export PULSE_SERVER=unix:/nonexistent/pulse/native
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
start_display
dir=$(new_game_folder game with-db)
start_pack "$n" "$dir"
drag_pack_onto_target
mkdir -p "$(dirname "$out")"
window_shot "$out"
echo "$out"
