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
