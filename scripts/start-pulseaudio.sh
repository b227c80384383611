#!/usr/bin/env bash
# Starts a PulseAudio server with a null sink for the playback tests, unless one already
# answers. Never fails: without a server those tests skip and say why.
# Usage: start-pulseaudio.sh [PID_FILE]: when it starts a server that answers, it writes the
# server's process id to PID_FILE, so that the caller can stop what it started and leave alone
# a server that was there before (no file then). The server runs until it is stopped.
# The clients must see the same XDG_RUNTIME_DIR; scripts/test.sh exports it before this runs.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
pid_file=${1:-}

command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1 || {
    echo "start-pulseaudio: pulseaudio or pactl missing; playback tests will skip" >&2
    exit 0
}
pactl info >/dev/null 2>&1 && exit 0

# A server this script started and has not handed over ends with it: when it never answers,
# or when this script is interrupted while it waits.
started=""
stop_unanswered() {
    [[ -n $started ]] || return 0
    kill "$started" 2>/dev/null || true
    [[ -z $pid_file ]] || rm -f "$pid_file"
}
trap stop_unanswered EXIT
trap 'exit 1' INT TERM HUP

# -D returns once the server has started and written its process id.
if pulseaudio -D -n --exit-idle-time=-1 --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" \
    -L module-native-protocol-unix \
    -L "module-null-sink sink_name=test_null rate=44100 channels=2" >/dev/null 2>&1; then
    started=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
    # Written at once, so that a caller interrupted while this waits still knows what to stop.
    [[ -z $pid_file || -z $started ]] || echo "$started" >"$pid_file"
fi
for _ in $(seq 50); do
    if pactl info >/dev/null 2>&1; then
        started=""
        exit 0
    fi
    sleep 0.1
done
echo "start-pulseaudio: no server answers (see $XDG_RUNTIME_DIR/pulse.log); playback tests will skip" >&2
exit 0
