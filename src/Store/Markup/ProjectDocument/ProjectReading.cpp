/*
 * Reads a project document into a Project by walking its DOM tree. XmlProjectReader::read opens
 * the document, has the factory make the project from the root's attributes, and visits a
 * ProjectNode for the root. Each node looks up the command registered for its tag; the command
 * checks attributes, calls setters on the project and visits the children itself where it has any
 * to read. The context travels in XmlProjectInfo, copied from node to node, so what a command sets
 * in it reaches only the elements below.
 */
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentReader.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/ProjectDocument/ProjectCommands.h"
#include "Store/Markup/ProjectDocument/ProjectNode.h"
#include "Store/Markup/ProjectDocument/WindowLayout.h"
#include "Store/Markup/ProjectDocument/XmlProjectReader.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Windows/BaseWindowDescriptionCommand.h"
#include "Store/Markup/Windows/WindowDescriptionNode.h"

#include "Base/Core/Exception.h"

#include <xercesc/dom/DOMElement.hpp>

#include <memory>

namespace Store {

XERCES_CPP_NAMESPACE_USE

namespace {

// The BPC prefix marks lines logged by the commands, XPR those logged by the reader itself.
constexpr CommandLog projectCommandLog(L"BPC:  ");
constexpr CommandLog projectReaderLog(L"XPR:  ");
const XmlReaderTexts projectReaderTexts{L"XPR:  ", L"project  definition file not found ", true};

using ProjectRegistry = CommandRegistry<BaseProjectCommand>;

// Maps a tag name to the command that handles it. One command object serves many elements of its
// tag, so what belongs to a single element goes into the node's info, not into the command. Tags
// inside a WindowDescription are not looked up here, since its children become nodes of another
// type.
ProjectRegistry initProjectCommands()
{
    ProjectRegistry registry;
    registry[L"Project"] = std::make_unique<ProjectCommand>();
    registry[L"ExperimentRef"] = std::make_unique<ExperimentRefCommand>();
    registry[L"ScriptURI"] = std::make_unique<ProjectScriptUriCommand>();
    registry[L"ProjectWindow"] = std::make_unique<ProjectWindowCommand>();
    registry[L"WindowDescription"] = std::make_unique<WindowDescriptionCommand>();
    registry[L"WindowSettings"] = std::make_unique<WindowSettingsCommand>();
    registry[L"WindowLayout"] = std::make_unique<WindowLayoutCommand>();
    registry[L"ActiveLayout"] = std::make_unique<ActiveLayoutCommand>();
    return registry;
}

}  // namespace

// The strings are copied, the pointers only borrowed: project and reader must outlive the info and
// its copies. A new info has no current layout.
XmlProjectInfo::XmlProjectInfo(Project* project, const Base::String& fileName, const Base::String& directory,
                               XmlProjectReader* reader)
    : m_project(project), m_fileName(fileName), m_directory(directory), m_reader(reader)
{
}

// The copy takes the current layout pointer along, which is how a WindowSettings element comes to
// know its WindowLayout.
XmlProjectInfo::XmlProjectInfo(const XmlProjectInfo& other) = default;
XmlProjectInfo& XmlProjectInfo::operator=(const XmlProjectInfo& other) = default;
XmlProjectInfo::~XmlProjectInfo() = default;

ProjectNode::ProjectNode(DOMElement* element, const XmlProjectInfo& info) : BaseNode(element), m_info(info)
{
}

// A tag without a command is only warned about; nothing here then visits its children, so whatever
// lies below it is passed over as well.
void ProjectNode::visit()
{
    if (!executeRegisteredCommand(getCommandRegistry(&initProjectCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag <" << getXmlTagName(getContext()) << L"> in XML file " << m_info.getFileName()
                              << L" is unknown by schema, or has no command assigned!");
    }
}

BaseProjectCommand::BaseProjectCommand() = default;
BaseProjectCommand::~BaseProjectCommand() = default;

// Only traces the tag. Derived commands that want this line in the log must call it themselves;
// ProjectCommand and ProjectWindowCommand do not.
void BaseProjectCommand::execute(ProjectNode& node)
{
    projectCommandLog.traceTag(node.getContext());
}

void BaseProjectCommand::warnAttribute(ProjectNode& node, const Base::String& attribute)
{
    projectCommandLog.warn(getAttributeWarningText(node.getContext(), node.getFileName(), attribute));
}

// Callers carry on as if this did not return: readRequired would otherwise hand back the empty
// value it has just refused.
void BaseProjectCommand::failAttribute(ProjectNode& node, const Base::String& attribute)
{
    projectCommandLog.fail(getAttributeErrorText(node.getContext(), node.getFileName(), attribute));
}

void BaseProjectCommand::traceAttribute(const Base::String& value, const Base::String& name)
{
    projectCommandLog.traceAttribute(value, name);
}

// The type of the info selects the type of the child nodes: this overload leads into window
// descriptions, the next one stays among project elements.
void BaseProjectCommand::visitChildren(DOMNodeList* children, const XmlWindowDescriptionInfo& info)
{
    visitChildElements<WindowDescriptionNode>(children, info);
}

void BaseProjectCommand::visitChildren(DOMNodeList* children, const XmlProjectInfo& info)
{
    visitChildElements<ProjectNode>(children, info);
}

// The test is on the text, not on a number it may stand for: "0" passes, an empty value fails.
Base::String BaseProjectCommand::readRequired(ProjectNode& node, const wchar_t* name)
{
    const Base::String value = getXmlAttribute(node.getContext(), name);
    if (value.empty()) {
        failAttribute(node, name);
    }
    traceAttribute(value, name);
    return value;
}

// The root's own attributes have already been used by XmlProjectReader::read to make the project,
// so only the children remain.
void ProjectCommand::execute(ProjectNode& node)
{
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

void ProjectScriptUriCommand::execute(ProjectNode& node)
{
    BaseProjectCommand::execute(node);
    node.getProject()->addScriptUri(readRequired(node, L"fileSpec"));
}

// Reads the referenced experiment document completely, with a nested reader, before the project
// document goes on. The reference is resolved against the file name and directory of the project
// document. The nested reader lives only as long as this call.
void ExperimentRefCommand::execute(ProjectNode& node)
{
    BaseProjectCommand::execute(node);
    const Base::String reference = readRequired(node, L"experimentURI");
    STORE_TRACE(Info, L"BPC:  " << traceRuleLine);
    const XmlProjectInfo& info = node.getInfo();
    const Base::String path =
        resolveDocumentReference(L"Experiments", info.getFileName(), info.getDirectory(), reference);
    // The info's way back to the project reader is needed here: the experiment is built with the
    // same factories and user message as the project.
    XmlProjectReader* projectReader = info.getReader();
    const std::unique_ptr<ExperimentReader> reader(ExperimentReaderFactory().createFileExperimentReader(
        path, projectReader->getUserMessage(), projectReader->getExperimentFactory(),
        projectReader->getExperimentStructureFactory(), projectReader->getViewSystemFactory()));
    // The experiment is added only after its read has returned, so a read that throws adds nothing
    // to the project.
    node.getProject()->addExperiment(reader->read(node.getProject()));
    STORE_TRACE(Info, L"BPC:  " << traceRuleLine);
    STORE_TRACE(Info, L"BPC:  Continue Parsing -> " << info.getFileName());
}

// Both attributes are read before either is set, so a missing name does not leave the project with
// a new icon alone.
void ProjectWindowCommand::execute(ProjectNode& node)
{
    const Base::String icon = readRequired(node, L"icon");
    const Base::String name = readRequired(node, L"name");
    node.getProject()->setProjectWindowIcon(icon);
    node.getProject()->setProjectWindowName(name);
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

// Changes over to the window description nodes. Their info gets the file name, the directory and
// the project, but neither the project reader nor a current layout.
void WindowDescriptionCommand::execute(ProjectNode& node)
{
    BaseProjectCommand::execute(node);
    const XmlWindowDescriptionInfo windowInfo(node.getFileName(), node.getFilePath(), node.getProject());
    visitChildren(node.getContext()->getChildNodes(), windowInfo);
}

void WindowLayoutCommand::execute(ProjectNode& node)
{
    BaseProjectCommand::execute(node);
    const Base::String name = readRequired(node, L"name");
    const Base::String type = readRequired(node, L"type");
    WindowLayout* layout = node.getProject()->createWindowLayout(name);
    if (layout == nullptr) {
        projectCommandLog.fail(L"Tag >" + getXmlTagName(node.getContext()) + L"< in XML file " + node.getFileName() +
                               L": the project made no window layout");
    }
    // Only the exact text "floating" makes the layout floating; "integrated", like other values,
    // gives false.
    layout->setFloating(type == L"floating");
    // Must come before the children are visited, since they copy this info. It changes this node's
    // copy alone, so the elements after the WindowLayout do not see the layout.
    node.getInfo().setCurrentWindowLayout(layout);
    visitChildren(node.getContext()->getChildNodes(), node.getInfo());
}

// Adds one window's place and size to the enclosing layout. With sizeX="640", sizeY="480",
// posX="0", posY="20" and neither optional attribute, the layout receives 640, 480, 0, 20, the
// text "visible" and an empty glue reference.
void WindowSettingsCommand::execute(ProjectNode& node)
{
    BaseProjectCommand::execute(node);
    const Base::String windowRef = readRequired(node, L"windowRef");
    const Base::String sizeX = readRequired(node, L"sizeX");
    const Base::String sizeY = readRequired(node, L"sizeY");
    const Base::String posX = readRequired(node, L"posX");
    const Base::String posY = readRequired(node, L"posY");
    Base::String visible = getXmlAttribute(node.getContext(), L"visible");
    if (visible.empty()) {
        visible = L"visible";
    }
    traceAttribute(visible, L"visible");
    const Base::String glue = getXmlAttribute(node.getContext(), L"glueParentWindowRef");
    if (!glue.empty()) {
        traceAttribute(glue, L"glueParentWindowRef");
    }
    // Null when no WindowLayout above has set it, as for a WindowSettings placed directly under
    // the root.
    WindowLayout* layout = node.getInfo().getCurrentWindowLayout();
    if (layout == nullptr) {
        projectCommandLog.fail(getMissingContextText(node.getContext(), node.getFileName(), L"WindowLayout"));
    }
    layout->addWindowSettings(windowRef, readWindowInteger(sizeX), readWindowInteger(sizeY), readWindowInteger(posX),
                              readWindowInteger(posY), visible, glue);
}

// Hands over the name alone; it is not compared here with the layouts read so far.
void ActiveLayoutCommand::execute(ProjectNode& node)
{
    BaseProjectCommand::execute(node);
    node.getProject()->setActiveLayout(readRequired(node, L"name"));
}

// Opens and checks nothing yet; read does that. The factories and the user message are borrowed
// and must live until reading is done.
XmlProjectReader::XmlProjectReader(const Base::String& fileName, Base::UserMessage* userMessage,
                                   ProjectFactory* projectFactory, ExperimentFactory* experimentFactory,
                                   ExperimentStructureFactory* structureFactory, ViewSystemFactory* viewSystemFactory)
    : m_fileName(fileName), m_userMessage(userMessage), m_projectFactory(projectFactory),
      m_experimentFactory(experimentFactory), m_structureFactory(structureFactory),
      m_viewSystemFactory(viewSystemFactory)
{
}

XmlProjectReader::~XmlProjectReader() = default;

Project* XmlProjectReader::read()
{
    // The view system factory is not part of this check; it is passed on to the experiment readers
    // as it is, even when null.
    if (m_projectFactory == nullptr || m_experimentFactory == nullptr || m_structureFactory == nullptr) {
        projectReaderLog.fail(L"Factories missing to read the project document " + m_fileName);
    }
    // Owns the DOM tree that root and the nodes point into, so it has to stay alive until the
    // visit is over.
    const XmlReaderDocument document(getFileName(), L"Projects", &SchemaStore::getProjectSchemaPath, projectReaderTexts,
                                     true);
    const Base::String& fileName = document.getFileName();
    DOMElement* root = document.getRootElement(L"Project",
                                               L"DO XMLfile " + fileName + L" and Schemafile " +
                                                   document.getSchemaPath() + L" exist?  Root seems empty!",
                                               projectReaderLog);
    STORE_TRACE(Info, L"XPR:  >" << getXmlTagName(root) << L"<");
    const Base::String name = getXmlAttribute(root, L"name");
    const Base::String version = getXmlAttribute(root, L"version");
    const Base::String description = getXmlAttribute(root, L"description");
    STORE_TRACE(Info, L"XPR:    nameID = " << name);
    STORE_TRACE(Info, L"XPR:    version = " << version);
    STORE_TRACE(Info, L"XPR:    description = " << description);
    STORE_TRACE(Info, L"XPR:    projectFile = " << fileName);
    // The project has to exist before the children are visited, because the commands store what
    // they read directly in it.
    Project* project = m_projectFactory->createProject(name, version, description, fileName);
    if (project == nullptr) {
        projectReaderLog.fail(L"No project made for XML file " + fileName);
    }
    // Replaces the context of an earlier read. It holds its own copies of file name and directory,
    // so it stays usable after the document is gone. The root node works on a copy, so a layout
    // set during the visit does not show up here.
    m_info = std::make_unique<XmlProjectInfo>(project, fileName, document.getDirectory(), this);
    ProjectNode node(root, *m_info);
    node.visit();
    return project;
}

}  // namespace Store
