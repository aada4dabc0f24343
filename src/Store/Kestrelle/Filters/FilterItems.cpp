#include "Store/Kestrelle/Filters/FilterItems.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <ctime>
#include <set>

namespace Store {

namespace {

// The local midnight that begins the day of `t`, or of the day `dayOffset` days later.
int64_t localMidnight(int64_t t, int dayOffset)
{
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return t;
    }
    local.tm_mday += dayOffset;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Let the conversion decide whether daylight saving is in force at that midnight.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    return midnight == static_cast<std::time_t>(-1) ? t : static_cast<int64_t>(midnight);
}

}  // namespace

FilterItemBase::~FilterItemBase() = default;

bool FilterItemBoolean::matches(bool v) const
{
    switch (_value) {
    case boolAny: return true;
    case boolFalse: return !v;
    case boolTrue: return v;
    }
    return false;
}

bool FilterItemInt32::operator==(const FilterItemInt32& other) const
{
    return _op == other._op && _leftValue == other._leftValue && _rightValue == other._rightValue;
}

bool FilterItemRating::matches(const BrickletDescriptor* bricklet) const
{
    if (bricklet == nullptr) {
        return false;
    }
    if (matches(bricklet->getRating(-1))) {
        return true;
    }
    if (!_includeRelated) {
        return false;
    }
    // A damaged chain of repetitions could come back to itself: each walk visits a bricklet once.
    std::set<const BrickletDescriptor*> visited{bricklet};
    for (const BrickletDescriptor* related = bricklet->getPredecessor();
         related != nullptr && visited.insert(related).second; related = related->getPredecessor()) {
        if (matches(related->getRating(-1))) {
            return true;
        }
    }
    visited = {bricklet};
    for (const BrickletDescriptor* related = bricklet->getSuccessor();
         related != nullptr && visited.insert(related).second; related = related->getSuccessor()) {
        if (matches(related->getRating(-1))) {
            return true;
        }
    }
    return false;
}

bool FilterItemRating::operator==(const FilterItemRating& other) const
{
    return _op == other._op && _leftValue == other._leftValue && _rightValue == other._rightValue &&
        _includeRelated == other._includeRelated;
}

bool FilterItemFillLevel::matches(int32_t count, int32_t maxCount) const
{
    switch (_op) {
    case boolAny: return true;
    case boolFalse: return count != maxCount;
    case boolTrue: return count == maxCount;
    }
    return false;
}

bool FilterItemInt64::operator==(const FilterItemInt64& other) const
{
    return _op == other._op && _leftValue == other._leftValue && _rightValue == other._rightValue;
}

const int64_t FilterItemDateTime::SECS_PER_DAY = 86400;

void FilterItemDateTime::setOp(enComparisonOperator op)
{
    _op = op;
    if (op == opEqual) {
        setLeftValue(_leftValue);
    }
}

void FilterItemDateTime::setLeftValue(int64_t t)
{
    if (_op != opEqual) {
        _leftValue = t;
        return;
    }
    _leftValue = localMidnight(t, 0);
    // The next local midnight rather than + SECS_PER_DAY: a day is 23 or 25 hours long where
    // daylight saving begins or ends.
    _rightValue = localMidnight(t, 1);
}

bool FilterItemDouble::operator==(const FilterItemDouble& other) const
{
    return _op == other._op && _leftValue == other._leftValue && _rightValue == other._rightValue;
}

void FilterItemString::setValue(const Base::String& value)
{
    _value = value;
    if (_value.empty()) {
        _partialKind = AnyValue;
    } else if (_value == L"*") {
        _partialKind = AnyNonEmptyValue;
    } else if (_value == _value.toLower()) {
        _partialKind = InLowerCase;
    } else {
        _partialKind = AsWritten;
    }
}

bool FilterItemString::containedIn(const Base::String& v) const
{
    switch (_partialKind) {
    case AnyValue: return true;
    case AnyNonEmptyValue: return !v.empty();
    case InLowerCase:
        // Lower case keeps the length (or shortens the text at a null character): a shorter value
        // cannot hold the pattern, and needs no lower-case copy to tell.
        return v.size() >= _value.size() && v.toLower().find(_value) != Base::String::npos;
    case AsWritten: return v.find(_value) != Base::String::npos;
    }
    return false;
}

bool FilterItemString::matches(const std::vector<Base::String>& values, bool partial) const
{
    for (const Base::String& v : values) {
        if (matches(v, partial)) {
            return true;
        }
    }
    return false;
}

bool FilterItemString::matches(const std::set<Base::String>& values) const
{
    return values.count(_value) != 0;
}

}  // namespace Store
