// The tag form of named values from outside: a refusal is an outcome (the factory's
// ValueException, "Internal Error." for a piece without an attribute or of a kind without a text
// form, base64's std::runtime_error for a string value); a map that is read writes a tag form that
// reads back, into an empty map, to the same names, type names and texts.
#include "FuzzSupport.h"

#include "Base/Values/NamedValueMap.h"

#include <stdexcept>

namespace {

// Names, type names and value texts in name order.
Base::String describe(const Base::NamedValueMap& map)
{
    Base::String text;
    for (const auto& entry : map) {
        text += entry.first + L"|" + entry.second->getType() + L"|" + entry.second->toString() + L"\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    Base::NamedValueMap map;
    try {
        map.fromString(text);
    } catch (const Base::Exception&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
    const Base::String written = map.toString();
    Base::NamedValueMap again;
    try {
        again.fromString(written);
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a map reads the tag form it writes", written, exception.getMessage());
    } catch (const std::runtime_error& error) {
        Fuzz::fail("a map reads the tag form it writes", written, Base::String(error.what(), false));
    }
    if (describe(again) != describe(map) || again.toString() != written) {
        Fuzz::fail("a map reads back to the same entries", describe(map), describe(again));
    }
    return 0;
}
