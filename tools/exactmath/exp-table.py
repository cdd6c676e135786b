#!/usr/bin/env python3
"""Prints the 2^(k/128) table of dsp/ExactExp.cpp.

Entry k is two 64-bit words: the bits of the rounding error of 2^(k/128) (relative to the rounded value),
and the bits of 2^(k/128) rounded to the nearest double, less k << 45 (the exponent that the caller adds
back). Computed with 60 significant digits, then rounded once to double, so the table is exact.
"""
import struct
from decimal import Decimal, getcontext

getcontext().prec = 60


def bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


words = []
for k in range(128):
    exact = Decimal(2) ** (Decimal(k) / Decimal(128))
    scale = float(exact)
    tail = float((exact - Decimal(scale)) / Decimal(scale))
    words += [bits(tail), (bits(scale) - (k << 45)) % 2**64]

for row in range(0, len(words), 4):
    print("    " + ", ".join(f"0x{w:016x}" for w in words[row:row + 4]) + ",")
