// The text form of a look-up-table set from outside: a refusal (Base::Exception) is an outcome and
// leaves the set as it was; a set that is read can be written, and what it writes reads back to
// the same text.
#include "FuzzSupport.h"

#include "Base/Utilities/ZCLUTData.h"

namespace {

Base::String write(const Base::ZCLUTData& set, const Base::String& source)
{
    try {
        return set.data2String();
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a set that was read can be written", source, exception.getMessage());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    Base::ZCLUTData set;
    const Base::String empty = write(set, text);
    try {
        set.string2Data(text);
    } catch (const Base::Exception&) {
        if (write(set, text) != empty) {
            Fuzz::fail("a failed reading leaves the set as it was", text, write(set, text));
        }
        return 0;
    }
    const Base::String written = write(set, text);
    Base::ZCLUTData again;
    try {
        again.string2Data(written);
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a set reads the text it writes", written, exception.getMessage());
    }
    if (write(again, written) != written) {
        Fuzz::fail("a set reads back to the same text", written, write(again, written));
    }
    // Verifying reports findings and throws only for a table without four rows.
    Base::String report;
    try {
        set.verify(report);
    } catch (const Base::Exception&) {
    }
    return 0;
}
