#!/usr/bin/env bash
# Compares leaguedump's output for the sample league with the golden files of tests/data/golden, byte
# for byte: the plain dump, or with a date the --as-of dump of that date.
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
failed=0
check() {
    local name=$1
    shift
    # Run inside the league's folder, so the dump names the league without the temporary folder.
    (cd "$dir" && "$leaguedump" "$@" SAMPLE.ZZ9) >"$dir/$name"
    if [ "${QUIL_UPDATE_GOLDEN:-0}" = 1 ]; then
        cp "$dir/$name" "$golden/$name"
        echo "wrote tests/data/golden/$name"
    elif ! cmp -s "$dir/$name" "$golden/$name"; then
        echo "leaguedump $* differs from tests/data/golden/$name:"
        diff "$golden/$name" "$dir/$name" | head -n 40 || true
        failed=1
    fi
}
if [ $# -eq 0 ]; then
    check sample.json
fi
for d in "$@"; do
    check "sample-asof-${d:6:4}-${d:0:2}-${d:3:2}.json" --as-of "$d"
done
[ "$failed" = 0 ] || exit 1
echo "golden dumps: ok"
