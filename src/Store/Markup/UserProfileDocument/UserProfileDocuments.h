#ifndef STORE_USERPROFILEDOCUMENTS_H
#define STORE_USERPROFILEDOCUMENTS_H

#include "Base/Core/String.h"

#include <vector>

namespace Store {

// A registered user: account name, full name (may be empty) and key code, the user's credential.
class User {
public:
    User();
    User(const User& other);
    User& operator=(const User& other);
    virtual ~User();

    virtual void getUserData(Base::String& accountName, Base::String& realName, Base::String& keyCode) = 0;
};

// The registered users. Implemented by the library's users.
class UserProfile {
public:
    UserProfile();
    UserProfile(const UserProfile& other);
    UserProfile& operator=(const UserProfile& other);
    virtual ~UserProfile();

    // The user belongs to the profile from now on.
    virtual void addUser(User* user) = 0;
    // Not used by the documents.
    virtual void reservedProfileOperation() = 0;
    virtual void getUsers(std::vector<User*>& users) = 0;
    // Non-zero when there are users to write.
    virtual int getUserCount() = 0;
};

class UserProfileFactory {
public:
    UserProfileFactory();
    UserProfileFactory(const UserProfileFactory& other);
    UserProfileFactory& operator=(const UserProfileFactory& other);
    virtual ~UserProfileFactory();

    virtual UserProfile* createUserProfile(const Base::String& fileName) = 0;
};

class UserFactory {
public:
    UserFactory();
    UserFactory(const UserFactory& other);
    UserFactory& operator=(const UserFactory& other);
    virtual ~UserFactory();

    virtual User* createUser(const Base::String& accountName, const Base::String& realName,
                             const Base::String& keyCode) = 0;
};

class UserProfileReader {
public:
    UserProfileReader();
    UserProfileReader(const UserProfileReader& other);
    UserProfileReader& operator=(const UserProfileReader& other);
    virtual ~UserProfileReader();

    // The profile, owned by the caller.
    virtual UserProfile* read() = 0;
    virtual Base::String getFileName() = 0;
    virtual UserProfileFactory* getUserProfileFactory() = 0;
    virtual UserFactory* getUserFactory() = 0;
};

class UserProfileWriter {
public:
    UserProfileWriter();
    UserProfileWriter(const UserProfileWriter& other);
    UserProfileWriter& operator=(const UserProfileWriter& other);
    virtual ~UserProfileWriter();

    virtual void write() = 0;
    virtual UserProfile* getUserProfile() = 0;
    // Assigns the file name to fileName and returns it.
    virtual Base::String& getFileName(Base::String& fileName) = 0;
};

class UserProfileReaderFactory {
public:
    UserProfileReaderFactory();
    UserProfileReaderFactory(const UserProfileReaderFactory& other);
    UserProfileReaderFactory& operator=(const UserProfileReaderFactory& other);
    virtual ~UserProfileReaderFactory();

    // A null factory throws Base::Exception "UserProfileReaderFactory: Missing Factory.".
    virtual UserProfileReader* createFileUserProfileReader(const Base::String& fileName,
                                                           UserProfileFactory* profileFactory,
                                                           UserFactory* userFactory);
};

class UserProfileWriterFactory {
public:
    UserProfileWriterFactory();
    UserProfileWriterFactory(const UserProfileWriterFactory& other);
    UserProfileWriterFactory& operator=(const UserProfileWriterFactory& other);
    virtual ~UserProfileWriterFactory();

    // A null profile throws Base::Exception "Error in UserProfileWriter: No UserProfile!".
    virtual UserProfileWriter* createFileUserProfileWriter(const Base::String& fileName, UserProfile* profile);
};

}  // namespace Store

#endif
