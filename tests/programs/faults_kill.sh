#!/usr/bin/env bash
# A program killed in the middle of a save, 200 times at random moments: save_loop saves one
# ship component through the packs' data layer over and over, alternating two sets of values,
# and is killed with SIGKILL 1 to 30 ms after its first save landed. Each time the game's
# database must come back sound, with the record holding all of one set or all of the other
# and every other record and table as it was.
source "$(dirname "$0")/common.sh" "$@"
save_loop=$bin_dir/tests/faults/save_loop
[[ -x $save_loop ]] || fail "save_loop is not built"
kills=${FAULT_KILLS:-200}

dir=$(new_game_folder kill with-db)
cp "$dir/tavrel9.qdb" "$work/before.qdb"
set_a=$(dump_after_sql "$work/before.qdb" \
    "UPDATE Nave SET Estado = 100, Activo = 'S' WHERE Pesquisa = 'CPU1';")
set_b=$(dump_after_sql "$work/before.qdb" \
    "UPDATE Nave SET Estado = 1, Activo = 'N' WHERE Pesquisa = 'CPU1';")

in_a=0 in_b=0 mid_save=0
for round in $(seq "$kills"); do
    coproc saver { cd "$dir" && exec "$save_loop" CPU1; }
    saver_pid=$saver_PID
    pids+=("$saver_pid")
    line=""
    read -r -t 10 line <&"${saver[0]}" || true
    [[ $line == saving ]] || fail "round $round: save_loop did not start saving"
    sleep "0.$(printf '%03d' $((RANDOM % 30 + 1)))"
    kill -KILL "$saver_pid"
    wait "$saver_pid" 2>/dev/null || true

    # A journal left behind means the kill fell inside a save; the next reader rolls it back.
    [[ -e $dir/tavrel9.qdb-journal ]] && mid_save=$((mid_save + 1))
    check_integrity "$dir/tavrel9.qdb" "round $round"
    after=$(dump_database "$dir")
    if [[ $after == "$set_a" ]]; then
        in_a=$((in_a + 1))
    elif [[ $after == "$set_b" ]]; then
        in_b=$((in_b + 1))
    else
        fail "round $round: the database holds neither set:" \
            "$(diff <(echo "$set_a") <(echo "$after") || true)"
    fi
done

echo "$kills kills: $in_a left set A, $in_b left set B; $mid_save fell inside a save"
((mid_save > 0)) || fail "no kill fell inside a save, so none tested one"
echo "$kills passed, 0 failed"
