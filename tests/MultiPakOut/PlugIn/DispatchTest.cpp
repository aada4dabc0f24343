// The export dispatch of the MultiPak plug-in: which units reach which exporter with which arguments,
// what the session's message list says, which files are written under which names, what the export
// returns and how progress runs.
#include "Base/Config/Configuration.h"
#include "Base/Core/PackageName.h"
#include "Base/Names/UserManager.h"
#include "DispatchSupport.h"
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"
#include "Support/ConfigurationFolder.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

// Runs the MultiPak export against a fake session and checks what comes out of it. A table of
// cases drives the main test: each case's units become fake bricklets, a hook alters the groups
// during the export, and the test then compares the result, messages, files, exporter calls and
// progress. The smaller tests cover exporter counts, the overwrite setting, a null session, the
// warning log and group names that contain path parts. The logged-in user and the configuration
// are shared by the whole process, so helpers log in just once and put the overwrite setting back.
KESTRELLE_CONFIGURATION_FOLDER(multiPakConfiguration, "multipakout")

namespace {

using MultiPakDispatch::brickletOf;
using MultiPakDispatch::DispatchPlugIn;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Session = Kestrelle::Session;

// Logs in only when nobody is logged in yet, so a test can call it first thing, whether it runs
// alone or after others.
void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

// Picks the fixture for a unit: curve types are built by curveOf, which takes no technique, so a
// Unit's technique has no effect for them.
bool isCurve(Session::BrickletTypeCode type)
{
    return type == Session::BTC_SPMSpectroscopy || type == Session::BTC_ForceCurve ||
        type == Session::BTC_InterferometerCurve || type == Session::BTC_1DCurve;
}

// Empties a spectra object, which the manager never hands out, for the dispatch's own test of it.
struct SpectraEmptier : PlugIn::Spectra {
    // Naming the member through the derived class satisfies protected access, yet the resulting
    // pointer to member also applies to a plain Spectra. The cast is needed because the groups
    // hand out their spectra as const here.
    static void empty(const PlugIn::Spectra& spectra)
    {
        (const_cast<PlugIn::Spectra&>(spectra).*(&SpectraEmptier::m_members)).clear();
    }
};

// Multipoint records of four points, one bricklet each (run cycles 100 to 103), that the test files
// into the groups itself.
struct MultiPointRecords {
    // With four points and scan type "multipoint" the marker becomes
    // "mcycle1|s(4;1)|type:multipoint". An empty scan type leaves out the type part, which gives
    // the set of neither form that one case needs.
    void add(FakeSession& session, Session::BrickletTypeCode type, const std::wstring& scanType, int points)
    {
        for (int point = 0; point < points; ++point) {
            records.emplace_back();
            PlugIn::BrickletInfo& info = records.back();
            // Outside the selection: the manager does not see them.
            FakeSession::Bricklet bricklet = brickletOf(type, 100 + point);
            bricklet.selected = false;
            info.setBricklet(session.add(bricklet));
            info.setType(type);
            info.setTechnique(L"xps");
            info.setChannelGroupName(L"ESp.Counts");
            info.setRunCycleCount(100 + point);
            // The expected files start with Unit100, not Sample, so this file spec must not show
            // up in the output names.
            info.setParentResultFileSpec(L"/data/Sample_0001.zelb");
            std::wstring marker = L"mcycle1|s(" + std::to_wstring(points) + L";1)";
            if (!scanType.empty()) {
                marker += L"|type:" + scanType;
            }
            // Parsing has to come first: the next line reads the scan type back out of the parsed
            // marker.
            info.getSupplementaryData().parse(PlugIn::SupplementaryData::markerPrefix + marker);
            info.setMultiPointScanType(info.getSupplementaryData().getScanType());
        }
    }
    // Hands over the addresses of the records, so this object must outlive the export that uses
    // the sets. Sorting comes last, once each point has been added.
    void fileInto(PlugIn::RegionMultiPointSets& sets)
    {
        for (PlugIn::BrickletInfo& info : records) {
            sets.add(&info);
        }
        sets.sort();
    }
    // A deque keeps its elements in place when it grows at the end, so neither the reference held
    // in add nor the pointers passed by fileInto go stale.
    std::deque<PlugIn::BrickletInfo> records;
};

// One bricklet of the selection. Its place in the list, counted from 1, becomes its run number, so
// the second unit appears as /data/Unit2_0001.zelb in messages and as Unit2--2_1-ESp in file
// names.
struct Unit {
    Session::BrickletTypeCode type;
    std::wstring technique = L"xps";
    // Selects the failure set of the plug-in that the bricklet is put into; Writes puts it into
    // none.
    enum Ending { Writes, ThrowsBase, ThrowsOther, FailingProcessor } ending = Writes;
};

// Inputs and expected outcome of one export. Messages, files and calls are compared element by
// element, so order and number both count. The members from multiPoint on have defaults, and a
// case may stop before them.
struct DispatchCase {
    const char* name;
    std::vector<Unit> selection;
    std::vector<std::wstring> messages;
    // False only in the cases where an empty group ends the whole export. A unit that fails on its
    // own leaves a message and the export still returns true.
    bool result;
    std::vector<std::string> files;
    std::vector<std::string> calls;
    // Added to the groups: none, or a multipoint set of four points ("multipoint", "linescan" or "")
    // of sweeps or snapshots.
    std::wstring multiPoint = L"none";
    bool snapshots = false;
    // Sets up the plug-in before the export starts, for instance how many map files it gives.
    std::function<void(DispatchPlugIn&)> prepare = nullptr;
    // Runs inside the export, on the finished groups and after any multipoint records have been
    // filed.
    std::function<void(PlugIn::BrickletGroups&)> editGroups = nullptr;
    std::vector<int> progress = {};  // checked when given
};

// Put together with unitPrefix around the unit's number: "Data object >/data/Unit" + "1_0001.zelb"
// + this text. The log test relies on the same ending.
const std::wstring refusalEnd = L"< could not be exported because its type is unsupported.";
const std::wstring unitPrefix = L"Data object >/data/Unit";
// The calls expected for one path spectroscopy unit, in the order in which they run.
const std::string passes[] = {"PBMultiPointExporter 0", "PBMultiPointExporter 1", "PBMultiPointExporter 4",
                              "PBMultiPointExporter 5", "PBMultiPointExporter 6"};

// Calls follow the order of the export, not that of the selection: where unit 1 is a throwing path
// spectroscopy and unit 2 a sweep, SweepExporter comes first, then passes[0] alone, because the
// exception drops the four passes left. Files are listed in byte order instead, as filesIn sorts
// them: a space comes before an underscore and capitals before small letters, so "P minus B over
// B_1" precedes "P minus B_1" and "p_1" is last.
const std::vector<DispatchCase> dispatchCases = {
    {"a selection of 2D SPM images only: its refusal, no progress",
     {{Session::BTC_2DSPM, L""}},
     {L"Data objects of type '2D SPM' are not handled!"},
     true,
     {},
     {},
     L"none",
     false,
     nullptr,
     nullptr,
     {}},
    {"a sweep group and three SPS curves",
     {{Session::BTC_ESpRegion},
      {Session::BTC_SPMSpectroscopy, L""},
      {Session::BTC_SPMSpectroscopy, L""},
      {Session::BTC_SPMSpectroscopy, L""}},
     {L"Data objects of type 'SPM Spectroscopy' are not handled!"},
     true,
     {"Unit1--1_1-ESp.spe"},
     {"SweepExporter"},
     L"none",
     false,
     nullptr,
     nullptr,
     {0, 0, 100}},
    {"two 2D ESp bricklets, refused one by one",
     {{Session::BTC_2DESp, L"ixps"}, {Session::BTC_2DESp, L"ixps"}},
     {unitPrefix + L"1_0001.zelb" + refusalEnd, unitPrefix + L"2_0001.zelb" + refusalEnd},
     true,
     {},
     {},
     L"none",
     false,
     nullptr,
     nullptr,
     {0, 100}},
    {"three curve kinds beside a map: one message",
     {{Session::BTC_ESpSEMSAM, L"sam_aes"},
      {Session::BTC_ForceCurve, L""},
      {Session::BTC_InterferometerCurve, L""},
      {Session::BTC_1DCurve, L""}},
     {L"Data objects of type 'Curve' are not handled!"},
     true,
     {"Unit1--1_1-ESp_1.map"},
     {"MapsExporter set 0"}},
    {"an empty sweep group ends the export",
     {{Session::BTC_ESpRegion}, {Session::BTC_ESpRegion}, {Session::BTC_SPMSpectroscopy, L""}},
     {L"The following error has been encountered during export: Invalid number of sweeps."},
     false,
     {},
     {},
     L"none",
     false,
     nullptr,
     [](PlugIn::BrickletGroups& groups) { SpectraEmptier::empty(groups.sweepSpectras[0]); }},
    {"an empty snapshot group ends the export",
     {{Session::BTC_ESpSnapshotSequence}},
     {L"The following error has been encountered during export: No sweeps available."},
     false,
     {},
     {},
     L"none",
     false,
     nullptr,
     [](PlugIn::BrickletGroups& groups) { SpectraEmptier::empty(groups.snapshotSpectras[0]); }},
    {"a SEM/SAM image of three sets: a file per set that gave maps, progress before each",
     {{Session::BTC_ESpSEMSAM, L"sam_aes"}},
     {},
     true,
     {"Unit1--1_1-ESp_1.map", "Unit1--1_1-ESp_3.map"},
     {"MapsExporter set 0", "MapsExporter set 1", "MapsExporter set 2"},
     L"none",
     false,
     [](DispatchPlugIn& plugIn) {
         // The middle set gives no maps, so its file is missing while the third keeps its number:
         // _1 and _3, no _2. The progress steps are whole percentages of the sets done, 0/3, 1/3
         // and 2/3, hence 0, 33 and 66 before the closing 100.
         plugIn.mapSets = {true, false, true};
     },
     nullptr,
     {0, 0, 33, 66, 100}},
    {"a raw image map: a file per processed set, numbered",
     {{Session::BTC_ESpImageMap, L"ixps"}},
     {},
     true,
     {"Unit1--1_1-ESp_1.map", "Unit1--1_1-ESp_2.map"},
     {"RawMapsExporter 0"},
     L"none",
     false,
     [](DispatchPlugIn& plugIn) { plugIn.rawMapFiles = 2; }},
    {"path spectroscopy: five passes with their suffixes",
     {{Session::BTC_PathSpectroscopy, L"ixps"}},
     {},
     true,
     {"Unit1--1_1-ESp_B_1.lin", "Unit1--1_1-ESp_P minus B over B_1.lin", "Unit1--1_1-ESp_P minus B over P plus B_1.lin",
      "Unit1--1_1-ESp_P minus B_1.lin", "Unit1--1_1-ESp_p_1.lin"},
     {passes[0], passes[1], passes[2], passes[3], passes[4]}},
    {"raw path spectroscopy: one pass, no suffix",
     {{Session::BTC_RawPathSpectroscopy, L"ixps"}},
     {},
     true,
     {"Unit1--1_1-ESp_1.lin"},
     {"PBRawMultiPointExporter"}},
    {"a multipoint set of four sweep points: a file per point, named after it",
     {},
     {},
     true,
     {"Unit100--100_1-ESp.spe", "Unit101--101_1-ESp.spe", "Unit102--102_1-ESp.spe", "Unit103--103_1-ESp.spe"},
     {"SweepExporter", "SweepExporter", "SweepExporter", "SweepExporter"},
     L"multipoint",
     false,
     nullptr,
     nullptr,
     {0, 0, 100}},
    {"a multipoint set of four snapshot points: profiles",
     {},
     {},
     true,
     {"Unit100--100_1-ESp.pro", "Unit101--101_1-ESp.pro", "Unit102--102_1-ESp.pro", "Unit103--103_1-ESp.pro"},
     {"SnapshotExporter", "SnapshotExporter", "SnapshotExporter", "SnapshotExporter"},
     L"multipoint",
     true},
    {"a line scan of sweeps: one line file named after the first point",
     {},
     {},
     true,
     {"Unit100--100_1-ESp.lin"},
     {"SweepMultiPointExporter"},
     L"linescan"},
    {"a line scan of snapshots",
     {},
     {},
     true,
     {"Unit100--100_1-ESp.lin"},
     {"SnapshotMultiPointExport"},
     L"linescan",
     true},
    {"a multipoint set of neither form: the unit's message",
     {},
     {L"Error when trying to export >/data/Unit100_0001.zelb<: Unsupported multipoint scan type."},
     true,
     {},
     {},
     L""},
    {"a throwing unit: its message, the later units written",
     {{Session::BTC_ESpRegion, L"xps", Unit::ThrowsBase}, {Session::BTC_ESpRegion}},
     {L"Error when trying to export >/data/Unit1_0001.zelb<: The stand-in refuses this unit."},
     true,
     {"Unit2--2_1-ESp.spe"},
     {"SweepExporter", "SweepExporter"}},
    {"a unit throwing another exception",
     {{Session::BTC_PathSpectroscopy, L"ixps", Unit::ThrowsOther}, {Session::BTC_ESpRegion}},
     {L"Unknown error when trying to export >/data/Unit1_0001.zelb<"},
     true,
     {"Unit2--2_1-ESp.spe"},
     {"SweepExporter", passes[0]}},
    {"a failing processor costs its image only",
     {{Session::BTC_ESpSEMSAM, L"sam_aes", Unit::FailingProcessor}, {Session::BTC_ESpSEMSAM, L"sam_aes"}},
     {L"Error when trying to export >/data/Unit1_0001.zelb<: The processor refuses this image."},
     true,
     {"Unit2--2_1-ESp_1.map"},
     {"MapsExporter set 0"}},
    {"a non-electron-spectroscopy path spectroscopy bricklet",
     {{Session::BTC_ESpRegion}, {Session::BTC_PathSpectroscopy, L"stm"}},
     {L"Data objects of unknown type are not handled!"},
     true,
     {"Unit1--1_1-ESp.spe"},
     {"SweepExporter"}},
};

// Directory iteration has no defined order, so the names are sorted to make them comparable with a
// fixed list.
std::vector<std::string> filesIn(const TemporaryFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each case gets its own session, folder and plug-in, so calls, files and failure sets can't carry
// over from one case to the next.
TEST(MultiPakOutDispatchTest, SelectionsMessagesResultsAndFiles)
{
    loginOnce();
    for (const DispatchCase& test : dispatchCases) {
        SCOPED_TRACE(test.name);
        FakeSession session;
        TemporaryFolder folder;
        DispatchPlugIn plugIn;
        std::vector<void*> bricklets;
        int run = 0;
        for (const Unit& unit : test.selection) {
            // Counted up before use, so that the first unit is number 1 as the expected names
            // require.
            ++run;
            void* bricklet = session.add(isCurve(unit.type) ? MultiPakDispatch::curveOf(unit.type, run)
                                                            : brickletOf(unit.type, run, unit.technique));
            bricklets.push_back(bricklet);
            if (unit.ending == Unit::ThrowsBase) {
                plugIn.failing.insert(bricklet);
            } else if (unit.ending == Unit::ThrowsOther) {
                plugIn.failingOutsideBase.insert(bricklet);
            } else if (unit.ending == Unit::FailingProcessor) {
                plugIn.failingProcessor.insert(bricklet);
            }
        }
        MultiPointRecords multiPoint;
        // In the cases with an empty selection these records are the only units; they reach the
        // export through the hook below and not through the session's selection.
        if (test.multiPoint != L"none") {
            multiPoint.add(session, test.snapshots ? Session::BTC_ESpSnapshotSequence : Session::BTC_ESpRegion,
                           test.multiPoint, 4);
        }
        // Called back during runExport. It captures by reference, so the records and the case must
        // still be alive then. The multipoint sets go in first, so a case's own edit would see
        // them too.
        plugIn.editGroups = [&](PlugIn::BrickletGroups& groups) {
            if (test.multiPoint != L"none") {
                multiPoint.fileInto(test.snapshots ? groups.snapshotMultiPointSets : groups.sweepMultiPointSets);
            }
            if (test.editGroups) {
                test.editGroups(groups);
            }
        };
        if (test.prepare) {
            test.prepare(plugIn);
        }
        // Left over on purpose: the exact comparison of messages below holds only if the export
        // clears older ones first, also when it ends in failure.
        session.addMessage(L"a message of an earlier export");
        EXPECT_EQ(plugIn.runExport(&session, folder.path().wstring(), session.selection()), test.result);
        EXPECT_THAT(session.getMessages(), ElementsAreArray(test.messages));
        EXPECT_THAT(filesIn(folder), ElementsAreArray(test.files));
        EXPECT_THAT(plugIn.calls, ElementsAreArray(test.calls));
        // Must hold after a failed export as well, since this line runs for the cases with result
        // false too.
        EXPECT_FALSE(plugIn.isRunning());
        const std::vector<int>& progress = session.getProgress();
        if (!test.progress.empty()) {
            EXPECT_THAT(progress, ElementsAreArray(test.progress));
        }
        // The general rules for progress, checked even where a case lists no values: it never
        // falls, starts at 0 and stays within 100. An empty record passes.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        if (!progress.empty()) {
            EXPECT_EQ(progress.front(), 0);
            EXPECT_LE(progress.back(), 100);
            // An export that was ended by an error may stop short of 100.
            if (test.result) {
                EXPECT_EQ(progress.back(), 100);
            }
        }
    }
}

// Tells exporters from units: one path spectroscopy unit takes five passes and so five exporters,
// and one multipoint set takes an exporter for each of its four points. In both cases the unit
// count stays 1.
TEST(MultiPakOutDispatchTest, EveryPassAndPointHasAFreshExporter)
{
    loginOnce();
    TemporaryFolder folder;
    {
        FakeSession session;
        DispatchPlugIn plugIn;
        session.add(brickletOf(Session::BTC_PathSpectroscopy, 1, L"ixps"));
        ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
        EXPECT_EQ(plugIn.exportersMade, 5);
        EXPECT_EQ(plugIn.getUnitCount(), 1);
    }
    DispatchPlugIn points;
    FakeSession pointSession;
    MultiPointRecords records;
    records.add(pointSession, Session::BTC_ESpRegion, L"multipoint", 4);
    // The session's selection is empty here, so the filed set is the only unit of this export.
    points.editGroups = [&](PlugIn::BrickletGroups& groups) { records.fileInto(groups.sweepMultiPointSets); };
    ASSERT_TRUE(points.runExport(&pointSession, folder.path().wstring(), pointSession.selection()));
    EXPECT_EQ(points.exportersMade, 4);
    EXPECT_EQ(points.getUnitCount(), 1);
}

// The overwrite setting while the object lives; afterwards the default again.
class ScopedOverwrite {
public:
    // Changes the setting for the whole process, not just for one plug-in.
    explicit ScopedOverwrite(bool value)
    {
        Base::Configuration::getInstance().setValue(PlugIn::MultiPakOut::overwriteKey, value);
    }
    // Being a destructor, it also runs when a failed ASSERT leaves the test early, so later tests
    // don't inherit the changed value.
    ~ScopedOverwrite() { Base::Configuration::getInstance().setValue(PlugIn::MultiPakOut::overwriteKey, true); }
    // A copy would reset the setting at the end of its own life, while the first object still
    // counts on it.
    ScopedOverwrite(const ScopedOverwrite&) = delete;
    ScopedOverwrite& operator=(const ScopedOverwrite&) = delete;
};

// Exports the same bricklet twice into one folder. The first run creates the file that the second,
// with overwriting off, must run into.
TEST(MultiPakOutDispatchTest, OverwriteSettingAndExistingFiles)
{
    loginOnce();
    FakeSession session;
    TemporaryFolder folder;
    session.add(brickletOf(Session::BTC_ESpRegion, 1));
    {
        DispatchPlugIn plugIn;
        ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
        EXPECT_TRUE(plugIn.isOverwriteEnabled());
        EXPECT_THAT(session.getMessages(), IsEmpty());
    }
    {
        // Without overwriting, the existing file stays and the unit says why.
        ScopedOverwrite overwrite(false);
        // Built after the setting has changed, so the new value is in force both at construction
        // and during the export.
        DispatchPlugIn plugIn;
        // Still true: a file that can't be created costs that unit only, not the export.
        ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
        EXPECT_FALSE(plugIn.isOverwriteEnabled());
        // An ASSERT, because the next check reads element 0. The text is compared by its start,
        // since what follows contains the path of the temporary folder.
        ASSERT_EQ(session.getMessages().size(), 1u);
        EXPECT_THAT(session.getMessages()[0],
                    testing::StartsWith(L"Error when trying to export >/data/Unit1_0001.zelb<: Unable to create "
                                        L"output file >"));
    }
}

// The refusal must come before any state is taken over: afterwards the plug-in holds neither
// session nor target folder and doesn't count as running.
TEST(MultiPakOutDispatchTest, ANullSessionIsRefusedBeforeAnything)
{
    DispatchPlugIn plugIn;
    LogCapture capture;
    EXPECT_EQ(thrownMessage([&] { plugIn.runExport(nullptr, L"/target", nullptr); }), L"Invalid session pointer.");
    EXPECT_EQ(plugIn.getSession(), nullptr);
    EXPECT_TRUE(plugIn.getTargetFolder().empty());
    EXPECT_FALSE(plugIn.isRunning());
}

TEST(MultiPakOutDispatchTest, RefusedBrickletsAreLoggedAtWarning)
{
    loginOnce();
    FakeSession session;
    TemporaryFolder folder;
    session.add(brickletOf(Session::BTC_2DESp, 1, L"ixps"));
    LogCapture capture;
    // Has to be set before the export, so that warnings of this package are captured while it
    // runs.
    capture.setLevel(Base::Errlog, ::getPackageName(), Base::Warning);
    // The plug-in class itself instead of the test's DispatchPlugIn, as no hook is needed for a
    // bricklet that gets refused.
    PlugIn::MultiPakOut plugIn;
    ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    const std::vector<std::string> logged = LogTexts::errlogged(capture);
    // The logged line is the session message with "Warning: " in front. Other lines may be logged
    // beside it, so only its presence is checked.
    EXPECT_THAT(
        logged,
        testing::Contains("Warning: Data object >/data/Unit1_0001.zelb" + Base::String(refusalEnd).getString(false)));
}

}  // namespace

namespace {

// The group name becomes part of the file name, so separators and ".." in it must not act as a
// path. The three names try forward slashes, backslashes and an absolute path.
TEST(MultiPakOutDispatchTest, AHostileGroupNameStaysOneFileInTheTargetFolder)
{
    loginOnce();
    TemporaryFolder outer;
    // Nested one level down so that a file which climbs out of the target still lands where the
    // search can find it: target/Unit1--1_1-a/../../escaped resolves to outer/escaped.
    const std::filesystem::path target = outer.path() / "target";
    std::filesystem::create_directories(target);
    for (const wchar_t* group : {L"a/../../escaped.Counts", L"x\\..\\..\\y.Counts", L"/etc/passwd"}) {
        SCOPED_TRACE(Base::String(group).getString(false));
        FakeSession session;
        FakeSession::Bricklet bricklet = brickletOf(Session::BTC_ESpRegion, 1);
        bricklet.channelGroup = group;
        session.add(bricklet);
        DispatchPlugIn plugIn;
        EXPECT_TRUE(plugIn.runExport(&session, target.wstring(), session.selection()));
        size_t inTarget = 0;
        // Searches from the outer folder and into subfolders, which reveals a file written above
        // the target as well as one in a folder made below it.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(outer.path())) {
            if (entry.is_regular_file()) {
                EXPECT_EQ(entry.path().parent_path(), target) << entry.path();
                ++inTarget;
            }
        }
        // Zero would mean that the unit was refused rather than renamed; the first session
        // message, if there is one, is then printed as the reason.
        EXPECT_EQ(inTarget, 1u)
            << Base::String(session.getMessages().empty() ? L"" : session.getMessages()[0]).getString(false);
        // Empties the target for the next name; otherwise the second round would count two files.
        for (const auto& entry : std::filesystem::directory_iterator(target)) {
            std::filesystem::remove_all(entry.path());
        }
    }
}

}  // namespace
