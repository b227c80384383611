#!/usr/bin/env bash
# The whole-program tests read the game's database with sqlite3 while packs write it. Checked
# here on a write lock held by another connection, as a pack holds it while it commits: a
# dump waits for the commit and gives the committed records whole; a lock that outlasts the
# wait ends the test that read, with a FAIL line and a non-zero status, even where the read
# stands inside a condition or $(...), as in the wait for an activation.
source "$(dirname "$0")/common.sh" "$@"

dir=$(new_game_folder game with-db)
update=$(item_update 2)
committed=$(dump_after_sql "$dir/tavrel9.qdb" "$update")

# hold_write_lock: another connection takes the file's exclusive lock and makes the item's
# change inside it, and goes on with what is written to fd holder_in.
hold_write_lock() {
    coproc holder { exec sqlite3 "$dir/tavrel9.qdb"; }
    holder_pid=$holder_PID
    pids+=("$holder_pid")
    exec {holder_in}>&"${holder[1]}"
    echo "BEGIN EXCLUSIVE; $update SELECT 'locked';" >&"$holder_in"
    local line=""
    read -r -t 10 line <&"${holder[0]}" || true
    [[ $line == locked ]] || fail "the other connection took no lock"
}

# A dump started while the lock is held, which the holder then commits.
hold_write_lock
(
    pause 0.3
    printf 'COMMIT;\n.quit\n' >&"$holder_in"
) &
pids+=($!)
dumped=$(dump_database "$dir")
[[ $dumped == "$committed" ]] || fail "a dump that met a commit is not the committed database:" \
    "$(diff <(echo "$committed") <(echo "$dumped") || true)"
wait "$holder_pid" || fail "the other connection's commit failed"
echo "a dump waits for a commit and gives it whole"

# A lock that outlasts the wait, met by a test waiting for an activation.
hold_write_lock
status=0
sqlite_wait_ms=200 bash -c 'source "$1/tests/programs/common.sh" "$2" "$1"
    wait_until 10000 "the database never changed" database_differs "$3" "no dump"
    echo "went on"' reader "$src_dir" "$bin_dir" "$dir" >"$work/out" 2>"$work/err" || status=$?
((status != 0)) || fail "a read that met a lock ended with status 0"
grep -q '^FAIL: ' "$work/err" && grep -q 'database is locked' "$work/err" ||
    fail "a read that met a lock said no FAIL about it: $(cat "$work/err")"
[[ ! -s $work/out ]] || fail "the test went on past a read that met a lock: $(cat "$work/out")"
echo "a lock that outlasts the wait fails the test: $(grep '^FAIL' "$work/err")"
echo "2 passed, 0 failed"
