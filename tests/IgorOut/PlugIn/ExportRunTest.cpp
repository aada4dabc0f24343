// The export run over fake-session selections: which bricklets it exports, which it refuses and how
// it tells, its progress, its result, and that it gives back every load and file whatever happens.
#include "IgorOut/IgorOutExportSupport.h"
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using IgorOutTests::ExportSession;
using IgorOutTests::listFiles;
using PlugIn::IgorOut;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Type = Kestrelle::Session::BrickletTypeCode;

// Runs the plug-in over selections of fake bricklets and checks what a caller can observe: the
// result, the progress values, the session's messages, the logged warnings and the files written.
// Bricklets are numbered by run cycle, which goes into their data file path and so lets a warning
// be traced to one of them. The table test covers refused kinds, and the others cover progress, a
// failure in mid-run and a null session. Log levels must be set after a first run, since reading
// the configuration changes them.
FakeSession::Bricklet makeOfType(Type type, int runCycle)
{
    FakeSession::Bricklet bricklet = IgorOutTests::makeCurve(type, 2, false, 2);
    bricklet.runCycle = runCycle;
    bricklet.dataFile = L"/data/Data_" + std::to_wstring(runCycle) + L".zelb";
    bricklet.instances[L"Spectroscopy"] = {L"Spectroscopy"};
    return bricklet;
}

// Rebuilds the path that makeOfType gives the bricklet of this run cycle, so the two must change
// together. The counter is the bracketed number at the end of the message.
std::string warningOf(int runCycle, int counter)
{
    return "Data object >/data/Data_" + std::to_string(runCycle) +
        ".zelb< could not be exported because its type is unsupported. [" + std::to_string(counter) + "]";
}

std::vector<std::string> getWarnings(const LogCapture& log)
{
    std::vector<std::string> warnings;
    for (const std::string& message : log.getErrlogMessages(Base::Warning)) {
        // Filtering by text keeps other warnings logged during the run out of the comparison; the
        // order of the rest is kept.
        if (message.find("could not be exported") != std::string::npos) {
            warnings.push_back(message);
        }
    }
    return warnings;
}

TEST(IgorOutExportRun, RefusedAndUnsupportedSelectionsAreCountedAndLogged)
{
    const std::wstring one = L"1 data object could not be exported because its type is unsupported.";
    const struct {
        const char* what;
        std::vector<Type> types;
        // True once something was exported, even if other members were refused. A selection with
        // nothing to export gives false, the empty one included.
        bool result;
        // Refused members do not count towards progress: one image beside two unsupported
        // bricklets reports just 0, and a run without exportable members reports nothing.
        std::vector<int> progress;
        // Three refused bricklets still give a single warning; the session message carries the
        // full count. The warning need not name the first refused one: for image, 2D ESp and ESp
        // image map it names run cycle 3, not 2.
        std::vector<std::string> warnings;
        std::vector<std::wstring> messages;
        size_t files;
    } cases[] = {
        {"one 2D ESp", {Type::BTC_2DESp}, false, {}, {warningOf(1, 1)}, {one}, 0},
        {"three 2D ESp",
         {Type::BTC_2DESp, Type::BTC_2DESp, Type::BTC_2DESp},
         false,
         {},
         {warningOf(1, 1)},
         {L"3 data objects could not be exported because their types are unsupported."},
         0},
        {"image and path spectroscopy",
         {Type::BTC_2DSPM, Type::BTC_PathSpectroscopy},
         true,
         {0},
         {warningOf(2, 1)},
         {one},
         1},
        {"all unsupported",
         {Type::BTC_ESpSEMSAM, Type::BTC_PathSpectroscopy, Type::BTC_Unset},
         false,
         {},
         {warningOf(1, 1)},
         {L"3 data objects could not be exported because their types are unsupported."},
         0},
        {"empty", {}, false, {}, {}, {}, 0},
        {"image, 2D ESp and ESp image map",
         {Type::BTC_2DSPM, Type::BTC_2DESp, Type::BTC_ESpImageMap},
         true,
         {0},
         {warningOf(3, 1)},
         {L"2 data objects could not be exported because their types are unsupported."},
         1},
    };
    // The first run reads the configuration, which sets the log levels it holds, and the error log
    // begins with its first message: both before the captures.
    {
        ExportSession session;
        // An empty selection exports nothing, so the folder does not have to exist.
        IgorOut().runExport(&session, L"/nonexistent", session.selection());
        LogCapture first;
        first.setLevel(Base::Errlog, getPackageName(), Base::Warning);
        BASE_ERRLOG(getPackageName(), Base::Warning, L"export run tests begin");
    }
    for (const auto& c : cases) {
        // Capture, session, folder and plug-in are new for each case, so messages and files of one
        // case cannot count in the next.
        LogCapture log;
        log.setLevel(Base::Errlog, getPackageName(), Base::Warning);
        ExportSession session;
        int runCycle = 0;
        for (const Type type : c.types) {
            // Numbering starts at 1 and follows the selection, so warningOf(2, 1) means the second
            // type in the list.
            FakeSession::Bricklet bricklet = makeOfType(type, ++runCycle);
            if (type == Type::BTC_2DSPM) {
                // makeOfType builds a curve, which does not suit an image. The replacement takes
                // over run cycle and data file to keep the numbering intact.
                FakeSession::Bricklet image = IgorOutTests::makeImage(2, false, 2, false, 4);
                image.runCycle = bricklet.runCycle;
                image.dataFile = bricklet.dataFile;
                bricklet = image;
            }
            session.add(bricklet);
        }
        // No expected list contains this text, so the run has to drop messages left from earlier,
        // even when it exports nothing.
        session.addMessage(L"from before the run");
        TemporaryFolder folder;
        auto plugIn = std::make_unique<IgorOut>();
        EXPECT_EQ(plugIn->runExport(&session, folder.path().wstring(), session.selection()), c.result) << c.what;
        EXPECT_THAT(session.getProgress(), ElementsAreArray(c.progress)) << c.what;
        EXPECT_THAT(getWarnings(log), ElementsAreArray(c.warnings)) << c.what;
        EXPECT_THAT(session.getRecordedMessages(), ElementsAreArray(c.messages)) << c.what;
        EXPECT_EQ(listFiles(folder.path()).size(), c.files) << c.what;
        EXPECT_FALSE(plugIn->isRunning());
        EXPECT_EQ(session.getOutstandingLoads(), 0) << c.what;
        EXPECT_EQ(session.getOpenFiles(), 0) << c.what;
    }
}

TEST(IgorOutExportRun, ProgressComesBeforeEachMemberAndNeverReachesTheEnd)
{
    ExportSession session;
    for (int i = 1; i <= 4; ++i) {
        FakeSession::Bricklet image = IgorOutTests::makeImage(2, false, 2, false, 4);
        // The run cycle is part of the file name. With equal ones the four images would share a
        // name and the file count below would fail.
        image.runCycle = i;
        session.add(image);
    }
    TemporaryFolder folder;
    auto plugIn = std::make_unique<IgorOut>();
    EXPECT_TRUE(plugIn->runExport(&session, folder.path().wstring(), session.selection()));
    // Each value is the share handled before a member starts: 0, 1, 2 and 3 of 4 give 0, 25, 50
    // and 75. 100 is not reported.
    EXPECT_THAT(session.getProgress(), ElementsAre(0, 25, 50, 75));
    // Both counts stay readable after the run has ended.
    EXPECT_EQ(plugIn->getTotalCount(), 4);
    EXPECT_EQ(plugIn->getHandledCount(), 4);
    EXPECT_EQ(listFiles(folder.path()).size(), 4u);
}

TEST(IgorOutExportRun, AFailureHalfWayEndsTheRunAndGivesEverythingBack)
{
    LogCapture log;
    ExportSession session;
    FakeSession::Bricklet first = IgorOutTests::makeImage(2, false, 2, false, 4);
    first.runCycle = 1;
    session.add(first);
    FakeSession::Bricklet second = first;
    second.runCycle = 2;
    // The handle is kept to make the conversion of this one bricklet fail, with a good image on
    // either side.
    void* failing = session.add(second);
    FakeSession::Bricklet third = first;
    third.runCycle = 3;
    session.add(third);
    // Placed after the failing image to show that unsupported members are still counted when the
    // run breaks off.
    session.add(makeOfType(Type::BTC_PathSpectroscopy, 4));
    session.failConversion(failing);
    TemporaryFolder folder;
    auto plugIn = std::make_unique<IgorOut>();
    EXPECT_FALSE(plugIn->runExport(&session, folder.path().wstring(), session.selection()));
    // The order is part of the check: first the failure, then the count of unsupported members.
    EXPECT_THAT(session.getRecordedMessages(),
                ElementsAre(L"Unknown error when exporting data!",
                            L"1 data object could not be exported because its type is unsupported."));
    // The first image is complete, the second left nothing, the third was not reached.
    EXPECT_THAT(listFiles(folder.path()), ElementsAre("Sample--1_1-Z_Forward_Up.ibw"));
    // The failing image was in work when the run ended, so these checks cover the release on the
    // error path.
    EXPECT_EQ(session.getOutstandingLoads(), 0);
    EXPECT_EQ(session.getOpenFiles(), 0);
    EXPECT_FALSE(plugIn->isRunning());
}

TEST(IgorOutExportRun, ANullSessionIsAnErrorThatChangesNothing)
{
    LogCapture log;
    auto plugIn = std::make_unique<IgorOut>();
    std::string text;
    try {
        // A null session leaves runExport as an exception, unlike a failing bricklet, which gives
        // false and a session message.
        plugIn->runExport(nullptr, L"/tmp", nullptr);
    } catch (const Base::Exception& exception) {
        text = Base::String(exception.getMessage()).getString(false);
    }
    // rfind from position 0 tests for a prefix. If nothing was thrown, text is empty and this
    // check fails. The line number that follows is not compared, so edits to the source do not
    // break the test.
    EXPECT_EQ(text.rfind("Invalid session file. - line ", 0), 0u) << text;
    EXPECT_NE(text.find(" in ExportRun.cpp"), std::string::npos) << text;
    // The very text of the exception must also be in the error log.
    EXPECT_THAT(log.getErrlogMessages(Base::Error), testing::Contains(text));
    EXPECT_FALSE(plugIn->isRunning());
}

}  // namespace
