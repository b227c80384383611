#!/usr/bin/env bash
# The game's database at the end of a pack, in WAL mode (where a commit first lands in
# tavrel9.qdb-wal beside the file) and in the default rollback mode.
#
# rescalo2 is dropped and activated, then ended by a click on "SAIR", by its window's close
# button, or by SIGTERM, SIGINT or SIGHUP. Each must end with status 0, leave the folder with
# the files it had before the start (no -wal or -shm), and leave a file that, copied alone,
# holds the item's new value and is sound.
#
# rescalo2 killed with SIGKILL once its status line shows the success text: a copy of
# tavrel9.qdb alone, taken before anything else opens the folder's database, holds the new
# value and is sound. A -wal and -shm may be left then.
#
# The game renames another database over tavrel9.qdb while rescalo1 is open: the same tables
# and records on other pages, read by the game before "ACTIVAR" or not. "ACTIVAR" must write
# the record into the file now at the name and change nothing else there, and the end must
# leave that file sound and nothing beside it.
#
# Usage: faults_wal.sh BINARY_DIR SOURCE_DIR [wal|delete...]: those journal modes, both when
# none is named.

# A pack inherits the signals its starter ignores (as under nohup), and keeps them ignored;
# the script puts the three it sends back to their default for the packs it starts.
if [[ -z ${FAULTS_WAL_SIGNALS_RESET:-} ]]; then
    FAULTS_WAL_SIGNALS_RESET=1 exec env --default-signal=HUP,INT,TERM bash "$0" "$@"
fi
source "$(dirname "$0")/common.sh" "$@"
modes=("${@:3}")
((${#modes[@]})) || modes=(wal delete)
start_display
[[ -x $bin_dir/tests/programs/closewindow ]] || fail "closewindow is not built"
checked=0
label4_area=158x37+293+76 # the status line

# game_database MODE FOLDER: a game database in that journal mode in the folder, holding the
# sample's records below 100 for the item of rescalo2.
game_database() {
    local dir=$2 mode saude
    mode=$(sqlite_run "$dir/tavrel9.qdb" "PRAGMA journal_mode = $1")
    [[ $mode == "$1" ]] || fail "$dir: the sample does not take journal mode $1 (it says $mode)"
    saude=$(sqlite_run "$dir/tavrel9.qdb" \
        "SELECT Saude FROM Contratados WHERE Profissao = 'Piloto'")
    [[ $saude != 100 ]] || fail "the sample already holds Saude = 100 for Piloto"
}

# check_copy_alone NAME FOLDER: a copy of the folder's tavrel9.qdb, without anything beside
# it, holds Saude = 100 for Piloto and is sound. Take it before any reader opens the
# folder's database, since the last reader to close folds a journal left behind into it.
check_copy_alone() {
    local copy saude
    copy=$(mktemp -d -p "$work" copy.XXXXXX)
    cp "$2/tavrel9.qdb" "$copy/"
    saude=$(sqlite_run "$copy/tavrel9.qdb" \
        "SELECT Saude FROM Contratados WHERE Profissao = 'Piloto'")
    [[ $saude == 100 ]] || fail "$1: a copy of tavrel9.qdb alone holds Saude = $saude"
    check_integrity "$copy/tavrel9.qdb" "$1, the copy"
}

# status_is SHOT: whether the running pack's status line shows exactly SHOT.
status_is() {
    area_shot "$label4_area" "$work/status-now.ppm"
    cmp -s "$1" "$work/status-now.ppm"
}

# Ends by "SAIR", the close button and the three signals.
end_by() {
    local mode=$1 end=$2 name dir files
    name="rescalo2 ($mode journal, ended by $end)"
    dir=$(new_game_folder "$mode-$end" with-db)
    game_database "$mode" "$dir"
    files=$(ls -A "$dir")

    start_pack 2 "$dir"
    drag_pack_onto_target
    area_shot "$label4_area" "$work/status-dropped.ppm"
    activate_pack "$dir"
    # What the status line shows once the save has returned; the kill below waits for it.
    if [[ ! -e $work/success-$mode.ppm ]]; then
        wait_until 10000 "$name: the status line did not change on the activation" \
            area_changed "$work/status-dropped.ppm" "$label4_area"
        cp "$work/now.ppm" "$work/success-$mode.ppm"
    fi
    case $end in
    sair | closed) end_pack_by "$end" ;;
    *) kill -s "$end" "$PACK_PID" ;;
    esac
    wait_for_end "$PACK_PID" 2000
    [[ $END_STATUS == 0 ]] || fail "$name ended with status $END_STATUS"

    # Looked at before any reader opens the file again, since the last reader to close
    # would fold a journal left behind into the file itself.
    [[ $(ls -A "$dir") == "$files" ]] ||
        fail "$name left files behind: $(ls -A "$dir" | paste -sd' ')"
    check_copy_alone "$name" "$dir"
    echo "$name: no file left beside the database; the file alone holds Saude = 100"
    checked=$((checked + 1))
}

# Killed once the save has returned, which the status line shows.
killed() {
    local mode=$1 name="rescalo2 ($mode journal, killed after the save)" dir
    dir=$(new_game_folder "$mode-killed" with-db)
    game_database "$mode" "$dir"
    [[ -e $work/success-$mode.ppm ]] || fail "$name: no run showed the success text first"

    start_pack 2 "$dir"
    drag_pack_onto_target
    # The database is not read meanwhile: a reader could hold back the move of the commit
    # out of the -wal, which is what the copy below checks.
    click_at 384 190 # ACTIVAR
    wait_until 10000 "$name: the status line did not show the success text" \
        status_is "$work/success-$mode.ppm"
    kill -KILL "$PACK_PID"
    wait_for_end "$PACK_PID" 2000

    check_copy_alone "$name" "$dir"
    echo "$name: the file alone holds Saude = 100 (left beside it: $(ls -A "$dir" |
        grep -v '^tavrel9\.qdb$' | paste -sd' '))"
    checked=$((checked + 1))
}

# The game's new file, as it lays the sample's tables and records out.
declare -A new_layout=(
    # Pages a quarter the size of the sample's.
    [smaller pages]='PRAGMA page_size = 1024'
    # The same page size, every table on pages further on: those of a table of the game's
    # own, filled and dropped, are left free before them.
    [tables further on]="CREATE TABLE Registo (Linha);
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
        INSERT INTO Registo SELECT randomblob(200) FROM n;"
)
# What the game does to the new file once the sample is in it.
declare -A new_layout_end=([smaller pages]='' [tables further on]='DROP TABLE Registo')

# replaced MODE LAYOUT READ: the game renames a file of that layout over tavrel9.qdb while
# rescalo1 is open, after the drop. With READ "read", it reads the new file before
# "ACTIVAR"; with "unread", nothing opens it until the pack has written.
replaced() {
    local mode=$1 layout=$2 read=$3 dir files new old_layout unchanged expected after cpu2
    local -a layout_query
    local name="rescalo1 ($mode journal, replaced by a file with $layout, $read before ACTIVAR)"
    dir=$(new_game_folder "$mode-${layout// /-}" with-db)
    game_database "$mode" "$dir"
    files=$(ls -A "$dir")

    start_pack 1 "$dir"
    drag_pack_onto_target
    # Made beside the old file, and closed before it takes the name.
    new=$dir/game-new.qdb
    sqlite_what="$name, the game's new file" sqlite_run "$new" "${new_layout[$layout]}" \
        "PRAGMA journal_mode = $mode" ".read $src_dir/items/tavrel9.sql" \
        "${new_layout_end[$layout]}" >/dev/null
    layout_query=("PRAGMA page_size" "SELECT group_concat(name || rootpage) FROM sqlite_master")
    old_layout=$(sqlite_run "$dir/tavrel9.qdb" "${layout_query[@]}")
    [[ $(sqlite_run "$new" "${layout_query[@]}") != "$old_layout" ]] ||
        fail "$name: the new file's pages are laid out as the old one's"
    unchanged=$(sqlite_run "$new" .dump)
    expected=$(dump_after_sql "$new" "$(item_update 1)")
    mv "$new" "$dir/tavrel9.qdb"

    if [[ $read == read ]]; then
        activate_pack "$dir"
    else
        click_at 384 190 # ACTIVAR
        wait_until 10000 "$name: the activation changed no record" \
            database_differs "$dir" "$unchanged"
    fi
    end_pack_by sair
    wait_for_end "$PACK_PID" 2000
    [[ $END_STATUS == 0 ]] || fail "$name ended with status $END_STATUS"

    [[ $(ls -A "$dir") == "$files" ]] ||
        fail "$name left files behind: $(ls -A "$dir" | paste -sd' ')"
    check_integrity "$dir/tavrel9.qdb" "$name"
    cpu2=$(sqlite_run "$dir/tavrel9.qdb" \
        "SELECT Estado, Activo FROM Nave WHERE Pesquisa = 'CPU2'")
    [[ $cpu2 == '100|S' ]] || fail "$name: the file at the name holds CPU2 as $cpu2"
    after=$(sqlite_run "$dir/tavrel9.qdb" .dump)
    [[ $after == "$expected" ]] ||
        fail "$name: the file at the name changed otherwise:" \
            "$(diff <(echo "$expected") <(echo "$after") || true)"
    echo "$name: the record went into the file now at the name, and nothing else"
    checked=$((checked + 1))
}

for mode in "${modes[@]}"; do
    [[ $mode == wal || $mode == delete ]] || fail "no journal mode $mode"
    for end in sair closed SIGTERM SIGINT SIGHUP; do
        end_by "$mode" "$end"
    done
    killed "$mode"
    replaced "$mode" "smaller pages" read
    replaced "$mode" "tables further on" unread
done
echo "$checked passed, 0 failed"
