#!/usr/bin/python3
# Independent packer for player names: six bits a character as one bit string, 18 bytes.
# Prints "name<TAB>hex of the 19-byte field" for every line of the given file of names.
import sys

def pack(name, length=18):
    codes = [ord(c) - 32 if 33 <= ord(c) <= 95 else ord(c) - 64 if 97 <= ord(c) <= 122 else 0 for c in name]
    bits = "".join(format(c, "06b") for c in codes)[: length * 8]
    bits = bits.ljust(length * 8, "0")
    return bytes([length]) + bytes(int(bits[i : i + 8], 2) for i in range(0, length * 8, 8))

for line in open(sys.argv[1], encoding="utf-8"):
    name = line.rstrip("\n")
    print(name + "\t" + pack(name).hex().upper())
