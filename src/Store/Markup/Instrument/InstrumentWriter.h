#ifndef STORE_INSTRUMENTWRITER_H
#define STORE_INSTRUMENTWRITER_H

#include "Base/Core/String.h"

namespace Store {

class Instrument;

// Writes the instrument document of one instrument, with its companion documents.
class InstrumentWriter {
public:
    InstrumentWriter();
    InstrumentWriter(const InstrumentWriter& other);
    InstrumentWriter& operator=(const InstrumentWriter& other);
    virtual ~InstrumentWriter();

    virtual void write() = 0;
    virtual Instrument* getInstrument() = 0;
    // Assigns the writer's file name to `fileName` and returns it.
    virtual Base::String& getFileName(Base::String& fileName) = 0;
};

class InstrumentWriterFactory {
public:
    InstrumentWriterFactory();
    InstrumentWriterFactory(const InstrumentWriterFactory& other);
    InstrumentWriterFactory& operator=(const InstrumentWriterFactory& other);
    virtual ~InstrumentWriterFactory();

    // A writer for the file (a bare name goes to the "Instruments" folder); the caller deletes it.
    // A null instrument throws Base::Exception and makes nothing.
    virtual InstrumentWriter* createFileInstrumentWriter(const Base::String& fileName, Instrument* instrument);
};

}  // namespace Store

#endif
