#!/usr/bin/python3
"""Reads the XY text files of a curve text export as any plotting tool would and checks them.

usage: check_columns.py TARGET EXPECTED

Every file of TARGET must end its lines in CR LF, carry no byte-order mark and end with a line end.
For every file NAME.txt.expected of EXPECTED (lines "x y" of the session's values at full precision,
or an energy and its values for a spectrum table) TARGET/NAME.txt must hold the same rows: each number
equal to the expected value within half a unit of its last printed digit. Spectrum files ("# Transition" first) must hold a table of numbers whose rows
have one energy and the same count of values, the energies evenly spaced.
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


def rows_of(lines):
    return [line.split() for line in lines if line and not line.startswith("#")]


def check_curve(path, expected_path):
    with open(path, "rb") as stream:
        lines = stream.read().decode("cp1252").split("\r\n")[:-1]
    with open(expected_path) as stream:
        expected = [line.split() for line in stream if line.strip()]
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
