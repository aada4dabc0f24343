// A recording of the sample-data tool with the spectrometer's acquisition parameters, loaded by the
// result store and exported by the MultiPak plug-in over the real session: every file passes the
// independent reader, and the spectra and maps hold what the processors make of the tool's values.
#include "PlugIns/MultiPakOut/PlugIn/MultiPakOut.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpPBMPProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Support/MultiPakRead.h"
#include "Support/SampleDataRecording.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(MultiPakPlugInRecording, EveryFileOfTheRecordingReadsBackWithTheProcessorsValues)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder scratch;
    ASSERT_NO_FATAL_FAILURE(recordAndLoad(
        {"--chains", "1", "--points", "512", "--interims", "0", "--kinds", "esp", "--esp-parameters", "on"},
        scratch.file("recording")));
    Kestrelle::Session session;
    TemporaryFolder folder;
    PlugIn::MultiPakOut plugIn;
    ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), nullptr));
    // Only refusals: the recording's 2D ESp images and its bricklets of no electron-spectroscopy kind.
    for (const std::wstring& message : session.getMessages()) {
        const bool refusal = message == L"Data objects of unknown type are not handled!" ||
            (message.rfind(L"Data object >", 0) == 0 &&
             message.find(L"< could not be exported because its type is unsupported.") != std::wstring::npos);
        EXPECT_TRUE(refusal) << Base::String(message).getString(false);
    }

    // Every file by the independent reader.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
        expectReaderAccepts(entry.path().string());
    }
    EXPECT_GT(files, 0u);

    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    ASSERT_FALSE(groups.sweepSpectras.empty());
    ASSERT_FALSE(groups.espImages.empty());
    const auto stemOf = [&](const PlugIn::BrickletInfo& info) {
        return PlugIn::makeBrickletExportPath(&session, info, folder.path().wstring()).getString(false);
    };
    // A sweep group: the processor's summed counts per sweep and second.
    for (const PlugIn::Spectra& spectra : groups.sweepSpectras) {
        const std::string file = stemOf(*spectra.getBrickletInfo(0)) + ".spe";
        SCOPED_TRACE(file);
        ASSERT_TRUE(std::filesystem::exists(file));
        PlugIn::ESpSweepSpectraProcessor processor(&session, &spectra);
        ASSERT_TRUE(processor.process());
        const Base::ESpESCAScanParameters& scan = processor.getScanParameters();
        std::vector<double> expected = processor.getResult().values;
        for (double& value : expected) {
            value *= 1.0 / scan._sweepCount;
            value *= 1.0 / scan._dwellTime;
        }
        expectReaderAccepts(file, {expected});
    }
    // An image: per set a file. A SEM/SAM image's first map is the processor's peak image, a raw
    // image's second block every channel of every point; both with y varying fastest.
    size_t maps = 0;
    for (const PlugIn::BrickletItem& item : groups.espImages) {
        const bool raw = item.getBrickletInfo()->isESpImageMap();
        PlugIn::ESpImageProcessor processor(&session, &item);
        const Base::ESpDEMScanParameters& record = processor.getDEMScanParameters();
        const int x = record._axisLength1;
        const int y = record._axisLength2;
        const int channels = raw ? record._rawCount : 1;
        int number = 0;
        for (size_t set = 0; set < record._setIds.size(); ++set) {
            if (!processor
                     .calculateSelected(static_cast<int>(set), 0, processor.getChannelCorrections()._channelEnabled)
                     .first) {
                continue;
            }
            // Raw files count the processed sets; per-set files carry the set's number.
            ++number;
            const std::string file = stemOf(*item.getBrickletInfo()) + "_" +
                std::to_string(raw ? number : static_cast<int>(set) + 1) + ".map";
            SCOPED_TRACE(file);
            if (raw) {
                ASSERT_TRUE(processor.calculateResult(static_cast<int>(set), 0).first);
            }
            std::vector<double> values = processor.getResult().values;
            if (!raw) {
                processor.replaceZeroValues(values);
            }
            const size_t c = static_cast<size_t>(channels);
            ASSERT_GE(values.size(), static_cast<size_t>(x) * static_cast<size_t>(y) * c);
            std::vector<double> expected(static_cast<size_t>(x) * static_cast<size_t>(y) * c);
            for (int row = 0; row < y; ++row) {
                for (int column = 0; column < x; ++column) {
                    for (size_t k = 0; k < c; ++k) {
                        expected[(static_cast<size_t>(column) * y + row) * c + k] =
                            values[(static_cast<size_t>(row) * x + column) * c + k];
                    }
                }
            }
            const MultiPakRead read = readMultiPakFile(file);
            ASSERT_TRUE(read.valid);
            EXPECT_EQ(read.block(raw ? 1 : 0), expected);
            EXPECT_EQ(read.value("FileType"), "MAP");
            EXPECT_EQ(read.value("NoMapPixelsXY"), std::to_string(x) + " " + std::to_string(y));
            ++maps;
        }
    }
    EXPECT_GT(maps, 0u);
    Store::LoadManager::getInstance().clearData();
}

// A scanning Auger recording: its path spectroscopies and its multipoint region sets, which only the
// real session's bricklet manager files by their multipoint markers. A reduced path gives a line file
// per result kind and set, a raw path one per set with every marked point's channels, a multipoint
// region set a spectrum or profile per point; each passes the independent reader with the processors'
// counts per second.
TEST(MultiPakPlugInRecording, PathSpectroscopiesAndMultipointSetsOfAnAugerRecording)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder scratch;
    const std::string recording = scratch.file("recording");
    ASSERT_NO_FATAL_FAILURE(recordAndLoad({"--chains", "1", "--points", "512", "--interims", "0", "--kinds", "esp",
                                           "--esp-parameters", "on", "--esp-technique", "sam_aes"},
                                          recording));
    Kestrelle::Session session;
    TemporaryFolder folder;
    PlugIn::MultiPakOut plugIn;
    ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), nullptr));
    // Only the 2D ESp images are refused.
    for (const std::wstring& message : session.getMessages()) {
        EXPECT_NE(message.find(L"< could not be exported because its type is unsupported."), std::wstring::npos)
            << Base::String(message).getString(false);
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
        expectReaderAccepts(entry.path().string());
    }

    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    ASSERT_EQ(groups.pbMultiPoints.size(), 6u);
    ASSERT_EQ(groups.sweepMultiPointSets.size(), 1u);
    ASSERT_EQ(groups.snapshotMultiPointSets.size(), 1u);
    const auto stemOf = [&](const PlugIn::BrickletInfo& info) {
        return PlugIn::makeBrickletExportPath(&session, info, folder.path().wstring()).getString(false);
    };
    const std::vector<std::pair<unsigned, std::string>> passes = {
        {0, "_p"}, {1, "_B"}, {4, "_P minus B"}, {5, "_P minus B over B"}, {6, "_P minus B over P plus B"}};
    size_t expectedFiles = 0;
    for (const PlugIn::PBMultiPointItem& item : groups.pbMultiPoints) {
        const std::string stem = stemOf(*item.getBrickletInfo());
        SCOPED_TRACE(stem);
        PlugIn::ESpPBMPProcessor processor(&session, &item);
        const Base::ESpDEMScanParameters& record = processor.getDEMScanParameters();
        const int sets = static_cast<int>(record._setIds.size());
        ASSERT_EQ(sets, 2);
        if (item.getBrickletInfo()->isRawPathSpectroscopy()) {
            // Per set the peak channels of the two marked points, point after point.
            const size_t points = record._pointEntries.size();
            const size_t channels = static_cast<size_t>(record._rawCount);
            ASSERT_EQ(points, 2u);
            ASSERT_EQ(channels, 8u);
            for (int set = 0; set < sets; ++set) {
                const double perSecond = 1.0 / record._dwellTimes.at(static_cast<size_t>(set));
                std::vector<double> expected;
                for (size_t point = 0; point < points; ++point) {
                    ASSERT_TRUE(processor.calculate(set, static_cast<int>(point), 0).first);
                    std::vector<double> values = processor.getResult().values;
                    processor.replaceZeroValues(values);
                    ASSERT_EQ(values.size(), channels);
                    for (const double value : values) {
                        expected.push_back(value * perSecond);
                    }
                }
                const std::string file = stem + "_" + std::to_string(set + 1) + ".lin";
                const MultiPakRead read = readMultiPakFile(file);
                ASSERT_TRUE(read.valid) << file;
                EXPECT_EQ(read.block(2), expected) << file;
                ++expectedFiles;
            }
            continue;
        }
        // Per kind and set the set's value of every recorded point: all five kinds of C KLL, the
        // peak of O KLL.
        const size_t points = static_cast<size_t>(processor.getAxisInfo().getIndexAxis()->descriptor.valueCount);
        for (const auto& pass : passes) {
            int number = 0;
            for (int set = 0; set < sets; ++set) {
                if (!processor.calculateSelected(set, pass.first, processor.getChannelCorrections()._channelEnabled)
                         .first) {
                    continue;
                }
                ++number;
                std::vector<double> values = processor.getResult().values;
                ASSERT_EQ(values.size(), points);
                if (pass.first <= 4) {
                    const double perSecond = 1.0 / record._dwellTimes.at(static_cast<size_t>(set));
                    for (double& value : values) {
                        value *= perSecond;
                    }
                }
                processor.replaceZeroValues(values);
                const std::string file = stem + pass.second + "_" + std::to_string(number) + ".lin";
                const MultiPakRead read = readMultiPakFile(file);
                ASSERT_TRUE(read.valid) << file;
                EXPECT_EQ(read.value("FileType"), "LINEPRO");
                EXPECT_EQ(read.block(1), values) << file;
                ++expectedFiles;
            }
            EXPECT_EQ(number, pass.first == 0 ? 2 : 1) << pass.second;
        }
    }
    // A sweep point: the processor's summed counts per sweep and second, as a sweep group's.
    for (const PlugIn::Spectra& point : groups.sweepMultiPointSets[0].getSpectras()) {
        const std::string file = stemOf(*point.getBrickletInfo(0)) + ".spe";
        SCOPED_TRACE(file);
        PlugIn::ESpSweepSpectraProcessor processor(&session, &point);
        ASSERT_TRUE(processor.process());
        const Base::ESpESCAScanParameters& scan = processor.getScanParameters();
        std::vector<double> expected = processor.getResult().values;
        for (double& value : expected) {
            value *= 1.0 / scan._sweepCount;
            value *= 1.0 / scan._dwellTime;
        }
        expectReaderAccepts(file, {expected});
        ++expectedFiles;
    }
    for (const PlugIn::Spectra& point : groups.snapshotMultiPointSets[0].getSpectras()) {
        const std::string file = stemOf(*point.getBrickletInfo(0)) + ".pro";
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(readMultiPakFile(file).value("FileType"), "DEPTHPRO");
        ++expectedFiles;
    }
    size_t maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        maps += entry.path().extension() == ".map" ? 1 : 0;
    }
    EXPECT_EQ(files, expectedFiles + maps);
    Store::LoadManager::getInstance().clearData();
}

}  // namespace
