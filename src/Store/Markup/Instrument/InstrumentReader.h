#ifndef STORE_INSTRUMENTREADER_H
#define STORE_INSTRUMENTREADER_H

#include "Base/Core/String.h"

namespace Store {

class Instrument;
class InstrumentFactory;

// Reads one instrument document into an instrument that its factory makes.
class InstrumentReader {
public:
    InstrumentReader();
    InstrumentReader(const InstrumentReader& other);
    InstrumentReader& operator=(const InstrumentReader& other);
    virtual ~InstrumentReader();

    // The instrument made by the factory, or null when the factory made none; the caller owns it.
    virtual Instrument* read() = 0;
    virtual InstrumentFactory* getInstrumentFactory() = 0;
};

class InstrumentReaderFactory {
public:
    InstrumentReaderFactory();
    InstrumentReaderFactory(const InstrumentReaderFactory& other);
    InstrumentReaderFactory& operator=(const InstrumentReaderFactory& other);
    virtual ~InstrumentReaderFactory();

    // A reader for the file (a bare name is looked for in the "Instruments" folder); the caller
    // deletes it. A null factory throws Base::Exception and makes nothing.
    virtual InstrumentReader* createFileInstrumentReader(const Base::String& fileName, InstrumentFactory* factory);
};

}  // namespace Store

#endif
