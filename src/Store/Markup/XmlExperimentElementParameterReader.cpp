/*
 * Reads an element's parameter document and passes its root element to a node, together with an
 * info object that holds the setter, the resolved file name, its directory and this reader. The
 * steps depend on each other in order: setter check, path, schema, parse, root check, visit.
 * Nothing is returned; what the read yields has to come out through the setter or an exception.
 */
#include "Store/Markup/XmlExperimentElementParameterReader.h"

#include "Base/Files/FileSpec.h"
#include "Store/Markup/ExperimentElementParameterNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/SchemaStore.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlDocumentParser.h"
#include "Store/Markup/XmlExperimentElementInstanceInfo.h"
#include "Store/Markup/XmlPathAssigner.h"
#include "Store/Markup/XmlText.h"

namespace Store {

namespace {

const XmlReaderTexts readerTexts{L"XEEI: ", L"experimentElementInstance  definition file not found ", false};

}  // namespace

// Only stores its arguments: the file is not opened, and a missing setter is not noticed before
// read. The setter stays the caller's and has to live as long as reads are made.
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
    Base::String fileName = getFileName();
    Base::String directory = Base::FileSpec(fileName).getPathName();
    // For a bare name, directory is filled in here as well, so the info object below receives the
    // folder that was really used and not an empty text.
    if (directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(L"Experiments", directory);
        fileName = directory + fileName;
    }
    STORE_TRACE(Info, L"XEEI: PARSING -> " << fileName);

    SchemaStore schemaStore;
    Base::String schemaPath = schemaStore.getExperimentElementParameterSchemaPath();
    // Environment references in the schema path are replaced before it is traced and parsed, so
    // the trace shows the path that is really used.
    schemaPath.replaceEnvironment();
    STORE_TRACE(Info, L"XEEI: Schema: " << schemaPath);

    const std::unique_ptr<XmlParsedDocument> document = parse(fileName, schemaPath, schemaStore.getDirectory());
    xercesc::DOMElement* root = document->getRootElement();
    // A parse can come back without a root element; this turns that case into a StoreException
    // that names both files, since either may be the cause.
    if (root == nullptr) {
        STORE_TRACE(Error, L"XEEI: Error while parsing XML-ExperimentElementParameter-File " << fileName);
        reportError(L"DO XMLfile " + fileName + L" and Schemafile " + schemaPath + L" exist?  Root seems empty!");
    }
    STORE_TRACE(Info, L"XEEI: >" << getXmlTagName(root) << L"<");

    // Must outlive node, which is built from it; both end with this call, before the document they
    // work on is destroyed.
    XmlExperimentElementInstanceInfo info(m_setter, fileName, directory,
                                          static_cast<ExperimentElementParameterReader*>(this));
    ExperimentElementParameterNode node(root, info);
    node.visit();
}

// Adds this reader's own texts to the shared parse call, so that its messages can be told from
// those of the other readers.
std::unique_ptr<XmlParsedDocument> XmlExperimentElementParameterReader::parse(const Base::String& fileName,
                                                                              const Base::String& schemaPath,
                                                                              const Base::String& schemaDirectory)
{
    return parseXmlDocument(fileName, schemaPath, schemaDirectory, readerTexts);
}

// Traces, writes to the error log, then throws in every case; read depends on not coming back from
// here with a null root.
void XmlExperimentElementParameterReader::reportError(const Base::String& message)
{
    STORE_TRACE(Error, L"XEEI:   " << message);
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

}  // namespace Store
