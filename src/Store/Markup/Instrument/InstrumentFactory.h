#ifndef STORE_INSTRUMENTFACTORY_H
#define STORE_INSTRUMENTFACTORY_H

#include "Base/Core/String.h"

namespace Store {

class Instrument;

// Makes the client's instrument for a document being read, from the root's attributes and the
// completed path of the document. A null result ends the read without any further call.
// Note the order: description before manufacturer (Instrument::getInformation gives them the other
// way round).
class InstrumentFactory {
public:
    InstrumentFactory();
    InstrumentFactory(const InstrumentFactory& other);
    InstrumentFactory& operator=(const InstrumentFactory& other);

    virtual Instrument* createInstrument(const Base::String& name, const Base::String& version,
                                         const Base::String& type, const Base::String& description,
                                         const Base::String& manufacturer, const Base::String& communication,
                                         const Base::String& fileName) = 0;

protected:
    // Not virtual, so createInstrument stays the first operation; protected, so that nobody
    // deletes a factory through this class.
    ~InstrumentFactory();
};

}  // namespace Store

#endif
