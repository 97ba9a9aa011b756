#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""python3's zlib on the installer benchmark's corpus, in memory.

  bench/zlib_baseline.py [FOLDER]
    prints compress and decompress times per kind and level (best of five); without a folder it
    makes random, text-like and zero bytes of its own.
  bench/zlib_baseline.py --serve FOLDER
    the baseline the benchmark itself asks for, between its own iterations, so both sides run on the
    same bytes at the same level in one run. FOLDER is the corpus (program, random, text, zeros and
    small/f0 ... small/fN). Each line read is "compress|decompress KIND LEVEL" (KIND "small" stands
    for every small file, one call each); each answer is "CPU_MS WALL_MS" of one run."""
import os
import sys
import time
import zlib

KINDS = ('program', 'random', 'text', 'zeros')


def timed(fn, repeat=5):
    best = None
    for _ in range(repeat):
        start = time.perf_counter()
        fn()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best * 1000


def report(kinds):
    for name, data in kinds.items():
        for level in (0, 1, -1, 9):
            packed = zlib.compress(data, level)
            c = timed(lambda: zlib.compress(data, level))
            d = timed(lambda: zlib.decompress(packed))
            print('%-8s level %2d: compress %8.1f ms, decompress %6.1f ms' % (name, level, c, d))


def small_files(folder):
    names = sorted(os.listdir(os.path.join(folder, 'small')), key=lambda n: (len(n), n))
    return [open(os.path.join(folder, 'small', n), 'rb').read() for n in names]


def serve(folder):
    inputs = {k: [open(os.path.join(folder, k), 'rb').read()] for k in KINDS}
    inputs['small'] = small_files(folder)
    packed = {}
    for line in sys.stdin:
        words = line.split()
        if len(words) != 3 or words[1] not in inputs:
            print('error', flush=True)
            continue
        op, kind, level = words[0], words[1], int(words[2])
        if (kind, level) not in packed:
            packed[(kind, level)] = [zlib.compress(d, level) for d in inputs[kind]]
        work = inputs[kind] if op == 'compress' else packed[(kind, level)]
        run = (lambda d: zlib.compress(d, level)) if op == 'compress' else zlib.decompress
        cpu, wall = time.process_time(), time.perf_counter()
        for d in work:
            run(d)
        print('%.4f %.4f' % ((time.process_time() - cpu) * 1000, (time.perf_counter() - wall) * 1000),
              flush=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == '--serve':
        serve(sys.argv[2])
        return
    size = 16 << 20
    if len(sys.argv) > 1:
        kinds = {k: open(os.path.join(sys.argv[1], k), 'rb').read() for k in KINDS}
    else:
        kinds = {'random': os.urandom(size), 'zeros': bytes(size),
                 'text': (b'Player 123, QB, team 7, 12 of 20 for 243 yards\r\n' * (size // 48 + 1))[:size]}
    report(kinds)


if __name__ == '__main__':
    main()
