#!/usr/bin/env bash
# A game database of a million records in each of the two tables that the packs edit. The
# window must open about as fast as on the sample (binding reads no record: a loose bound of
# 3 times the sample's time plus 50 ms, not a benchmark), and both kinds of activation must
# succeed there, changing the item's fields of the item's record and nothing else.
source "$(dirname "$0")/common.sh" "$@"
driver=$bin_dir/tests/faults/pack_driver
make_database=$bin_dir/tests/faults/make_database
[[ -x $driver && -x $make_database ]] || fail "pack_driver or make_database is not built"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

small=$(new_game_folder small)
big=$(new_game_folder big)
"$make_database" "$small/tavrel9.qdb"
"$make_database" "$big/tavrel9.qdb" --big
[[ $(sqlite_run "$big/tavrel9.qdb" 'SELECT count(*) FROM Nave') == 1000000 ]] ||
    fail "the big database does not hold a million components"
cp "$big/tavrel9.qdb" "$work/untouched.qdb"

# open_time_us FOLDER N: the time rescaloN took to open its window there, in microseconds.
open_time_us() {
    local us
    us=$(cd "$1" && "$driver" "$2" --report-open-time 2>&1 >/dev/null |
        sed -n 's/^open-time-us: //p')
    [[ -n $us ]] || fail "rescalo$2 did not open in $1"
    echo "$us"
}

# The fastest of five opens on each, taken in turns, for each data control.
for n in 2 4; do
    small_us=999999999 big_us=999999999
    for _ in 1 2 3 4 5; do
        t=$(open_time_us "$small" "$n")
        ((t < small_us)) && small_us=$t
        t=$(open_time_us "$big" "$n")
        ((t < big_us)) && big_us=$t
    done
    echo "rescalo$n opens in $small_us us on the sample, $big_us us on a million records"
    ((big_us <= 3 * small_us + 50000)) ||
        fail "rescalo$n opens too slowly on a million records: $big_us us against $small_us us"
done

# The opens above activated too: start again from the untouched copy for the exact check.
cp "$work/untouched.qdb" "$big/tavrel9.qdb"
mv "$work/untouched.qdb" "$work/expected.qdb"
sqlite_run "$work/expected.qdb" "$(item_update 2) $(item_update 4)" >/dev/null
for n in 2 4; do
    outcome=$(cd "$big" && "$driver" "$n")
    [[ $outcome == "${item_success_text[$n]}" ]] || fail "rescalo$n on a million records: $outcome"
done
check_integrity "$big/tavrel9.qdb" "the big database"
[[ $(sqlite_run "$big/tavrel9.qdb" .sha3sum) == $(sqlite_run "$work/expected.qdb" .sha3sum) ]] ||
    fail "on a million records more changed than the two items' fields"
echo "rescalo2 and rescalo4 succeeded on a million records; only their items' fields changed"
echo "3 passed, 0 failed"
