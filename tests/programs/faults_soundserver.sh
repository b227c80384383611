#!/usr/bin/env bash
# A sound server that takes the connection and never answers (PULSE_SERVER points at a
# listener of the test's own). A Hospital pack and an Oficina pack must work as without
# sound, and promptly: the window goes on repainting after the drop, "ACTIVAR" edits the
# item's record, and "SAIR" or the close button end the program at once with status 0. The
# programs print nothing about the sound.
source "$(dirname "$0")/common.sh" "$@"
silentserver=$bin_dir/tests/support/silentsoundserver
[[ -x $bin_dir/tests/programs/closewindow ]] || fail "closewindow is not built"
[[ -x $silentserver ]] || fail "silentsoundserver is not built"

# A runtime folder of the test's own, where no other sound server can be found either.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=$work/silent-pulse
"$silentserver" "$socket" &
pids+=($!)
export PULSE_SERVER=unix:$socket

limit_ms=3000 # a client of a server that never answers is kept some 30 s at a time
animation_area=178x140+0+3 # Picture1's strip cell, which changes on every tick after the drop

database_is() {
    [[ $(dump_database "$1") == "$2" ]]
}

# run_pack N END: one use of pack N, ended by END (sair or closed), on an X display and in a
# folder of its own, so that the four uses run side by side. Run it in a subshell.
run_pack() {
    local n=$1 end=$2 name="rescalo$1 ($2)" dir expected errors
    work=$work/$n-$end
    mkdir "$work"
    pids=()
    trap cleanup EXIT
    failures_end_this_shell
    start_display
    dir=$(new_game_folder game with-db)
    expected=$(dump_after_sql "$dir/tavrel9.qdb" "$(item_update "$n")")
    errors=$work/errors.txt
    start_pack "$n" "$dir" 2>"$errors"

    drag_pack_onto_target
    # Only a window that repaints shows the animation move on.
    area_shot "$animation_area" "$work/cell.ppm"
    wait_until "$limit_ms" "$name: the window stopped repainting after the drop" \
        area_changed "$work/cell.ppm" "$animation_area"

    click_at 384 190 # ACTIVAR
    wait_until "$limit_ms" "$name: ACTIVAR did not edit the item's record" \
        database_is "$dir" "$expected"

    end_pack_by "$end"
    wait_for_end "$PACK_PID" "$limit_ms"
    [[ $END_STATUS == 0 ]] || fail "$name ended with status $END_STATUS"
    database_is "$dir" "$expected" || fail "$name: the end changed the database"
    [[ ! -s $errors ]] || fail "$name printed: $(cat "$errors")"
    echo "$name: drop, ACTIVAR and the end answered; ended with status 0 after $END_MS ms"
}

wait_until 2000 "the silent sound server did not start" test -S "$socket"
uses=()
for n in 2 1; do # a Hospital pack and an Oficina pack
    for end in sair closed; do
        (run_pack "$n" "$end") &
        uses+=($!)
        pids+=($!)
    done
done
failed=0
for use in "${uses[@]}"; do
    wait "$use" || failed=$((failed + 1))
done
echo "$((${#uses[@]} - failed)) passed, $failed failed"
((failed == 0))
