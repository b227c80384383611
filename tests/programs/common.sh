# Shared by the whole-program tests: a private X display, a fresh game folder, a running pack.
# Usage: source common.sh BINARY_DIR SOURCE_DIR [PACK...]
# The packs named (all seven when none is) are those the test goes through, so that ctest
# can run one test a pack side by side.
set -euo pipefail

bin_dir=$1
src_dir=$2
test_packs=("${@:3}")
((${#test_packs[@]})) || test_packs=(1 2 3 4 5 6 7)
work=$(mktemp -d)
pids=()
# ImageMagick spreads each small crop over every core by default; with several of these tests
# side by side that only makes them wait for each other.
export MAGICK_THREAD_LIMIT=1

# process_runs PID: whether the process exists and has not ended (a zombie has).
process_runs() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    # The state follows the command's name in parentheses, which may hold spaces.
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

cleanup() {
    local i pid
    # The last started first: a pack before the display it shows on. A pack that loses its
    # display ends through Qt's exit handlers, whose audio teardown can hang.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    # What still runs after 5 s is killed outright, so that no test waits on it to its time-out.
    for pid in "${pids[@]}"; do
        for _ in $(seq 100); do
            process_runs "$pid" || break
            sleep 0.05
        done
        ! process_runs "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# fail MESSAGE: ends the test with MESSAGE. Called in a subshell (inside $(...), a condition,
# a pipeline) an exit would end only that subshell, so it also signals the shell that runs the
# test, which then ends too.
fail() {
    echo "FAIL: $*" >&2
    ((BASHPID == test_shell)) || kill -USR1 "$test_shell" 2>/dev/null || true
    exit 1
}

# failures_end_this_shell: makes this shell the one that a fail in any of its subshells ends;
# a subshell that runs a test of its own side by side with others calls it first.
failures_end_this_shell() {
    test_shell=$BASHPID
    trap 'exit 1' USR1
}
failures_end_this_shell

# The polls below run often and side by side with other tests, so they keep to bash's
# builtins where they can: the clock, /proc, and a pause that is a read with a timeout on a
# pipe that nobody writes.
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }
mkfifo "$work/never"
exec {never_fd}<>"$work/never"
pause() { read -r -t "$1" -u "$never_fd" _ || true; }

# Starts Xvfb on the first free display and exports DISPLAY.
start_display() {
    # Xvfb picks a free display itself and writes its number once it is ready, so parallel
    # runs never race for the same one.
    local fifo=$work/displayfd
    mkfifo "$fifo"
    # -noreset: the server would otherwise reset when a pack, its last client, ends, and
    # refuse the next pack that connects meanwhile.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    pids+=($!)
    local n
    read -r -t 20 n <"$fifo" || fail "no X display could be started"
    export DISPLAY=:$n
}

# new_game_folder NAME [with-db]: prints the folder's path.
new_game_folder() {
    local dir=$work/$1
    mkdir -p "$dir"
    if [[ ${2:-} == with-db ]]; then
        sqlite_run "$dir/tavrel9.qdb" <"$src_dir/items/tavrel9.sql" >/dev/null
    fi
    echo "$dir"
}

# start_pack N FOLDER: starts rescaloN in FOLDER; sets PACK_PID, PACK_WID and the window's
# place on the screen, PACK_X and PACK_Y (it never moves: there is no window manager).
start_pack() {
    local n=$1 dir=$2
    (cd "$dir" && exec "$bin_dir/rescalo$n") &
    PACK_PID=$!
    pids+=("$PACK_PID")
    PACK_WID=""
    for _ in $(seq 100); do
        PACK_WID=$(xdotool search --onlyvisible --pid "$PACK_PID" 2>/dev/null | head -n1 || true)
        [[ -n $PACK_WID ]] && break
        pause 0.1
    done
    [[ -n $PACK_WID ]] || fail "rescalo$n showed no window"
    local info
    info=$(xwininfo -id "$PACK_WID")
    PACK_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    PACK_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    PACK_W=$(sed -n 's/.*Width: *//p' <<<"$info")
    PACK_H=$(sed -n 's/.*Height: *//p' <<<"$info")
    # The first paint has landed once "SAIR" shows in more than one colour.
    wait_until 10000 "rescalo$n painted no window" area_colours_above "$sair_area" 1
}

# wait_until LIMIT_MS WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds; fails with
# WHAT if it has not within LIMIT_MS.
wait_until() {
    local limit=$1 what=$2 start
    shift 2
    start=$(now_us)
    until "$@"; do
        (($(now_us) - start < limit * 1000)) || fail "$what (waited $limit ms)"
        pause 0.05
    done
}

# screenshot FILE: the whole screen as PNG.
screenshot() {
    import -silent -window root "$1"
}

# Places on the window, in pixels of its client area: the commands' rectangles.
sair_area=72x15+404+319
activar_area=155x15+307+183

# drag_pack_onto_target: drags Pack1 of the running pack onto Pack2 and waits until the drop
# has landed, which shows "ACTIVAR" where the window was bare.
drag_pack_onto_target() {
    area_shot "$activar_area" "$work/before-drop.ppm"
    xdotool mousemove --window "$PACK_WID" 89 188 sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove --window "$PACK_WID" 70 60 sleep 0.1 \
        mousemove --window "$PACK_WID" 86 73 sleep 0.1 mouseup 1
    wait_until 10000 "the drop showed no ACTIVAR" \
        area_changed "$work/before-drop.ppm" "$activar_area"
}

# activate_pack DIR: a click on "ACTIVAR" of the running pack, then waits until the database
# of DIR has changed.
activate_pack() {
    local before
    before=$(dump_database "$1")
    click_at 384 190
    wait_until 10000 "the activation changed no record" database_differs "$1" "$before"
}

# database_differs DIR DUMP: whether the database of DIR is no longer DUMP.
database_differs() {
    [[ $(dump_database "$1") != "$2" ]]
}

# end_pack_by sair|closed: ends the running pack by a click on "SAIR" or by its window's
# close button.
end_pack_by() {
    if [[ $1 == closed ]]; then
        "$bin_dir/tests/programs/closewindow" "$PACK_WID"
    else
        click_at 440 326
    fi
}

# click_at X Y: a click at that place of the running pack's window.
click_at() {
    xdotool mousemove --window "$PACK_WID" "$1" "$2" sleep 0.1 click 1
}

# sqlite_run DATABASE ARGS...: runs sqlite3 on DATABASE with ARGS (SQL or dot-commands) and
# prints its output. A lock that a pack holds while it commits is waited out (for
# sqlite_wait_ms at the most, 5 s unless set); any error fails the test, its message led by
# sqlite_what when set. sqlite3 reports some errors in its output alone (a .dump that meets a
# lock ends in an ERROR comment and ROLLBACK, with status 0), so its output, status and
# standard error are all looked at: no partial answer ever reaches a comparison.
sqlite_run() {
    local database=$1 errors=$work/sqlite-$BASHPID.err output status=0
    shift
    output=$(sqlite3 -bail -cmd ".timeout ${sqlite_wait_ms:-5000}" "$database" "$@" 2>"$errors") ||
        status=$?
    if ((status != 0)) || [[ -s $errors || $output == *'/**** ERROR:'* ]]; then
        fail "${sqlite_what:+$sqlite_what: }sqlite3 $database $*: status $status;" \
            "$(cat "$errors")$(grep -F '/**** ERROR:' <<<"$output" || true)"
    fi
    rm -f "$errors"
    printf '%s\n' "$output"
}

# dump_database FOLDER: the game database of that folder as SQL text.
dump_database() {
    sqlite_run "$1/tavrel9.qdb" .dump
}

# wait_for_end PID LIMIT_MS: waits until the process has ended, at most LIMIT_MS; sets END_MS
# to the milliseconds waited and END_STATUS to its exit status. Fails if it still runs then.
wait_for_end() {
    local pid=$1 limit=$2 start now
    start=$(now_us)
    while :; do
        now=$(now_us)
        process_runs "$pid" || break
        (((now - start) / 1000 < limit)) || fail "process $pid still runs after $limit ms"
        pause 0.005
    done
    END_MS=$(((now - start) / 1000))
    END_STATUS=0
    wait "$pid" || END_STATUS=$?
}

# The item of each pack as the game's database sees it: the table's kind and the key sought.
# Written out here rather than read from the packs' source, so that a wrong row there shows.
declare -A item_kind=([1]=2 [2]=1 [3]=2 [4]=3 [5]=3 [6]=3 [7]=1)
declare -A item_key=([1]=CPU2 [2]=Piloto [3]=CPU1 [4]=SV1 [5]=SV2 [6]=IA [7]="Eng. Sistemas")
declare -A item_success_text=([1]="CPU2 Reparado." [2]="Piloto Restabelecido."
    [3]="CPU1 Reparado." [4]="SV1 Reparado." [5]="SV2 Reparado." [6]="IA Reparado."
    [7]="Eng. Sistemas Restabelecido.")
item_failure_text="Têm de copiar este Ficheiro para onde se encontra o Zorvath."

# item_update N: the SQL that does to the game's database what pack N's activation must do.
item_update() {
    local key=${item_key[$1]//\'/\'\'}
    if [[ ${item_kind[$1]} == 1 ]]; then
        echo "UPDATE Contratados SET Saude = 100 WHERE Profissao = '$key';"
    else
        echo "UPDATE Nave SET Estado = 100, Activo = 'S' WHERE Pesquisa = '$key';"
    fi
}

# dump_after_sql DATABASE SQL: the dump of a copy of DATABASE once SQL has run on it. The
# copy is SQLite's own backup, taken under its read lock, so a commit never tears it.
dump_after_sql() {
    local copy
    copy=$(mktemp -p "$work" expected.XXXXXX)
    sqlite_run "$1" ".backup '$copy'" >/dev/null
    sqlite_run "$copy" "$2" >/dev/null
    sqlite_run "$copy" .dump
    rm -f "$copy"
}

# check_integrity DATABASE WHAT: fails unless SQLite finds the file sound.
check_integrity() {
    local result
    result=$(sqlite_what=$2 sqlite_run "$1" 'PRAGMA integrity_check')
    [[ $result == ok ]] || fail "$2: integrity_check says: $result"
}

# window_shot FILE: the running pack's client area as PNG, cut from the whole screen.
window_shot() {
    import -silent -window root -crop "${PACK_W}x${PACK_H}+${PACK_X}+${PACK_Y}" +repage "$1"
}

# area_shot AREA FILE: the part AREA (WxH+X+Y, in the window's pixels) of the running pack's
# window, as PPM: one shot of the same pixels is the same file.
area_shot() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$1"
    import -silent -window root -crop "${w}x${h}+$((PACK_X + x))+$((PACK_Y + y))" +repage \
        "ppm:$2"
}

# area_changed SHOT AREA: whether the running pack's window now differs inside AREA from
# SHOT, an area_shot of it.
area_changed() {
    area_shot "$2" "$work/now.ppm"
    ! cmp -s "$1" "$work/now.ppm"
}

# area_colours_above AREA N: whether the running pack's window shows more than N colours
# inside AREA.
area_colours_above() {
    area_shot "$1" "$work/now.ppm"
    (($(convert "$work/now.ppm" -format %k info:) > $2))
}

# folder_listing FOLDER: the folder's own entry and every entry inside it, with sizes,
# owners, modes and modification times to the nanosecond.
folder_listing() {
    stat -c '%n %A %U %G %y' "$1"
    ls -lA --time-style=full-iso "$1"
}
