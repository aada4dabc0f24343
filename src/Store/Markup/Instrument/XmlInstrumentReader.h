#ifndef STORE_XMLINSTRUMENTREADER_H
#define STORE_XMLINSTRUMENTREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Instrument/InstrumentReader.h"
#include "Store/Markup/Instrument/XmlInstrumentInfo.h"

#include <memory>

namespace Store {

// Validates an instrument document against its schema and reads it into an instrument that its
// factory makes; calibration data and parameter sets go through the calibration commands.
class XmlInstrumentReader : public InstrumentReader {
public:
    XmlInstrumentReader();
    XmlInstrumentReader(const Base::String& fileName, InstrumentFactory* factory);
    ~XmlInstrumentReader() override;

    XmlInstrumentReader(const XmlInstrumentReader&) = delete;
    XmlInstrumentReader& operator=(const XmlInstrumentReader&) = delete;

    // Throws StoreException, XmlReadException or the exceptions of the values; on failure the
    // instrument made is deleted.
    Instrument* read() override;
    InstrumentFactory* getInstrumentFactory() override { return m_factory; }
    // The context of the latest read, null before the first.
    virtual XmlInstrumentInfo* getXmlInstrumentInfo() { return m_info.get(); }
    // The name as given, not the completed path.
    virtual Base::String getFileName() { return m_fileName; }

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    InstrumentFactory* m_factory = nullptr;
    std::unique_ptr<XmlInstrumentInfo> m_info;
};

}  // namespace Store

#endif
