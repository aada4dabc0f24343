// The plug-ins' electron-spectroscopy processors over recordings of the sample-data tool, loaded by the
// store and sorted by the bricklet manager over the real session: with the spectrometer's parameters
// every sweep group, snapshot sequence and peak/background map is processed; without them the
// processors refuse the recording for its missing work function.
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include "Base/Core/Exception.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Support/SampleDataRecording.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The message of what the call threw, empty when it returned.
std::string failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Base::Exception& exception) {
        return Base::String(exception.getMessage()).getString(false);
    }
    return std::string();
}

class SpectrometerRecordingTest : public testing::Test {
protected:
    // Writes and loads a recording of the tool's electron-spectroscopy kinds, then sorts it.
    void record(const std::vector<std::string>& extra)
    {
        std::vector<std::string> arguments = {"--chains", "1", "--points", "512", "--interims", "0", "--kinds", "esp"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ASSERT_NO_FATAL_FAILURE(recordAndLoad(arguments, m_scratch.file("recording")));
        m_groups = m_manager.run();
        ASSERT_NE(m_groups, nullptr);
    }
    void TearDown() override { Store::LoadManager::getInstance().clearData(); }

    TemporaryFolder m_scratch;
    Kestrelle::Session m_session;
    PlugIn::BrickletManager m_manager{&m_session, nullptr};
    const PlugIn::BrickletGroups* m_groups = nullptr;
};

TEST_F(SpectrometerRecordingTest, EveryUnitIsProcessedWithTheSpectrometersParameters)
{
    record({"--esp-parameters", "on"});
    ASSERT_FALSE(m_groups->sweepSpectras.empty());
    ASSERT_FALSE(m_groups->snapshotSpectras.empty());
    ASSERT_FALSE(m_groups->espImages.empty());

    // Sweeps of 64 readouts 0.25 eV apart from 1398 eV, merged onto the 58 points from 1398.75 eV
    // within the overscan of three readouts at each end; the counts the tool writes are never negative.
    for (const PlugIn::Spectra& spectra : m_groups->sweepSpectras) {
        std::unique_ptr<PlugIn::ESpSweepSpectraProcessor> processor;
        bool processed = false;
        EXPECT_EQ(failureOf([&] {
                      processor = std::make_unique<PlugIn::ESpSweepSpectraProcessor>(&m_session, &spectra);
                      processed = processor->process();
                  }),
                  "");
        ASSERT_TRUE(processed);
        const Base::ESpESCAScanParameters& scan = processor->getScanParameters();

        EXPECT_EQ(scan._workFunction, 4.25);
        EXPECT_EQ(scan._caeCrrMode, 0);
        EXPECT_EQ(scan._caeCrrValue, 10.0);
        EXPECT_EQ(scan._excitationEnergy, 1486.6);
        EXPECT_EQ(scan._numChannels, 8);
        EXPECT_EQ(scan._sumScanPts, 64);
        EXPECT_NEAR(scan._scanStartEnergy, 1398.0, 1e-9);
        EXPECT_EQ(scan._startEnergy, 1398.75);
        EXPECT_EQ(scan._endEnergy, 1413.0);
        EXPECT_EQ(scan._numOutputPts, 58);
        const std::vector<double>& values = processor->getResult().values;
        ASSERT_EQ(values.size(), 58u);
        for (const double value : values) {
            EXPECT_TRUE(std::isfinite(value) && value >= 0.0) << value;
        }
        EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.0);
    }
    // Snapshots of eight channels around 1398.4 eV.
    for (const PlugIn::Spectra& spectra : m_groups->snapshotSpectras) {
        std::unique_ptr<PlugIn::ESpSnapshotSpectraProcessor> processor;
        bool processed = false;
        EXPECT_EQ(failureOf([&] {
                      processor = std::make_unique<PlugIn::ESpSnapshotSpectraProcessor>(&m_session, &spectra);
                      processed = processor->process();
                  }),
                  "");
        ASSERT_TRUE(processed);
        EXPECT_EQ(processor->getScanParameters()._centreEnergy, 1398.4);
        EXPECT_FALSE(processor->getResult().values.empty());
    }
    // The maps' two peak/background sets, each calculated.
    for (const PlugIn::BrickletItem& item : m_groups->espImages) {
        std::unique_ptr<PlugIn::ESpImageProcessor> processor;
        std::pair<bool, int> first;
        std::pair<bool, int> second;
        EXPECT_EQ(failureOf([&] {
                      processor = std::make_unique<PlugIn::ESpImageProcessor>(&m_session, &item);
                      first = processor->calculateResult(0, 0);
                      second = processor->calculateResult(1, 0);
                  }),
                  "");
        ASSERT_NE(processor, nullptr);
        EXPECT_TRUE(first.first);
        EXPECT_TRUE(second.first);
        EXPECT_EQ(processor->getDetectorChannelCount(), 2);
        EXPECT_EQ(processor->getDEMScanParameters()._workFunction, 4.25);
        EXPECT_THAT(processor->getDEMScanParameters()._peakEnergies, testing::ElementsAre(272.0, 503.0));
    }
}

// A scanning Auger recording: its path spectroscopies are multipoint measurements of the two sets; a
// raw path's points are calculated channel by channel for each set.
TEST_F(SpectrometerRecordingTest, AnAugerRecordingsPathsAreMultipointMeasurements)
{
    record({"--esp-parameters", "on", "--esp-technique", "sam_aes"});
    int raw = 0;
    int reduced = 0;
    for (const PlugIn::PBMultiPointItem& item : m_groups->pbMultiPoints) {
        const int type = item.getBrickletInfo()->getType();
        SCOPED_TRACE(type);
        std::unique_ptr<PlugIn::ESpPBMPProcessor> processor;
        EXPECT_EQ(failureOf([&] { processor = std::make_unique<PlugIn::ESpPBMPProcessor>(&m_session, &item); }), "");
        ASSERT_NE(processor, nullptr);
        EXPECT_EQ(processor->getDetectorChannelCount(), 2);
        EXPECT_EQ(processor->getDEMScanParameters()._workFunction, 4.25);
        if (type != Kestrelle::Session::BTC_RawPathSpectroscopy) {
            ++reduced;
            continue;
        }
        ++raw;
        for (int set = 0; set < 2; ++set) {
            std::pair<bool, int> result;
            EXPECT_EQ(failureOf([&] { result = processor->calculate(set, 0, 0); }), "");
            EXPECT_TRUE(result.first) << set;
            EXPECT_EQ(processor->getResult().values.size(), 8u) << "the point's eight channels";
        }
    }
    EXPECT_EQ(raw, 3);
    EXPECT_EQ(reduced, 3);
}

// Every path gives a value per point for each set and exported kind, whatever is asked first: a
// point's result before any channel sum, a raw path's channel sums over all its points, and a reduced path, which has no channel axis, one value per point as recorded.
TEST_F(SpectrometerRecordingTest, EveryPathGivesAValuePerPointForEachSetAndKind)
{
    record({"--esp-parameters", "on", "--esp-technique", "sam_aes"});
    ASSERT_FALSE(m_groups->pbMultiPoints.empty());
    for (const PlugIn::PBMultiPointItem& item : m_groups->pbMultiPoints) {
        const bool raw = item.getBrickletInfo()->getType() == Kestrelle::Session::BTC_RawPathSpectroscopy;
        SCOPED_TRACE(raw ? "raw path" : "reduced path");
        std::unique_ptr<PlugIn::ESpPBMPProcessor> processor;
        ASSERT_EQ(failureOf([&] { processor = std::make_unique<PlugIn::ESpPBMPProcessor>(&m_session, &item); }), "");
        // The recorded points: the marker names fewer positions than the data holds.
        ASSERT_NE(processor->getAxisInfo().getIndexAxis(), nullptr);
        const size_t points = static_cast<size_t>(processor->getAxisInfo().getIndexAxis()->descriptor.valueCount);
        ASSERT_GT(points, processor->getDEMScanParameters()._pointEntries.size());
        for (int set = 0; set < 2; ++set) {
            std::pair<bool, int> first;
            EXPECT_EQ(failureOf([&] { first = processor->calculate(set, 1, 0); }), "") << set;
            EXPECT_TRUE(first.first) << set;
            EXPECT_EQ(processor->getResult().values.size(), raw ? 8u : points) << set;
        }
        std::vector<std::vector<double>> peaks;
        for (int set = 0; set < 2; ++set) {
            for (const unsigned kind : {0u, 1u, 4u, 5u, 6u}) {
                std::pair<bool, int> outcome;
                EXPECT_EQ(failureOf([&] { outcome = processor->calculateSelected(set, kind, {}); }), "");
                // Only the first set measured backgrounds.
                const bool background = processor->getDEMScanParameters()._background1Enabled.at(set);
                EXPECT_EQ(outcome.first, kind == 0 || background) << set << " " << kind;
                if (!outcome.first) {
                    continue;
                }
                const std::vector<double>& values = processor->getResult().values;
                EXPECT_EQ(values.size(), points) << set << " " << kind;
                for (const double value : values) {
                    EXPECT_TRUE(std::isfinite(value)) << set << " " << kind;
                }
                if (kind == 0) {
                    peaks.push_back(values);
                    EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.0) << set;
                }
            }
        }
        if (raw) {
            ASSERT_EQ(failureOf([&] { processor->calculate(1, 1, 0); }), "");
            const std::vector<double> channels = processor->getResult().values;
            double sum = 0.0;
            for (const double value : channels) {
                sum += value;
            }
            // A point's channels are not corrected for dead time, the channel sums are: the rounded
            // non-paralysable correction of the sum with the set's dwell time.
            const Base::ESpDEMScanParameters& parameters = processor->getDEMScanParameters();
            ASSERT_GT(parameters._counterDeadTime, 0.0);
            const double q = parameters._dwellTimes.at(1) / parameters._counterDeadTime;
            ASSERT_LT(sum, q);
            EXPECT_EQ(std::floor(sum * q / (q - sum) + 0.5), peaks[1][1]);
        }
    }
}

// The Auger recording's multipoint region sets, filed by their markers: each sweep point is the sweep
// facade's sum of that point's sweeps, and a snapshot point summed over its snapshots is the sum of its
// unsummed blocks, channel by channel.
TEST_F(SpectrometerRecordingTest, TheRegionSetsOfAnAugerRecordingArePointsOfSpectra)
{
    record({"--esp-parameters", "on", "--esp-technique", "sam_aes"});
    ASSERT_EQ(m_groups->sweepMultiPointSets.size(), 1u);
    ASSERT_EQ(m_groups->snapshotMultiPointSets.size(), 1u);

    const PlugIn::RegionMultiPointSet& sweeps = m_groups->sweepMultiPointSets[0];
    PlugIn::ESpRegionMPProcessor sweepProcessor(&m_session, &sweeps);
    ASSERT_TRUE(sweepProcessor.process(false));
    const PlugIn::Spectras& sweepPoints = sweeps.getSpectras();
    ASSERT_FALSE(sweepPoints.empty());
    ASSERT_EQ(sweepProcessor.getPointValues().size(), sweepPoints.size());
    for (size_t point = 0; point < sweepPoints.size(); ++point) {
        SCOPED_TRACE(point);
        const PlugIn::ESpRegionParameters& parameters = sweepProcessor.getRegionParameters().at(point);
        EXPECT_EQ(parameters._brickletCount, sweepPoints[point].getBrickletCount());
        EXPECT_EQ(parameters._values, &sweepProcessor.getPointValues()[point]);
        EXPECT_EQ(parameters._workFunction, 4.25);
        PlugIn::ESpSweepSpectraProcessor alone(&m_session, &sweepPoints[point]);
        ASSERT_TRUE(alone.process());
        EXPECT_EQ(sweepProcessor.getPointValues()[point].values, alone.getResult().values);
        EXPECT_EQ(alone.getResult().values.size(), 58u);
    }

    const PlugIn::RegionMultiPointSet& snapshots = m_groups->snapshotMultiPointSets[0];
    PlugIn::ESpRegionMPProcessor blocks(&m_session, &snapshots);
    PlugIn::ESpRegionMPProcessor summed(&m_session, &snapshots);
    ASSERT_TRUE(blocks.process(false));
    ASSERT_TRUE(summed.process(true));
    ASSERT_EQ(blocks.getPointValues().size(), snapshots.getSpectras().size());
    for (size_t point = 0; point < blocks.getPointValues().size(); ++point) {
        SCOPED_TRACE(point);
        const std::vector<double>& all = blocks.getPointValues()[point].values;
        const std::vector<double>& sum = summed.getPointValues()[point].values;
        ASSERT_EQ(sum.size(), 8u);
        ASSERT_GT(all.size(), sum.size());
        ASSERT_EQ(all.size() % sum.size(), 0u);
        std::vector<double> expected(sum.size(), 0.0);
        for (size_t i = 0; i < all.size(); ++i) {
            expected[i % sum.size()] += all[i];
        }
        EXPECT_EQ(sum, expected);
    }
}

TEST_F(SpectrometerRecordingTest, TheDefaultRecordingIsRefusedForItsMissingWorkFunction)
{
    record({});
    ASSERT_FALSE(m_groups->sweepSpectras.empty());
    for (const PlugIn::Spectra& spectra : m_groups->sweepSpectras) {
        EXPECT_EQ(failureOf([&] {
                      PlugIn::ESpSweepSpectraProcessor processor(&m_session, &spectra);
                      processor.process();
                  }),
                  "Parameter 'Work_Function' does not exist. ");
    }
}

}  // namespace
