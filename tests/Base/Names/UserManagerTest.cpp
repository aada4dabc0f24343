/*
 * Checks logging in and out through the one shared UserManager and what its listeners are told.
 * The fixture registers a listener that turns each notification into a line of text, so a test can
 * compare the whole sequence. As the manager outlives each test, TearDown has to leave it without
 * the listener and without a user.
 */
#include "Base/Names/UserManager.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Base::String;
using Base::UserManager;

class RecordingListener : public Base::UserManagerListener {
public:
    void userLoggedIn(const Base::User& user) override { record(L"in:", user); }
    void userLoggedOut(const Base::User& user) override { record(L"out:", user); }

    std::vector<String> events;

private:
    void record(const wchar_t* what, const Base::User& user)
    {
        // The current user is read during the notification, which shows the order of the steps: a
        // login has already set the user when listeners hear of it, and a logout has already
        // cleared it.
        const Base::User* current = UserManager::getInstance().getCurrentUser();
        events.push_back(what + user.getName() + L" current=" + (current ? current->getName() : String(L"none")));
    }
};

class UserManagerTest : public ::testing::Test {
protected:
    void SetUp() override { UserManager::getInstance().addListener(m_listener); }
    void TearDown() override
    {
        // The listener is taken off first, so the closing logout no longer reaches it and the
        // manager is not left with a destroyed member.
        UserManager::getInstance().removeListener(m_listener);
        UserManager::getInstance().logout();
    }

    RecordingListener m_listener;
};

TEST_F(UserManagerTest, LoginLogoutSequence)
{
    UserManager& users = UserManager::getInstance();
    const String account = users.getUserAccountName();
    // A logout with nobody logged in does nothing and notifies no one.
    users.logout();
    EXPECT_TRUE(m_listener.events.empty());
    EXPECT_EQ(users.getCurrentUser(), nullptr);

    users.login(L"alice", L"secret");
    users.logout();
    users.login(L"bob", L"");
    ASSERT_NE(users.getCurrentUser(), nullptr);
    EXPECT_EQ(users.getCurrentUser()->getName(), L"bob");
    EXPECT_EQ(m_listener.events,
              (std::vector<String>{L"in:alice current=alice", L"out:alice current=none", L"in:bob current=bob"}));
    // The account name does not follow the logins.
    EXPECT_EQ(users.getUserAccountName(), account);
}

TEST_F(UserManagerTest, SecondLoginIsRefused)
{
    UserManager& users = UserManager::getInstance();
    // An empty name is accepted and counts as a user, so the next login is refused.
    users.login(L"", L"");
    ASSERT_NE(users.getCurrentUser(), nullptr);
    EXPECT_EQ(users.getCurrentUser()->getName(), L"");
    EXPECT_EQ(thrownMessage<Base::AlreadyLoggedInException>([&] { users.login(L"mallory", L""); }),
              L"A user is currently logged in. Logout first.");
    EXPECT_EQ(users.getCurrentUser()->getName(), L"");
    // The single event is the first login; the refused one told the listener nothing.
    EXPECT_EQ(m_listener.events.size(), 1u);
}

TEST_F(UserManagerTest, FailingListenerLeavesTheLoginDone)
{
    struct Failing : Base::UserManagerListener {
        void userLoggedIn(const Base::User&) override { throw Base::Exception(L"refused"); }
        void userLoggedOut(const Base::User&) override { }
    } failing;
    UserManager& users = UserManager::getInstance();
    users.addListener(failing);
    // The exception reaches the caller, yet the user stays logged in because it was set before the
    // listeners were called.
    EXPECT_THROW(users.login(L"carol", L""), Base::Exception);
    // This listener is a local object and must be removed before it goes out of scope.
    users.removeListener(failing);
    ASSERT_NE(users.getCurrentUser(), nullptr);
    EXPECT_EQ(users.getCurrentUser()->getName(), L"carol");
}

TEST(InvalidLoginExceptionTest, ReasonsAndTexts)
{
    const Base::InvalidLoginException user(Base::InvalidLoginException::InvalidUser);
    EXPECT_EQ(user.getMessage(), L"Login incorrect: Invalid User");
    EXPECT_EQ(user.getReason(), 1);
    const Base::InvalidLoginException password(Base::InvalidLoginException::InvalidPassword);
    // A copy must keep both the text and the reason.
    const Base::InvalidLoginException copy = password;
    EXPECT_EQ(copy.getMessage(), L"Login incorrect: Invalid Password");
    EXPECT_EQ(copy.getReason(), Base::InvalidLoginException::InvalidPassword);
}

}  // namespace
