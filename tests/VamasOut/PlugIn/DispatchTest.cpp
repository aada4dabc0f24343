// The export dispatch of the VAMAS plug-in: which units reach which exporter, what the session's
// message list says, which files are written, what the export returns and how progress runs.
#include "Base/Config/Configuration.h"
#include "Base/Core/PackageName.h"
#include "DispatchSupport.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;
using VamasDispatch::brickletOf;
using VamasDispatch::DispatchPlugIn;
using Session = Kestrelle::Session;

// One bricklet of a selection. The test numbers the units from 1 in the order they are listed, and
// those numbers appear in the expected messages as Unit1_0001, Unit2_0001 and so on.
struct Unit {
    Session::BrickletTypeCode type;
    // Part of what decides the exporter: path spectroscopy with ixps reaches PBMultiPointExport,
    // while with xps it is refused as an unknown type. Curve types drop this value, since curveOf
    // takes no technique.
    std::wstring technique;
    // How the stand-in exporter of this unit ends.
    enum Ending { Writes, ThrowsBase, ThrowsOther } ending = Writes;
};

// A selection and everything its export must leave behind. Messages and exporters are compared
// element by element, so their order counts; exporters follow the order in which units are
// visited, which can differ from the order of selection.
struct DispatchCase {
    const char* name;
    std::vector<Unit> selection;
    bool emptyFirstSweepGroup;
    std::vector<std::wstring> messages;
    // A unit that throws VamasOut_Exception costs its own file and a message but leaves this true.
    // It is false where the error ends the whole export, as with the empty sweep group or the
    // standard exception.
    bool result;
    size_t files;
    std::vector<std::string> exporters;
    // Whether the last progress value is 100 (every unit visited) and any was shown.
    bool complete;
    bool anyProgress;
};

// The overwrite setting while the object lives; afterwards the default again.
class ScopedOverwrite {
public:
    // Writes to the one configuration shared by the process, so the value also reaches plug-ins
    // that were made before this object.
    explicit ScopedOverwrite(bool value)
    {
        Base::Configuration::getInstance().setValue(PlugIn::VamasOut::overwriteKey, value);
    }
    ~ScopedOverwrite() { Base::Configuration::getInstance().setValue(PlugIn::VamasOut::overwriteKey, true); }
    // A copy would have its own destructor and could switch overwriting back on while the first
    // object still lives.
    ScopedOverwrite(const ScopedOverwrite&) = delete;
    ScopedOverwrite& operator=(const ScopedOverwrite&) = delete;
};

// These two strings must stay above dispatchCases: its initializer concatenates them, and objects
// at namespace scope in one source file are constructed in order of definition.
const std::wstring refusalEnd = L"< could not be exported because its type is unsupported.";
const std::wstring unitPrefix = L"Data object >/data/Unit";

// A curve bricklet with one axis. The axis length of 3 matches the three values in contents, so
// change both together.
FakeSession::Bricklet curveOf(Session::BrickletTypeCode type, int run)
{
    FakeSession::Bricklet bricklet = brickletOf(type, run, L"");
    bricklet.channel = L"I";
    bricklet.channelGroup = L"I(V)";
    bricklet.triggerAxis = L"V";
    Session::AxisDescriptor axis;
    axis.valueCount = 3;
    bricklet.axes[L"V"] = axis;
    bricklet.contents = {1, 2, 3};
    return bricklet;
}

// Chooses between curveOf and brickletOf when the selection is built. A new curve type used in
// dispatchCases has to be added here, or it is built without axis and data.
bool isCurve(Session::BrickletTypeCode type)
{
    return type == Session::BTC_SPMSpectroscopy || type == Session::BTC_ForceCurve ||
        type == Session::BTC_InterferometerCurve || type == Session::BTC_1DCurve;
}

const std::vector<DispatchCase> dispatchCases = {
    // Without a unit the refusals are still reported, so that an export that writes nothing says why.
    {"a selection of 2D SPM images only",
     {{Session::BTC_2DSPM, L""}},
     false,
     {L"Data objects of type '2D SPM' are not handled!"},
     true,
     0,
     {},
     false,
     false},
    {"a sweep group and three SPS curves",
     {{Session::BTC_ESpRegion, L"xps"},
      {Session::BTC_SPMSpectroscopy, L""},
      {Session::BTC_SPMSpectroscopy, L""},
      {Session::BTC_SPMSpectroscopy, L""}},
     false,
     {L"Data objects of type 'SPM Spectroscopy' are not handled!"},
     true,
     1,
     {"SweepExporter"},
     true,
     true},
    {"two 2D ESp bricklets",
     {{Session::BTC_2DESp, L"ixps"}, {Session::BTC_2DESp, L"ixps"}},
     false,
     {unitPrefix + L"1_0001.zelb" + refusalEnd, unitPrefix + L"2_0001.zelb" + refusalEnd},
     true,
     0,
     {},
     true,
     true},
    {"three curve kinds beside a map",
     {{Session::BTC_ESpSEMSAM, L"sam_aes"},
      {Session::BTC_ForceCurve, L""},
      {Session::BTC_InterferometerCurve, L""},
      {Session::BTC_1DCurve, L""}},
     false,
     {L"Data objects of type 'Curve' are not handled!"},
     true,
     1,
     {"MapsExporter"},
     true,
     true},
    {"a path spectroscopy bricklet of another technique beside an image map",
     {{Session::BTC_ESpImageMap, L"ixps"}, {Session::BTC_PathSpectroscopy, L"xps"}},
     false,
     {L"Data objects of unknown type are not handled!"},
     true,
     1,
     {"RawMapsExporter"},
     true,
     true},
    {"a map whose exporter throws, then more units",
     {{Session::BTC_ESpSEMSAM, L"ixps", Unit::ThrowsBase},
      {Session::BTC_ESpSEMSAM, L"ixps"},
      {Session::BTC_PathSpectroscopy, L"ixps"},
      {Session::BTC_RawPathSpectroscopy, L"ixps"},
      {Session::BTC_ESpSnapshotSequence, L"xps"}},
     false,
     {L"Error when trying to export >/data/Unit1_0001.zelb<: The stand-in refuses this unit."},
     true,
     4,
     {"SnapshotExporter", "MapsExporter", "MapsExporter", "PBMultiPointExport", "PBRawMultiPointExporter"},
     true,
     true},
    {"an empty sweep group",
     {{Session::BTC_ESpRegion, L"xps"}, {Session::BTC_ESpSEMSAM, L"ixps"}, {Session::BTC_2DSPM, L""}},
     true,
     {L"The following error has been encountered during export: No sweeps available."},
     false,
     0,
     {},
     false,
     true},
    {"an exporter that throws what is no system exception",
     {{Session::BTC_ESpSEMSAM, L"ixps", Unit::ThrowsOther}, {Session::BTC_ESpSEMSAM, L"ixps"}},
     false,
     {L"Unknown error when exporting data!"},
     false,
     0,
     {"MapsExporter"},
     false,
     true},
};

class VamasDispatchTest : public testing::TestWithParam<DispatchCase> { };

TEST_P(VamasDispatchTest, TheSelectionGivesItsMessagesResultAndFiles)
{
    const DispatchCase& c = GetParam();
    FakeSession session;
    DispatchPlugIn plugIn;
    plugIn.emptyFirstSweepGroup = c.emptyFirstSweepGroup;
    int run = 0;
    for (const Unit& unit : c.selection) {
        ++run;
        void* handle =
            session.add(isCurve(unit.type) ? curveOf(unit.type, run) : brickletOf(unit.type, run, unit.technique));
        if (unit.ending == Unit::ThrowsBase) {
            plugIn.failing.insert(handle);
        } else if (unit.ending == Unit::ThrowsOther) {
            plugIn.failingOutsideBase.insert(handle);
        }
    }
    // None of the cases expects this text, so the exact comparison of messages below also shows
    // that an export starts with an empty list.
    session.addMessage(L"left over from an earlier export");
    TemporaryFolder folder;
    LogCapture capture;
    // The level has to be set before the export runs, since the warnings are logged during it.
    capture.setLevel(Base::Errlog, ::getPackageName(), Base::Warning);

    const bool result = plugIn.runExport(&session, folder.path().wstring(), session.selection());

    EXPECT_EQ(result, c.result);
    EXPECT_THAT(session.getMessages(), ElementsAreArray(c.messages));
    EXPECT_THAT(plugIn.created, ElementsAreArray(c.exporters));
    EXPECT_EQ(countFiles(folder), c.files);
    // The hook saw each written file once, by its full path.
    ASSERT_EQ(plugIn.writtenFiles.size(), c.files);
    // Together with the equal counts above, existence and uniqueness show that the hook missed no
    // file: two files reported as one file twice would fail the count of 1.
    for (const std::wstring& file : plugIn.writtenFiles) {
        EXPECT_TRUE(std::filesystem::exists(Base::String(file).getString(false)))
            << Base::String(file).getString(false);
        EXPECT_EQ(std::count(plugIn.writtenFiles.begin(), plugIn.writtenFiles.end(), file), 1);
    }
    // Holds for the cases that end in an error too, so the running flag has to be reset on those
    // paths as well.
    EXPECT_FALSE(plugIn.isRunning());

    const std::vector<int>& progress = session.getProgress();
    if (!c.anyProgress) {
        EXPECT_THAT(progress, IsEmpty());
    } else {
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        // Repeated values are allowed, a step backwards is not.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_LE(progress.back(), 100);
        // Checks both directions: an export that was cut short must stop below 100, and one that
        // visited each unit must reach it. Refused units count as visited, so the two 2D ESp
        // bricklets reach 100 without a file.
        EXPECT_EQ(progress.back() == 100, c.complete);
    }

    // The refused 2D ESp bricklets are logged at Warning too; no other refusal is.
    std::vector<std::string> refusals;
    for (const std::wstring& message : c.messages) {
        // A search limited to position 0 tests for a prefix. The space and '>' after "object" keep
        // out the summary refusals, which begin with "Data objects of".
        if (message.rfind(L"Data object >", 0) == 0) {
            refusals.push_back(Base::String(message).getString(false));
        }
    }
    EXPECT_THAT(capture.getErrlogMessages(Base::Warning), ElementsAreArray(refusals));
}

INSTANTIATE_TEST_SUITE_P(Selections, VamasDispatchTest, testing::ValuesIn(dispatchCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite. "two 2D ESp
                             // bricklets" becomes two_2D_ESp_bricklets. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(VamasDispatch, ExportersReceiveTheOverwriteSettingAndAMissingKeyMeansOverwrite)
{
    FakeSession session;
    session.add(brickletOf(Session::BTC_ESpSEMSAM, 1, L"ixps"));
    TemporaryFolder folder;
    DispatchPlugIn plugIn;
    // This run sets no overwrite value itself; the one below repeats it into the same folder with
    // the setting off.
    EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    {
        ScopedOverwrite off(false);
        EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    }
    // Without overwriting, the second export finds the file of the first and writes nothing.
    EXPECT_THAT(plugIn.overwriteSeen, testing::ElementsAre(true, false));
    // The one message belongs to the second export, whose unit failed although runExport returned
    // true.
    ASSERT_EQ(session.getMessages().size(), 1u);
    EXPECT_THAT(session.getMessages()[0], testing::HasSubstr(L"Error when trying to export >/data/Unit1_0001.zelb<: "));
    EXPECT_EQ(countFiles(folder), 1u);
}

TEST(VamasDispatch, ANullSessionThrowsBeforeAnythingIsStored)
{
    DispatchPlugIn plugIn;
    const std::wstring message =
        thrownMessage<Base::Exception>([&] { plugIn.runExport(nullptr, L"/target", nullptr); });
    // Only the start and the end of the text are compared, so the line number between them may
    // change when the source is edited.
    EXPECT_EQ(message.rfind(L"Invalid session pointer. - line ", 0), 0u) << Base::String(message).getString(false);
    EXPECT_THAT(message, testing::EndsWith(L" in VamasOut.cpp"));
    // The target directory passed in was not empty, so finding it empty here shows that the check
    // of the session comes before either argument is stored.
    EXPECT_EQ(plugIn.getSession(), nullptr);
    EXPECT_TRUE(plugIn.getTargetDirectory().empty());
    EXPECT_FALSE(plugIn.isRunning());
}

}  // namespace
