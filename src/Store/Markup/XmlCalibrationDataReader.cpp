/*
 * Parses a calibration document against its schema and hands the caller's data object, wrapped in
 * an info object, to a node that visits the root element. The path is settled first, then the read
 * guard is taken, and the info object is made only once a root element is there.
 */
#include "Store/Markup/XmlCalibrationDataReader.h"

#include "Store/Markup/CalibrationDataNode.h"
#include "Store/Markup/DocumentReference.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/SchemaStore.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlDocumentParser.h"
#include "Store/Markup/XmlPathAssigner.h"
#include "Store/Markup/XmlText.h"

#include "Base/Files/FileSpec.h"

namespace Store {

namespace {

const XmlReaderTexts readerTexts{L"XCDR: ", L"project  definition file not found ", true};

// Being noreturn, it lets read use root right after the null check without another branch.
[[noreturn]] void fail(const Base::String& message)
{
    STORE_TRACE(Error, L"XCDR: " << message);
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

}  // namespace

XmlCalibrationDataReader::XmlCalibrationDataReader() = default;
XmlCalibrationDataReader::~XmlCalibrationDataReader() = default;

// Null until a read has found a root element. The reader keeps ownership, and the next such read
// replaces the object, so a pointer fetched earlier is then no longer valid.
XmlCalibrationDataInfo* XmlCalibrationDataReader::getInfo()
{
    return m_info.get();
}

CalibrationData* XmlCalibrationDataReader::read(const Base::String& path, CalibrationData* data)
{
    Base::String fileName = path;
    Base::String directory = Base::FileSpec(fileName).getPathName();
    // A bare name is looked up in the Instruments folder. The two parts are joined without a
    // separator, so the assigned directory has to end in one.
    if (directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(L"Instruments", directory);
        fileName = directory + fileName;
    }
    STORE_TRACE(Info, L"XCDR: PARSING -> " << fileName);

    const SchemaStore schemaStore;
    Base::String schemaPath = schemaStore.getCalibrationSchemaPath();
    schemaPath.replaceEnvironment();
    STORE_TRACE(Info, L"XCDR: Schema: " << schemaPath);

    // Declared before the document, so it is released after it and covers the node visit too, also
    // when something throws.
    const DocumentReadGuard guard(fileName);
    const std::unique_ptr<XmlParsedDocument> document =
        parseXmlDocument(fileName, schemaPath, schemaStore.getDirectory(), readerTexts);
    xercesc::DOMElement* root = document->getRootElement();
    if (root == nullptr) {
        STORE_TRACE(Error, L"XCDR: Error while parsing XML-Calibration-File " << fileName);
        fail(L"DO XMLfile >" + fileName + L"< and Schema file >" + schemaPath + L"< exist?  Root seems empty!");
    }
    STORE_TRACE(Info, L"XCDR:   calibrationDataFile = " << fileName);
    STORE_TRACE(Info, L"XCDR: >" << getXmlTagName(root) << L"<");

    m_info = std::make_unique<XmlCalibrationDataInfo>(data, fileName, directory);
    CalibrationDataNode node(root, *m_info);
    node.visit();
    return data;
}

}  // namespace Store
