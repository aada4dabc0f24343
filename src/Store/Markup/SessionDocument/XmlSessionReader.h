#ifndef STORE_XMLSESSIONREADER_H
#define STORE_XMLSESSIONREADER_H

#include "Store/Markup/Commands/BaseNode.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/SessionDocument/SessionDocuments.h"

#include <xercesc/dom/DOMNodeList.hpp>

#include <memory>

namespace Store {

class XmlSessionReader;

// The context in which the elements of a session document are read; every node holds its own copy.
class XmlSessionInfo {
public:
    XmlSessionInfo(Session* session, const Base::String& fileName, const Base::String& directory,
                   XmlSessionReader* reader);
    XmlSessionInfo(const XmlSessionInfo& other);
    XmlSessionInfo& operator=(const XmlSessionInfo& other);
    virtual ~XmlSessionInfo();

    Session* getSession() const { return m_session; }
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    XmlSessionReader* getReader() const { return m_reader; }

private:
    Session* m_session;
    Base::String m_fileName;
    Base::String m_directory;
    XmlSessionReader* m_reader;
};

// An element of a session document with its own copy of the reading context.
class SessionNode : public BaseNode {
public:
    SessionNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlSessionInfo& info);

    void visit() override;

    Session* getSession() const { return m_info.getSession(); }
    XmlSessionInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.getFileName(); }
    Base::String getFilePath() const { return m_info.getDirectory(); }

private:
    XmlSessionInfo m_info;
};

// The base of the commands that read the elements of a session document into the session.
class BaseSessionCommand {
public:
    BaseSessionCommand();
    BaseSessionCommand(const BaseSessionCommand&) = delete;
    BaseSessionCommand& operator=(const BaseSessionCommand&) = delete;
    virtual ~BaseSessionCommand();

    // Traces the element's name.
    virtual void execute(SessionNode& node);
    virtual void warnAttribute(SessionNode& node, const Base::String& attribute);
    [[noreturn]] virtual void failAttribute(SessionNode& node, const Base::String& attribute);
    virtual void traceAttribute(const Base::String& value, const Base::String& name);
    virtual void visitChildren(XERCES_CPP_NAMESPACE::DOMNodeList* children, const XmlSessionInfo& info);

protected:
    // The attribute's text; an absent or empty one fails, one that is there is traced.
    Base::String readRequired(SessionNode& node, const wchar_t* name);
};

class SessionCommand : public BaseSessionCommand {
public:
    void execute(SessionNode& node) override;
};

class SessionProjectUriCommand : public BaseSessionCommand {
public:
    void execute(SessionNode& node) override;
};

class SessionMainWindowSettingsCommand : public BaseSessionCommand {
public:
    void execute(SessionNode& node) override;
};

// Validates a session document against its schema and reads it, with the project documents it names,
// into a session that its factory makes.
class XmlSessionReader : public SessionReader {
public:
    XmlSessionReader(const Base::String& fileName, Base::UserMessage* userMessage, SessionFactory* sessionFactory,
                     ProjectFactory* projectFactory, ExperimentFactory* experimentFactory,
                     ExperimentStructureFactory* structureFactory, ViewSystemFactory* viewSystemFactory);
    ~XmlSessionReader() override;

    XmlSessionReader(const XmlSessionReader&) = delete;
    XmlSessionReader& operator=(const XmlSessionReader&) = delete;

    // Throws StoreException, XmlReadException, the exceptions of the values and whatever the model throws.
    Session* read() override;
    // The name as given, not the completed path.
    Base::String getFileName() override { return m_fileName; }
    SessionFactory* getSessionFactory() override { return m_sessionFactory; }
    ProjectFactory* getProjectFactory() override { return m_projectFactory; }
    ExperimentFactory* getExperimentFactory() override { return m_experimentFactory; }
    ExperimentStructureFactory* getExperimentStructureFactory() override { return m_structureFactory; }
    ViewSystemFactory* getViewSystemFactory() override { return m_viewSystemFactory; }
    Base::UserMessage* getUserMessage() override { return m_userMessage; }
    // The context of the latest read, null before the first.
    virtual XmlSessionInfo* getSessionInfo() { return m_info.get(); }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    Base::UserMessage* m_userMessage;
    SessionFactory* m_sessionFactory;
    ProjectFactory* m_projectFactory;
    ExperimentFactory* m_experimentFactory;
    ExperimentStructureFactory* m_structureFactory;
    ViewSystemFactory* m_viewSystemFactory;
    std::unique_ptr<XmlSessionInfo> m_info;
};

// Writes a session document; each project document is written where the session's reader will look for
// it, and the session document is replaced last.
class XmlSessionWriter : public SessionWriter {
public:
    XmlSessionWriter(const Base::String& fileName, Session* session);
    ~XmlSessionWriter() override;

    // Throws StoreException; the old document stays when it does.
    void write() override;
    Session* getSession() override { return m_session; }
    Base::String& getFileName(Base::String& fileName) override;

private:
    Base::String m_fileName;
    Session* m_session;
};

}  // namespace Store

#endif
