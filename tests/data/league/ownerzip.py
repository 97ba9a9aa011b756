#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Builds weekly owner archives for tests with python's zipfile, independent of the program's ZIP code.

  ownerzip.py DESC.json

DESC: {"out": PATH, "entries": [ENTRY...], "many": N}
ENTRY: {"name": NAME, one of "file": PATH | "text": STR | "zeros": N,
        "kind": "file" | "symlink" | "dir", "stored": BOOL,
        "patch": {"crc": true, "flag": BITS, "method": M, "usize": N}}
"many" appends N tiny entries named MANYnnnnn.TXT.
Patches are applied to the local and the central header alike, so the archive stays self-consistent.
"""
import json
import struct
import sys
import zipfile


def entry_bytes(e):
    if "file" in e:
        with open(e["file"], "rb") as f:
            return f.read()
    if "text" in e:
        return e["text"].encode("latin-1")
    return None


def write_zeros(zf, info, count):
    chunk = bytes(1 << 20)
    with zf.open(info, "w", force_zip64=False) as out:
        left = count
        while left > 0:
            n = min(left, len(chunk))
            out.write(chunk[:n])
            left -= n


def central_offsets(data):
    end = data.rfind(b"PK\x05\x06")
    count, _, cd_offset = struct.unpack_from("<HII", data, end + 10)
    offsets = {}
    pos = cd_offset
    for _ in range(count):
        assert data[pos:pos + 4] == b"PK\x01\x02"
        nlen, xlen, clen = struct.unpack_from("<HHH", data, pos + 28)
        local = struct.unpack_from("<I", data, pos + 42)[0]
        offsets[local] = pos
        pos += 46 + nlen + xlen + clen
    return offsets


def patch(data, local, central, p):
    # Local header: flag at 6, method 8, crc 14, usize 22; central header: flag 8, method 10, crc 16, usize 24.
    for base, flag, method, crc, usize in ((local, 6, 8, 14, 22), (central, 8, 10, 16, 24)):
        if "flag" in p:
            struct.pack_into("<H", data, base + flag, struct.unpack_from("<H", data, base + flag)[0] | p["flag"])
        if "method" in p:
            struct.pack_into("<H", data, base + method, p["method"])
        if p.get("crc"):
            struct.pack_into("<I", data, base + crc, struct.unpack_from("<I", data, base + crc)[0] ^ 1)
        if "usize" in p:
            struct.pack_into("<I", data, base + usize, p["usize"])


def main():
    with open(sys.argv[1]) as f:
        desc = json.load(f)
    patches = []
    with zipfile.ZipFile(desc["out"], "w") as zf:
        for e in desc["entries"]:
            info = zipfile.ZipInfo(e["name"], date_time=(1999, 11, 3, 12, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if e.get("stored") else zipfile.ZIP_DEFLATED
            kind = e.get("kind", "file")
            if kind == "symlink":
                info.create_system = 3
                info.external_attr = (0o120777 << 16)
            elif kind == "dir":
                info.create_system = 3
                info.external_attr = (0o40755 << 16) | 0x10
            else:
                info.create_system = 3
                info.external_attr = (0o100644 << 16)
            if "zeros" in e:
                write_zeros(zf, info, e["zeros"])
            else:
                zf.writestr(info, entry_bytes(e) or b"")
            if "patch" in e:
                patches.append((zf.infolist()[-1].header_offset, e["patch"]))
        for i in range(desc.get("many", 0)):
            zf.writestr("MANY%05d.TXT" % i, b"x")
    if patches:
        with open(desc["out"], "rb") as f:
            data = bytearray(f.read())
        centrals = central_offsets(data)
        for local, p in patches:
            patch(data, local, centrals[local], p)
        with open(desc["out"], "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
