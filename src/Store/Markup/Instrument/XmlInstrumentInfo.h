#ifndef STORE_XMLINSTRUMENTINFO_H
#define STORE_XMLINSTRUMENTINFO_H

#include "Base/Core/String.h"

namespace Store {

class ImageSet;
class Instrument;
class XmlInstrumentReader;

// The context of one instrument document being read, copied into every node.
class XmlInstrumentInfo {
public:
    XmlInstrumentInfo(Instrument* instrument, const Base::String& fileName, const Base::String& directory,
                      XmlInstrumentReader* reader);
    XmlInstrumentInfo(const XmlInstrumentInfo& other);
    XmlInstrumentInfo& operator=(const XmlInstrumentInfo& other);
    virtual ~XmlInstrumentInfo();

    Instrument* getInstrument() const { return m_instrument; }
    // The completed path of the document and its folder.
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    XmlInstrumentReader* getReader() const { return m_reader; }
    // The image set of the enclosing ImageSet element, null outside one.
    void setImageSet(ImageSet* imageSet) { m_imageSet = imageSet; }
    ImageSet* getImageSet() const { return m_imageSet; }

private:
    Instrument* m_instrument;
    Base::String m_fileName;
    Base::String m_directory;
    XmlInstrumentReader* m_reader;
    ImageSet* m_imageSet = nullptr;
};

}  // namespace Store

#endif
