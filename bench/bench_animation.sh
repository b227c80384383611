#!/usr/bin/env bash
# The processor time a real pack program takes while its animation runs: starts the program on
# a private X display, measures it idle for a while, drops the pack with the pointer, then
# measures it animating. Figures are percent of one core, from the process's own accounting
# (/proc/PID/stat: all threads, 10 ms steps; /proc/PID/task/*/schedstat: nanoseconds).
# Usage: bench_animation.sh BINARY_DIR SOURCE_DIR [PACK_NUMBER [SECONDS]]
source "$(dirname "$0")/../tests/programs/common.sh" "$1" "$2"
pack=${3:-2}
seconds=${4:-10}
ticks_per_second=$(getconf CLK_TCK)

# Processor time of the process so far, in nanoseconds: the precise per-thread sum, and the
# whole-process figure in clock ticks.
cpu_ns() {
    cat /proc/"$PACK_PID"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum}'
}
cpu_ticks() {
    # Fields after the command name, which sits in brackets: utime is the 14th field overall.
    sed -E 's/^.*\) //' /proc/"$PACK_PID"/stat | awk '{print $12 + $13}'
}

# measure LABEL: percent of a core over the next $seconds seconds.
measure() {
    local ns0 ns1 t0 t1 start end
    ns0=$(cpu_ns)
    t0=$(cpu_ticks)
    start=$(date +%s%N)
    sleep "$seconds"
    end=$(date +%s%N)
    ns1=$(cpu_ns)
    t1=$(cpu_ticks)
    awk -v label="$1" -v ns=$((ns1 - ns0)) -v ticks=$((t1 - t0)) -v hz="$ticks_per_second" \
        -v wall=$((end - start)) 'BEGIN {
            printf "%-30s %6.3f %% of a core (%.2f ms/s; /proc/PID/stat: %.2f %%)\n",
                label, 100 * ns / wall, 1000 * ns / wall, 100 * ticks / hz / (wall / 1e9)
        }'
}

start_display
dir=$(new_game_folder bench with-db)
start_pack "$pack" "$dir"
echo "rescalo$pack, ${seconds} s per figure, on $(nproc) cores"
measure "before the drop (waiting)"

drag_pack_onto_target
# The animation must really run: two pictures of the window a tick apart differ.
import -window "$PACK_WID" "$work/a.png"
sleep 0.3
import -window "$PACK_WID" "$work/b.png"
differing=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
((${differing%% *} > 0)) || fail "the window did not change after the drop: no animation"
measure "after the drop (animating)"
