#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Writing/ExperimentElementParameterSetter.h"

namespace Store {

namespace {

constexpr CommandLog groupReaderLog(L"XEEG:   ");
const XmlReaderTexts groupReaderTexts{L"XEEG: ", L"experimentElementParameterGroup definition file not found ", false};

}  // namespace

XmlExperimentElementParameterGroupReader::XmlExperimentElementParameterGroupReader(
    const Base::String& fileName, ExperimentElementParameterSetter* setter)
    : m_fileName(fileName), m_setter(setter)
{
}

XmlExperimentElementParameterGroupReader::~XmlExperimentElementParameterGroupReader() = default;

Base::String XmlExperimentElementParameterGroupReader::getFileName()
{
    return m_fileName;
}

ExperimentElementParameterSetter* XmlExperimentElementParameterGroupReader::getExperimentElementParameterSetter()
{
    return m_setter;
}

void XmlExperimentElementParameterGroupReader::read(const Base::String& instanceName, const Base::String& elementType,
                                                    const Base::String& catalogue)
{
    if (m_setter == nullptr) {
        throw Base::Exception(L"NO experimentElementParameterSetter");
    }
    const XmlReaderDocument document(getFileName(), L"Experiments",
                                     &SchemaStore::getExperimentElementParameterGroupSchemaPath, groupReaderTexts,
                                     false);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"ExperimentElementParameterGroup",
                                                        L"DO XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        groupReaderLog);
    STORE_TRACE(Info, L"XEEG: >" << getXmlTagName(root) << L"<");
    m_setter->setGroup(getXmlAttribute(root, L"name"));

    XmlExperimentElementInstanceInfo info(m_setter, fileName, document.getDirectory(),
                                          static_cast<ExperimentElementParameterGroupReader*>(this));
    info.instanceName = instanceName;
    info.elementType = elementType;
    info.catalogue = catalogue;
    ExperimentElementParameterGroupNode node(root, &info);
    node.visit();
}

}  // namespace Store
