#include "Store/Markup/Structure/XmlExperimentStructureReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Structure/ExperimentStructureNode.h"
#include "Store/Markup/Writing/ExperimentStructure.h"
#include "Store/Markup/Writing/ExperimentStructureFactory.h"

#include <memory>

namespace Store {

namespace {

constexpr CommandLog structureReaderLog(L"XESR: ");
const XmlReaderTexts structureReaderTexts{L"XESR: ", L"experimentStructure  definition file not found ", true};

}  // namespace

XmlExperimentStructureReader::XmlExperimentStructureReader() = default;

XmlExperimentStructureReader::XmlExperimentStructureReader(const Base::String& fileName,
                                                           ExperimentStructureFactory* factory,
                                                           const Base::String& contextText1,
                                                           const Base::String& contextText2)
    : m_fileName(fileName), m_contextText1(contextText1), m_contextText2(contextText2), m_factory(factory)
{
}

XmlExperimentStructureReader::~XmlExperimentStructureReader() = default;

ExperimentStructure* XmlExperimentStructureReader::read()
{
    if (m_factory == nullptr) {
        structureReaderLog.fail(L"NO ExperimentStructureFactory given to read XML file " + m_fileName);
    }
    const XmlReaderDocument document(m_fileName, L"Experiments", &SchemaStore::getExperimentStructureSchemaPath,
                                     structureReaderTexts, true);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"ExperimentStructure",
                                                        L"DO XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        structureReaderLog);
    STORE_TRACE(Info, L"XESR: >" << getXmlTagName(root) << L"<");
    const Base::String name = getXmlAttribute(root, L"name");
    const Base::String version = getXmlAttribute(root, L"version");
    const Base::String description = getXmlAttribute(root, L"description");
    STORE_TRACE(Info, L"XESR:   nameID = " << name);
    STORE_TRACE(Info, L"XESR:   version = " << version);
    STORE_TRACE(Info, L"XESR:   description = " << description);

    // The caller gets the structure only from a read that succeeded.
    std::unique_ptr<ExperimentStructure> structure(
        m_factory->createExperimentStructure(name, version, description, fileName, m_contextText1, m_contextText2));
    if (structure == nullptr) {
        structureReaderLog.fail(L"No experiment structure made for XML file " + fileName);
    }
    const XmlExperimentStructureInfo info(structure.get(), fileName, document.getDirectory(), m_contextText1,
                                          m_contextText2, this);
    ExperimentStructureNode node(root, info);
    node.visit();
    return structure.release();
}

}  // namespace Store
