#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a distribution build folder and prints what it holds as one JSON object.

  distcheck.py FOLDER [--flat]

--flat prints "key=value" lines instead, nested keys joined by "." and list items by their index.

The self-extracting setup.exe ends in a 56-byte trailer: a 16-byte signature (length byte 14,
"SELFEXTRACTING", a zero byte), then four little-endian i32: start of setup.1, its last byte, start of
files.1, its last byte (both 0 when there is no files.1), then 24 zero bytes. The archives are read with
instarchive.py; "filelist.lst" (any depth below FOLDER) is a little-endian i32 count followed by 72-byte
records '<id40s20s' (size, date, zero-terminated name, zero-terminated version); "netfiles.sha256" holds
"<64 hex>  <key>" lines.
"""
import hashlib
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import instarchive  # noqa: E402

SIGNATURE = bytes([14]) + b'SELFEXTRACTING' + b'\0'
RECORD = struct.Struct('<id40s20s')


def sha(data):
    return hashlib.sha256(data).hexdigest()


def zero_terminated(raw):
    text = raw.split(b'\0', 1)[0]
    rest = raw[len(text):]
    return text.decode('cp1252'), all(b == 0 for b in rest)


def archive_summary(data, offset=0):
    d = instarchive.dump(data, offset)
    return {'count': d['count'],
            'members': [{'path': m['source_path'], 'date': m['date'], 'unique_id': m['unique_id'],
                         'size': m['uncompressed_size'], 'sha256': m['sha256']} for m in d['members']]}


def file_list(path):
    data = open(path, 'rb').read()
    count, = struct.unpack_from('<i', data, 0)
    records = []
    for i in range(count):
        size, date, name, version = RECORD.unpack_from(data, 4 + i * RECORD.size)
        name_text, name_zero = zero_terminated(name)
        version_text, version_zero = zero_terminated(version)
        records.append({'size': size, 'date': date, 'name': name_text, 'version': version_text,
                        'zero_padded': name_zero and version_zero})
    return {'count': count, 'length': len(data), 'records': records}


def flatten(value, prefix, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(item, prefix + ('.' if prefix else '') + key, out)
    elif isinstance(value, list):
        out.append('%s.count=%d' % (prefix, len(value)))
        for i, item in enumerate(value):
            flatten(item, '%s.%d' % (prefix, i), out)
    else:
        out.append('%s=%s' % (prefix, value))


def main():
    folder = sys.argv[1]
    out = {}
    exe_path = os.path.join(folder, 'setup.exe')
    if os.path.exists(exe_path):
        exe = open(exe_path, 'rb').read()
        trailer = exe[-56:]
        start1, end1, start2, end2 = struct.unpack_from('<4i', trailer, 16)
        out['setup_exe'] = {
            'size': len(exe), 'mode': oct(os.stat(exe_path).st_mode & 0o777),
            'signature_ok': trailer[:16] == SIGNATURE, 'reserved_zero': trailer[32:] == b'\0' * 24,
            'setup_start': start1, 'setup_end': end1, 'files_start': start2, 'files_end': end2,
            'loader_sha256': sha(exe[:start1]),
            'setup1_slice_sha256': sha(exe[start1:end1 + 1]),
            'files1_slice_sha256': sha(exe[start2:end2 + 1]) if start2 else None,
            'trailer_at_end': (end2 if start2 else end1) + 1 == len(exe) - 56,
        }
    for name in ('setup.1', 'files.1'):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            data = open(path, 'rb').read()
            summary = archive_summary(data)
            summary['sha256'] = sha(data)
            out[name.replace('.', '')] = summary
    lists = []
    for root, _, files in os.walk(folder):
        for name in files:
            if name.lower() == 'filelist.lst':
                entry = file_list(os.path.join(root, name))
                entry['path'] = os.path.relpath(os.path.join(root, name), folder)
                lists.append(entry)
    out['filelists'] = lists
    sums = os.path.join(folder, 'netfiles.sha256')
    if os.path.exists(sums):
        out['netfiles'] = open(sums, 'rb').read().decode('utf-8').splitlines()
    if '--flat' in sys.argv[2:]:
        lines = []
        flatten(out, '', lines)
        print('\n'.join(lines))
    else:
        print(json.dumps(out))


if __name__ == '__main__':
    main()
