// The electron-spectroscopy spectrum files: the acquisition header and the three energy tables,
// written from hand-made scan parameters, dispersion and values.
#include "CurveTextOut/CurveTextOutTestSupport.h"
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"

#include "Base/Core/Exception.h"
#include "Base/Values/Value.h"
#include "PlugIns/Utilities/Axes/AxisInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using CurveTextOutTests::expectGoldenFile;
using CurveTextOutTests::readFile;
using CurveTextOutTests::TextSession;
using PlugIn::CurveTextOut;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class SpectrumWritersTest : public testing::Test {
protected:
    SpectrumWritersTest()
    {
        FakeSession::Bricklet bricklet;
        bricklet.runCycle = 9;
        bricklet.scanCycle = 1;
        bricklet.channelGroup = L"Counts";
        m_info.setBricklet(m_session.add(bricklet));
        m_info.setRunCycleCount(9);
        m_plugIn->setSession(&m_session);
        m_plugIn->setTargetFolder(m_folder.path().wstring());
        m_plugIn->readConfiguration();

        m_parameters._species = L"Cu";
        m_parameters._transition = L"2p3/2";
        m_parameters._notes = L"survey";
        m_parameters._creationComment = {L"first", L"second"};
        m_parameters._sweepCount = 4;
        m_parameters._dwellTime = 0.2;
        m_parameters._caeCrrMode = 0;
        m_parameters._caeCrrValue = 20.0;
        m_parameters._magnificationMode = 1;
        m_parameters._divideBy10Mode = true;
        m_parameters._excitationSourceLabel = L"Al K alpha";
        m_parameters._excitationEnergy = 1486.6;
        m_parameters._workFunction = 4.5;
        m_parameters._aperture = 3;
        m_parameters._entranceSlit = L"2";
        m_parameters._exitSlit = L"1";
        m_dispersion._dispersionSlope = 0.001;
        m_dispersion._dispersionLineConstant = -0.064;
    }

    // Writes with a record of the type and technique; the file's text, empty when none was written.
    std::string write(Kestrelle::Session::BrickletTypeCode type, const PlugIn::CountedValues& values,
                      const PlugIn::AxisInfo* axisInfo, bool multiEnergy, const wchar_t* technique = L"xps")
    {
        m_info.setType(type);
        m_info.setTechnique(technique);
        const PlugIn::Spectra spectra(&m_info);
        m_plugIn->exportSpectra(spectra, m_parameters, m_dispersion, values, axisInfo, multiEnergy);
        return readFile(path());
    }
    std::filesystem::path path() const { return m_folder.path() / "Sample--9_1-Counts.txt"; }
    std::string writeSnapshots(int channels, int snapshots)
    {
        m_parameters._centreEnergy = 500.0;
        m_parameters._sumScanPts = snapshots;
        m_parameters._numChannels = channels;
        PlugIn::CountedValues values(static_cast<size_t>(channels) * static_cast<size_t>(snapshots));
        values.count = channels * snapshots;
        for (size_t i = 0; i < values.values.size(); ++i) {
            values.values[i] = static_cast<double>(i) * 0.5;
        }
        return write(Kestrelle::Session::BTC_ESpSnapshotSequence, values, nullptr, false);
    }

    TemporaryFolder m_folder;
    TextSession m_session;
    PlugIn::BrickletInfo m_info;
    std::unique_ptr<CurveTextOut> m_plugIn = std::make_unique<CurveTextOut>();
    Base::ESpESCAScanParameters m_parameters;
    PlugIn::ChannelCorrections m_dispersion;
};

TEST_F(SpectrumWritersTest, ARegionTableFromStartToEndEnergy)
{
    m_parameters._startEnergy = 280.0;
    m_parameters._endEnergy = 300.0;
    m_parameters._stepEnergy = 0.1;
    m_parameters._dataComments = {{L"run 1", L" "}, {L"run 2"}};
    PlugIn::CountedValues values(201);
    values.count = 201;
    for (size_t j = 0; j < 201; ++j) {
        values.values[j] = 1000.0 + static_cast<double>(j * j) / 3.0;
    }
    const std::string text = write(Kestrelle::Session::BTC_ESpRegion, values, nullptr, false);
    expectGoldenFile(path(), "region_table_a.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25 + 201);
}

TEST_F(SpectrumWritersTest, SnapshotsAtSeveralEnergiesStandInColumns)
{
    m_parameters._startEnergy = 100.0;
    m_parameters._endEnergy = 103.0;
    m_parameters._stepEnergy = 1.0;
    m_parameters._centreEnergy = 101.5;
    m_parameters._sumScanPts = 2;
    PlugIn::AxisInfo axes;
    Kestrelle::Session::AxisDescriptor curves;
    curves.valueCount = 2;
    axes.addAxis(PlugIn::AxisEntry(L"channel number", Kestrelle::Session::AxisDescriptor(), {}));
    axes.addAxis(PlugIn::AxisEntry(L"curve_index", curves, {}));
    // Seven values in two sets of three; the seventh and a value beyond the valid ones are left out.
    PlugIn::CountedValues values;
    values.values = {1, 2, 3, 4, 5, 6, 7};
    values.count = 5;
    write(Kestrelle::Session::BTC_ESpSnapshotSequence, values, &axes, true);
    expectGoldenFile(path(), "snapshot_table_b.txt");
}

TEST_F(SpectrumWritersTest, SingleEnergySnapshotsOneRowPerDetectorChannel)
{
    const std::string text = writeSnapshots(128, 3);
    expectGoldenFile(path(), "snapshot_table_c_cae.txt");
    EXPECT_THAT(text, HasSubstr("               498.740"));
    EXPECT_THAT(text, HasSubstr("               501.280"));

    // Retard ratio 4 at 500 eV: a pass energy of 125.
    m_parameters._caeCrrMode = 1;
    m_parameters._caeCrrValue = 4.0;
    const std::string crr = writeSnapshots(128, 3);
    EXPECT_THAT(crr, HasSubstr("# Analyser Mode                   CRR\r\n"));
    EXPECT_THAT(crr, HasSubstr("\r\n               492.125          0.0000         64.0000        128.0000\r\n"));
    EXPECT_THAT(crr, HasSubstr("\r\n               508.000         63.5000        127.5000        191.5000\r\n"));
}

TEST_F(SpectrumWritersTest, OneChannelWritesItsRowAtTheLowEnergy)
{
    const std::string text = writeSnapshots(1, 2);
    EXPECT_THAT(text,
                HasSubstr("# --------------------   ---------\r\n               498.740          0.0000          "
                          "0.5000\r\n"));
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(SpectrumWritersTest, InvalidPassEnergiesAndChannelCountsWriteNoFile)
{
    struct Case {
        int mode;
        double value;
        int channels;
        std::wstring message;
    };
    const Case cases[] = {
        {0, 0.0, 128, L"Invalid CAE/CRR value."},          {1, -4.0, 128, L"Invalid CAE/CRR value."},
        {0, std::nan(""), 128, L"Invalid CAE/CRR value."}, {0, 20.0, 0, L"Invalid detector channel count."},
        {0, 20.0, -5, L"Invalid detector channel count."},
    };
    for (const Case& c : cases) {
        m_parameters._caeCrrMode = c.mode;
        m_parameters._caeCrrValue = c.value;
        const int channels = c.channels;
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                      m_parameters._numChannels = channels;
                      PlugIn::CountedValues values(8);
                      values.count = 8;
                      write(Kestrelle::Session::BTC_ESpSnapshotSequence, values, nullptr, false);
                  }),
                  Base::String(c.message));
        EXPECT_FALSE(std::filesystem::exists(path()));
    }
    // Far more channels than values would only write empty rows.
    m_parameters._caeCrrValue = 20.0;
    m_parameters._numChannels = 1 << 30;
    PlugIn::CountedValues values(4);
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { write(Kestrelle::Session::BTC_ESpSnapshotSequence, values, nullptr, false); }),
              Base::String(L"Invalid detector channel count."));
}

TEST_F(SpectrumWritersTest, HeaderLinesFollowTechniqueSlitsAndComments)
{
    const PlugIn::CountedValues values(3);
    struct Case {
        const wchar_t* technique;
        std::wstring entrance;
        std::wstring exit;
        std::vector<std::vector<Base::String>> comments;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string label(34 - 16, ' ');
    const Case cases[] = {
        {L"xps_tolvik",
         L"2",
         L"0",
         {},
         {"# Aperture" + std::string(24, ' ') + "3\r\n# Exit Slit"},
         {"# Entrance Slit"}},
        {L"xps",
         L"",
         L"2",
         {},
         {"# Entrance Slit" + std::string(19, ' ') + "1 x 12 mm\r\n", "5 x 11 mm\r\n"},
         {"# Aperture"}},
        {L"xps", L"4", L"7", {}, {"6 x 12 mm\r\n", "# Exit Slit" + std::string(23, ' ') + "7\r\n# \r\n"}, {}},
        {L"xps",
         L"-1",
         L"1",
         {{L"  ", L""}},
         {"# Entrance Slit" + std::string(19, ' ') + "-1\r\n"},
         {"# Data Comment"}},
        {L"xps",
         L"0",
         L"0",
         {{L"run 1"}, {L" ", L"run 2"}},
         {"# Data Comment" + std::string(20, ' ') + "run 1\r\n#" + std::string(33, ' ') + "run 2\r\n# Energy Mode"},
         {}},
    };
    for (const Case& c : cases) {
        m_parameters._entranceSlit = c.entrance;
        m_parameters._exitSlit = c.exit;
        m_parameters._dataComments = c.comments;
        const std::string text = write(Kestrelle::Session::BTC_ESpRegion, values, nullptr, false, c.technique);
        for (const std::string& line : c.present) {
            EXPECT_THAT(text, HasSubstr(line));
        }
        for (const std::string& line : c.absent) {
            EXPECT_THAT(text, Not(HasSubstr(line)));
        }
    }
    // A slit text that is no integer ends the object.
    m_parameters._entranceSlit = L"abc";
    std::filesystem::remove(path());
    EXPECT_EQ(
        thrownMessage<Base::ValueException>([&] { write(Kestrelle::Session::BTC_ESpRegion, values, nullptr, false); }),
        Base::String(L"Failed to initialise Integer value object: >abc< is not an integer value representation"));
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_THAT(m_session.getRecordedMessages(), IsEmpty());
}

}  // namespace
