/*
 * Holds the current user of the process in one shared UserManager and tells its listeners about
 * each login and logout. The state is changed before the listeners are called, so a listener that
 * asks for the current user already sees the new situation.
 */
#include "Base/Names/UserManager.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Platform/System/Process.h"

namespace Base {

InvalidLoginException::InvalidLoginException(Reason reason)
    : Exception(reason == InvalidUser ? L"Login incorrect: Invalid User" : L"Login incorrect: Invalid Password"),
      m_reason(reason)
{
}

AlreadyLoggedInException::AlreadyLoggedInException() : Exception(L"A user is currently logged in. Logout first.")
{
}

UserManager& UserManager::getInstance()
{
    // Never destroyed: listeners may unregister while the process ends.
    static UserManager* instance = new UserManager();
    return *instance;
}

void UserManager::login(const String& userName, const String& /*password*/)
{
    BASE_TRACE(getPackageName(), Success, L"Trying to log in as " << userName);
    // Even the same name is refused; logout has to come first.
    if (m_currentUser) {
        throw AlreadyLoggedInException();
    }
    m_currentUser = std::make_unique<User>(userName);
    BASE_TRACE(getPackageName(), Success, L"Successfully logged in as " << userName);
    notifyListeners(&UserManagerListener::userLoggedIn, *m_currentUser);
}

void UserManager::logout()
{
    if (!m_currentUser) {
        return;
    }
    BASE_TRACE(getPackageName(), Success, L"Logging out " << m_currentUser->getName());
    // Copied because the reset destroys the held user, while the listeners still need to know who
    // left. Pointers obtained from getCurrentUser end with the reset too.
    const User leaving = *m_currentUser;
    m_currentUser.reset();
    notifyListeners(&UserManagerListener::userLoggedOut, leaving);
}

String UserManager::getUserAccountName() const
{
    return getUserLogonName();
}

}  // namespace Base
