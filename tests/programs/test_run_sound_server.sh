#!/usr/bin/env bash
# scripts/test.sh starts a PulseAudio server for the tests when none answers; what the run
# starts, it stops. Run here on a copy of the scripts whose install, builds and fuzz targets
# are stand-ins, each time with a runtime folder of its own: a run whose build fails, a run
# interrupted while it builds, and a run that finds a server already there, which it must
# leave running.
source "$(dirname "$0")/common.sh" "$@"
command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1 || {
    echo "SKIPPED: pulseaudio or pactl missing"
    echo "0 passed, 0 failed, 1 skipped"
    exit 0
}
unset PULSE_SERVER

root=$work/root
mkdir -p "$root/scripts" "$root/fuzz"
cp "$src_dir/scripts/test.sh" "$src_dir/scripts/start-pulseaudio.sh" "$root/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$root/scripts/install-deps.sh"
# The stand-ins that wait do so for a minute at the most, so that none outlives a test that
# fails for long.
printf '#!/usr/bin/env bash\nexec sleep 60\n' >"$root/fuzz/run.sh"
# The build of build/ notes the server that answers while it runs and its own process id,
# then fails or waits to be interrupted as STAND_IN_BUILD says; the sanitizer build fails at
# once.
cat >"$root/scripts/build.sh" <<'EOF'
#!/usr/bin/env bash
[[ $1 == */build ]] || exit 1
pactl info >/dev/null 2>&1 && cp "$XDG_RUNTIME_DIR/pulse/pid" "$XDG_RUNTIME_DIR/server-seen"
echo $$ >"$XDG_RUNTIME_DIR/building"
[[ $STAND_IN_BUILD == fails ]] && exit 1
exec sleep 60
EOF
chmod +x "$root/scripts/"*.sh "$root/fuzz/run.sh"

# Whatever the runs leave running in their runtime folders goes when the test ends.
stop_servers() {
    local pidfile pid
    for pidfile in "$work"/runtime-*/pulse/pid; do
        pid=$(cat "$pidfile" 2>/dev/null) && kill "$pid" 2>/dev/null || true
    done
}
trap 'stop_servers; cleanup' EXIT

checked=0
for case in "build fails" interrupted "server there before"; do
    export XDG_RUNTIME_DIR=$work/runtime-$checked
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    before=""
    if [[ $case == "server there before" ]]; then
        "$src_dir/scripts/start-pulseaudio.sh" "$work/before.pid"
        [[ -s $work/before.pid ]] || fail "$case: no server could start here"
        before=$(cat "$work/before.pid")
    fi

    mode=fails
    [[ $case == interrupted ]] && mode=waits
    # As a job, as from a terminal: a shell without job control would start it with the
    # interrupt ignored.
    set -m
    STAND_IN_BUILD=$mode bash "$root/scripts/test.sh" >"$work/run.log" 2>&1 &
    run=$!
    set +m
    pids+=("$run")
    if [[ $case == interrupted ]]; then
        # Ctrl-C: test.sh runs its parts as jobs, so the terminal hands the interrupt to the
        # process group of the part that runs in front, the build.
        wait_until 20000 "$case: the build never began" test -s "$XDG_RUNTIME_DIR/building"
        build=$(cat "$XDG_RUNTIME_DIR/building")
        pids+=("$build")
        build_group=$(ps -o pgid= -p "$build")
        kill -INT -- "-${build_group// /}"
    fi
    wait_for_end "$run" 20000
    [[ $END_STATUS != 0 ]] || fail "$case: test.sh ended with status 0"

    [[ -s $XDG_RUNTIME_DIR/server-seen ]] ||
        fail "$case: no sound server answered during the run: $(cat "$work/run.log")"
    server=$(cat "$XDG_RUNTIME_DIR/server-seen")
    if [[ -n $before ]]; then
        [[ $server == "$before" ]] || fail "$case: the run used server $server, not $before"
        process_runs "$before" || fail "$case: the run stopped the server that was there before"
        kill "$before"
    else
        ! process_runs "$server" || fail "$case: the sound server that the run started still runs"
    fi
    outcome="the sound server it started is stopped"
    [[ -z $before ]] || outcome="the sound server that was there before still runs"
    echo "$case: test.sh ended with status $END_STATUS; $outcome"
    checked=$((checked + 1))
done
echo "$checked passed, 0 failed"
