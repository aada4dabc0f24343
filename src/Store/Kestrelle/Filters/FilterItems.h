#ifndef STORE_KESTRELLE_FILTERITEMS_H
#define STORE_KESTRELLE_FILTERITEMS_H

#include "Base/Core/String.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Store {

// The operator of a comparison condition; v is the tested value, L the left, R the right value.
enum enComparisonOperator : int32_t {
    opNone = -1,  // always
    opLess = 0,  // v < L
    opLessOrEqual = 1,  // v <= L
    opEqual = 2,  // v == L (date and time: L <= v <= R)
    opNotEqual = 3,  // v != L
    opGreaterOrEqual = 4,  // v >= L
    opGreater = 5,  // v > L
    opBetween = 6,  // between L and R, both included, in either order
};

// -1 always, 0 false (fill level: not full), 1 true (full).
enum enBooleanSpecifier : int32_t { boolAny = -1, boolFalse = 0, boolTrue = 1 };

// A comparison of `v` under `op`. Inline: a filter applies it to every bricklet of a result set.
template <class T> inline bool compareByOperator(enComparisonOperator op, T v, T left, T right)
{
    switch (op) {
    case opNone: return true;
    case opLess: return v < left;
    case opLessOrEqual: return v <= left;
    case opEqual: return v == left;
    case opNotEqual: return v != left;
    case opGreaterOrEqual: return v >= left;
    case opGreater: return v > left;
    case opBetween: return left < right ? (left <= v && v <= right) : (right <= v && v <= left);
    }
    return false;
}

// Root of the conditions. Conditions are plain values: copies copy every field, equality compares
// them all. Any operator or specifier outside its table makes a condition fail.
class FilterItemBase {
public:
    virtual ~FilterItemBase();
};

class FilterItemBoolean : public FilterItemBase {
public:
    void setValue(enBooleanSpecifier value) { _value = value; }
    enBooleanSpecifier value() const { return _value; }
    bool matches(bool v) const;
    bool operator==(const FilterItemBoolean& other) const { return _value == other._value; }

private:
    enBooleanSpecifier _value = boolAny;
};

class FilterItemInt32 : public FilterItemBase {
public:
    void setOp(enComparisonOperator op) { _op = op; }
    enComparisonOperator op() const { return _op; }
    void setLeftValue(int32_t value) { _leftValue = value; }
    int32_t leftValue() const { return _leftValue; }
    void setRightValue(int32_t value) { _rightValue = value; }
    int32_t rightValue() const { return _rightValue; }
    bool matches(int32_t v) const { return compareByOperator(_op, v, _leftValue, _rightValue); }
    bool operator==(const FilterItemInt32& other) const;

private:
    enComparisonOperator _op = opNone;
    int32_t _leftValue = 0;
    int32_t _rightValue = 0;
};

class BrickletDescriptor;

// A rating condition that may also pass through a repetition of the bricklet.
class FilterItemRating : public FilterItemBase {
public:
    void setOp(enComparisonOperator op) { _op = op; }
    enComparisonOperator op() const { return _op; }
    void setLeftValue(int32_t value) { _leftValue = value; }
    int32_t leftValue() const { return _leftValue; }
    void setRightValue(int32_t value) { _rightValue = value; }
    int32_t rightValue() const { return _rightValue; }
    void setIncludeRelated(bool include) { _includeRelated = include; }
    bool includeRelated() const { return _includeRelated; }
    bool matches(int32_t v) const { return compareByOperator(_op, v, _leftValue, _rightValue); }
    // The bricklet's rating; failing that, with includeRelated, the rating of one of its
    // predecessors or else successors.
    bool matches(const BrickletDescriptor* bricklet) const;
    bool operator==(const FilterItemRating& other) const;

private:
    enComparisonOperator _op = opNone;
    int32_t _leftValue = 0;
    int32_t _rightValue = 0;
    bool _includeRelated = false;
};

class FilterItemEnum : public FilterItemBase {
public:
    void setLeftValue(int32_t value) { _leftValue = value; }
    int32_t leftValue() const { return _leftValue; }
    bool matches(int32_t v) const { return v == _leftValue; }
    bool operator==(const FilterItemEnum& other) const { return _leftValue == other._leftValue; }

private:
    int32_t _leftValue = -1;
};

// Whether a bricklet holds as many data items as it was planned to.
class FilterItemFillLevel : public FilterItemBase {
public:
    void setOp(enBooleanSpecifier op) { _op = op; }
    enBooleanSpecifier op() const { return _op; }
    bool matches(int32_t count, int32_t maxCount) const;
    bool operator==(const FilterItemFillLevel& other) const { return _op == other._op; }

private:
    enBooleanSpecifier _op = boolAny;
};

class FilterItemInt64 : public FilterItemBase {
public:
    void setOp(enComparisonOperator op) { _op = op; }
    enComparisonOperator op() const { return _op; }
    void setLeftValue(int64_t value) { _leftValue = value; }
    int64_t leftValue() const { return _leftValue; }
    void setRightValue(int64_t value) { _rightValue = value; }
    int64_t rightValue() const { return _rightValue; }
    virtual bool matches(int64_t v) const { return compareByOperator(_op, v, _leftValue, _rightValue); }
    bool operator==(const FilterItemInt64& other) const;

protected:
    enComparisonOperator _op = opNone;
    int64_t _leftValue = 0;
    int64_t _rightValue = 0;
};

// A condition on a time in seconds since 1970. Operator 2 accepts the whole local day of the left
// value: from its local midnight up to the next local midnight, both included.
class FilterItemDateTime : public FilterItemInt64 {
public:
    static const int64_t SECS_PER_DAY;

    // Operator 2 applies the left value again, so that it becomes its day.
    void setOp(enComparisonOperator op);
    // With operator 2: the local midnight that starts the day of `t`, and as right value the next
    // local midnight (a day of 23 or 25 hours where daylight saving changes).
    void setLeftValue(int64_t t);
    // Final: a list of date and time conditions calls it without virtual dispatch.
    bool matches(int64_t t) const final
    {
        return _op == opEqual ? _leftValue <= t && t <= _rightValue : FilterItemInt64::matches(t);
    }
};

class FilterItemDouble : public FilterItemBase {
public:
    void setOp(enComparisonOperator op) { _op = op; }
    enComparisonOperator op() const { return _op; }
    void setLeftValue(double value) { _leftValue = value; }
    double leftValue() const { return _leftValue; }
    void setRightValue(double value) { _rightValue = value; }
    double rightValue() const { return _rightValue; }
    // IEEE comparisons: a NaN value fails every operator but 3 (and -1).
    bool matches(double v) const { return compareByOperator(_op, v, _leftValue, _rightValue); }
    bool operator==(const FilterItemDouble& other) const;

private:
    enComparisonOperator _op = opNone;
    double _leftValue = 0.0;
    double _rightValue = 0.0;
};

class FilterItemString : public FilterItemBase {
public:
    void setValue(const Base::String& value);
    const Base::String& value() const { return _value; }
    // Whole and exact unless partial. Partial: an empty pattern matches everything, "*" any
    // non-empty value; a pattern without capitals is sought in the value's lower-case form, one
    // with capitals in the value itself.
    bool matches(const Base::String& v, bool partial) const { return partial ? containedIn(v) : v == _value; }
    // True when one of the values matches.
    bool matches(const std::vector<Base::String>& values, bool partial) const;
    // True when the set holds the pattern exactly.
    bool matches(const std::set<Base::String>& values) const;
    bool operator==(const FilterItemString& other) const { return _value == other._value; }

private:
    // What a partial match does with the pattern, decided when the pattern is set rather than for
    // every value tested.
    enum PartialKind : int32_t { AnyValue, AnyNonEmptyValue, InLowerCase, AsWritten };

    bool containedIn(const Base::String& v) const;

    Base::String _value;
    PartialKind _partialKind = AnyValue;
};

}  // namespace Store

#endif
