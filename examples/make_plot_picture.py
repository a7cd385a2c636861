#!/usr/bin/env python3
"""Writes plot.pic: a 320 x 200 four-colour screen picture (16,384 bytes) of a
damped oscillation drawn in a frame with axes and ticks, in the screen card's
layout: four pixels to a byte, even rows from offset 0, odd rows from 8192."""
import math
import sys

WIDTH, HEIGHT = 320, 200
screen = bytearray(16384)


def plot(x, y, colour):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        offset = (y % 2) * 8192 + (y // 2) * 80 + x // 4
        shift = 6 - 2 * (x % 4)
        screen[offset] = (screen[offset] & ~(3 << shift)) | (colour << shift)


def line(x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        plot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)


# Frame, axes and ticks.
for x0, y0, x1, y1 in ((10, 10, 309, 10), (309, 10, 309, 189), (309, 189, 10, 189), (10, 189, 10, 10)):
    line(x0, y0, x1, y1, 3)
line(30, 100, 299, 100, 1)
line(30, 20, 30, 180, 1)
for x in range(30, 300, 27):
    line(x, 97, x, 103, 1)
for y in range(20, 181, 20):
    line(27, y, 33, y, 1)

# The curve, two pixels thick.
previous = None
for x in range(30, 300):
    t = (x - 30) / 270
    y = round(100 - 75 * math.exp(-3 * t) * math.cos(6 * math.pi * t))
    if previous:
        line(previous[0], previous[1], x, y, 2)
        line(previous[0], previous[1] + 1, x, y + 1, 2)
    previous = (x, y)

with open(sys.argv[1] if len(sys.argv) > 1 else "plot.pic", "wb") as out:
    out.write(screen)
