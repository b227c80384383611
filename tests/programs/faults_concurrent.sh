#!/usr/bin/env bash
# Two packs started on the same game folder and activated at the same moment, 50 times:
# every other round the same pack twice (rescalo3, one record), else two packs that edit two
# records of one table (rescalo1 and rescalo3). Each must end with its success text or the
# failure text, the file must stay sound, and the records must end with the item's values
# exactly for the packs that succeeded.
source "$(dirname "$0")/common.sh" "$@"
driver=$bin_dir/tests/faults/pack_driver
[[ -x $driver ]] || fail "pack_driver is not built"
rounds=${FAULT_ROUNDS:-50}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

sample=$(new_game_folder sample with-db)/tavrel9.qdb
declare -A expected
expected[none]=$(sqlite_run "$sample" .dump)
expected[1]=$(dump_after_sql "$sample" "$(item_update 1)")
expected[3]=$(dump_after_sql "$sample" "$(item_update 3)")
expected[1+3]=$(dump_after_sql "$sample" "$(item_update 1) $(item_update 3)")

successes=0 failures=0 late=0
for round in $(seq "$rounds"); do
    if ((round % 2)); then packs=(3 3); else packs=(1 3); fi
    dir=$work/round$round
    mkdir "$dir"
    cp "$sample" "$dir/tavrel9.qdb"
    # Far enough ahead that both drivers have opened their windows by then.
    click_at_ms=$(($(date +%s%3N) + 350))
    (cd "$dir" && exec "$driver" "${packs[0]}" --click-at "$click_at_ms" >"$work/out-a" \
        2>"$work/err-a") &
    first=$!
    (cd "$dir" && exec "$driver" "${packs[1]}" --click-at "$click_at_ms" >"$work/out-b" \
        2>"$work/err-b") &
    second=$!
    pids+=("$first" "$second")
    status_a=0 status_b=0
    wait "$first" || status_a=$?
    wait "$second" || status_b=$?
    [[ $status_a == 0 && $status_b == 0 ]] ||
        fail "round $round: a driver ended with status $status_a / $status_b"
    if grep -q '^late-ms:' "$work/err-a" "$work/err-b"; then late=$((late + 1)); fi

    applied=()
    for side in a b; do
        n=${packs[0]}
        [[ $side == b ]] && n=${packs[1]}
        outcome=$(cat "$work/out-$side")
        if [[ $outcome == "${item_success_text[$n]}" ]]; then
            applied+=("$n")
            successes=$((successes + 1))
        elif [[ $outcome == "$item_failure_text" ]]; then
            failures=$((failures + 1))
        else
            fail "round $round: rescalo$n ended with: $outcome"
        fi
    done
    check_integrity "$dir/tavrel9.qdb" "round $round"
    key=$(printf '%s\n' "${applied[@]}" | sort -u | paste -sd+)
    after=$(dump_database "$dir")
    [[ $after == "${expected[${key:-none}]}" ]] ||
        fail "round $round: packs ${packs[*]} succeeded as [${applied[*]}], but the database" \
            "differs:$(diff <(echo "${expected[${key:-none}]}") <(echo "$after") || true)"
    rm -rf "$dir"
done

echo "$rounds rounds: $successes activations succeeded, $failures reported the failure text;" \
    "in $late rounds a driver came late to the common instant"
((late * 2 <= rounds)) ||
    fail "the drivers came late in most rounds: they did not activate together"
echo "$rounds passed, 0 failed"
