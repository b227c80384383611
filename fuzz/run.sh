#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ into build-fuzz/ and runs them side by side for a
# bounded time from their committed seeds. Exits non-zero when a target crashes or a finding
# is reported; the input that caused it is kept under build-fuzz/artifacts/.
# Usage: fuzz/run.sh [SECONDS_PER_TARGET]   (default 20, or FUZZ_SECONDS)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-20}}
dir=$root/build-fuzz

# Configured every time, so that a folder set up otherwise is set right; quick when nothing
# changed. Compiled at a lower priority, as it may run beside other work.
cmake -S "$root/fuzz" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice -n 10 cmake --build "$dir" --parallel "$(nproc)" >/dev/null

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sounds as the programs embed them are the reader's seeds.
declare -A seeds=([wavereader]=$root/assets/sounds [versionblock]=$root/fuzz/corpus/versionblock)
# Inputs beyond the real sounds' size find nothing new for the reader; the block's texts are
# short, and its 16-bit lengths hold any input this long.
declare -A max_len=([wavereader]=150000 [versionblock]=4096)

targets=(wavereader versionblock)

# fuzz NAME: runs one target for the time given; its log is build-fuzz/NAME.log.
fuzz() {
    local name=$1
    # New inputs go to the first folder, so the committed seeds stay as they are.
    local corpus=$dir/corpus/$name artifacts=$dir/artifacts/$name/
    mkdir -p "$corpus" "$artifacts"
    "$dir/fuzz_$name" -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$corpus" "${seeds[$name]}" >"$dir/$name.log" 2>&1
}

# Each target takes one core, so they run at once and report in turn.
declare -A jobs
for name in "${targets[@]}"; do
    fuzz "$name" &
    jobs[$name]=$!
done

passed=0
failed=0
for name in "${targets[@]}"; do
    log=$dir/$name.log
    if wait "${jobs[$name]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$name: no finding in ${seconds} s (${runs:-?} inputs)"
        passed=$((passed + 1))
    else
        echo "fuzz_$name: FAILED; log $log, input under $dir/artifacts/$name/" >&2
        tail -n 40 "$log" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
