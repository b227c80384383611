#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build (build/) and
# in one with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/); then runs the
# fuzz targets for a short while. Exits non-zero when any of the three fails.
#
# The three share nothing, so they run side by side: the sanitizer build compiles at a lower
# priority beside the normal one (taking the cores that one leaves idle) and goes on while the
# normal build's tests run; the fuzz targets run meanwhile. The tests run at full priority, so
# the compilers never starve the checks that time what they see.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
logs=$(mktemp -d)
background=()

# Each part that runs in the background gets a process group of its own, so that an early
# end (a failed build, Ctrl-C) can stop it with everything it started.
set -m
sound_server_pid_file=$logs/sound-server.pid

# stop_sound_server: stops the PulseAudio server that this run started, if it started one,
# and waits a little for it to end; a server that was running before is left alone.
stop_sound_server() {
    local pid stat
    pid=$(cat "$sound_server_pid_file" 2>/dev/null) || return 0
    rm -f "$sound_server_pid_file"
    # Only that server: its process id may since have gone to another program.
    [[ $(cat "/proc/$pid/comm" 2>/dev/null) == pulseaudio ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        # Ended once its entry is gone or it is a zombie; the state follows the name in
        # parentheses.
        { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || return 0
        stat=${stat##*) }
        [[ ${stat%% *} != Z ]] || return 0
        sleep 0.1
    done
    echo "test.sh: the sound server $pid still runs" >&2
}

# stop_what_was_started: everything this run started in the background, and the sound server.
stop_what_was_started() {
    local pid
    for pid in "${background[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
    stop_sound_server
    rm -rf "$logs"
}
trap stop_what_was_started EXIT
# Interrupted or stopped, the run still ends through the EXIT trap.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# run_suite NAME BUILD_DIR: runs ctest there; output and status go to $logs/NAME.*.
run_suite() {
    local status=0
    (cd "$2" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) \
        >"$logs/$1.log" 2>&1 || status=$?
    echo "$status" >"$logs/$1.status"
}

# sanitizer_suite: builds build-sanitize/ and runs its tests. Leaks that system libraries
# keep until exit are listed in lsan.supp; everything else, and any undefined behaviour,
# fails the test that shows it.
sanitizer_suite() {
    if ! nice -n 10 "$root/scripts/build.sh" "$root/build-sanitize" -DRESCALO_SANITIZE=ON \
        >"$logs/sanitizer-build.log" 2>&1; then
        echo "build failed" >"$logs/sanitizer.status"
        return
    fi
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
        LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_suite sanitizer "$root/build-sanitize"
}

# fuzz_targets: builds and runs the fuzz targets; output and status go to $logs/fuzz.*.
fuzz_targets() {
    local status=0
    "$root/fuzz/run.sh" >"$logs/fuzz.log" 2>&1 || status=$?
    echo "$status" >"$logs/fuzz.status"
}

passed=0
failed=0
summaries=()

# count_suite NAME: adds the counts of a ctest run to the totals.
count_suite() {
    local name=$1 status line
    status=$(cat "$logs/$name.status")
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' \
        "$logs/$name.log" 2>/dev/null || true)
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[1]))
    fi
    # A run that fails without its summary (the build or ctest itself broke) still counts as
    # a failure.
    if [[ $status != 0 && ! $line =~ [1-9][0-9]*\ tests?\ failed ]]; then
        failed=$((failed + 1))
        line="ctest ended with status $status and no summary"
        [[ $status == "build failed" ]] && line="the build failed"
    fi
    summaries+=("$name: ${line:-no tests}")
}

# count_fuzz: adds the fuzz targets' counts to the totals.
count_fuzz() {
    local status line
    status=$(cat "$logs/fuzz.status")
    line=$(grep -E '^fuzz: [0-9]+ passed, [0-9]+ failed$' "$logs/fuzz.log" || true)
    if [[ $line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
        passed=$((passed + BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[2]))
    fi
    if [[ $status != 0 && ! $line =~ [1-9][0-9]*\ failed ]]; then
        failed=$((failed + 1))
        line="fuzz/run.sh ended with status $status before its targets ran"
    fi
    summaries+=("${line:-fuzz: no targets}")
}

"$root/scripts/install-deps.sh"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$root/scripts/start-pulseaudio.sh" "$sound_server_pid_file"

sanitizer_suite &
sanitizer_job=$!
fuzz_targets &
fuzz_job=$!
background=("$sanitizer_job" "$fuzz_job")

# Said explicitly, so that a build/ once configured otherwise is set right.
"$root/scripts/build.sh" "$root/build" -DRESCALO_SANITIZE=OFF
echo "=== normal tests ($root/build; built after ${SECONDS} s)"
run_suite normal "$root/build"
cat "$logs/normal.log"

wait "$sanitizer_job"
echo "=== sanitizer tests ($root/build-sanitize; done after ${SECONDS} s)"
if [[ $(cat "$logs/sanitizer.status") == "build failed" ]]; then
    cat "$logs/sanitizer-build.log"
else
    cat "$logs/sanitizer.log"
fi

wait "$fuzz_job"
echo "=== fuzz targets"
cat "$logs/fuzz.log"

count_suite normal
count_suite sanitizer
count_fuzz

echo "=== summary (after ${SECONDS} s)"
printf '%s\n' "${summaries[@]}"
echo "total: $passed passed, $failed failed"
((failed == 0))
