#!/usr/bin/env bash
# Starts each pack program on a private X display and checks its window as the system sees it:
# a utility window with no minimize or maximize, a fixed size, at its place. Screenshots go to
# BINARY_DIR/screens/.
source "$(dirname "$0")/common.sh" "$@"
start_display
shots=$bin_dir/screens
mkdir -p "$shots"

for n in 1 2 3 4 5 6 7; do
    dir=$(new_game_folder "pack$n" with-db)
    start_pack "$n" "$dir"
    props=$(xprop -id "$PACK_WID")
    grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_UTILITY' <<<"$props" ||
        fail "rescalo$n is not a utility window"
    grep -q 'minimum size: 478 by 362' <<<"$props" || fail "rescalo$n: minimum size"
    grep -q 'maximum size: 478 by 362' <<<"$props" || fail "rescalo$n: maximum size"
    motif=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' <<<"$props")
    [[ -n $motif ]] || fail "rescalo$n has no Motif hints"
    IFS=', ' read -r flags functions decorations _ <<<"$motif"
    (((flags & 1) && !(functions & 0x18))) || fail "rescalo$n offers minimize or maximize: $motif"
    (((flags & 2) && !(decorations & 0x60))) || fail "rescalo$n decorates minimize or maximize: $motif"
    info=$(xwininfo -id "$PACK_WID")
    grep -q 'Absolute upper-left X:  148' <<<"$info" || fail "rescalo$n: left edge $(grep 'upper-left X' <<<"$info")"
    grep -q 'Absolute upper-left Y:  141' <<<"$info" || fail "rescalo$n: top edge"
    grep -q 'Width: 478' <<<"$info" || fail "rescalo$n: width"
    grep -q 'Height: 362' <<<"$props$info" || fail "rescalo$n: height"
    screenshot "$shots/rescalo$n-start.png"
    kill "$PACK_PID"
    wait "$PACK_PID" 2>/dev/null || true
done
echo "7 passed, 0 failed"
