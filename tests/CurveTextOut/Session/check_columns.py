#!/usr/bin/python3
"""Reads the XY text files of a curve text export as any plotting tool would and checks them.

usage: check_columns.py TARGET EXPECTED

Every file of TARGET must end its lines in CR LF, carry no byte-order mark and end with a line end.
For every file NAME.txt.expected of EXPECTED (lines "x y" of the session's values at full precision,
or an energy and its values for a spectrum table) TARGET/NAME.txt must hold the same rows: each number
equal to the expected value within half a unit of its last printed digit. Spectrum files ("# Transition" first) must hold a table of numbers whose rows
have one energy and the same count of values, the energies evenly spaced.

A curve's expected file starts with "#layout START STEP", the trigger axis. Its table is then read
strictly: the column titles right-aligned over rulers as wide as the longer of the title and the
widest number, 13 blanks between the columns, each number in scientific form with a three-digit
exponent and the digits the value range asks for, the value rounded to them.
"""
import math
import os
import sys


def fail(message):
    print(message)
    sys.exit(1)


def printed_tolerance(text):
    """Half a unit of the last digit of a number as printed ("1.50e+001" -> 0.05)."""
    mantissa, _, exponent = text.lower().partition("e")
    decimals = len(mantissa.partition(".")[2])
    return 0.5 * 10.0 ** ((int(exponent) if exponent else 0) - decimals)


def scientific(value, digits):
    """The text of a curve column: "1.50e+001", "-2.0000e-003", "7e+000"."""
    if math.isnan(value):
        return "nan"
    if math.isinf(value):
        return "-inf" if value < 0 else "inf"
    mantissa, _, exponent = f"{value:.{digits}e}".partition("e")
    return mantissa + "e" + exponent[0] + exponent[1:].rjust(3, "0")


def digits_for(start, span, extra=3):
    """Digits after the point for numbers from start over span: places of the larger integer part, the
    leading zeros of a span below 1, plus extra when the span has a fraction."""
    start = abs(start) if math.isfinite(start) else 0.0
    span = abs(span) if math.isfinite(span) else 0.0
    whole_start, whole_span = math.trunc(start), math.trunc(span)
    fraction = span - whole_span
    places_start = 0 if whole_start < 1 else math.floor(math.log10(whole_start)) + 1
    if whole_span >= 1:
        places_span, zeros = math.floor(math.log10(whole_span)) + 1, 0
    else:
        places_span, zeros = 0, math.ceil(math.log10(1 / fraction)) if fraction > 0 else 0
    total = max(places_start, places_span) + zeros
    return min(total + extra if fraction > 0 else total, 17)


def check_curve_layout(path, lines, layout, expected):
    """The table of a curve file against the axis and the values of its expected file."""
    start, step = (float(field) for field in layout.split()[1:3])
    ys = [float(row[1]) for row in expected]
    finite = [y for y in ys if not math.isnan(y)]
    y_digits = digits_for(0.0, max(finite) - min(finite) if finite else 0.0)
    x_digits = digits_for(start, (len(ys) - 1) * step)
    table = next((i for i, line in enumerate(lines) if line.startswith("# -")), None)
    if table is None or table < 1:
        fail(f"{path}: no ruler")
    rulers = lines[table][2:].split(" " * 13)
    if len(rulers) != 2 or set(rulers[0]) != {"-"} or set(rulers[1]) != {"-"}:
        fail(f"{path}: ruler {lines[table]!r}")
    x_width, y_width = len(rulers[0]), len(rulers[1])
    titles = lines[table - 1]
    x_title = titles[2 : 2 + x_width].strip()
    y_title = titles[2 + x_width + 13 :].strip()
    if x_width != max(len(x_title), x_digits + 8) or y_width < y_digits + 8:
        fail(f"{path}: columns {x_width} and {y_width} wide for {x_digits} and {y_digits} digits")
    if titles != "# " + x_title.rjust(x_width) + " " * 13 + y_title.rjust(y_width):
        fail(f"{path}: title line {titles!r}")
    rows = lines[table + 1 :]
    for number, (row, wanted) in enumerate(zip(rows, expected), 1):
        x, y = (float(field) for field in wanted)
        text = "  " + scientific(x, x_digits).rjust(x_width) + " " * 13 + scientific(y, y_digits).rjust(y_width)
        if row != text:
            fail(f"{path}: row {number} reads {row!r}, {text!r} expected")


def rows_of(lines):
    return [line.split() for line in lines if line and not line.startswith("#")]


def check_curve(path, expected_path):
    with open(path, "rb") as stream:
        lines = stream.read().decode("cp1252").split("\r\n")[:-1]
    with open(expected_path) as stream:
        expected = [line for line in stream if line.strip()]
    layout = expected.pop(0) if expected and expected[0].startswith("#layout") else None
    expected = [line.split() for line in expected]
    if layout is not None:
        check_curve_layout(path, lines, layout, expected)
    rows = rows_of(lines)
    if len(rows) != len(expected):
        fail(f"{path}: {len(rows)} rows, {len(expected)} expected")
    for number, (row, wanted) in enumerate(zip(rows, expected), 1):
        if len(row) != len(wanted):
            fail(f"{path}: row {number} has {len(row)} columns, {len(wanted)} expected")
        for text, value in zip(row, wanted):
            value = float(value)
            read = float(text)
            if math.isnan(value) or math.isinf(value):
                if not (math.isnan(read) and math.isnan(value)) and read != value:
                    fail(f"{path}: row {number}: {text} for {value}")
                continue
            if abs(read - value) > printed_tolerance(text) * (1 + 1e-9) + 1e-300:
                fail(f"{path}: row {number}: {text} is not {value!r}")


def check_spectrum(path):
    with open(path, "rb") as stream:
        lines = stream.read().decode("cp1252").split("\r\n")[:-1]
    rows = [[float(field) for field in row] for row in rows_of(lines)]
    if not rows:
        fail(f"{path}: no table")
    width = len(rows[0])
    if width < 2 or any(len(row) != width for row in rows):
        fail(f"{path}: rows of different widths")
    energies = [row[0] for row in rows]
    if len(energies) > 2:
        step = (energies[-1] - energies[0]) / (len(energies) - 1)
        for index, energy in enumerate(energies):
            if abs(energy - (energies[0] + index * step)) > 0.0015 + abs(step) * 1e-9:
                fail(f"{path}: energy {index} off the grid")


def main():
    target, expected = sys.argv[1], sys.argv[2]
    curves = spectra = 0
    for name in sorted(os.listdir(target)):
        path = os.path.join(target, name)
        with open(path, "rb") as stream:
            data = stream.read()
        if data.startswith(b"\xef\xbb\xbf") or not data.endswith(b"\r\n"):
            fail(f"{name}: byte-order mark or no final line end")
        if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
            fail(f"{name}: a line end other than CR LF")
        reference = os.path.join(expected, name + ".expected")
        if os.path.exists(reference):
            check_curve(path, reference)
            curves += 1
        elif data.startswith(b"# Transition"):
            check_spectrum(path)
            spectra += 1
        else:
            fail(f"{name}: neither a known curve nor a spectrum")
    print(f"{curves} curve files and {spectra} spectrum files checked")
    if curves == 0:
        fail("no curve file")


main()
