/*
 * Reads one view-system document for an experiment. It first checks its inputs, then loads the
 * document and checks the root, then has the factory make an empty view system and lets the node
 * of the root fill it through the commands. The commands come back to this reader, through the
 * info, for the part factories. Until the read has succeeded the view system is owned here, so a
 * failure hands nothing out.
 */
#include "Store/Markup/ViewSystem/XmlViewSystemReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Experiment/Experiment.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/ViewSystem/ViewSystem.h"
#include "Store/Markup/ViewSystem/ViewSystemFactory.h"
#include "Store/Markup/ViewSystem/ViewSystemNode.h"

namespace Store {

namespace {

constexpr CommandLog viewSystemReaderLog(L"XVSR: ");
const XmlReaderTexts viewSystemReaderTexts{L"XVSR: ", L"viewSystem definition file not found ", true};

}  // namespace

XmlViewSystemReader::XmlViewSystemReader(const Base::String& fileName, ViewSystemFactory* factory)
    : m_fileName(fileName), m_factory(factory)
{
    // A null factory is tolerated at construction and refused in read. The part factories are
    // fetched once and used for every later read.
    if (m_factory != nullptr) {
        m_viewFactory = m_factory->getViewFactory();
        m_processorFactory = m_factory->getProcessorFactory();
        m_controllerFactory = m_factory->getControllerFactory();
    }
}

XmlViewSystemReader::~XmlViewSystemReader() = default;

ViewSystem* XmlViewSystemReader::read(Experiment* experiment)
{
    // Checked up front because the experiment is used only after the document has been loaded.
    if (experiment == nullptr) {
        viewSystemReaderLog.fail(L"No experiment to read the view-system document " + m_fileName + L" for");
    }
    // A getter of the factory may have returned null. All three part factories are required, even
    // for a document that has no controllers.
    if (m_factory == nullptr || m_viewFactory == nullptr || m_processorFactory == nullptr ||
        m_controllerFactory == nullptr) {
        viewSystemReaderLog.fail(L"Factories missing to read the view-system document " + m_fileName);
    }
    // Must stay in scope until the visit is over, since the root element is taken from it.
    const XmlReaderDocument document(getFileName(), L"Experiments", &SchemaStore::getViewSystemSchemaPath,
                                     viewSystemReaderTexts, true);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"ViewSystem",
                                                        L"DO XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        viewSystemReaderLog);
    STORE_TRACE(Info, L"XVSR: >" << getXmlTagName(root) << L"<");
    // A processor or controller on its own has no view to belong to: refused before anything is made.
    const Base::String rootName = getXmlLocalName(root);
    // The local name is compared, so a namespace prefix on the root makes no difference.
    if (rootName == L"Processor" || rootName == L"Controller") {
        viewSystemReaderLog.fail(getMissingContextText(root, fileName, L"View"));
    }

    // The call fills all seven strings, but only the name and the view-system reference are used,
    // for the factory.
    Base::String name, version, description, experimentFile, structureURI, viewSystemURI, stateRepresentative;
    experiment->getExperimentInfo(name, version, description, experimentFile, structureURI, viewSystemURI,
                                  stateRepresentative);
    // The caller gets the view system only from a read that succeeded.
    std::unique_ptr<ViewSystem> viewSystem(m_factory->createViewSystem(viewSystemURI, name));
    // The factory is the user's code and may return null; the commands would use the pointer
    // without testing it.
    if (viewSystem == nullptr) {
        viewSystemReaderLog.fail(L"No view system made for XML file " + fileName);
    }
    try {
        // The info only borrows the view system. After a successful read it stays set while the
        // caller owns what it points at; the next read replaces it.
        m_info = std::make_unique<XmlViewSystemInfo>(viewSystem.get(), fileName, document.getDirectory(), this);
        ViewSystemNode node(root, *m_info);
        node.visit();
    } catch (...) {
        // The record must not keep pointing at the view system that is deleted now.
        m_info.reset();
        // Rethrown unchanged. Leaving the function deletes the view system, and with it the views
        // already added.
        throw;
    }
    // From here on the caller has to delete the view system or pass it on.
    return viewSystem.release();
}

}  // namespace Store
