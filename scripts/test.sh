#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build (build/) and
# in one with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/); then runs the
# fuzz targets for a short while. Exits non-zero when any of the three fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$root/build-sanitize" -DRESCALO_SANITIZE=ON

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$root/scripts/start-pulseaudio.sh"

passed=0
failed=0
summaries=()

# run_suite NAME BUILD_DIR: runs ctest there and adds its counts to the totals.
run_suite() {
    local name=$1 dir=$2 log status=0
    log=$(mktemp)
    echo "=== $name tests ($dir)"
    (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) 2>&1 |
        tee "$log" || status=$?
    local line
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)
    rm -f "$log"
    if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
        failed=$((failed + BASH_REMATCH[1]))
    fi
    # A run that fails without its summary (ctest itself broke) still counts as a failure.
    if ((status != 0)) && [[ ! $line =~ [1-9][0-9]*\ tests?\ failed ]]; then
        failed=$((failed + 1))
        line="ctest ended with status $status and no summary"
    fi
    summaries+=("$name: ${line:-no tests}")
}

run_suite normal "$root/build"

# Leaks that system libraries keep until exit are listed in lsan.supp; everything else,
# and any undefined behaviour, fails the test that shows it.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite sanitizer "$root/build-sanitize"

echo "=== fuzz targets"
fuzz_log=$(mktemp)
fuzz_status=0
"$root/fuzz/run.sh" 2>&1 | tee "$fuzz_log" || fuzz_status=$?
fuzz_line=$(grep -E '^fuzz: [0-9]+ passed, [0-9]+ failed$' "$fuzz_log" || true)
rm -f "$fuzz_log"
if [[ $fuzz_line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    passed=$((passed + BASH_REMATCH[1]))
    failed=$((failed + BASH_REMATCH[2]))
fi
if ((fuzz_status != 0)) && [[ ! $fuzz_line =~ [1-9][0-9]*\ failed ]]; then
    failed=$((failed + 1))
    fuzz_line="fuzz/run.sh ended with status $fuzz_status before its targets ran"
fi
summaries+=("${fuzz_line:-fuzz: no targets}")

echo "=== summary"
printf '%s\n' "${summaries[@]}"
echo "total: $passed passed, $failed failed"
((failed == 0))
