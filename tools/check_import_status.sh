#!/usr/bin/env bash
# The weekly import's exit status: leaguedump --import exits 0 when the sample week's archive opens
# (check_import_status.sh SAMPLE_DIR LEAGUEDUMP opened, on a copy of the sample league) and 1 when the
# import fails (... failed: an archive that is no ZIP).
set -euo pipefail
sample=$1
leaguedump=$2
case=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/league" "$dir/sample"
status() {
    set +e
    "$leaguedump" --program-dir "$dir/sample" --import "$1" --league-dir "$dir/league" >"$dir/out.json" 2>&1
    echo $?
    set -e
}
if [ "$case" = failed ]; then
    echo "no archive" >"$dir/broken.zip"
    [ "$(status "$dir/broken.zip")" = 1 ] || { echo "a broken archive exited 0"; exit 1; }
    grep -q '"importOutcome": *"Aborted"' "$dir/out.json"
    echo "leaguedump --import of a broken archive: exit 1"
    exit 0
fi
cp -R "$sample"/. "$dir/sample"
[ "$(status "$dir/sample/OWNER.ZIP")" = 0 ] || { echo "the sample week did not import:"; cat "$dir/out.json"; exit 1; }
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["importOutcome"] == "Opened", d["importOutcome"]
assert d["CurrentWeek"] == 10, d["CurrentWeek"]
' "$dir/out.json"
echo "leaguedump --import of the sample week: exit 0"
