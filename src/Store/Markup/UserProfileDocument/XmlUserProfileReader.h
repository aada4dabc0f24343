#ifndef STORE_XMLUSERPROFILEREADER_H
#define STORE_XMLUSERPROFILEREADER_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/UserProfileDocument/UserProfileDocuments.h"

#include <xercesc/dom/DOMNodeList.hpp>

#include <memory>

namespace Store {

class XmlUserProfileReader;

// The context in which the elements of a user-profile document are read; every node holds its own copy.
class XmlUserProfileInfo {
public:
    XmlUserProfileInfo(UserProfile* profile, const Base::String& fileName, const Base::String& directory,
                       XmlUserProfileReader* reader);
    XmlUserProfileInfo(const XmlUserProfileInfo& other);
    XmlUserProfileInfo& operator=(const XmlUserProfileInfo& other);
    virtual ~XmlUserProfileInfo();

    UserProfile* getUserProfile() const { return m_profile; }
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    XmlUserProfileReader* getReader() const { return m_reader; }

private:
    UserProfile* m_profile;
    Base::String m_fileName;
    Base::String m_directory;
    XmlUserProfileReader* m_reader;
};

class UserProfileNode : public BaseNode {
public:
    UserProfileNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlUserProfileInfo& info);

    void visit() override;

    UserProfile* getUserProfile() const { return m_info.getUserProfile(); }
    XmlUserProfileInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getFilePath() const { return m_info.getDirectory(); }

private:
    XmlUserProfileInfo m_info;
};

// The base of the commands that read the elements of a user-profile document.
class BaseUserProfileCommand {
public:
    BaseUserProfileCommand();
    BaseUserProfileCommand(const BaseUserProfileCommand&) = delete;
    BaseUserProfileCommand& operator=(const BaseUserProfileCommand&) = delete;
    virtual ~BaseUserProfileCommand();

    // Traces the element's name.
    virtual void execute(UserProfileNode& node);
    virtual void warnAttribute(UserProfileNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(UserProfileNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, const XmlUserProfileInfo& info);
};

class UserProfileCommand : public BaseUserProfileCommand {
public:
    void execute(UserProfileNode& node) override;
};

// Never traces or logs the key code.
class UserProfileUserCommand : public BaseUserProfileCommand {
public:
    void execute(UserProfileNode& node) override;
};

// Validates a user-profile document against its schema and reads it into a profile that its factory makes.
// A bare file name has no folder of its own and is refused.
class XmlUserProfileReader : public UserProfileReader {
public:
    XmlUserProfileReader(const Base::String& fileName, UserProfileFactory* profileFactory, UserFactory* userFactory);
    ~XmlUserProfileReader() override;

    XmlUserProfileReader(const XmlUserProfileReader&) = delete;
    XmlUserProfileReader& operator=(const XmlUserProfileReader&) = delete;

    UserProfile* read() override;
    Base::String getFileName() override { return m_fileName; }
    UserProfileFactory* getUserProfileFactory() override { return m_profileFactory; }
    UserFactory* getUserFactory() override { return m_userFactory; }
    // The context of the latest read, null before the first.
    virtual XmlUserProfileInfo* getUserProfileInfo() { return m_info.get(); }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    UserProfileFactory* m_profileFactory;
    UserFactory* m_userFactory;
    std::unique_ptr<XmlUserProfileInfo> m_info;
};

// Writes a user-profile document, readable and writable by its owner only.
class XmlUserProfileWriter : public UserProfileWriter {
public:
    XmlUserProfileWriter(const Base::String& fileName, UserProfile* profile);
    ~XmlUserProfileWriter() override;

    // Throws StoreException; the old document stays when it does.
    void write() override;
    UserProfile* getUserProfile() override { return m_profile; }
    Base::String& getFileName(Base::String& fileName) override;

private:
    Base::String m_fileName;
    UserProfile* m_profile;
};

}  // namespace Store

#endif
