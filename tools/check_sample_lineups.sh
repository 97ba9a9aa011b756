#!/usr/bin/env bash
# Checks, for teams FIRST..LAST (all twelve by default), that the sample league looks like a league
# played by its rules, with leaguedump on a copy of it.
# Usage: check_sample_lineups.sh SAMPLE LEAGUEDUMP [FIRST LAST]
set -euo pipefail
sample=$1
leaguedump=$2
first=${3:-1}
last=${4:-12}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$sample"/. "$dir"

# The sample looks like a league played by its rules: every team's line-up of the current week is valid,
# its roster keeps to the league's roster limit, and its starters score points.
"$leaguedump" --points "$dir/SAMPLE.ZZ9" >"$dir/points.json"
for team in $(seq "$first" "$last"); do
    "$leaguedump" --lineup "$team" "$dir/SAMPLE.ZZ9" >"$dir/lineup-$team.json"
done
/usr/bin/python3 - "$dir" "$first" "$last" <<'PY'
import json, sys
folder = sys.argv[1]
points = json.load(open(folder + "/points.json"))
limit = 18
for r in points["tables"]["Rosters"]:
    assert r["count"] <= limit, (r["team"] if "team" in r else r, r["count"])
scores = {r["team"]: r["weekScore"] for r in points["points"]["WeekResults"]}
for team in range(int(sys.argv[2]), int(sys.argv[3]) + 1):
    lineup = json.load(open("%s/lineup-%d.json" % (folder, team)))["lineup"]
    assert lineup["invalid"] is False, (team, lineup)
    assert len(lineup["starters"]) == 8, (team, len(lineup["starters"]))
    assert scores[team] >= 20, (team, scores[team])
print("leaguedump sample line-ups of teams %s to %s: valid" % (sys.argv[2], sys.argv[3]))
PY
