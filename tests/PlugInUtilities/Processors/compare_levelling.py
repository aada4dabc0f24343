"""Compares the image processor's simple and least-squares background corrections with an independent
computation in numpy: runs the test program's levelling test, which writes each grid and its result,
and recomputes the result here. Exit code 77 (skipped) when numpy is missing."""
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
except ImportError:
    print("numpy is missing: comparison skipped")
    sys.exit(77)


def simple(grid):
    n, w = grid.shape
    x0, x1 = int(0.15 * w), int(0.85 * w)
    y0, y1 = int(0.15 * n), int(0.85 * n)

    def average(r, c):
        return int(np.trunc(grid[r - 1:r + 2, c - 1:c + 2].astype(np.float64).sum() / 9.0))

    a, b, c, d = average(y0, x0), average(y0, x1), average(y1, x0), average(y1, x1)
    sx = ((b - a) / (x1 - x0) + (d - c) / (x1 - x0)) / 2.0
    sy = ((c - a) / (y1 - y0) + (d - b) / (y1 - y0)) / 2.0
    rows, columns = np.mgrid[0:n, 0:w]
    return np.floor(grid - (columns * sx + rows * sy))


def least_squares(grid):
    n, w = grid.shape
    mean = grid.mean()
    scale = 1.0 if -10 <= mean <= 10 else mean
    rows, columns = np.mgrid[0:n, 0:w]
    points = np.column_stack([columns.ravel(), rows.ravel(), grid.ravel() / scale]).astype(np.float64)
    centre = points.mean(axis=0)
    # The orthogonal fit: the normal is the direction of least spread.
    normal = np.linalg.svd(points - centre)[2][-1]
    a, b, c = normal
    d = -normal.dot(centre)
    plane = (columns * a + rows * b + d) / (-c) * scale
    # Cross-check against numpy's least squares on the vertical distances: the same plane up to the
    # noise of these grids.
    design = np.column_stack([columns.ravel(), rows.ravel(), np.ones(n * w)])
    vertical = np.linalg.lstsq(design, grid.ravel().astype(np.float64), rcond=None)[0]
    assert np.allclose((design @ vertical).reshape(n, w), plane, atol=max(1.0, 0.05 * np.ptp(grid)))
    return np.floor(grid - plane)


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "levelling.txt")
        environment = dict(os.environ, KESTRELLE_LEVELLING_DUMP=dump)
        subprocess.run([program, "--gtest_filter=LevellingComparison.*"], check=True, env=environment)
        failures = 0
        with open(dump) as lines:
            for line in lines:
                fields = line.split()
                mode, w, n = fields[0], int(fields[1]), int(fields[2])
                values = np.array([int(v) for v in fields[3:]], dtype=np.int64)
                grid, result = values[:w * n].reshape(n, w), values[w * n:].reshape(n, w)
                expected = simple(grid) if mode == "simple" else least_squares(grid)
                difference = np.abs(result - expected).max()
                print(f"{mode} {w} x {n}: largest difference {difference}")
                if difference > 1:
                    failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
