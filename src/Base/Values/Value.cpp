/*
 * Supplies the fallback behaviour of Value and the mapping between kind codes, type names and new
 * objects. The conversions and comparisons defined here throw NotImplementedException, so a
 * concrete kind supports just what it overrides. Codes and names are translated through one table
 * indexed by the code. The factory picks the concrete class by type name and ends in a new value,
 * an exception for known kinds it does not read, or null for an unknown name.
 */
#include "Base/Values/Value.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/ValueKinds.h"

#include <cwchar>

namespace Base {

namespace {

// The position is the ValueType code, for example 5 for "String" and 13 for "Uchar8Vector", so the
// order must match the enumeration. A kind added here also needs a branch or a refusal in the
// factory, otherwise it gets null there.
const wchar_t* const typeNames[] = {
    L"Void",         L"Integer",         L"Double",      L"Boolean",     L"Enumeration",  L"String",
    L"MoveVector",   L"MoveVector Pair", L"RawValue",    L"Tableset",    L"X/Y Pair",     L"Window",
    L"DoubleVector", L"Uchar8Vector",    L"DoubleArray", L"StringArray", L"RangeSelector"};
const int typeNameCount = sizeof typeNames / sizeof typeNames[0];

// Kinds whose text form the factory does not read, in the order they are checked.
const wchar_t* const refusedTypes[] = {L"Tableset",     L"Window",         L"X/Y Pair",    L"DoubleArray",
                                       L"DoubleVector", L"RangeSelector",  L"StringArray", L"Uchar8Vector",
                                       L"MoveVector",   L"MoveVector Pair"};

// Type names are compared for every parameter read, so lengths are checked before characters.
template <size_t N> bool isName(const String& type, const wchar_t (&name)[N])
{
    // N counts the terminating null, so L"Double" has N = 7 and matches six characters;
    // "DoubleArray" fails on length alone.
    return type.size() == N - 1 && std::wmemcmp(type.data(), name, N - 1) == 0;
}

}  // namespace

void ValueException::printToStream(std::wostream& stream) const
{
    stream << L"Error manipulating value: " << getMessage() << std::endl;
}

// The calling methods have no return statement after this, so it must always leave by exception.
// getType() puts the object's kind into it.
void Value::throwUnsupported(const wchar_t* operation) const
{
    throw NotImplementedException(getType(), operation);
}

Window& Value::toWindow()
{
    throwUnsupported(L"Conversion to Window type unsupported");
}

// The const form is the one assign and isEqual reach through their const Value&, so an unsuitable
// source throws before the target changes.
const Window& Value::toWindow() const
{
    throwUnsupported(L"Conversion to Window type unsupported");
}

Tableset& Value::toTableset()
{
    throwUnsupported(L"Conversion to Tableset type unsupported");
}

const Tableset& Value::toTableset() const
{
    throwUnsupported(L"Conversion to Tableset type unsupported");
}

XYPair& Value::toXYPair()
{
    throwUnsupported(L"Conversion to XYPair type unsupported");
}

const XYPair& Value::toXYPair() const
{
    throwUnsupported(L"Conversion to XYPair type unsupported");
}

MoveVector& Value::toMoveVector()
{
    throwUnsupported(L"Conversion to MoveVector type unsupported");
}

const MoveVector& Value::toMoveVector() const
{
    throwUnsupported(L"Conversion to MoveVector type unsupported");
}

MoveVectorPair& Value::toMoveVectorPair()
{
    throwUnsupported(L"Conversion to MoveVectorPair type unsupported");
}

const MoveVectorPair& Value::toMoveVectorPair() const
{
    throwUnsupported(L"Conversion to MoveVectorPair type unsupported");
}

std::vector<double>& Value::toDoubleVector()
{
    throwUnsupported(L"Conversion to Fdouble vector type unsupported");
}

const std::vector<double>& Value::toDoubleVector() const
{
    throwUnsupported(L"Conversion to Fdouble vector type unsupported");
}

std::vector<unsigned char>& Value::toUchar8Vector()
{
    throwUnsupported(L"Conversion to Uchar8 vector type unsupported");
}

const std::vector<unsigned char>& Value::toUchar8Vector() const
{
    throwUnsupported(L"Conversion to Uchar8 vector type unsupported");
}

// VString's assign and comparisons call toString() on the other value, so they throw for a kind
// that keeps this version.
String Value::toString() const
{
    throwUnsupported(L"Conversion to String type unsupported");
}

RawValue Value::toRawValue() const
{
    throwUnsupported(L"Conversion to RawValue type unsupported");
}

bool Value::toBoolean() const
{
    throwUnsupported(L"Conversion to Boolean type unsupported");
}

double Value::toDouble() const
{
    throwUnsupported(L"Conversion to Fdouble type unsupported");
}

int Value::toInt() const
{
    throwUnsupported(L"Conversion to Int32 type unsupported");
}

bool Value::isEqual(const Value&) const
{
    throwUnsupported(L"'is equal' is an unsupported operation for a generic value");
}

// Kinds that define equality but no order, such as Uchar8Vector and VMoveVector, keep this version
// and throw instead of answering false.
bool Value::isLess(const Value&) const
{
    throwUnsupported(L"'is less' is an unsupported operation for a generic value");
}

bool Value::isGreater(const Value&) const
{
    throwUnsupported(L"'is greater' is an unsupported operation for a generic value");
}

String Value::getTypeString(ValueType code)
{
    if (code >= 0 && code < typeNameCount) {
        return typeNames[code];
    }
    BASE_ERRLOG(getPackageName(), Warning,
                L"Unknown value type >" << static_cast<int>(code) << L"< interpreted as 'None'");
    // "None" has no entry in the table, so passing it back to getTypeCode gives ValueNone by way
    // of another warning.
    return L"None";
}

ValueType Value::getTypeCode(const String& name)
{
    for (int code = 0; code < typeNameCount; ++code) {
        if (name == typeNames[code]) {
            return static_cast<ValueType>(code);
        }
    }
    BASE_ERRLOG(getPackageName(), Warning, L"Unknown value type >" << name << L"< interpreted as 'None'");
    return ValueNone;
}

std::unique_ptr<Value> Value::factory(const String& type, const String& value)
{
    if (isName(type, L"Boolean")) {
        // Empty text means false here and zero for the numeric kinds below, so their parsing
        // constructors are not given an empty string.
        return std::make_unique<Boolean>(value.empty() ? Boolean(false) : Boolean(value));
    }
    if (isName(type, L"Double")) {
        return value.empty() ? std::make_unique<Double>(0.0) : std::make_unique<Double>(value);
    }
    if (isName(type, L"Integer")) {
        return value.empty() ? std::make_unique<Integer>(0) : std::make_unique<Integer>(value);
    }
    if (isName(type, L"Void")) {
        return std::make_unique<Void>();
    }
    if (isName(type, L"RawValue")) {
        return value.empty() ? std::make_unique<VRawValue>(RawValue(0)) : std::make_unique<VRawValue>(value);
    }
    if (isName(type, L"String")) {
        return std::make_unique<VString>(value);
    }
    if (isName(type, L"Enumeration")) {
        // The text becomes the one entry of the new enumeration's list and is then selected, since
        // the factory is given no other entries.
        auto enumeration = std::make_unique<Enum>(std::vector<String>(1, value));
        enumeration->setValue(value);
        return enumeration;
    }
    for (const wchar_t* refused : refusedTypes) {
        if (type == refused) {
            BASE_TRACE(getPackageName(), Error,
                       locatedMessage(type + L" creation not yet supported in the factory.", __LINE__, L"Value"));
            BASE_ERRLOG(getPackageName(), Error, L"Internal Error.");
            throw Exception(L"Internal Error.");
        }
    }
    // Callers must check for null: names outside the type table end here, including "None".
    return nullptr;
}

}  // namespace Base
