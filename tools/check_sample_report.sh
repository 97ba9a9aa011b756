#!/usr/bin/env bash
# Runs one report type on a copy of the sample league with leaguedump, one test a type so that each stays
# short under the sanitizers.
#   check_sample_report.sh SAMPLE LEAGUEDUMP menu TYPE        the active list's definition (id = type), as
#                                                             text and as CSV: lines, and no message
#   check_sample_report.sh SAMPLE LEAGUEDUMP definition TYPE  the sample's own definition of the type: its
#                                                             title, a rule and rows, and no message
set -euo pipefail
sample=$1
leaguedump=$2
mode=$3
type=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$sample"/. "$dir"

if [ "$mode" = menu ]; then
    for kind in text csv; do
        out="$dir/report-$type.$kind"
        "$leaguedump" --program-dir "$dir" --report "$type" --kind "$kind" "$dir/SAMPLE.ZZ9" >"$out" 2>"$out.err"
        if [ -s "$out.err" ] || [ "$(grep -c . "$out")" -lt 2 ]; then
            echo "report $type ($kind):" >&2
            cat "$out.err" >&2
            exit 1
        fi
    done
    echo "leaguedump sample report type $type as text and CSV: ok"
    exit 0
fi

"$leaguedump" "$dir/SAMPLE.ZZ9" >"$dir/dump.json"
id=$(/usr/bin/python3 -c '
import json, sys
reports = json.load(open(sys.argv[1]))["tables"]["ReportList"]
print([r["ReportID"] for r in reports if r["Type"] == int(sys.argv[2])][0])
' "$dir/dump.json" "$type")
"$leaguedump" --program-dir "$dir" --report "$id" "$dir/SAMPLE.ZZ9" >"$dir/report-$type.txt" 2>"$dir/report-$type.err"
/usr/bin/python3 - "$dir/report-$type.txt" "$dir/report-$type.err" "$type" <<'PY'
import sys
lines = [l for l in open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n") if l.strip()]
errors = open(sys.argv[2]).read()
assert errors == "", (sys.argv[3], errors)
rule = next(n for n, l in enumerate(lines[:5]) if l.strip("=") == "")
assert "League" in lines[0] and len(lines) > rule + 2, (sys.argv[3], lines[:8])
print("leaguedump sample report type %s: ok" % sys.argv[3])
PY
