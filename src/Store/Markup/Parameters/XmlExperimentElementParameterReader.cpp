#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/ExperimentElementParameterNode.h"
#include "Store/Markup/Parameters/XmlExperimentElementInstanceInfo.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"

namespace Store {

namespace {

constexpr CommandLog parameterReaderLog(L"XEEI:   ");
const XmlReaderTexts parameterReaderTexts{L"XEEI: ", L"experimentElementInstance  definition file not found ", false};

}  // namespace

XmlExperimentElementParameterReader::XmlExperimentElementParameterReader(const Base::String& fileName,
                                                                         ExperimentElementParameterSetter* setter)
    : m_fileName(fileName), m_setter(setter)
{
}

XmlExperimentElementParameterReader::~XmlExperimentElementParameterReader() = default;

Base::String XmlExperimentElementParameterReader::getFileName()
{
    return m_fileName;
}

ExperimentElementParameterSetter* XmlExperimentElementParameterReader::getExperimentElementParameterSetter()
{
    return m_setter;
}

void XmlExperimentElementParameterReader::read()
{
    if (m_setter == nullptr) {
        throw Base::Exception(L"NO experimentElementParameterSetter given at creation of "
                              L"ExperimentElementParameterReader");
    }
    const XmlReaderDocument document(getFileName(), L"Experiments",
                                     &SchemaStore::getExperimentElementParameterSchemaPath, parameterReaderTexts,
                                     false);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"ExperimentElementParameter",
                                                        L"DO XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        parameterReaderLog);
    STORE_TRACE(Info, L"XEEI: >" << getXmlTagName(root) << L"<");

    XmlExperimentElementInstanceInfo info(m_setter, fileName, document.getDirectory(),
                                          static_cast<ExperimentElementParameterReader*>(this));
    ExperimentElementParameterNode node(root, info);
    node.visit();
}

}  // namespace Store
