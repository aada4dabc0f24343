// The window-description classes that the experiment documents call, as far as the experiment documents
// rely on them; the reading and writing of window descriptions themselves goes to the installed
// WorkspaceDocumentHandler.
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Experiment/WindowDescriptionNode.h"
#include "Store/Markup/Experiment/WindowOwner.h"
#include "Store/Markup/Experiment/WorkspaceDocumentHandler.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Base/Core/Exception.h"

#include <atomic>
#include <string>

namespace Store {

namespace {

// One handler for the whole process, null until one is installed. The atomic protects only the
// pointer: whoever installs a handler must keep it alive until no call is using it any more.
std::atomic<WorkspaceDocumentHandler*> installedHandler{nullptr};

// Returns the installed handler or fails with a message built from what, such as "Writing the
// window description of XML file a.xml is not supported yet". The dereference at the end relies on
// failLogged throwing.
WorkspaceDocumentHandler& requireHandler(const Base::String& what)
{
    WorkspaceDocumentHandler* handler = installedHandler.load();
    if (handler == nullptr) {
        failLogged(what + L" is not supported yet");
    }
    return *handler;
}

}  // namespace

WorkspaceDocumentHandler::WorkspaceDocumentHandler() = default;
WorkspaceDocumentHandler::WorkspaceDocumentHandler(const WorkspaceDocumentHandler&) = default;
WorkspaceDocumentHandler& WorkspaceDocumentHandler::operator=(const WorkspaceDocumentHandler&) = default;
WorkspaceDocumentHandler::~WorkspaceDocumentHandler() = default;

// The exchange swaps and returns the old pointer in one step, so a caller can put the previous
// handler back later and no installation in between is lost from view.
WorkspaceDocumentHandler* setWorkspaceDocumentHandler(WorkspaceDocumentHandler* handler)
{
    return installedHandler.exchange(handler);
}

WorkspaceDocumentHandler* getWorkspaceDocumentHandler()
{
    return installedHandler.load();
}

XmlMatchWriter::XmlMatchWriter(const Base::String& fileName, WindowOwner* owner) : m_fileName(fileName), m_owner(owner)
{
}

XmlMatchWriter::~XmlMatchWriter() = default;

WindowOwner* XmlMatchWriter::getWindowOwner()
{
    return m_owner;
}

// Fills the caller's string and returns that same string, so the call can be used inside an
// expression.
Base::String& XmlMatchWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

// Writes the tags here and leaves the content to the handler. An absent owner, or one with neither
// windows nor groups, gives an empty element and needs no handler. With content but no handler it
// throws after the opening tag has gone to the stream. The caller's indentation is read but not
// changed.
void XmlMatchWriter::writeWindowDescription(std::ostream& stream, int& indentation)
{
    // A negative indentation counts as zero, since the cast to size_t would otherwise ask for a
    // huge string.
    const std::string blanks(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ');
    stream << xmlLineEnd << blanks << "<WindowDescription>" << xmlLineEnd;
    if (m_owner != nullptr && (m_owner->getWindowCount() != 0 || m_owner->getWindowGroupCount() != 0)) {
        // The content sits two blanks deeper than the tags: with an indentation of 4 the tags
        // follow 4 blanks and the handler is given 6.
        requireHandler(L"Writing the window description of XML file " + m_fileName)
            .writeWindows(stream, indentation + 2, m_fileName, m_owner);
    }
    stream << blanks << "</WindowDescription>" << xmlLineEnd;
}

// The pointer type selects the constructor. This one sets the experiment and leaves the project
// null, with m_owner pointing to the same object through its WindowOwner base.
XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory,
                                                   Experiment* experiment)
    : m_owner(experiment), m_experiment(experiment), m_project(nullptr), m_ownerIsExperiment(true),
      m_fileName(fileName), m_directory(directory)
{
}

// The counterpart for a project: the experiment is null and the flag is false.
XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory,
                                                   Project* project)
    : m_owner(project), m_experiment(nullptr), m_project(project), m_ownerIsExperiment(false), m_fileName(fileName),
      m_directory(directory)
{
}

XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const XmlWindowDescriptionInfo& other) = default;
XmlWindowDescriptionInfo& XmlWindowDescriptionInfo::operator=(const XmlWindowDescriptionInfo& other) = default;
XmlWindowDescriptionInfo::~XmlWindowDescriptionInfo() = default;

// Copies the info, so the node may outlive the local one in ExpWindowDescriptionCommand.
WindowDescriptionNode::WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                             const XmlWindowDescriptionInfo& info)
    : BaseNode(element), m_info(info)
{
}

// Without a handler this throws, whereas ExperimentNode::visit merely warns about a tag it has no
// command for.
void WindowDescriptionNode::visit()
{
    requireHandler(L"Reading the window description of XML file " + m_info.getFileName())
        .readWindowDescriptionElement(getContext(), m_info);
}

}  // namespace Store
