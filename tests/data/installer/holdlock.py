#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Holds a shared advisory lock (flock) on FILE until standard input closes.

  holdlock.py FILE    prints "locked" once the lock is held
"""
import fcntl
import sys

with open(sys.argv[1], 'rb') as f:
    fcntl.flock(f, fcntl.LOCK_SH)
    print('locked', flush=True)
    sys.stdin.read()
