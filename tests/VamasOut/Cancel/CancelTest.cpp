// A cancel from another thread while the VAMAS plug-in exports: the unit in progress ends, no unit
// starts after it, the refusals are still reported and the export succeeds. The caller of the cancel
// waits for the export to return, as the session's cancelExport does.
#include "Support/ArrivalGate.h"
#include "Support/TemporaryFolder.h"
#include "VamasOut/PlugIn/DispatchSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Session = Kestrelle::Session;
using VamasDispatch::brickletOf;

TEST(VamasOutCancel, NoUnitStartsAfterACancelAndTheRefusalsStillCome)
{
    FakeSession session;
    for (int run = 1; run <= 3; ++run) {
        session.add(brickletOf(Session::BTC_ESpSEMSAM, run, L"ixps"));
    }
    session.add(brickletOf(Session::BTC_2DESp, 4, L"ixps"));
    session.add(brickletOf(Session::BTC_PathSpectroscopy, 5, L"ixps"));
    session.add(brickletOf(Session::BTC_2DSPM, 6, L""));
    TemporaryFolder folder;
    VamasDispatch::DispatchPlugIn plugIn;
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
    // The unit in progress was written; the two maps and the path spectroscopy after it never started.
    EXPECT_THAT(plugIn.created, testing::ElementsAre("MapsExporter"));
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

TEST(VamasOutCancel, ACancelBeforeTheExportDoesNotStopIt)
{
    FakeSession session;
    session.add(brickletOf(Session::BTC_ESpSEMSAM, 1, L"ixps"));
    TemporaryFolder folder;
    VamasDispatch::DispatchPlugIn plugIn;
    plugIn.cancel();
    EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    EXPECT_EQ(countFiles(folder), 1u);
    EXPECT_EQ(session.getProgress().back(), 100);
}

}  // namespace
