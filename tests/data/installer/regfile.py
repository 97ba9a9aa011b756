#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the user's registry root files and prints them as JSON, written from the file format alone.

  regfile.py DIR [ROOT] [--flat]   ROOT: hklm (default), hkcu, hkcr, hkcc, hkdd, hku

--flat prints "KEY>NAME=TYPE:DATA" lines and "KEY>=SUB1,SUB2" for the subkeys, keys in file order.

The format: a first "#" line; "[Key\\Path]" starts a key; "Name=Value" lines belong to the key above.
Bytes are escaped as %HH. A value starting "%expand:" is an expandable text, "%dword:" 8 hex digits
(big-endian) an integer, "%hex:" hex pairs binary; any other is text. Binary values of 8 bytes are shown
also as the little-endian double they hold.

Output: {"Key\\Path": {"values": [[name, type, data], ...], "subkeys": [names]}, ...}
"""
import json
import os
import struct
import sys

FILES = {'hkcr': 'registry-hkcr.txt', 'hkcc': 'registry-hkcc.txt', 'hkcu': 'registry.txt',
         'hkdd': 'registry-hkdd.txt', 'hklm': 'registry-hklm.txt', 'hku': 'registry-hku.txt'}


def unescape(text):
    out = bytearray()
    raw = text.encode('latin-1')
    i = 0
    hexdigits = b'0123456789abcdefABCDEF'
    while i < len(raw):
        if raw[i:i + 1] == b'%' and i + 2 < len(raw) and raw[i + 1] in hexdigits and raw[i + 2] in hexdigits:
            out.append(int(raw[i + 1:i + 3], 16))
            i += 3
        else:
            out.append(raw[i])
            i += 1
    return bytes(out).decode('utf-8', errors='replace')


def value(text):
    if text.startswith('%expand:'):
        return 'expand', unescape(text[8:])
    if text.startswith('%dword:') and len(text) == 15:
        try:
            return 'dword', struct.unpack('>i', bytes.fromhex(text[7:]))[0]
        except ValueError:
            pass
    if text.startswith('%hex:'):
        try:
            data = bytes.fromhex(text[5:])
            if len(data) == 8:
                return 'double', struct.unpack('<d', data)[0]
            return 'hex', data.hex()
        except ValueError:
            pass
    return 'string', unescape(text)


def read(path):
    keys = {}
    order = []
    current = None
    if not os.path.exists(path):
        return keys
    with open(path, 'rb') as f:
        for raw in f.read().decode('latin-1').split('\n'):
            line = raw[:-1] if raw.endswith('\r') else raw
            if not line or line[0] in '#;':
                continue
            if line[0] == '[':
                if not line.endswith(']'):
                    current = None
                    continue
                name = '\\'.join(p for p in unescape(line[1:-1]).split('\\') if p)
                found = next((k for k in order if k.upper() == name.upper()), None)
                if found is None:
                    keys[name] = []
                    order.append(name)
                    found = name
                current = found
                continue
            if current is None or '=' not in line:
                continue
            name, text = line.split('=', 1)
            kind, data = value(text)
            entries = keys[current]
            name = unescape(name)
            for e in entries:
                if e[0].upper() == name.upper():
                    e[1], e[2] = kind, data
                    break
            else:
                entries.append([name, kind, data])
    out = {}
    for k in order:
        subs = sorted({o[len(k) + 1:].split('\\')[0] for o in order
                       if o.upper().startswith(k.upper() + '\\')}, key=str.upper)
        out[k] = {'values': keys[k], 'subkeys': subs}
    return out


def main():
    args = [a for a in sys.argv[1:] if a != '--flat']
    root = args[1] if len(args) > 1 else 'hklm'
    keys = read(os.path.join(args[0], FILES[root]))
    if '--flat' not in sys.argv:
        json.dump(keys, sys.stdout, indent=1)
        sys.stdout.write('\n')
        return
    for k, v in keys.items():
        print('%s>=%s' % (k, ','.join(v['subkeys'])))
        for name, kind, data in v['values']:
            print('%s>%s=%s:%s' % (k, name, kind, repr(data) if kind == 'double' else data))


if __name__ == '__main__':
    main()
