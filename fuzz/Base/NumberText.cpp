// Number texts from outside (the classic "C" form, whatever the locale): a text that reads as a
// number writes a text that reads back to the same number; the int converter reads its own text;
// the leading-number order of names is a strict order.
#include "FuzzSupport.h"

#include "Base/Numeric/IntConverter.h"
#include "Base/Numeric/NumberText.h"
#include "Base/Numeric/StringNumberLess.h"

#include <cmath>
#include <cstring>

namespace {

void checkInt(const Base::String& text)
{
    int32_t value = 0;
    if (!Base::readLeadingInt(text, value)) {
        return;
    }
    const Base::String written = Base::formatInt(value);
    int32_t again = 0;
    if (!Base::readLeadingInt(written, again) || again != value) {
        Fuzz::fail("an int reads back from its text", text, written);
    }
    const Base::IntConverter converter(text);
    if (converter.toInt() != value || Base::IntConverter(converter.toString()).toInt() != value) {
        Fuzz::fail("the int converter reads the same int and its own text", text, converter.toString());
    }
}

void checkDouble(const Base::String& text)
{
    double value = 0.0;
    if (!Base::readLeadingDouble(text, value)) {
        return;
    }
    if (!std::isfinite(value)) {
        Fuzz::fail("only finite numbers are read", text);
    }
    for (int digits : {17, 20}) {
        const Base::String written = Base::formatDouble(value, digits);
        double again = 0.0;
        if (!Base::readLeadingDouble(written, again) || std::memcmp(&again, &value, sizeof value) != 0) {
            Fuzz::fail("a double reads back from its text", text, written);
        }
    }
    double rounded = 0.0;
    if (!Base::readLeadingDouble(Base::formatDouble(value, 6), rounded)) {
        Fuzz::fail("a double's six-digit text reads", text, Base::formatDouble(value, 6));
    }
}

void checkOrder(const Base::String& text)
{
    const size_t cut = text.find(L'\n');
    const Base::String a(text.substr(0, cut));
    const Base::String b(cut == Base::String::npos ? Base::String() : Base::String(text.substr(cut + 1)));
    const Base::stringNumberLess less;
    if (less(a, a) || less(b, b) || (less(a, b) && less(b, a))) {
        Fuzz::fail("names are ordered strictly", a, b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    checkInt(text);
    checkDouble(text);
    checkOrder(text);
    return 0;
}
