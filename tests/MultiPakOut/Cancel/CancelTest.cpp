// A cancel from another thread while the MultiPak plug-in exports: the unit in progress ends, no unit
// starts after it, the refusals are still reported and the export succeeds. The caller of the cancel
// waits for the export to return, as the session's cancelExport does.
#include "Base/Names/UserManager.h"
#include "MultiPakOut/PlugIn/DispatchSupport.h"
#include "Support/ArrivalGate.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

using MultiPakDispatch::brickletOf;
using Session = Kestrelle::Session;

void loginOnce()
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
}

size_t countFiles(const TemporaryFolder& folder)
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()));
}

TEST(MultiPakOutCancel, NoUnitStartsAfterACancelAndTheRefusalsStillCome)
{
    loginOnce();
    FakeSession session;
    for (int run = 1; run <= 3; ++run) {
        session.add(brickletOf(Session::BTC_ESpRegion, run));
    }
    session.add(brickletOf(Session::BTC_2DESp, 4, L"ixps"));
    session.add(brickletOf(Session::BTC_PathSpectroscopy, 5, L"ixps"));
    session.add(brickletOf(Session::BTC_2DSPM, 6, L""));
    TemporaryFolder folder;
    MultiPakDispatch::DispatchPlugIn plugIn;
    // The first unit's exporter waits here until the test has cancelled.
    ArrivalGate gate;
    bool first = true;
    plugIn.onUnit = [&] {
        if (first) {
            first = false;
            gate.arriveAndWait();
        }
    };

    bool result = false;
    std::thread exporter([&] { result = plugIn.runExport(&session, folder.path().wstring(), session.selection()); });
    gate.waitForArrival();
    EXPECT_TRUE(plugIn.isRunning());
    std::thread canceller([&] {
        plugIn.cancel();
        gate.open();
    });
    canceller.join();
    exporter.join();

    EXPECT_TRUE(result);
    EXPECT_FALSE(plugIn.isRunning());
    // The unit in progress was written; the two sweep groups and the path spectroscopy never started.
    EXPECT_THAT(plugIn.calls, testing::ElementsAre("SweepExporter"));
    EXPECT_EQ(countFiles(folder), 1u);
    EXPECT_THAT(session.getMessages(),
                testing::ElementsAre(L"Data object >/data/Unit4_0001.zelb< could not be exported because its type is "
                                     L"unsupported.",
                                     L"Data objects of type '2D SPM' are not handled!"));
    const std::vector<int>& progress = session.getProgress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back(), 100);
}

TEST(MultiPakOutCancel, ACancelBeforeTheExportDoesNotStopIt)
{
    loginOnce();
    FakeSession session;
    session.add(brickletOf(Session::BTC_ESpRegion, 1));
    TemporaryFolder folder;
    MultiPakDispatch::DispatchPlugIn plugIn;
    plugIn.cancel();
    EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    EXPECT_EQ(countFiles(folder), 1u);
    EXPECT_EQ(session.getProgress().back(), 100);
}

}  // namespace
