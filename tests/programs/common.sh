# Shared by the whole-program tests: a private X display, a fresh game folder, a running pack.
# Usage: source common.sh BINARY_DIR SOURCE_DIR
set -euo pipefail

bin_dir=$1
src_dir=$2
work=$(mktemp -d)
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on the first free display and exports DISPLAY.
start_display() {
    local n
    for n in $(seq 90 140); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        pids+=($!)
        export DISPLAY=:$n
        for _ in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
    done
    fail "no X display could be started"
}

# new_game_folder NAME [with-db]: prints the folder's path.
new_game_folder() {
    local dir=$work/$1
    mkdir -p "$dir"
    if [[ ${2:-} == with-db ]]; then
        sqlite3 "$dir/tavrel9.qdb" <"$src_dir/items/tavrel9.sql"
    fi
    echo "$dir"
}

# start_pack N FOLDER: starts rescaloN in FOLDER; sets PACK_PID and PACK_WID.
start_pack() {
    local n=$1 dir=$2
    (cd "$dir" && exec "$bin_dir/rescalo$n") &
    PACK_PID=$!
    pids+=("$PACK_PID")
    PACK_WID=""
    for _ in $(seq 100); do
        PACK_WID=$(xdotool search --onlyvisible --pid "$PACK_PID" 2>/dev/null | head -n1 || true)
        [[ -n $PACK_WID ]] && break
        sleep 0.1
    done
    [[ -n $PACK_WID ]] || fail "rescalo$n showed no window"
    sleep 0.3 # let the first paint land
}

# screenshot FILE: the whole screen as PNG.
screenshot() {
    import -silent -window root "$1"
}

# drag_pack_onto_target: drags Pack1 of the running pack onto Pack2 and lets the drop land.
drag_pack_onto_target() {
    xdotool mousemove --window "$PACK_WID" 89 188 sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove --window "$PACK_WID" 70 60 sleep 0.1 \
        mousemove --window "$PACK_WID" 86 73 sleep 0.1 mouseup 1
    sleep 0.5
}

# click_at X Y: a click at that place of the running pack's window.
click_at() {
    xdotool mousemove --window "$PACK_WID" "$1" "$2" sleep 0.1 click 1
}

# dump_database FOLDER: the game database of that folder as SQL text.
dump_database() {
    sqlite3 "$1/tavrel9.qdb" .dump
}

# wait_for_end PID LIMIT_MS: waits until the process has ended, at most LIMIT_MS; sets END_MS
# to the milliseconds waited and END_STATUS to its exit status. Fails if it still runs then.
wait_for_end() {
    local pid=$1 limit=$2 start now state
    start=$(date +%s%N)
    while :; do
        now=$(date +%s%N)
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
        [[ -z $state || $state == Z ]] && break
        (((now - start) / 1000000 < limit)) || fail "process $pid still runs after $limit ms"
        sleep 0.005
    done
    END_MS=$(((now - start) / 1000000))
    END_STATUS=0
    wait "$pid" || END_STATUS=$?
}
