// A bricklet that cannot be processed is reported in three steps: the trace with the source
// position, the error log with the short text, then the exception.
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"

#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"
#include "Support/FakeSession.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using Session = Kestrelle::Session;
using testing::ElementsAre;
using testing::MatchesRegex;

// Notes the package and text of every error-log message while it lives.
class PackageRecorder : public Base::LogMessageHandler {
public:
    // The log manager is handed the object itself, so the recorder must stay where it is while it
    // is registered.
    PackageRecorder() { Base::LogManager::getInstance().addHandler(Base::Error, *this); }
    // Has to happen before the members go, or the next error message would reach a destroyed
    // object.
    ~PackageRecorder() override { Base::LogManager::getInstance().removeHandler(*this); }

    void handleMessage(Base::LogMessage* message) override
    {
        // The lock keeps the list whole if a message arrives on another thread while a test reads
        // the entries.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copies both texts, so the entries do not depend on the message after the call. The form
        // is "package: text", as in "No package: Experiment type mismatch."
        m_entries.push_back(message->getModule().getString(false) + ": " + message->getMessage().getString(false));
    }
    // The recorder keeps its entries in memory, so it has no file name or date to give.
    Base::String getFileName() const override { return Base::String(); }
    Base::String getInitialDate() const override { return Base::String(); }

    std::vector<std::string> getEntries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returns a copy made under the lock, which a matcher can go through after the lock is
        // released.
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// The fixture's constructor runs before the test body, and so before the LogCapture that each body
// creates first. A login inside the body's read would switch the files under the capture.
class ErrorReportTest : public testing::Test {
protected:
    // A session logs a user in when nobody is, which switches the log files: done before the capture.
    ErrorReportTest()
    {
        // The user manager is shared by the tests of a run, so a user from an earlier test may
        // still be logged in.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }
};

TEST_F(ErrorReportTest, AnExperimentTypeMismatchIsTracedLoggedAndThrown)
{
    LogCapture capture;
    PackageRecorder packages;
    FakeSession session;
    FakeSession::Bricklet region;
    region.type = Session::BTC_ESpRegion;
    region.instances[L"Spectroscopy"] = {L"Spectro"};
    region.instances[L"LarkspanScanner"] = {L"Larkspan"};
    // "Area" begins with none of the letters M, S and L, so the read gets through the lookups and
    // fails at the scan type. The technique is left empty, which makes the Larkspan scanner the
    // one asked; the absent deflector is no failure.
    region.parameters[{L"Larkspan", L"Experiment_Type"}] = Session::Parameter{5, L"", L"Area"};
    void* handle = session.add(region);
    BrickletInfo info;

    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { info.readFromSession(&session, session.selection(), handle); }),
              L"Experiment type mismatch.");

    // The trace holds the error-log messages as well, after the trace's own.
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre(MatchesRegex("Error: Experiment_Type does not fit the type code\\. - line [0-9]+ in "
                                         "BrickletInfo\\.cpp"),
                            "Error: Experiment type mismatch."));
    // The error log gets the short text without the position, while the trace has a line of its
    // own with the reason and the place.
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Experiment type mismatch."));
    EXPECT_THAT(packages.getEntries(), ElementsAre("No package: Experiment type mismatch."));
}

TEST_F(ErrorReportTest, AMalformedMarkerIsTracedWithItsPosition)
{
    LogCapture capture;
    // The parser reports by itself, without a record or a session, in the same three steps.
    PlugIn::SupplementaryData data;
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { data.parse(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-fov(4)"); }),
              L"Invalid supplementary data.");
    // The pattern leaves the line number open, so edits to SupplementaryData.cpp do not break the
    // test, but the file name is fixed.
    EXPECT_THAT(LogTexts::traced(capture),
                ElementsAre(MatchesRegex("Error: Invalid supplementary data\\. - line [0-9]+ in SupplementaryData\\.cpp"),
                            "Error: Invalid supplementary data."));
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre("Error: Invalid supplementary data."));
}

// The failed element lookup logs its whole message, the data file's line included, in both.
TEST_F(ErrorReportTest, AFailedLookupLogsItsMessage)
{
    LogCapture capture;
    PackageRecorder packages;
    FakeSession session;
    FakeSession::Bricklet region;
    region.type = Session::BTC_ESpRegion;
    // No instances are set, so the required Spectroscopy lookup fails first. The file name is
    // needed for the second line of the message.
    region.dataFile = L"/data/Sample--3_2.Izelb";
    void* handle = session.add(region);
    BrickletInfo info;
    const std::wstring message =
        L"None or multiple Spectroscopy experiment element instances found.\nCannot export >/data/Sample--3_2.Izelb<.";
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { info.readFromSession(&session, session.selection(), handle); }),
              message);
    EXPECT_THAT(packages.getEntries(), ElementsAre("No package: " + Base::String(message).getString(false)));
    const std::vector<std::string> lines = capture.getTraceLines();
    std::string trace;
    // The message contains a line break and spreads over more than one trace line, so the lines
    // are joined before the search. The position follows the end of the message, after "<.", not
    // its first line.
    for (const std::string& line : lines) {
        trace += line + "\n";
    }
    EXPECT_THAT(trace, testing::HasSubstr("Cannot export >/data/Sample--3_2.Izelb<. - line "));
    EXPECT_THAT(trace, testing::HasSubstr(" in BrickletInfo.cpp"));
}

}  // namespace
