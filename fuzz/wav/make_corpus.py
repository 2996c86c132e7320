#!/usr/bin/env python3
"""Writes the WAV seeds into corpus/: small valid files of each kind the
decoder reads, and a few broken ones. Run from this folder."""
import math
import os
import struct


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def fmt(channels, rate, bits, format_tag=1):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", format_tag, channels, rate, rate * align, align, bits)


def extensible(channels, rate, bits, sub_format):
    base = fmt(channels, rate, bits, 0xFFFE)
    guid = struct.pack("<H", sub_format) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    return base + struct.pack("<HHI", 22, bits, 3 if channels == 2 else 4) + guid


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tone(frames, channels, scale, pack):
    out = bytearray()
    for i in range(frames):
        for c in range(channels):
            out += pack(math.sin(2 * math.pi * (i + 7 * c) / 16) * scale)
    return bytes(out)


u8 = lambda v: struct.pack("<B", int(round(v)) + 128)
s16 = lambda v: struct.pack("<h", int(round(v)))
s24 = lambda v: struct.pack("<i", int(round(v)))[:3]
s32 = lambda v: struct.pack("<i", int(round(v)))
f32 = lambda v: struct.pack("<f", v)

files = {
    "mono8.wav": riff(chunk(b"fmt ", fmt(1, 8000, 8)), chunk(b"data", tone(64, 1, 127, u8))),
    "stereo8.wav": riff(chunk(b"fmt ", fmt(2, 11025, 8)), chunk(b"data", tone(48, 2, 127, u8))),
    "mono16.wav": riff(chunk(b"fmt ", fmt(1, 22050, 16)), chunk(b"data", tone(64, 1, 32767, s16))),
    "stereo16.wav": riff(chunk(b"fmt ", fmt(2, 44100, 16)),
                         chunk(b"LIST", b"INFOISFT\x05\x00\x00\x00test\x00"),
                         chunk(b"data", tone(40, 2, 32767, s16))),
    "mono24.wav": riff(chunk(b"fmt ", fmt(1, 48000, 24)), chunk(b"data", tone(40, 1, 8388607, s24))),
    "stereo32.wav": riff(chunk(b"fmt ", fmt(2, 96000, 32)), chunk(b"data", tone(20, 2, 2147483647, s32))),
    "float_odd.wav": riff(chunk(b"fmt ", fmt(2, 32000, 32, 3)),
                          chunk(b"data", tone(16, 2, 1.5, f32) + struct.pack("<ffff", math.nan, math.inf, -math.inf, -0.0))),
    "extensible16.wav": riff(chunk(b"fmt ", extensible(2, 44100, 16, 1)), chunk(b"data", tone(32, 2, 30000, s16))),
    # A data chunk that claims more than the file holds (a cut-off download).
    "truncated_data.wav": riff(chunk(b"fmt ", fmt(1, 22050, 16)), chunk(b"data", tone(64, 1, 32767, s16)))[:100],
    # Cut inside the format chunk.
    "truncated_fmt.wav": riff(chunk(b"fmt ", fmt(2, 44100, 16)), chunk(b"data", b"\0" * 16))[:28],
    # Data before format, and an odd-sized chunk before both.
    "data_first.wav": riff(chunk(b"junk", b"abc"), chunk(b"data", b"\x01\x02" * 8), chunk(b"fmt ", fmt(1, 8000, 16))),
    # A streaming writer's unknown length.
    "stream_length.wav": riff(chunk(b"fmt ", fmt(1, 8000, 8))) + b"data\xff\xff\xff\xff" + tone(32, 1, 100, u8),
}

os.makedirs("corpus", exist_ok=True)
for name, data in files.items():
    with open(os.path.join("corpus", name), "wb") as f:
        f.write(data)
