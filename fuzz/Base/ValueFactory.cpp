// Value::factory with every type name and outside text: a refused text (ValueException) or a kind
// without a text form (Exception "Internal Error.") is an outcome; a value that is made writes a
// text from which the factory makes the same value again.
#include "FuzzSupport.h"

#include "Base/Values/Value.h"

#include <cstring>
#include <iterator>

namespace {

const wchar_t* const typeNames[] = {
    L"Void",         L"Integer",         L"Double",      L"Boolean",     L"Enumeration",   L"String",
    L"MoveVector",   L"MoveVector Pair", L"RawValue",    L"Tableset",    L"X/Y Pair",      L"Window",
    L"DoubleVector", L"Uchar8Vector",    L"DoubleArray", L"StringArray", L"RangeSelector", L"Unknown"};

bool sameValue(const Base::Value& value, const Base::Value& again)
{
    if (value.getTypeCode() != again.getTypeCode()) {
        return false;
    }
    if (value.getTypeCode() == Base::ValueVoid) {
        return true;  // a void value equals nothing, not even another void value
    }
    if (value.getTypeCode() == Base::ValueDouble) {
        const double a = value.toDouble();
        const double b = again.toDouble();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    return value.isEqual(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned choice = 0;
    if (!Fuzz::split(data, size, std::size(typeNames), choice)) {
        return 0;
    }
    const Base::String type(typeNames[choice]);
    const Base::String text = Fuzz::textOf(data, size);
    std::unique_ptr<Base::Value> value;
    try {
        value = Base::Value::factory(type, text);
    } catch (const Base::ValueException&) {
        return 0;
    } catch (const Base::Exception& exception) {
        if (exception.getMessage() != L"Internal Error.") {
            Fuzz::fail("the factory refuses a kind only with \"Internal Error.\"", type, exception.getMessage());
        }
        return 0;
    }
    if (!value) {
        if (type != L"Unknown") {
            Fuzz::fail("a known kind is made or refused", type, text);
        }
        return 0;
    }
    const Base::String written = value->toString();
    std::unique_ptr<Base::Value> again;
    try {
        again = Base::Value::factory(type, written);
    } catch (const Base::Exception& exception) {
        Fuzz::fail("the factory reads what a value it made writes", written, exception.getMessage());
    }
    if (!again || !sameValue(*value, *again) || again->toString() != written) {
        Fuzz::fail("the factory makes the same value from its written text", text, written);
    }
    return 0;
}
