#!/usr/bin/env bash
# Writes the sample league, dumps it with leaguedump and checks the JSON with python3's json module.
set -euo pipefail
make_sample_league=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_sample_league" "$dir"
"$leaguedump" "$dir/SAMPLE.ZZ9" >"$dir/dump.json"
"$leaguedump" --summary "$dir/SAMPLE.ZZ9" >"$dir/summary.json"
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["loaded"] is True, d["loaded"]
assert d["memoryLeagueOpen"] is False
assert d["leagueFileName"].endswith("SAMPLE.ZZ9"), d["leagueFileName"]
assert d["messages"] == [], d["messages"]
assert d["CurrentSeason"] == 1999 and d["CurrentWeek"] >= 0
t = d["tables"]
teams = t["ProTeamTable"]
assert len(teams) == 32 and teams[0]["fullName"] == "(none)  " and teams[4]["abbreviation"] == "NE "
assert teams[30]["nickname"] == "49ers" and teams[30]["city"] == "San Francisco"
pos = t["Positions"]
assert len(pos) == 24 and [p["id"] for p in pos] == list(range(24)) and pos[6]["code"] == "K "
games = t["ProSchedule"]
assert len(games) == 248, len(games)
assert all(1 <= g["homeTeam"] <= 31 and 1 <= g["visitingTeam"] <= 31 for g in games)
first = games[0]
assert first["slot"] == 1 and first["gameDate"] == "09/12/1999", first
weeks = {w["season"]: w["firstDayOfWeek"] for w in t["SeasonWeekDates"]}
assert weeks[1999][1] == "09/11/1999" and weeks[1999][22] == "02/01/2000" and len(weeks[1993]) == 24
assert t["TransactionsCount"] == 12 and t["TradesCount"] == 3 and t["StartersCount"] > 100
assert t["Trades"][2]["draftPick"] == "Yr: 2000, Rd: 2, Pk: 4", t["Trades"][2]
assert t["KittyCount"] == 33 and t["SalariesCount"] == 3 and t["PredefinedSalariesRead"] == 24
assert t["ManualPlayers"][0]["name"].rstrip() == "RIVERS,OTTO" and t["ChangedPlayersCount"] == 2
assert t["ManualScoresCount"] == 3
rosters = t["Rosters"]
assert len(rosters) == 12 and all(14 <= r["count"] <= 20 for r in rosters), [r["count"] for r in rosters]
assert all(any(s["status"] == 1 for s in r["slots"]) for r in rosters)
assert t["RejectedTransactions"] == 0 and t["RejectedTradeRows"] == 0
assert t["PlayerIndexCount"] > 0 and t["OwnedPlayerCount"] > 0

# The summary: the same open state and messages, and each table as its number of records.
s = json.load(open(sys.argv[2]))
assert {k: v for k, v in s.items() if k != "tables"} == {k: v for k, v in d.items() if k != "tables"}
assert list(s["tables"]) == list(t)
for name, table in t.items():
    want = len(table) if isinstance(table, (list, dict)) else table
    assert s["tables"][name] == want, (name, s["tables"][name], want)
print("leaguedump sample: ok")
' "$dir/dump.json" "$dir/summary.json"
