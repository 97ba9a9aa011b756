#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# An independent reader and writer of report definition files, the owner report archive and the batch
# report member, written from their documented layouts with python's zipfile, struct and json modules.
#   definitions.py ini2json FILE            sections and keys in file order as JSON (first section and key win)
#   definitions.py json2ini JSON OUT        an INI file (CR LF, Windows-1252 or UTF-8 with the mark)
#   definitions.py rk9 make OUT FILE...     an owner report archive of the files, deflated, named REP1.ini..
#   definitions.py rk9 dump ARCHIVE         per member: name, method, whether a folder, and its ini2json
#   definitions.py brp make OUT JSON        a batch member from {"version", "size", "head", "entries": {e: {...}}}
#   definitions.py brp dump MEMBER          the batch member as JSON
#   definitions.py order FILE TYPE          checks a definition file's sections and keys against the layout
import json
import struct
import sys
import zipfile

BOM = b"\xef\xbb\xbf"

# The sections and keys of a definition file, in the order written.
REPORT = ["ReportID", "Type", "Description", "HotKeyIndex", "ShowOptions"]
INCLUDE = ["ConfID", "DivID", "IncPos", "IncProTeam", "IncFanTeam", "IncByeWeek", "IncSalary", "IncContract",
           "IncKitty", "IncIRStatus", "IncProtectStatus", "IncTotalPlayers", "NameFmt", "FanTeamFmt", "ProTeamFmt",
           "IncDate", "IncWeek", "IncRookies", "IncTeamNum", "IncTeamName", "IncOwner", "IncCoOwner", "IncAddress",
           "IncPhone", "IncEmail", "IncComments", "IncStarterPoints", "IncOffensePoints", "IncDefensePoints",
           "IncBenchPoints", "IncPotentialPoints", "IncTeamPoints", "IncTotalTeamPoints", "IncStarterTrans",
           "IncBackupPoints"]
PLAYERS = ["SeparatePos", "SeparateStarters", "OnlyStarters", "OnlyCurrentRoster", "PotentialPlayers",
           "NumPlayers", "InfoWidth", "PlayerType"]
SCORES = ["IncWeeklyScores", "IncCumulativeScores", "TimeFrameType", "PastWeeks", "StartingYear", "StartingWeek",
          "RangeStartYear", "RangeStartWeek", "RangeEndYear", "RangeEndWeek", "Date", "StartDate", "EndDate",
          "HistoryStartWeek", "HistoryEndWeek", "WinnerFirst", "SkipBlanks", "Compress", "IncDetail", "Below",
          "IncPlayoffs"]
GROUP = ["GroupPlayers", "GroupEntries", "GroupTeam", "GroupWeek", "GroupTeamRoster", "GroupOrder", "IncOpponent",
         "TrimSpaces"]
STANDINGS = ["IncScores", "IncStandings", "IncTransactions", "IncFanSchedule", "IncProSchedule", "IncRecord",
             "IncDivRecord", "IncNonDivRecord", "IncConfRecord", "IncNonConfRecord", "IncWinPct", "IncPointsFor",
             "IncPFmax", "IncPFmin", "IncPFavg", "IncPointsAgainst", "IncPAmax", "IncPAmin", "IncPAavg", "IncStreak",
             "IncTotalPoints", "IncDraftRound", "IncDraftPick", "IncDivPF", "IncConfPF", "ExcludeTies"]
FORMAT = ["NumColumns", "ColumnSpace", "PageHeight", "PageWidth", "TopMargin", "BottomMargin", "LeftMargin",
          "RightMargin", "FontType", "FontSize"]
HTML = ["Template", "TemplateFile", "PrimaryColor", "PrimaryRows", "AltColor", "AltRows", "HeaderColor",
        "PageColor", "BorderWidth", "CellPadding", "CellSpacing", "BorderColor", "HTMLFontName", "HTMLFontSize",
        "HTMLFontStyle", "HTMLFontColor", "HeaderFontName", "HeaderFontSize", "HeaderFontStyle", "HeaderFontColor"]
DELIVERY = ["UseReportDir", "Standard", "StandardFile", "StandardSeason", "StandardWeek", "HTML", "HTMLFile",
            "HTMLSeason", "HTMLWeek", "PREFile", "PRESeason", "PREWeek", "CSVFile", "CSVSeason", "CSVWeek", "RTFFile",
            "RTFSeason", "RTFWeek", "StandardFileName", "HTMLFileName", "PREFileName", "CSVFileName", "RTFFileName"]


def positions_keys():
    return [k + str(p) for p in range(24) for k in ("Use", "TeamPos", "Combine", "Quantity")]


def layout(rtype, stats=None):
    """The sections of a definition of the type; `stats` gives the keys of [STATS] from a file's counts."""
    sections = [("REPORT", REPORT), ("INCLUDE", INCLUDE), ("PLAYERS", PLAYERS), ("SCORES", SCORES), ("GROUP", GROUP)]
    if rtype in (1, 3, 6):
        sections.append(("STANDINGS", STANDINGS))
    if rtype == 14:
        sections.append(("STATS", stats or []))
    if rtype in (4, 10, 12, 14, 16):
        sections.append(("POSITIONS", positions_keys()))
    sections += [("FORMAT", FORMAT), ("HTML", HTML), ("DELIVERY", DELIVERY)]
    return sections


def stats_keys(values):
    """The keys [STATS] must hold for the counts it states."""
    keys = []
    for p in range(24):
        n = int(values["NumCat%d" % p])
        keys.append("NumCat%d" % p)
        keys += ["Cat%d-%02X" % (p, j) for j in range(1, n + 1)]
        s = int(values["NumSortCat%d" % p])
        keys.append("NumSortCat%d" % p)
        keys += ["SortCat%d-%02X" % (p, j) for j in range(1, s + 1)]
    return keys


def decode(data):
    if data.startswith(BOM):
        return data[len(BOM):].decode("utf-8", errors="replace")
    return data.decode("cp1252", errors="replace")


def unquote(value):
    if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
        return value[1:-1]
    return value


def parse(text):
    """[(section, [(key, value), ...]), ...] in file order; the first of a section or a key wins."""
    sections = []
    seen = {}
    current = None
    for line in text.split("\n"):
        if line.endswith("\r"):
            line = line[:-1]
        line = line.strip(" \t")
        if not line:
            continue
        if line.startswith("["):
            close = line.find("]")
            if close < 0:
                current = None
                continue
            name = line[1:close].strip(" \t")
            if name.lower() in seen:
                current = None  # a later duplicate is never read
            else:
                current = (name, [], set())
                seen[name.lower()] = current
                sections.append(current)
            continue
        if current is None or "=" not in line:
            continue
        key, value = line.split("=", 1)
        key = key.strip(" \t")
        if not key or key.lower() in current[2]:
            continue
        current[2].add(key.lower())
        current[1].append((key, unquote(value.strip(" \t"))))
    return [(name, keys) for name, keys, _ in sections]


def ini2json(data):
    return [{"section": name, "keys": [[k, v] for k, v in keys]} for name, keys in parse(decode(data))]


def quote(value):
    value = value.replace("\r", " ").replace("\n", " ")
    if value and (value[0] in " \t\"'" or value[-1] in " \t\"'"):
        return '"' + value + '"'
    return value


def json2ini(doc):
    lines = []
    for i, section in enumerate(doc):
        if i:
            lines.append("")
        lines.append("[%s]" % section["section"])
        lines += ["%s=%s" % (k, quote(v)) for k, v in section["keys"]]
    text = "".join(line + "\r\n" for line in lines)
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError:
        return BOM + text.encode("utf-8")


def check_order(data, rtype):
    """Errors when the file's sections and keys differ from the layout of the type."""
    parsed = parse(decode(data))
    values = {name: dict(keys) for name, keys in parsed}
    stats = stats_keys(values["STATS"]) if rtype == 14 else None
    want = [(name, keys) for name, keys in layout(rtype, stats)]
    have = [(name, [k for k, _ in keys]) for name, keys in parsed]
    errors = []
    if [n for n, _ in want] != [n for n, _ in have]:
        errors.append("sections %s, want %s" % ([n for n, _ in have], [n for n, _ in want]))
    for (name, wkeys), (_, hkeys) in zip(want, have):
        if wkeys != hkeys:
            errors.append("[%s] keys %s, want %s" % (name, hkeys, wkeys))
    return errors


ENTRY = struct.Struct("<4siBBB66s")
HEAD = struct.Struct("<ii32x")
RECORD = 3854


def brp_make(desc):
    record = bytearray(RECORD)
    struct.pack_into("<i", record, 0, desc.get("head", 1))
    for e, entry in desc.get("entries", {}).items():
        path = entry.get("path", "").encode("cp1252")[:65]
        ENTRY.pack_into(record, 4 + 77 * (int(e) - 1), bytes.fromhex(entry.get("kept", "00000000")),
                        entry.get("output", 0), entry.get("copies", 0), entry.get("season", 0),
                        entry.get("week", 0), bytes([len(path)]) + path)
    body = bytes(record)
    if "bytes" in desc:
        body = (body + bytes(max(0, desc["bytes"] - RECORD)))[:desc["bytes"]]
    return HEAD.pack(desc.get("version", 4), desc.get("size", RECORD)) + body


def brp_dump(data):
    version, size = HEAD.unpack_from(data, 0)
    record = (data[40:40 + RECORD] + bytes(RECORD))[:RECORD]
    (head,) = struct.unpack_from("<i", record, 0)
    entries = []
    for e in range(50):
        kept, output, copies, season, week, path = ENTRY.unpack_from(record, 4 + 77 * e)
        entries.append({"entry": e + 1, "kept": kept.hex(), "output": output, "copies": copies, "season": season,
                        "week": week, "path": path[1:1 + min(path[0], 65)].decode("cp1252", errors="replace")})
    return {"version": version, "size": size, "head": head, "entries": entries}


def main(argv):
    if argv[1] == "ini2json":
        print(json.dumps(ini2json(open(argv[2], "rb").read()), ensure_ascii=False))
    elif argv[1] == "json2ini":
        open(argv[3], "wb").write(json2ini(json.load(open(argv[2], encoding="utf-8"))))
    elif argv[1] == "order":
        errors = check_order(open(argv[2], "rb").read(), int(argv[3]))
        print("\n".join(errors) if errors else "ok")
    elif argv[1:3] == ["rk9", "make"]:
        with zipfile.ZipFile(argv[3], "w", zipfile.ZIP_DEFLATED) as z:
            for n, name in enumerate(argv[4:], 1):
                z.writestr("REP%d.ini" % n, open(name, "rb").read())
    elif argv[1:3] == ["rk9", "dump"]:
        out = []
        with zipfile.ZipFile(argv[3]) as z:
            for info in z.infolist():
                out.append({"name": info.filename, "deflated": info.compress_type == zipfile.ZIP_DEFLATED,
                            "folder": info.is_dir(), "ini": ini2json(z.read(info))})
        print(json.dumps(out, ensure_ascii=False))
    elif argv[1:3] == ["brp", "make"]:
        open(argv[3], "wb").write(brp_make(json.load(open(argv[4]))))
    elif argv[1:3] == ["brp", "dump"]:
        print(json.dumps(brp_dump(open(argv[3], "rb").read())))
    else:
        sys.exit("usage: definitions.py ini2json|json2ini|order|rk9 make|rk9 dump|brp make|brp dump ...")


if __name__ == "__main__":
    main(sys.argv)
