// The comma-separated text form of one look-up table from outside: a refusal (Base::Exception) is
// an outcome; a table that is read can be written, and what it writes reads back to the same
// table and text.
#include "FuzzSupport.h"

#include "Base/LookUpTables/LUTData.h"

#include <sstream>

namespace {

Base::String write(const Base::LUTData& table, const Base::String& source)
{
    std::wostringstream out;
    try {
        table.lut2Stream(out);
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a table that was read can be written", source, exception.getMessage());
    }
    return Base::String(out.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    Base::LUTData table;
    try {
        std::wistringstream in(text);
        table.stream2lut(in);
    } catch (const Base::Exception&) {
        return 0;
    }
    const Base::String written = write(table, text);
    Base::LUTData again;
    try {
        std::wistringstream in(written);
        again.stream2lut(in);
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a table reads the text it writes", written, exception.getMessage());
    }
    if (write(again, written) != written ||
        again.getHeaderData(Base::ILUTData::Horizontal) != table.getHeaderData(Base::ILUTData::Horizontal) ||
        again.getHeaderData(Base::ILUTData::Vertical) != table.getHeaderData(Base::ILUTData::Vertical)) {
        Fuzz::fail("a table reads back to the same headers and text", written, write(again, written));
    }
    return 0;
}
