#!/usr/bin/env bash
# Starts Quil99 offscreen on the sample league, waits for its start-up work, sends it the signal named
# (TERM, INT or HUP) and checks that it shut down as File > Exit does: exit status 0, no error, the
# settings and the window's placement saved privately.
# With "unsavable" as fourth argument the personal report archive cannot be written: the failure goes to
# standard error instead of a message box nobody answers, and the shut-down saves the rest.
set -euo pipefail
quil99=$1
make_sample=$2
signal=$3
unsavable=${4:-}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$make_sample" "$work/sample" >/dev/null
export QUIL99_PROGRAM_DIR="$work/sample" QT_QPA_PLATFORM=offscreen
for signal in "$signal"; do
    export QUIL_REGISTRY_DIR="$work/registry-$signal" QUIL99_READY_FILE="$work/ready-$signal"
    "$quil99" "$work/sample/SAMPLE.ZZ9" 2>"$work/stderr" &
    pid=$!
    for _ in $(seq 600); do
        [ -e "$QUIL99_READY_FILE" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$QUIL99_READY_FILE" ] || { echo "SIG$signal: Quil99 never finished its start-up"; cat "$work/stderr"; exit 1; }
    [ ! -e "$QUIL_REGISTRY_DIR/registry.txt" ] || { echo "SIG$signal: settings written before the shut-down"; exit 1; }
    if [ -n "$unsavable" ]; then
        # A folder in the archive's place: no file can be renamed over it, whoever runs the test.
        rm -f "$work/sample/SAMPLE.RK9"
        mkdir -p "$work/sample/SAMPLE.RK9/kept"
    fi
    kill "-$signal" "$pid"
    for _ in $(seq 80); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "SIG$signal: Quil99 still runs 8 s after the signal"
        cat "$work/stderr"
        exit 1
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    if [ "$status" != 0 ]; then
        echo "SIG$signal: Quil99 exited with status $status"
        cat "$work/stderr"
        exit 1
    fi
    if [ -n "$unsavable" ]; then
        grep -q '^Error: Unable to Save Personal Report Settings:' "$work/stderr" ||
            { echo "SIG$signal: the failure to save was not told on standard error"; cat "$work/stderr"; exit 1; }
        [ -d "$work/sample/SAMPLE.RK9/kept" ] || { echo "SIG$signal: the folder in the way was touched"; exit 1; }
    elif grep -q '^Error:' "$work/stderr"; then
        cat "$work/stderr"
        exit 1
    fi
    registry="$QUIL_REGISTRY_DIR/registry.txt"
    grep -q '^LeagueDir=' "$registry" || { echo "SIG$signal: no settings saved"; exit 1; }
    grep -q '^LastLeagueFileName=' "$registry"
    grep -q '^WindowWidth=' "$registry" || { echo "SIG$signal: no window placement saved"; cat "$registry"; exit 1; }
    [ "$(stat -c %a "$registry")" = 600 ]
done
echo "Quil99 shuts down in order on SIG$signal"
