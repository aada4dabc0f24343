/*
 * Reads a calibration document in three steps: open it with its schema, fetch the expected root
 * element, then visit that root so that the registered commands fill the caller's model. The
 * context is replaced only after the first two steps succeed, so if either throws, getInfo() still
 * gives the context of the read before.
 */
#include "Store/Markup/Calibration/XmlCalibrationDataReader.h"

#include "Store/Markup/Calibration/CalibrationDataNode.h"
#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"

namespace Store {

namespace {

const XmlReaderTexts readerTexts{L"XCDR: ", L"project  definition file not found ", true};

constexpr CommandLog readerLog(L"XCDR: ");

}  // namespace

XmlCalibrationDataReader::XmlCalibrationDataReader() = default;
XmlCalibrationDataReader::~XmlCalibrationDataReader() = default;

XmlCalibrationDataInfo* XmlCalibrationDataReader::getInfo()
{
    return m_info.get();
}

CalibrationData* XmlCalibrationDataReader::read(const Base::String& path, CalibrationData* data)
{
    const XmlReaderDocument document(path, L"Instruments", &SchemaStore::getCalibrationSchemaPath, readerTexts, true);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"Calibration",
                                                        L"DO XMLfile >" + fileName + L"< and Schema file >" +
                                                            document.getSchemaPath() + L"< exist?  Root seems empty!",
                                                        readerLog);
    STORE_TRACE(Info, L"XCDR:   calibrationDataFile = " << fileName);
    STORE_TRACE(Info, L"XCDR: >" << getXmlTagName(root) << L"<");

    // This destroys the previous context, so a pointer obtained from getInfo() must not be used
    // after the next read gets here.
    m_info = std::make_unique<XmlCalibrationDataInfo>(data, fileName, document.getDirectory());
    // The node copies the context; what the root's command sets in its node therefore does not
    // appear in getInfo().
    CalibrationDataNode node(root, *m_info);
    node.visit();
    return data;
}

}  // namespace Store
