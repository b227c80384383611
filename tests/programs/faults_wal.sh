#!/usr/bin/env bash
# A game database in WAL mode, where a commit first lands in tavrel9.qdb-wal beside the file.
# rescalo2 is dropped and activated, then ended by a click on "SAIR" or by its window's close
# button. The end must fold the journal back into the file: no -wal or -shm file is left, and
# a copy of tavrel9.qdb alone holds the item's new value. In the default rollback mode the
# folder must hold the same files after the end as before the start.
source "$(dirname "$0")/common.sh" "$@"
start_display
[[ -x $bin_dir/tests/programs/closewindow ]] || fail "closewindow is not built"
checked=0

for mode in wal delete; do
    for end in sair closed; do
        name="rescalo2 ($mode journal, ended by $end)"
        dir=$(new_game_folder "$mode-$end" with-db)
        [[ $(sqlite3 "$dir/tavrel9.qdb" "PRAGMA journal_mode=$mode") == "$mode" ]] ||
            fail "$name: the sample does not take journal mode $mode"
        files=$(ls -A "$dir")
        [[ $(sqlite3 "$dir/tavrel9.qdb" \
            "SELECT Saude FROM Contratados WHERE Profissao = 'Piloto'") != 100 ]] ||
            fail "$name: the sample already holds Saude = 100 for Piloto"

        start_pack 2 "$dir"
        drag_pack_onto_target
        activate_pack "$dir"
        end_pack_by "$end"
        wait_for_end "$PACK_PID" 2000
        [[ $END_STATUS == 0 ]] || fail "$name ended with status $END_STATUS"

        # Looked at before any reader opens the file again, since the last reader to close
        # would fold a journal left behind into the file itself.
        [[ $(ls -A "$dir") == "$files" ]] ||
            fail "$name left files behind: $(ls -A "$dir" | paste -sd' ')"
        mkdir "$work/copy-$mode-$end"
        cp "$dir/tavrel9.qdb" "$work/copy-$mode-$end/"
        saude=$(sqlite3 "$work/copy-$mode-$end/tavrel9.qdb" \
            "SELECT Saude FROM Contratados WHERE Profissao = 'Piloto'")
        [[ $saude == 100 ]] || fail "$name: a copy of tavrel9.qdb alone holds Saude = $saude"
        check_integrity "$work/copy-$mode-$end/tavrel9.qdb" "$name, the copy"
        echo "$name: no file left beside the database; the file alone holds Saude = 100"
        checked=$((checked + 1))
    done
done
echo "$checked passed, 0 failed"
