#!/usr/bin/env python3
"""Draws the program's small interface pictures (sort indicators, result-set and bricklet document
icons, scan-direction arrows, rating stars, zoom magnifiers, filter funnels) into src/Main/Resources/Images. Standard library only;
run again after changing a drawing, and commit the pictures."""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "Main", "Resources", "Images")


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, colour, cover):
        if not (0 <= x < self.width and 0 <= y < self.height) or cover <= 0:
            return
        r, g, b, a = colour
        a = a * min(cover, 1.0) / 255.0
        dr, dg, db, da = self.pixels[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
        self.pixels[y][x] = (round(mix(r, dr)), round(mix(g, dg)), round(mix(b, db)), round(oa * 255))

    def polygon(self, points, colour, samples=4):
        """Fills a polygon, anti-aliased by sampling each pixel on a grid."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.width, int(max(xs)) + 1)):
                inside = 0
                for sy in range(samples):
                    for sx in range(samples):
                        px = x + (sx + 0.5) / samples
                        py = y + (sy + 0.5) / samples
                        inside += contains(points, px, py)
                self.blend(x, y, colour, inside / float(samples * samples))

    def rect(self, x0, y0, x1, y1, colour):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, 1)

    def glyph(self, rows, x0, y0, colour):
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    self.blend(x0 + dx, y0 + dy, colour, 1.0)

    def save(self, name):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.pixels)
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data
                                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def contains(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


DIGITS = {
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "?": ["##.", "..#", ".#.", "...", ".#."],
}
BLACK = (0, 0, 0, 255)
TRIANGLE_GREY = (173, 169, 155, 255)


def sort_indicators():
    for position in range(1, 5):
        for name, up in (("Asc", True), ("Dsc", False)):
            c = Canvas(16, 16)
            if up:
                c.polygon([(0, 8), (5, 1), (10, 8)], TRIANGLE_GREY)
            else:
                c.polygon([(0, 1), (10, 1), (5, 8)], TRIANGLE_GREY)
            c.glyph(DIGITS[str(position)], 12, 10, BLACK)
            c.save("SortIndicator_%s_%d.png" % (name, position))


def page(c, fill=(255, 255, 255, 255)):
    """A document page with a folded corner, 12 x 15 at (2, 0)."""
    edge = (90, 90, 100, 255)
    c.polygon([(2, 0), (10, 0), (14, 4), (14, 15), (2, 15)], edge, 2)
    c.polygon([(3, 1), (9.5, 1), (13, 4.5), (13, 14), (3, 14)], fill, 2)
    c.polygon([(9.5, 0.5), (9.5, 4.5), (13.5, 4.5)], (200, 200, 210, 255), 2)


def result_documents():
    marks = {
        "": None,
        "-inProgress": (40, 110, 230, 255),
        "-aborted": (240, 140, 20, 255),
        "-ok": (30, 160, 50, 255),
        "-partial": (170, 190, 30, 255),
        "-error": (210, 30, 30, 255),
        "-unknown": (140, 140, 140, 255),
    }
    for suffix, colour in marks.items():
        c = Canvas(16, 16)
        page(c, (255, 255, 240, 255))
        for y in (6, 8, 10):
            c.rect(4, y, 11, y + 1, (150, 150, 160, 255))
        if colour:
            c.polygon([(8, 8), (16, 8), (16, 16), (8, 16)], (255, 255, 255, 255), 1)
            c.polygon([(9, 9), (15, 9), (15, 15), (9, 15)], colour, 1)
            if suffix == "-unknown":
                c.glyph(DIGITS["?"], 11, 10, (255, 255, 255, 255))
        c.save("QuorvexDoc%s.png" % suffix)


def bricklet_documents():
    for name in ("1D", "2D", "3D", "4D", "unknown"):
        c = Canvas(16, 16)
        page(c, (235, 245, 255, 255))
        glyph = DIGITS[name[0] if name[0].isdigit() else "?"]
        c.glyph(glyph, 5, 7, (20, 60, 160, 255))
        if name[0].isdigit():
            c.glyph(["###.", "#..#", "#..#", "#..#", "###."], 9, 7, (20, 60, 160, 255))
        c.save("BrickletDoc-%s.png" % name)


ARROW = (30, 80, 180, 255)


def arrow(c, direction, box):
    """An arrow in the box (x0, y0, x1, y1) pointing right, left, up or down."""
    x0, y0, x1, y1 = box
    mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    if direction in ("right", "left"):
        head = 4
        shaft = [(x0, my - 1), (x1 - head, my - 1), (x1 - head, my + 1), (x0, my + 1)]
        tip = [(x1 - head, my - 3.5), (x1, my), (x1 - head, my + 3.5)]
        if direction == "left":
            shaft = [(x0 + x1 - x, y) for x, y in shaft]
            tip = [(x0 + x1 - x, y) for x, y in tip]
    else:
        head = 4
        shaft = [(mx - 1, y1), (mx - 1, y0 + head), (mx + 1, y0 + head), (mx + 1, y1)]
        tip = [(mx - 3.5, y0 + head), (mx, y0), (mx + 3.5, y0 + head)]
        if direction == "down":
            shaft = [(x, y0 + y1 - y) for x, y in shaft]
            tip = [(x, y0 + y1 - y) for x, y in tip]
    c.polygon(shaft, ARROW)
    c.polygon(tip, ARROW)


def directions():
    horizontal = {"Fwd": ["right"], "Bwd": ["left"], "FwdBwd": ["right", "left"]}
    vertical = {"Up": ["up"], "Down": ["down"], "UpDown": ["up", "down"]}

    def draw_horizontal(c, arrows, box):
        x0, y0, x1, y1 = box
        if len(arrows) == 1:
            arrow(c, arrows[0], box)
        else:
            h = (y1 - y0) / 2.0
            arrow(c, "right", (x0, y0, x1, y0 + h))
            arrow(c, "left", (x0, y0 + h, x1, y1))

    def draw_vertical(c, arrows, box):
        x0, y0, x1, y1 = box
        if len(arrows) == 1:
            arrow(c, arrows[0], box)
        else:
            w = (x1 - x0) / 2.0
            arrow(c, "up", (x0, y0, x0 + w, y1))
            arrow(c, "down", (x0 + w, y0, x1, y1))

    for name, arrows in horizontal.items():
        c = Canvas(16, 16)
        draw_horizontal(c, arrows, (1, 1, 15, 15))
        c.save(name + ".png")
    for name, arrows in (("Up", ["up"]), ("Down", ["down"]), ("UpDown", ["up", "down"])):
        c = Canvas(16, 16)
        draw_vertical(c, arrows, (1, 1, 15, 15))
        c.save(name + ".png")
    for hname, prefix in (("Fwd", "FwdOnly"), ("Bwd", "BwdOnly"), ("FwdBwd", "FwdBwd")):
        for vname, suffix in (("Up", "UpOnly"), ("UpDown", "UpDown")):
            c = Canvas(16, 16)
            draw_horizontal(c, horizontal[hname], (0, 1, 9, 15))
            draw_vertical(c, vertical[vname], (9, 1, 16, 15))
            c.save("%s-%s.png" % (prefix, suffix))


def star(cx, cy, outer, inner):
    import math
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return points


def ratings():
    for filled in range(4):
        c = Canvas(48, 16)
        for i in range(3):
            colour = (250, 200, 20, 255) if i < filled else (190, 190, 190, 255)
            c.polygon(star(8 + 16 * i, 8.5, 7.5, 3.2), (110, 110, 110, 255))
            c.polygon(star(8 + 16 * i, 8.5, 6.2, 2.5), colour)
        c.save("Stars-%d-3.png" % filled)


def zoom_icons():
    """ZoomIn.png and ZoomOut.png: a magnifier with a plus or a minus, 16 x 16."""
    import math
    for name, plus in (("ZoomIn.png", True), ("ZoomOut.png", False)):
        c = Canvas(16, 16)
        ring = [(6.5 + 5.5 * math.cos(i * math.pi / 16), 6.5 + 5.5 * math.sin(i * math.pi / 16)) for i in range(32)]
        glass = [(6.5 + 4.3 * math.cos(i * math.pi / 16), 6.5 + 4.3 * math.sin(i * math.pi / 16)) for i in range(32)]
        c.polygon(ring, (40, 40, 40, 255))
        c.polygon(glass, (235, 240, 250, 255))
        c.polygon([(10, 11), (11, 10), (15, 14), (14, 15)], (60, 60, 60, 255))
        c.rect(4, 6, 9, 7, (30, 30, 30, 255))
        if plus:
            c.rect(6, 4, 7, 9, (30, 30, 30, 255))
        c.save(name)


FUNNEL_EDGE = (40, 70, 120, 255)
FUNNEL_FILL = (120, 175, 235, 255)


def funnel(c, x0, y0, size):
    """A funnel whose top edge starts at (x0, y0), size pixels wide and high."""
    s = size / 16.0
    outline = [(0.5, 1), (15.5, 1), (9.5, 8), (9.5, 14.5), (6.5, 15.5), (6.5, 8)]
    inner = [(2.6, 2), (13.4, 2), (8.6, 7.6), (8.6, 13.9), (7.4, 14.3), (7.4, 7.6)]
    c.polygon([(x0 + x * s, y0 + y * s) for x, y in outline], FUNNEL_EDGE)
    c.polygon([(x0 + x * s, y0 + y * s) for x, y in inner], FUNNEL_FILL)
    c.polygon([(x0 + x * s, y0 + y * s) for x, y in [(2.6, 2), (13.4, 2), (12.5, 3), (3.5, 3)]],
              (225, 240, 255, 255))


def filter_icons():
    """Filter.png (16 x 16) and the filter-set actions' pictures (24 x 24): a funnel, with a plus, a
    second funnel behind it, a cross or list lines."""
    c = Canvas(16, 16)
    funnel(c, 0, 0, 16)
    c.save("Filter.png")

    c = Canvas(24, 24)
    funnel(c, 1, 1, 18)
    green = (30, 150, 50, 255)
    c.rect(13, 17, 24, 20, (255, 255, 255, 255))
    c.rect(17, 13, 20, 24, (255, 255, 255, 255))
    c.rect(14, 18, 23, 19, green)
    c.rect(18, 14, 19, 23, green)
    c.rect(14, 17.5, 23, 19.5, green)
    c.rect(17.5, 14, 19.5, 23, green)
    c.save("Filter-Add 24x24.png")

    c = Canvas(24, 24)
    funnel(c, 7, 7, 17)
    funnel(c, 0, 0, 17)
    c.save("Filter-Clone 24x24.png")

    c = Canvas(24, 24)
    funnel(c, 1, 1, 18)
    red = (200, 30, 30, 255)
    for points in ([(13, 15), (15, 13), (24, 22), (22, 24)], [(22, 13), (24, 15), (15, 24), (13, 22)]):
        c.polygon(points, red)
    c.save("Filter-Delete 24x24.png")

    c = Canvas(24, 24)
    funnel(c, 0, 1, 16)
    for y in (14, 18, 22):
        c.rect(13, y - 1, 15, y + 1, FUNNEL_EDGE)
        c.rect(16, y - 0.5, 24, y + 0.5, (70, 70, 80, 255))
    c.save("Filter-Organize 24x24.png")


def main():
    os.makedirs(OUT, exist_ok=True)
    which = sys.argv[1:] or ["sort", "documents", "directions", "ratings", "zoom", "filters"]
    if "sort" in which:
        sort_indicators()
    if "documents" in which:
        result_documents()
        bricklet_documents()
    if "directions" in which:
        directions()
    if "ratings" in which:
        ratings()
    if "zoom" in which:
        zoom_icons()
    if "filters" in which:
        filter_icons()


if __name__ == "__main__":
    main()
