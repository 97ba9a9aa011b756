#!/usr/bin/env bash
# Whole processes on the largest league: `leaguedump --summary` and the full `leaguedump` against the system's
# `unzip -p` of the same archive, run interleaved RUNS times (21 by default); prints the median of each and the
# median ratio of each run to the unzip run beside it, then the peak memory of each (/usr/bin/time -v).
#   bench/leaguedump_vs_unzip.sh [BUILD_DIR [RUNS]]     (BUILD_DIR: build/bench)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build/bench}" && pwd)
runs=${2:-21}
leaguedump=$build/tools/leaguedump
make_league=$build/tools/make_sample_league
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_league" --largest "$dir"
archive=$dir/LARGEST.ZZ9
cd "$dir"

# Milliseconds of one run of a command, its output thrown away.
elapsed() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo "$(((${end/./} - ${start/./})))" # microseconds
}

declare -a unzipTimes summaryTimes fullTimes
"$leaguedump" --summary "$archive" >/dev/null # warm the page cache
for ((i = 0; i < runs; i++)); do
    unzipTimes+=("$(elapsed unzip -p "$archive")")
    summaryTimes+=("$(elapsed "$leaguedump" --summary "$archive")")
    fullTimes+=("$(elapsed "$leaguedump" "$archive")")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# Each run's ratio to the unzip run just before it: the pairs share the machine's state of the moment, so
# their median holds where the machine's speed drifts between runs.
ratios() {
    local -n times=$1
    for ((i = 0; i < runs; i++)); do awk -v a="${times[i]}" -v b="${unzipTimes[i]}" 'BEGIN { print a / b }'; done
}
mu=$(median "${unzipTimes[@]}")
ms=$(median "${summaryTimes[@]}")
mf=$(median "${fullTimes[@]}")
rs=$(median $(ratios summaryTimes))
rf=$(median $(ratios fullTimes))
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'; }

echo "archive: $(stat -c %s "$archive") bytes; $runs interleaved runs, medians (ratio: median of the runs' ratios)"
awk -v u="$mu" -v s="$ms" -v f="$mf" -v rs="$rs" -v rf="$rf" 'BEGIN {
    printf "unzip -p              %8.2f ms\n", u / 1000
    printf "leaguedump --summary  %8.2f ms  (%.2fx unzip -p)\n", s / 1000, rs
    printf "leaguedump            %8.2f ms  (%.2fx unzip -p)\n", f / 1000, rf
}'
echo "peak memory: unzip -p $(peak unzip -p "$archive") KiB, leaguedump --summary" \
    "$(peak "$leaguedump" --summary "$archive") KiB, leaguedump $(peak "$leaguedump" "$archive") KiB"
