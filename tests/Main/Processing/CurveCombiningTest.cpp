/*
 * Runs the curve processors on bricklets that are written for each case and compares the resulting
 * point lists, extremes and variant. Curves owns the bricklets and hands out their descriptors;
 * CurveRun ties one of them, as the own curve, and a list to a processor, which puts its results
 * into the run's data. The raw values come out negated, so a raw 2 is expected as -2. A run mostly
 * lives in an inner block, so that afterwards allReleased() can check that the processor kept no
 * bricklet data loaded.
 */
#include "Main/Processing/SignalOverTimeBrickletDataProcessor.h"
#include "Main/Processing/SpsCurveBrickletDataProcessor.h"

#include "ESpFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Chunkfile/Writing/ViewTypeTable.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using ESpFixtures::anyContains;
using ESpFixtures::pointYs;
using WrittenBricklets::WrittenBricklet;

// Bricklets written one per file; the list holds them in the order given.
class Curves {
public:
    // Each bricklet sits behind a unique_ptr, so the descriptors in the list stay valid while the
    // vector grows.
    explicit Curves(const std::vector<WrittenBricklets::Spec>& specs)
    {
        for (const WrittenBricklets::Spec& spec : specs) {
            m_written.push_back(std::make_unique<WrittenBricklet>(spec));
            m_list.append(m_written.back()->descriptor());
        }
    }
    Store::BrickletDescriptor* operator[](size_t i) const { return m_written[i]->descriptor(); }
    const QVector<Store::BrickletDescriptor*>& list() const { return m_list; }
    // No bricklet holds data: every reference that a processor took is back.
    bool allReleased() const
    {
        // Only meaningful after the processors are destroyed, as one may hold its data until then.
        for (const auto& written : m_written) {
            if (written->descriptor()->hasBrickletData()) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<WrittenBricklet>> m_written;
    QVector<Store::BrickletDescriptor*> m_list;
};

// With clocks above the number of values the curve was stopped early: the layout has that many
// positions, but only the first values were measured. A clocks of 0 means complete. A negative
// step gives a falling axis.
WrittenBricklets::Spec curve(std::vector<int32_t> values, int clocks = 0, double step = 0.01)
{
    // Worked out in a statement of its own, because the values are moved away in the call below
    // and their size must be read before.
    const int n = clocks > 0 ? clocks : static_cast<int>(values.size());
    return WrittenBricklets::curve(n, std::move(values), L"linear", step);
}

template <class Processor> struct CurveRun {
    // The own curve is picked by index and need not be the first of the list.
    CurveRun(const Curves& curves, const QVector<Store::BrickletDescriptor*>& list, size_t own = 0)
        : data(curves[own], &list, false), processor(std::make_unique<Processor>(&data))
    {
    }
    // Declared before the processor that points to it, so it is made first and destroyed last.
    ProcessedBrickletData data;
    std::unique_ptr<Processor> processor;
};

TEST(CurveAveraging, BatchAveragesPerMeasuredPosition)
{
    struct Case {
        const char* name;
        std::vector<WrittenBricklets::Spec> specs;
        std::vector<double> forward;
        // For an average the variant is the number of curves that went into it.
        int variant;
        int missingForward;
    };
    // Only measured values are averaged. For {1, 2, 3, 4, 5} with {10, 20, 30} of 5 the first
    // three are (1 + 10) / 2 = 5.5, 11 and 16.5; then 4 and 5 stand alone. Where no curve
    // measured, the filled values count: 3 and 4 give 3.5. Falling axes are turned round, so {1,
    // 2, 3, 4} reads 4, 3, 2, 1 and {7, 8, 9} of 4 reads 9, 8, 7 after a filled head: 4 alone,
    // then (3 + 9) / 2 = 6, 5 and 4.
    const Case cases[] = {
        {"three complete curves", {curve({2, 4}), curve({4, 8}), curve({6, 12})}, {-4, -8}, 3, 0},
        {"the own curve alone", {curve({2, 4})}, {-2, -4}, 1, 0},
        {"one stopped early: its filled tail takes no part",
         {curve({1, 2, 3, 4, 5}), curve({10, 20, 30}, 5)},
         {-5.5, -11, -16.5, -4, -5},
         2,
         0},
        {"no curve measured the tail: mean of the filled values",
         {curve({1, 2, 3}, 5), curve({3, 4}, 5)},
         {-2, -3, -3, -3.5, -3.5},
         2,
         0},
        {"falling axes fill the head",
         {curve({1, 2, 3, 4}, 0, -0.5), curve({7, 8, 9}, 4, -0.5)},
         {-4, -6, -5, -4},
         2,
         0},
        {"a single curve stopped early keeps its count", {curve({1, 2}, 4)}, {-1, -2, -2, -2}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Curves curves(c.specs);
        {
            CurveRun<Main::SpsCurveBrickletDataProcessor> run(
                curves, c.specs.size() > 1 ? curves.list() : QVector<Store::BrickletDescriptor*>());
            run.processor->processBrickletData();
            EXPECT_EQ(pointYs(run.data.getPointList0()), c.forward);
            EXPECT_EQ(run.data.getVariant(), c.variant);
            // Only the single curve reports the two points it lacks; an average reports 0 even
            // when all its curves were stopped early.
            EXPECT_EQ(run.data.getMissingForwardPoints(), c.missingForward);
            // The extremes belong to the averaged curve, not to its inputs: the first case has the
            // minimum -8, although one curve reaches -12.
            EXPECT_EQ(run.data.getMinimum(), *std::min_element(c.forward.begin(), c.forward.end()));
            EXPECT_EQ(run.data.getMaximum(), *std::max_element(c.forward.begin(), c.forward.end()));
        }
        EXPECT_TRUE(curves.allReleased());
    }
}

TEST(CurveAveraging, NullEntriesAreSkippedRepeatsCountAndLongerCurvesAreCut)
{
    const Curves curves({curve({2, 4}), curve({4, 8}), curve({6, 12, 100})});
    {
        // Listed twice, counted twice; the third value of the longer curve lies beyond the layout.
        const QVector<Store::BrickletDescriptor*> list = {curves[0], curves[1], curves[1], curves[2]};
        CurveRun<Main::SpsCurveBrickletDataProcessor> run(curves, list);
        run.processor->processBrickletData();
        EXPECT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-4, -8}));
        EXPECT_EQ(run.data.getVariant(), 4);
    }
    {
        // The null entry is left out of both the sum and the count: (2 + 4) / 2 = 3, and the
        // variant is 2, not 3.
        const QVector<Store::BrickletDescriptor*> list = {curves[0], nullptr, curves[1]};
        CurveRun<Main::SpsCurveBrickletDataProcessor> run(curves, list);
        run.processor->processBrickletData();
        EXPECT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-3, -6}));
        EXPECT_EQ(run.data.getVariant(), 2);
    }
    EXPECT_TRUE(curves.allReleased());
}

// Adds one curve to an average that already stands in the point list, instead of working out all
// curves again. The list has two entries, so the old average and the new curve weigh the same
// here.
TEST(CurveAveraging, AddToAverage)
{
    struct Case {
        const char* name;
        WrittenBricklets::Spec own;
        std::vector<double> average;
        WrittenBricklets::Spec added;
        std::vector<double> expected;
        bool fails;
    };
    // From -10 and -13 follows -11.5, which is cut to -11, whereas the batch above keeps fractions
    // such as -5.5. The own curve's values do not enter the result. Positions that the new curve
    // did not measure keep the old average: the tail on a rising axis, the head on a falling one.
    // A curve with more points than the average is refused and leaves all points as they were.
    const Case cases[] = {
        {"11.5 truncated", curve({1}), {-10}, curve({13}), {-11}, false},
        {"exactly between", curve({1}), {-10}, curve({12}), {-11}, false},
        {"a longer curve",
         curve({1, 1, 1, 1, 1, 1}),
         {-1, -1, -1, -1, -1},
         curve({1, 2, 3, 4, 5, 6}),
         {-1, -1, -1, -1, -1},
         true},
        {"an incomplete curve keeps the old tail",
         curve({1, 1, 1, 1, 1}),
         {-10, -10, -10, -10, -10},
         curve({20, 20, 20}, 5),
         {-15, -15, -15, -10, -10},
         false},
        // A falling axis is measured from its last position down: the curve lacks its head.
        {"an incomplete falling curve keeps the old head",
         curve({1, 1, 1, 1}, 0, -0.5),
         {-10, -10, -10, -10},
         curve({20, 20, 20}, 4, -0.5),
         {-10, -15, -15, -15},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Curves curves({c.own, c.added});
        {
            CurveRun<Main::SpsCurveBrickletDataProcessor> run(curves, curves.list());
            // The average so far is written in by hand, so the result depends on addToAverage()
            // alone and not on an earlier batch run.
            for (size_t i = 0; i < c.average.size(); ++i) {
                run.data.getPointList0().append(QPointF(static_cast<double>(i), c.average[i]));
            }
            LogCapture capture;
            std::string thrown;
            try {
                run.processor->addToAverage(curves[1]);
            } catch (const Base::Exception& exception) {
                thrown = exception.getMessage().getString(false);
            }
            EXPECT_EQ(pointYs(run.data.getPointList0()), c.expected);
            // An empty string means that nothing was thrown, so one comparison covers both
            // outcomes.
            EXPECT_EQ(thrown, c.fails ? "Internal data error" : "");
            // The expected text contains a line number of the processor's source; moving that
            // statement means adapting it here.
            EXPECT_EQ(anyContains(capture.getTraceMessages(Base::Error), "Destination buffer to short - line 185 in "),
                      c.fails);
            if (!c.fails) {
                EXPECT_EQ(run.data.getMissingForwardPoints(), 0);
            }
        }
        EXPECT_TRUE(curves.allReleased());
    }
}

TEST(SignalOverTime, ConcatenationAndAppending)
{
    const Curves curves({curve({1, 2, 3, 4}), curve({5, 6, 7, 8}), curve({9, 10}), curve({11, 12, 13})});
    const QVector<Store::BrickletDescriptor*> three = {curves[0], curves[1], curves[2]};
    {
        // The own curve is the second one, yet the result starts with the first: the order of the
        // list decides. The variant is 1 for joined curves and 0 for a curve on its own.
        CurveRun<Main::SignalOverTimeBrickletDataProcessor> run(curves, three, 1);
        run.processor->processBrickletData();
        EXPECT_EQ(pointYs(run.data.getPointList2()), (std::vector<double>{-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}));
        EXPECT_EQ(run.data.getVariant(), 1);
        EXPECT_EQ(run.data.getMinimum(), -10);
        EXPECT_EQ(run.data.getMaximum(), -1);
        // The appended curve is not in the list. It goes behind the existing points and lowers the
        // minimum from -10 to -13, without reading the others again.
        run.processor->appendBricklet(curves[3]);
        EXPECT_EQ(pointYs(run.data.getPointList2()),
                  (std::vector<double>{-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13}));
        EXPECT_EQ(run.data.getMinimum(), -13);
        EXPECT_EQ(run.data.getVariant(), 1);
        // Running again replaces the concatenation.
        run.processor->processBrickletData();
        // 4 + 4 + 2 = 10 points from the three listed curves; the three appended ones are gone,
        // since a new run starts from the list alone.
        EXPECT_EQ(run.data.getPointList2().size(), 10);
    }
    {
        // With an empty list the own curve, here the third, is taken alone.
        CurveRun<Main::SignalOverTimeBrickletDataProcessor> alone(curves, {}, 2);
        alone.processor->processBrickletData();
        EXPECT_EQ(pointYs(alone.data.getPointList2()), (std::vector<double>{-9, -10}));
        EXPECT_EQ(alone.data.getVariant(), 0);
    }
    EXPECT_TRUE(curves.allReleased());
}

TEST(SignalOverTime, InvertedScaleTurnsTheWholeCurve)
{
    std::vector<WrittenBricklets::Spec> specs = {curve({1, 2}), curve({5, 6}), curve({9})};
    // The negative factor is what makes the scale inverted; every curve gets it before the
    // bricklets are written.
    for (WrittenBricklets::Spec& spec : specs) {
        spec.transferParameters = {{L"Factor", -1.0}, {L"Offset", 0.0}};
    }
    const Curves curves(specs);
    // Unturned (-1, -2, -5, -6, -9) over -9 ... -1, turned about -10.
    const std::vector<double> turned = {-9, -8, -5, -4, -1};
    CurveRun<Main::SignalOverTimeBrickletDataProcessor> all(curves, curves.list());
    all.processor->processBrickletData();
    EXPECT_EQ(pointYs(all.data.getPointList2()), turned);

    // The same three curves once more, the last one appended instead of listed: both ways have to
    // end in the same points and extremes.
    const QVector<Store::BrickletDescriptor*> two = {curves[0], curves[1]};
    CurveRun<Main::SignalOverTimeBrickletDataProcessor> appended(curves, two);
    appended.processor->processBrickletData();
    EXPECT_EQ(pointYs(appended.data.getPointList2()), (std::vector<double>{-6, -5, -2, -1}));
    // Turning uses the extremes of the whole curve, so appending has to redo the earlier points.
    // With two curves the values -1 to -6 are turned about -7, which makes the first point -6; the
    // new -9 moves the turning to -10 and the first point to -9.
    appended.processor->appendBricklet(curves[2]);
    EXPECT_EQ(pointYs(appended.data.getPointList2()), turned);
    EXPECT_EQ(appended.data.getMinimum(), all.data.getMinimum());
    EXPECT_EQ(appended.data.getMaximum(), all.data.getMaximum());
}

TEST(SignalOverTime, FailingBrickletLeavesTheCurve)
{
    // The image is two-dimensional and stands between two good curves, so the failure comes after
    // the first curve has been handled.
    const Curves curves({curve({1, 2}), WrittenBricklets::image(2, 2, {1, 2, 3, 4}), curve({3})});
    {
        CurveRun<Main::SignalOverTimeBrickletDataProcessor> run(curves, curves.list());
        // A marker that no curve contains. It is still there afterwards, so a failed run neither
        // clears the list nor leaves half a result in it. The failure is logged and not thrown.
        run.data.getPointList2() = {QPointF(0, -42)};
        LogCapture capture;
        run.processor->processBrickletData();
        EXPECT_TRUE(anyContains(capture.getErrlogMessages(), "BrickletDataProcessor: Wrong dimension "));
        EXPECT_EQ(pointYs(run.data.getPointList2()), (std::vector<double>{-42}));
    }
    // Holds after the failure as well: the data of the first curve was given back, too.
    EXPECT_TRUE(curves.allReleased());
}

// A view group listing the pair's channel names; the own bricklet's channel is "I".
class Views {
public:
    // The snapshot gets plain pointers to the view chunks, which stay owned by this object; it
    // therefore has to outlive every use of the snapshot.
    std::shared_ptr<const Store::ViewSnapshot> group(const std::u16string& caption)
    {
        auto snapshot = std::make_shared<Store::ViewSnapshot>();
        m_views.push_back(StoreChunks::readChunk<Store::DSPFInChunkView>(
            "VIEW", StoreChunks::viewBody(StoreChunks::viewCode("PHASEAMP"), 0, u"Group", caption)));
        snapshot->addView(m_views.back().get());
        m_views.push_back(StoreChunks::readChunk<Store::DSPFInChunkView>(
            "VIEW", StoreChunks::viewBody(StoreChunks::viewCode("1DSIMPLE"), 7, u"I", u"")));
        snapshot->addView(m_views.back().get());
        return snapshot;
    }

private:
    std::vector<std::unique_ptr<Store::DSPFInChunkView>> m_views;
};

// The own curve goes to list 3 with variant 2 or to list 2 with variant 1, and the partner to the
// other list. Only a first place in the view's caption gives list 3 for type 3; a missing view or
// an unnamed channel gives list 2. The row with type 6 gets list 3 although its channel is named
// second.
TEST(PhaseAmplitude, OwnCurveGoesWhereTheViewPutsIt)
{
    struct Case {
        const char* name;
        int type;
        std::u16string caption;  // empty: no views
        bool withPartner;
        int variant;
        bool ownInList3;
    };
    const Case cases[] = {
        {"first in the view", 3, u"VIEW:I;Phase", true, 2, true},
        {"second in the view", 3, u"VIEW:Phase;I", true, 1, false},
        {"not in the view", 3, u"VIEW:Phase;Amplitude", true, 1, false},
        {"no views", 3, u"", true, 1, false},
        {"another type counts as first", 6, u"VIEW:Phase;I", true, 2, true},
        {"no partner", 3, u"VIEW:I;Phase", false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the curves and so destroyed after them, because the descriptors hold
        // snapshots that point into its chunks.
        Views views;
        const Curves curves({curve({1, 2, 3}), curve({7, 8, 9})});
        curves[0]->setBrickletType(static_cast<Store::BrickletDescriptor::enBrickletType>(c.type));
        if (!c.caption.empty()) {
            curves[0]->setViewSnapshot(views.group(c.caption));
        } else {
            // Sets a null snapshot explicitly, which is different from a snapshot without a
            // matching channel.
            curves[0]->setViewSnapshot(std::shared_ptr<const Store::ViewSnapshot>());
        }
        const QVector<Store::BrickletDescriptor*> list =
            c.withPartner ? curves.list() : QVector<Store::BrickletDescriptor*>{curves[0]};
        {
            CurveRun<Main::PhaseAmplitudeBrickletDataProcessor> run(curves, list);
            // The own curve is put into list 0 beforehand, with the same values its bricklet
            // holds; the partner's come from its bricklet.
            run.data.getPointList0() = {QPointF(0, -1), QPointF(1, -2), QPointF(2, -3)};
            run.processor->processBrickletData();
            EXPECT_EQ(run.data.getVariant(), c.variant);
            const QVector<QPointF>& own = c.ownInList3 ? run.data.getPointList3() : run.data.getPointList2();
            // The list opposite to the own curve. It has to stay empty when there is no partner,
            // so the own curve must not turn up in both.
            const QVector<QPointF>& partner = c.ownInList3 ? run.data.getPointList2() : run.data.getPointList3();
            EXPECT_EQ(pointYs(own), (std::vector<double>{-1, -2, -3}));
            EXPECT_EQ(pointYs(partner), (c.withPartner ? std::vector<double>{-7, -8, -9} : std::vector<double>()));
        }
        EXPECT_TRUE(curves.allReleased());
    }
}

}  // namespace
