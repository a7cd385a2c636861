#!/usr/bin/env python3
"""Dat2Svg's pictures rendered by a real browser: runs the demo into a scratch
folder, draws a small file with a dotted line besides, renders every picture
with headless chromium to PNG and checks the pixels where the frame and the
solid curves must be drawn, the gaps of the dotted line, and the white
background; in the polar plot the grid's pixels are grey and the data's
coloured, and the arrows of an arrow field are coloured, all alike.

    dat2svg_browser.py BIN_DIR SOURCE_DIR [PNG_DIR]

Without chromium the check is skipped (exit code 77, which ctest reports as
skipped). With PNG_DIR the rendered pictures are kept there."""

import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

SKIPPED = 77


def find_browser():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def render(browser, svg_path, png_path, width, height):
    profile = tempfile.mkdtemp(prefix="dat2svg-browser-")
    try:
        command = [browser]
        if os.geteuid() == 0:
            command.append("--no-sandbox")  # the sandbox refuses to run as root
        command += [
            "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--hide-scrollbars",
            "--force-device-scale-factor=1", "--user-data-dir=" + profile,
            "--window-size=%d,%d" % (width, height), "--screenshot=" + png_path,
            "file://" + os.path.abspath(svg_path),
        ]
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlace, as rows of (r, g, b)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


class Picture:
    """What the SVG says must be drawn: its size, the frame, and per curve its
    colour, whether it is dashed, and its polylines."""

    def __init__(self, path):
        text = open(path, encoding="utf-8").read()
        self.width = int(re.search(r'<svg [^>]*width="(\d+)"', text).group(1))
        self.height = int(re.search(r'<svg [^>]*height="(\d+)"', text).group(1))
        m = re.search(r'<rect x="([^"]+)" y="([^"]+)" width="([^"]+)" height="([^"]+)"', text)
        self.frame = tuple(float(v) for v in m.groups()) if m else None  # a polar plot has none
        self.curves = []
        for line in text.splitlines():
            g = re.match(r'<g stroke="(#[0-9A-Fa-f]{6})"( stroke-dasharray="[^"]*")?', line)
            if g:
                colour = tuple(int(g.group(1)[i:i + 2], 16) for i in (1, 3, 5))
                self.curves.append({"colour": colour, "dashed": bool(g.group(2)), "lines": []})
            p = re.match(r'<polyline points="([^"]*)"', line)
            if p:
                points = [tuple(float(v) for v in pair.split(",")) for pair in p.group(1).split()]
                self.curves[-1]["lines"].append(points)


def distance(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def near(pixels, x, y, wanted, reach=1):
    """The smallest colour distance to wanted around (x, y)."""
    best = 1e9
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            px, py = int(x) + dx, int(y) + dy
            if 0 <= py < len(pixels) and 0 <= px < len(pixels[0]):
                best = min(best, distance(pixels[py][px], wanted))
    return best


def check(name, pixels, picture, failures):
    def fail(message):
        failures.append("%s: %s" % (name, message))

    if (len(pixels[0]), len(pixels)) != (picture.width, picture.height):
        return fail("rendered %dx%d, not %dx%d" % (len(pixels[0]), len(pixels), picture.width, picture.height))
    white, black = (255, 255, 255), (0, 0, 0)
    if distance(pixels[2][2], white) > 10:
        fail("the background at (2, 2) is %s, not white" % (pixels[2][2],))
    # The frame: dark along each of its four edges.
    if picture.frame:
        x, y, w, h = picture.frame
        edges = [(x + w * k / 10, y) for k in range(1, 10)] + [(x + w * k / 10, y + h) for k in range(1, 10)]
        edges += [(x, y + h * k / 10) for k in range(1, 10)] + [(x + w, y + h * k / 10) for k in range(1, 10)]
        missing = [(round(ex), round(ey)) for ex, ey in edges if near(pixels, ex, ey, black) > 150]
        if missing:
            fail("the frame is not drawn at %s" % missing)
    # Solid curves: their colour at the middle of their longer segments (other
    # curves may cross a few of them).
    for number, curve in enumerate(picture.curves, 1):
        if curve["dashed"]:
            continue
        middles = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                   for line in curve["lines"] for a, b in zip(line, line[1:])
                   if math.hypot(b[0] - a[0], b[1] - a[1]) >= 6]
        drawn = sum(near(pixels, mx, my, curve["colour"]) < 90 for mx, my in middles)
        if middles and drawn < 0.7 * len(middles):
            fail("curve %d has its colour at %d of %d places" % (number, drawn, len(middles)))


def grey(pixel):
    r, g, b = pixel
    return max(r, g, b) - min(r, g, b) < 16 and 110 < r < 240


def coloured(pixel):
    return max(pixel) - min(pixel) > 70


def middles(curve):
    return [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            for line in curve["lines"] for a, b in zip(line, line[1:])
            if math.hypot(b[0] - a[0], b[1] - a[1]) >= 6]


def share(pixels, places, test):
    """The part of places with a pixel next to them that passes test."""
    hits = 0
    for x, y in places:
        hits += any(test(pixels[int(y) + dy][int(x) + dx]) for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                    if 0 <= int(y) + dy < len(pixels) and 0 <= int(x) + dx < len(pixels[0]))
    return hits / len(places) if places else 0


def polar_check(pixels, picture, failures):
    """The polar plot: grey grid lines, coloured data curves over them."""
    grid = [c for c in picture.curves if len(set(c["colour"])) == 1 and c["colour"] != (0, 0, 0)]
    data = [c for c in picture.curves if c not in grid]
    grid_places = [m for c in grid for m in middles(c)]
    data_places = [m for c in data for m in middles(c)]
    if len(grid_places) < 36 or not data_places:
        return failures.append("polar plot: %d grid and %d data places" % (len(grid_places), len(data_places)))
    if share(pixels, grid_places, grey) < 0.8:
        failures.append("polar plot: the grid is grey at %.0f %% of its places" % (100 * share(pixels, grid_places, grey)))
    if share(pixels, data_places, coloured) < 0.8:
        failures.append("polar plot: the data are coloured at %.0f %% of their places" %
                        (100 * share(pixels, data_places, coloured)))


def arrows_check(pixels, picture, failures):
    """An arrow field: every arrow of one colour, drawn coloured."""
    colours = {c["colour"] for c in picture.curves}
    places = [m for c in picture.curves for m in middles(c)]
    if len(colours) != 1 or len(places) < 20:
        return failures.append("arrow field: colours %s, %d places" % (colours, len(places)))
    if share(pixels, places, coloured) < 0.8:
        failures.append("arrow field: coloured at %.0f %% of its places" % (100 * share(pixels, places, coloured)))


def dotted_line_check(pixels, picture, failures):
    """The second curve of the fixture is a horizontal line dotted 170: along
    it, its colour and white alternate."""
    curve = picture.curves[1]
    (x0, y0), (x1, _) = curve["lines"][0][0], curve["lines"][0][-1]
    row = pixels[int(y0)]
    coloured = sum(distance(row[x], curve["colour"]) < 90 for x in range(int(x0) + 2, int(x1) - 2))
    blank = sum(distance(row[x], (255, 255, 255)) < 60 for x in range(int(x0) + 2, int(x1) - 2))
    length = int(x1) - int(x0) - 4
    if not (0.25 * length < coloured < 0.75 * length and blank > 0.2 * length):
        failures.append("dotted line: %d coloured and %d blank pixels of %d" % (coloured, blank, length))


def main():
    bin_dir, source_dir = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) > 3 else None
    browser = find_browser()
    if not browser:
        print("SKIPPED: chromium is not installed, so Dat2Svg's pictures are not rendered in a browser.")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="dat2svg-render-")
    failures = []
    try:
        out = os.path.join(work, "demo")
        subprocess.run(["bash", os.path.join(source_dir, "examples", "demo.sh"), bin_dir, out],
                       stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(work, "dotted.dat"), "w", newline="") as f:
            f.write("\r\n".join(["-1", "Solid & dotted <1>", "it's \"quoted\"", "2", "2", "y", "n", "0", "0", "10", "10",
                                 "2", "y", "n", "dotted 170", "0", "5", "10", "5", ""]))
        subprocess.run([os.path.join(bin_dir, "Dat2Svg"), os.path.join(work, "dotted.dat")], check=True)
        svgs = [os.path.join(out, n + ".svg")
                for n in ("polar_plot", "swirl_arrows", "swirl_arrows_db", "series_labelled", "Raw_Demo")]
        svgs.append(os.path.join(work, "dotted.svg"))
        for svg in svgs:
            name = os.path.basename(svg)
            try:
                ElementTree.parse(svg)
            except ElementTree.ParseError as error:
                failures.append("%s is not well-formed XML: %s" % (name, error))
                continue
            picture = Picture(svg)
            png = svg[:-4] + ".png"
            render(browser, svg, png, picture.width, picture.height)
            pixels = read_png(png)
            check(name, pixels, picture, failures)
            if name == "dotted.svg":
                dotted_line_check(pixels, picture, failures)
            if name == "polar_plot.svg":
                polar_check(pixels, picture, failures)
            if name.startswith("swirl_arrows"):
                arrows_check(pixels, picture, failures)
            if keep:
                os.makedirs(keep, exist_ok=True)
                shutil.copy(png, keep)
            print("rendered %s (%dx%d)" % (name, picture.width, picture.height))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAILED " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
