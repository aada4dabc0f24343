// The workspace classes that the experiment documents call, as far as the experiment documents rely on
// them; the reading and writing of the workspace documents themselves goes to the installed
// WorkspaceDocumentHandler.
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Experiment/ViewSystem.h"
#include "Store/Markup/Experiment/ViewSystemReader.h"
#include "Store/Markup/Experiment/ViewSystemWriter.h"
#include "Store/Markup/Experiment/WindowDescriptionNode.h"
#include "Store/Markup/Experiment/WindowOwner.h"
#include "Store/Markup/Experiment/WorkspaceDocumentHandler.h"
#include "Store/Markup/Experiment/XmlWindowDescriptionInfo.h"
#include "Store/Markup/Paths/XmlPathAssigner.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlMatchWriter.h"

#include "Base/Core/Exception.h"

#include <atomic>
#include <string>

namespace Store {

namespace {

std::atomic<WorkspaceDocumentHandler*> installedHandler{nullptr};

WorkspaceDocumentHandler& requireHandler(const Base::String& what)
{
    WorkspaceDocumentHandler* handler = installedHandler.load();
    if (handler == nullptr) {
        failLogged(what + L" is not supported yet");
    }
    return *handler;
}

// Reads through the handler once the experiment asks for it.
class PendingViewSystemReader : public ViewSystemReader {
public:
    PendingViewSystemReader(const Base::String& fileName, ViewSystemFactory* factory)
        : m_fileName(fileName), m_factory(factory)
    {
    }

    ViewSystem* read(Experiment* experiment) override
    {
        return requireHandler(L"Reading the view-system document " + m_fileName)
            .readViewSystem(m_fileName, m_factory, experiment);
    }
    ViewSystemFactory* getViewSystemFactory() override { return m_factory; }

private:
    Base::String m_fileName;
    ViewSystemFactory* m_factory;
};

class PendingViewSystemParametersReader : public ViewSystemParametersReader {
public:
    PendingViewSystemParametersReader(const Base::String& fileName, ViewSystem* viewSystem)
        : m_fileName(fileName), m_viewSystem(viewSystem)
    {
    }

    void read() override
    {
        requireHandler(L"Reading the view-system parameters document " + m_fileName)
            .readViewSystemParameters(m_fileName, m_viewSystem);
    }
    Base::String getFileName() override { return m_fileName; }
    ViewSystem* getViewSystem() override { return m_viewSystem; }

private:
    Base::String m_fileName;
    ViewSystem* m_viewSystem;
};

}  // namespace

WorkspaceDocumentHandler::WorkspaceDocumentHandler() = default;
WorkspaceDocumentHandler::WorkspaceDocumentHandler(const WorkspaceDocumentHandler&) = default;
WorkspaceDocumentHandler& WorkspaceDocumentHandler::operator=(const WorkspaceDocumentHandler&) = default;
WorkspaceDocumentHandler::~WorkspaceDocumentHandler() = default;

WorkspaceDocumentHandler* setWorkspaceDocumentHandler(WorkspaceDocumentHandler* handler)
{
    return installedHandler.exchange(handler);
}

WorkspaceDocumentHandler* getWorkspaceDocumentHandler()
{
    return installedHandler.load();
}

ViewSystem::ViewSystem() = default;
ViewSystem::ViewSystem(const ViewSystem&) = default;
ViewSystem& ViewSystem::operator=(const ViewSystem&) = default;
ViewSystem::~ViewSystem() = default;

ViewSystemFactory::ViewSystemFactory() = default;
ViewSystemFactory::ViewSystemFactory(const ViewSystemFactory&) = default;
ViewSystemFactory& ViewSystemFactory::operator=(const ViewSystemFactory&) = default;
ViewSystemFactory::~ViewSystemFactory() = default;

ViewSystemReader::ViewSystemReader() = default;
ViewSystemReader::ViewSystemReader(const ViewSystemReader&) = default;
ViewSystemReader& ViewSystemReader::operator=(const ViewSystemReader&) = default;
ViewSystemReader::~ViewSystemReader() = default;

ViewSystemReaderFactory::ViewSystemReaderFactory() = default;
ViewSystemReaderFactory::ViewSystemReaderFactory(const ViewSystemReaderFactory&) = default;
ViewSystemReaderFactory& ViewSystemReaderFactory::operator=(const ViewSystemReaderFactory&) = default;
ViewSystemReaderFactory::~ViewSystemReaderFactory() = default;

ViewSystemReader* ViewSystemReaderFactory::createFileViewSystemReader(const Base::String& fileName,
                                                                      ViewSystemFactory* factory)
{
    if (factory == nullptr) {
        throw Base::Exception(L"Factory undefined at creation of ViewSystemReader");
    }
    return new PendingViewSystemReader(fileName, factory);
}

ViewSystemParametersReader::ViewSystemParametersReader() = default;
ViewSystemParametersReader::ViewSystemParametersReader(const ViewSystemParametersReader&) = default;
ViewSystemParametersReader& ViewSystemParametersReader::operator=(const ViewSystemParametersReader&) = default;
ViewSystemParametersReader::~ViewSystemParametersReader() = default;

ViewSystemParametersReaderFactory::ViewSystemParametersReaderFactory() = default;
ViewSystemParametersReaderFactory::ViewSystemParametersReaderFactory(const ViewSystemParametersReaderFactory&) =
    default;
ViewSystemParametersReaderFactory&
ViewSystemParametersReaderFactory::operator=(const ViewSystemParametersReaderFactory&) = default;
ViewSystemParametersReaderFactory::~ViewSystemParametersReaderFactory() = default;

ViewSystemParametersReader*
ViewSystemParametersReaderFactory::createFileViewSystemParametersReader(const Base::String& fileName,
                                                                        ViewSystem* viewSystem)
{
    if (viewSystem == nullptr) {
        return nullptr;
    }
    return new PendingViewSystemParametersReader(fileName, viewSystem);
}

ViewSystemWriter::ViewSystemWriter() = default;
ViewSystemWriter::ViewSystemWriter(const ViewSystemWriter&) = default;
ViewSystemWriter& ViewSystemWriter::operator=(const ViewSystemWriter&) = default;
ViewSystemWriter::~ViewSystemWriter() = default;

XmlViewSystemWriter::XmlViewSystemWriter(const Base::String& fileName, ViewSystem* viewSystem)
    : m_fileName(fileName), m_viewSystem(viewSystem)
{
}

XmlViewSystemWriter::~XmlViewSystemWriter() = default;

void XmlViewSystemWriter::write()
{
    if (m_viewSystem == nullptr) {
        return;
    }
    requireHandler(L"Writing the view-system document " + m_fileName).writeViewSystem(m_fileName, m_viewSystem);
}

XmlViewSystemParametersWriter::XmlViewSystemParametersWriter(const Base::String& fileName, ViewSystem* viewSystem)
    : m_fileName(fileName), m_viewSystem(viewSystem)
{
    XmlPathAssigner().getOutputFileName(L"Experiments", m_fileName);
}

XmlViewSystemParametersWriter::~XmlViewSystemParametersWriter() = default;

void XmlViewSystemParametersWriter::write()
{
    if (m_viewSystem == nullptr) {
        return;
    }
    requireHandler(L"Writing the view-system parameters document " + m_fileName)
        .writeViewSystemParameters(m_fileName, m_viewSystem);
}

XmlMatchWriter::XmlMatchWriter(const Base::String& fileName, WindowOwner* owner) : m_fileName(fileName), m_owner(owner)
{
}

XmlMatchWriter::~XmlMatchWriter() = default;

WindowOwner* XmlMatchWriter::getWindowOwner()
{
    return m_owner;
}

Base::String& XmlMatchWriter::getFileName(Base::String& fileName)
{
    fileName = m_fileName;
    return fileName;
}

void XmlMatchWriter::writeWindowDescription(std::ostream& stream, int& indentation)
{
    const std::string blanks(static_cast<size_t>(indentation > 0 ? indentation : 0), ' ');
    stream << xmlLineEnd << blanks << "<WindowDescription>" << xmlLineEnd;
    if (m_owner != nullptr && (m_owner->getWindowCount() != 0 || m_owner->getWindowGroupCount() != 0)) {
        requireHandler(L"Writing the window description of XML file " + m_fileName)
            .writeWindows(stream, indentation + 2, m_fileName, m_owner);
    }
    stream << blanks << "</WindowDescription>" << xmlLineEnd;
}

XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory,
                                                   Experiment* experiment)
    : m_owner(experiment), m_experiment(experiment), m_project(nullptr), m_ownerIsExperiment(true),
      m_fileName(fileName), m_directory(directory)
{
}

XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const Base::String& fileName, const Base::String& directory,
                                                   Project* project)
    : m_owner(project), m_experiment(nullptr), m_project(project), m_ownerIsExperiment(false), m_fileName(fileName),
      m_directory(directory)
{
}

XmlWindowDescriptionInfo::XmlWindowDescriptionInfo(const XmlWindowDescriptionInfo& other) = default;
XmlWindowDescriptionInfo& XmlWindowDescriptionInfo::operator=(const XmlWindowDescriptionInfo& other) = default;
XmlWindowDescriptionInfo::~XmlWindowDescriptionInfo() = default;

WindowDescriptionNode::WindowDescriptionNode(XERCES_CPP_NAMESPACE::DOMElement* element,
                                             const XmlWindowDescriptionInfo& info)
    : BaseNode(element), m_info(info)
{
}

void WindowDescriptionNode::visit()
{
    requireHandler(L"Reading the window description of XML file " + m_info.getFileName())
        .readWindowDescriptionElement(getContext(), m_info);
}

}  // namespace Store
