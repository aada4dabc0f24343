// The wave notes of each data kind against golden texts (test data with the notes' own carriage
// returns), and the parts of the notes that depend on what the session holds.
#include "IgorOut/IgorOutExportSupport.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/Notes/NoteText.h"
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using IgorOutTests::ExportSession;
using IgorOutTests::listFiles;
using IgorOutTests::readWrittenWave;
using IgorOutTests::ScopedSetting;
using PlugIn::IgorOut;
using testing::HasSubstr;
using testing::Not;
using Type = Kestrelle::Session::BrickletTypeCode;

// Exports fake bricklets and compares the note stored in each chosen wave file with a text from
// this folder. Most tests take the full route: a callback fills a session, exportNotes runs the
// plug-in into a temporary folder and returns the notes by file name, and expectGolden or a
// substring check judges them. The spectra notes skip the export and call makeSpectraNote on a
// hand-built layout. The last test checks the number parsing on its own. Sessions and plug-ins are
// created anew for each export, so the cases share no state.
const std::string goldenFolder = std::string(KESTRELLE_TEST_DATA_DIR) + "/IgorOut/notes/";

// Gives the bytes of the file unchanged. A file that cannot be opened yields an empty string, so a
// missing golden text shows up as a failed comparison and not as an error of its own.
std::string readFile(const std::string& path)
{
    // Binary mode matters because the notes end their lines with carriage returns, which must
    // reach the comparison untranslated.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares with the golden text; KESTRELLE_WRITE_GOLDEN=1 writes it instead, to be read and kept.
void expectGolden(const std::string& name, const std::string& note)
{
    const std::string path = goldenFolder + name + ".txt";
    // Setting the variable to any value switches writing on, even an empty one or 0, because just
    // its presence is tested.
    if (std::getenv("KESTRELLE_WRITE_GOLDEN") != nullptr) {
        writeTextFile(path, note);
    }
    // This also runs after writing and then reads the new file back, so a run in that mode does
    // not compare against the earlier text.
    EXPECT_EQ(note, readFile(path)) << name;
}

// Metadata that every creator line shows.
void describe(FakeSession::Bricklet& bricklet)
{
    bricklet.creationComment = L"cooled";
    bricklet.experiment.experimentName = L"Lab";
    bricklet.experiment.projectName = L"Surface";
    bricklet.metaData.fileAccountName = L"ann";
    bricklet.metaData.fileCreatorName = L"Recorder";
    bricklet.metaData.fileCreatorVersion = L"2.1";
    // A fixed time keeps the golden texts stable. The fields follow struct tm: the year counts
    // from 1900 and the month from zero, so month 2 is March. Day, hour, minute and second are
    // below ten, so a change in zero padding would alter the text.
    bricklet.creationTime.tm_year = 126;
    bricklet.creationTime.tm_mon = 2;
    bricklet.creationTime.tm_mday = 4;
    bricklet.creationTime.tm_hour = 9;
    bricklet.creationTime.tm_min = 5;
    bricklet.creationTime.tm_sec = 7;
}

// Values are passed as text, which lets the cases below supply malformed ones such as "abc" or
// "1e999" as easily as proper numbers.
Kestrelle::Session::Parameter parameter(const std::wstring& value, const std::wstring& unit = std::wstring())
{
    Kestrelle::Session::Parameter result;
    result.value = value;
    result.unit = unit;
    return result;
}

// Runs the export of the bricklets that `fill` adds and gives the notes of the written files by name.
std::map<std::string, std::string> exportNotes(const std::function<void(ExportSession&)>& fill)
{
    ExportSession session;
    fill(session);
    TemporaryFolder folder;
    auto plugIn = std::make_unique<IgorOut>();
    // EXPECT and not ASSERT, since ASSERT needs a function returning void. After a failed run the
    // helper therefore goes on and returns whatever files were written, possibly none.
    EXPECT_TRUE(plugIn->runExport(&session, folder.path().wstring(), session.selection()));
    std::map<std::string, std::string> notes;
    for (const std::string& name : listFiles(folder.path())) {
        // The notes are read here, while the temporary folder is still in scope; callers get
        // copies of the texts and no paths.
        notes[name] = readWrittenWave(folder.path() / name).note;
    }
    // Checked for each export made through this helper, so every note case also covers the release
    // of loads and files.
    EXPECT_EQ(session.getOutstandingLoads(), 0);
    EXPECT_EQ(session.getOpenFiles(), 0);
    return notes;
}

// The scan cycle ends up after the underscore in the file name: 7 gives Sample--2_7-I_1.ibw and 12
// gives Sample--2_12-I_1.ibw. A case that changes it must change its expected file name too.
FakeSession::Bricklet makeDescribed(Type type, int scanCycle)
{
    FakeSession::Bricklet bricklet = IgorOutTests::makeCurve(type, 2, false, 2);
    bricklet.scanCycle = scanCycle;
    describe(bricklet);
    return bricklet;
}

TEST(WaveNotes, NotesOfEachKindMatchTheirGoldenTexts)
{
    const struct {
        // The name of the golden text without folder and extension; expectGolden adds both.
        const char* golden;
        std::function<void(ExportSession&)> fill;
        // The written file whose note is compared. An export may write others, which the
        // comparison ignores.
        const char* file;
    } cases[] = {
        {"signal-over-time-one-section", [](ExportSession& s) { s.add(makeDescribed(Type::BTC_SignalOverTime, 7)); },
         "Sample--2_7-I_1.ibw"},
        {"signal-over-time-cycle-12", [](ExportSession& s) { s.add(makeDescribed(Type::BTC_SignalOverTime, 12)); },
         "Sample--2_12-I_1.ibw"},
        {"phase-amplitude-second",
         [](ExportSession& s) {
             // The two bricklets differ just in channel group and unit. The channel group becomes
             // the end of the file name, which is how the case picks the note of the amplitude.
             FakeSession::Bricklet phase = makeDescribed(Type::BTC_PhaseAmplitudeCurve, 1);
             phase.channelGroup = L"Phase";
             phase.channelUnit = L"deg";
             FakeSession::Bricklet amplitude = makeDescribed(Type::BTC_PhaseAmplitudeCurve, 1);
             amplitude.channelGroup = L"Amplitude";
             amplitude.channelUnit = L"V";
             void* first = s.add(phase);
             void* second = s.add(amplitude);
             // Linking takes the handles that add returns, so both bricklets must be in the
             // session first.
             s.link(first, second);
         },
         "Sample--2_1-Amplitude.ibw"},
        {"atom-manipulation-two-regulators",
         [](ExportSession& s) {
             FakeSession::Bricklet atma = makeDescribed(Type::BTC_AtomManipulation, 1);
             atma.dataComments = {L"tip sharp", L"second try"};
             // Parameters are keyed by the instance name, here AtMa, and not by the key
             // AtomManipulation it is listed under. Renaming an instance means renaming it in the
             // parameter keys as well.
             atma.instances[L"AtomManipulation"] = {L"AtMa"};
             // Two regulators are listed but just Regulator1 has a parameter, so the golden text
             // also covers a regulator without values.
             atma.instances[L"Regulator"] = {L"Regulator1", L"Regulator2"};
             atma.parameters[{L"AtMa", L"Gap_Voltage"}] = parameter(L"0.25");
             atma.parameters[{L"AtMa", L"Gap_Voltage_Range"}] = parameter(L"10");
             atma.parameters[{L"AtMa", L"Feedback_Loop_Enabled"}] = parameter(L"True");
             atma.parameters[{L"AtMa", L"Gap_Voltage_Mode"}] = parameter(L"5");
             atma.parameters[{L"AtMa", L"Raster_Time"}] = parameter(L"0.002");
             atma.parameters[{L"Regulator1", L"Special_Setpoint_1"}] = parameter(L"1e-9", L"A");
             // One coordinate pair describes a single point. The vector case below has two pairs,
             // from (1e-9, 2e-9) to (4.5e-9, -1e-9), a step of 3.5e-9 in x and -3e-9 in y.
             atma.spatial.xCoordinates = {1e-9};
             atma.spatial.yCoordinates = {2e-9};
             s.add(atma);
         },
         "Sample--2_1-I.ibw"},
        {"atom-manipulation-vector",
         [](ExportSession& s) {
             FakeSession::Bricklet atma = makeDescribed(Type::BTC_AtomManipulation, 1);
             atma.instances[L"AtomManipulation"] = {L"AtMa"};
             atma.instances[L"Regulator"] = {L"Regulator1"};
             // This case mixes in values that are not plain numbers. By the table of the last
             // test, readNumber turns "abc" and the empty text into 0, "1e999" into infinity and
             // "2.5%" into 2.5; the golden text fixes what the note shows for such input.
             atma.parameters[{L"AtMa", L"Gap_Voltage"}] = parameter(L"abc");
             // Lower case here and "True" in the case before, so both spellings are covered.
             atma.parameters[{L"AtMa", L"Feedback_Loop_Enabled"}] = parameter(L"true");
             atma.parameters[{L"AtMa", L"Gap_Voltage_Mode"}] = parameter(L"1");
             atma.parameters[{L"AtMa", L"Raster_Time"}] = parameter(L"");
             atma.parameters[{L"Regulator1", L"Special_Setpoint_1"}] = parameter(L"1e999", L"A");
             atma.parameters[{L"Regulator1", L"Special_Preamp_Range_1"}] = parameter(L"1 nA");
             atma.parameters[{L"Regulator1", L"Special_Loop_Gain_1_I"}] = parameter(L"2.5%");
             atma.parameters[{L"Regulator1", L"Z_Offset_Special"}] = parameter(L"-3e-10");
             atma.spatial.xCoordinates = {1e-9, 4.5e-9};
             atma.spatial.yCoordinates = {2e-9, -1e-9};
             s.add(atma);
         },
         "Sample--2_1-I.ibw"},
        {"single-point-spectroscopy",
         [](ExportSession& s) {
             FakeSession::Bricklet sps = makeDescribed(Type::BTC_SPMSpectroscopy, 1);
             sps.instances[L"Spectroscopy"] = {L"Spectroscopy"};
             sps.parameters[{L"Spectroscopy", L"Spectroscopy_Mode"}] = parameter(L"2");
             // The next test builds the same kind of bricklet without this parameter and without
             // coordinates, to see the matching lines disappear.
             sps.parameters[{L"Spectroscopy", L"Raster_Time_1"}] = parameter(L"0.0005");
             sps.spatial.xCoordinates = {1.5e-9};
             sps.spatial.yCoordinates = {-2e-9};
             s.add(sps);
         },
         "Sample--2_1-I.ibw"},
        {"unspecific-curve", [](ExportSession& s) { s.add(makeDescribed(Type::BTC_InterferometerCurve, 1)); },
         "Sample--2_1-I.ibw"},
        {"image",
         [](ExportSession& s) {
             FakeSession::Bricklet image = IgorOutTests::makeImage(2, false, 2, false, 4);
             // makeDescribed builds on a curve, so images and volumes get their metadata by a
             // direct call.
             describe(image);
             s.add(image);
         },
         "Sample--1_1-Z_Forward_Up.ibw"},
        {"volume",
         [](ExportSession& s) {
             FakeSession::Bricklet volume = IgorOutTests::makeVolume(2, 2, 3, false, 12);
             describe(volume);
             s.add(volume);
         },
         "Sample--1_1-I(V)_Forward_Up_Trace.ibw"},
    };
    for (const auto& c : cases) {
        const std::map<std::string, std::string> notes = exportNotes(c.fill);
        // An ASSERT, because notes.at would throw for a missing name. Its message prints the notes
        // that were found, which reveals a changed file name at once.
        ASSERT_EQ(notes.count(c.file), 1u) << c.golden << testing::PrintToString(notes);
        expectGolden(c.golden, notes.at(c.file));
    }
}

TEST(WaveNotes, SingleSpectraWithoutPositionOrAveragingLeaveTheirLinesOut)
{
    const std::map<std::string, std::string> notes = exportNotes([](ExportSession& s) {
        FakeSession::Bricklet sps = makeDescribed(Type::BTC_SPMSpectroscopy, 1);
        // The instance exists but has no parameters, and no position is set here. Such lines must
        // vanish completely, label included.
        sps.instances[L"Spectroscopy"] = {L"Spectroscopy"};
        s.add(sps);
    });
    ASSERT_EQ(notes.size(), 1u);
    const std::string& note = notes.begin()->second;
    EXPECT_THAT(note, Not(HasSubstr("Sample position: ")));
    EXPECT_THAT(note, Not(HasSubstr("Raster time: ")));
    EXPECT_THAT(note, Not(HasSubstr("Averaged curves: ")));
    // A missing ramp reversal is written as No and not left out. This check also proves that the
    // note is not empty, which the three negative checks would accept.
    EXPECT_THAT(note, HasSubstr("Automatic ramp reversal: No\r"));
}

TEST(WaveNotes, ManyDataCommentsAndHostileNamesStayInTheTargetFolder)
{
    const std::map<std::string, std::string> notes = exportNotes([](ExportSession& s) {
        FakeSession::Bricklet curve = makeDescribed(Type::BTC_1DCurve, 1);
        curve.dataComments.assign(10000, L"c");
        // The channel group becomes part of the file name, where these slashes would name
        // subfolders if they were kept.
        curve.channelGroup = L"../x/y";
        s.add(curve);
    });
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.begin()->first.find('/'), std::string::npos);
    // The first comment follows the label; the next starts its own line, indented by one space.
    EXPECT_THAT(notes.begin()->second, HasSubstr("Data Comment: c\r c\r"));
}

Base::ESpESCAScanParameters makeScanParameters()
{
    Base::ESpESCAScanParameters parameters;
    parameters._species = L"C";
    parameters._transition = L"1s";
    parameters._notes = L"survey";
    parameters._creationComment = {L"first", L"second"};
    // Blank entries are mixed with real ones on purpose: the first group has both, the second is
    // blank altogether, and the third has a leading space.
    parameters._dataComments = {{L"  ", L"kept"}, {L"\t"}, {L" also"}};
    parameters._centreEnergy = 1200.5;
    parameters._sumScanPts = 40;
    parameters._startEnergy = 280;
    parameters._endEnergy = 295.5;
    parameters._stepEnergy = 0.05;
    parameters._sweepCount = 3;
    parameters._dwellTime = 0.1;
    parameters._caeCrrMode = 1;
    parameters._caeCrrValue = 4;
    parameters._magnificationMode = 1;
    parameters._divideBy10Mode = true;
    parameters._excitationSourceLabel = L"Al";
    parameters._excitationEnergy = 1486.6;
    parameters._workFunction = 4.5;
    parameters._aperture = 2;
    // Slits are codes held as text. They are filled together with the aperture, so one parameter
    // object serves both golden spectra notes.
    parameters._entranceSlit = L"3";
    parameters._exitSlit = L"1";
    return parameters;
}

TEST(WaveNotes, SpectraNotesCarryTheirScanParameters)
{
    ExportSession session;
    FakeSession::Bricklet region = makeDescribed(Type::BTC_ESpRegion, 1);
    region.channelGroup = L"Counts";
    // The layout refers to the session and to the bricklet handle, so the session is declared
    // first and outlives it. No file is written in this test.
    PlugIn::WaveLayout layout(&session, session.add(region));
    layout.channelName = L"Counts";
    layout.channelUnit = L"cts";
    const Base::ESpESCAScanParameters parameters = makeScanParameters();
    expectGolden("region-slits", PlugIn::makeSpectraNote(parameters, false, layout, false));
    // Same parameters and layout as above, with both flags turned from false to true.
    expectGolden("snapshot-aperture", PlugIn::makeSpectraNote(parameters, true, layout, true));

    // A slit code outside the table is written as a number; blank comments leave the line out.
    Base::ESpESCAScanParameters odd = parameters;
    odd._entranceSlit = L"7";
    odd._exitSlit = L"abc";
    odd._dataComments = {{L" ", L"\t"}};
    odd._creationComment.clear();
    const std::string note = PlugIn::makeSpectraNote(odd, false, layout, false);
    // "abc" still leads to a slit size, while 7 appears as the bare number. readInteger, tested
    // below, gives 0 for text without leading digits.
    EXPECT_THAT(note, HasSubstr("\rEntrance Slit: 7\rExit Slit: 1 x 10 mm\r"));
    // Notes and Energy Mode must be direct neighbours, which leaves no room for a comment line or
    // an empty one between them.
    EXPECT_THAT(note, HasSubstr("\rNotes: survey\rEnergy Mode: KE\r"));
}

TEST(WaveNotes, ParameterTextsReadAsTheirLeadingNumber)
{
    const struct {
        const wchar_t* text;
        double number;
        // Not simply the truncated number. "1e-999" is 0 as a number but 1 as an integer, since
        // the integer stops at the letter e, and "1e999" likewise gives 1 beside infinity. Twenty
        // nines exceed the range of long long and are expected as -1.
        long long integer;
    } cases[] = {
        {L"abc", 0.0, 0},
        {L"", 0.0, 0},
        {L"1e999", INFINITY, 1},
        {L"-1e999", -INFINITY, -1},
        {L"1e-999", 0.0, 1},
        {L" 2.5%", 2.5, 2},
        {L"+3x", 3.0, 3},
        {L"-0.5", -0.5, 0},
        {L"--1", 0.0, 0},
        {L"12abc", 12.0, 12},
        {L"99999999999999999999", 1e20, -1},
    };
    for (const auto& c : cases) {
        // Exact equality is intended: it also holds for equal infinities, and the twenty nines
        // round to the same double as 1e20.
        EXPECT_EQ(PlugIn::readNumber(c.text), c.number) << Base::String(c.text).getString(false);
        EXPECT_EQ(PlugIn::readInteger(c.text), c.integer) << Base::String(c.text).getString(false);
    }
    EXPECT_FALSE(PlugIn::hasVisibleCharacter(L" \t\r"));
    EXPECT_TRUE(PlugIn::hasVisibleCharacter(L" x"));
}

}  // namespace
