/*
 * Builds an experiment structure from an XML document in two stages. The root element's attributes
 * go to the factory, which makes the structure object; a node then visits the same root with an
 * info object that points to that structure. The read guard and the parsed document are held
 * across both stages. The result belongs to the caller, and each failure found here is traced,
 * logged and thrown as StoreException.
 */
#include "Store/Markup/XmlExperimentStructureReader.h"

#include "Store/Markup/DocumentReference.h"
#include "Store/Markup/ExperimentStructure.h"
#include "Store/Markup/ExperimentStructureFactory.h"
#include "Store/Markup/ExperimentStructureNode.h"
#include "Store/Markup/MarkupLog.h"
#include "Store/Markup/SchemaStore.h"
#include "Store/Markup/StoreException.h"
#include "Store/Markup/XmlDocumentParser.h"
#include "Store/Markup/XmlPathAssigner.h"
#include "Store/Markup/XmlText.h"

#include "Base/Files/FileSpec.h"

#include <memory>

namespace Store {

namespace {

const XmlReaderTexts readerTexts{L"XESR: ", L"experimentStructure  definition file not found ", true};

}  // namespace

XmlExperimentStructureReader::XmlExperimentStructureReader() = default;

// The factory is stored without a check and without taking ownership, so it has to be alive when
// read is called. The two context texts are not interpreted here; they are passed unchanged to the
// factory and to the info object.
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
    // Comes first so that no file is opened without a factory. The message uses m_fileName as it
    // was given, since the folder is not resolved yet.
    if (m_factory == nullptr) {
        reportError(L"NO ExperimentStructureFactory given to read XML file " + m_fileName);
    }
    Base::String fileName = m_fileName;
    Base::String directory = Base::FileSpec(fileName).getPathName();
    // With "a.xml" the directory is empty, so the Experiments folder is assigned and put in front;
    // a name that brings its own directory is used as it stands.
    if (directory.empty()) {
        XmlPathAssigner().assignXmlfilePath(L"Experiments", directory);
        fileName = directory + fileName;
    }
    STORE_TRACE(Info, L"XESR: PARSING -> " << fileName);

    const SchemaStore schemaStore;
    Base::String schemaPath = schemaStore.getExperimentStructureSchemaPath();
    schemaPath.replaceEnvironment();
    STORE_TRACE(Info, L"XESR: Schema: " << schemaPath);

    // Taken before parsing and released last, after the document, so the file counts as being read
    // through the whole visit and also while an exception unwinds.
    const DocumentReadGuard guard(fileName);
    const std::unique_ptr<XmlParsedDocument> document =
        parseXmlDocument(fileName, schemaPath, schemaStore.getDirectory(), readerTexts);
    xercesc::DOMElement* root = document->getRootElement();
    if (root == nullptr) {
        STORE_TRACE(Error, L"XESR: Error while parsing XML-ExperimentStructure-File " << fileName);
        reportError(L"DO XMLfile " + fileName + L" and Schemafile " + schemaPath + L" exist?  Root seems empty!");
    }
    STORE_TRACE(Info, L"XESR: >" << getXmlTagName(root) << L"<");
    // Read ahead of the visit because the factory needs all three to make the object that the
    // visit works on.
    const Base::String name = getXmlAttribute(root, L"name");
    const Base::String version = getXmlAttribute(root, L"version");
    const Base::String description = getXmlAttribute(root, L"description");
    STORE_TRACE(Info, L"XESR:   nameID = " << name);
    STORE_TRACE(Info, L"XESR:   version = " << version);
    STORE_TRACE(Info, L"XESR:   description = " << description);

    // The caller gets the structure only from a read that succeeded.
    std::unique_ptr<ExperimentStructure> structure(
        m_factory->createExperimentStructure(name, version, description, fileName, m_contextText1, m_contextText2));
    // A factory may decline by returning null; that is reported here, before the info object takes
    // the raw pointer.
    if (structure == nullptr) {
        reportError(L"No experiment structure made for XML file " + fileName);
    }
    // Only borrows the structure. If the visit throws, the unique_ptr deletes the half-filled
    // structure during unwinding.
    const XmlExperimentStructureInfo info(structure.get(), fileName, directory, m_contextText1, m_contextText2, this);
    ExperimentStructureNode node(root, info);
    node.visit();
    // Gives up ownership only now that the visit is complete; the caller has to delete the
    // structure.
    return structure.release();
}

// Does not return to its caller. The null checks in read have no other exit, so the dereferences
// after them depend on this throw.
void XmlExperimentStructureReader::reportError(const Base::String& message)
{
    STORE_TRACE(Error, L"XESR: " << message);
    STORE_ERRLOG(Error, message);
    throw StoreException(message);
}

}  // namespace Store
