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
assert t["TransactionsCount"] == 14 and t["TradesCount"] == 3 and t["StartersCount"] > 100
assert t["Trades"][2]["draftPick"] == "Yr: 2000, Rd: 2, Pk: 4", t["Trades"][2]
assert t["KittyCount"] == 33 and t["SalariesCount"] == 3 and t["PredefinedSalariesRead"] == 24
assert t["ManualPlayers"][0]["name"].rstrip() == "RIVERS,OTTO" and t["ChangedPlayersCount"] == 2
assert t["ManualScoresCount"] == 3
# The results history: the twelve teams over the 14 weeks of 1998 and the weeks of 1999 before the current one.
results = t["HistResults"]
assert t["HistResultsCount"] == len(results) == 12 * 14 + 12 * (d["CurrentWeek"] - 1), t["HistResultsCount"]
assert {(r["season"], r["week"]) for r in results if r["season"] == 1999} == {(1999, w) for w in range(1, d["CurrentWeek"])}
assert all(1 <= r["team"] <= 12 and r["weekScore"] > 0 for r in results)
assert [(m["season"], m["week"], m["team"], m["wins"], m["losses"]) for m in t["ManualStandings"]] == [
    (1999, 4, 6, 1, 0), (1999, 4, 5, 0, 1), (1998, 12, 2, 0, 0)], t["ManualStandings"]
rs = t["ResultSettings"]
assert rs["season"] == 1999 and rs["tieMode"] == 2 and rs["winWeight"] == 1, rs
assert rs["categoryWeights"] == {"9": 1, "16": 2}, rs["categoryWeights"]
assert [tm["teamId"] for tm in t["FantasyTeams"] if tm["flag"] != 0] == [12]
rosters = t["Rosters"]
assert len(rosters) == 12 and all(14 <= r["count"] <= 20 for r in rosters), [r["count"] for r in rosters]
assert all(any(s["status"] == 1 for s in r["slots"]) for r in rosters)
assert t["RejectedTransactions"] == 0 and t["RejectedTradeRows"] == 0
assert t["PlayerIndexCount"] > 0 and t["OwnedPlayerCount"] > 0
assert t["ReportCount"] == 20 and t["PersonalReportCount"] == 20 and t["CommishReportCount"] == 20
assert t["UseCommishReports"] is False
reports = t["ReportList"]
assert [r["ReportID"] for r in reports] == list(range(1, 21)) and [r["Type"] for r in reports] == list(range(1, 21))
assert reports[0]["Description"] == "Scores and Standings" and reports[19]["Description"] == "Salary Cap Summary"
assert reports[0]["StandardFileName"] == "Standings.txt" and reports[0]["PREFileName"] == "Standings.htm"
assert reports[9]["ShowOptions"] is False and reports[13]["FanTeamFmt"] == 0 and reports[1]["TimeFrameType"] == 2
assert all(r["Template"].endswith("/Template/template.htm") and r["NumColumns"] == 1 for r in reports)
assert reports[0]["StatColumns"][2]["Columns"] == [7, 8, 5, 4, 10, 14, 12, 11, 1]
assert reports[0]["PositionOptions"][0] == {"Use": False, "TeamPos": False, "Combine": 0, "Quantity": 0}
assert t["PersonalReports"] == reports and t["CommishReports"] == reports

# The summary: the same open state and messages, and each table as its number of records.
s = json.load(open(sys.argv[2]))
assert {k: v for k, v in s.items() if k != "tables"} == {k: v for k, v in d.items() if k != "tables"}
assert list(s["tables"]) == list(t)
for name, table in t.items():
    want = len(table) if isinstance(table, (list, dict)) else table
    assert s["tables"][name] == want, (name, s["tables"][name], want)
print("leaguedump sample: ok")
' "$dir/dump.json" "$dir/summary.json"

# The Scores and Standings report of the sample league, run headless: idle teams in the current week,
# two conferences, the week's transactions and next week's byes.
"$leaguedump" --program-dir "$dir" --report 1 "$dir/SAMPLE.ZZ9" >"$dir/report.txt"
/usr/bin/python3 -c '
import sys
text = open(sys.argv[1], encoding="utf-8").read()
lines = text.split("\n")
def after(heading):
    i = next(n for n, line in enumerate(lines) if line.startswith(heading))
    return lines[i + 2:]
assert "Riverbend Fantasy League Scores for 1999 WEEK #9" in text, text[:400]
scores = after("Riverbend Fantasy League Scores")
games = [l for l in scores[:6] if l.strip()]
assert len(games) == 5 and all(l.count("(") == 2 for l in games), games
idle = [l for l in scores[6:9] if l.strip()]
assert len(idle) == 2 and all(l.count("(") == 1 for l in idle), idle
assert "Riverbend Fantasy League Standings after 1999 WEEK #9" in text
assert "Northern Conference" in text and "Southern Conference" in text
moves = after("Current Week\x27s Transactions")
assert "Put" in moves[0] and "in Protected Pool" in moves[0], moves[:2]
assert "Removed" in moves[1] and "from Protected Pool" in moves[1], moves[:2]
nfl = after("Next Week\x27s NFL Schedule")
assert nfl[0].startswith("Bye Teams") and "Scheduled Teams" in "\n".join(nfl[:4]), nfl[:4]
print("leaguedump sample report: ok")
' "$dir/report.txt"
