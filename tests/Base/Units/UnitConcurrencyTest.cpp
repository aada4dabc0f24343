/*
 * Uses UnitManager from eight threads at once to show that it is built a single time and that
 * lookups and formatting do not disturb each other. A helper holds the threads at a start flag and
 * then lets them go together. One test races on the very first use in a child process and reports
 * through the exit code; the other repeats lookups and formatting on the finished manager.
 */
#include "Base/Units/UnitManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Base::String;
using Base::UnitManager;

constexpr int threadCount = 8;

// Runs body on several threads released at the same moment.
template <typename Body> void runTogether(Body body)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            // A thread reports ready and then spins, so that it is already running when go is set.
            // Without this, early threads could finish before late ones start, and nothing would
            // overlap.
            ++ready;
            while (!go.load()) {
                std::this_thread::yield();
            }
            body(t);
        });
    }
    while (ready.load() < threadCount) {
        std::this_thread::yield();
    }
    go = true;
    // Joining before the return keeps the captured locals and the body alive for as long as a
    // thread uses them.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Runs in a fresh process, so the manager and the prefix table are really built by the racing
// threads.
int raceOnFirstUse()
{
    std::atomic<const UnitManager*> seen[threadCount];
    std::atomic<int> failures{0};
    runTogether([&](int t) {
        const UnitManager& manager = UnitManager::getInstance();
        seen[t] = &manager;
        // Failures are counted because the parent process sees just the exit code: 1 for a wrong
        // text or symbol, 2 for a second manager, 3 for a wrong lookup key.
        if (UnitManager::unitPrefix(-6) != L"u" ||
            manager.getPreferredQuantityString(0.0015, L"m", false) != L"1.5 mm" ||
            manager.getUnit(L"kcts/s").symbol != L"kcts/s") {
            ++failures;
        }
    });
    for (int t = 1; t < threadCount; ++t) {
        if (seen[t] != seen[0]) {
            return 2;
        }
    }
    if (UnitManager::getInstance().getUnit(L"Angstrom").getLookupKey() != L"Angstrom") {
        return 3;
    }
    return failures.load() == 0 ? 0 : 1;
}

TEST(UnitConcurrencyDeathTest, ConcurrentFirstUseBuildsOneManager)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(raceOnFirstUse()), ::testing::ExitedWithCode(0), "");
}

TEST(UnitConcurrencyTest, ConcurrentLookupsAndFormattingAgree)
{
    const UnitManager& manager = UnitManager::getInstance();
    const std::vector<String> keys = manager.getKeys();
    std::atomic<int> failures{0};
    runTogether([&](int t) {
        for (int round = 0; round < 200; ++round) {
            for (const String& key : keys) {
                const Base::Unit& unit = manager.getUnit(key);
                if (unit.getLookupKey() != key) {
                    ++failures;
                }
            }
            // The texts differ by thread, so a result mixed up between threads is noticed. Thread
            // 1 formats 1500 * 2 = 3000 nm and expects 3.0 in micrometres. The list needs one
            // entry per thread.
            static const wchar_t* const expected[threadCount] = {L"1.5 \u00B5m",  L"3.0 \u00B5m", L"4.5 \u00B5m",
                                                                 L"6.0 \u00B5m",  L"7.5 \u00B5m", L"9.0 \u00B5m",
                                                                 L"10.5 \u00B5m", L"12.0 \u00B5m"};
            if (manager.getPreferredQuantityString(1500.0 * (t + 1), L"nm", true) != expected[t]) {
                ++failures;
            }
        }
    });
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
