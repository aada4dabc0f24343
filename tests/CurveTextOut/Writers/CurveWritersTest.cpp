// The curve writers over the fake session: golden files of every kind, compared byte for byte, and
// the header lines that depend on parameters, positions and keys.
#include "CurveTextOut/CurveTextOutTestSupport.h"
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"

#include "Foundation/Session/Session.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using CurveTextOutTests::expectGoldenFile;
using CurveTextOutTests::makeCurveBricklet;
using CurveTextOutTests::readFile;
using CurveTextOutTests::ScopedSetting;
using CurveTextOutTests::TextSession;
using PlugIn::CurveTextOut;
using Parameter = Kestrelle::Session::Parameter;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Builds a parameter from its text, as the session hands parameters out: numbers are texts too,
// and their reading is part of what the tests check.
Parameter value(const std::wstring& text, const std::wstring& unit = L"")
{
    Parameter parameter;
    parameter.value = text;
    parameter.unit = unit;
    return parameter;
}

// Exports the one bricklet with a session of its own (one session lives at a time) and reads the file.
std::string exportOne(const FakeSession::Bricklet& bricklet, const std::string& fileName)
{
    // Session and folder are local, so a table of cases can call this repeatedly without two
    // sessions alive at once. The file's text is read into the return value before the folder goes
    // away.
    TextSession session;
    session.add(bricklet);
    TemporaryFolder folder;
    std::unique_ptr<CurveTextOut> plugIn = std::make_unique<CurveTextOut>();
    EXPECT_TRUE(plugIn->runExport(&session, folder.path().wstring(), session.selection()));
    EXPECT_THAT(session.getRecordedMessages(), IsEmpty());
    return readFile(folder.path() / fileName);
}

// The fixture owns the one session a test may have, so tests that need a new session for each case
// use plain TEST with exportOne() instead. The member order matters: the plug-in is destroyed
// first, then the session, then the folder.
class CurveWritersTest : public testing::Test {
protected:
    // May be called more than once in a test. The exports share one folder, so a file left by an
    // earlier call is still there unless the test removes it or the next call writes the same
    // name.
    bool run() { return m_plugIn->runExport(&m_session, m_folder.path().wstring(), m_session.selection()); }
    std::filesystem::path file(const std::string& name) const { return m_folder.path() / name; }
    std::string text(const std::string& name) const { return readFile(file(name)); }
    std::vector<std::string> files() const { return CurveTextOutTests::listFiles(m_folder.path()); }

    // Adds an atom manipulation curve with fixed data and varying header input. The raw values 0,
    // 5, 10, 15 become 0 to 1.5e-10 m with the factor below, on an axis in steps of 2.5e-10 m. The
    // coordinate lists are separate so that a caller can give them different lengths.
    void* addAtMa(const std::map<std::wstring, std::vector<std::wstring>>& instances,
                  const std::map<std::pair<std::wstring, std::wstring>, Parameter>& parameters, std::vector<double> x,
                  std::vector<double> y)
    {
        FakeSession::Bricklet bricklet =
            makeCurveBricklet(Kestrelle::Session::BTC_AtomManipulation, 1, {0, 5, 10, 15}, 0.0, 2.5e-10);
        bricklet.axes[L"V"].physicalUnit = L"m";
        bricklet.channelGroup = L"Z";
        bricklet.channelUnit = L"m";
        bricklet.instances = instances;
        bricklet.parameters = parameters;
        bricklet.spatial.xCoordinates = std::move(x);
        bricklet.spatial.yCoordinates = std::move(y);
        void* handle = m_session.add(bricklet);
        // The conversion is set by handle, so it can follow only after the bricklet was added.
        m_session.setConversion(handle, 1e-11, 0.0);
        return handle;
    }

    // Spectra of a single point spectroscopy, linked one after the other.
    std::vector<void*> addSpsSpectra(int count,
                                     const std::map<std::pair<std::wstring, std::wstring>, Parameter>& parameters,
                                     bool withPosition)
    {
        std::vector<void*> handles;
        for (int i = 0; i < count; ++i) {
            std::vector<int> contents(400);
            for (int k = 0; k < 400; ++k) {
                // The data mirror the ramp: they rise to 199 at k = 199, repeat it at k = 200 and
                // fall back to 0. Spectrum i is the ramp times i + 1, so three spectra average to
                // twice the ramp, a peak of 398 raw or 0.398 after the conversion by 0.001.
                contents[static_cast<size_t>(k)] = (k < 200 ? k : 399 - k) * (i + 1);
            }
            // The axis has the same form as the data: 200 steps of 0.01 lead from -1.0 to 0.99,
            // then the way back repeats the values in reverse.
            FakeSession::Bricklet bricklet =
                makeCurveBricklet(Kestrelle::Session::BTC_SPMSpectroscopy, 5, contents, -1.0, 0.01, true);
            // The scan cycle becomes the second number of the file name, which keeps the files of
            // the single spectra apart.
            bricklet.scanCycle = i + 1;
            bricklet.instances[L"Spectroscopy"] = {L"Spectroscopy"};
            bricklet.parameters = parameters;
            if (withPosition) {
                bricklet.spatial.xCoordinates = {1.5e-9};
                bricklet.spatial.yCoordinates = {-2.25e-9};
            }
            handles.push_back(m_session.add(bricklet));
            m_session.setConversion(handles.back(), 0.001, 0.0);
            // Links the spectrum to the one before it, so that the chain runs in the order of the
            // scan cycles and the first handle is its start.
            if (i > 0) {
                m_session.link(handles[static_cast<size_t>(i) - 1], handles.back());
            }
        }
        return handles;
    }

    TemporaryFolder m_folder;
    TextSession m_session;
    std::unique_ptr<CurveTextOut> m_plugIn = std::make_unique<CurveTextOut>();
};

TEST_F(CurveWritersTest, AForceCurveOnAMirroredAxis)
{
    // The mirrored axis gives the six values the X column -1.0, -0.5, 0.0, 0.0, -0.5, -1.0. The
    // raw values are scaled by 1e-9, so -400 stands for -4e-7 N.
    FakeSession::Bricklet bricklet =
        makeCurveBricklet(Kestrelle::Session::BTC_ForceCurve, 2, {-400, 0, 1200, 1250, 300, -20}, -1.0, 0.5, true);
    bricklet.channelGroup = L"Force";
    bricklet.channelUnit = L"N";
    bricklet.triggerAxis = L"Z";
    // The helper sets up the axis under the name V. It is copied to the name the trigger axis
    // refers to before its unit is changed, so start, step and mirroring are taken over.
    bricklet.axes[L"Z"] = bricklet.axes[L"V"];
    bricklet.axes[L"Z"].physicalUnit = L"um";
    // The comment in the middle is a single blank, so the golden file also fixes how a blank
    // comment between two others is treated.
    bricklet.dataComments = {L"run 1", L" ", L"run 2"};
    void* handle = m_session.add(bricklet);
    m_session.setConversion(handle, 1e-9, 0.0);
    // The sample name has a character outside ASCII, whose bytes the golden file fixes. The file
    // name does not follow this entry and still begins with "Sample".
    m_session.names(handle).sample = L"Si(111) \u00e9";
    EXPECT_TRUE(run());
    EXPECT_THAT(files(), ElementsAre("Sample--2_1-Force.txt"));
    expectGoldenFile(file("Sample--2_1-Force.txt"), "force_mirrored.txt");
}

TEST_F(CurveWritersTest, APhaseAmplitudeCurveInDecibelVolt)
{
    // Converted back from decibels the values are 10, 1, 0.1 and about 1.995, at 1000 to 1750 Hz
    // in steps of 250.
    FakeSession::Bricklet bricklet =
        makeCurveBricklet(Kestrelle::Session::BTC_PhaseAmplitudeCurve, 3, {20, 0, -20, 6}, 1000.0, 250.0);
    bricklet.channelGroup = L"Amplitude";
    bricklet.channelUnit = L"dB_V";
    bricklet.triggerAxis = L"Frequency";
    bricklet.axes[L"Frequency"] = bricklet.axes[L"V"];
    bricklet.axes[L"Frequency"].physicalUnit = L"Hz";
    m_session.add(bricklet);
    EXPECT_TRUE(run());
    expectGoldenFile(file("Sample--3_1-Amplitude.txt"), "phase_amplitude_dBV.txt");

    // Without converting back the unit and the values stay.
    const ScopedSetting deLog(CurveTextOut::deLogKey, false);
    // The second export writes the same file name again, so the text must be read after it. The
    // first value is now the plain 20 and the title names the unit dB_V.
    EXPECT_TRUE(run());
    const std::string plain = text("Sample--3_1-Amplitude.txt");
    EXPECT_THAT(plain, HasSubstr("Amplitude [dB_V]\r\n"));
    EXPECT_THAT(plain, HasSubstr(" 2.00e+001\r\n"));
}

TEST_F(CurveWritersTest, AnAtomManipulationCurveWithEveryLine)
{
    // The instances map an element type to the names of its instances, and the parameters are
    // keyed by the instance name, "AM" or "Reg". Several texts have a tail after the number or are
    // no number at all, and one brings its unit separately. Two complete positions are given
    // because the manipulation vector needs a start and an end.
    addAtMa({{L"AtomManipulation", {L"AM"}}, {L"Regulator", {L"Reg"}}},
            {{{L"AM", L"Gap_Voltage"}, value(L"0.05")},
             {{L"AM", L"Gap_Voltage_Range"}, value(L"10 V range")},
             {{L"AM", L"Feedback_Loop_Enabled"}, value(L"true")},
             {{L"AM", L"Gap_Voltage_Mode"}, value(L"2")},
             {{L"AM", L"Raster_Time"}, value(L"0.002s")},
             {{L"Reg", L"Special_Setpoint_1"}, value(L"1e-9", L"A")},
             {{L"Reg", L"Special_Preamp_Range_1"}, value(L"1 nA")},
             {{L"Reg", L"Special_Loop_Gain_1_I"}, value(L"12.5")},
             {{L"Reg", L"Z_Offset_Special"}, value(L"abc")}},
            {1e-9, 3.5e-9}, {2e-9, -4e-9});
    EXPECT_TRUE(run());
    expectGoldenFile(file("Sample--1_1-Z.txt"), "atma_full.txt");
}

TEST(CurveWriters, AtomManipulationLinesFollowTheirParametersAndPositions)
{
    // Labels fill 34 characters; 16 is the length of "# Parameter mode", the label this padding
    // follows.
    const std::string pad = std::string(34 - 16, ' ');
    struct Case {
        const char* name;
        std::map<std::wstring, std::vector<std::wstring>> instances;
        std::map<std::pair<std::wstring, std::wstring>, Parameter> parameters;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string gap = "# Gap voltage" + std::string(21, ' ');
    // The cases show when a line changes, stays empty or is left out. "True" with a capital is not
    // taken as true. With two regulators no setpoint is written, even though one of them has it,
    // while the gap voltage remains. An unknown mode keeps its label with an empty value. The
    // vector needs two x and two y coordinates; with fewer, the position block follows the channel
    // line directly, without an empty pair of lines. An overflowing number is written as inf and
    // an empty text as 0.
    const Case cases[] = {
        {"a capital True",
         {{L"AtomManipulation", {L"AM"}}},
         {{{L"AM", L"Feedback_Loop_Enabled"}, value(L"True")}},
         {},
         {},
         {"# Feedback loop enabled" + std::string(11, ' ') + "No\r\n"},
         {"Yes"}},
        {"two regulators",
         {{L"AtomManipulation", {L"AM"}}, {L"Regulator", {L"R1", L"R2"}}},
         {{{L"R1", L"Special_Setpoint_1"}, value(L"1")}, {{L"AM", L"Gap_Voltage"}, value(L"1.5")}},
         {},
         {},
         {gap + "1.500e+000 V\r\n"},
         {"# Regulator setpoint"}},
        {"mode 7",
         {{L"AtomManipulation", {L"AM"}}},
         {{{L"AM", L"Gap_Voltage_Mode"}, value(L"7")}},
         {},
         {},
         {"# Parameter mode" + pad + "\r\n"},
         {}},
        {"one position",
         {},
         {},
         {1e-9},
         {1e-9},
         {"# Channel name and data unit      Z [m]\r\n#  Position"},
         {"# Manipulation vector", "# \r\n# \r\n"}},
        {"second coordinates missing",
         {},
         {},
         {1e-9, 2e-9},
         {1e-9},
         {"# Channel name and data unit      Z [m]\r\n#  Position"},
         {"# Manipulation vector"}},
        {"values that are no numbers",
         {{L"AtomManipulation", {L"AM"}}},
         {{{L"AM", L"Gap_Voltage"}, value(L"1e999")}, {{L"AM", L"Raster_Time"}, value(L"")}},
         {},
         {},
         {gap + "inf V\r\n", "# Raster time" + std::string(21, ' ') + "0.000e+000 seconds\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        FakeSession::Bricklet bricklet = makeCurveBricklet(Kestrelle::Session::BTC_AtomManipulation, 1, {1, 2});
        bricklet.channelGroup = L"Z";
        bricklet.channelUnit = L"m";
        bricklet.instances = c.instances;
        bricklet.parameters = c.parameters;
        bricklet.spatial.xCoordinates = c.x;
        bricklet.spatial.yCoordinates = c.y;
        // The file name does not depend on the case, which works because exportOne() uses a new
        // folder each time.
        const std::string written = exportOne(bricklet, "Sample--1_1-Z.txt");
        for (const std::string& line : c.present) {
            EXPECT_THAT(written, HasSubstr(line)) << c.name;
        }
        // Absent texts matter as much as present ones here: a line left out by a condition can be
        // noticed in no other way.
        for (const std::string& line : c.absent) {
            EXPECT_THAT(written, Not(HasSubstr(line))) << c.name;
        }
    }
}

TEST_F(CurveWritersTest, SignalOverTimeSectionsAndTheirConcatenation)
{
    std::vector<void*> sections;
    for (int scan = 1; scan <= 3; ++scan) {
        // Raw values start at ten times the scan number, 10, 20 and 30, so a golden file shows at
        // once which section a row came from and whether the sections stand in order.
        FakeSession::Bricklet bricklet = makeCurveBricklet(Kestrelle::Session::BTC_SignalOverTime, 4,
                                                           {scan * 10, scan * 10 + 1, scan * 10 + 2}, 0.0, 0.5);
        bricklet.scanCycle = scan;
        bricklet.triggerAxis = L"Time";
        bricklet.axes[L"Time"] = bricklet.axes[L"V"];
        bricklet.axes[L"Time"].physicalUnit = L"s";
        bricklet.axes[L"Time"].physicalStart = scan * 100.0;  // only the first section's start counts
        bricklet.axes[L"Time"].triangular = true;  // never consulted
        // The sections are not linked to each other, unlike the spectra of addSpsSpectra(), and
        // still end up in one curve.
        sections.push_back(m_session.add(bricklet));
    }
    EXPECT_TRUE(run());
    // The combined file is named after the first section, with the number of sections at the end.
    EXPECT_THAT(files(), ElementsAre("Sample--4_1-I(V)_3.txt"));
    expectGoldenFile(file("Sample--4_1-I(V)_3.txt"), "sot_combined.txt");

    const ScopedSetting concatenate(CurveTextOut::sotConcatenateKey, false);
    // The combined file is removed first, so that its presence in the next listing proves the
    // second export wrote it again. Switching concatenation off adds the files of the single
    // sections and does not replace the combined one.
    std::filesystem::remove(file("Sample--4_1-I(V)_3.txt"));
    EXPECT_TRUE(run());
    EXPECT_THAT(
        files(),
        ElementsAre("Sample--4_1-I(V).txt", "Sample--4_1-I(V)_3.txt", "Sample--4_2-I(V).txt", "Sample--4_3-I(V).txt"));
    expectGoldenFile(file("Sample--4_2-I(V).txt"), "sot_section.txt");
    for (const char* name : {"Sample--4_1-I(V).txt", "Sample--4_3-I(V).txt"}) {
        EXPECT_THAT(text(name), Not(HasSubstr("# Concatenated curves")));
    }
    // The combined file must be the same bytes with either setting, so it is compared with the
    // same golden data as above.
    EXPECT_EQ(text("Sample--4_1-I(V)_3.txt"),
              readFile(std::filesystem::path(KESTRELLE_TEST_DATA_DIR) / "CurveTextOut" / "sot_combined.txt"));
}

TEST(CurveWriters, ASingleSectionCarriesARangeLineOnlyForLongScanCycleTexts)
{
    struct Case {
        int scanCycle;
        bool rangeLine;
    };
    // Even a single section gets a combined file, with "_1" at the end. The scan cycle 12 produces
    // the range line and 7 does not; the label's 21 characters and 13 blanks make up the 34 of the
    // label column.
    for (const Case c : {Case{7, false}, Case{12, true}}) {
        FakeSession::Bricklet bricklet = makeCurveBricklet(Kestrelle::Session::BTC_SignalOverTime, 1, {1, 2});
        bricklet.scanCycle = c.scanCycle;
        const std::string name = "Sample--1_" + std::to_string(c.scanCycle) + "-I(V)_1.txt";
        EXPECT_EQ(exportOne(bricklet, name).find("# Concatenated curves" + std::string(13, ' ') + "12\r\n") !=
                      std::string::npos,
                  c.rangeLine);
    }
}

TEST_F(CurveWritersTest, ASinglePointSpectroscopyAveragedOnAMirroredRamp)
{
    // Builds the key of a parameter: the instance name, which is the same as the element's here,
    // and the parameter name.
    const auto spectroscopy = [](const wchar_t* name) {
        return std::make_pair(std::wstring(L"Spectroscopy"), std::wstring(name));
    };
    addSpsSpectra(
        3, {{spectroscopy(L"Spectroscopy_Mode"), value(L"2")}, {spectroscopy(L"Raster_Time_1"), value(L"0.02")}}, true);
    EXPECT_TRUE(run());
    // With averaging on, its default, three spectra give one file, named after the first spectrum
    // with the count 3.
    EXPECT_THAT(files(), ElementsAre("Sample--5_1-I(V)_3.txt"));
    expectGoldenFile(file("Sample--5_1-I(V)_3.txt"), "sps_averaged.txt");

    const ScopedSetting average(CurveTextOut::spsAverageKey, false);
    // As with the sections, the old average is removed so that the listing proves it was written
    // anew beside the files of the single spectra.
    std::filesystem::remove(file("Sample--5_1-I(V)_3.txt"));
    EXPECT_TRUE(run());
    EXPECT_THAT(
        files(),
        ElementsAre("Sample--5_1-I(V).txt", "Sample--5_1-I(V)_3.txt", "Sample--5_2-I(V).txt", "Sample--5_3-I(V).txt"));
    expectGoldenFile(file("Sample--5_2-I(V).txt"), "sps_spectrum.txt");
}

TEST(CurveWriters, RasterLinesNeedTheModesRasterParameter)
{
    const auto spectroscopy = [](const wchar_t* name) {
        return std::make_pair(std::wstring(L"Spectroscopy"), std::wstring(name));
    };
    const std::string raster = "# Raster time";
    const std::string variedZ = "# Varied-Z spectroscopy" + std::string(11, ' ');
    struct Case {
        std::map<std::pair<std::wstring, std::wstring>, Parameter> parameters;
        std::string expected;
    };
    // The mode decides which raster parameter is read: mode 2 takes Raster_Time_1 and mode 1 takes
    // Raster_Time_2, so mode 1 with the first parameter alone writes nothing. A mode text without
    // a number still reads Raster_Time_1 but answers No to varied Z. Without any mode both lines
    // are left out.
    const Case cases[] = {
        {{{spectroscopy(L"Spectroscopy_Mode"), value(L"2")}, {spectroscopy(L"Raster_Time_1"), value(L"0.5")}},
         raster + std::string(21, ' ') + "5.000e-001 seconds\r\n" + variedZ + "Yes\r\n"},
        {{{spectroscopy(L"Spectroscopy_Mode"), value(L"1")}, {spectroscopy(L"Raster_Time_1"), value(L"0.5")}}, ""},
        {{{spectroscopy(L"Spectroscopy_Mode"), value(L"1")}, {spectroscopy(L"Raster_Time_2"), value(L"2")}},
         raster + std::string(21, ' ') + "2.000e+000 seconds\r\n" + variedZ + "No\r\n"},
        {{{spectroscopy(L"Spectroscopy_Mode"), value(L"abc")}, {spectroscopy(L"Raster_Time_1"), value(L"1")}},
         raster + std::string(21, ' ') + "1.000e+000 seconds\r\n" + variedZ + "No\r\n"},
        {{{spectroscopy(L"Raster_Time_1"), value(L"1")}}, ""},
    };
    for (const Case& c : cases) {
        FakeSession::Bricklet bricklet = makeCurveBricklet(Kestrelle::Session::BTC_SPMSpectroscopy, 1, {1, 2, 3, 4});
        bricklet.instances[L"Spectroscopy"] = {L"Spectroscopy"};
        bricklet.parameters = c.parameters;
        const std::string written = exportOne(bricklet, "Sample--1_1-I(V)_1.txt");
        // The raster lines stand between these two labels, so cutting out what lies between them
        // compares the block exactly, including the cases where it must be empty.
        const size_t start = written.find("# Ramp end value");
        const size_t end = written.find("# Automatic ramp reversal");
        // Both positions must exist before they are used: npos would wrap around in the addition
        // and the subtraction below.
        ASSERT_NE(start, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        const size_t afterEnd = written.find('\n', start) + 1;
        EXPECT_EQ(written.substr(afterEnd, end - afterEnd), c.expected);
        // Without a position the sample position line is left out.
        EXPECT_THAT(written, Not(HasSubstr("# Sample position")));
    }
}

TEST_F(CurveWritersTest, HostileValuesGiveTheirTextsWithoutACrash)
{
    struct Case {
        std::vector<int> contents;
        double factor;
        std::vector<std::string> rows;
    };
    // The factor turns small raw values into difficult ones. 1e308 * 10 overflows to infinity,
    // which gives -inf and inf. With 1e308 the values stay finite but their range of 2e308 does
    // not, so no digits are written. Equal values have no digits either. A range of 2e7 has eight
    // places and gives eight decimals. The empty bricklet has no rows to look for and must simply
    // export.
    const Case cases[] = {
        {{1, 2}, std::numeric_limits<double>::quiet_NaN(), {"nan\r\n"}},
        {{-1, 1}, 1e308 * 10, {"-inf\r\n", "inf\r\n"}},
        {{-1, 1}, 1e308, {"-1e+308\r\n"}},
        {{0, 0, 0}, 1.0, {"0e+000\r\n"}},
        {{10000000, -10000000}, 1.0, {"  -1.00000000e+007\r\n"}},
        {{}, 1.0, {}},
        {{1, 2, 3, 4, 5}, 1.0, {"  -1.0e+000", "5.0e+000\r\n"}},
    };
    // The counter hides the fixture's run() inside this test, hence the explicit this-> below. It
    // is also the run number in the file name, so every case has a file of its own.
    int run = 1;
    for (const Case& c : cases) {
        FakeSession::Bricklet bricklet =
            makeCurveBricklet(Kestrelle::Session::BTC_ForceCurve, run, c.contents, 0.0, 1.0, true);
        // The axis claims five values whatever the contents hold, so the turn comes after two. For
        // the last case X runs 0, 1, 1, 0, -1, which puts -1.0 beside the value 5.0 in the final
        // row.
        bricklet.axes[L"V"].valueCount = 5;
        void* handle = m_session.add(bricklet);
        m_session.setConversion(handle, c.factor, 0.0);
        EXPECT_TRUE(this->run());
        const std::string written = text("Sample--" + std::to_string(run) + "_1-I(V).txt");
        for (const std::string& row : c.rows) {
            EXPECT_THAT(written, HasSubstr(row)) << run;
        }
        ++run;
    }
    // Checked once after all cases, since messages of the earlier runs are still recorded in the
    // same session.
    EXPECT_THAT(m_session.getRecordedMessages(), IsEmpty());
}

}  // namespace
