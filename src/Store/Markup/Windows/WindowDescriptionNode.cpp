/*
 * Connects the elements of a window description to their commands and carries the context these
 * work in. A node is built either from the description info, for a Window or WindowGroup, or from
 * a window info, for what lies inside a Window; a flag records which, and the two getters throw
 * when asked for the wrong kind. Visiting a node looks its tag up in the registry and runs the
 * command, which reads its context back from the node and may visit the children with a new one.
 */
#include "Store/Markup/Windows/WindowDescriptionNode.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Commands/CommandRegistry.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Windows/GuiElements.h"
#include "Store/Markup/Windows/WindowDescriptionCommands.h"

#include <memory>

namespace Store {

namespace {

using WindowDescriptionRegistry = CommandRegistry<BaseWindowDescriptionCommand>;

// Maps tag names to commands. The names must match the document's tags, and the writer's start
// tags have to agree with them for a saved description to be read again.
WindowDescriptionRegistry initWindowDescriptionCommands()
{
    WindowDescriptionRegistry registry;
    registry[L"WindowGroup"] = std::make_unique<WindowGroupCommand>();
    registry[L"Window"] = std::make_unique<WindowCommand>();
    registry[L"Layout"] = std::make_unique<LayoutCommand>();
    registry[L"GridSpecification"] = std::make_unique<GridSpecificationCommand>();
    registry[L"BoxSpecification"] = std::make_unique<BoxSpecificationCommand>();
    registry[L"Panel"] = std::make_unique<PanelCommand>();
    registry[L"Stretch"] = std::make_unique<StretchCommand>();
    registry[L"GuiContainer"] = std::make_unique<GuiContainerCommand>();
    registry[L"LayoutInfo"] = std::make_unique<LayoutInfoCommand>();
    registry[L"SizePolicy"] = std::make_unique<SizePolicyCommand>();
    registry[L"Alignment"] = std::make_unique<AlignmentCommand>();
    registry[L"GridPosition"] = std::make_unique<GridPositionCommand>();
    registry[L"BoxPosition"] = std::make_unique<BoxPositionCommand>();
    return registry;
}

}  // namespace

// Owner and experiment are the same object here; the project stays null.
XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory,
                                                   Experiment* experiment)
    : m_owner(experiment), m_experiment(experiment), m_project(nullptr), m_ownerIsExperiment(true),
      m_fileName(fileName), m_directory(directory)
{
}

// The counterpart for a project: the experiment stays null and the flag is false.
XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory,
                                                   Project* project)
    : m_owner(project), m_experiment(nullptr), m_project(project), m_ownerIsExperiment(false), m_fileName(fileName),
      m_directory(directory)
{
}

XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const XmlWindowDescriptionInfo& other) = default;
XmlWindowDescriptionInfo& XmlWindowDescriptionInfo::operator=(const XmlWindowDescriptionInfo& other) = default;
XmlWindowDescriptionInfo::~XmlWindowDescriptionInfo() = default;

// Keeps plain pointers and deletes none of them; copies share the same targets, which must outlive
// them.
XmlWindowInfo::XmlWindowInfo(const XmlWindowDescriptionInfo* descriptionInfo, GuiContainer* container, Panel* panel)
    : m_descriptionInfo(descriptionInfo), m_container(container), m_panel(panel)
{
}

XmlWindowInfo::XmlWindowInfo(const XmlWindowInfo& other) = default;
XmlWindowInfo& XmlWindowInfo::operator=(const XmlWindowInfo& other) = default;
XmlWindowInfo::~XmlWindowInfo() = default;

// The window info is filled with nulls only to have a value; getWindowInfo refuses to return it.
WindowDescriptionNode::WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                             const XmlWindowDescriptionInfo& info)
    : BaseNode(element), m_descriptionInfo(info), m_windowInfo(nullptr, nullptr, nullptr), m_hasWindowInfo(false)
{
}

// The description info of the window info must not be null, as it is dereferenced and copied here.
// The copy lets getFileName work for both kinds of node.
WindowDescriptionNode::WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlWindowInfo& windowInfo)
    : BaseNode(element), m_descriptionInfo(*windowInfo.getDescriptionInfo()), m_windowInfo(windowInfo),
      m_hasWindowInfo(true)
{
}

const XmlWindowDescriptionInfo& WindowDescriptionNode::getDescriptionInfo() const
{
    if (m_hasWindowInfo) {
        throw Base::Exception(L"No Access to XmlWindowDescriptionInfo in a WindowNode");
    }
    return m_descriptionInfo;
}

const XmlWindowInfo& WindowDescriptionNode::getWindowInfo() const
{
    if (!m_hasWindowInfo) {
        throw Base::Exception(L"No Access to XmlWindowInfo in a WindowDescriptionNode");
    }
    return m_windowInfo;
}

// Needs no check of the flag: a node built from the description info holds two nulls and gets
// null. The container is asked first, so it would win if both were set.
BasicGuiElement* WindowDescriptionNode::getCurrentElement() const
{
    if (m_windowInfo.getContainer() != nullptr) {
        return m_windowInfo.getContainer();
    }
    if (m_windowInfo.getPanel() != nullptr) {
        return m_windowInfo.getPanel();
    }
    return nullptr;
}

void WindowDescriptionNode::visit()
{
    // An unknown tag gives a warning, not an error. Reading goes on, but this node does not visit
    // the children of such an element.
    if (!executeRegisteredCommand(getCommandRegistry(&initWindowDescriptionCommands), *this)) {
        STORE_ERRLOG(Warning,
                     L"Tag <" << getXmlTagName(getContext()) << L"> in XML file " << m_descriptionInfo.getFileName()
                              << L" is unknown by schema, or has no command assigned!");
    }
}

}  // namespace Store
