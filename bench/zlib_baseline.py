#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""python3's zlib on the installer benchmark's corpus, in memory: compress and decompress times per
kind and level, for the ratios in the README.
  QUIL_BENCH_KEEP_CORPUS=1 build/bench/bench/quil_bench --benchmark_filter=Compress
  bench/zlib_baseline.py /dev/shm/quil-installer-bench/src
Without a folder it makes random, text-like and zero bytes of its own."""
import os
import sys
import time
import zlib


def timed(fn, repeat=5):
    best = None
    for _ in range(repeat):
        start = time.perf_counter()
        fn()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best * 1000


def main():
    size = 16 << 20
    if len(sys.argv) > 1:
        kinds = {k: open(os.path.join(sys.argv[1], k), 'rb').read() for k in ('program', 'random', 'text', 'zeros')}
    else:
        kinds = {'random': os.urandom(size), 'zeros': bytes(size),
                 'text': (b'Player 123, QB, team 7, 12 of 20 for 243 yards\r\n' * (size // 48 + 1))[:size]}
    for name, data in kinds.items():
        for level in (0, 1, -1, 9):
            packed = zlib.compress(data, level)
            c = timed(lambda: zlib.compress(data, level))
            d = timed(lambda: zlib.decompress(packed))
            print('%-8s level %2d: compress %8.1f ms, decompress %6.1f ms' % (name, level, c, d))


if __name__ == '__main__':
    main()
