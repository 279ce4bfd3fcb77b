#!/usr/bin/env python3
"""Draws the tray object's default icon, docklet.ico: a round blue badge with a white T,
at 16 and 32 pixels, 32-bit with alpha. Run it here to write docklet.ico beside it."""
import math
import os
import struct

def pixel(x, y, size):
    """Colour (r, g, b, a) of one point, the badge spanning 0..size."""
    c = size / 2.0
    d = math.hypot(x - c, y - c)
    r = size / 2.0 - 0.5
    if d > r:
        return (0, 0, 0, 0)
    u, v = x / size, y / size
    bar = 0.22 <= u <= 0.78 and 0.22 <= v <= 0.38
    stem = 0.41 <= u <= 0.59 and 0.22 <= v <= 0.80
    if bar or stem:
        return (255, 255, 255, 255)
    if d > r - size / 10.0:
        return (120, 170, 235, 255)  # the rim
    shade = int(40 + 60 * (1 - v))
    return (20, shade, 150, 255)

def image(size, samples=4):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    p = pixel(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples, size)
                    for i in range(3):
                        acc[i] += p[i] * p[3]
                    acc[3] += p[3]
            n = samples * samples
            a = acc[3] / n
            if acc[3]:
                row.append(tuple(int(acc[i] / acc[3]) for i in range(3)) + (int(a),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows

def bitmap(size):
    rows = image(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)

def main():
    sizes = [16, 32]
    images = [bitmap(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'docklet.ico'), 'wb') as f:
        f.write(out)

if __name__ == '__main__':
    main()
