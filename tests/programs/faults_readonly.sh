#!/usr/bin/env bash
# A game database that the player may not write, as a user other than root (root writes
# anyway): once a read-only file in a writable folder, once a writable file in a read-only
# folder (no journal can be made beside it). Each pack kind must end with the failure text,
# without a crash, leaving the file sound and the folder exactly as it was. A first case where
# nobody owns folder and file shows that the failures come from the modes alone.
source "$(dirname "$0")/common.sh" "$@"
driver=$bin_dir/tests/faults/pack_driver
[[ -x $driver ]] || fail "pack_driver is not built"
((EUID == 0)) || {
    echo "SKIPPED: needs root to run the packs as the user nobody"
    echo "0 passed, 0 failed, 1 skipped"
    exit 0
}

# Everything the user nobody runs or opens lies under the work folder, opened for reading.
chmod o+rx "$work"
cp "$driver" "$work/pack_driver"
chmod 755 "$work/pack_driver"
runtime=$work/runtime
mkdir -m 700 "$runtime"
chown nobody:nogroup "$runtime"

as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" HOME="$runtime" "$@"
}


checked=0
for case in writable readonly-file readonly-folder; do
    for n in 2 4; do
        dir=$(new_game_folder "$case-$n" with-db)
        chmod 755 "$dir"
        case $case in
        writable) chown -R nobody:nogroup "$dir" ;;
        readonly-file)
            chown nobody:nogroup "$dir"
            chmod 444 "$dir/tavrel9.qdb"
            ;;
        readonly-folder)
            chmod 666 "$dir/tavrel9.qdb"
            chmod 555 "$dir"
            ;;
        esac
        before_dump=$(dump_database "$dir")
        before_listing=$(folder_listing "$dir")
        expected_dump=$before_dump
        expected_outcome=$item_failure_text
        if [[ $case == writable ]]; then
            expected_dump=$(dump_after_sql "$dir/tavrel9.qdb" "$(item_update "$n")")
            expected_outcome=${item_success_text[$n]}
        fi

        status=0
        outcome=$(cd "$dir" && as_nobody "$work/pack_driver" "$n" 2>"$work/err") || status=$?
        [[ $status == 0 ]] || fail "rescalo$n ($case) ended with status $status: $(cat "$work/err")"
        [[ $outcome == "$expected_outcome" ]] || fail "rescalo$n ($case) ended with: $outcome"
        if [[ $case != writable ]]; then
            [[ $(folder_listing "$dir") == "$before_listing" ]] ||
                fail "rescalo$n ($case) changed the folder:" \
                    "$(diff <(echo "$before_listing") <(folder_listing "$dir") || true)"
        fi
        check_integrity "$dir/tavrel9.qdb" "rescalo$n ($case)"
        [[ $(dump_database "$dir") == "$expected_dump" ]] ||
            fail "rescalo$n ($case): the records are not as expected"
        echo "rescalo$n, $case: \"$outcome\""
        checked=$((checked + 1))
    done
done
echo "$checked passed, 0 failed"
