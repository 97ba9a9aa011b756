#!/usr/bin/env bash
# Starts Quil99 offscreen on the sample league, waits for its start-up work, sends it the signal named
# (TERM, INT or HUP) and checks that it shut down as File > Exit does: exit status 0, no error, the
# settings and the window's placement saved privately.
set -euo pipefail
quil99=$1
make_sample=$2
signal=$3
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
    kill "-$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    pid=
    if [ "$status" != 0 ]; then
        echo "SIG$signal: Quil99 exited with status $status"
        cat "$work/stderr"
        exit 1
    fi
    if grep -q '^Error:' "$work/stderr"; then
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
