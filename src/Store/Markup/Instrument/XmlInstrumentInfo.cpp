/*
 * Builds and copies the context of a document read: copies have their own path strings but share
 * the instrument, reader and image set, which the context does not own.
 */
#include "Store/Markup/Instrument/XmlInstrumentInfo.h"

namespace Store {

XmlInstrumentInfo::XmlInstrumentInfo(Instrument* instrument, const Base::String& fileName,
                                     const Base::String& directory, XmlInstrumentReader* reader)
    : m_instrument(instrument), m_fileName(fileName), m_directory(directory), m_reader(reader)
{
}

XmlInstrumentInfo::XmlInstrumentInfo(const XmlInstrumentInfo& other) = default;
XmlInstrumentInfo& XmlInstrumentInfo::operator=(const XmlInstrumentInfo& other) = default;
XmlInstrumentInfo::~XmlInstrumentInfo() = default;

}  // namespace Store
