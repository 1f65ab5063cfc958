#!/usr/bin/env python3
"""Checks an exported WAV file against the notes that were played into it.

usage: check_export.py FILE.wav RATE PEAK NOTE:ON:OFF...

The instrument is set to sound a pure sine of the note's pitch at a steady
level PEAK (its peak value per channel) while the key is held. For each note
(MIDI note number, key down and key up in seconds) and each channel:
  - the sound starts (rises above SILENCE_LIMIT) within ONSET_TOLERANCE of the
    key going down;
  - while the key is held, every 10 ms holds the peak PEAK within LEVEL_TOLERANCE,
    and the waveform is a sine (RMS / peak = 1/sqrt(2) within SHAPE_TOLERANCE);
  - the frequency, from the upward zero crossings, is the note's within
    PITCH_TOLERANCE;
  - the sound has ended RELEASE_ALLOWANCE after the key went up.
Everywhere else the file is silent (below SILENCE_LIMIT).
"""

import math
import struct
import sys

ONSET_TOLERANCE = 0.010      # seconds
RELEASE_ALLOWANCE = 0.050    # seconds
LEVEL_TOLERANCE = 0.05       # relative
SHAPE_TOLERANCE = 0.02       # relative
PITCH_TOLERANCE = 0.005      # relative
SILENCE_LIMIT = 1e-4         # absolute, -80 dBFS
SETTLE = 0.020               # seconds left out after the onset and before the key-up


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def note_frequency(note):
    return 8.175798915643817 * 2.0 ** (note / 12.0)


def read_wav(path):
    """Returns (rate, channels as lists of floats). Takes PCM 16/24/32 and float 32."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        fail(path + " is not a RIFF WAVE file")
    fmt = None
    samples = None
    pos = 12
    while pos + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, pos)
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
            if fmt[0] == 0xFFFE and len(body) >= 26:  # WAVE_FORMAT_EXTENSIBLE: the sub-format decides
                fmt = (struct.unpack_from("<H", body, 24)[0],) + fmt[1:]
        elif chunk == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        fail(path + " has no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag == 3 and bits == 32:
        values = struct.unpack("<%df" % (len(samples) // 4), samples[:len(samples) // 4 * 4])
    elif tag == 1 and bits in (16, 32):
        code = "h" if bits == 16 else "i"
        width = bits // 8
        scale = 2.0 ** (bits - 1)
        raw = struct.unpack("<%d%s" % (len(samples) // width, code), samples[:len(samples) // width * width])
        values = [v / scale for v in raw]
    elif tag == 1 and bits == 24:
        values = [int.from_bytes(samples[i:i + 3], "little", signed=True) / 8388608.0
                  for i in range(0, len(samples) - 2, 3)]
    else:
        fail("unsupported WAV format %d with %d bits" % (tag, bits))
    return rate, [list(values[c::channels]) for c in range(channels)]


def frequency(x, begin, end, rate):
    """Frequency from the upward zero crossings in x[begin:end], interpolated."""
    crossings = []
    for i in range(max(begin, 1), end):
        a, b = x[i - 1], x[i]
        if a < 0.0 <= b:
            crossings.append(i - 1 + a / (a - b))
    if len(crossings) < 3:
        return 0.0
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


def main(argv):
    if len(argv) < 4:
        fail("usage: check_export.py FILE.wav RATE PEAK NOTE:ON:OFF...")
    path, want_rate, peak = argv[0], int(argv[1]), float(argv[2])
    notes = []
    for note_arg in argv[3:]:
        note, on, off = note_arg.split(":")
        notes.append((int(note), float(on), float(off)))
    notes.sort(key=lambda n: n[1])

    rate, channels = read_wav(path)
    if rate != want_rate:
        fail("the export runs at %d Hz, not %d Hz" % (rate, want_rate))
    if len(channels) != 2:
        fail("the export has %d channels, not 2" % len(channels))
    frames = len(channels[0])
    last_off = max(n[2] for n in notes)
    if frames < int((last_off + RELEASE_ALLOWANCE) * rate) + 1:
        fail("the export is only %.3f s long" % (frames / rate))
    print("export: %d Hz, 2 channels, %.3f s" % (rate, frames / rate))

    def at(seconds):
        return min(frames, max(0, int(round(seconds * rate))))

    failures = []
    for c, x in enumerate(channels):
        name = "LR"[c]
        quiet_from = 0  # start of the stretch that must be silent
        for note, on, off in notes:
            label = "%s note %d (%.3f s to %.3f s)" % (name, note, on, off)
            want_f = note_frequency(note)

            # silence up to shortly before this key goes down
            quiet_to = at(on - ONSET_TOLERANCE)
            loud = max((abs(v) for v in x[quiet_from:quiet_to]), default=0.0)
            if loud >= SILENCE_LIMIT:
                failures.append("%s: %.6f before the note, where it should be silent" % (label, loud))

            # onset: the first sample that is not silent
            search_to = at(on + ONSET_TOLERANCE) + 1
            onset = next((i for i in range(quiet_to, search_to) if abs(x[i]) >= SILENCE_LIMIT), None)
            if onset is None:
                failures.append("%s: no sound within %.0f ms of the key going down" % (label, ONSET_TOLERANCE * 1e3))
                quiet_from = at(off + RELEASE_ALLOWANCE)
                continue
            onset_ms = (onset / rate - on) * 1e3

            # level and shape while held, in 10 ms pieces
            begin, end = at(on + SETTLE), at(off - SETTLE)
            piece = at(0.010)
            levels = [max(abs(v) for v in x[i:i + piece]) for i in range(begin, end - piece + 1, piece)]
            worst = max(levels, key=lambda l: abs(l - peak))
            if abs(worst - peak) > LEVEL_TOLERANCE * peak:
                failures.append("%s: a 10 ms piece peaks at %.5f, expected %.5f" % (label, worst, peak))
            held = x[begin:end]
            rms = math.sqrt(sum(v * v for v in held) / len(held))
            top = max(abs(v) for v in held)
            shape = rms / top * math.sqrt(2.0)
            if abs(shape - 1.0) > SHAPE_TOLERANCE:
                failures.append("%s: RMS/peak is %.4f of a sine's, not a pure tone" % (label, shape))

            # pitch
            got_f = frequency(x, begin, end, rate)
            error = got_f / want_f - 1.0
            if abs(error) > PITCH_TOLERANCE:
                failures.append("%s: %.3f Hz, expected %.3f Hz (%+.3f %%)" % (label, got_f, want_f, error * 100))

            # end of the sound after the key goes up
            release_end = at(off + RELEASE_ALLOWANCE)
            last = max((i for i in range(at(off), release_end) if abs(x[i]) >= SILENCE_LIMIT), default=at(off))
            print("%s: onset %+.2f ms, peak %.5f, RMS/peak %.4f of a sine's, %.3f Hz (%+.4f %%), "
                  "silent %.1f ms after the key-up"
                  % (label, onset_ms, top, shape, got_f, error * 100, (last + 1 - at(off)) / rate * 1e3))
            quiet_from = release_end

        loud = max((abs(v) for v in x[quiet_from:]), default=0.0)
        if loud >= SILENCE_LIMIT:
            failures.append("%s: %.6f after the last note, where it should be silent" % (name, loud))

    if failures:
        for f in failures:
            print("FAIL: " + f, file=sys.stderr)
        sys.exit(1)
    print("export check passed")


if __name__ == "__main__":
    main(sys.argv[1:])
