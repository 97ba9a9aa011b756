#!/usr/bin/env bash
# The Player Information window headless on a copy of the sample league: leaguedump --player prints one
# player's texts and owners, and --replace-player deletes a manual player everywhere before the dump.
set -euo pipefail
sample=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$sample"/. "$dir"
"$leaguedump" --player 800 "$dir/SAMPLE.ZZ9" >"$dir/player.json"
"$leaguedump" "$dir/SAMPLE.ZZ9" >"$dir/before.json"
"$leaguedump" --replace-player 800 0 "$dir/SAMPLE.ZZ9" >"$dir/after.json"
/usr/bin/python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
player = json.load(open(d + "/player.json"))
assert player["caption"] == "Player ID: 800" and player["nameEnabled"], player
assert player["name"] == "RIVERS,OTTO", player
assert player["fanTeams"], player

def refs(tables, number):
    found = {}
    for name in ("Transactions", "Trades", "Starters", "Salaries", "ManualScores", "DraftHistory"):
        rows = [r for r in tables[name] if r.get("player") == number and not (name == "Transactions" and r["type"] == 7)]
        found[name] = len(rows)
    return found

before = json.load(open(d + "/before.json"))["tables"]
after = json.load(open(d + "/after.json"))["tables"]
assert sum(refs(before, 800).values()) > 0, refs(before, 800)
assert sum(refs(after, 800).values()) == 0, refs(after, 800)
assert [m["number"] for m in after["ManualPlayers"]] == [m["number"] for m in before["ManualPlayers"] if m["number"] != 800]
assert all(c["number"] != 800 for c in after["ChangedPlayers"])
print("player dump ok")
PY
