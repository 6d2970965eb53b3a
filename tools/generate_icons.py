#!/usr/bin/env python3
"""Draws the game's icon (a dome on the banded ground of Mars under a pale sun) into the PNGs
packaging/icons/regolith-<size>.png, for the desktop's hicolor theme and the web page's favicon
and manifest. Only the standard library: each pixel is the mean of a grid of samples of the
shapes below, in a unit square with y down. Run it again after changing the drawing and commit
the PNGs it writes.
"""
import math
import pathlib
import struct
import sys
import zlib

SIZES = (16, 32, 48, 64, 128, 192, 256, 512)
CORNER = 0.2
GROUND = 0.64


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def inside_rounded_square(x, y):
    dx = max(CORNER - x, 0.0, x - (1 - CORNER))
    dy = max(CORNER - y, 0.0, y - (1 - CORNER))
    return dx * dx + dy * dy <= CORNER * CORNER


def colour(x, y):
    """The icon at one point, as (r, g, b, a) in 0..1."""
    if not inside_rounded_square(x, y):
        return (0.0, 0.0, 0.0, 0.0)
    # The sun, then the dome with its ribs, then the ground's bands with the quarry cut in them.
    if math.hypot(x - 0.76, y - 0.24) < 0.075:
        return (1.0, 0.93, 0.74, 1.0)
    dome = math.hypot(x - 0.44, y - GROUND)
    if y <= GROUND and dome < 0.27:
        rib = abs(math.atan2(GROUND - y, x - 0.44) % (math.pi / 5) - math.pi / 10) < 0.05
        ring = abs(dome - 0.17) < 0.012
        shade = 0.8 if rib or ring else 1.0
        return (0.96 * shade, 0.92 * shade, 0.85 * shade, 1.0)
    if y > GROUND:
        band = int((y - GROUND) / 0.075)
        pit = 0.63 + 0.08 * band < x < 0.93 - 0.02 * band
        base = (0.50, 0.22, 0.13) if band % 2 else (0.68, 0.34, 0.19)
        return (*(c * (0.72 if pit else 1.0) for c in base), 1.0)
    sky = mix((0.96, 0.66, 0.45), (0.88, 0.47, 0.30), y / GROUND)
    return (*sky, 1.0)


def draw(size):
    samples = 4 if size <= 64 else 3 if size <= 192 else 2
    rows = []
    for row in range(size):
        line = bytearray([0])  # PNG filter: none
        for column in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = colour((column + (sx + 0.5) / samples) / size,
                                        (row + (sy + 0.5) / samples) / size)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3]
            rgb = [c / alpha if alpha else 0.0 for c in total[:3]]
            line += bytes(round(c * 255) for c in (*rgb, alpha / (samples * samples)))
        rows.append(bytes(line))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (folder / f"regolith-{size}.png").write_bytes(png(size, draw(size)))
        print(f"packaging/icons/regolith-{size}.png", file=sys.stderr)


if __name__ == "__main__":
    main()
