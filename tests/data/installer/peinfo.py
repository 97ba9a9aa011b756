#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The independent reading of a PE file's version resource (python3-pefile), as JSON:
{"resource": false} or {"resource": true, "fixed": {...}, "translations": [[lang, codepage], ...],
 "tables": {"040904E4": {"CompanyName": "...", ...}}}."""
import json
import struct
import sys

import pefile


def main():
    try:
        pe = pefile.PE(sys.argv[1], fast_load=True)
        pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY['IMAGE_DIRECTORY_ENTRY_RESOURCE']])
    except pefile.PEFormatError:
        emit({'resource': False})
        return
    fixed = getattr(pe, 'VS_FIXEDFILEINFO', None)
    if not fixed:
        emit({'resource': False})
        return
    f = fixed[0]
    out = {'resource': True, 'fixed': {
        'signature': f.Signature, 'fileVersionMS': f.FileVersionMS, 'fileVersionLS': f.FileVersionLS,
        'productVersionMS': f.ProductVersionMS, 'productVersionLS': f.ProductVersionLS, 'fileOS': f.FileOS,
        'fileType': f.FileType, 'fileSubtype': f.FileSubtype}, 'translations': [], 'tables': {}}
    for info in pe.FileInfo[0] if pe.FileInfo else []:
        if info.Key == b'StringFileInfo':
            for table in info.StringTable:
                out['tables'][table.LangID.decode()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        elif info.Key == b'VarFileInfo':
            for var in info.Var:
                if b'Translation' in var.entry:
                    # pefile keeps the last pair only: the whole array is read from the block itself,
                    # after its header (6 bytes) and its key "Translation" (24 bytes), aligned to 4.
                    start = var.get_file_offset() + 32
                    raw = pe.__data__[start:start + var.ValueLength]
                    out['translations'] = [list(struct.unpack_from('<HH', raw, i))
                                           for i in range(0, len(raw) - 3, 4)]
    emit(out)


def emit(out):
    if '--flat' not in sys.argv:
        print(json.dumps(out))
        return
    print('resource=%d' % out['resource'])
    if not out['resource']:
        return
    for key, value in out['fixed'].items():
        print('fixed.%s=%d' % (key, value))
    print('translations=%s' % ';'.join('%04X%04X' % (lang, cp) for lang, cp in out['translations']))
    for table, strings in out['tables'].items():
        for key, value in strings.items():
            print('table.%s.%s=%s' % (table, key, value))


if __name__ == '__main__':
    main()
