// The session singleton, its life with the plug-ins, the login it makes, its messages and the plain
// names a host finds it by.
#include "Base/Names/UserManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"

#include "Support/PlugInInstallation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>

namespace {

using Kestrelle::Session;
using testing::ElementsAre;
using testing::IsEmpty;

class SessionSingletonTest : public testing::Test {
protected:
    SessionSingletonTest() { TestControl::clearJournal(); }

    PlugInInstallation m_installation;
};

TEST_F(SessionSingletonTest, LaterGetsShareTheSessionAndOnlyTheLastReleaseEndsIt)
{
    const std::string alpha = m_installation.install("Alpha");

    Session* first = getSessionObject(true);
    Session* second = getSessionObject(false);

    ASSERT_EQ(second, first);
    EXPECT_EQ(first->getPlugInModuleCount(), 1);
    TestControl::clearJournal();
    releaseSessionObject();
    EXPECT_THAT(TestControl::getJournal(), IsEmpty());
    EXPECT_TRUE(isModuleLoaded(alpha));
    EXPECT_EQ(first->getPlugInModuleCount(), 1);

    releaseSessionObject();
    EXPECT_THAT(TestControl::getJournal(), ElementsAre("Alpha finalize", "Alpha destroy"));
    EXPECT_FALSE(isModuleLoaded(alpha));
}

// The flag of the first get decides: a session made without plug-ins stays so.
TEST_F(SessionSingletonTest, TheFirstGetDecidesWhetherPlugInsAreLoaded)
{
    m_installation.install("Alpha");

    Session* session = getSession();
    EXPECT_EQ(getSessionObject(true), session);

    EXPECT_EQ(session->getPlugInModuleCount(), 0);
    EXPECT_THAT(session->getPlugInInfo(), IsEmpty());
    EXPECT_EQ(session->getPlugInPath(), L"");
    EXPECT_EQ(session->getDefaultExporter(), L"");
    EXPECT_FALSE(session->initiateExport(L"Alpha", L"/tmp", nullptr));
    EXPECT_THAT(TestControl::getJournal(), IsEmpty());
    releaseSessionObject();
    releaseSessionObject();
}

// A get after the end makes a new session, which discovers the plug-ins as they are now.
TEST_F(SessionSingletonTest, AGetAfterTheEndDiscoversThePlugInsAfresh)
{
    m_installation.install("Alpha");
    getSessionObject(true);
    releaseSessionObject();
    m_installation.install("Duduvarur");
    TestControl::clearJournal();

    Session* session = getSessionObject(true);

    EXPECT_EQ(session->getPlugInModuleCount(), 2);
    EXPECT_THAT(TestControl::getJournal(), testing::Contains("Alpha create"));
    releaseSessionObject();
}

// A release without a get lowers the count: the session a later get makes ends with its own release.
TEST_F(SessionSingletonTest, AReleaseWithoutAGetOnlyLowersTheCount)
{
    m_installation.install("Alpha");
    releaseSessionObject();

    getSessionObject(true);
    TestControl::clearJournal();
    releaseSessionObject();

    EXPECT_THAT(TestControl::getJournal(), ElementsAre("Alpha finalize", "Alpha destroy"));
}

// With one module that cannot be loaded, the new session holds exactly its one text; messages come
// back in the order added and are gone after clearing.
TEST_F(SessionSingletonTest, MessagesHoldTheLoadProblemsThenWhatWasAdded)
{
    m_installation.install("Alpha");
    const std::string junk = m_installation.addFile("junk.so", "no module");

    Session* session = getSessionObject(true);
    const std::wstring problem = L"Unable to load plug-in '" + std::wstring(junk.begin(), junk.end()) + L"'.";
    EXPECT_THAT(session->getMessages(), ElementsAre(problem));

    session->addMessage(L"first");
    session->addMessage(L"second");
    EXPECT_THAT(session->getMessages(), ElementsAre(problem, L"first", L"second"));
    session->clearMessages();
    EXPECT_THAT(session->getMessages(), IsEmpty());
    releaseSessionObject();
}

TEST_F(SessionSingletonTest, TheSessionLogsTheDefaultUserInOnlyWhenNobodyIs)
{
    Base::UserManager& users = Base::UserManager::getInstance();
    struct Case {
        const wchar_t* loggedIn;  // null: nobody
        const wchar_t* expected;
    };
    const Case cases[] = {{nullptr, L"default"}, {L"alice", L"alice"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        users.logout();
        if (c.loggedIn != nullptr) {
            users.login(c.loggedIn, L"");
        }
        getSession();
        ASSERT_NE(users.getCurrentUser(), nullptr);
        EXPECT_EQ(users.getCurrentUser()->getName(), Base::String(c.expected));
        releaseSessionObject();
    }
    users.logout();
}

TEST(SessionPlainNamesTest, HostsFindTheSessionByPlainNames)
{
    using Get = Session* (*)();
    using Release = void (*)();
    EXPECT_EQ(reinterpret_cast<Get>(::dlsym(RTLD_DEFAULT, "getSession")), &getSession);
    EXPECT_EQ(reinterpret_cast<Release>(::dlsym(RTLD_DEFAULT, "releaseSession")), &releaseSession);
}

// The end of a host: the session goes (its plug-ins finalized while the store and the pool still
// work), then the store is finalized (while the pool still works), then the pool is shut down. In a
// child, since the pool stays down for the rest of the process.
TEST(SessionShutdownDeathTest, ReleaseSessionEndsTheSessionThenTheStoreThenThePool)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlugInInstallation installation;
            installation.install("Alpha");
            struct NoWork : Base::Runnable {
                void run() override { }
            };
            const auto poolWorks = [] {
                NoWork work;
                std::unique_ptr<Base::ThreadPoolThreadWrapper> thread(
                    Base::ThreadPool::getInstance().getThread(0, &work, true));
                if (thread) {
                    thread->wait();
                }
                return thread != nullptr;
            };
            Store::ExpResultManager& results = Store::LoadManager::getInstance().getExperimentResults();
            struct StoreWatch : Store::ExpResultsListener {
                std::function<void()> onEvent;
                void expResultsChanged(const Store::ExpResultsEvent&) override { onEvent(); }
            } watch;
            std::vector<std::string> order;
            watch.onEvent = [&] {
                order.push_back(std::string("store changes, pool ") + (poolWorks() ? "works" : "down"));
            };
            getSessionObject(true);
            results.createExperimentResult(L"/results/a_0001.zelb");
            results.addListener(watch);
            TestControl::setProbe([&](const std::string& entry) {
                if (entry == "Alpha finalize") {
                    order.push_back("plug-in finalized, sets " + std::to_string(results.getExpResultCount(nullptr)) +
                                    ", pool " + (poolWorks() ? "works" : "down"));
                }
            });

            releaseSession();

            TestControl::setProbe(nullptr);
            order.push_back(std::string("after, sets ") + std::to_string(results.getExpResultCount(nullptr)) +
                            ", pool " + (poolWorks() ? "works" : "down"));
            results.removeListener(watch);
            for (const std::string& step : order) {
                std::fprintf(stderr, "%s\n", step.c_str());
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "^plug-in finalized, sets 1, pool works\n(store changes, pool works\n)+after, sets 0, pool down\n$");
}

}  // namespace
