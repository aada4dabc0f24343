#include "Main/Processing/ESpAveragingSpectraBrickletDataProcessor.h"

#include "ESpFixtures.h"

#include "Support/LogCapture.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace ESpFixtures;

// Several electron-spectroscopy bricklets, each in a file of its own, listed in the order given.
class Combination {
public:
    Combination(const std::vector<Written>& written, Store::BrickletDescriptor::enBrickletType type)
    {
        for (const Written& w : written) {
            m_bricklets.push_back(std::make_unique<Bricklet>(w, type));
            m_list.append(m_bricklets.back()->descriptor());
        }
    }
    Store::BrickletDescriptor* operator[](size_t i) const { return m_bricklets[i]->descriptor(); }
    const QVector<Store::BrickletDescriptor*>& list() const { return m_list; }
    bool allReleased() const
    {
        for (const auto& bricklet : m_bricklets) {
            if (bricklet->descriptor()->hasBrickletData()) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<Bricklet>> m_bricklets;
    QVector<Store::BrickletDescriptor*> m_list;
};

// One channel on the grid itself: the merged spectrum is the counts.
Written plainRegion(std::vector<int32_t> counts, double step = 1)
{
    return region(1, 2, std::move(counts),
                  Sets({{L"Start_Energy", L"100"},
                        {L"End_Energy", L"101"},
                        {L"Step_Energy", std::to_wstring(step)},
                        {L"Transmission_Mode", L"0"},
                        {L"Transmission_Value", L"1"}},
                       {}, {{L"Dispersion_Factor.0", L"0"}}),
                  100, 2);
}

template <class Processor> struct CombinedRun {
    CombinedRun(const Combination& bricklets, const QVector<Store::BrickletDescriptor*>& list)
        : data(bricklets[0], &list, false), processor(std::make_unique<Processor>(&data))
    {
        data.setFullProcessing(true);
    }
    ProcessedBrickletData data;
    std::unique_ptr<Processor> processor;
};

TEST(ESpSpectraSum, CompleteBrickletsAreSummedWhereverTheyStand)
{
    struct Case {
        const char* name;
        std::vector<Written> regions;
        std::vector<double> sum;
        int variant;
    };
    const Case cases[] = {
        {"three complete", {plainRegion({1, 2}), plainRegion({3, 4}), plainRegion({5, 6})}, {-9, -12}, 3},
        {"an incomplete second",
         {plainRegion({1, 2}), plainRegion({100}), plainRegion({3, 4}), plainRegion({5, 6})},
         {-9, -12},
         3},
        {"the own one alone", {plainRegion({1, 2})}, {-1, -2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Combination regions(c.regions, Store::BrickletDescriptor::ESpRegion);
        {
            CombinedRun<Main::ESpAveragingSpectraBrickletDataProcessor> run(
                regions, c.regions.size() > 1 ? regions.list() : QVector<Store::BrickletDescriptor*>());
            run.processor->processBrickletData();
            EXPECT_EQ(pointYs(run.data.getPointList0()), c.sum);
            EXPECT_EQ(run.data.getVariant(), c.variant);
            EXPECT_EQ(run.processor->getMinimumCount(), -c.sum.front());
            EXPECT_EQ(run.processor->getMaximumCount(), -c.sum.back());
            EXPECT_EQ(run.data.getMinimum(), c.sum.back());
            EXPECT_EQ(run.data.getMaximum(), c.sum.front());
        }
        EXPECT_TRUE(regions.allReleased());
    }
}

TEST(ESpSpectraSum, StepEnergyZeroLeavesThePointList)
{
    const Combination regions({plainRegion({1, 2}, 0), plainRegion({3, 4}, 0)}, Store::BrickletDescriptor::ESpRegion);
    CombinedRun<Main::ESpAveragingSpectraBrickletDataProcessor> run(regions, regions.list());
    run.data.getPointList0() = {QPointF(0, -5)};
    run.data.setMinimumValue(-5);
    run.processor->processBrickletData();
    EXPECT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-5}));
    EXPECT_EQ(run.data.getMinimum(), 0);
    EXPECT_EQ(run.data.getMaximum(), 0);
}

TEST(ESpSpectraSum, AddingASpectrumEqualsSummingItWithTheOthers)
{
    const Combination regions({plainRegion({1, 2}), plainRegion({3, 4}), plainRegion({5, 6}), plainRegion({7})},
                              Store::BrickletDescriptor::ESpRegion);
    const QVector<Store::BrickletDescriptor*> two = {regions[0], regions[1]};
    {
        CombinedRun<Main::ESpAveragingSpectraBrickletDataProcessor> run(regions, two);
        run.processor->processBrickletData();
        ProcessedBrickletData added(regions[0], &two, false);
        added.getPointList0() = run.data.getPointList0();
        added.setVariant(run.data.getVariant());
        added.setBricklets({regions[0], regions[1], regions[2]});
        run.processor->setProcessedBrickletData(&added);
        run.processor->addSpectrum(regions[2]);
        EXPECT_EQ(pointYs(added.getPointList0()), (std::vector<double>{-9, -12}));
        EXPECT_EQ(added.getVariant(), 3);
        EXPECT_EQ(added.getMinimum(), -12);
        EXPECT_EQ(added.getMaximum(), -9);
        EXPECT_EQ(run.processor->getMinimumCount(), 5);
        EXPECT_EQ(run.processor->getMaximumCount(), 6);
        // A bricklet of one value changes only the first position.
        run.processor->addSpectrum(regions[3]);
        EXPECT_EQ(pointYs(added.getPointList0()), (std::vector<double>{-16, -12}));
        EXPECT_EQ(added.getVariant(), 4);
        run.processor->setProcessedBrickletData(&run.data);
    }
    EXPECT_TRUE(regions.allReleased());
}

// The parameters read for one bricklet serve only the additions to data of that bricklet: with the
// data of another one the processor reads that one's (a step energy of 0: no spectrum, nothing
// added), and back on the first bricklet's data its own again.
TEST(ESpSpectraSum, AddingReadsTheParametersOfTheDataItProcesses)
{
    const Combination regions({plainRegion({1, 2}), plainRegion({3, 4}, 0), plainRegion({5, 6})},
                              Store::BrickletDescriptor::ESpRegion);
    const QVector<Store::BrickletDescriptor*> one = {regions[0]};
    CombinedRun<Main::ESpAveragingSpectraBrickletDataProcessor> run(regions, one);
    run.processor->processBrickletData();
    ASSERT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-1, -2}));
    ProcessedBrickletData other(regions[1], &one, false);
    other.getPointList0() = run.data.getPointList0();
    run.processor->setProcessedBrickletData(&other);
    run.processor->addSpectrum(regions[2]);
    EXPECT_EQ(pointYs(other.getPointList0()), (std::vector<double>{-1, -2}));
    run.processor->setProcessedBrickletData(&run.data);
    run.processor->addSpectrum(regions[2]);
    EXPECT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-6, -8}));
    EXPECT_EQ(run.data.getVariant(), 2);
}

// Two channels, one snapshot per curve: each curve is one snapshot spectrum (channels reversed).
Written combinedSnapshots(std::vector<int32_t> values)
{
    const int curves = static_cast<int>(values.size() / 2);
    return snapshots(2, 1, curves, std::move(values), {});
}

TEST(ESpContinuousSnapshots, CombinationAndAddedSnapshot)
{
    const Combination sequences(
        {combinedSnapshots({1, 2, 3, 4}), combinedSnapshots({5, 6, 7, 8}), combinedSnapshots({10, 20})},
        Store::BrickletDescriptor::ESpSnapshotSequence);
    // Each bricklet's image alone, as the snapshot processing makes it.
    std::vector<std::vector<unsigned char>> images;
    for (size_t i = 0; i < 2; ++i) {
        const QVector<Store::BrickletDescriptor*> single = {sequences[i]};
        ProcessedBrickletData data(sequences[i], &single, false);
        Main::ESpSnapshotBrickletDataProcessor processor(&data);
        processor.processBrickletData();
        images.push_back(data.getImageData0());
        ASSERT_FALSE(images.back().empty());
    }
    {
        const QVector<Store::BrickletDescriptor*> list = {sequences[0], nullptr, sequences[1]};
        CombinedRun<Main::ESpContinuousSnapshotBrickletDataProcessor> run(sequences, list);
        run.processor->processBrickletData();
        // Rows (2, 1), (4, 3), (6, 5), (8, 7).
        EXPECT_EQ(pointYs(run.data.getPointList0()), (std::vector<double>{-5, -4}));
        EXPECT_EQ(run.processor->getSnapshotCount(), 4);
        EXPECT_EQ(run.data.getVariant(), 0);
        EXPECT_EQ(run.data.getMinimum(), -5);
        EXPECT_EQ(run.data.getMaximum(), -4);
        std::vector<unsigned char> stacked = images[1];
        stacked.insert(stacked.end(), images[0].begin(), images[0].end());
        EXPECT_EQ(run.data.getImageData1(), stacked);

        // Running again holds one combination.
        run.processor->processBrickletData();
        EXPECT_EQ(run.data.getImageData1(), stacked);
        EXPECT_EQ(run.processor->getSnapshotCount(), 4);

        // One more snapshot (20, 10) a fifth of the way.
        run.processor->addSnapshot(sequences[2]);
        const std::vector<double> y = pointYs(run.data.getPointList0());
        ASSERT_EQ(y.size(), 2u);
        EXPECT_DOUBLE_EQ(y[0], -8);
        EXPECT_DOUBLE_EQ(y[1], -5.2);
        EXPECT_EQ(run.processor->getSnapshotCount(), 5);
        // The added bricklet's image, made with the combination's own layout, goes to the end.
        const std::vector<unsigned char>& added = run.data.getImageData0();
        ASSERT_FALSE(added.empty());
        stacked.insert(stacked.end(), added.begin(), added.end());
        EXPECT_EQ(run.data.getImageData1(), stacked);
    }
    EXPECT_TRUE(sequences.allReleased());
}

TEST(ESpContinuousSnapshots, MissingPointsRepeatTheLastMeasuredOne)
{
    // Five channels 1 eV apart at pass energy 10, snapshots 2 eV apart: two of three snapshots of
    // the only curve.
    const Sets sets({{L"Start_Energy", L"100"},
                     {L"End_Energy", L"110"},
                     {L"Detector_Energy_Range", L"4"},
                     {L"Transmission_Mode", L"0"},
                     {L"Transmission_Value", L"10"}},
                    elements(L"Enable_Channel", {L"true", L"true", L"true", L"true", L"true"}),
                    elements(L"Dispersion_Factor", {L"-0.2", L"-0.1", L"0", L"0.1", L"0.2"}) +
                        elements(L"Normalisation_Factor", {L"1", L"1", L"1", L"1", L"1"}));
    std::vector<int32_t> values(10, 10);
    const Combination sequences({snapshots(5, 3, 1, values, sets, 15)}, Store::BrickletDescriptor::ESpSnapshotSequence);
    CombinedRun<Main::ESpContinuousSnapshotBrickletDataProcessor> run(sequences, sequences.list());
    run.processor->processBrickletData();
    const int width = run.data.getWidth();
    const int missing = run.data.getMissingForwardPoints();
    ASSERT_GT(missing, 0);
    ASSERT_LT(missing, width);
    const std::vector<double> y = pointYs(run.data.getPointList0());
    ASSERT_EQ(y.size(), static_cast<size_t>(width));
    for (int i = width - missing; i < width; ++i) {
        EXPECT_EQ(y[static_cast<size_t>(i)], y[static_cast<size_t>(width - missing - 1)]) << i;
    }
}

}  // namespace
