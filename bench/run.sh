#!/usr/bin/env bash
# Runs every benchmark in one go, each against its floor, and prints their figures: start-up
# against a bare Qt window, the activation against the bare SQLite UPDATE (sample and
# million-record databases), processor time while animating, and how long a sound request
# takes to return. Not part of the test verdict. docs/benchmarks.md reads these figures.
# Usage: bench/run.sh [ROUNDS]   (start-up runs per program, default 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-15}
build=$root/build
"$root/scripts/build.sh" "$build" >/dev/null

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    # The sound server, only when this run started it.
    [[ -s $work/pulse.pid ]] && kill "$(cat "$work/pulse.pid")" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# bench_sound measures with this machine's audio output as well as without one.
"$root/scripts/start-pulseaudio.sh" "$work/pulse.pid"

echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1)," \
    "$(free -g | awk '/^Mem:/ {print $2}') GiB"
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"), $(git -C "$root" rev-parse --short HEAD)"

echo
echo "== start-up (exec to window on the screen; peak memory)"
# A private X server on a free display it picks itself; a black root (-br), so the start-up
# probe can tell a window that shows its picture from one that shows nothing yet.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp -br 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
game=$work/game
mkdir -p "$game"
sqlite3 "$game/tavrel9.qdb" <"$root/items/tavrel9.sql"
packs=()
for n in 1 2 3 4 5 6 7; do packs+=("$build/rescalo$n"); done
"$build/bench/bench_startup" "$rounds" "$game" "$build/bench/bare_window" \
    "$build/bench/bare_window --labels" "${packs[@]}"

echo
echo "== activation through the window against the bare UPDATE"
"$build/bench/bench_activation"

echo
echo "== data layer's activation against the bare UPDATE"
"$build/bench/bench_database"

echo
echo "== processor time while animating (rescalo2, 10 s per figure)"
bash "$root/bench/bench_animation.sh" "$build" "$root" 2 10

echo
echo "== sound request return time"
"$build/bench/bench_sound"
