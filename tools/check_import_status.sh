#!/usr/bin/env bash
# The weekly import's exit status: leaguedump --import exits 0 when the sample week's archive opens and 1
# when the import fails (an archive that is no ZIP).
set -euo pipefail
make_sample_league=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_sample_league" "$dir/sample" >/dev/null
mkdir "$dir/league"
status() {
    set +e
    "$leaguedump" --program-dir "$dir/sample" --import "$1" --league-dir "$dir/league" >"$dir/out.json" 2>&1
    echo $?
    set -e
}
[ "$(status "$dir/sample/OWNER.ZIP")" = 0 ] || { echo "the sample week did not import:"; cat "$dir/out.json"; exit 1; }
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["importOutcome"] == "Opened", d["importOutcome"]
assert d["CurrentWeek"] == 10, d["CurrentWeek"]
' "$dir/out.json"
echo "no archive" >"$dir/broken.zip"
[ "$(status "$dir/broken.zip")" = 1 ] || { echo "a broken archive exited 0"; exit 1; }
grep -q '"importOutcome": *"Aborted"' "$dir/out.json"
echo "leaguedump --import exit status: ok"
