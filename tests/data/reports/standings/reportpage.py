#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a report output back independently of the program.

  reportpage.py csv FILE   the CSV file's rows as a JSON list of lists of cells
  reportpage.py pre FILE   the text inside the <PRE> block of an HTML page, entities decoded
"""
import csv
import html.parser
import json
import sys


class PreText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.depth = 0
        self.text = []

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self.depth += 1

    def handle_endtag(self, tag):
        if tag == "pre":
            self.depth -= 1

    def handle_data(self, data):
        if self.depth > 0:
            self.text.append(data)


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "csv":
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        json.dump(rows, sys.stdout, ensure_ascii=False, indent=1)
        sys.stdout.write("\n")
    elif what == "pre":
        with open(path, encoding="utf-8") as f:
            parser = PreText()
            parser.feed(f.read())
        text = "".join(parser.text)
        # The block starts on the line after <PRE>.
        if text.startswith("\n"):
            text = text[1:]
        sys.stdout.write(text)
    else:
        sys.exit("unknown request " + what)


if __name__ == "__main__":
    main()
