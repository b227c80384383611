#!/usr/bin/env bash
# Ends each pack program by a click on "SAIR" before the drop, after it and after the
# activation, and by its window's close button after the drop. Each time the program must end
# at once with status 0, and the end must leave the game's database as it was and no file
# beside it.
# Usage: exit.sh BINARY_DIR SOURCE_DIR [N...]: those packs, all seven when none is named.
source "$(dirname "$0")/common.sh" "$@"
start_display
[[ -x $bin_dir/tests/programs/closewindow ]] || fail "closewindow is not built"
limit_ms=2000 # the click sound alone lasts 230 ms; the end must not wait for it
checked=0

for n in "${test_packs[@]}"; do
    for stage in start dropped activated closed; do
        dir=$(new_game_folder "pack$n-$stage" with-db)
        files=$(ls -A "$dir")
        start_pack "$n" "$dir"
        original=$(dump_database "$dir")
        case $stage in
        dropped | closed) drag_pack_onto_target ;;
        activated)
            drag_pack_onto_target
            activate_pack "$dir"
            ;;
        esac
        before=$(dump_database "$dir")
        if [[ $stage == closed ]]; then end_pack_by closed; else end_pack_by sair; fi
        wait_for_end "$PACK_PID" "$limit_ms"
        [[ $END_STATUS == 0 ]] || fail "rescalo$n ($stage) ended with status $END_STATUS"
        [[ $(ls -A "$dir") == "$files" ]] ||
            fail "rescalo$n ($stage) left files behind: $(ls -A "$dir" | paste -sd' ')"
        after=$(dump_database "$dir")
        [[ $after == "$before" ]] || fail "rescalo$n ($stage): the end changed the database"

        # The activation, and nothing else, edited one record.
        changed=$(diff <(echo "$original") <(echo "$before") | grep '^[<>]' || true)
        if [[ $stage == activated ]]; then
            [[ $(grep -c . <<<"$changed") == 2 ]] ||
                fail "rescalo$n: the activation did not change exactly one record: $changed"
            records=$(sed -E 's/^[<>] (INSERT INTO [^ ]+ VALUES\([0-9]+,).*/\1/' <<<"$changed" | sort -u)
            [[ $(grep -c . <<<"$records") == 1 ]] ||
                fail "rescalo$n: the activation changed more than one record: $changed"
        else
            [[ -z $changed ]] || fail "rescalo$n ($stage): the database changed: $changed"
        fi
        echo "rescalo$n $stage: ended with status 0 after $END_MS ms"
        checked=$((checked + 1))
    done
done
echo "$checked passed, 0 failed"
