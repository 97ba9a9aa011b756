#!/usr/bin/env bash
# Starts Quil99 offscreen on the sample league, lets it do its start-up work and its shut-down, and checks
# that it exits 0, reported no error and wrote its settings privately.
set -euo pipefail
quil99=$1
make_sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_sample" "$work/sample" >/dev/null
export QUIL_REGISTRY_DIR="$work/registry" QUIL99_PROGRAM_DIR="$work/sample" QUIL99_QUIT_AFTER_STARTUP=1
export QT_QPA_PLATFORM=offscreen
timeout 60 "$quil99" "$work/sample/SAMPLE.ZZ9" 2>"$work/stderr" || { cat "$work/stderr"; exit 1; }
if grep -q '^Error:' "$work/stderr"; then
    cat "$work/stderr"
    exit 1
fi
grep -q '^LeagueDir=' "$work/registry/registry.txt"
[ "$(stat -c %a "$work/registry/registry.txt")" = 600 ]
