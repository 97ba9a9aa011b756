#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes py_league.zz9 independently of the C++ code: struct.pack at the record offsets, zipfile for the archive.
# Run: /usr/bin/python3 make_py_league.py  (writes py_league.zz9 beside this script)
import datetime
import os
import struct
import zipfile

DAY0 = datetime.date(1600, 1, 1)


def day(y, m, d):
    return (datetime.date(y, m, d) - DAY0).days


def short(text, n):
    raw = text.encode('cp1252')[:n]
    return bytes([len(raw)]) + raw + bytes(n - len(raw))


def put(buf, off, data):
    buf[off:off + len(data)] = data


def header(at0, at4, at8):
    return struct.pack('<iii', at0, at4, at8) + bytes(28)


teams = [(1, 3, 1, 1, 'AAA', 'Anvil Crows', 'Ada One'), (2, 1, 2, 1, 'BBB', 'Birch Elks', 'Ben Two'),
         (3, 2, 1, 2, 'CCC', 'Cedar Owls', 'Cal Three'), (4, 4, 2, 2, 'DDD', 'Dune Asps', 'Dee Four')]

leg = bytearray(2818)
put(leg, 51, struct.pack('<hB', 1998, 6))
put(leg, 54, struct.pack('<i', day(1998, 10, 20)))
put(leg, 80, struct.pack('<i', 20))
put(leg, 84, short('Python League', 60))
put(leg, 226, struct.pack('<i', 4))
put(leg, 230, struct.pack('<i', 3))
put(leg, 942, struct.pack('<i', 3))

fas = bytearray(4796)
put(fas, 0, struct.pack('<h', 1998))
put(fas, 2, short('Pat Commish', 60))
put(fas, 63, struct.pack('<iB', 4, 2))
put(fas, 4681, struct.pack('<i', day(1998, 9, 1)))
put(fas, 4763, struct.pack('<i', day(1998, 9, 1)))

tms = b''
tmh = b''
for (tid, num, div, conf, abbr, name, owner) in teams:
    t = bytearray(1087)
    put(t, 0, struct.pack('<hhBB', tid, num, div, conf))
    put(t, 6, short(abbr, 10))
    put(t, 17, short(name + ' now', 30))
    put(t, 91, short(owner, 30))
    tms += t
    h = bytearray(90)
    put(h, 0, struct.pack('<hhhBB', 1998, tid, num, div, conf))
    put(h, 8, short(abbr, 10))
    put(h, 19, short(name, 30))
    put(h, 50, short(owner, 30))
    put(h, 82, struct.pack('<d', 50.0))
    tmh += h

sch = b''
for (w, g, a, b, s1, s2, tie) in [(1, 1, 1, 2, 71.5, 64.0, 0), (1, 2, 3, 4, 55.0, 55.0, 2), (2, 3, 1, 3, 0, 0, 0)]:
    sch += struct.pack('<hBhhhffBh', 1998, w, g, a, b, s1, s2, tie, 0)

dra = b''
for (rnd, pick, team, player) in [(1, 1, 2, 1501), (1, 2, 3, 1502), (2, 1, 4, 1503)]:
    dra += struct.pack('<HBBBHHdBH', 1998, 1, rnd, pick, team, player, 2.5, 1, 0)

web = bytearray(4008)
put(web, 4, short('C:\\Web\\', 128))
put(web, 406, short('ftp.py.invalid', 60))
put(web, 620, short('pypass', 30))
put(web, 651, bytes([0]))
put(web, 654, struct.pack('<i', 1))
put(web, 658, struct.pack('<iB', 5, 1) + short('Roster', 30) + short('Rosters', 30))

members = [
    ('ZELKDATA.LEG', header(1, 2818, 1) + leg),
    ('ZELKDATA.FAS', header(3, 4796, 0) + fas),
    ('ZELKDATA.TMS', header(2, 1087, 0) + tms),
    ('ZELKDATA.TMH', header(1, 90, 0) + tmh),
    ('ZELKDATA.SCH', header(1, 20, 0) + sch),
    ('ZELKDATA.DRA', header(1, 20, 0) + dra),
    ('ZELKDATA.WEB', header(2, 4008, 2) + web),
]
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'py_league.zz9')
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in members:
        info = zipfile.ZipInfo(name, date_time=(1999, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, bytes(data))
