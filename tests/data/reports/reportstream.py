#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# An independent reader of the report stream and of the report outputs, written from the record layout
# (206-byte records; kind at byte 4) with python's struct, csv and html.parser modules.
#   reportstream.py decode STREAM   one line per record, continuations (kind 5) joined
#   reportstream.py csv FILE        one JSON list of fields per CSV record
#   reportstream.py pre FILE        the text inside the <PRE> element
import csv
import html.parser
import json
import struct
import sys

RECORD = 206


def decode(path):
    data = open(path, "rb").read()
    if len(data) % RECORD:
        sys.exit("stream is not whole records")
    records = []
    for at in range(0, len(data), RECORD):
        r = data[at:at + RECORD]
        table, kind = r[0], r[4]
        if kind == 0:
            (rtype,) = struct.unpack_from("<H", r, 6)
            records.append(["S", rtype, r[8], r[9]])
        elif kind == 1:
            n = min(r[9], 195)
            records.append(["T", table, r[5], r[6], r[8], r[10:10 + n]])
        elif kind == 2:
            count = r[5]
            cols = [struct.unpack_from("<4B", r, 6 + 4 * j) for j in range(count)]
            records.append(["L", table, count, ";".join("%d,%d,%d,%d" % c for c in cols)])
        elif kind == 3:
            n = min(r[6], 198)
            records.append(["R", table, r[5], r[7:7 + n]])
        elif kind == 4:
            records.append(["B"])
        elif kind == 5:
            n = min(r[5], 200)
            records[-1][-1] += r[6:6 + n]
        else:
            sys.exit("bad kind %d" % kind)
    for rec in records:
        print(" ".join(x.hex() if isinstance(x, bytes) else str(x) for x in rec))


class PreText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.inside = False
        self.text = ""

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self.inside = True

    def handle_endtag(self, tag):
        if tag == "pre":
            self.inside = False

    def handle_data(self, data):
        if self.inside:
            self.text += data


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "decode":
        decode(path)
    elif what == "csv":
        with open(path, newline="", encoding="utf-8") as f:
            for row in csv.reader(f, strict=True):
                print(json.dumps(row))
    elif what == "pre":
        p = PreText()
        p.feed(open(path, encoding="utf-8").read())
        # A line break right after <PRE> is not part of the text.
        sys.stdout.write(p.text[1:] if p.text.startswith("\n") else p.text)


main()
