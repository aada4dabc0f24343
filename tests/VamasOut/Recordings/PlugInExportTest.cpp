// A recording of the sample-data tool with the spectrometer's acquisition parameters, loaded by the
// result store and exported by the VAMAS plug-in over the real session: one file per unit, each read
// back by an outside VAMAS reader with its blocks, abscissae and values.
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpRegionMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/VamasOut/PlugIn/VamasOut.h"

#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Support/RunProgram.h"
#include "Support/SampleDataRecording.h"
#include "Support/TemporaryFolder.h"
#include "Support/VamasExportRun.h"
#include "Support/VamasRead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Within the six significant digits that the file holds.
void expectValues(const std::vector<double>& read, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_EQ(read.size(), expected.size()) << what;
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i], expected[i], 1e-5 * std::max(1.0, std::abs(expected[i]))) << what << " [" << i << "]";
    }
}

TEST(VamasPlugInRecording, EveryUnitOfTheRecordingBecomesAFileThatReadsBack)
{
    TemporaryFolder scratch;
    ASSERT_NO_FATAL_FAILURE(recordAndLoad(
        {"--chains", "1", "--points", "512", "--interims", "0", "--kinds", "esp", "--esp-parameters", "on"},
        scratch.file("recording")));
    Kestrelle::Session session;
    TemporaryFolder folder;
    PlugIn::VamasOut plugIn;
    ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), nullptr));
    // Only refusals: the recording's 2D ESp images and its bricklets of no electron-spectroscopy kind.
    for (const std::wstring& message : session.getMessages()) {
        const bool refusal = message == L"Data objects of unknown type are not handled!" ||
            (message.rfind(L"Data object >", 0) == 0 &&
             message.find(L"< could not be exported because its type is unsupported.") != std::wstring::npos);
        EXPECT_TRUE(refusal) << Base::String(message).getString(false);
    }

    // What every unit's file holds, from the groups and the processors of the same recording.
    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    ASSERT_FALSE(groups.sweepSpectras.empty());
    ASSERT_FALSE(groups.snapshotSpectras.empty());
    ASSERT_FALSE(groups.espImages.empty());
    const auto fileOf = [&](const PlugIn::BrickletInfo& info) {
        return PlugIn::makeBrickletExportPath(&session, info, folder.path().wstring()).getString(false) + ".vms";
    };
    size_t units = 0;
    for (const PlugIn::Spectra& spectra : groups.sweepSpectras) {
        ++units;
        const std::string file = fileOf(*spectra.getBrickletInfo(0));
        const VamasRead read = readVamasFile(file);
        ASSERT_TRUE(read.converted) << file << "\n" << read.output;
        ASSERT_EQ(read.blocks.size(), 1u);
        PlugIn::ESpSweepSpectraProcessor processor(&session, &spectra);
        ASSERT_TRUE(processor.process());
        expectValues(read.blocks[0].y, processor.getResult().values, file);
        ASSERT_FALSE(read.blocks[0].x.empty());
        // The region's points start three readouts of 0.25 eV into the sweep from 1398 eV.
        EXPECT_NEAR(read.blocks[0].x.front(), 1398.75, 1e-6);
        EXPECT_NEAR(read.blocks[0].x[1] - read.blocks[0].x[0], 0.25, 1e-6);
    }
    for (const PlugIn::Spectra& spectra : groups.snapshotSpectras) {
        ++units;
        const std::string file = fileOf(*spectra.getBrickletInfo(0));
        const VamasRead read = readVamasFile(file);
        ASSERT_TRUE(read.converted) << file << "\n" << read.output;
        ASSERT_FALSE(read.blocks.empty());
        for (const VamasReadBlock& block : read.blocks) {
            EXPECT_EQ(block.x.size(), 8u) << block.identifier;
            EXPECT_EQ(block.y.size(), 8u) << block.identifier;
        }
    }
    for (const PlugIn::BrickletItem& item : groups.espImages) {
        ++units;
        const std::string file = fileOf(*item.getBrickletInfo());
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const std::string text = readTextFile(file);
        EXPECT_NE(text.find("\r\nMAPSV\r\nMAPPING\r\n"), std::string::npos);
        // The sets' images: C KLL with both backgrounds gives five, O KLL alone its peak image.
        PlugIn::ESpImageProcessor processor(&session, &item);
        const Base::ESpDEMScanParameters& record = processor.getDEMScanParameters();
        const int64_t points = static_cast<int64_t>(record._axisLength1) * record._axisLength2;
        const VamasRead read = readVamasFile(file);
        // The reader takes no MAPPING scan mode; the maps tests hold the bytes of such files.
        if (!read.converted) {
            // Its refusal goes to its standard error.
            const ProgramRun refusal = runProgram("sh", {"-c", "xyconv -t vamas \"$0\" - 2>&1", file});
            EXPECT_THAT(refusal.output, testing::HasSubstr("unsupported MAPPING mode")) << file;
        } else {
            for (const VamasReadBlock& block : read.blocks) {
                EXPECT_EQ(static_cast<int64_t>(block.y.size()), points) << block.identifier;
            }
        }
        size_t blocks = 0;
        for (size_t at = text.find("\r\nImage "); at != std::string::npos; at = text.find("\r\nImage ", at + 1)) {
            ++blocks;
        }
        EXPECT_GE(blocks, 6u);
    }
    EXPECT_EQ(units, groups.sweepSpectras.size() + groups.snapshotSpectras.size() + groups.espImages.size());
    EXPECT_EQ(countFiles(folder),
              units + groups.pbMultiPoints.size() + groups.sweepMultiPointSets.size() +
                  groups.snapshotMultiPointSets.size());
    Store::LoadManager::getInstance().clearData();
}

// A scanning Auger recording: its path spectroscopies and its multipoint region sets, which only the
// real session's bricklet manager files by their multipoint markers, each become a file whose blocks
// hold what the processors give.
TEST(VamasPlugInRecording, PathSpectroscopiesAndMultipointSetsOfAnAugerRecording)
{
    TemporaryFolder scratch;
    const std::string recording = scratch.file("recording");
    ASSERT_NO_FATAL_FAILURE(recordAndLoad({"--chains", "1", "--points", "512", "--interims", "0", "--kinds", "esp",
                                           "--esp-parameters", "on", "--esp-technique", "sam_aes"},
                                          recording));
    Kestrelle::Session session;
    TemporaryFolder folder;
    PlugIn::VamasOut plugIn;
    ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), nullptr));
    // Only the 2D ESp images are refused.
    for (const std::wstring& message : session.getMessages()) {
        EXPECT_NE(message.find(L"< could not be exported because its type is unsupported."), std::wstring::npos)
            << Base::String(message).getString(false);
    }

    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    ASSERT_EQ(groups.pbMultiPoints.size(), 6u);
    ASSERT_EQ(groups.sweepMultiPointSets.size(), 1u);
    ASSERT_EQ(groups.snapshotMultiPointSets.size(), 1u);
    const auto fileOf = [&](const PlugIn::BrickletInfo& info) {
        return PlugIn::makeBrickletExportPath(&session, info, folder.path().wstring()).getString(false) + ".vms";
    };
    const std::vector<unsigned> reducedKinds = {0, 1, 4, 5, 6};
    const std::vector<unsigned> rawKinds = {0, 2, 3};
    int raw = 0;
    for (const PlugIn::PBMultiPointItem& item : groups.pbMultiPoints) {
        const std::string file = fileOf(*item.getBrickletInfo());
        SCOPED_TRACE(file);
        const VamasRead read = readVamasFile(file);
        ASSERT_TRUE(read.converted) << read.output;
        PlugIn::ESpPBMPProcessor processor(&session, &item);
        const Base::ESpDEMScanParameters& record = processor.getDEMScanParameters();
        const int sets = static_cast<int>(record._setIds.size());
        ASSERT_EQ(sets, 2);
        std::vector<std::vector<double>> expected;
        const auto keep = [&](std::pair<bool, int> outcome) {
            if (outcome.first) {
                std::vector<double> values = processor.getResult().values;
                processor.replaceZeroValues(values);
                expected.push_back(values);
            }
        };
        if (item.getBrickletInfo()->isRawPathSpectroscopy()) {
            // Per marked point and set the point's channels of each energy: C KLL with both
            // backgrounds, O KLL its peak.
            ++raw;
            ASSERT_EQ(record._pointEntries.size(), 2u);
            for (int point = 0; point < 2; ++point) {
                for (int set = 0; set < sets; ++set) {
                    for (const unsigned kind : rawKinds) {
                        keep(processor.calculate(set, point, kind));
                    }
                }
            }
            ASSERT_EQ(expected.size(), 8u);
            for (const std::vector<double>& values : expected) {
                EXPECT_EQ(values.size(), 8u);
            }
        } else {
            // Per set a value per recorded point of each exported kind: five for C KLL, the peak of O KLL.
            for (int set = 0; set < sets; ++set) {
                for (const unsigned kind : reducedKinds) {
                    keep(processor.calculateSelected(set, kind, processor.getChannelCorrections()._channelEnabled));
                }
            }
            ASSERT_EQ(expected.size(), 6u);
            ASSERT_NE(processor.getAxisInfo().getIndexAxis(), nullptr);
            for (const std::vector<double>& values : expected) {
                EXPECT_EQ(static_cast<int>(values.size()),
                          processor.getAxisInfo().getIndexAxis()->descriptor.valueCount);
            }
        }
        ASSERT_EQ(read.blocks.size(), expected.size());
        for (size_t b = 0; b < expected.size(); ++b) {
            expectValues(read.blocks[b].y, expected[b], read.blocks[b].identifier);
        }
    }
    EXPECT_EQ(raw, 3);

    // The region sets (the recording's sets hold one point each): each point's processed values, point
    // by point; a snapshot point's blocks are its snapshots' spectra.
    for (const bool snapshots : {false, true}) {
        const PlugIn::RegionMultiPointSet& set =
            snapshots ? groups.snapshotMultiPointSets[0] : groups.sweepMultiPointSets[0];
        const std::string file = fileOf(*set.getSpectras()[0].getBrickletInfo(0));
        SCOPED_TRACE(file);
        const VamasRead read = readVamasFile(file);
        ASSERT_TRUE(read.converted) << read.output;
        PlugIn::ESpRegionMPProcessor processor(&session, &set);
        ASSERT_TRUE(processor.process(false));
        std::vector<double> expected;
        for (const PlugIn::CountedValues& point : processor.getPointValues()) {
            expected.insert(expected.end(), point.values.begin(), point.values.end());
        }
        std::vector<double> written;
        for (const VamasReadBlock& block : read.blocks) {
            written.insert(written.end(), block.y.begin(), block.y.end());
        }
        expectValues(written, expected, "the set's points");
    }
    EXPECT_EQ(countFiles(folder), groups.pbMultiPoints.size() + 2 + groups.espImages.size());
    Store::LoadManager::getInstance().clearData();
}

}  // namespace
