#!/usr/bin/env python3
"""Dat2Csv's tables read back with Python's csv module: the suite's own
programs write a file of each layout (Col2Xy and Xy2Circ scatter files with
curve labels, Vec_Grid's arrows and the complex matrix it reads, Raw_Demo's
binary file), Dat2Csv turns each into a table, and every value read back
must be the exact double that the plot file holds, as this script reads the
file on its own.

    dat2csv_roundtrip.py BIN_DIR SOURCE_DIR"""

import csv
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile


class Items:
    """The items of a plot data file in either form: numbers, counts and
    texts, one after the other."""

    def __init__(self, data):
        self.binary = data[:1] == b"\0"
        self.pos = 0
        if self.binary:
            self.records = [v for (v,) in struct.iter_unpack("<f", data[: len(data) // 4 * 4])]
        else:
            self.lines = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")

    def number(self):
        if self.binary:
            value = self.records[self.pos]
        else:
            # Up to two directive lines ("dotted 170") may stand before it.
            for _ in range(2):
                if self.lines[self.pos].lstrip()[:1] in (b"B", b"b", b"D", b"d"):
                    self.pos += 1
            value = float(self.lines[self.pos].split()[0])
        self.pos += 1
        return value

    def count(self):
        value = self.number()
        assert value == int(value), value
        return int(value)

    def text(self):
        if not self.binary:
            self.pos += 1
            return self.lines[self.pos - 1]
        codes = []
        while self.records[self.pos] != 0:
            codes.append(int(self.records[self.pos]))
            self.pos += 1
        self.pos += 1
        return bytes(codes)

    def looks_like_flag_line(self):
        if self.binary:
            return self.records[self.pos] in (ord(c) for c in "yYnN")
        return self.lines[self.pos].strip() in (b"y", b"Y", b"n", b"N")


def decoded(text):
    """A text of the file as the suite reads it: UTF-8 when valid and
    multi-byte, code page 437 otherwise."""
    try:
        utf8 = text.decode("utf-8")
        if any(b >= 0x80 for b in text):
            return utf8
    except UnicodeDecodeError:
        pass
    return text.decode("cp437")


def read_plot(path):
    """The header's texts and the body of a plot data file: ("linear",
    lines of values) or ("scatter", curves of (label, points))."""
    with open(path, "rb") as f:
        items = Items(f.read())
    meta = []
    value = items.count()
    if value == -1:
        meta += [("title", None, None, decoded(items.text())) for _ in range(2)]
        value = items.count()
    if value == -2:
        meta += [("icon", None, None, decoded(items.text())) for _ in range(items.count())]
        value = items.count()
    if value == -3:
        meta += [("value", items.number(), None, "") for _ in range(4)]
        value = items.count()
    if value == -4:
        for _ in range(items.count()):
            x, y = items.number(), items.number()
            meta.append(("label", x, y, decoded(items.text())))
        value = items.count()
    lines, points = value, items.count()
    if points >= 0 and not items.looks_like_flag_line():
        return meta, "linear", [[items.number() for _ in range(points)] for _ in range(lines)]
    curves = []
    for k in range(lines):
        count = points if k == 0 else items.count()
        label = ""
        if count == -1:
            items.number(), items.number()
            label = decoded(items.text())
            count = items.count()
        if count == -2:  # a curve record alone
            count = items.count()
        if count == -3:  # a curve record with one argument
            items.count()
            count = items.count()
        items.text(), items.text()  # the two flag lines
        curves.append((label, [(items.number(), items.number()) for _ in range(count)]))
    return meta, "scatter", curves


def same(a, b):
    return a == b or (math.isnan(a) and math.isnan(b))


class Check:
    def __init__(self):
        self.failures = 0

    def rows(self, what, got, expected):
        """Compares rows of the table (texts as read by csv) with the rows
        expected (numbers as doubles)."""
        if len(got) != len(expected):
            return self.fail(what, f"{len(got)} rows, expected {len(expected)}")
        for n, (row, want) in enumerate(zip(got, expected), 2):
            if len(row) != len(want):
                return self.fail(what, f"row {n} is {row}, expected {want}")
            for field, value in zip(row, want):
                if isinstance(value, str):
                    ok = field == value
                elif isinstance(value, int):
                    ok = field == str(value)
                else:
                    ok = same(float(field), value)
                if not ok:
                    return self.fail(what, f"row {n} is {row}, expected {want}")
        print(f"ok: {what}, {len(got)} rows")

    def fail(self, what, message):
        print(f"FAILED: {what}: {message}")
        self.failures += 1


def read_table(path, tabs=False):
    with open(path, newline="", encoding="utf-8") as f:
        if tabs:
            return list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
        return list(csv.reader(f))


def main():
    bin_dir, source_dir = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="dat2csv-roundtrip-")
    check = Check()
    try:

        def run(*command, stdin=subprocess.DEVNULL):
            subprocess.run([os.path.join(bin_dir, command[0]), *command[1:]], cwd=work,
                           stdin=stdin, stdout=subprocess.DEVNULL, check=True, timeout=60)

        for name in ("antenna.txt", "swirl_matrix.dat"):
            shutil.copy(os.path.join(source_dir, "examples", name), work)
        run("Col2Xy", "antenna.txt", "polar_points.dat", "1", "2", "1", "3")
        run("Xy2Circ", "polar_points.dat", "polar_plot.dat", "2", "-30", "3", "10", "/deg")
        run("Vec_Grid", "swirl_matrix.dat", "swirl_arrows.dat")
        run("Raw_Demo")

        def table(name, *options, tabs=False):
            run("Dat2Csv", name, *options)
            out = os.path.splitext(name)[0] + (".tsv" if tabs else ".csv")
            return read_table(os.path.join(work, out), tabs)

        def meta_of(name):
            path = os.path.join(work, os.path.splitext(name)[0] + ".meta.csv")
            return read_table(path) if os.path.exists(path) else None

        for name in ("polar_points.dat", "polar_plot.dat", "swirl_arrows.dat"):
            meta, layout, curves = read_plot(os.path.join(work, name))
            assert layout == "scatter", name
            expected = [[k, label, j, x, y] for k, (label, points) in enumerate(curves, 1)
                        for j, (x, y) in enumerate(points, 1)]
            got = table(name)
            check.rows(f"{name} header", got[:1], [["curve", "label", "point", "x", "y"]])
            check.rows(name, got[1:], expected)
            if name == "polar_plot.dat":
                check.rows(f"{name} /t", table(name, "/t", tabs=True)[1:], expected)

        for name in ("Raw_Demo.dat", "swirl_matrix.dat"):
            meta, layout, lines = read_plot(os.path.join(work, name))
            assert layout == "linear", name
            expected = [[i, j, v] for i, line in enumerate(lines, 1)
                        for j, v in enumerate(line, 1)]
            check.rows(name, table(name)[1:], expected)
            got = table(name, "/w")
            check.rows(f"{name} /w header", got[:1],
                       [["index"] + [f"line {i}" for i in range(1, len(lines) + 1)]])
            check.rows(f"{name} /w", got[1:],
                       [[j + 1] + [line[j] for line in lines] for j in range(len(lines[0]))])
            expected_meta = [["kind", "x", "y", "text"]] + [
                [kind, x if x is not None else "", y if y is not None else "", text]
                for kind, x, y, text in meta]
            check.rows(f"{name} header texts", meta_of(name), expected_meta)

        meta, layout, lines = read_plot(os.path.join(work, "swirl_matrix.dat"))
        expected = [[r + 1, j + 1, lines[2 * r][j], lines[2 * r + 1][j]]
                    for r in range(len(lines) // 2) for j in range(len(lines[0]))]
        check.rows("swirl_matrix.dat /c", table("swirl_matrix.dat", "/c")[1:], expected)
    finally:
        shutil.rmtree(work)
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
