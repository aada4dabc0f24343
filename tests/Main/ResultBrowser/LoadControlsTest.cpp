// The status bar's load controls: the counts line and the progress of a running load.
#include "Main/ResultBrowser/LoadStateControl.h"
#include "Main/ResultBrowser/LoadStatisticsControl.h"

#include "Support/TestApplication.h"

#include <QEvent>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Every row gets a fresh control, so a count given as -1 has never been set rather than carried
// over from the row before.
TEST(LoadStatisticsControlTest, TheCountsLine)
{
    // Result sets, filtered result sets, bricklets, filtered bricklets; -1: not set.
    struct Case {
        std::vector<int> counts;
        std::string text;
    };
    // A filtered count shows only where it differs from its total: 2 of 5 is spelled out, 5 of 5
    // becomes plain "5 Result Sets". A count of exactly 1 takes the singular.
    const Case cases[] = {
        {{-1, -1, -1, -1}, ""},
        {{5, 5, 120, 120}, "5 Result Sets / 120 Objects"},
        {{5, 2, 120, 7}, "2 of 5 Result Sets / 7 of 120 Objects"},
        {{1, 1, 1, 1}, "1 Result Set / 1 Object"},
        {{0, 0, 0, 0}, "0 Result Sets / 0 Objects"},
        {{-1, 3, -1, -1}, "3 of "},
        {{-1, -1, 120, 7}, "7 of 120 Objects"},
        {{5, -1, -1, -1}, "5 Result Sets"},
        {{2, 2, -1, 0}, "2 Result Sets0 of "},
    };
    for (const Case& c : cases) {
        Main::LoadStatisticsControl control;
        // Zero is passed on like any other count; only -1 skips the setter. That keeps {0, 0, 0,
        // 0} with its text apart from the empty line of a control never told anything.
        const auto set = [](int count, void (Main::LoadStatisticsControl::*setter)(int), Main::LoadStatisticsControl& target) {
            if (count != -1) {
                (target.*setter)(count);
            }
        };
        set(c.counts[0], &Main::LoadStatisticsControl::setCntResultSets, control);
        set(c.counts[1], &Main::LoadStatisticsControl::setCntFilteredResultSets, control);
        set(c.counts[2], &Main::LoadStatisticsControl::setCntBricklets, control);
        set(c.counts[3], &Main::LoadStatisticsControl::setCntFilteredBricklets, control);
        EXPECT_EQ(control.getText().toStdString(), c.text) << testing::PrintToString(c.counts);
    }
}

// Walks one control through the states by number. 4 and 5 leave Cancel enabled; 6 and the states
// in the loop at the end disable it.
TEST(LoadStateControlTest, ProgressAndCancelFollowTheLoadState)
{
    Main::LoadStateControl control;
    // Found by object name, so renaming the child widget gives null here and the test stops before
    // using it.
    auto* bar = control.findChild<QProgressBar*>("ProgressBar");
    auto* cancel = control.findChild<QPushButton*>("Cancel");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(bar->isEnabled());

    control.slot_loadStateChanged(4, "Loading");
    EXPECT_TRUE(cancel->isEnabled());
    control.slot_resultSetCollectorProgess(3, 0, 10);
    EXPECT_EQ(bar->text().toStdString(), "3/10 Result Sets");
    // Only the low 32 bits of each value count.
    control.slot_resultSetCollectorProgess(0x100000004LL, 0x100000000LL, 0x100000008LL);
    // 0x100000004 keeps 4 and 0x100000008 keeps 8, hence "4/8".
    EXPECT_EQ(bar->text().toStdString(), "4/8 Result Sets");
    control.slot_loadStateChanged(5, "Paused");
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(bar->isEnabled());
    control.slot_loadStateChanged(6, "Done");
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(bar->isEnabled());
    // One below the minimum is where QProgressBar stands after a reset, with no progress shown.
    EXPECT_EQ(bar->value(), bar->minimum() - 1);
    for (int state : {0, 2, 3, 7}) {
        // Back to loading first: Cancel must be enabled again, or a state that left the button
        // untouched would pass.
        control.slot_loadStateChanged(4, "Loading");
        control.slot_loadStateChanged(state, "");
        EXPECT_FALSE(cancel->isEnabled()) << state;
    }
}

// A load of many chains reports its progress in bursts: the bar takes every value at once but is
// painted once after the burst, not once for each value.
TEST(LoadStateControlTest, ABurstOfProgressPaintsTheBarOnce)
{
    struct PaintCount : QObject {
        int count = 0;
        // Installed on the bar, this sees each event before the bar does. Returning false lets the
        // event through, so counting does not suppress the paint.
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    };
    Main::LoadStateControl control;
    auto* bar = control.findChild<QProgressBar*>("ProgressBar");
    ASSERT_NE(bar, nullptr);
    control.resize(400, 30);
    control.show();
    control.slot_loadStateChanged(4, "Loading");
    // The condition never holds, so events are served for the full 100 ms. Paints caused by
    // showing the window and by the state change are over before counting starts.
    TestApplication::serveUntil([] { return false; }, std::chrono::milliseconds(100));
    PaintCount paints;
    bar->installEventFilter(&paints);
    for (int finished = 1; finished <= 200; ++finished) {
        control.slot_resultSetCollectorProgess(finished, 0, 200);
    }
    EXPECT_EQ(bar->text().toStdString(), "200/200 Result Sets");
    // No events have been served since the burst began, so a paint counted here would have been
    // made directly inside a progress call.
    EXPECT_EQ(paints.count, 0);
    ASSERT_TRUE(TestApplication::serveUntil([&] { return paints.count > 0; }, std::chrono::seconds(10)));
    // Painting for each value would give about 200; a second paint is tolerated.
    EXPECT_LE(paints.count, 2);
}

}  // namespace
