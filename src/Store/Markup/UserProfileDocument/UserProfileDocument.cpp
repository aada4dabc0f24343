#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/UserProfileDocument/XmlUserProfileReader.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include "Base/Core/Exception.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog userProfileCommandLog(L"BUPC: ");
constexpr CommandLog userProfileReaderLog(L"XUPR: ");
const XmlReaderTexts userProfileReaderTexts{L"XUPR: ", L"userProfile definition file not found ", true};

using UserProfileRegistry = CommandRegistry<BaseUserProfileCommand>;

UserProfileRegistry initUserProfileCommands()
{
    UserProfileRegistry registry;
    registry[L"UserProfile"] = std::make_unique<UserProfileCommand>();
    registry[L"User"] = std::make_unique<UserProfileUserCommand>();
    return registry;
}

void userProfileAttribute(std::string& out, const char* name, const Base::String& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendXmlAttribute(out, value);
    out += '"';
}

}  // namespace

User::User() = default;
User::User(const User&) = default;
User& User::operator=(const User&) = default;
User::~User() = default;

UserProfile::UserProfile() = default;
UserProfile::UserProfile(const UserProfile&) = default;
UserProfile& UserProfile::operator=(const UserProfile&) = default;
UserProfile::~UserProfile() = default;

UserProfileFactory::UserProfileFactory() = default;
UserProfileFactory::UserProfileFactory(const UserProfileFactory&) = default;
UserProfileFactory& UserProfileFactory::operator=(const UserProfileFactory&) = default;
UserProfileFactory::~UserProfileFactory() = default;

UserFactory::UserFactory() = default;
UserFactory::UserFactory(const UserFactory&) = default;
UserFactory& UserFactory::operator=(const UserFactory&) = default;
UserFactory::~UserFactory() = default;

UserProfileReader::UserProfileReader() = default;
UserProfileReader::UserProfileReader(const UserProfileReader&) = default;
UserProfileReader& UserProfileReader::operator=(const UserProfileReader&) = default;
UserProfileReader::~UserProfileReader() = default;

UserProfileWriter::UserProfileWriter() = default;
UserProfileWriter::UserProfileWriter(const UserProfileWriter&) = default;
UserProfileWriter& UserProfileWriter::operator=(const UserProfileWriter&) = default;
UserProfileWriter::~UserProfileWriter() = default;

UserProfileReaderFactory::UserProfileReaderFactory() = default;
UserProfileReaderFactory::UserProfileReaderFactory(const UserProfileReaderFactory&) = default;
UserProfileReaderFactory& UserProfileReaderFactory::operator=(const UserProfileReaderFactory&) = default;
UserProfileReaderFactory::~UserProfileReaderFactory() = default;

UserProfileReader* UserProfileReaderFactory::createFileUserProfileReader(const Base::String& fileName,
                                                                         UserProfileFactory* profileFactory,
                                                                         UserFactory* userFactory)
{
    if (profileFactory == nullptr || userFactory == nullptr) {
        throw Base::Exception(L"UserProfileReaderFactory: Missing Factory.");
    }
    return new XmlUserProfileReader(fileName, profileFactory, userFactory);
}

UserProfileWriterFactory::UserProfileWriterFactory() = default;
UserProfileWriterFactory::UserProfileWriterFactory(const UserProfileWriterFactory&) = default;
UserProfileWriterFactory& UserProfileWriterFactory::operator=(const UserProfileWriterFactory&) = default;
UserProfileWriterFactory::~UserProfileWriterFactory() = default;

UserProfileWriter* UserProfileWriterFactory::createFileUserProfileWriter(const Base::String& fileName,
                                                                         UserProfile* profile)
{
    if (profile == nullptr) {
        throw Base::Exception(L"Error in UserProfileWriter: No UserProfile!");
    }
    return new XmlUserProfileWriter(fileName, profile);
}

XmlUserProfileInfo::XmlUserProfileInfo(UserProfile* profile, const Base::String& fileName,
                                       const Base::String& directory, XmlUserProfileReader* reader)
    : m_profile(profile), m_fileName(fileName), m_directory(directory), m_reader(reader)
{
}

XmlUserProfileInfo::XmlUserProfileInfo(const XmlUserProfileInfo& other) = default;
XmlUserProfileInfo& XmlUserProfileInfo::operator=(const XmlUserProfileInfo& other) = default;
XmlUserProfileInfo::~XmlUserProfileInfo() = default;

UserProfileNode::UserProfileNode(DOMElement* element, const XmlUserProfileInfo& info) : BaseNode(element), m_info(info)
{
}

void UserProfileNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initUserProfileCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag <" << getXmlTagName(getContext()) << L"> in XML file " << m_info.getFileName()
                              << L" is unknown by schema, or has no command assigned!");
    }
}

BaseUserProfileCommand::BaseUserProfileCommand() = default;
BaseUserProfileCommand::~BaseUserProfileCommand() = default;

void BaseUserProfileCommand::execute(UserProfileNode& node)
{
    userProfileCommandLog.traceTag(node.getContext());
}

void BaseUserProfileCommand::warnAttribute(UserProfileNode& node, const Base::String& attribute)
{
    userProfileCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseUserProfileCommand::failAttribute(UserProfileNode& node, const Base::String& attribute)
{
    userProfileCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseUserProfileCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    userProfileCommandLog.traceAttribute(value, name);
}

void BaseUserProfileCommand::visitChildren(DOMNodeList* children, const XmlUserProfileInfo& info)
{
    visitChildElements<UserProfileNode>(children, info);
}

void UserProfileCommand::execute(UserProfileNode& node)
{
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void UserProfileUserCommand::execute(UserProfileNode& node)
{
    BaseUserProfileCommand::execute(node);
    const DOMElement* element = node.getContext();
    const Base::String accountName = getXmlAttribute(element, L"accountName");
    if (accountName.empty()) {
        failAttribute(node, L"accountName");
    }
    traceAttribute(accountName, L"accountName");
    const Base::String realName = getXmlAttribute(element, L"realName");
    if (!realName.empty()) {
        traceAttribute(realName, L"realName");
    }
    const Base::String keyCode = getXmlAttribute(element, L"keyCode");
    if (keyCode.empty()) {
        failAttribute(node, L"keyCode");
    }
    User* user = node.getInfo().getReader()->getUserFactory()->createUser(accountName, realName, keyCode);
    if (user == nullptr) {
        userProfileCommandLog.fail(L"Tag >User< in XML file " + node.getFileName() + L": the factory made no user");
    }
    node.getUserProfile()->addUser(user);
}

XmlUserProfileReader::XmlUserProfileReader(const Base::String& fileName, UserProfileFactory* profileFactory,
                                           UserFactory* userFactory)
    : m_fileName(fileName), m_profileFactory(profileFactory), m_userFactory(userFactory)
{
}

XmlUserProfileReader::~XmlUserProfileReader() = default;

UserProfile* XmlUserProfileReader::read()
{
    if (m_profileFactory == nullptr || m_userFactory == nullptr) {
        userProfileReaderLog.fail(L"Factories missing to read the user-profile document " + m_fileName);
    }
    const XmlReaderDocument document(getFileName(), L"UserProfile", &SchemaStore::getUserProfileSchemaPath,
                                     userProfileReaderTexts, true);
    const Base::String& fileName = document.getFileName();
    DOMElement* root = document.getRootElement(L"UserProfile",
                                               L"DO XMLfile " + fileName + L" and Schemafile " +
                                                   document.getSchemaPath() + L" exist?  Root seems empty!",
                                               userProfileReaderLog);
    STORE_TRACE(Info, L"XUPR:   userProfileFile = " << fileName);
    UserProfile* profile = m_profileFactory->createUserProfile(fileName);
    if (profile == nullptr) {
        userProfileReaderLog.fail(L"No user profile made for XML file " + fileName);
    }
    m_info = std::make_unique<XmlUserProfileInfo>(profile, fileName, document.getDirectory(), this);
    UserProfileNode node(root, *m_info);
    node.visit();
    return profile;
}

XmlUserProfileWriter::XmlUserProfileWriter(const Base::String& fileName, UserProfile* profile)
    : m_fileName(fileName), m_profile(profile)
{
}

XmlUserProfileWriter::~XmlUserProfileWriter() = default;

Base::String& XmlUserProfileWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

void XmlUserProfileWriter::write()
{
    if (m_profile == nullptr) {
        failLogged(L"Error in UserProfileWriter: No UserProfile!");
    }
    XmlOutputFile file(m_fileName);
    file.setOwnerOnly();
    STORE_TRACE(Info, L"XUPW: write <UserProfile>");
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += xmlLineEnd;
    out += "<UserProfile";
    userProfileAttribute(out, "xmlns", documentNamespaceUri);
    userProfileAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    out += '>';
    out += xmlLineEnd;
    STORE_TRACE(Info, L"XUPW: write <User>");
    std::vector<User*> users;
    m_profile->getUsers(users);
    if (m_profile->getUserCount() != 0) {
        for (User* user : users) {
            if (user == nullptr) {
                failLogged(L"No user to write to XML file " + m_fileName);
            }
            Base::String accountName, realName, keyCode;
            user->getUserData(accountName, realName, keyCode);
            // Refused here as the reader would refuse it; the key code itself is never part of a message.
            if (accountName.empty() || keyCode.empty()) {
                failLogged(L"Tag >User< in XML file " + m_fileName + L" has no, empty, or wrong attribute " +
                           (accountName.empty() ? L"accountName" : L"keyCode"));
            }
            out += "    <User";
            userProfileAttribute(out, "accountName", accountName);
            if (!realName.empty()) {
                userProfileAttribute(out, "realName", realName);
            }
            userProfileAttribute(out, "keyCode", keyCode);
            out += "/>";
            out += xmlLineEnd;
        }
    }
    out += "</UserProfile>";
    out += xmlLineEnd;
    file.getStream() << out;
    file.commit();
}

}  // namespace Store
