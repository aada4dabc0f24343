/*
 * Reads an instrument document in one pass. The document is opened and its root fetched, the
 * root's attributes go to the client's factory, and the instrument it returns is then filled by
 * visiting the root node. Until the visit has ended the instrument belongs to this method; after
 * that it belongs to the caller.
 */
#include "Store/Markup/Instrument/XmlInstrumentReader.h"

#include "Store/Markup/Commands/CommandLog.h"
#include "Store/Markup/Core/MarkupLog.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Instrument/Instrument.h"
#include "Store/Markup/Instrument/InstrumentFactory.h"
#include "Store/Markup/Instrument/InstrumentNode.h"
#include "Store/Markup/Parsing/XmlReaderDocument.h"
#include "Store/Markup/Schemas/SchemaStore.h"

namespace Store {

namespace {

constexpr CommandLog instrumentReaderLog(L"XIR:  ");
const XmlReaderTexts instrumentReaderTexts{L"XIR:  ", L"instrument definition file not found ", true};

}  // namespace

XmlInstrumentReader::XmlInstrumentReader() = default;

XmlInstrumentReader::XmlInstrumentReader(const Base::String& fileName, InstrumentFactory* factory)
    : m_fileName(fileName), m_factory(factory)
{
}

XmlInstrumentReader::~XmlInstrumentReader() = default;

Instrument* XmlInstrumentReader::read()
{
    // The factory is dereferenced further down without another check, so fail must not return.
    if (m_factory == nullptr) {
        instrumentReaderLog.fail(L"NO Factory given to read XML file " + m_fileName);
    }
    // Has to stay in scope until the visit is over, since the root element and the file name
    // reference below come from it.
    const XmlReaderDocument document(getFileName(), L"Instruments", &SchemaStore::getInstrumentSchemaPath,
                                     instrumentReaderTexts, true);
    const Base::String& fileName = document.getFileName();
    xercesc::DOMElement* root = document.getRootElement(L"Instrument",
                                                        L"Do XMLfile " + fileName + L" and Schemafile " +
                                                            document.getSchemaPath() + L" exist?  Root seems empty!",
                                                        instrumentReaderLog);
    STORE_TRACE(Info, L"XIR:  >" << getXmlTagName(root) << L"<");
    const Base::String name = getXmlAttribute(root, L"name");
    const Base::String version = getXmlAttribute(root, L"version");
    const Base::String type = getXmlAttribute(root, L"type");
    const Base::String description = getXmlAttribute(root, L"description");
    const Base::String manufacturer = getXmlAttribute(root, L"manufacturer");
    const Base::String communication = getXmlAttribute(root, L"communication");
    STORE_TRACE(Info, L"XIR:    name = " << name);
    STORE_TRACE(Info, L"XIR:    version = " << version);
    STORE_TRACE(Info, L"XIR:    type = " << type);
    // Only the trace depends on these checks; the factory receives empty attributes as well.
    if (!description.empty()) {
        STORE_TRACE(Info, L"XIP:    description = " << description);
    }
    if (!manufacturer.empty()) {
        STORE_TRACE(Info, L"XIP:    manufacturer = " << manufacturer);
    }
    if (!communication.empty()) {
        STORE_TRACE(Info, L"XIP:    communication links = " << communication);
    }

    // The caller gets the instrument only from a read that succeeded.
    std::unique_ptr<Instrument> instrument(
        m_factory->createInstrument(name, version, type, description, manufacturer, communication, fileName));
    // Without an instrument there is nothing to fill, so no child element is visited.
    if (instrument == nullptr) {
        return nullptr;
    }
    // Holds the instrument as a plain pointer and stays after the read, so its getInstrument is
    // usable only as long as the caller keeps the instrument.
    m_info = std::make_unique<XmlInstrumentInfo>(instrument.get(), fileName, document.getDirectory(), this);
    InstrumentNode node(root, *m_info);
    // If a command throws, the unique_ptr deletes the partly filled instrument on the way out.
    node.visit();
    return instrument.release();
}

}  // namespace Store
