#!/usr/bin/env python3
"""Writes the alert's three chimes as RIFF WAVE files beside this script.

PCM, one channel, 22050 samples per second, 8 bits (unsigned, 128 is silence).
chime101.wav lasts 0.44 s, chime102.wav 0.63 s, chime103.wav 1.40 s. The files are
kept in the repository; run this again only to change the sounds.
"""
import math
import os
import struct

RATE = 22050


def bell(t, frequency, start, decay):
    """One struck note: a tone and its soft octave, fading from `start` on."""
    if t < start:
        return 0.0
    age = t - start
    attack = min(1.0, age / 0.004)
    envelope = attack * math.exp(-age / decay)
    return envelope * (0.75 * math.sin(2 * math.pi * frequency * age)
                       + 0.25 * math.sin(2 * math.pi * 2 * frequency * age))


def render(seconds, notes):
    count = int(round(seconds * RATE))
    samples = bytearray()
    for i in range(count):
        t = i / RATE
        value = sum(bell(t, f, start, decay) for f, start, decay in notes)
        fade = min(1.0, (count - i) / (0.01 * RATE))  # no click at the end
        value = max(-1.0, min(1.0, 0.8 * value * fade))
        samples.append(128 + int(round(127 * value)))
    return bytes(samples)


def wave(samples):
    fmt = struct.pack('<HHIIHH', 1, 1, RATE, RATE, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(samples)) + samples
    if len(samples) % 2:
        body += b'\0'  # chunks are padded to an even length
    return b'RIFF' + struct.pack('<I', len(body)) + body


SOUNDS = {
    101: (0.44, [(1318.5, 0.0, 0.08), (1046.5, 0.12, 0.12)]),
    102: (0.63, [(784.0, 0.0, 0.08), (987.8, 0.12, 0.08), (1174.7, 0.24, 0.14)]),
    103: (1.40, [(659.3, 0.0, 0.35), (830.6, 0.02, 0.30), (987.8, 0.04, 0.40)]),
}

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for number, (seconds, notes) in SOUNDS.items():
        with open(os.path.join(here, 'chime%d.wav' % number), 'wb') as out:
            out.write(wave(render(seconds, notes)))
