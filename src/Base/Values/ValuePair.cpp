/*
 * Holds two owned clones as range bounds and compares ranges by comparing those bounds. The
 * setters end in set, where the first value stored decides the type name that later values must
 * match; assigning a whole pair replaces that name. Reads go through side, so a comparison that
 * reaches a missing bound throws. Nothing checks that the first bound lies below the second.
 */
#include "Base/Values/ValuePair.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

namespace Base {

namespace {

// Reading an unset side is refused rather than dereferenced; copying and assigning pass
// empty sides on as they are.
const Value& side(const std::unique_ptr<Value>& value, const wchar_t* name)
{
    if (!value) {
        throw Exception(String(L"The value pair has no ") + name + L" value");
    }
    return *value;
}

std::unique_ptr<Value> cloneValueOrNull(const std::unique_ptr<Value>& value)
{
    return value ? value->clone() : nullptr;
}

}  // namespace

// The first value sets the type of the fresh pair, so an Integer with a Double makes the
// constructor throw. Virtual calls made here reach ValuePair's own setters, not those of a derived
// class.
ValuePair::ValuePair(const Value& first, const Value& second)
{
    setPair(first, second);
}

ValuePair::ValuePair(const ValuePair& other)
    : m_first(cloneValueOrNull(other.m_first)), m_second(cloneValueOrNull(other.m_second)), m_type(other.m_type)
{
}

ValuePair& ValuePair::operator=(const ValuePair& other)
{
    if (this != &other) {
        m_first = cloneValueOrNull(other.m_first);
        m_second = cloneValueOrNull(other.m_second);
        m_type = other.m_type;
    }
    return *this;
}

void ValuePair::set(SetTarget target, const Value& value)
{
    const String type = value.getType();
    if (!m_type.empty() && m_type != type) {
        BASE_TRACE(getPackageName(), Error,
                   locatedMessage(L"ValuePair can't hold different Base::Value's.", __LINE__, L"ValuePair"));
        BASE_ERRLOG(getPackageName(), Error, L"Unable to add different value types");
        throw Exception(L"Unable to add different value types");
    }
    // The clone is made before anything in the pair changes, so a clone that throws leaves the
    // pair as it was, and value may even refer to the side being replaced.
    std::unique_ptr<Value> copy = value.clone();
    m_type = type;
    (target == First ? m_first : m_second) = std::move(copy);
}

void ValuePair::setFirst(const Value& value)
{
    set(First, value);
}

void ValuePair::setSecond(const Value& value)
{
    set(Second, value);
}

void ValuePair::setPair(const Value& first, const Value& second)
{
    setFirst(first);
    setSecond(second);
}

void ValuePair::setPair(const ValuePair& other)
{
    // Both bounds of other are read before the first is stored, so a missing side there throws
    // with this pair untouched.
    setPair(other.getFirst(), other.getSecond());
}

const Value& ValuePair::getFirst() const
{
    return side(m_first, L"first");
}

const Value& ValuePair::getSecond() const
{
    return side(m_second, L"second");
}

bool ValuePair::operator==(const ValuePair& other) const
{
    return getFirst() == other.getFirst() && getSecond() == other.getSecond();
}

bool ValuePair::operator>(const ValuePair& other) const
{
    // The range 0 to 10 is > 2 to 5, because 0 < 2 and 10 > 5.
    return getFirst() < other.getFirst() && getSecond() > other.getSecond();
}

bool ValuePair::operator<(const ValuePair& other) const
{
    return getFirst() > other.getFirst() && getSecond() < other.getSecond();
}

bool ValuePair::operator>=(const ValuePair& other) const
{
    return *this > other || *this == other;
}

bool ValuePair::operator<=(const ValuePair& other) const
{
    return *this < other || *this == other;
}

bool ValuePair::operator!=(const ValuePair& other) const
{
    return *this < other || *this > other;
}

ValuePair::CheckResults ValuePair::checkIntersections(const ValuePair& other) const
{
    if (other <= *this) {
        return LiesInside;
    }
    if (other > *this) {
        return Encloses;
    }
    const Value& first = getFirst();
    const Value& second = getSecond();
    // Against a pair of 5 to 10, the range 2 to 7 passes: 2 < 5, 7 < 10 and 7 > 5. The range 2 to
    // 5 fails the last test, so ranges that merely touch here do not overlap.
    if (other.getFirst() < first && other.getSecond() < second && other.getSecond() > first) {
        return OverlapsLowerEnd;
    }
    if (other.getFirst() > first && other.getSecond() > second && other.getFirst() < second) {
        return OverlapsUpperEnd;
    }
    return NoIntersection;
}

}  // namespace Base
