// Loads through the session: the call returns when the load it started has ended, with what it
// loaded in the store, and tells a load that ended Aborted by false.
#include "Recordings.h"

#include "Store/Kestrelle/Loading/LoadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Recordings::SessionTest;
using Recordings::wide;

class LoadingTest : public SessionTest { };

TEST_F(LoadingTest, ReturnsWithEveryBrickletOfTheFolderOrOfTheFile)
{
    const Recordings::Recording& two = Recordings::twoChains();
    ASSERT_EQ(two.firstFiles.size(), 2u);
    EXPECT_TRUE(m_session->loadAllResultSets(wide(two.folder), false));
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(two.loadable()));

    EXPECT_TRUE(m_session->loadResultSet(wide(two.folder), wide(two.firstFiles.at(2)), false));
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(two.loadable(2)));
}

TEST_F(LoadingTest, AccumulativeKeepsTheEarlierSetsAndOtherwiseReplacesThem)
{
    const Recordings::Recording& one = Recordings::oneChain();
    const Recordings::Recording& two = Recordings::twoChains();
    ASSERT_TRUE(m_session->loadAllResultSets(wide(one.folder), false));
    ASSERT_TRUE(m_session->loadAllResultSets(wide(two.folder), true));
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(one.loadable() + two.loadable()));

    ASSERT_TRUE(m_session->loadAllResultSets(wide(one.folder), false));
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(one.loadable()));
}

TEST_F(LoadingTest, AFolderWithoutResultFilesReturnsAndErasingNothingDoesNothing)
{
    m_session->eraseResultSets();
    EXPECT_EQ(m_session->getBrickletCount(), 0);
    EXPECT_TRUE(m_session->loadAllResultSets(wide(Recordings::emptyFolder()), false));
    EXPECT_EQ(m_session->getBrickletCount(), 0);

    const Recordings::Recording& one = Recordings::oneChain();
    ASSERT_TRUE(m_session->loadAllResultSets(wide(one.folder), false));
    EXPECT_TRUE(m_session->loadAllResultSets(wide(Recordings::emptyFolder()), true));
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(one.loadable()));
    m_session->eraseResultSets();
    EXPECT_EQ(m_session->getBrickletCount(), 0);
}

// Cancels every load when it reports Loading, on the load's own thread (where a cancel only asks).
class CancellingListener : public Store::LoadStateListener {
public:
    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        if (event.getState() == Store::LoadState::ls_Loading) {
            Store::LoadManager::getInstance().cancelLoad();
        }
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent&) override { }
};

TEST_F(LoadingTest, ALoadThatEndsAbortedReturnsFalseAndTheNextOneLoads)
{
    const Recordings::Recording& two = Recordings::twoChains();
    CancellingListener cancelling;
    Store::LoadManager::getInstance().addListener(cancelling);
    const bool loaded = m_session->loadAllResultSets(wide(two.folder), false);
    Store::LoadManager::getInstance().removeListener(cancelling);
    EXPECT_FALSE(loaded);

    EXPECT_TRUE(m_session->loadAllResultSets(wide(two.folder), false));
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(two.loadable()));
}

// A load under way when the session starts its own is cancelled by that start; its Aborted does not
// end the session's wait, which returns with the session's load complete.
TEST_F(LoadingTest, TheAbortedOfALoadTheStartCancelsDoesNotEndTheWait)
{
    const Recordings::Recording& many = Recordings::manyChains();
    const Recordings::Recording& one = Recordings::oneChain();
    for (int round = 0; round < 3; ++round) {
        Store::LoadManager::getInstance().startLoadDirectory(Base::String(wide(many.folder)), false);
        EXPECT_TRUE(m_session->loadAllResultSets(wide(one.folder), false));
        EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(one.loadable())) << round;
    }
}

// Two callers at once: the second waits for the first, so that neither load cancels the other.
TEST_F(LoadingTest, ASecondCallerWaitsForTheFirst)
{
    const Recordings::Recording& one = Recordings::oneChain();
    const Recordings::Recording& two = Recordings::twoChains();
    std::atomic<bool> firstLoaded{false};
    std::thread first([&] { firstLoaded = m_session->loadAllResultSets(wide(one.folder), true); });
    const bool secondLoaded = m_session->loadAllResultSets(wide(two.folder), true);
    first.join();
    EXPECT_TRUE(firstLoaded);
    EXPECT_TRUE(secondLoaded);
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(one.loadable() + two.loadable()));
}

}  // namespace
