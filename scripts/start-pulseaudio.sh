#!/usr/bin/env bash
# Starts a PulseAudio server with a null sink for the playback tests, unless one already
# answers. Never fails: without a server those tests skip and say why.
# The clients must see the same XDG_RUNTIME_DIR; scripts/test.sh exports it before this runs.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true

command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1 || {
    echo "start-pulseaudio: pulseaudio or pactl missing; playback tests will skip" >&2
    exit 0
}
pactl info >/dev/null 2>&1 && exit 0

pulseaudio -D -n --exit-idle-time=-1 --log-target=file:"$XDG_RUNTIME_DIR/pulse.log" \
    -L module-native-protocol-unix \
    -L "module-null-sink sink_name=test_null rate=44100 channels=2" >/dev/null 2>&1 || true
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && exit 0
    sleep 0.1
done
echo "start-pulseaudio: no server answers (see $XDG_RUNTIME_DIR/pulse.log); playback tests will skip" >&2
exit 0
