// The plane fit, the eigen solver and the line fit against an independent computation with NumPy
// (crosscheck.py), over random and ill-conditioned inputs.
#include "Main/Imaging/Levelling/BackgroundLevelling.h"
#include "Main/Imaging/Levelling/EigenSolver3.h"
#include "Main/Imaging/Levelling/PlaneFit.h"

#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <random>
#include <vector>

namespace {

// Writes one text line per case: its kind, the input, a bar, then what the C++ code computed. The
// script gets this file and needs nothing else from the test.
class CaseFile {
public:
    // 17 significant digits are enough to read a double back unchanged, so the text adds no error
    // of its own.
    explicit CaseFile(const std::string& path) : m_out(path) { m_out << std::setprecision(17); }

    void plane(const std::vector<double>& points)
    {
        const size_t n = points.size() / 3;
        double result[4];
        // Points are packed as x, y, z, hence the stride of three doubles; the null pointer stands
        // for no weights.
        Main::fitPlaneLeastSquares<double>(n, points.data(), 3 * sizeof(double), nullptr, 0, result);
        m_out << "plane " << n;
        for (double v : points) {
            m_out << ' ' << v;
        }
        m_out << " |";
        for (double v : result) {
            m_out << ' ' << v;
        }
        m_out << '\n';
    }

    void eigen(const double (&matrix)[3][3])
    {
        Main::EigenSolver3<double> solver;
        m_out << "eigen";
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                solver.m[r][c] = matrix[r][c];
                // The input is written before decompose runs, because the solver replaces its own
                // array m with the eigenvectors.
                m_out << ' ' << matrix[r][c];
            }
        }
        solver.decompose();
        m_out << " |";
        // Three eigenvalues come first, then the nine eigenvector components row by row; the
        // eigenvectors are the columns.
        for (double v : solver.diag) {
            m_out << ' ' << v;
        }
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                m_out << ' ' << solver.m[r][c];
            }
        }
        m_out << '\n';
    }

    // Taken by value because the fit is subtracted in place; the caller's line stays as it was.
    void linefit(std::vector<int32_t> values)
    {
        m_out << "linefit " << values.size();
        for (int32_t v : values) {
            m_out << ' ' << v;
        }
        Main::subtractLinearFit(values.data(), static_cast<int32_t>(values.size()));
        m_out << " |";
        for (int32_t v : values) {
            m_out << ' ' << v;
        }
        m_out << '\n';
    }

private:
    std::ofstream m_out;
};

TEST(CrossCheck, AgreesWithNumPy)
{
    TemporaryFolder folder;
    const std::string path = folder.file("cases.txt");
    {
        // Lives in a block of its own: its destructor closes the file, so all cases are on disk
        // before the script reads them.
        CaseFile cases(path);
        // The fixed seed repeats the same generator sequence in each run, so a failing case can be
        // reproduced.
        std::mt19937 random(20240601);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        // Random clouds around tilted planes, with noise.
        for (int k = 0; k < 40; ++k) {
            const double a = unit(random) * 5, b = unit(random) * 5, c = unit(random) * 1000;
            std::vector<double> points;
            for (int i = 0; i < 50; ++i) {
                const double x = 100 * unit(random), y = 100 * unit(random);
                points.insert(points.end(), {x, y, a * x + b * y + c + unit(random)});
            }
            cases.plane(points);
        }
        // Ill-conditioned: image grids far from the origin, nearly flat, nearly collinear points, steep
        // planes, values scaled as the levelling scales them.
        for (int k = 0; k < 10; ++k) {
            std::vector<double> farFlat, collinear, steep, image;
            for (int i = 0; i < 30; ++i) {
                // i % 6 and the integer division i / 6 lay 30 points out as a grid of 6 columns
                // and 5 rows, a million units from the origin.
                farFlat.insert(farFlat.end(), {1e6 + i % 6, 1e6 + i / 6, 1e-3 * unit(random)});
                collinear.insert(collinear.end(), {static_cast<double>(i), i + 1e-4 * unit(random), unit(random)});
                steep.insert(steep.end(), {unit(random), unit(random) * 1e3, 1e7 * unit(random)});
            }
            for (int i = 0; i < 16; ++i) {
                for (int j = 0; j < 16; ++j) {
                    // Values of about two million divided by 2e6 end up close to 1, while the tilt
                    // changes them only by some 1e-5.
                    image.insert(image.end(),
                                 {static_cast<double>(j), static_cast<double>(i),
                                  (3.0 * j + 5.0 * i + 2e6 + std::round(50 * unit(random))) / 2e6});
                }
            }
            cases.plane(farFlat);
            cases.plane(collinear);
            cases.plane(steep);
            cases.plane(image);
        }
        // Symmetric arrays: random, nearly diagonal, with repeated and widely spread eigenvalues.
        for (int k = 0; k < 40; ++k) {
            double m[3][3];
            for (int r = 0; r < 3; ++r) {
                for (int c = r; c < 3; ++c) {
                    // Both halves are filled from one number, which keeps the array symmetric. For
                    // k % 4 == 1 the off-diagonal elements shrink by 1e-9, and the scale runs from
                    // 1 to 1e6 with k % 7.
                    m[r][c] = m[c][r] = (k % 4 == 1 && r != c ? 1e-9 : 1.0) * unit(random) * std::pow(10.0, k % 7);
                }
            }
            cases.eigen(m);
        }
        // Eigenvalue 2 occurs twice, so its eigenvectors are not unique. The same holds for
        // rotated, with eigenvalues 4, 1 and 1.
        const double repeated[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 5}};
        const double spread[3][3] = {{1e12, 1, 0}, {1, 1, 1e-6}, {0, 1e-6, 1e-12}};
        const double rotated[3][3] = {{2, 1, 1}, {1, 2, 1}, {1, 1, 2}};
        cases.eigen(repeated);
        cases.eigen(spread);
        cases.eigen(rotated);
        // Lines: random, extreme, short.
        std::uniform_int_distribution<int32_t> any(-2000000000, 2000000000);
        for (int k = 0; k < 30; ++k) {
            // Lengths run from 2 to 2 + 29 * 17 = 495; every third line spans nearly the whole
            // 32-bit range.
            std::vector<int32_t> line(static_cast<size_t>(2 + k * 17));
            for (int32_t& v : line) {
                v = k % 3 == 0 ? any(random) : static_cast<int32_t>(1000 * unit(random));
            }
            cases.linefit(line);
        }
        // A single value has no slope to fit.
        cases.linefit({7});
        cases.linefit({-5, 9});
    }
    const ProgramRun run = runProgram(LEVELLING_PYTHON, {LEVELLING_CROSSCHECK_SCRIPT, path}, ProgramOptions());
    // Checked first, since the exit code means nothing if the script never ran.
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
