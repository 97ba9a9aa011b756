#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the DOM a browser dumped (chromium --dump-dom) and prints what the HTML report tests check, one
line each, the name then compact JSON: "tables" (per table in document order its rows' cell texts),
"outside" (every text outside td/th cells, with the element it stands in), "elements" and "attributes"
(every name used), "links" (each [target, text]), "schemes" (the schemes the targets name) and "title"
(the page's title text).
Written from the HTML formatter's rules, never from the program's code."""

import re

import json
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}
# Elements whose text is the page's own, not the report's.
RAW = {"script", "style", "title"}


class Dom(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []          # open element names
        self.tables = []         # each: list of rows, each a list of cell texts
        self.table_stack = []    # indexes into self.tables
        self.cell = None         # [table index, row index, cell index] of the innermost open cell
        self.cell_stack = []
        self.outside = []
        self.elements = set()
        self.attributes = set()
        self.links = []
        self.link = None
        self.title = ""

    def handle_starttag(self, tag, attrs):
        self.elements.add(tag)
        for name, value in attrs:
            self.attributes.add(name)
        if tag == "a":
            href = dict(attrs).get("href")
            self.link = [href, ""]
            self.links.append(self.link)
        if tag in VOID:
            return
        self.stack.append(tag)
        if tag == "table":
            self.tables.append([])
            self.table_stack.append(len(self.tables) - 1)
            self.cell_stack.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.table_stack:
            self.tables[self.table_stack[-1]].append([])
        elif tag in ("td", "th") and self.table_stack:
            rows = self.tables[self.table_stack[-1]]
            if not rows:
                rows.append([])
            rows[-1].append("")
            self.cell = [self.table_stack[-1], len(rows) - 1, len(rows[-1]) - 1]

    def handle_endtag(self, tag):
        if tag in VOID or tag not in self.stack:
            return
        while self.stack:
            top = self.stack.pop()
            if top == "table":
                self.table_stack.pop()
                self.cell = self.cell_stack.pop()
            elif top in ("td", "th"):
                self.cell = None
            elif top == "a":
                self.link = None
            if top == tag:
                break

    def handle_data(self, data):
        if self.link is not None:
            self.link[1] += data
        if "title" in self.stack:
            self.title += data
        if any(t in RAW for t in self.stack):
            return
        if self.cell is not None:
            t, r, c = self.cell
            self.tables[t][r][c] += data
        elif data.strip():
            self.outside.append([" ".join(data.split()), self.stack[-1] if self.stack else ""])


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        dom = Dom()
        dom.feed(f.read())
        dom.close()
    tables = [[[" ".join(cell.split()) for cell in row] for row in table] for table in dom.tables]
    links = [[h, " ".join(t.split())] for h, t in dom.links]
    schemes = sorted({m.group(1).lower() for h, _ in dom.links if h
                      for m in [re.match(r"^\s*([A-Za-z][A-Za-z0-9+.-]*):", h)] if m})
    for name, value in (("tables", tables), ("outside", dom.outside), ("elements", sorted(dom.elements)),
                        ("attributes", sorted(dom.attributes)), ("links", links), ("schemes", schemes),
                        ("title", " ".join(dom.title.split()))):
        sys.stdout.write(name + " " + json.dumps(value, ensure_ascii=False, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
