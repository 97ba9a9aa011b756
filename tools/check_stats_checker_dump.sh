#!/usr/bin/env bash
# Checks leaguedump --stats-checker on a copy of the sample league: the outline nests players under
# position nodes under team nodes and lists every player once; clicking every player with points keeps at
# most 99 lines of at most 40 characters, each click's header line is at its slot and names its player,
# and the lines after it are event lines ending in points.
set -euo pipefail
sample=$1
leaguedump=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -R "$sample"/. "$dir"
(cd "$dir" && "$leaguedump" --stats-checker SAMPLE.ZZ9) >"$dir/outline.json"
clicks=$(/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
print(" ".join("--click %d" % n["player"] for n in d["outline"] if n["kind"] == "player" and n["text"].strip() != n["text"][:24].strip()))
' "$dir/outline.json")
(cd "$dir" && "$leaguedump" --stats-checker $clicks SAMPLE.ZZ9) >"$dir/clicks.json"
/usr/bin/python3 - "$dir/outline.json" "$dir/clicks.json" <<'PY'
import json, sys
outline = json.load(open(sys.argv[1]))
d = json.load(open(sys.argv[2]))
assert d["outline"] == outline["outline"]
assert d["slSeason"] == "1999 Week #9", d["slSeason"]
nodes = d["outline"]
expected_parent = {"team": None, "position": "team", "player": "position"}
seen = set()
for n in nodes:
    parent = nodes[n["parent"]]["kind"] if n["parent"] >= 0 else None
    assert parent == expected_parent[n["kind"]], n
    if n["kind"] == "player":
        assert n["player"] not in seen, n
        seen.add(n["player"])
scored = [c["player"] for c in d["clicks"]]
assert len(scored) > 50, len(scored)
names = {n["player"]: n["text"][:24] for n in nodes if n["kind"] == "player"}
for i, c in enumerate(d["clicks"]):
    lines = c["lines"]
    assert c["listed"] and 1 <= len(lines) <= 99, c
    assert all(len(l["text"]) <= 40 for l in lines), c
    slot = c["headerSlot"]
    if slot >= 0:
        header = lines[slot]
        assert header["header"] and header["text"].startswith(names[c["player"]].rstrip()), c
        # Every line after the header is one of his events: a description and points.
        for l in lines[slot + 1:]:
            assert not l["header"] and len(l["text"]) >= 28, l
            float(l["text"][27:])
    if i == 0:
        assert slot == 0 and c["beeps"] == 0 and len(lines) >= 2, c
print("stats checker dump: %d players clicked" % len(scored))
PY
