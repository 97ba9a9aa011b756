#!/usr/bin/env bash
# The weekly import keeps the results: on a copy of the sample league, leaguedump --import of the sample's
# OWNER.ZIP moves the league to the next week, whose archive stores the games and results of the week
# just played as the league had computed them; weeks 1..9 keep their results, and in the standings after
# the import every team's wins, losses and ties add up to its games and its points for to its scores.
set -euo pipefail
sample=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/league"
cp -R "$sample"/. "$dir/program"
"$leaguedump" --program-dir "$dir/program" --points "$dir/program/SAMPLE.ZZ9" >"$dir/before.json"
"$leaguedump" --program-dir "$dir/program" --summary --import "$dir/program/OWNER.ZIP" --league-dir "$dir/league" \
    >"$dir/import.json"
"$leaguedump" --program-dir "$dir/program" --points "$dir/league/SAMPLE.ZZ9" >"$dir/after.json"
/usr/bin/python3 - "$dir/before.json" "$dir/import.json" "$dir/after.json" <<'PY'
import json, sys
before, imported, after = (json.load(open(f)) for f in sys.argv[1:4])
assert imported["importOutcome"] == "Opened", imported["importOutcome"]
week = before["CurrentWeek"]
assert after["CurrentWeek"] == week + 1, after["CurrentWeek"]

def games(d, w):
    if w == d["CurrentWeek"]:
        return [(g["home"], g["visitor"], g["homeScore"], g["visitorScore"], g["tieWinner"]) for g in d["points"]["Games"]]
    sched = {s["week"]: s for s in d["tables"]["CurrentSchedule"]}[w]
    return [(g["firstTeam"], g["secondTeam"], g["firstScore"], g["secondScore"], g["tieWinner"]) for g in sched["games"]]

def results(d, w):
    if w == d["CurrentWeek"]:
        rows = d["points"]["WeekResults"]
    else:
        rows = [r for r in d["tables"]["HistResults"] if r["season"] == d["CurrentSeason"] and r["week"] == w]
    return {r["team"]: {k: v for k, v in r.items() if k not in ("index", "season", "week")} for r in rows}

# The weeks played before the import keep their games and results, the last of them included.
for w in range(1, week + 1):
    assert games(after, w) == games(before, w), (w, games(before, w), games(after, w))
    kept = {t: r for t, r in results(before, w).items() if r["weekScore"] != 0}
    assert results(after, w) == kept, (w, kept, results(after, w))

# The standings after the import agree with the games through the new week.
scores = {}
for w in range(1, after["CurrentWeek"] + 1):
    for home, visitor, hs, vs, _ in games(after, w):
        if home and visitor:
            scores.setdefault(home, []).append(hs)
            scores.setdefault(visitor, []).append(vs)
for s in after["points"]["StandingsTotals"]:
    t = s["team"]
    assert s["wins"] + s["losses"] + s["ties"] == s["games"], s
    assert abs(s["pointsFor"] - sum(scores.get(t, []))) < 1e-3, (t, s["pointsFor"], scores.get(t))
    assert s["games"] == len(scores.get(t, [])), (t, s["games"], len(scores.get(t, [])))
print("the import keeps weeks 1..%d and the standings add up" % week)
PY
