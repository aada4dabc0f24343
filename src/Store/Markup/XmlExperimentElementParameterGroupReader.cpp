/*
 * Reads a parameter group document on behalf of one element instance and reports to the setter
 * given at construction. The setter is told the group's name from the root element first; a node
 * then visits that element with an info object carrying the setter, the resolved file and the
 * caller's three names. The document is parsed anew on each read, and failures leave as
 * exceptions.
 */
#include "Store/Markup/XmlExperimentElementParameterGroupReader.h"

#include "Base/Files/FileSpec.h"
#include "Store/Markup/ExperimentElementParameterGroupNode.h"
#include "Store/Markup/ExperimentElementParameterSetter.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/SchemaStore.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlDocumentParser.h"
#include "Store/Markup/XmlExperimentElementInstanceInfo.h"
#include "Store/Markup/XmlPathAssigner.h"
#include "Store/Markup/XmlText.h"

namespace Store {

namespace {

const XmlReaderTexts readerTexts{L"XEEG: ", L"experimentElementParameterGroup definition file not found ", false};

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

// The three names do not influence which file is opened: that is fixed by the constructor. They
// only travel in the info object to the node, so one reader can be used for several instances in
// turn.
void XmlExperimentElementParameterGroupReader::read(const Base::String& instanceName, const Base::String& elementType,
                                                    const Base::String& catalogue)
{
    // Checked before the file is touched. This one throws directly, not through reportError, so a
    // caller that catches only StoreException must not count on getting it.
    if (m_setter == nullptr) {
        throw Base::Exception(L"NO experimentElementParameterSetter");
    }
    // A local copy takes the folder prefix, so m_fileName keeps the name as it was given and a
    // second read resolves it afresh.
    Base::String fileName = getFileName();
    Base::String directory = Base::FileSpec(fileName).getPathName();
    if (directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(L"Experiments", directory);
        fileName = directory + fileName;
    }
    STORE_TRACE(Info, L"XEEG: PARSING -> " << fileName);

    SchemaStore schemaStore;
    Base::String schemaPath = schemaStore.getExperimentElementParameterGroupSchemaPath();
    schemaPath.replaceEnvironment();
    STORE_TRACE(Info, L"XEEG: Schema: " << schemaPath);

    // The document owns the DOM tree that root points into, so it has to stay alive until the
    // visit is over.
    const std::unique_ptr<XmlParsedDocument> document = parse(fileName, schemaPath, schemaStore.getDirectory());
    xercesc::DOMElement* root = document->getRootElement();
    if (root == nullptr) {
        STORE_TRACE(Error, L"XEEG: Error while parsing XML-ExperimentElementParameterGroup-File " << fileName);
        reportError(L"DO XMLfile " + fileName + L" and Schemafile " + schemaPath + L" exist?  Root seems empty!");
    }
    STORE_TRACE(Info, L"XEEG: >" << getXmlTagName(root) << L"<");
    // Comes before the visit, so the setter already has the group name when the node starts on the
    // content.
    m_setter->setGroup(getXmlAttribute(root, L"name"));

    // Lives on the stack and is passed on by address, so a node must not keep it beyond this read.
    XmlExperimentElementInstanceInfo info(m_setter, fileName, directory,
                                          static_cast<ExperimentElementParameterGroupReader*>(this));
    info.instanceName = instanceName;
    info.elementType = elementType;
    info.catalogue = catalogue;
    ExperimentElementParameterGroupNode node(root, &info);
    node.visit();
}

std::unique_ptr<XmlParsedDocument> XmlExperimentElementParameterGroupReader::parse(const Base::String& fileName,
                                                                                   const Base::String& schemaPath,
                                                                                   const Base::String& schemaDirectory)
{
    return parseXmlDocument(fileName, schemaPath, schemaDirectory, readerTexts);
}

// Ends in a throw whenever it is called, and read relies on that: the code after its null check
// uses root without asking again. A change that lets it return would lead to a null dereference
// there.
void XmlExperimentElementParameterGroupReader::reportError(const Base::String& message)
{
    STORE_TRACE(Error, L"XEEG:   " << message);
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

}  // namespace Store
