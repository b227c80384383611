#!/usr/bin/env bash
# Each pack program used as a player uses it, on a private X display and a private sound
# server: hover the pack, drag it onto the round screen, click "ACTIVAR", click "SAIR".
# Checked from outside only: the game's database (exactly the item's fields of exactly the
# item's record change), the screen (the animation shows and moves where Picture1 lies and
# nowhere else, the item's category caption turns blue), the sound server (a sound after the
# drop and after "ACTIVAR"; "SAIR" cuts its click off as the program ends, so that one is
# only reported) and the exit status. Each pack is then started once more, dropped, and
# closed by its window's close button once the drop's sound is over: the close plays nothing,
# opens no playback stream and leaves the database as it was. Then one pack in a folder
# without the game's database: it runs through the same use and touches no file.
# Usage: acceptance.sh BINARY_DIR SOURCE_DIR [N... | elsewhere]: those packs in the game's
# folder, or the pack outside it; all of them when none is named.
source "$(dirname "$0")/common.sh" "$@"
start_display

# Places on the window, in pixels of its client area.
pack_at=(89 188)
activar_at=(384 190)
sair_at=(440 326)
picture1_visible=178x140+0+3       # the strip cell inside Picture1's border, left of x=0 cut
picture1_rect="0,2 178,143"        # all of Picture1 that lies on the window, border included
label4_area=158x37+293+76
caption_area=([1]=79x13+2+297 [2]=79x13+99+297 [3]=79x13+203+298)
drop_sound_ns=3200000000           # the drop sound plays this long unless cut off

# --- Sound: a private PulseAudio server, so that no other test's sound is heard here ------

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
sound=on
"$src_dir/scripts/start-pulseaudio.sh" 2>"$work/pulse.err" || true
if ! pactl info >/dev/null 2>&1; then
    sound=off
    echo "SKIPPED: every sound check: no PulseAudio server could start here" \
        "($(tr '\n' ' ' <"$work/pulse.err"))"
fi

listeners=()
stop_sound_server() {
    local pid pidfile=$XDG_RUNTIME_DIR/pulse/pid
    for pid in "${listeners[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [[ -f $pidfile ]]; then kill "$(cat "$pidfile")" 2>/dev/null || true; fi
}
trap 'stop_sound_server; cleanup' EXIT

now_ns() { echo $(($(now_us) * 1000)); }

recording=$work/sound.raw
streams=$work/streams.txt
if [[ $sound == on ]]; then
    # Every sample the null sink plays, for the whole run, and every playback stream opened.
    parec -d @DEFAULT_MONITOR@ --format=s16le --rate=44100 --channels=1 --latency-msec=5 \
        --raw >"$recording" 2>/dev/null &
    listeners+=($!)
    stdbuf -oL pactl subscribe >"$streams" 2>/dev/null &
    listeners+=($!)
    for _ in $(seq 50); do
        [[ -s $recording ]] && break
        pause 0.1
    done
    [[ -s $recording ]] || fail "the null sink's monitor gives no data"
    # The wall-clock instant of the recording's first sample.
    recording_origin_ns=$(($(now_ns) - $(stat -c %s "$recording") * 1000000000 / 88200))
fi

# sound_level FROM_NS TO_NS: the RMS amplitude (0 to 1) that the sink played in that span.
sound_level() {
    local from=$(($1 - recording_origin_ns)) to=$(($2 - recording_origin_ns))
    local need=$((to * 88200 / 1000000000))
    for _ in $(seq 100); do
        (($(stat -c %s "$recording") >= need)) && break
        pause 0.05
    done
    sox -t raw -r 44100 -e signed -b 16 -c 1 "$recording" -n \
        trim "$(printf '%d.%09d' $((from / 1000000000)) $((from % 1000000000)))" \
        "$(printf '%d.%09d' $(((to - from) / 1000000000)) $(((to - from) % 1000000000)))" \
        stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'
}

# expect_sound WHAT FROM_NS TO_NS and expect_silence WHAT FROM_NS TO_NS.
expect_sound() {
    local level
    level=$(sound_level "$2" "$3")
    awk -v l="$level" 'BEGIN { exit !(l > 0.01) }' || fail "$1: no sound heard (RMS $level)"
    echo "$1: sound heard, RMS $level"
}
expect_silence() {
    local level
    level=$(sound_level "$2" "$3")
    awk -v l="$level" 'BEGIN { exit !(l < 0.001) }' ||
        fail "$1: sound where none belongs (RMS $level)"
}

streams_opened() { grep -c "Event 'new' on sink-input" "$streams" || true; }

# pack_clients: the sound server's numbers for the running pack's connections.
pack_clients() {
    pactl list clients | awk -v pid="\"$PACK_PID\"" '
        /^Client #/ { client = substr($2, 2) }
        $1 == "application.process.id" && $3 == pid { print client }'
}

# wait_until_server_dropped WHAT CLIENT...: waits until the server has reported the end of
# each of those connections. It reports that after all else it did for them, so from then on
# the events it reported are all there is to count.
wait_until_server_dropped() {
    local what=$1 client
    shift
    for client; do
        wait_until 5000 "$what: the sound server never dropped the pack's connection" \
            grep -q "Event 'remove' on client #$client\$" "$streams"
    done
}

# expect_new_stream WHAT COUNT: a playback stream opened since streams_opened said COUNT.
expect_new_stream() {
    for _ in $(seq 20); do
        (($(streams_opened) > $2)) && return 0
        pause 0.05
    done
    fail "$1: no playback stream opened"
}

# --- Screen --------------------------------------------------------------------------------

# The nine cells of the animation strip, as much of each as Picture1 shows on the window, as
# 8-bit PPM: the same pixels make the same bytes, so one cmp tells a match.
for cell in $(seq 0 8); do
    convert "$src_dir/assets/art/spoolstrip.bmp" \
        -crop "178x140+$((cell % 3 * 194 + 16))+$((cell / 3 * 140))" +repage -depth 8 \
        "ppm:$work/cell$cell.ppm"
done

# differing_pixels A B: how many pixels differ between two images of one size.
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null || true
}

# cell_shown SHOT: the strip cell that Picture1 shows in a window shot, or "none".
cell_shown() {
    convert "$1" -crop "$picture1_visible" +repage -depth 8 "ppm:$work/picture1.ppm"
    for cell in $(seq 0 8); do
        if cmp -s "$work/picture1.ppm" "$work/cell$cell.ppm"; then
            echo "$cell"
            return
        fi
    done
    echo none
}

# blue_pixels SHOT AREA: pixels of pure-ish blue inside AREA (WxH+X+Y).
blue_pixels() {
    convert "$1" -crop "$2" +repage txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
        awk '$1 <= 60 && $2 <= 60 && $3 >= 200 { n++ } END { print n + 0 }'
}

# expect_status_change WHAT SHOT_BEFORE SHOT_AFTER: the status line differs between shots.
expect_status_change() {
    convert "$2" -crop "$label4_area" +repage "$work/status-before.png"
    convert "$3" -crop "$label4_area" +repage "$work/status-after.png"
    [[ $(differing_pixels "$work/status-before.png" "$work/status-after.png") != 0 ]] ||
        fail "$1: the status line did not change"
}

# without_picture1 SHOT OUT: the shot with Picture1's place blacked out.
without_picture1() {
    convert "$1" -fill black -draw "rectangle $picture1_rect" "$2"
}

# --- One use of a pack ---------------------------------------------------------------------

# use_pack N FOLDER: starts rescaloN in FOLDER, then hover, drag, "ACTIVAR" and "SAIR" with
# the screen and sound checks along the way. Ends once the program has ended with status 0.
use_pack() {
    local n=$1 dir=$2 name=rescalo$1 shots=$work/shots$1 kind=${item_kind[$1]}
    mkdir -p "$shots"
    start_pack "$n" "$dir"
    local quiet_from
    quiet_from=$(now_ns)

    window_shot "$shots/start.png"
    [[ $(cell_shown "$shots/start.png") == none ]] || fail "$name: Picture1 shows before the drop"
    for k in 1 2 3; do
        [[ $(blue_pixels "$shots/start.png" "${caption_area[$k]}") == 0 ]] ||
            fail "$name: caption $k is blue before the drop"
    done

    # Hovering the pack puts its hint on the status line.
    area_shot "$label4_area" "$shots/start-status.ppm"
    xdotool mousemove --window "$PACK_WID" "${pack_at[@]}"
    wait_until 5000 "$name, hovering the pack: the status line did not change" \
        area_changed "$shots/start-status.ppm" "$label4_area"
    window_shot "$shots/hover.png"
    expect_status_change "$name, hovering the pack" "$shots/start.png" "$shots/hover.png"

    local drag_from drag_to opened_before=0
    if [[ $sound == on ]]; then opened_before=$(streams_opened); fi
    drag_from=$(now_ns)
    drag_pack_onto_target
    drag_to=$(now_ns)

    # Two shots at least a tick apart: the animation shows strip cells where Picture1 lies,
    # moves there and nowhere else, and the item's category caption alone is blue.
    local first second attempt
    for attempt in $(seq 8); do
        window_shot "$shots/dropped-a.png"
        pause 0.35
        window_shot "$shots/dropped-b.png"
        first=$(cell_shown "$shots/dropped-a.png")
        second=$(cell_shown "$shots/dropped-b.png")
        # A shot taken while the window repaints can catch half a frame, and on a busy
        # machine a tick can come late or the shots nine ticks apart: take the pair again.
        [[ $first != none && $second != none && $first != "$second" ]] && break
    done
    [[ $first != none ]] || fail "$name: after the drop Picture1 shows no cell of the strip"
    [[ $second != none ]] || fail "$name: a tick later Picture1 shows no cell of the strip"
    [[ $first != "$second" ]] || fail "$name: the animation stands still on cell $first"
    without_picture1 "$shots/dropped-a.png" "$shots/rest-a.png"
    without_picture1 "$shots/dropped-b.png" "$shots/rest-b.png"
    local moved
    moved=$(differing_pixels "$shots/rest-a.png" "$shots/rest-b.png")
    [[ $moved == 0 ]] || fail "$name: $moved pixels outside Picture1 changed between two ticks"
    for k in 1 2 3; do
        local blue
        blue=$(blue_pixels "$shots/dropped-a.png" "${caption_area[$k]}")
        if [[ $k == "$kind" ]]; then
            ((blue >= 10)) || fail "$name: the active caption $k is not blue ($blue blue pixels)"
        else
            [[ $blue == 0 ]] || fail "$name: the inactive caption $k has $blue blue pixels"
        fi
    done
    expect_status_change "$name, the drop" "$shots/hover.png" "$shots/dropped-a.png"

    if [[ $sound == on ]]; then
        expect_silence "$name before the drop" "$quiet_from" "$drag_from"
        # The drop has landed by drag_to, so its sound has begun.
        expect_sound "$name after the drop" "$drag_from" $((drag_to + 300000000))
        expect_new_stream "$name, the drop" "$opened_before"
    fi

    # "ACTIVAR" once the drop's sound is over, so that the click's own sound stands alone.
    # The sound began by drag_to; the margin allows for a sound server that falls behind
    # on a busy machine.
    local quiet_again=$((drag_to + drop_sound_ns + 800000000))
    while (($(now_ns) < quiet_again + 400000000)); do pause 0.05; done
    local click_from click_to
    click_from=$(now_ns)
    click_at "${activar_at[@]}"
    click_to=$(($(now_ns) + 500000000))
    pause 0.8
    window_shot "$shots/activated.png"
    expect_status_change "$name, the activation" "$shots/dropped-a.png" "$shots/activated.png"
    if [[ $sound == on ]]; then
        expect_silence "$name once the drop's sound is over" "$quiet_again" "$click_from"
        expect_sound "$name after the click on ACTIVAR" "$click_from" "$click_to"
    fi

    local sair_from clients=()
    if [[ $sound == on ]]; then
        opened_before=$(streams_opened)
        mapfile -t clients < <(pack_clients)
    fi
    sair_from=$(now_ns)
    click_at "${sair_at[@]}"
    wait_for_end "$PACK_PID" 3000
    [[ $END_STATUS == 0 ]] || fail "$name ended with status $END_STATUS"
    if [[ $sound == on ]]; then
        expect_silence "$name once the click on ACTIVAR is over" "$click_to" "$sair_from"
        # The program ends at once and stops the click as it ends, so the sink plays none of
        # it, and whether the stream even reaches the sound server is a race with the end.
        # Reported, not required.
        local reached=no
        wait_until_server_dropped "$name" "${clients[@]}"
        (($(streams_opened) > opened_before)) && reached=yes
        echo "NOTE: $name, the click on SAIR: cut off by the end (stream reached the server:" \
            "$reached; RMS heard: $(sound_level "$sair_from" "$(now_ns)"))"
    fi
    echo "$name: drop showed cells $first then $second; exited with status 0 after $END_MS ms"
}

# favour_sound_player WHAT: makes the running pack's sound player take up every request the
# moment it is made: the whole program on one processor, its "sound player" thread at a
# real-time priority, so that the thread's wake-up preempts the window's thread. A sound
# that the end replaces at once with a stop is then still started, and its playback stream
# reaches the server every time instead of now and then.
favour_sound_player() {
    local player processor
    # A thread may end while its name is read.
    player=$(grep -lxs "sound player" "/proc/$PACK_PID/task/"*/comm | cut -d/ -f5 || true)
    [[ -n $player ]] || fail "$1: the pack runs no thread named \"sound player\""
    processor=$(ps -o psr= -p "$PACK_PID")
    taskset -a -p -c "${processor// /}" "$PACK_PID" >/dev/null ||
        fail "$1: the pack could not be held to one processor"
    chrt -f -p 1 "$player" 2>/dev/null ||
        echo "NOTE: $1: no real-time priority here, so a sound cut off by the end shows only" \
            "now and then"
}

# close_after_drop N FOLDER: starts rescaloN in FOLDER, drops the pack and, once the drop's
# sound is over, closes the window by its close button. The program must end at once with
# status 0 and, unlike "SAIR", without a sound of its own: the sink plays nothing from the
# close on, and no playback stream is opened for it.
close_after_drop() {
    local n=$1 dir=$2 name="rescalo$1, closed after the drop" opened=0 drag_to clients=()
    start_pack "$n" "$dir"
    if [[ $sound == on ]]; then opened=$(streams_opened); fi
    drag_pack_onto_target
    drag_to=$(now_ns)
    local quiet=$((drag_to + drop_sound_ns + 800000000)) close_from
    if [[ $sound == on ]]; then
        expect_new_stream "$name, the drop" "$opened"
        while (($(now_ns) < quiet + 400000000)); do pause 0.05; done
        opened=$(streams_opened)
        mapfile -t clients < <(pack_clients)
        ((${#clients[@]})) || fail "$name: the pack has no connection to the sound server"
        favour_sound_player "$name"
    fi
    close_from=$(now_ns)
    end_pack_by closed
    wait_for_end "$PACK_PID" 3000
    [[ $END_STATUS == 0 ]] || fail "$name: ended with status $END_STATUS"
    if [[ $sound == on ]]; then
        expect_silence "$name, once the drop's sound is over" "$quiet" "$close_from"
        # Long enough for a click, which lasts 230 ms, to have been heard.
        expect_silence "$name, the close" "$close_from" $(($(now_ns) + 500000000))
        wait_until_server_dropped "$name" "${clients[@]}"
        (($(streams_opened) == opened)) ||
            fail "$name: the close opened a playback stream, a sound played as the program ended"
    fi
    echo "$name: silent, no playback stream; exited with status 0 after $END_MS ms"
}

# --- The seven packs in the game's folder --------------------------------------------------

passed=0
for n in "${test_packs[@]}"; do
    [[ $n == elsewhere ]] && continue
    dir=$(new_game_folder "game$n" with-db)
    cp "$dir/tavrel9.qdb" "$work/before$n.qdb"
    before=$(dump_database "$dir")
    expected=$(dump_after_sql "$work/before$n.qdb" "$(item_update "$n")")
    [[ $expected != "$before" ]] || fail "rescalo$n: the sample already holds the item's values"

    use_pack "$n" "$dir"

    check_integrity "$dir/tavrel9.qdb" "rescalo$n"
    after=$(dump_database "$dir")
    [[ $after == "$expected" ]] || fail "rescalo$n: the database is not the sample with only" \
        "the item's fields changed:$(diff <(echo "$expected") <(echo "$after") || true)"
    echo "rescalo$n: $(item_update "$n") and nothing else"

    close_after_drop "$n" "$dir"
    [[ $(dump_database "$dir") == "$expected" ]] ||
        fail "rescalo$n: the close changed the database"
    passed=$((passed + 1))
done

# --- A pack started outside the game's folder ----------------------------------------------

if [[ $# == 2 || " ${test_packs[*]} " == *" elsewhere "* ]]; then
    dir=$(new_game_folder elsewhere)
    echo "not the game's folder" >"$dir/notes.txt"
    before=$(folder_listing "$dir")
    use_pack 5 "$dir"
    [[ ! -e $dir/tavrel9.qdb ]] || fail "rescalo5 created tavrel9.qdb outside the game's folder"
    [[ $(folder_listing "$dir") == "$before" ]] || fail "rescalo5 touched the folder it ran in:" \
        "$(diff <(echo "$before") <(folder_listing "$dir") || true)"
    echo "rescalo5 without a database: ran through and touched no file"
    passed=$((passed + 1))
fi

if [[ $sound == on ]]; then
    echo "$passed passed, 0 failed"
else
    echo "$passed passed, 0 failed, 1 skipped"
fi
