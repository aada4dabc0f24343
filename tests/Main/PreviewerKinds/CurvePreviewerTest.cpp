// The curve previewers on bricklets of the result writers made by the preview manager: axes from the
// scan and the transfer function, the id's content, the black plot with the curve left out where the
// cut counts say, decibel units and their linear values.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/CurveValues.h"
#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace KindFixtures;
using WrittenBricklets::WrittenBricklet;

class CurvePreviewerTest : public testing::Test {
protected:
    // Runs after each test's body, also when a fatal assertion left it early, so the manager
    // carries no previewer of one test into the next.
    ~CurvePreviewerTest() override { manager().clear(); }
};

TEST_F(CurvePreviewerTest, AxesFollowTheScanAndTheTransferFunction)
{
    // One written bricklet and the start and width its two axes must get; a width is never
    // negative, whichever way the scan or the values run.
    struct Case {
        const char* name;
        WrittenBricklets::Spec spec;
        double xStart, xWidth, yStart, yWidth;
    };
    // Takes the spec by value, so each row changes its own copy and the shared ramp keeps its
    // default transfer function.
    auto withTransfer = [](WrittenBricklets::Spec spec, const wchar_t* function,
                           std::map<std::wstring, double> parameters) {
        spec.transferFunction = function;
        spec.transferParameters = std::move(parameters);
        return spec;
    };
    // Five points with the default axis: four intervals make up the width of 0.04 expected below,
    // and values 1 to 5 give a y range from 1 with width 4.
    const WrittenBricklets::Spec ramp = WrittenBricklets::curve(5, {1, 2, 3, 4, 5});
    // A linear function gives (raw - Offset) / Factor. With factor -2, raw 1 and 5 become -0.5 and
    // -2.5, so the axis starts at the smaller, -2.5, and is 2 wide. The multi-linear row gives (3
    // - 1) x raw / (4 x 1), hence 0.5 to 2.5. An unknown function, a missing factor or a factor of
    // 0 leaves the raw range 1 to 5.
    const Case cases[] = {
        // Raw 1 … 5: stored -1 … -5.
        {"plain", ramp, -1.0, 0.04, 1.0, 4.0},
        {"negative factor", withTransfer(ramp, L"TFF_Linear1D", {{L"Factor", -2.0}, {L"Offset", 0.0}}), -1.0, 0.04,
         -2.5, 2.0},
        {"offset and factor", withTransfer(ramp, L"TFF_Linear1D", {{L"Factor", 2.0}, {L"Offset", 1.0}}), -1.0, 0.04,
         0.0, 2.0},
        {"multi-linear",
         withTransfer(ramp, L"TFF_MultiLinear1D",
                      {{L"Raw_1", 3.0}, {L"PreOffset", 1.0}, {L"Offset", 0.0}, {L"NeutralFactor", 4.0},
                       {L"PreFactor", 1.0}}),
         -1.0, 0.04, 0.5, 2.0},
        {"another function", withTransfer(ramp, L"TFF_Other", {{L"Factor", 2.0}}), -1.0, 0.04, 1.0, 4.0},
        {"missing factor", withTransfer(ramp, L"TFF_Linear1D", {{L"Offset", 1.0}}), -1.0, 0.04, 1.0, 4.0},
        {"factor 0", withTransfer(ramp, L"TFF_Linear1D", {{L"Factor", 0.0}, {L"Offset", 1.0}}), -1.0, 0.04, 1.0,
         4.0},
        // Start + 4 x (-0.5), width 2.
        {"negative step", WrittenBricklets::curve(5, {1, 2, 3, 4, 5}, L"linear", -0.5), -3.0, 2.0, 1.0, 4.0},
        // 10 clocks there and back: 5 points a direction, 4 intervals.
        {"triangular", WrittenBricklets::curve(10, {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}, L"triangular"), -1.0, 0.04, 1.0,
         4.0},
        {"one point", WrittenBricklets::curve(1, {3}), -1.0, 0.0, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrittenBricklet written(c.spec);
        // Declared after the bricklet on purpose to keep: locals are destroyed in reverse order,
        // so this guard ends while the bricklet still exists.
        const ClearedPreviews cleared;
        auto* previewer = preview<Main::CurvePreviewer>(written.descriptor());
        EXPECT_EQ(previewer->objectName(), "CurvePreviewer");
        EXPECT_EQ(previewer->getPlaceCount(), 1);
        const Main::AxisSettings& x = previewer->getXAxisSettings();
        const Main::AxisSettings& y = previewer->getYAxisSettings();
        EXPECT_EQ(x.label, "V");
        EXPECT_EQ(x.unit, "V");
        EXPECT_NEAR(x.offset, c.xStart, 1e-12);
        EXPECT_NEAR(x.length, c.xWidth, 1e-12);
        EXPECT_EQ(y.label, "I");
        EXPECT_EQ(y.unit, "A");
        EXPECT_NEAR(y.offset, c.yStart, 1e-12);
        EXPECT_NEAR(y.length, c.yWidth, 1e-12);
        EXPECT_GE(y.length, 0.0);
        EXPECT_GE(x.length, 0.0);
        // Each row starts from an empty manager; this also has to happen before the row's bricklet
        // goes out of scope.
        manager().clear();
    }
}

TEST_F(CurvePreviewerTest, TheIdHoldsTheCurvesAndPaintsThemOnBlackWhereTheCutCountsAllow)
{
    // The joined flag says whether the id's content is the forward curve followed by the backward
    // one; a negative emptyAt skips the check for an empty column.
    struct Case {
        const char* name;
        WrittenBricklets::Spec spec;
        bool joined;
        // Fractions of the plot's width where the forward curve must be absent and present.
        double emptyAt, drawnAt;
    };
    // With 3 of 5 points the rising curve ends at half the width, so 0.85 is empty and 0.2 is
    // drawn. The falling scan begins at the right edge and its third of four points lies at one
    // third of the width, so 0.1 is empty and 0.8 is drawn.
    const Case cases[] = {
        // Rising axis stopped after 3 of 5 points: the last two are left out.
        {"stopped early", WrittenBricklets::curve(5, {1, 2, 3}), false, 0.85, 0.2},
        // Falling axis stopped after 3 of 4 points: the first is left out.
        {"falling, stopped early", WrittenBricklets::curve(4, {7, 8, 9}, L"linear", -0.5), false, 0.1, 0.8},
        // The backward curve lies apart from the forward one, which it would hide.
        {"there and back", WrittenBricklets::curve(10, {1, 2, 3, 4, 5, 9, 9, 9, 9, 9}, L"triangular"), true, -1,
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrittenBricklet written(c.spec);
        const ClearedPreviews cleared;
        auto* previewer = preview<Main::CurvePreviewer>(written.descriptor());
        ProcessedBrickletData* data = previewer->getProcessedData();
        const int id = previewer->getIds().front();
        // Both directions share one id, so a there-and-back scan yields a single list, forward
        // points first.
        const QVector<QPointF> expected =
            c.joined ? data->getPointList0() + data->getPointList1() : data->getPointList0();
        EXPECT_EQ(previewer->getData(id).value<QVector<QPointF>>(), expected);
        EXPECT_EQ(previewer->getDirectionCode(id), 1);
        // Content counts as the same only when the points are equal, the id is the previewer's own
        // and the variant holds a point list; the three checks after this one break one condition
        // each.
        EXPECT_TRUE(previewer->hasSameData(QVariant::fromValue(expected), id));
        EXPECT_FALSE(previewer->hasSameData(QVariant::fromValue(QVector<QPointF>()), id));
        EXPECT_FALSE(previewer->hasSameData(QVariant::fromValue(expected), id + 1));
        EXPECT_FALSE(previewer->hasSameData(QVariant(QByteArray("x")), id));

        // Without axes the plot takes the picture's full width, which lets a fraction of the plot
        // be turned into a pixel column by multiplying by 400.
        previewer->setAxesShown(false);
        const QImage picture = painted(*previewer, id, QSize(400, 200));
        GuiTest::writePicture(picture, std::string("curve ") + c.name);
        // The id's colour is a grey of its own and not the green in which the curve is painted.
        EXPECT_EQ(previewer->getIdColor(id), QColor(80, 80, 80));
        EXPECT_EQ(QColor(picture.pixel(2, 2)), QColor(Qt::black));
        // Counts green over the full height of a strip three pixels wide, so the curve's height
        // there does not matter; a fraction of 0.5 covers columns 200 to 202.
        auto column = [&](double fraction) {
            return countPixels(picture, QRect(static_cast<int>(fraction * 400), 0, 3, 200), isGreen);
        };
        if (c.emptyAt >= 0) {
            EXPECT_EQ(column(c.emptyAt), 0);
        }
        EXPECT_GT(column(c.drawnAt), 0);
        manager().clear();
    }
}

TEST_F(CurvePreviewerTest, AnIdWithoutContentPaintsNothing)
{
    WrittenBricklet written(WrittenBricklets::curve(5, {1, 2, 3, 4, 5}));
    const ClearedPreviews cleared;
    auto* previewer = preview<Main::CurvePreviewer>(written.descriptor());
    // The curve previewer has one id here, so ten above it is an id it does not hold.
    const int other = previewer->getIds().front() + 10;
    EXPECT_FALSE(previewer->getData(other).isValid());
    // Must simply return for an unknown id; the checks around it show that such an id has neither
    // content nor a colour.
    previewer->renderPixmap(other);
    EXPECT_FALSE(previewer->getIdColor(other).isValid());
    // Even the valid content of the real id does not match when it is asked about under the
    // foreign id.
    EXPECT_FALSE(previewer->hasSameData(previewer->getData(previewer->getIds().front()), other));
}

TEST(CurveValues, DecibelUnitsSplitOnlyAsDecibelsAndAUnit)
{
    struct Case {
        const char* unit;
        bool decibels;
        QStringList parts;
    };
    // Only exactly two pieces around one underscore, the first being "dB" in that spelling, count
    // as decibels. Otherwise the list holds the whole unit as its single entry, also for an empty
    // unit.
    const Case cases[] = {
        {"dB_V", true, {"dB", "V"}},  {"dB_", true, {"dB", ""}},   {"V_dB", false, {"V_dB"}},
        {"dB", false, {"dB"}},        {"dB_V_x", false, {"dB_V_x"}}, {"", false, {""}},
        {"db_V", false, {"db_V"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // Filled beforehand to show that the split replaces the list and does not append to it.
        QStringList parts{"left over"};
        EXPECT_EQ(Main::CurveValues::splitDecibelUnit(c.unit, parts), c.decibels);
        EXPECT_EQ(parts, c.parts);
        // A new previewer for each row, because its decibel flag stays set and would spoil the
        // rows that expect false.
        Main::CurvePreviewer previewer;
        previewer.splitDecibelUnit(c.unit, parts);
        EXPECT_EQ(previewer.isDecibelScaled(), c.decibels);
        // Never cleared once set.
        previewer.splitDecibelUnit("dB_V", parts);
        previewer.splitDecibelUnit("V", parts);
        EXPECT_TRUE(previewer.isDecibelScaled());
    }
    // The linear unit is the second part, the decibel unit both.
    QStringList parts;
    ASSERT_TRUE(Main::CurveValues::splitDecibelUnit("dB_V", parts));
    EXPECT_EQ(parts[1], "V");
    EXPECT_EQ(parts[0] + parts[1], "dBV");
}

TEST(CurveValues, DecibelCurvesBecomeLinearAmplitudesOnTheRawRange)
{
    // Factor 1 and offset 0 make the physical value equal to the raw one, so the numbers below can
    // be read directly as decibels.
    Store::ChunkCCS::ChannelDescription channel;
    channel.m_transferFunctionName = L"TFF_Linear1D";
    channel.m_transferFunctionParameters[L"Factor"] = 1.0;
    channel.m_transferFunctionParameters[L"Offset"] = 0.0;
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        // Stored (negated) values.
        QVector<double> stored;
        QVector<double> expected;
    };
    // Each value goes through 10^(raw / 20) with raw = -stored, then the amplitudes are stretched
    // linearly so that their smallest and largest fall on the raw range's ends; the result is
    // negated again like the input.
    const Case cases[] = {
        // Raw 0 and 20 dB: amplitudes 1 and 10, stretched onto 0 … 20.
        {"stretched", {0.0, -20.0}, {0.0, -20.0}},
        // 0, 20, 40 dB: 1, 10, 100 onto 0 … 40; 10 lies at 40 x 9 / 99.
        {"convex", {0.0, -20.0, -40.0}, {0.0, -40.0 * 9.0 / 99.0, -40.0}},
        // Equal values are not rescaled: 20 dB stays amplitude 10.
        {"flat", {-20.0, -20.0}, {-10.0, -10.0}},
        // 10^(1e6/20) overflows: the largest finite value instead of infinity.
        {"overflowing", {-1e6, -1e6}, {-huge, -huge}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<QPointF> curve;
        for (int i = 0; i < c.stored.size(); ++i) {
            // Positions begin at 3, so a result that used the index in place of the given x would
            // be noticed.
            curve.append(QPointF(i + 3, c.stored[i]));
        }
        Main::CurvePreviewer previewer;
        // Until a decibel unit has been split the previewer is not decibel scaled and gives no
        // linear curve, whatever the points are.
        EXPECT_TRUE(previewer.makeLinearCurve(&channel, curve, true).isEmpty());
        QStringList parts;
        previewer.splitDecibelUnit("dB_V", parts);
        const QVector<QPointF> linear = previewer.makeLinearCurve(&channel, curve, true);
        ASSERT_EQ(linear.size(), c.expected.size());
        for (int i = 0; i < linear.size(); ++i) {
            EXPECT_EQ(linear[i].x(), i + 3);
            EXPECT_TRUE(std::isfinite(linear[i].y()));
            // The relative part serves the huge values, the absolute part the expected zeros,
            // where a relative tolerance would be 0.
            EXPECT_NEAR(linear[i].y(), c.expected[i], std::fabs(c.expected[i]) * 1e-12 + 1e-12);
        }
    }
}

}  // namespace
