#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a freedesktop desktop entry and prints its Exec key split into argv, as JSON.

  desktop_exec.py FILE [KEY]   prints {"argv": [...], "KEY": value, ...} of the [Desktop Entry] group

String values are unescaped (\\s \\n \\t \\r \\\\); Exec is then split by the desktop entry format's quoting
rules: arguments separated by blanks, a quoted argument in double quotes where \\ escapes " ` $ \\;
"%%" is a literal percent sign.
"""
import json
import sys


def unescape_string(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            out.append({'s': ' ', 'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}.get(n, '\\' + n))
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def split_exec(text):
    args = []
    i = 0
    while i < len(text):
        if text[i] == ' ':
            i += 1
            continue
        arg = []
        if text[i] == '"':
            i += 1
            while True:
                if i >= len(text):
                    raise ValueError('unterminated quote')
                c = text[i]
                if c == '\\' and i + 1 < len(text) and text[i + 1] in '"`$\\':
                    arg.append(text[i + 1])
                    i += 2
                    continue
                if c == '"':
                    i += 1
                    break
                if c in '`$':
                    raise ValueError('unescaped reserved character in quotes')
                arg.append(c)
                i += 1
            if i < len(text) and text[i] != ' ':
                raise ValueError('text after a quoted argument')
        else:
            while i < len(text) and text[i] != ' ':
                if text[i] in '"\'\\><~|&;$*?#()`':
                    raise ValueError('reserved character outside quotes')
                arg.append(text[i])
                i += 1
        joined = ''.join(arg)
        out = []
        j = 0
        while j < len(joined):
            if joined[j] == '%':
                if joined[j + 1:j + 2] == '%':
                    out.append('%')
                    j += 2
                    continue
                raise ValueError('field code in a fixed argument')
            out.append(joined[j])
            j += 1
        args.append(''.join(out))
    return args


def main():
    values = {}
    group = None
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f.read().split('\n'):
            if line.startswith('['):
                group = line.strip('[]')
                continue
            if group == 'Desktop Entry' and '=' in line and not line.startswith('#'):
                k, v = line.split('=', 1)
                values[k.strip()] = unescape_string(v.strip())
    values['argv'] = split_exec(values.get('Exec', ''))
    json.dump(values, sys.stdout)
    sys.stdout.write('\n')


if __name__ == '__main__':
    main()
