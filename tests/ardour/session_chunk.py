#!/usr/bin/env python3
"""Velmora's state chunk in a saved Ardour session, read with a reader of its own.

usage:
  session_chunk.py put SESSION.ardour CHUNK.bin
      the session's one plug-in chunk becomes CHUNK.bin (the song a musician made)
  session_chunk.py check SESSION.ardour CHUNK.bin SAMPLE.wav
      the chunk Ardour saved is CHUNK.bin byte for byte and reads as the song: program 6
      current, its first modulation slot on "env row 2" / "sig width", the sample's path
  session_chunk.py sound EXPORT.wav NOTE_ON NOTE_OFF OTHER_ON OTHER_OFF HZ
      the export plays the sample at HZ while the note in the key range is held, and is
      silent while the note outside it is held
"""

import base64
import math
import re
import struct
import sys

CHUNK = re.compile(rb"(<chunk[^>]*>)\s*([A-Za-z0-9+/=\s]*?)\s*</chunk>")
HEADER = struct.Struct("<4sIIIIIIiI")  # magic, version, kind, programs, values, first, name bytes, current, size
VALUES, FIRST, NAME = 1737, 133, 24
PROGRAM = 4 * VALUES + NAME


def fail(message):
    sys.exit(f"FAIL: {message}")


def session_chunks(path):
    with open(path, "rb") as f:
        text = f.read()
    found = CHUNK.findall(text)
    if len(found) != 1:
        fail(f"{path} holds {len(found)} plug-in chunks, not one")
    return text, found[0][1]


def put(session, chunk_file):
    text, _ = session_chunks(session)
    with open(chunk_file, "rb") as f:
        encoded = base64.b64encode(f.read())
    text = CHUNK.sub(lambda m: m.group(1) + encoded + b"</chunk>", text)
    with open(session, "wb") as f:
        f.write(text)
    print(f"the session's chunk is now {chunk_file}")


def value(chunk, program, index):
    at = HEADER.size + program * PROGRAM + 4 * (index - FIRST)
    return struct.unpack_from("<f", chunk, at)[0]


def check(session, chunk_file, sample):
    _, encoded = session_chunks(session)
    saved = base64.b64decode(b"".join(encoded.split()))
    with open(chunk_file, "rb") as f:
        made = f.read()
    magic, version, kind, programs, values, first, name, current, size = HEADER.unpack_from(saved)
    if (magic, version, kind, programs, values, first, name, size) != (b"VLMC", 1, 0, 33, VALUES, FIRST, NAME, len(saved)):
        fail(f"the saved chunk's header reads {magic, version, kind, programs, values, first, name, size}")
    if current != 5:
        fail(f"the saved chunk's current program is {current}")
    name_at = HEADER.size + current * PROGRAM + 4 * VALUES
    label = saved[name_at:name_at + NAME].split(b"\0")[0].decode()
    source, dest = value(saved, current, 139 + 568), value(saved, current, 139 + 572)
    if label != "Sampled" or source != struct.unpack("<f", struct.pack("<f", 2.00001))[0] or int(dest) != 2:
        fail(f"program 6 reads {label!r}, mod source {source}, mod dest {dest}")
    path = bytearray()
    for index in range(139 + 23, 139 + 535):
        c = int(value(saved, current, index))
        if c == 0:
            break
        path.append(c & 0xFF)
    if path.decode() != sample:
        fail(f"the saved path is {path.decode()!r}, not {sample!r}")
    if saved != made:
        fail(f"Ardour saved another chunk than the one the session was given ({len(saved)} and {len(made)} bytes)")
    print(f"Ardour saved the song's chunk as it was given: {label!r}, 'env row 2' / 'sig width', {path.decode()}")


def read_float_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHI", data, pos + 8)
        elif tag == b"data":
            samples = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[0] != 3:
        fail(f"{path} is no float WAV file")
    channels, rate = fmt[1], fmt[2]
    values = struct.unpack(f"<{len(samples) // 4}f", samples)
    return list(values[0::channels]), rate


def sound(export, on, off, other_on, other_off, hz):
    left, rate = read_float_wav(export)
    held = left[int((float(on) + 0.1) * rate):int(float(off) * rate)]
    other = left[int((float(other_on) + 0.05) * rate):int(float(other_off) * rate)]
    level = math.sqrt(sum(x * x for x in held) / len(held))
    crossings = sum(1 for a, b in zip(held, held[1:]) if a < 0 <= b)
    pitch = crossings * rate / len(held)
    quiet = max(abs(x) for x in other)
    print(f"held note: rms {level:.5f}, {pitch:.1f} Hz; note outside the key range: peak {quiet:.2e}")
    if level < 1e-3 or abs(pitch - float(hz)) > 0.02 * float(hz):
        fail(f"the note in the key range does not play the sample at {hz} Hz")
    if quiet > 1e-6:
        fail("the note outside the key range sounds")


if __name__ == "__main__":
    commands = {"put": (put, 2), "check": (check, 3), "sound": (sound, 6)}
    if len(sys.argv) < 2 or sys.argv[1] not in commands or len(sys.argv) != commands[sys.argv[1]][1] + 2:
        sys.exit(__doc__)
    commands[sys.argv[1]][0](*sys.argv[2:])
