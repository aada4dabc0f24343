#!/usr/bin/env python3
"""Checks the levelling numerics against NumPy.

Reads the cases that the levelling tests wrote (one per line):
  plane <n> x y z ... | a b c d       the points and the fitted plane
  eigen <9 values> | <3 eigenvalues> <9 values of the eigenvector array>
  linefit <n> v ... | r ...           the values and their residuals
and exits with 1 after naming every case that disagrees.
"""
import sys

import numpy as np


def check_plane(numbers, result):
    n = int(numbers[0])
    points = np.array(numbers[1:], dtype=float).reshape(n, 3)
    centroid = points.mean(axis=0)
    # The normal of the orthogonal least-squares plane: the right singular vector of the smallest
    # singular value of the centred points.
    _, singular, vt = np.linalg.svd(points - centroid)
    normal = vt[-1]
    ours = np.array(result[:3])
    if abs(np.linalg.norm(ours) - 1.0) > 1e-9:
        return "normal not of unit length: %r" % ours
    if abs(abs(float(ours @ normal)) - 1.0) > 1e-7:
        return "normal %r, NumPy %r (singular values %r)" % (ours, normal, singular)
    sign = 1.0 if ours @ normal > 0 else -1.0
    d = -sign * float(normal @ centroid)
    if abs(result[3] - d) > 1e-7 * max(1.0, abs(d)):
        return "d %r, NumPy %r" % (result[3], d)
    return None


def check_eigen(numbers, result):
    matrix = np.array(numbers, dtype=float).reshape(3, 3)
    values, vectors = np.linalg.eigh(matrix)
    values = values[::-1]
    vectors = vectors[:, ::-1]
    ours_values = np.array(result[:3])
    ours_vectors = np.array(result[3:]).reshape(3, 3)
    scale = max(1.0, float(np.abs(values).max()))
    if np.abs(ours_values - values).max() > 1e-9 * scale:
        return "eigenvalues %r, NumPy %r" % (ours_values, values)
    if abs(np.linalg.det(ours_vectors) - 1.0) > 1e-9:
        return "eigenvectors do not form a rotation: det %r" % np.linalg.det(ours_vectors)
    gaps = np.abs(np.diff(values))
    for k in range(3):
        # A vector is only defined up to sign, and only when its eigenvalue stands apart.
        apart = (k == 0 or gaps[k - 1] > 1e-6 * scale) and (k == 2 or gaps[k] > 1e-6 * scale)
        if apart and abs(abs(float(ours_vectors[:, k] @ vectors[:, k])) - 1.0) > 1e-7:
            return "eigenvector %d %r, NumPy %r" % (k, ours_vectors[:, k], vectors[:, k])
    return None


def check_linefit(numbers, result):
    n = int(numbers[0])
    values = np.array(numbers[1:], dtype=float)
    x = np.arange(n, dtype=float)
    if n == 1:
        expected = np.zeros(1)
    else:
        slope, intercept = np.polyfit(x, values, 1)
        expected = values - (slope * x + intercept)
    # Residuals are limited to the int range and truncated toward zero: each within 1 of the exact one.
    expected = np.clip(expected, -2147483648.0, 2147483647.0)
    worst = np.abs(np.array(result) - expected).max()
    if worst >= 1.0:
        return "residuals off by %r" % worst
    return None


def main():
    checks = {"plane": check_plane, "eigen": check_eigen, "linefit": check_linefit}
    failures = 0
    cases = 0
    with open(sys.argv[1]) as cases_file:
        for number, line in enumerate(cases_file, 1):
            kind, _, rest = line.partition(" ")
            inputs, _, outputs = rest.partition("|")
            problem = checks[kind]([float(v) for v in inputs.split()], [float(v) for v in outputs.split()])
            cases += 1
            if problem:
                failures += 1
                print("case %d (%s): %s" % (number, kind, problem))
    print("%d cases, %d disagree" % (cases, failures))
    return 1 if failures or cases == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
