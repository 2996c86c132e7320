#!/usr/bin/env python3
"""Draws the X piece of each board skin as a small PNG (two rounded strokes
with a soft highlight and a darker rim), next to this script.

Run it again after changing a skin's X colour in tictactoe_scene.cpp."""
import math
import os
import struct
import zlib

SIZE = 192
SKINS = {
    "classic": (0xFF, 0x6B, 0x6B),
    "chalk": (0xFF, 0xB5, 0x00),
    "candy": (0x9C, 0x5C, 0xE6),
    "wood": (0x2B, 0x40, 0x5C),
}


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy), t


def draw(colour):
    m, half = 34.0, 22.0  # margin to the stroke ends, half the stroke width
    strokes = [(m, m, SIZE - m, SIZE - m), (SIZE - m, m, m, SIZE - m)]
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            d = min(seg_dist(px, py, *s)[0] for s in strokes)
            alpha = max(0.0, min(1.0, half - d + 0.5))
            # Darker towards the rim, lighter on the upper-left side.
            rim = max(0.0, min(1.0, (d - (half - 7)) / 7))
            light = max(0.0, 1 - math.hypot(px - SIZE * 0.38, py - SIZE * 0.34) / (SIZE * 0.45))
            shade = 1 - 0.28 * rim
            lift = 0.25 * light * (1 - rim)
            r, g, b = (min(255, int(c * shade + (255 - c * shade) * lift)) for c in colour)
            row += bytes([r, g, b, int(alpha * 255)])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, colour in SKINS.items():
        with open(os.path.join(here, f"x_{name}.png"), "wb") as f:
            f.write(draw(colour))
