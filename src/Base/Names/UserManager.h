#ifndef BASE_USERMANAGER_H
#define BASE_USERMANAGER_H

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"
#include "Base/Threads/ObservedSubject.h"

#include <cstdint>
#include <memory>

namespace Base {

// A person working with the system, known by name only.
class User {
public:
    explicit User(const String& name) : m_name(name) { }

    String getName() const { return m_name; }

private:
    String m_name;
};

class UserManagerListener {
public:
    UserManagerListener() = default;
    UserManagerListener(const UserManagerListener&) { }
    UserManagerListener& operator=(const UserManagerListener&) { return *this; }
    virtual ~UserManagerListener() = default;

    virtual void userLoggedIn(const User& user) = 0;
    virtual void userLoggedOut(const User& user) = 0;
};

class InvalidLoginException : public Exception {
public:
    enum Reason : int32_t { InvalidPassword = 0, InvalidUser = 1 };

    explicit InvalidLoginException(Reason reason);

    Reason getReason() const { return m_reason; }

private:
    Reason m_reason;
};

class AlreadyLoggedInException : public Exception {
public:
    AlreadyLoggedInException();
};

// Who is logged in: one user at a time, announced to the listeners at login and logout.
// The login only names the user (for log files, folders and file names); it grants no rights,
// so no password is checked, kept or written anywhere.
class UserManager : public ObservedSubject<UserManagerListener, User> {
public:
    static UserManager& getInstance();

    const User* getCurrentUser() const { return m_currentUser.get(); }
    // Throws AlreadyLoggedInException while another user is logged in.
    void login(const String& userName, const String& password);
    void logout();
    // The operating-system account that runs the process.
    String getUserAccountName() const;

    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

private:
    UserManager() = default;

    std::unique_ptr<User> m_currentUser;
};

}  // namespace Base

#endif
