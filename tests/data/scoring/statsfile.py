#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Independent reader and writer of the season statistics files and the scoring member, for tests.

Written from the file layouts alone (python struct), never from the C++ headers.

  statsfile.py make DESC.json DIR      write STATS<year>Ind.Z99 and STATS<year>Team.Z99
  statsfile.py dump DIR SEASON         print the records of both files as text lines
  statsfile.py lsd-dump FILE           print the header, settings seasons and rules of a scoring member
  statsfile.py default-settings        print the default scoring settings record as hex
"""
import json
import os
import struct
import sys

IND_RECORD = struct.Struct("<BhhBBBB")  # week, player, value, kind, a, b, c
TEAM_HEAD = struct.Struct("<30B9hB")  # bytes 0..29, yardages 30..47, play count 48
PLAY = struct.Struct("<BBhBB")  # score type, points after, length, minute, second
TEAM_SIZE = 169
LSD_HEADER = struct.Struct("<7i12x")
RULE = struct.Struct("<hBBhBBf62f16fffBBBfBBBf7s")
SETTINGS_SIZE = 1076

assert TEAM_HEAD.size + 15 * PLAY.size + 30 == TEAM_SIZE
assert LSD_HEADER.size == 40 and RULE.size == 353 and IND_RECORD.size == 9


def team_record(rec):
    head = [0] * 30
    for k, v in rec.get("bytes", {}).items():
        head[int(k)] = v
    yards = rec.get("yards", [0] * 9)
    plays = rec.get("plays", [])
    count = rec.get("count", len(plays))
    out = TEAM_HEAD.pack(*head, *yards, count)
    for k in range(15):
        out += PLAY.pack(*(plays[k] if k < len(plays) else (0, 0, 0, 0, 0)))
    out += bytes.fromhex(rec.get("reserved", "00" * 30))
    assert len(out) == TEAM_SIZE
    return out


def make(desc_path, folder):
    desc = json.load(open(desc_path))
    season = desc["season"]
    ind = bytes(9) + b"".join(IND_RECORD.pack(*line) for line in desc.get("ind", []))
    ind += bytes.fromhex(desc.get("ind_tail", ""))
    team = b""
    if "slots" in desc:
        # Canonical order: every slot of weeks 1..slots and teams 1..31, then the extra records.
        listed = {(r["bytes"]["1"], r["bytes"]["0"]): r for r in desc.get("team", [])}
        for week in range(1, desc["slots"] + 1):
            for t in range(1, 32):
                r = listed.get((week, t))
                team += team_record(r) if r else bytes(TEAM_SIZE)
        for r in desc.get("team", []):
            if r["bytes"]["1"] > desc["slots"]:
                team += team_record(r)
    else:
        team = b"".join(team_record(r) for r in desc.get("team", []))
    team += bytes.fromhex(desc.get("team_tail", ""))
    with open(os.path.join(folder, "STATS%dInd.Z99" % season), "wb") as f:
        f.write(ind)
    with open(os.path.join(folder, "STATS%dTeam.Z99" % season), "wb") as f:
        f.write(team)


def dump(folder, season):
    ind = open(os.path.join(folder, "STATS%sInd.Z99" % season), "rb").read()
    print("IND %d" % len(ind))
    for off in range(9, len(ind) - 8, 9):
        print("I " + " ".join(str(v) for v in IND_RECORD.unpack_from(ind, off)))
    team = open(os.path.join(folder, "STATS%sTeam.Z99" % season), "rb").read()
    print("TEAM %d" % len(team))
    for off in range(0, len(team) - TEAM_SIZE + 1, TEAM_SIZE):
        fields = TEAM_HEAD.unpack_from(team, off)
        if fields[0] == 0 and not any(team[off:off + TEAM_SIZE]):
            continue
        head, yards, count = fields[:30], fields[30:39], fields[39]
        plays = [PLAY.unpack_from(team, off + 49 + 6 * k) for k in range(min(count, 15))]
        print("T team=%d week=%d opp=%d pts=%d nfl=%d" % head[:5]
              + " bytes=" + ",".join(str(b) for b in head[5:])
              + " yards=" + ",".join(str(y) for y in yards)
              + " plays=" + ";".join(",".join(str(v) for v in p) for p in plays)
              + " reserved=" + team[off + 139:off + 169].hex())


def lsd_dump(path):
    data = open(path, "rb").read()
    version, rule_size, _, set_size, set_count, res_size, res_count = LSD_HEADER.unpack_from(data, 0)
    print("HEADER version=%d rule=%d settings=%dx%d results=%dx%d" %
          (version, rule_size, set_size, set_count, res_size, res_count))
    pos = 40
    for _ in range(set_count):
        season, = struct.unpack_from("<h", data, pos)
        counted = [t for t in range(21) if data[pos + 160 + t]]
        print("S season=%d decimals=%d/%d widths=%s counted=%s" %
              (season, data[pos + 8], data[pos + 9], ",".join(str(b) for b in data[pos + 10:pos + 14]),
               ",".join(str(t) for t in counted)))
        pos += set_size
    for _ in range(res_count):
        season, = struct.unpack_from("<h", data, pos)
        print("R season=%d" % season)
        pos += res_size
    while pos + rule_size <= len(data):
        f = RULE.unpack_from(data[pos:pos + 353].ljust(353, b"\0"))
        season, _, position, category, method, mirror, fixed = f[:7]
        table = f[7:69]
        tiers = f[69:85]
        print("U season=%d pos=%d cat=%d method=%d mirror=%d fixed=%g table1=%g,%g tier1=%g,%g,%g,%g" %
              (season, position, category, method, mirror, fixed, table[0], table[1], tiers[0], tiers[4], tiers[8],
               tiers[12]))
        pos += rule_size
    print("LEFT %d" % (len(data) - pos))


def default_settings():
    rec = bytearray(SETTINGS_SIZE)
    for t in (1, 2, 3, 12):
        rec[160 + t] = 1
    struct.pack_into("<4B", rec, 10, 3, 4, 2, 3)
    rec[660 + 16 * 2 + 0] = rec[660 + 16 * 2 + 1] = 1
    for p in (3, 4, 5, 14):
        rec[660 + 16 * p + 1] = rec[660 + 16 * p + 2] = 1
    rec[210] = rec[211] = rec[212] = 1
    print(rec.hex())


def main(argv):
    if argv[1] == "make":
        make(argv[2], argv[3])
    elif argv[1] == "dump":
        dump(argv[2], argv[3])
    elif argv[1] == "lsd-dump":
        lsd_dump(argv[2])
    elif argv[1] == "default-settings":
        default_settings()
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
