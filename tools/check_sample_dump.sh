#!/usr/bin/env bash
# Dumps a copy of the sample league with leaguedump and checks the JSON with python3's json module.
set -euo pipefail
sample=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$sample"/. "$dir"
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
# The week-4 forfeit swaps a win and a loss between team 6 and its opponent: the loser gains the win.
forfeit = t["ManualStandings"][:2]
assert [(m["season"], m["week"]) for m in forfeit] == [(1999, 4), (1999, 4)], forfeit
assert {m["team"] for m in forfeit} == {6, 2} and t["ManualStandings"][2]["season"] == 1998, t["ManualStandings"]
assert [(m["wins"], m["losses"]) for m in forfeit] == [(1, -1), (-1, 1)], forfeit
rs = t["ResultSettings"]
assert rs["season"] == 1999 and rs["tieMode"] == 2 and rs["winWeight"] == 1, rs
assert rs["categoryWeights"] == {"9": 1, "16": 2}, rs["categoryWeights"]
assert [tm["teamId"] for tm in t["FantasyTeams"] if tm["flag"] != 0] == [12]
rosters = t["Rosters"]
assert len(rosters) == 12 and all(14 <= r["count"] <= 20 for r in rosters), [r["count"] for r in rosters]
assert all(any(s["status"] == 1 for s in r["slots"]) for r in rosters)
assert t["RejectedTransactions"] == 0 and t["RejectedTradeRows"] == 0
assert t["PlayerIndexCount"] > 0 and t["OwnedPlayerCount"] > 0
# The commissioner definitions (22, from the REP members) and the personal ones (21, from SAMPLE.RK9).
assert t["CommishReportCount"] == 22 and t["PersonalReportCount"] == 21 and t["ReportCount"] == 21
assert t["UseCommishReports"] is False and t["ReportList"] == t["PersonalReports"]
assert t["PersonalArchive"]["path"].endswith("/SAMPLE.RK9") and t["PersonalArchive"]["state"] == "read"
commish = t["CommishReports"]
ids = [(r["ReportID"], r["Type"]) for r in commish]
assert ids[:3] == [(1, 1), (21, 1), (2, 2)] and (22, 14) in ids and len(set(r["ReportID"] for r in commish)) == 22
assert commish[0]["Description"] == "Riverbend Standings" and commish[0]["IncStreak"] is True
weekly = commish[1]
assert weekly["IncScores"] is True and weekly["IncStandings"] is False and weekly["IncTransactions"] is False
stats = [r for r in commish if r["ReportID"] == 22][0]
assert stats["StatColumns"][2]["Columns"] == [7, 8, 5, 4, 10, 14, 12, 11, 1, 2], stats["StatColumns"][2]
assert stats["StatColumns"][6]["Count"] == 12 and stats["PositionOptions"][3]["Use"] is False
reports = t["ReportList"]
assert [r["Type"] for r in reports] == [1, 1] + list(range(2, 21)) and reports[2]["Description"] == "My Breakdown"
mine = reports[1]
assert mine["ReportID"] == 21 and mine["ExcludeTies"] is True and mine["HTMLFile"] is True, mine["ReportID"]
assert mine["HTMLFontName"] == "Verdana" and mine["HeaderFontName"] == "Georgia" and mine["HeaderFontSize"] == 14
assert reports[0]["StandardFileName"] == "Standings.txt" and reports[0]["PREFileName"] == "Standings.htm"
assert reports[10]["ShowOptions"] is False and reports[14]["FanTeamFmt"] == 0 and reports[2]["TimeFrameType"] == 2
assert all(r["Template"] == "C:\\ZELK\\Template\\template.htm" and r["NumColumns"] == 1 for r in reports)
assert reports[0]["PositionOptions"][2] == {"Use": True, "TeamPos": False, "Combine": 0, "Quantity": 20}
batch = t["BatchReports"]
assert batch["head"] == 1 and len(batch["entries"]) == 50
assert batch["entries"][0] == {"entry": 1, "kept": "00000000", "outputChoice": 2, "copies": 0, "seasonPrefix": 1,
                               "weekPrefix": 1, "targetPath": "C:\\League\\Web\\Standings.htm"}, batch["entries"][0]
assert batch["entries"][1]["copies"] == 2 and batch["entries"][2]["kept"] == "01010000"
assert batch["entries"][2]["targetPath"] == "C:\\League\\Export\\Stats.csv"
assert all(e["outputChoice"] == 0 and e["targetPath"] == "" for e in batch["entries"][3:])

# The summary: the same open state and messages, and each table as its number of records.
s = json.load(open(sys.argv[2]))
assert {k: v for k, v in s.items() if k != "tables"} == {k: v for k, v in d.items() if k != "tables"}
assert list(s["tables"]) == list(t)
for name, table in t.items():
    want = len(table) if isinstance(table, (list, dict)) else table
    assert s["tables"][name] == want, (name, s["tables"][name], want)
print("leaguedump sample: ok")
' "$dir/dump.json" "$dir/summary.json"

# The definition file of the owner's own Scores and Standings, as the save writes it, and the owner's
# archive as the independent reader sees it.
definitions=$(dirname "$0")/../tests/data/reports/definitions.py
"$leaguedump" --report-ini 21 "$dir/SAMPLE.ZZ9" >"$dir/REP21.ini"
/usr/bin/python3 "$definitions" order "$dir/REP21.ini" 1 | grep -qx ok
/usr/bin/python3 "$definitions" rk9 dump "$dir/SAMPLE.RK9" >"$dir/rk9.json"
unzip -p "$dir/SAMPLE.ZZ9" ZELKDATA.BRP >"$dir/ZELKDATA.BRP"
/usr/bin/python3 "$definitions" brp dump "$dir/ZELKDATA.BRP" >"$dir/brp.json"
/usr/bin/python3 -c '
import json, sys
members = json.load(open(sys.argv[1]))
assert [m["name"] for m in members] == ["REP%d.ini" % n for n in range(1, 22)]
assert all(m["deflated"] and not m["folder"] for m in members)
keys = dict(members[20]["ini"][0]["keys"])
assert keys["ReportID"] == "21" and keys["Description"] == "Standings for the Web", keys
report = open(sys.argv[2], "rb").read().decode("cp1252")
assert "ExcludeTies=TRUE\r\n" in report and "HTMLFontName=Verdana\r\n" in report
# The batch record as the independent reader sees the member, field for field.
brp = json.load(open(sys.argv[3]))
batch = json.load(open(sys.argv[4]))["tables"]["BatchReports"]
assert brp["head"] == batch["head"]
for mine, theirs in zip(batch["entries"], brp["entries"]):
    assert mine == {"entry": theirs["entry"], "kept": theirs["kept"], "outputChoice": theirs["output"],
                    "copies": theirs["copies"], "seasonPrefix": theirs["season"], "weekPrefix": theirs["week"],
                    "targetPath": theirs["path"]}, (mine, theirs)
print("sample report definitions: ok")
' "$dir/rk9.json" "$dir/REP21.ini" "$dir/brp.json" "$dir/dump.json"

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


# A player's performance text, the status as of the league date afterwards.
"$leaguedump" --performance 1001 "$dir/SAMPLE.ZZ9" >"$dir/performance.json"
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["messages"] == [], d["messages"]
text = d["performance"]
assert text.startswith("1999 Performance Info for "), text[:80]
assert text.count("\nWeek ") == d["CurrentWeek"], text
print("leaguedump sample performance: ok")
' "$dir/performance.json"

# The same report as the RTF its output writes, and the sample's saved reports in the viewer's formats.
"$leaguedump" --program-dir "$dir" --report 1 --kind rtf "$dir/SAMPLE.ZZ9" >"$dir/report.rtf"
/usr/bin/python3 -c '
import sys
rtf = open(sys.argv[1], "rb").read()
assert rtf.startswith(b"{\\rtf1\\ansi\\ansicpg1252"), rtf[:40]
assert all(b < 0x80 for b in rtf), "RTF is ASCII only"
assert b"Standings after 1999 WEEK #9" in rtf
for name in ("Standings.rtf", "Standings.htm", "Standings.txt"):
    assert open(sys.argv[2] + "/Reports/" + name, "rb").read(), name
print("leaguedump sample RTF and saved reports: ok")
' "$dir/report.rtf" "$dir"

# The Scores and Standings report as an HTML page from the shipped template, with the clock fixed.
"$leaguedump" --report 1 --kind html --clock "1999-10-05 19:30" "$dir/SAMPLE.ZZ9" >"$dir/page.htm"
/usr/bin/python3 -c '
import sys
from html.parser import HTMLParser
raw = open(sys.argv[1], "rb").read()
assert raw.startswith(b"\xef\xbb\xbf"), raw[:20]
page = raw[3:].decode("utf-8")
class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.tags, self.title, self.rows, self.cells, self.open = [], "", 0, [], []
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.open.append(tag)
        self.rows += tag == "tr"
        assert not any(name.startswith("on") for name, _ in attrs), attrs
    def handle_endtag(self, tag):
        if tag in self.open:
            while self.open.pop() != tag:
                pass
    def handle_data(self, data):
        if self.open and self.open[-1] == "title":
            self.title += data
        elif self.open and self.open[-1] in ("td", "th") and data.strip():
            self.cells.append(data.strip())
p = Page()
p.feed(page)
assert p.title == "ZELK Web Page", p.title
assert "script" not in p.tags
assert "05-Oct-1999" in page and "07:30 PM" in page and "Week 9" in page
assert "<strong><big><big>Scores and Standings</big></big></strong>" in page
assert page.count("<table") == page.count("</table>") and p.rows > 12, p.rows
assert len(p.cells) > 50, len(p.cells)
print("leaguedump sample html: ok")
' "$dir/page.htm"
