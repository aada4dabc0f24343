// The signal-over-time previewer on a sample-data chain of "Df(t)" bricklets: the window of the own
// bricklet, its caption, scrolling by the drag tool, continuing bricklets and the cut of the last
// window.
#include "KindFixtures.h"

#include "Main/PreviewerKinds/SimpleCurvePreviewers.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include "Base/Bus/Inbox.h"
#include "Base/Bus/Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace KindFixtures;

class SignalOverTimeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { recording = new Recording("curves", "256"); }
    static void TearDownTestSuite()
    {
        delete recording;
        recording = nullptr;
    }
    ~SignalOverTimeTest() override
    {
        manager().clear();
        manager().clearPendingBricklets();
    }

    static std::vector<Store::BrickletDescriptor*> chain()
    {
        return recording->findAll(Store::BrickletDescriptor::SignalOverTime);
    }
    // The previewer of the chain's bricklet at that place, painted once so that its plot has a size.
    static Main::SignalOverTimeCurvePreviewer* shown(size_t place)
    {
        auto* previewer = preview<Main::SignalOverTimeCurvePreviewer>(chain().at(place));
        painted(*previewer, previewer->getIds().front(), QSize(600, 400));
        return previewer;
    }

    static Recording* recording;
};

Recording* SignalOverTimeTest::recording = nullptr;

// Counts the requests to repaint the slots.
class SlotRequests : public Base::Inbox {
public:
    SlotRequests() : Base::Inbox(L"SignalOverTimeTestInbox")
    {
        subscribe(Main::PreviewManager::UpdatePreviewSlotsRequested);
    }
    ~SlotRequests() override { unsubscribe(Main::PreviewManager::UpdatePreviewSlotsRequested); }
    void receiveMessage(Base::String /*subscription*/, const Base::Message& /*message*/) override { ++received; }

    int received = 0;
};

TEST_F(SignalOverTimeTest, TheFirstWindowShowsTheOwnBricklet)
{
    ASSERT_GE(chain().size(), 2u);
    for (size_t place : {size_t(0), chain().size() - 1}) {
        SCOPED_TRACE(place);
        auto* previewer = shown(place);
        EXPECT_EQ(previewer->objectName(), "SignalOverTimeCurvePreviewer");
        // The property sheets know it as a signal-over-time curve, hence a plain curve and a curve.
        using Kind = Main::PreviewerKind;
        for (Kind kind : {Kind::Curve, Kind::SimpleCurve, Kind::SignalOverTimeCurve}) {
            EXPECT_TRUE(Main::isPreviewerKind(previewer, kind)) << static_cast<int>(kind);
        }
        for (Kind kind : {Kind::InterferometerCurve, Kind::Image, Kind::SpsCurve}) {
            EXPECT_FALSE(Main::isPreviewerKind(previewer, kind)) << static_cast<int>(kind);
        }
        ProcessedBrickletData* data = previewer->getProcessedData();
        const QVector<Store::BrickletDescriptor*> list = data->getBricklets();
        ASSERT_EQ(static_cast<size_t>(list.size()), chain().size());
        const int own = static_cast<int>(std::find(list.begin(), list.end(), chain()[place]) - list.begin());
        const int length = data->getPointList0().size();
        ASSERT_GT(length, 0);
        EXPECT_EQ(previewer->getCurrentIndex(), own);
        EXPECT_EQ(previewer->getWindowOffset(), static_cast<double>(own) * length);
        EXPECT_EQ(data->getPointList2().size(), length * list.size());
        EXPECT_TRUE(previewer->getTools().contains(Main::PreviewTools::HorizontalDrag));
        // The window's own bricklet, of how many.
        EXPECT_EQ(previewer->getRunScanCycle(),
                  QStringLiteral("%1-%2 of %3")
                      .arg(list[own]->getRunCycle())
                      .arg(list[own]->getScanCycle())
                      .arg(list.size()));
        // The time axis of the window starts where the window does.
        EXPECT_DOUBLE_EQ(previewer->getXAxisSettings().offset,
                         previewer->getTimeStart() + previewer->getTimeStep() * own * length);
        const QImage picture = painted(*previewer, previewer->getIds().front(), QSize(600, 400));
        GuiTest::writePicture(picture, "signal over time, bricklet " + std::to_string(place));
        EXPECT_GT(countPixels(picture, QRect(53, 25, 535, 335), isGreen), 0);
        manager().clear();
    }
}

TEST_F(SignalOverTimeTest, DraggingMovesTheWindowWithinTheSeries)
{
    ASSERT_GE(chain().size(), 2u);
    auto* previewer = shown(0);
    const int length = previewer->getProcessedData()->getPointList0().size();
    const int total = previewer->getProcessedData()->getPointList2().size();
    const int width = previewer->getPlotRect().width();
    ASSERT_GT(width, 0);

    previewer->dragHorizontally(-width);
    EXPECT_EQ(previewer->getWindowOffset(), 0.0) << "the tool is off";
    previewer->setHorizontalDragActive(true);
    ASSERT_TRUE(previewer->isHorizontalDragActive());
    struct Step {
        const char* name;
        int dx;
        double offset;
        int index;
    };
    const Step steps[] = {
        {"before the first point", width, 0.0, 0},
        {"a quarter window on", -width / 4, static_cast<double>(length) * (-(-width / 4)) / width, 0},
        {"past the end", -width * 1000, static_cast<double>(total - length), total / length - 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        previewer->dragHorizontally(step.dx);
        EXPECT_DOUBLE_EQ(previewer->getWindowOffset(), step.offset);
        EXPECT_EQ(previewer->getCurrentIndex(), step.index);
    }
    // Back to the start, then three quarters of a window: the nearer bricklet is the second.
    previewer->dragHorizontally(width * 1000);
    previewer->dragHorizontally(-(width * 3) / 4);
    EXPECT_EQ(previewer->getCurrentIndex(), 1);
    EXPECT_EQ(previewer->getXAxisSettings().offset,
              previewer->getTimeStart() + previewer->getTimeStep() * previewer->getWindowOffset());

    // A plot of no width moves nothing.
    const double before = previewer->getWindowOffset();
    previewer->setAxesShown(false);
    QPixmap narrow(10, 400);
    QPainter painter(&narrow);
    previewer->paint(&painter, previewer->getIds().front(), QRect(0, 0, 0, 400));
    painter.end();
    previewer->dragHorizontally(-width);
    EXPECT_EQ(previewer->getWindowOffset(), before);
}

TEST_F(SignalOverTimeTest, AContinuingBrickletIsAppendedOnce)
{
    ASSERT_GE(chain().size(), 2u);
    auto* whole = shown(0);
    const QVector<QPointF> wholeSeries = whole->getProcessedData()->getPointList2();
    const QVector<QPointF> ownCurve = whole->getProcessedData()->getPointList0();
    const double wholeMinimum = whole->getProcessedData()->getMinimum();
    const double wholeMaximum = whole->getProcessedData()->getMaximum();
    manager().clear();

    // The chain without its last bricklet, as while the measurement still runs.
    QVector<Store::BrickletDescriptor*> partial;
    for (size_t i = 0; i + 1 < chain().size(); ++i) {
        partial.append(chain()[i]);
    }
    auto* data = new ProcessedBrickletData(chain().front(), &partial, false);
    data->getPointList0() = ownCurve;
    auto* previewer = new Main::SignalOverTimeCurvePreviewer(data);
    previewer->prepareDisplay();
    manager().addPreviewer(previewer);
    EXPECT_EQ(data->getPointList2().size(), ownCurve.size() * partial.size());

    SlotRequests inbox;
    Store::BrickletDescriptor* last = chain().back();
    previewer->appendBricklet(last);
    previewer->appendBricklet(last);
    EXPECT_EQ(previewer->getBricklets().size(), static_cast<int>(chain().size()));
    EXPECT_EQ(previewer->getBricklets().back(), last);
    EXPECT_EQ(data->getPointList2(), wholeSeries);
    EXPECT_EQ(data->getMinimum(), wholeMinimum);
    EXPECT_EQ(data->getMaximum(), wholeMaximum);
    EXPECT_EQ(inbox.received, 1);
}

TEST_F(SignalOverTimeTest, AWindowEndingBeforeTheCutPointsIsDrawnUncut)
{
    ASSERT_GE(chain().size(), 2u);
    auto* previewer = shown(0);
    ProcessedBrickletData* data = previewer->getProcessedData();
    const int length = data->getPointList0().size();
    const int total = data->getPointList2().size();
    data->getMissingForwardPoints() = 5;
    EXPECT_EQ(previewer->getWindowCut(), 0);
    previewer->setHorizontalDragActive(true);
    previewer->dragHorizontally(-previewer->getPlotRect().width() * 1000);
    ASSERT_EQ(previewer->getWindowOffset(), total - length);
    EXPECT_EQ(previewer->getWindowCut(), 6);
    data->getMissingForwardPoints() = 0;
    EXPECT_EQ(previewer->getWindowCut(), 0);
}

}  // namespace

namespace {

bool isFiniteAxis(const Main::AxisText& axis)
{
    return std::isfinite(axis.start) && std::isfinite(axis.width);
}

}  // namespace

// A chain whose channel is in "dB_V": the linear scale in "V", the decibel scale in "dBV"; with the
// logarithmic display off the window shows the linear amplitudes, with it on the stored decibels.
// The tool's values reach some thousand decibels, whose amplitudes overflow: every figure stays
// finite.
TEST(SignalOverTimeDecibels, ADecibelChannelShowsLinearAmplitudesUnlessLogarithmic)
{
    Recording decibels("curves", "256");
    std::vector<Store::BrickletDescriptor*> recorded = decibels.findAll(Store::BrickletDescriptor::SignalOverTime);
    ASSERT_FALSE(recorded.empty());
    // The recording read here is this test's alone: its channel is given the decibel unit.
    auto* channel = const_cast<Store::ChunkCCS::ChannelDescription*>(recorded.front()->getChannelDescription());
    ASSERT_NE(channel, nullptr);
    channel->m_unitName = L"dB_V";
    ClearedPreviews cleared;
    auto* previewer = preview<Main::SignalOverTimeCurvePreviewer>(recorded.front());
    EXPECT_TRUE(previewer->isDecibelScaled());
    EXPECT_EQ(previewer->getLinearScale().unit, QStringLiteral("V"));
    EXPECT_EQ(previewer->getDecibelScale().unit, QStringLiteral("dBV"));
    EXPECT_TRUE(isFiniteAxis(previewer->getLinearScale()));
    EXPECT_TRUE(isFiniteAxis(previewer->getDecibelScale()));
    EXPECT_GT(previewer->getDecibelScale().width, 0.0);
    const int id = previewer->getIds().front();

    ASSERT_FALSE(previewer->isLogarithmicScaled());
    const QImage linear = painted(*previewer, id, QSize(600, 400));
    previewer->setLogarithmicScaled(true);
    previewer->updateScales();
    const QImage logarithmic = painted(*previewer, id, QSize(600, 400));
    GuiTest::writePicture(linear, "signal over time dB_V linear");
    GuiTest::writePicture(logarithmic, "signal over time dB_V logarithmic");
    const QRect plot(60, 30, 500, 300);
    EXPECT_GT(countPixels(logarithmic, plot, isGreen), 200) << "the stored decibels drawn";
    EXPECT_NE(linear, logarithmic);
    EXPECT_TRUE(isFiniteAxis(previewer->getLinearScale()));
}
