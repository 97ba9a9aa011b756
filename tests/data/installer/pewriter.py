#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes PE files for the version reader's tests from a good one.

  pewriter.py patch IN OUT FIELD=VALUE...  sets fixed-info fields (fileOS, fileType, fileSubtype, ...)
  pewriter.py pad IN OUT SIZE             appends zero bytes after the sections up to SIZE bytes
"""
import struct
import sys

SIGNATURE = struct.pack('<I', 0xFEEF04BD)
FIXED = ['signature', 'structVersion', 'fileVersionMS', 'fileVersionLS', 'productVersionMS',
         'productVersionLS', 'fileFlagsMask', 'fileFlags', 'fileOS', 'fileType', 'fileSubtype',
         'fileDateMS', 'fileDateLS']


def main():
    cmd, src, dst = sys.argv[1:4]
    data = bytearray(open(src, 'rb').read())
    if cmd == 'patch':
        at = data.find(SIGNATURE)
        if at < 0:
            sys.exit('no fixed file information in ' + src)
        for assignment in sys.argv[4:]:
            name, value = assignment.split('=')
            struct.pack_into('<I', data, at + 4 * FIXED.index(name), int(value, 0))
    elif cmd == 'pad':
        data += b'\0' * (int(sys.argv[4]) - len(data))
    else:
        sys.exit('unknown command ' + cmd)
    open(dst, 'wb').write(bytes(data))


if __name__ == '__main__':
    main()
