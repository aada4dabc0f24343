// setValue(text) of every value kind with outside text: a refusal (ValueException, the window
// record's own WindowException, or NotImplementedException for the kinds without a text form) is
// an outcome and leaves a value that still writes itself; what a kind reads, it writes as a text
// that it reads back to the same value and the same text.
#include "FuzzSupport.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/ValueKinds.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Maker = std::function<std::unique_ptr<Base::Value>()>;

const Maker makers[] = {
    [] { return std::make_unique<Base::Void>(); },
    [] { return std::make_unique<Base::Integer>(7); },
    [] { return std::make_unique<Base::Double>(2.5); },
    [] { return std::make_unique<Base::Boolean>(true); },
    [] {
        return std::make_unique<Base::Enum>(std::vector<Base::String>{L"Alpha", L"Beta", L"12", L""});
    },
    [] { return std::make_unique<Base::VString>(L"text"); },
    [] { return std::make_unique<Base::VMoveVector>(Base::MoveVector(Base::RawValue(3), 4)); },
    [] { return std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair()); },
    [] { return std::make_unique<Base::VRawValue>(Base::RawValue(-5)); },
    [] { return std::make_unique<Base::VTableset>(Base::Tableset(1, 9, 2)); },
    [] { return std::make_unique<Base::VXYPair>(Base::XYPair(1.5, -2.0)); },
    [] { return std::make_unique<Base::VWindow>(Base::Window(Base::RawValue(1), Base::RawValue(2))); },
    [] {
        return std::make_unique<Base::DoubleVector>(std::vector<double>{1.0, 2.0});
    },
    [] {
        return std::make_unique<Base::Uchar8Vector>(Base::Uchar8Vector::Bytes{1, 2, 3});
    },
    [] {
        return std::make_unique<Base::DoubleArray>(std::vector<unsigned int>{2, 3});
    },
    [] { return std::make_unique<Base::StringArray>(std::vector<unsigned int>{2}); },
    [] { return std::make_unique<Base::RangeSelector>(std::vector<Base::VXYPair>{Base::VXYPair(Base::XYPair(0, 1))}); },
};

bool withoutTextForm(Base::ValueType type)
{
    return type == Base::ValueDoubleVector || type == Base::ValueUchar8Vector || type == Base::ValueDoubleArray ||
        type == Base::ValueStringArray || type == Base::ValueRangeSelector;
}

// Kinds whose comparison says nothing about the text: tablesets and void values never compare
// equal, and a point keeps six digits of what it read, so only its texts are compared.
bool comparesValues(Base::ValueType type)
{
    return type != Base::ValueTableset && type != Base::ValueXYPair && type != Base::ValueVoid;
}

bool sameValue(const Base::Value& value, const Base::Value& again)
{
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
    if (!Fuzz::split(data, size, std::size(makers), choice)) {
        return 0;
    }
    const Base::String text = Fuzz::textOf(data, size);
    std::unique_ptr<Base::Value> value = makers[choice]();
    const Base::ValueType type = value->getTypeCode();
    try {
        value->setValue(text);
    } catch (const Base::NotImplementedException&) {
        if (!withoutTextForm(type)) {
            Fuzz::fail("only the kinds without a text form refuse every text", value->getType(), text);
        }
        return 0;
    } catch (const Base::ValueException&) {
        value->toString();  // a refusal leaves a value that still writes itself
        return 0;
    } catch (const Base::WindowException&) {
        if (type != Base::ValueWindow) {
            Fuzz::fail("only a window passes its record's own refusal on", value->getType(), text);
        }
        value->toString();
        return 0;
    }
    if (withoutTextForm(type)) {
        Fuzz::fail("a kind without a text form refuses every text", value->getType(), text);
    }
    const Base::String written = value->toString();
    std::unique_ptr<Base::Value> again = makers[choice]();
    try {
        again->setValue(written);
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a value reads the text it writes", written, exception.getMessage());
    }
    if (again->toString() != written || (comparesValues(type) && !sameValue(*value, *again))) {
        Fuzz::fail("a value reads back to the same value and text", written, again->toString());
    }
    return 0;
}
