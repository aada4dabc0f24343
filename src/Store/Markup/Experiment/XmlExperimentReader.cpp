/*
 * Turns one experiment document into an experiment object that the caller owns. A read checks the
 * factories, opens the document, lets the experiment factory make the object from the root's
 * attributes, and then fills it in a fixed order: structure, view system, remaining content of the
 * root. The nested steps share one context record, which names the experiment, the document, its
 * folder and this reader. That record lives in the reader and is replaced by a later read, while
 * the experiment is held by a local owner until the last step has succeeded.
 */
#include "Store/Markup/Experiment/XmlExperimentReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/DocumentFiles/DocumentReference.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Experiment/ExperimentFactory.h"
#include "Store/Markup/Experiment/ExperimentNode.h"
#include "Store/Markup/Experiment/Project.h"
#include "Store/Markup/Experiment/XmlExperimentInfo.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Structure/ExperimentStructureReader.h"
#include "Store/Markup/ViewSystem/ViewSystemReader.h"
#include "Store/Markup/Writing/ExperimentStructure.h"

#include "Base/Core/UserMessage.h"

namespace Store {

namespace {

constexpr CommandLog experimentReaderLog(L"XER:  ");
const XmlReaderTexts experimentReaderTexts{L"XER:  ", L"experiment  definition file not found ", true};

}  // namespace

// All factories stay null here, so a read through such an object stops at its first check.
XmlExperimentReader::XmlExperimentReader() = default;

// The pointers are stored without taking ownership, so the factories and the message object must
// outlive the reader.
XmlExperimentReader::XmlExperimentReader(const Base::String& fileName, Base::UserMessage* userMessage,
                                         ExperimentFactory* experimentFactory,
                                         ExperimentStructureFactory* structureFactory,
                                         ViewSystemFactory* viewSystemFactory)
    : m_fileName(fileName), m_experimentFactory(experimentFactory), m_structureFactory(structureFactory),
      m_viewSystemFactory(viewSystemFactory), m_userMessage(userMessage)
{
}

// Defined here, where XmlExperimentInfo is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
XmlExperimentReader::~XmlExperimentReader() = default;

XmlExperimentInfo* XmlExperimentReader::getXmlExperimentInfo()
{
    return m_info.get();
}

Experiment* XmlExperimentReader::read(Project* project)
{
    // The view-system factory is not part of this check, because it is used only when the document
    // names a view system.
    if (m_experimentFactory == nullptr || m_structureFactory == nullptr) {
        experimentReaderLog.fail(L"ExperimentReader: Factories missing for XML file " + m_fileName);
    }
    // Must stay in scope for the whole read: root points into the tree that this object holds, and
    // the node at the end still walks it.
    const XmlReaderDocument document(getFileName(), L"Experiments", &SchemaStore::getExperimentSchemaPath,
                                     experimentReaderTexts, true);
    const Base::String& fileName = document.getFileName();
    const Base::String& directory = document.getDirectory();
    xercesc::DOMElement* root = document.getRootElement(L"Experiment",
                                                        L"DO XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        experimentReaderLog);
    STORE_TRACE(Info, L"XER:  >" << getXmlTagName(root) << L"<");

    const Base::String name = getXmlAttribute(root, L"name");
    const Base::String version = getXmlAttribute(root, L"version");
    const Base::String description = getXmlAttribute(root, L"description");
    const Base::String experimentStructureURI = getXmlAttribute(root, L"experimentStructureURI");
    const Base::String viewSystemURI = getXmlAttribute(root, L"viewSystemURI");
    const Base::String stateRepresentative = getXmlAttribute(root, L"experimentStateRepresentative");
    // The message object is optional; with null the read goes on without telling the user.
    if (m_userMessage != nullptr) {
        m_userMessage->showMessage(L"Loading experiment '" + name + L"' ...");
    }
    STORE_TRACE(Info, L"XER:    name = " << name);
    STORE_TRACE(Info, L"XER:    version = " << version);
    if (!description.empty()) {
        STORE_TRACE(Info, L"XEP:    description = " << description);
    }
    STORE_TRACE(Info, L"XEP:    experimentFile = " << fileName);
    STORE_TRACE(Info, L"XER:    experimentStructureURI = " << experimentStructureURI);
    STORE_TRACE(Info, L"XER:    viewSystemURI = " << viewSystemURI);
    if (!stateRepresentative.empty()) {
        STORE_TRACE(Info, L"XER:    experimentStateRepresentative = " << stateRepresentative);
    }

    // The caller gets the experiment only from a read that succeeded.
    std::unique_ptr<Experiment> experiment(m_experimentFactory->createExperiment(
        name, version, description, fileName, experimentStructureURI, viewSystemURI, stateRepresentative, project));
    if (experiment == nullptr) {
        experimentReaderLog.fail(L"No experiment made for XML file " + fileName);
    }
    try {
        // Made before the nested reads, which take the file name, the folder, the experiment and
        // the structure factory from it. It replaces the record of an earlier read; a failure
        // above this line leaves that earlier record in place.
        m_info = std::make_unique<XmlExperimentInfo>(experiment.get(), fileName, directory, this);
        Base::String projectName, projectVersion, projectDescription, projectFile;
        // Without a project the names stay empty, and the structure reader receives an empty
        // project name.
        if (project != nullptr) {
            project->getIdentity(projectName, projectVersion, projectDescription, projectFile);
        }
        readExperimentStructure(experimentStructureURI, name, projectName, *m_info);
        // An empty reference means that the experiment has no view-system document. Otherwise the
        // reference is resolved against this document's folder first, since readViewSystem expects
        // a path that is ready to open.
        if (!viewSystemURI.empty()) {
            readViewSystem(resolveDocumentReference(L"Experiments", fileName, directory, viewSystemURI), m_info.get());
        }
        // Comes last, so the structure and any view system are already attached to the experiment
        // when the content of the root is visited.
        ExperimentNode node(root, *m_info);
        node.visit();
    } catch (...) {
        // The record must not keep pointing at the experiment that is deleted now.
        m_info.reset();
        // Rethrows the same exception; leaving the function then lets the unique_ptr delete the
        // half-filled experiment.
        throw;
    }
    // Ownership passes to the caller. The record in m_info still holds the plain pointer, so its
    // experiment may be used only as long as the caller keeps the object alive.
    return experiment.release();
}

void XmlExperimentReader::readExperimentStructure(const Base::String& experimentStructureURI,
                                                  const Base::String& experimentName, const Base::String& projectName,
                                                  const XmlExperimentInfo& info)
{
    STORE_TRACE(Info, L"XER:  " << traceRuleLine);
    STORE_TRACE(Info, L"XER:  parsing " << experimentStructureURI);
    const Base::String path =
        resolveDocumentReference(L"Experiments", info.getFileName(), info.getDirectory(), experimentStructureURI);
    // Owns the structure between the nested read and the hand-over, so an exception in that gap
    // does not leak it.
    std::unique_ptr<ExperimentStructure> structure;
    {
        // The inner block destroys the nested reader before the structure is attached.
        const std::unique_ptr<ExperimentStructureReader> reader(
            ExperimentStructureReaderFactory().createFileExperimentStructureReader(
                path, experimentName, projectName, info.getReader()->getExperimentStructureFactory()));
        structure.reset(reader->read());
    }
    info.getExperiment()->addExperimentStructure(structure.get());
    // Released only after the experiment has accepted the structure; releasing it earlier would
    // lose the object if the call above threw.
    structure.release();
    STORE_TRACE(Info, L"XER:  " << traceRuleLine);
    STORE_TRACE(Info, L"XER:  Continue Parsing -> " << info.getFileName());
}

void XmlExperimentReader::readViewSystem(const Base::String& path, XmlExperimentInfo* info)
{
    // This method is public and can be called with another record than the reader's own, so both
    // pointers are tested before the experiment is used.
    if (info == nullptr || info->getExperiment() == nullptr) {
        experimentReaderLog.fail(L"No experiment to read the view-system document " + path + L" for");
    }
    STORE_TRACE(Info, L"XVSR:  " << traceRuleLine);
    STORE_TRACE(Info, L"XVSR:  parsing " << path);
    ViewSystem* viewSystem = nullptr;
    {
        const std::unique_ptr<ViewSystemReader> reader(
            ViewSystemReaderFactory().createFileViewSystemReader(path, getViewSystemFactory()));
        // The nested reader gets the experiment itself, which by then has its structure when the
        // call comes from read().
        viewSystem = reader->read(info->getExperiment());
    }
    info->getExperiment()->setViewSystem(viewSystem);
    STORE_TRACE(Info, L"XVSR:  " << traceRuleLine);
    STORE_TRACE(Info, L"XVSR:  Continue Parsing -> " << info->getFileName());
}

}  // namespace Store
