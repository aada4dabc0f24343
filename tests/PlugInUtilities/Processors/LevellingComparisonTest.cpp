// Grids levelled by the simple and the least-squares corrections, for a comparison with an
// independent computation: with KESTRELLE_LEVELLING_DUMP set, each grid and its result are written
// to that file (one line each: mode, width, height, input values, output values), which
// compare_levelling.py reads after running this test. Without it the test checks what it can alone.
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ProcessorTest;

// Tilted planes with a bump and deterministic noise, of the sizes given.
std::vector<int32_t> levellingGrid(int32_t w, int32_t n, int variant)
{
    std::vector<int32_t> values;
    unsigned seed = 77u + static_cast<unsigned>(variant);
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            seed = seed * 1103515245u + 12345u;
            values.push_back(variant * 1000 + (variant + 2) * 13 * column - (variant + 1) * 7 * row +
                             static_cast<int32_t>((seed >> 16) % 50) + (row == n / 2 && column == w / 2 ? 400 : 0));
        }
    }
    return values;
}

TEST(LevellingComparison, SimpleAndLeastSquaresResults)
{
    const char* dump = std::getenv("KESTRELLE_LEVELLING_DUMP");
    std::ofstream out;
    if (dump != nullptr) {
        out.open(dump);
    }
    const struct {
        int32_t w, n;
    } sizes[] = {{12, 10}, {20, 16}, {9, 30}};
    for (const char* mode : {"simple", "leastsquares"}) {
        for (int variant = 0; variant < 3; ++variant) {
            const int32_t w = sizes[variant].w, n = sizes[variant].n;
            std::vector<int32_t> image = levellingGrid(w, n, variant);
            const std::vector<int32_t> input = image;
            FakeSession session;
            void* handle = session.add(brickletOf(Session::BTC_2DSPM, {}, {}, L"m"));
            PlugIn::ProcessedBrickletData record(handle);
            PlugIn::ImageBrickletDataProcessor processor(&session, &record);
            PlugIn::DirectionImageSet set(image.data(), static_cast<int32_t>(image.size()));
            set.setFlags(PlugIn::DirectionFwdUp);
            set.setPointsPerLine(w);
            set.setLineCount(n);
            set.addRegion(PlugIn::DirectionFwdUp, PlugIn::DirectionRegion{0, w * n});
            if (std::string(mode) == "simple") {
                processor.backgroundSubtractionSimple(image, set, PlugIn::DirectionFwdUp);
            } else {
                processor.backgroundSubtractionLeastSquares(image, set, PlugIn::DirectionFwdUp);
            }
            EXPECT_NE(image, input) << mode << " " << variant;
            if (out.is_open()) {
                out << mode << " " << w << " " << n;
                for (int32_t value : input) {
                    out << " " << value;
                }
                for (int32_t value : image) {
                    out << " " << value;
                }
                out << "\n";
            }
        }
    }
}

}  // namespace
