/*
 * Runs PBSetHandler on small hand-made count vectors and compares every number it returns. The
 * main test is a table: each row is extracted from raw counts into set values, and these are then
 * computed into the plane of one display mode, so the second step works on what the first one
 * left. Both steps report their size through the same getResultCount(), which has to be read
 * between them. The other two tests check the background interpolation on its own and feed sizes
 * that contradict each other.
 */
#include "Main/Processing/PBSetHandler.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Handler = PBSetHandler<int32_t>;

// Serves twice: as the bound at which results saturate, and as the filler of destination vectors,
// so that an element the handler did not write stands out from the small counts of most rows.
const int32_t largest = std::numeric_limits<int32_t>::max();

// The defaults put the peak midway between the backgrounds, so a row with {} and three planes
// would subtract the mean of both background counts. Rows with one or two planes leave the
// energies at their defaults.
struct Energies {
    double peak = 100;
    double background1 = 90;
    double background2 = 110;
};

// One computation as the DEM data processor runs it: the set's blocks out of the raw counts into
// set values sized channels x width x height x planes, then the plane of the mode.
struct HandlerCase {
    const char* name;
    std::vector<int32_t> raw;
    // Length of one cycle over all sets, counted in entries. It can exceed `planes`: with 4
    // entries and 2 planes, the two entries outside the set are skipped in each cycle.
    int entries;
    // Index within the cycle of the set's first entry. With first = 2 and planes = 2, the point
    // 10, 20, 30, 40 gives 30, 40.
    int first;
    int planes;
    // The value 5 stands for Peak and Background 2, as the failure text of the "background 1
    // missing" row shows; 0 with two planes means Peak and Background 1.
    int kinds;  // 0: the first `planes` kinds
    // How the entries are interleaved: 0 changes entry after each point, 1 after each line of
    // `width` points, 2 after each image of width x height points. The extracted values keep this
    // interleaving; they are not sorted by plane.
    int loop;
    int width;
    int height;
    Energies energies;
    // Has to match a mode name exactly: "Peak " with a trailing blank is refused.
    const char* mode;
    std::vector<int32_t> setValues;  // as extracted
    // Not compared in rows that expect a failure, which leave it empty.
    std::vector<int32_t> result;  // the values computed
    // Set together with `logged`, since the failure branch builds a string from each of them.
    const char* traced = nullptr;  // the failure's detail, then its error-log text
    const char* logged = nullptr;
    // Only the "short result" row sets it, to 1 where 2 values are needed, to provoke the refusal
    // of a destination that is too small.
    int resultSize = -1;  // -1: width x height
};

// A row without `logged` must compute its values and log nothing; a row with it must throw. The
// ratio modes are scaled by 10000 and truncated towards zero: (150-100)/100 gives 5000, and
// (50-100)/(50+100) gives -3333. Where the divisor is 0 the plain difference is returned, so 150
// and 0 give 150.
TEST(PBSetHandler, ExtractAndCalculate)
{
    // Two points with two sets of two planes each. The tens digit tells the entry and the units
    // digit the point, so a wrongly picked value can be traced back to its place.
    const std::vector<int32_t> twoSets = {10, 20, 30, 40, 11, 21, 31, 41};
    const char* failedApplying = "Failed applying calculated background energies.";
    // Incomplete input is treated differently by loop. Per point, a cycle cut short is dropped
    // whole: 7 of 8 values leave only 30, 40. Per line, the last piece is kept as far as it goes,
    // so 4, 5 of a line of 3 are still copied. In the "sum beyond 32 bits" row, 2147483646 x 10000
    // / 2147483648 is just below 10000 and truncates to 9999. In "interpolation saturated" the
    // background at 200 is 5.5 x 2000000000, far outside 32 bits.
    const HandlerCase cases[] = {
        // Entries 0.0, 0.1, 1.0, 1.1 per point; set 1 starts at entry 2.
        {"peak of set 1", twoSets, 4, 2, 2, 0, 0, 2, 1, {}, "Peak", {30, 40, 31, 41}, {30, 31}},
        {"background 1 of set 1", twoSets, 4, 2, 2, 0, 0, 2, 1, {}, "Background 1", {30, 40, 31, 41}, {40, 41}},
        {"difference of set 1", twoSets, 4, 2, 2, 0, 0, 2, 1, {}, "P-B", {30, 40, 31, 41}, {-10, -10}},
        {"set 0", twoSets, 4, 0, 2, 0, 0, 2, 1, {}, "P-B", {10, 20, 11, 21}, {-10, -10}},
        {"incomplete last cycle not copied",
         {10, 20, 30, 40, 11, 21, 31},
         4,
         2,
         2,
         0,
         0,
         2,
         1,
         {},
         "Peak",
         {30, 40},
         {30}},
        // Per line of 3, entries 0.0 and 1.0.
        {"per line",
         {1, 2, 3, 9, 9, 9, 4, 5, 6, 9, 9, 9},
         2,
         0,
         1,
         0,
         1,
         3,
         2,
         {},
         "Peak",
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6}},
        {"per line, last piece of 2",
         {1, 2, 3, 9, 9, 9, 4, 5},
         2,
         0,
         1,
         0,
         1,
         3,
         2,
         {},
         "Peak",
         {1, 2, 3, 4, 5},
         {1, 2, 3, 4, 5}},
        {"per line, other set",
         {1, 2, 3, 9, 8, 7, 4, 5, 6, 6, 5, 4},
         2,
         1,
         1,
         0,
         1,
         3,
         2,
         {},
         "Peak",
         {9, 8, 7, 6, 5, 4},
         {9, 8, 7, 6, 5, 4}},
        {"per image",
         {1, 2, 3, 4, 5, 1, 1, 1},
         2,
         0,
         2,
         0,
         2,
         2,
         2,
         {},
         "P-B",
         {1, 2, 3, 4, 5, 1, 1, 1},
         {-4, 1, 2, 3}},
        {"ratio to the background", {150, 100}, 2, 0, 2, 0, 0, 1, 1, {}, "(P-B)/B", {150, 100}, {5000}},
        {"ratio to a background of 0", {150, 0}, 2, 0, 2, 0, 0, 1, 1, {}, "(P-B)/B", {150, 0}, {150}},
        {"ratio to the sum, truncated", {50, 100}, 2, 0, 2, 0, 0, 1, 1, {}, "(P-B)/(P+B)", {50, 100}, {-3333}},
        {"ratio to a sum of 0", {50, -50}, 2, 0, 2, 0, 0, 1, 1, {}, "(P-B)/(P+B)", {50, -50}, {100}},
        // Three planes: the background at the peak energy between the two backgrounds.
        {"interpolated", {100, 20, 40}, 3, 0, 3, 0, 0, 1, 1, {100, 90, 110}, "P-B", {100, 20, 40}, {70}},
        {"extrapolated", {100, 20, 40}, 3, 0, 3, 0, 0, 1, 1, {120, 90, 110}, "P-B", {100, 20, 40}, {50}},
        {"equal background energies", {100, 20, 40}, 3, 0, 3, 0, 0, 1, 1, {100, 105, 105}, "P-B", {100, 20, 40}, {70}},
        {"peak at background energy 1", {100, 20, 40}, 3, 0, 3, 0, 0, 1, 1, {90, 90, 110}, "P-B", {100, 20, 40}, {80}},
        {"background 2 of three", {100, 20, 40}, 3, 0, 3, 0, 0, 1, 1, {}, "Background 2", {100, 20, 40}, {40}},
        // A set with background 2 but no background 1: its second plane is background 2.
        {"background 2 alone shown",
         {100, 40, 101, 41},
         2,
         0,
         2,
         5,
         0,
         2,
         1,
         {},
         "Background 2",
         {100, 40, 101, 41},
         {40, 41}},
        {"background 2 alone subtracted",
         {100, 40, 101, 41},
         2,
         0,
         2,
         5,
         0,
         2,
         1,
         {},
         "P-B",
         {100, 40, 101, 41},
         {60, 60}},
        {"background 1 missing",
         {100, 40},
         2,
         0,
         2,
         5,
         0,
         1,
         1,
         {},
         "Background 1",
         {100, 40},
         {},
         "The set has no plane for display mode >Background 1<; planes of the set: Peak, Background 2",
         failedApplying},
        {"background 2 not measured",
         {100, 40},
         2,
         0,
         2,
         0,
         0,
         1,
         1,
         {},
         "Background 2",
         {100, 40},
         {},
         "The set has no plane for display mode >Background 2<; planes of the set: Peak, Background 1",
         failedApplying},
        {"difference without background",
         {100, 101},
         1,
         0,
         1,
         0,
         0,
         2,
         1,
         {},
         "(P-B)/B",
         {100, 101},
         {},
         "The set has no plane for display mode >(P-B)/B<; planes of the set: Peak",
         failedApplying},
        // 64-bit arithmetic, saturated to +-2147483647.
        {"difference saturated up",
         {largest, -largest},
         2,
         0,
         2,
         0,
         0,
         1,
         1,
         {},
         "P-B",
         {largest, -largest},
         {largest}},
        {"difference saturated down",
         {-largest, largest},
         2,
         0,
         2,
         0,
         0,
         1,
         1,
         {},
         "P-B",
         {-largest, largest},
         {-largest}},
        {"ratio saturated", {largest, 1}, 2, 0, 2, 0, 0, 1, 1, {}, "(P-B)/B", {largest, 1}, {largest}},
        {"sum beyond 32 bits", {largest, 1}, 2, 0, 2, 0, 0, 1, 1, {}, "(P-B)/(P+B)", {largest, 1}, {9999}},
        {"interpolation saturated",
         {0, 0, 2000000000},
         3,
         0,
         3,
         0,
         0,
         1,
         1,
         {200, 90, 110},
         "P-B",
         {0, 0, 2000000000},
         {-largest}},
        // Failures.
        {"mode with a trailing blank",
         twoSets,
         4,
         2,
         2,
         0,
         0,
         2,
         1,
         {},
         "Peak ",
         {30, 40, 31, 41},
         {},
         "The current data vector pDataVec differs from _dstVec - line 291 in PBSetHandler.cpp",
         failedApplying},
        {"short result",
         twoSets,
         4,
         2,
         2,
         0,
         0,
         2,
         1,
         {},
         "P-B",
         {30, 40, 31, 41},
         {},
         "Destination vector to small - line 446 in PBSetHandler.cpp",
         "Failed returning result of background calculations.",
         1},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Height comes before width here, the reverse of their order in the table's rows.
        Handler handler(c.loop, c.planes, c.entries, c.energies.peak, c.energies.background1, c.energies.background2,
                        c.height, c.width);
        // Without this call the handler keeps the plane kinds that follow from the number of
        // planes alone.
        if (c.kinds != 0) {
            handler.setPlaneKinds(c.kinds);
        }
        // Sized for a complete set, so rows with truncated raw counts leave filler at the end;
        // only the extracted count tells how much is valid.
        std::vector<int32_t> set(static_cast<size_t>(c.width * c.height * c.planes), largest);
        handler.extractSetValues(c.raw, static_cast<int64_t>(c.raw.size()), set, c.first, 1);
        // Kept in a variable because calculate() replaces the handler's count: in the "per image"
        // row it is 8 after extraction and 4 after the calculation.
        const uint32_t extracted = handler.getResultCount();
        EXPECT_EQ(std::vector<int32_t>(set.begin(), set.begin() + extracted), c.setValues);
        std::vector<int32_t> result(static_cast<size_t>(c.resultSize < 0 ? c.width * c.height : c.resultSize), largest);
        // Created after the extraction, so the messages checked below are those of calculate()
        // alone.
        LogCapture capture;
        if (c.logged == nullptr) {
            handler.calculate(set, extracted, result, Base::String(c.mode, false));
            EXPECT_EQ(std::vector<int32_t>(result.begin(), result.begin() + handler.getResultCount()), c.result);
            EXPECT_TRUE(capture.getErrlogMessages().empty());
            continue;
        }
        try {
            handler.calculate(set, extracted, result, Base::String(c.mode, false));
            // Reached only if calculate() returned. It records the failure without throwing, so
            // the trace checks below still run.
            ADD_FAILURE() << "no failure";
        } catch (const Base::Exception& exception) {
            // The exception carries the general text that also goes to the error log; the specific
            // reason is found only in the trace.
            EXPECT_EQ(exception.getMessage().getString(false), c.logged);
        }
        const std::vector<std::string> traced = capture.getTraceMessages(Base::Error);
        // Stops the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(traced.empty());
        // Only the beginning is compared, so text that follows the detail in the trace line does
        // not matter.
        EXPECT_EQ(traced.front().substr(0, std::string(c.traced).size()), c.traced);
        EXPECT_EQ(capture.getErrlogMessages(), std::vector<std::string>{c.logged});
    }
}

// The background is the straight line through (x1, y1) and (x2, y2), taken at x, also outside the
// two energies: at 120 it is 20 + 30/20 x 20 = 50. Equal energies define no line, so the mean of
// y1 and y2 is expected, 30 here, even when x equals them both.
TEST(PBSetHandler, InterpolateBackground)
{
    struct Case {
        double x, x1, x2, y1, y2, expected;
    };
    const Case cases[] = {
        {100, 90, 110, 20, 40, 30},  {120, 90, 110, 20, 40, 50}, {80, 90, 110, 20, 40, 10},
        {100, 105, 105, 20, 40, 30}, {90, 90, 110, 20, 40, 20},  {90, 90, 90, 20, 40, 30},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Handler::interpolateBackground(c.x, c.x1, c.x2, c.y1, c.y2), c.expected) << c.x;
    }
}

// Truncated and inconsistent inputs: nothing is read past the raw values or written past the
// destination (the sanitizers watch), and what is copied stays within both.
TEST(PBSetHandler, InconsistentInputsStayInside)
{
    struct Case {
        const char* name;
        int loop, planes, entries, width, height;
        // Handed over apart from the vector, so it can claim more values than exist: 1000 is cut
        // to the 12 present, which with 2 entries and 1 plane gives 6 copied.
        int64_t rawCount;  // told; the vector holds 12 values
        int first, channels;
        // Number of elements in the set vector, chosen without regard to the planes; with 3 the
        // copy stops after 3 values.
        size_t destination;
        uint32_t copied;
    };
    // Five planes out of five entries need 5 values a cycle, so 12 values hold two whole cycles
    // and 10 are copied. The huge image has 2^60 points, more than 32 bits can count, and still
    // yields just the 12 values there are.
    const Case cases[] = {
        {"raw count beyond the values", 0, 1, 2, 4, 1, 1000, 0, 1, 16, 6},
        {"negative raw count", 0, 1, 2, 4, 1, -5, 0, 1, 16, 0},
        {"no entries", 0, 1, 0, 4, 1, 12, 0, 1, 16, 0},
        {"first entry negative", 0, 1, 2, 4, 1, 12, -1, 1, 16, 0},
        {"set beyond the entries", 0, 2, 2, 4, 1, 12, 1, 1, 16, 0},
        {"no channels", 0, 1, 2, 4, 1, 12, 0, 0, 16, 0},
        {"more planes than kinds", 0, 5, 5, 4, 1, 12, 0, 1, 16, 10},
        {"small destination", 0, 1, 1, 4, 1, 12, 0, 1, 3, 3},
        {"empty destination", 1, 1, 1, 4, 1, 12, 0, 1, 0, 0},
        {"per line, width 0", 1, 1, 1, 0, 4, 12, 0, 1, 16, 0},
        {"per image, negative height", 2, 1, 1, 4, -4, 12, 0, 1, 16, 0},
        {"per image, huge image", 2, 1, 1, 1 << 30, 1 << 30, 12, 0, 1, 16, 12},
        {"unknown loop", 7, 1, 1, 4, 1, 12, 0, 1, 16, 0},
        {"many channels", 0, 1, 1, 4, 1, 12, 0, 1 << 30, 16, 0},
    };
    const std::vector<int32_t> raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handler handler(c.loop, c.planes, c.entries, 100, 90, 110, c.height, c.width);
        std::vector<int32_t> set(c.destination, largest);
        handler.extractSetValues(raw, c.rawCount, set, c.first, c.channels);
        EXPECT_EQ(handler.getResultCount(), c.copied);
        // Every mode runs after every extraction, even where the set lacks the planes for it; such
        // a call may throw.
        for (const char* mode : {"Peak", "Background 1", "Background 2", "P-B", "(P-B)/B", "(P-B)/(P+B)"}) {
            // The middle count is read anew as each mode starts: for "Peak" it is the number
            // extracted, for later modes whatever the calculations before left in the handler.
            for (int64_t told : {int64_t{-3}, static_cast<int64_t>(handler.getResultCount()), int64_t{1} << 40}) {
                for (size_t room : {size_t{0}, size_t{2}, size_t{64}}) {
                    std::vector<int32_t> result(room, largest);
                    try {
                        handler.calculate(set, told, result, Base::String(mode, false));
                        // Checked only when calculate() returns; the count must then fit the
                        // destination, including one of size 0.
                        EXPECT_LE(handler.getResultCount(), room);
                    } catch (const Base::Exception&) {
                        // The handler's own refusals.
                    }
                }
            }
        }
    }
}

}  // namespace
