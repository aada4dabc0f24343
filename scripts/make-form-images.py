#!/usr/bin/env python3
"""Draws the pictures of the property forms (src/Main/PropertyForms) into src/Main/Resources/Images: the
contrast and brightness icons of the colour settings (24 x 24) and the mini display's placeholder
(97 x 97). Standard library only; run again after changing a drawing, and commit the pictures."""
import math
import os
import struct
import zlib

SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = pixel(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                rows += bytes(int(round(acc[i] / acc[3])) for i in range(3))
            else:
                rows += bytes(3)
            rows.append(int(round(alpha * 255)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


CLEAR = (0, 0, 0, 0.0)


def contrast(x, y):
    # A disc, dark on the left and light on the right, with a grey rim.
    dx, dy = x - 12, y - 12
    d = math.hypot(dx, dy)
    if d <= 8.5:
        return (20, 20, 20, 1.0) if dx < 0 else (250, 250, 250, 1.0)
    if d <= 10:
        return (120, 120, 120, 1.0)
    return CLEAR


def brightness(x, y):
    # A sun: a yellow disc with eight rays.
    dx, dy = x - 12, y - 12
    d = math.hypot(dx, dy)
    if d <= 5:
        return (255, 205, 40, 1.0)
    if d <= 6:
        return (200, 140, 20, 1.0)
    if 7.5 <= d <= 11.5:
        angle = math.atan2(dy, dx)
        nearest = round(angle / (math.pi / 4)) * (math.pi / 4)
        if abs(d * math.sin(angle - nearest)) <= 1.0:
            return (235, 170, 30, 1.0)
    return CLEAR


def no_image(x, y):
    # A framed picture of hills under a sun, struck through: no linked image to show.
    if x < 2 or y < 2 or x > 95 or y > 95:
        return CLEAR
    if x < 5 or y < 5 or x > 92 or y > 92:
        return (110, 110, 110, 1.0)
    # the strike from top right to bottom left
    if abs((x - 92) + (y - 5)) / math.sqrt(2) <= 3.0:
        return (200, 40, 40, 1.0)
    if math.hypot(x - 68, y - 28) <= 9:
        return (250, 210, 80, 1.0)
    hill = 70 - 18 * math.exp(-((x - 35) / 18) ** 2) - 10 * math.exp(-((x - 70) / 14) ** 2)
    if y >= hill:
        return (95, 150, 90, 1.0)
    return (215, 225, 235, 1.0)


if __name__ == "__main__":
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "Main", "Resources", "Images")
    write_png(os.path.join(images, "Contrast.png"), 24, 24, contrast)
    write_png(os.path.join(images, "Brightness.png"), 24, 24, brightness)
    write_png(os.path.join(images, "no-image-icon.png"), 97, 97, no_image)
