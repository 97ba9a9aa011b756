#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An independent writer and reader of the install archive "files.1", written from its layout tables.

  instarchive.py make DESCRIPTION.json OUT [DESCRIPTION.json OUT]...  writes archives (or disk sets)
  instarchive.py dump ARCHIVE [OFFSET]   prints an archive as JSON: fields, chain, padding, SHA-256
  instarchive.py join DISK1 [OFFSET]     reads a disk set (DISK1, then .2, .3, ...) and prints it as dump does
  instarchive.py sha256 LEVEL FILE...     "FILE=<sha of its bytes> <sha of zlib.compress at LEVEL>" lines
  instarchive.py flat dump|join FILE [OFFSET]   the same as "key=value" lines, members as m<i>.<field>

DESCRIPTION: {"disk_size": N (a disk set: OUT, then its name with .2, .3, ...), "prefix_hex": "...", "members": [{"path": "...", "data_hex": "..." | "data_text": "...",
       "level": 9, "date": 36526.5, "version": "1.2.3.4", "unique_id": 0, "sequence": 1,
       "raw": {"field": value, ...}, "stream_hex": "..."}], "count": N}
"raw" overrides any header field after the layout is computed; "stream_hex" replaces the zlib stream.
"""
import hashlib
import json
import struct
import sys
import zlib

HEADER = struct.Struct('<idB3xi101s3xiiiiB3xi21s3x')
assert HEADER.size == 172
FIELDS = ['sequence', 'date', 'last_disk', 'data_end', 'source_path', 'next_header', 'uncompressed_size',
          'data_start', 'archive_size', 'first_disk', 'unique_id', 'file_version']
PADDING = [(13, 16), (121, 124), (141, 144), (169, 172)]


def short_string(text, width):
    raw = text.encode('cp1252')[:width]
    return bytes([len(raw)]) + raw + b'\0' * (width - len(raw))


def read_short(raw, width):
    n = min(raw[0], width)
    return raw[1:1 + n].decode('cp1252', errors='replace')


def member_bytes(m):
    if 'data_hex' in m:
        return bytes.fromhex(m['data_hex'])
    return m.get('data_text', '').encode('utf-8')


def make(description):
    members = description['members']
    out = bytearray(bytes.fromhex(description.get('prefix_hex', '')))
    base = len(out)
    count = description.get('count', len(members))
    out += struct.pack('<iB', count, 0)
    for i, m in enumerate(members):
        data = member_bytes(m)
        stream = bytes.fromhex(m['stream_hex']) if 'stream_hex' in m else zlib.compress(data, m.get('level', 9))
        at = len(out) - base
        start = at + 172
        end = start + len(stream) - 1
        fields = {
            'sequence': m.get('sequence', 1), 'date': m.get('date', 36526.5), 'last_disk': 0, 'data_end': end,
            'source_path': m['path'], 'next_header': end + 1,
            'uncompressed_size': m.get('uncompressed_size', len(data)), 'data_start': start,
            'archive_size': end + 1, 'first_disk': 0, 'unique_id': m.get('unique_id', i),
            'file_version': m.get('version', ''),
        }
        fields.update(m.get('raw', {}))
        out += pack_header(fields)
        out += stream
    return bytes(out)


def make_disks(description, out_path):
    """A disk set: every header on disk 1, then the data running on over disks of disk_size bytes."""
    members = description['members']
    size = description['disk_size']
    streams = [zlib.compress(member_bytes(m), m.get('level', 9)) for m in members]
    block = 5 + 172 * len(members)
    headers = []
    pos = block
    for i, (m, stream) in enumerate(zip(members, streams)):
        start, end = pos, pos + len(stream) - 1
        fields = {
            'sequence': m.get('sequence', 1), 'date': m.get('date', 36526.5),
            'last_disk': end // size + 1, 'data_end': end % size, 'source_path': m['path'],
            'next_header': 5 + 172 * (i + 1), 'uncompressed_size': len(member_bytes(m)),
            'data_start': start % size, 'archive_size': end + 1, 'first_disk': start // size + 1,
            'unique_id': m.get('unique_id', i), 'file_version': m.get('version', ''),
        }
        fields.update(m.get('raw', {}))
        headers.append(pack_header(fields))
        pos = end + 1
    whole = struct.pack('<iB', len(members), 1) + b''.join(headers) + b''.join(streams)
    stem = out_path[:out_path.rfind('.')]
    for disk in range((len(whole) + size - 1) // size):
        name = out_path if disk == 0 else '%s.%d' % (stem, disk + 1)
        with open(name, 'wb') as f:
            f.write(whole[disk * size:(disk + 1) * size])


def pack_header(f):
    return HEADER.pack(f['sequence'], f['date'], f['last_disk'], f['data_end'],
                       short_string(f['source_path'], 100), f['next_header'], f['uncompressed_size'],
                       f['data_start'], f['archive_size'], f['first_disk'], f['unique_id'],
                       short_string(f['file_version'], 20))


def unpack_header(raw):
    values = HEADER.unpack(raw)
    f = dict(zip(FIELDS, values))
    f['source_path'] = read_short(values[4], 100)
    f['file_version'] = read_short(values[11], 20)
    f['padding_zero'] = all(raw[a:b] == b'\0' * (b - a) for a, b in PADDING)
    return f


def inflate(stream):
    d = zlib.decompressobj()
    data = d.decompress(stream)
    if not d.eof:
        raise ValueError('stream does not end')
    return data


def dump(archive, offset=0):
    body = archive[offset:]
    count, flag = struct.unpack_from('<iB', body, 0)
    members = []
    at = 5
    for _ in range(count):
        f = unpack_header(body[at:at + 172])
        f['header_at'] = at
        stream = body[f['data_start']:f['data_end'] + 1]
        data = inflate(stream)
        f['stream_length'] = len(stream)
        f['inflated_length'] = len(data)
        f['sha256'] = hashlib.sha256(data).hexdigest()
        f['stream_sha256'] = hashlib.sha256(stream).hexdigest()
        members.append(f)
        at = f['next_header']
    return {'count': count, 'flag': flag, 'length': len(body), 'members': members}


def join(first, offset=0):
    stem = first[:first.rfind('.')] if '.' in first.split('/')[-1] else first
    disks = {1: open(first, 'rb').read()[offset:]}
    body = disks[1]
    count, flag = struct.unpack_from('<iB', body, 0)
    members = []
    for i in range(count):
        at = 5 + 172 * i
        f = unpack_header(body[at:at + 172])
        first_disk = f['first_disk'] or 1
        stream = b''
        for d in range(first_disk, f['last_disk'] + 1):
            if d not in disks:
                disks[d] = open('%s.%d' % (stem, d), 'rb').read()
            lo = f['data_start'] if d == first_disk else 0
            hi = f['data_end'] + 1 if d == f['last_disk'] else len(disks[d])
            stream += disks[d][lo:hi]
        data = inflate(stream)
        f['inflated_length'] = len(data)
        f['sha256'] = hashlib.sha256(data).hexdigest()
        members.append(f)
    return {'count': count, 'flag': flag, 'members': members}


def main():
    cmd = sys.argv[1]
    if cmd == 'make':
        for i in range(2, len(sys.argv) - 1, 2):
            with open(sys.argv[i]) as f:
                description = json.load(f)
            if 'disk_size' in description:
                make_disks(description, sys.argv[i + 1])
            else:
                with open(sys.argv[i + 1], 'wb') as f:
                    f.write(make(description))
    elif cmd == 'dump':
        with open(sys.argv[2], 'rb') as f:
            archive = f.read()
        print(json.dumps(dump(archive, int(sys.argv[3]) if len(sys.argv) > 3 else 0)))
    elif cmd == 'sha256':
        # sha256 LEVEL FILE...: per file, the SHA-256 of its bytes and of zlib.compress at LEVEL
        level = int(sys.argv[2])
        for name in sys.argv[3:]:
            data = open(name, 'rb').read()
            print('%s=%s %s' % (name, hashlib.sha256(data).hexdigest(),
                                hashlib.sha256(zlib.compress(data, level)).hexdigest()))
    elif cmd == 'join':
        print(json.dumps(join(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 0)))
    elif cmd == 'flat':
        offset = int(sys.argv[4]) if len(sys.argv) > 4 else 0
        if sys.argv[2] == 'dump':
            with open(sys.argv[3], 'rb') as f:
                result = dump(f.read(), offset)
        else:
            result = join(sys.argv[3], offset)
        for key, value in result.items():
            if key != 'members':
                print('%s=%s' % (key, value))
        for i, m in enumerate(result['members']):
            for key, value in m.items():
                print('m%d.%s=%s' % (i, key, repr(value) if isinstance(value, float) else value))
    else:
        sys.exit('unknown command ' + cmd)


if __name__ == '__main__':
    main()
