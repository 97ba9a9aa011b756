#!/usr/bin/env bash
# Checks on a copy of the sample league that leaguedump --points agrees with the league's results history:
# for every week before the current one, each team's line-up in the history is the sum of the week points
# --points gives the players who started that week (the rosters as of the week's first day), the week
# score adds the team's adjustment, the league-average team scores the average of the others' game
# scores, and the standings count the stored game scores and the manual standings. Then a league whose
# schedule names team 65: the range error appears among the messages and the results are left out.
set -euo pipefail
sample=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$sample"/. "$dir"
(cd "$dir" && "$leaguedump" --points SAMPLE.ZZ9) >"$dir/points.json"
dates=$(/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
weeks = {w["season"]: w["firstDayOfWeek"] for w in d["tables"]["SeasonWeekDates"]}
print(" ".join(weeks[d["CurrentSeason"]][w] for w in range(1, d["CurrentWeek"])))
' "$dir/points.json")
# The weeks' dumps are independent: run them side by side and fail if any of them fails.
week=0
pids=()
for date in $dates; do
    week=$((week + 1))
    (cd "$dir" && "$leaguedump" --as-of "$date" SAMPLE.ZZ9) | /usr/bin/python3 -c '
import json, sys
d = json.load(sys.stdin)
print(json.dumps([{"team": r["team"], "slots": r["slots"]} for r in d["asOf"]["Rosters"]]))
' >"$dir/rosters$week.json" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done
/usr/bin/python3 - "$dir" <<'EOF'
import json, sys, os
folder = sys.argv[1]
d = json.load(open(os.path.join(folder, "points.json")))
assert d["messages"] == [], d["messages"]
season, current = d["CurrentSeason"], d["CurrentWeek"]
t, p = d["tables"], d["points"]
assert p["season"] == season and p["ScoresCurrent"] is True
points = {r["player"]: r["weeks"] for r in p["WeekPoints"]}
history = {(r["week"], r["team"]): r for r in t["HistResults"] if r["season"] == season}
teams = len(p["WeekResults"])
average = [tm["teamId"] for tm in t["FantasyTeams"] if tm["flag"] != 0]
assert average == [12], average
adjust = {}
for m in t["ManualScores"]:
    if m["season"] == season and m["player"] < 0:
        adjust[(m["week"], -m["player"])] = adjust.get((m["week"], -m["player"]), 0) + m["points"]
schedule = {w["week"]: w["games"][: w["gameCount"]] for w in t["CurrentSchedule"]}
close = lambda a, b: abs(a - b) <= 1e-3 * max(1, abs(a), abs(b))

scored = 0
for week in range(1, current):
    rosters = json.load(open(os.path.join(folder, "rosters%d.json" % week)))
    assert len(rosters) == teams
    for r in rosters:
        h = history[(week, r["team"])]
        starters = [s["player"] for s in r["slots"] if s["status"] == 1]
        lineup = sum(points.get(s, [0] * current)[week - 1] for s in starters)
        assert close(h["lineup"], lineup), (week, r["team"], h["lineup"], lineup)
        assert close(h["offense"] + h["defense"], h["lineup"]), h
        scored += lineup != 0
        if r["team"] not in average:
            want = h["lineup"] + adjust.get((week, r["team"]), 0)
            assert close(h["weekScore"], want), (week, r["team"], h["weekScore"], want)
    # Each stored game score is the week score plus what the game's weights paid (halves on ties).
    games = schedule[week]
    assert len(games) == teams // 2
    others = [s for g in games for tm, s in ((g["firstTeam"], g["firstScore"]), (g["secondTeam"], g["secondScore"]))
              if tm not in average]
    for g in games:
        for tm, score in ((g["firstTeam"], g["firstScore"]), (g["secondTeam"], g["secondScore"])):
            if tm in average:
                assert close(score, sum(others) / len(others)), (week, tm, score)
                assert close(history[(week, tm)]["weekScore"], score), (week, tm)
            else:
                paid = score - history[(week, tm)]["weekScore"]
                assert -1e-3 <= paid <= 4 + 1e-3 and close(paid * 2, round(paid * 2)), (week, tm, paid)
assert scored > (current - 1) * teams // 2, scored

# The standings: every stored game from the first week through the current one, plus the manual standings.
wins, losses, ties, pf, played = {}, {}, {}, {}, {}
for week, games in schedule.items():
    if week > current:
        continue
    for g in (p["Games"] if week == current else games):
        a, b = (g["home"], g["visitor"]) if week == current else (g["firstTeam"], g["secondTeam"])
        sa, sb = (g["homeScore"], g["visitorScore"]) if week == current else (g["firstScore"], g["secondScore"])
        if a == 0 or b == 0:
            continue  # a game without a visitor counts for no one
        played[a] = played.get(a, 0) + 1
        played[b] = played.get(b, 0) + 1
        pf[a] = pf.get(a, 0) + sa
        pf[b] = pf.get(b, 0) + sb
        # Within the tolerance of one decimal a game is a tie unless the tie-winner byte names a side.
        if abs(sa - sb) < 0.05 and g["tieWinner"] not in (1, 2):
            ties[a] = ties.get(a, 0) + 1
            ties[b] = ties.get(b, 0) + 1
        else:
            home = sa > sb if abs(sa - sb) >= 0.05 else g["tieWinner"] == 1
            winner, loser = (a, b) if home else (b, a)
            wins[winner] = wins.get(winner, 0) + 1
            losses[loser] = losses.get(loser, 0) + 1
for m in t["ManualStandings"]:
    if m["season"] == season and 1 <= m["week"] <= current:
        wins[m["team"]] = wins.get(m["team"], 0) + m["wins"]
        losses[m["team"]] = losses.get(m["team"], 0) + m["losses"]
        ties[m["team"]] = ties.get(m["team"], 0) + m["ties"]
standings = p["StandingsTotals"]
assert sorted(s["team"] for s in standings) == list(range(1, teams + 1))
for s in standings:
    tm = s["team"]
    assert (s["wins"], s["losses"], s["ties"]) == (wins.get(tm, 0), losses.get(tm, 0), ties.get(tm, 0)), s
    assert close(s["pointsFor"], pf[tm]), (tm, s["pointsFor"], pf[tm])
    assert s["games"] == played.get(tm, 0), s
# In standings order: standing points per game never rise (the first tie-break).
ratios = [s["standingPoints"] / s["games"] for s in standings]
assert ratios == sorted(ratios, reverse=True), ratios
print("leaguedump --points agrees with the sample's history: ok")
EOF

# A game of week 2 against team 65: refused before anything is computed, shown as an error.
/usr/bin/python3 - "$dir" <<'EOF'
import os, struct, sys, zipfile
folder = sys.argv[1]
with zipfile.ZipFile(os.path.join(folder, "SAMPLE.ZZ9")) as src, \
        zipfile.ZipFile(os.path.join(folder, "BAD.ZZ9"), "w", zipfile.ZIP_DEFLATED) as out:
    for info in src.infolist():
        data = bytearray(src.read(info))
        if info.filename == "ZELKDATA.SCH":
            size = struct.unpack_from("<i", data, 4)[0]
            for off in range(40, len(data) - size + 1, size):
                if struct.unpack_from("<hB", data, off) == (1999, 2):
                    struct.pack_into("<h", data, off + 5, 65)
                    break
        out.writestr(info.filename, bytes(data))
EOF
(cd "$dir" && "$leaguedump" --points BAD.ZZ9) >"$dir/bad.json"
/usr/bin/python3 - "$dir/bad.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["loaded"] is True
assert [(m["type"], "team 65" in m["text"]) for m in d["messages"]] == [("error", True)], d["messages"]
assert "WeekResults" not in d["points"] and "StandingsTotals" not in d["points"], list(d["points"])
assert len(d["points"]["WeekPoints"]) > 0
print("leaguedump --points reports a range error: ok")
EOF
