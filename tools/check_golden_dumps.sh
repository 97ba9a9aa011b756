#!/usr/bin/env bash
# Compares leaguedump's output for the sample league with the golden files of tests/data/golden, byte
# for byte: the plain dump with sample.json, or with a date the --as-of dump of that date. An --as-of dump
# is the plain dump with the tables as of the date (its "asOf" section) added at the end, so its golden
# file holds that section alone, as {"asOf": ...}: the plain golden followed by it is the whole dump.
# usage: check_golden_dumps.sh MAKE_SAMPLE_LEAGUE LEAGUEDUMP [mm/dd/yyyy ...]
# With QUIL_UPDATE_GOLDEN=1 it writes the golden files instead (scripts/update-golden-dumps.sh).
set -euo pipefail
make_sample_league=$(realpath "$1")
leaguedump=$(realpath "$2")
shift 2
golden=$(cd "$(dirname "$0")/../tests/data/golden" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_sample_league" "$dir" >/dev/null
update=${QUIL_UPDATE_GOLDEN:-0}
failed=0

# Run inside the league's folder, so the dump names the league without the temporary folder.
dump() {
    (cd "$dir" && "$leaguedump" "$@" SAMPLE.ZZ9)
}

# The plain dump ends in "\n}\n"; an --as-of dump goes on there with ",\n  \"asOf\": ...".
plainHead() {
    head -c "$(($(stat -c %s "$1") - 3))" "$1"
}

compare() {
    local name=$1 expected=$2 actual=$3 what=$4
    if ! cmp -s "$expected" "$actual"; then
        echo "leaguedump $what differs from tests/data/golden/$name:"
        diff "$expected" "$actual" | head -n 40 || true
        failed=1
    fi
}

if [ $# -eq 0 ]; then
    dump >"$dir/sample.json"
    if [ "$update" = 1 ]; then
        cp "$dir/sample.json" "$golden/sample.json"
        echo "wrote tests/data/golden/sample.json"
    else
        compare sample.json "$golden/sample.json" "$dir/sample.json" "(plain)"
    fi
fi
for d in "$@"; do
    name="sample-asof-${d:6:4}-${d:0:2}-${d:3:2}.json"
    dump --as-of "$d" >"$dir/asof.json"
    if [ "$update" = 1 ]; then
        dump >"$dir/plain.json"
        size=$(stat -c %s "$dir/plain.json")
        if ! cmp -s <(plainHead "$dir/plain.json") <(head -c $((size - 3)) "$dir/asof.json"); then
            echo "leaguedump --as-of $d changes the plain dump's tables: no golden section written"
            exit 1
        fi
        { printf '{'; tail -c +$((size - 1)) "$dir/asof.json"; } >"$golden/$name"
        echo "wrote tests/data/golden/$name"
    else
        { plainHead "$golden/sample.json"; printf ','; tail -c +2 "$golden/$name"; } >"$dir/expected.json"
        compare "$name" "$dir/expected.json" "$dir/asof.json" "--as-of $d"
    fi
done
[ "$failed" = 0 ] || exit 1
echo "golden dumps: ok"
