/*
 * Reads and writes a session document, the XML that names a session's projects and the place of
 * its main window. Reading has the session factory make a session and then runs the command
 * registered for the root tag; that command visits the child elements, whose own commands fill the
 * session and read the project documents it names. The commands reach the session and the reader
 * through the XmlSessionInfo copied into each node, so both must outlive the visit. Writing takes
 * its data from the session, writes the project documents on the way and commits the session
 * document last.
 */
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/DocumentNamespace.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/ProjectDocument/ProjectDocuments.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/SessionDocument/XmlSessionReader.h"
#include "Store/Markup/Windows/BaseWindowDescriptionCommand.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <ostream>
#include <vector>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

constexpr CommandLog sessionCommandLog(L"BSC:  ");
constexpr CommandLog sessionReaderLog(L"XSR:  ");
// The last member makes a SAX failure reach the caller as StoreException, as the parser's XML and
// DOM failures do, so a caller need not tell the layers apart.
const XmlReaderTexts sessionReaderTexts{L"XSR:  ", L"session definition file not found ", true};

using SessionRegistry = CommandRegistry<BaseSessionCommand>;

// The keys are the tag names as the document spells them. A new element needs an entry here
// besides its command class; without one SessionNode::visit logs a warning and the element is not
// read.
SessionRegistry initSessionCommands()
{
    SessionRegistry registry;
    registry[L"Session"] = std::make_unique<SessionCommand>();
    registry[L"ProjectURI"] = std::make_unique<SessionProjectUriCommand>();
    registry[L"MainWindowSettings"] = std::make_unique<SessionMainWindowSettingsCommand>();
    return registry;
}

void sessionTrace(const wchar_t* element)
{
    STORE_TRACE(Info, L"XSW:  write <" << element << L">");
}

// Text is escaped because a quote or an ampersand in a session name would otherwise end the
// attribute early or make the document ill-formed. The attribute's name goes out as it is, so
// callers pass literals.
void sessionAttribute(std::ostream& out, const char* name, const Base::String& value)
{
    out << ' ' << name << "=\"" << escapeXmlAttribute(value) << '"';
}

// Digits and a minus sign need no escaping. The leading blank parts the attribute from what stands
// before it: xPos with -8 adds a blank and then xPos="-8".
void sessionAttribute(std::ostream& out, const char* name, int value)
{
    out << ' ' << name << "=\"" << value << '"';
}

}  // namespace

Session::Session() = default;
Session::Session(const Session&) = default;
Session& Session::operator=(const Session&) = default;
Session::~Session() = default;

SessionFactory::SessionFactory() = default;
SessionFactory::SessionFactory(const SessionFactory&) = default;
SessionFactory& SessionFactory::operator=(const SessionFactory&) = default;
SessionFactory::~SessionFactory() = default;

SessionReader::SessionReader() = default;
SessionReader::SessionReader(const SessionReader&) = default;
SessionReader& SessionReader::operator=(const SessionReader&) = default;
SessionReader::~SessionReader() = default;

SessionWriter::SessionWriter() = default;
SessionWriter::SessionWriter(const SessionWriter&) = default;
SessionWriter& SessionWriter::operator=(const SessionWriter&) = default;
SessionWriter::~SessionWriter() = default;

SessionReaderFactory::SessionReaderFactory() = default;
SessionReaderFactory::SessionReaderFactory(const SessionReaderFactory&) = default;
SessionReaderFactory& SessionReaderFactory::operator=(const SessionReaderFactory&) = default;
SessionReaderFactory::~SessionReaderFactory() = default;

// The factories are checked here, so that a missing one shows before any file is touched and not
// halfway through a read. A null userMessage passes, as it is merely handed on to the project
// readers.
SessionReader* SessionReaderFactory::createFileSessionReader(
    const Base::String& fileName, Base::UserMessage* userMessage, SessionFactory* sessionFactory,
    ProjectFactory* projectFactory, ExperimentFactory* experimentFactory, ExperimentStructureFactory* structureFactory,
    ViewSystemFactory* viewSystemFactory)
{
    if (sessionFactory == nullptr || projectFactory == nullptr || experimentFactory == nullptr ||
        structureFactory == nullptr || viewSystemFactory == nullptr) {
        throw Base::Exception(L"SessionReaderFactory: Missing Factory.");
    }
    // The reader keeps these pointers without owning what they point to, so the factories must
    // live until its last read() is done. The document itself is not opened before read().
    return new XmlSessionReader(fileName, userMessage, sessionFactory, projectFactory, experimentFactory,
                                structureFactory, viewSystemFactory);
}

SessionWriterFactory::SessionWriterFactory() = default;
SessionWriterFactory::SessionWriterFactory(const SessionWriterFactory&) = default;
SessionWriterFactory& SessionWriterFactory::operator=(const SessionWriterFactory&) = default;
SessionWriterFactory::~SessionWriterFactory() = default;

SessionWriter* SessionWriterFactory::createFileSessionWriter(const Base::String& fileName, Session* session)
{
    if (session == nullptr) {
        throw Base::Exception(L"Error writing session: No session specified");
    }
    // The writer borrows the session and asks it for its data only in write(), so changes made to
    // the session until then are written too.
    return new XmlSessionWriter(fileName, session);
}

// Session and reader are borrowed. Copying an info copies the two pointers, so the nodes of one
// read all fill the same session, and destroying an info deletes neither.
XmlSessionInfo::XmlSessionInfo(Session* session, const Base::String& fileName, const Base::String& directory,
                               XmlSessionReader* reader)
    : m_session(session), m_fileName(fileName), m_directory(directory), m_reader(reader)
{
}

XmlSessionInfo::XmlSessionInfo(const XmlSessionInfo& other) = default;
XmlSessionInfo& XmlSessionInfo::operator=(const XmlSessionInfo& other) = default;
XmlSessionInfo::~XmlSessionInfo() = default;

SessionNode::SessionNode(DOMElement* element, const XmlSessionInfo& info) : BaseNode(element), m_info(info)
{
}

// Only a command descends into an element's children, so an element without a command is skipped
// with everything below it, while the read goes on with the rest.
void SessionNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initSessionCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag <" << getXmlTagName(getContext()) << L"> in XML file " << m_info.getFileName()
                              << L" is unknown by schema, or has no command assigned!");
    }
}

BaseSessionCommand::BaseSessionCommand() = default;
BaseSessionCommand::~BaseSessionCommand() = default;

void BaseSessionCommand::execute(SessionNode& node)
{
    sessionCommandLog.traceTag(node.getContext());
}

void BaseSessionCommand::warnAttribute(SessionNode& node, const Base::String& attribute)
{
    sessionCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

void BaseSessionCommand::failAttribute(SessionNode& node, const Base::String& attribute)
{
    sessionCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseSessionCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    sessionCommandLog.traceAttribute(value, name);
}

void BaseSessionCommand::visitChildren(DOMNodeList* children, const XmlSessionInfo& info)
{
    visitChildElements<SessionNode>(children, info);
}

Base::String BaseSessionCommand::readRequired(SessionNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    // failAttribute does not return, so the value is not empty from here on. An override of it has
    // to keep to that by throwing.
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

// Reads no attribute: XmlSessionReader::read has already taken the name, which the factory needed
// to make the session, and has traced the root tag. Handing on this node's info gives the children
// the same session.
void SessionCommand::execute(SessionNode& node)
{
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void SessionProjectUriCommand::execute(SessionNode& node)
{
    BaseSessionCommand::execute(node);
    const Base::String reference = readRequired(node, L"fileSpec");
    STORE_TRACE(Info, L"BSC:  " << traceRuleLine);
    const XmlSessionInfo& info = node.getInfo();
    // The writer stores just the last piece of a project's path in fileSpec, so the session's file
    // name and directory go along to turn the reference into a path again.
    const Base::String path = resolveDocumentReference(L"Projects", info.getFileName(), info.getDirectory(), reference);
    XmlSessionReader* sessionReader = info.getReader();
    // The project reader works with the session reader's own factories and message sink, so the
    // caller's factories serve the whole tree of documents. It is deleted when this method ends,
    // while the project stays with the session.
    const std::unique_ptr<ProjectReader> reader(ProjectReaderFactory().createFileProjectReader(
        path, sessionReader->getUserMessage(), sessionReader->getProjectFactory(),
        sessionReader->getExperimentFactory(), sessionReader->getExperimentStructureFactory(),
        sessionReader->getViewSystemFactory()));
    // The project is read completely before addProject is called: a project document that fails
    // adds nothing, and its exception ends the session's read as well.
    node.getSession()->addProject(reader->read());
    STORE_TRACE(Info, L"BSC:  " << traceRuleLine);
    STORE_TRACE(Info, L"BSC:  Continue Parsing -> " << info.getFileName());
}

void SessionMainWindowSettingsCommand::execute(SessionNode& node)
{
    BaseSessionCommand::execute(node);
    // All four texts are fetched before the session is touched. If height is missing, the call
    // fails there and the session does not get the other three either.
    const Base::String xPos = readRequired(node, L"xPos");
    const Base::String yPos = readRequired(node, L"yPos");
    const Base::String width = readRequired(node, L"width");
    const Base::String height = readRequired(node, L"height");
    node.getSession()->setMainWindowSettings(readWindowInteger(xPos), readWindowInteger(yPos), readWindowInteger(width),
                                             readWindowInteger(height));
}

XmlSessionReader::XmlSessionReader(const Base::String& fileName, Base::UserMessage* userMessage,
                                   SessionFactory* sessionFactory, ProjectFactory* projectFactory,
                                   ExperimentFactory* experimentFactory, ExperimentStructureFactory* structureFactory,
                                   ViewSystemFactory* viewSystemFactory)
    : m_fileName(fileName), m_userMessage(userMessage), m_sessionFactory(sessionFactory),
      m_projectFactory(projectFactory), m_experimentFactory(experimentFactory), m_structureFactory(structureFactory),
      m_viewSystemFactory(viewSystemFactory)
{
}

XmlSessionReader::~XmlSessionReader() = default;

Session* XmlSessionReader::read()
{
    // Repeated from the factory method for a reader that was constructed directly. The view system
    // factory is not part of this test; it is just passed on to the project readers.
    if (m_sessionFactory == nullptr || m_projectFactory == nullptr || m_experimentFactory == nullptr ||
        m_structureFactory == nullptr) {
        sessionReaderLog.fail(L"Factories missing to read the session document " + m_fileName);
    }
    // The root element and the nodes made from it point into this document's DOM, so it has to
    // stay in scope until visit() has returned.
    const XmlReaderDocument document(getFileName(), L"Session", &SchemaStore::getSessionSchemaPath, sessionReaderTexts,
                                     true);
    // This is the completed path, unlike the reader's getFileName(). The session, the project
    // references and the messages below all work with it.
    const Base::String& fileName = document.getFileName();
    DOMElement* root = document.getRootElement(L"Session",
                                               L"DO XMLfile " + fileName + L" and Schemafile " +
                                                   document.getSchemaPath() + L" exist?  Root seems empty!",
                                               sessionReaderLog);
    STORE_TRACE(Info, L"XSR:  >" << getXmlTagName(root) << L"<");
    const Base::String name = getXmlAttribute(root, L"name");
    STORE_TRACE(Info, L"XSR:    nameID = " << name);
    STORE_TRACE(Info, L"XSR:    sessionFile = " << fileName);
    Session* session = m_sessionFactory->createSession(name, fileName);
    if (session == nullptr) {
        sessionReaderLog.fail(L"No session made for XML file " + fileName);
    }
    // Kept in the reader for getSessionInfo(); the node takes its own copy. A second read()
    // replaces the object, so a pointer obtained from getSessionInfo() does not outlast the next
    // read.
    m_info = std::make_unique<XmlSessionInfo>(session, fileName, document.getDirectory(), this);
    SessionNode node(root, *m_info);
    node.visit();
    return session;
}

XmlSessionWriter::XmlSessionWriter(const Base::String& fileName, Session* session)
    : m_fileName(fileName), m_session(session)
{
}

XmlSessionWriter::~XmlSessionWriter() = default;

Base::String& XmlSessionWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

// The session and its name are checked before the output file is made. Project documents are
// written during the loop, and nothing here takes them back if a later step fails.
void XmlSessionWriter::write()
{
    if (m_session == nullptr) {
        failLogged(L"Error writing session: No session specified");
    }
    // A bare name goes where a reader of the bare name looks for it.
    Base::String fileName = m_fileName;
    Base::String directory = Base::FileSpec(fileName).getPathName();
    // For a bare name such as desk.xml the directory is empty and gets the assigned one. The two
    // are joined without a separator, so the assigned directory must bring its own at the end. The
    // project targets below are resolved with the same directory.
    if (directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(L"Session", directory);
        fileName = directory + fileName;
    }
    Base::String name, second;
    m_session->getIdentity(name, second);
    if (name.empty()) {
        failLogged(L"Tag >Session< in XML file " + fileName + L" has no, empty, or wrong attribute name");
    }

    // The stream's content becomes the session document only with commit() at the end. An
    // exception on the way skips that call, and the old document stays.
    XmlOutputFile file(fileName);
    std::ostream& out = file.getStream();
    sessionTrace(L"Session");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << xmlLineEnd;
    out << "<Session";
    sessionAttribute(out, "xmlns", documentNamespaceUri);
    sessionAttribute(out, "xmlns:xsi", schemaInstanceNamespaceUri);
    sessionAttribute(out, "name", name);
    out << '>' << xmlLineEnd;

    sessionTrace(L"ProjectURI");
    std::vector<Project*> projects;
    m_session->getProjects(projects);
    // The list counts only when hasProjects() is not zero; otherwise it is ignored, even if
    // getProjects filled it.
    if (m_session->hasProjects() != 0) {
        for (Project* project : projects) {
            if (project == nullptr) {
                throw Base::Exception(L"Error in ProjectWriter: No Project!");
            }
            Base::String projectName, version, description, projectFile;
            project->getIdentity(projectName, version, description, projectFile);
            // The directory is dropped: data/lab/p.xml is stored as p.xml. The project is
            // therefore written to the target resolved below, which need not be the place it was
            // read from.
            const Base::String reference = getLastSlashPiece(projectFile);
            if (reference.empty()) {
                failLogged(L"Tag >ProjectURI< in XML file " + fileName +
                           L" has no, empty, or wrong attribute fileSpec");
            }
            out << "  <ProjectURI";
            sessionAttribute(out, "fileSpec", reference);
            out << "/>" << xmlLineEnd;
            const Base::String target = resolveDocumentTarget(L"Projects", fileName, directory, reference);
            // With equal paths the project would be written first and then overwritten by the
            // session's commit, so the write stops before the project's writer is made.
            if (target == fileName) {
                failLogged(L"Project " + projectName + L" would replace the session document " + fileName);
            }
            const std::unique_ptr<ProjectWriter> writer(
                ProjectWriterFactory().createFileProjectWriter(target, project));
            // Written ahead of the session's commit, so that a new session document does not name
            // a project whose writing failed.
            writer->write();
        }
    }

    sessionTrace(L"MainWindowSettings");
    // A value that the session leaves untouched is written as 0. The element is written in any
    // case, with the four attributes that SessionMainWindowSettingsCommand requires.
    int xPos = 0, yPos = 0, width = 0, height = 0;
    m_session->getMainWindowSettings(xPos, yPos, width, height);
    out << "  <MainWindowSettings";
    sessionAttribute(out, "xPos", xPos);
    sessionAttribute(out, "yPos", yPos);
    sessionAttribute(out, "width", width);
    sessionAttribute(out, "height", height);
    out << "/>" << xmlLineEnd;
    out << "</Session>" << xmlLineEnd;
    file.commit();
}

}  // namespace Store
