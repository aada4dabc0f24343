// Tableset texts from outside: reading never throws (an unreadable text is logged and changes
// nothing); what is read writes a text that reads back to the same tableset and text.
#include "FuzzSupport.h"

#include "Base/Values/Tableset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    Base::Tableset tableset(1, 9, 2);
    tableset.setByString(text);
    const Base::String written = tableset.toString();

    Base::Tableset again;
    again.setByString(written);
    if (again.toString() != written || again.getElementCount() != tableset.getElementCount()) {
        Fuzz::fail("a tableset reads back to the same text", written, again.toString());
    }
    for (int e = 0; e < tableset.getElementCount(); ++e) {
        if (again.getElementTripletCount(e) != tableset.getElementTripletCount(e)) {
            Fuzz::fail("a tableset reads back to the same elements", written, again.toString());
        }
        for (int t = 0; t < tableset.getElementTripletCount(e); ++t) {
            const Base::TablesetTriplet& a = tableset.getElementTriplet(e, t);
            const Base::TablesetTriplet& b = again.getElementTriplet(e, t);
            if (a.getStart() != b.getStart() || a.getEnd() != b.getEnd() || a.getStep() != b.getStep()) {
                Fuzz::fail("a tableset reads back to the same triplets", written, again.toString());
            }
        }
    }
    // The flat form of the first element takes every triplet of it.
    if (const auto flat = tableset.getContentForDataObjects()) {
        if (flat->getArrayLength() != tableset.getElementTripletCount(0)) {
            Fuzz::fail("the flat form holds the first element's triplets", written);
        }
    }
    return 0;
}
