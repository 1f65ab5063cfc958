#!/usr/bin/env python3
"""Compares two 32-bit float WAV exports sample by sample.

usage: compare_exports.py A.wav B.wav TOLERANCE MIN_PEAK

Both files must have the same channels, rate and length, differ nowhere by more than
TOLERANCE, and A must peak above MIN_PEAK (so silence cannot pass as a match).
"""

import struct
import sys


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] not in (b"RIFF", b"RF64") or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no fmt or data chunk")
    code, channels, rate, _, _, bits = fmt
    if bits != 32 or code not in (3, 0xFFFE):
        sys.exit(f"{path}: not 32-bit float (format {code}, {bits} bits)")
    count = len(samples) // 4
    return channels, rate, struct.unpack(f"<{count}f", samples[:count * 4])


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    a_path, b_path = sys.argv[1], sys.argv[2]
    tolerance, min_peak = float(sys.argv[3]), float(sys.argv[4])
    ca, ra, a = read_float_wav(a_path)
    cb, rb, b = read_float_wav(b_path)
    if (ca, ra, len(a)) != (cb, rb, len(b)):
        sys.exit(f"the exports differ in shape: {ca} ch {ra} Hz {len(a)} values vs {cb} ch {rb} Hz {len(b)} values")
    peak = max((abs(v) for v in a), default=0.0)
    worst, where = 0.0, 0
    for i, (x, y) in enumerate(zip(a, b)):
        d = abs(x - y)
        if d > worst:
            worst, where = d, i
    print(f"{len(a) // ca} frames x {ca} channels, peak {peak:.6f}, largest difference {worst:.3g}"
          f" at frame {where // ca}")
    if peak <= min_peak:
        sys.exit(f"the first export peaks at {peak}, not above {min_peak}")
    if worst > tolerance:
        sys.exit(f"the exports differ by {worst} (> {tolerance}) at frame {where // ca}")


main()
