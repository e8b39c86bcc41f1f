#!/usr/bin/env python3
"""Writes the program's background tile (background.bmp) and icon (bingo.ico).

Run once after changing the pictures: python3 app/res/make_images.py
The outputs are committed, so the build itself needs no python.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The sixteen colours of a 4-bit icon, in the classic order.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, RED, YELLOW, BLUE = 0, 9, 11, 12

# Letters as pixel art: '#' is ink, anything else is background.
BIG_B = """
######.
##...##
##...##
##...##
##..##.
#####..
##..##.
##...##
##...##
##...##
##...##
######.
"""
SMALL_I = """
##
##
..
..
##
##
##
##
##
##
##
##
"""
SMALL_N = """
.......
.......
.......
.......
##.###.
###.###
##...##
##...##
##...##
##...##
##...##
##...##
"""
BIG_G = """
...######...
.##########.
###......###
##........##
##..........
##..........
##..........
##....######
##....######
##........##
##........##
###......###
.##########.
...######...
"""
BIG_O = """
...######...
.##########.
###......###
##........##
##........##
##........##
##........##
##........##
##........##
##........##
##........##
###......###
.##########.
...######...
"""
TINY_B = """
#######.
##....##
##....##
##....##
##...##.
######..
##...##.
##....##
##....##
##....##
##....##
#######.
"""


def glyph(art):
    return [row for row in art.strip("\n").split("\n")]


def stamp(pixels, art, left, top, colour):
    for dy, row in enumerate(glyph(art)):
        for dx, ch in enumerate(row):
            if ch == "#":
                pixels[top + dy][left + dx] = colour


def icon32():
    px = [[BLACK] * 32 for _ in range(32)]
    # "Bin": 7 + 2 + 2 + 2 + 7 = 20 pixels wide, centred.
    stamp(px, BIG_B, 6, 2, YELLOW)
    stamp(px, SMALL_I, 15, 2, YELLOW)
    stamp(px, SMALL_N, 19, 2, YELLOW)
    # "GO": 12 + 2 + 12 = 26 pixels wide, centred.
    stamp(px, BIG_G, 3, 16, RED)
    stamp(px, BIG_O, 17, 16, RED)
    return px


def icon16():
    # Red on the left half, blue on the right, the B straddling both.
    px = [[RED if x < 8 else BLUE for x in range(16)] for _ in range(16)]
    stamp(px, TINY_B, 4, 2, YELLOW)
    return px


def row_bytes(bits_per_row):
    return (bits_per_row + 31) // 32 * 4


def icon_image(px):
    """One icon image: BITMAPINFOHEADER (height doubled), palette, XOR bits, AND mask."""
    size = len(px)
    xor_stride = row_bytes(size * 4)
    and_stride = row_bytes(size)
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):  # bottom-up
        row = bytearray(xor_stride)
        for x in range(0, size, 2):
            row[x // 2] = (px[y][x] << 4) | px[y][x + 1]
        xor += row
        mask += bytes(and_stride)  # every pixel opaque
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE16)
    return header + palette + bytes(xor) + bytes(mask)


def write_ico(path):
    images = [(32, icon_image(icon32())), (16, icon_image(icon16()))]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def write_background(path):
    width, height = 48, 24
    # Index 0 is white, index 1 the light grey; the rest of the table is unused black.
    palette = [(255, 255, 255), (231, 231, 231)] + [(0, 0, 0)] * 254
    stride = row_bytes(width * 8)
    bits = bytearray()
    for y in reversed(range(height)):  # bottom-up
        index = 0 if y % 3 == 0 else 1
        bits += bytes([index] * width) + bytes(stride - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 3780, 3780, 256, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + table + bytes(bits))


if __name__ == "__main__":
    write_background(os.path.join(HERE, "background.bmp"))
    write_ico(os.path.join(HERE, "bingo.ico"))
