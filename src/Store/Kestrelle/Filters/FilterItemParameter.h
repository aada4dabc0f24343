#ifndef STORE_KESTRELLE_FILTERITEMPARAMETER_H
#define STORE_KESTRELLE_FILTERITEMPARAMETER_H

#include "Store/Kestrelle/Filters/FilterItems.h"

#include <utility>
#include <vector>

namespace Store {

class AxisTypeLookupTable;
class ExpElTypeLookupTable;
class ExpParameter;
class ExpParameters;

// A condition on experiment parameters: keys (element or axis type, parameter name or pattern) say
// which parameters are tested, the item value (a condition of the class the parameter type names:
// "Boolean", "Double", "Enumeration", "Integer", "String") what they must hold. Copies own a copy of the
// item value, whatever its class, and equal their source.
class FilterItemParameter {
public:
    using Key = std::pair<Base::String, Base::String>;

    FilterItemParameter();
    FilterItemParameter(const FilterItemParameter& other);
    FilterItemParameter& operator=(const FilterItemParameter& other);
    ~FilterItemParameter();

    void setParameterKeys(const std::vector<Key>& keys) { _parameterKeys = keys; }
    const std::vector<Key>& parameterKeys() const { return _parameterKeys; }
    void setParameterLabel(const Base::String& label) { _parameterLabel = label; }
    const Base::String& parameterLabel() const { return _parameterLabel; }
    void setParameterType(const Base::String& type);
    const Base::String& parameterType() const { return _parameterType; }

    // Each takes ownership of a condition the caller allocated, deleting the one held before.
    void setItemValue(FilterItemBase* value);
    void setItemValue(FilterItemBoolean* value) { setItemValue(static_cast<FilterItemBase*>(value)); }
    void setItemValue(FilterItemDouble* value) { setItemValue(static_cast<FilterItemBase*>(value)); }
    void setItemValue(FilterItemInt32* value) { setItemValue(static_cast<FilterItemBase*>(value)); }
    void setItemValue(FilterItemInt64* value) { setItemValue(static_cast<FilterItemBase*>(value)); }
    void setItemValue(FilterItemString* value) { setItemValue(static_cast<FilterItemBase*>(value)); }
    const FilterItemBase* itemValue() const { return _itemValue; }
    // The value as that class; null when it is of another class or absent.
    const FilterItemBoolean* itemValueBoolean() const;
    const FilterItemDouble* itemValueDouble() const;
    const FilterItemEnum* itemValueEnum() const;
    const FilterItemInt32* itemValueInt32() const;
    const FilterItemInt64* itemValueInt64() const;
    const FilterItemString* itemValueString() const;

    // One parameter: false when absent or inactive; true without item value; otherwise the item
    // value's condition on the parameter's value taken as the parameter type (true when the item
    // value is of another class, or the type is unknown: then with a warning trace).
    bool matches(const ExpParameter* parameter) const;
    // A bricklet: whether any active parameter found through the keys, in the instances or axes of
    // each key's type, matches.
    bool matches(const ExpParameters* elParameters, const ExpElTypeLookupTable* elTypes, int regionIndex,
                 const ExpParameters* axisParameters, const AxisTypeLookupTable* axisTypes) const;

    bool operator==(const FilterItemParameter& other) const;
    bool operator!=(const FilterItemParameter& other) const { return !(*this == other); }

private:
    // The parameter type as a kind, found when the type is set rather than for every parameter tested.
    enum TypeKind : int32_t { UnknownType, BooleanType, DoubleType, EnumerationType, IntegerType, StringType };

    std::vector<Key> _parameterKeys;
    Base::String _parameterLabel;
    Base::String _parameterType;
    TypeKind _typeKind = UnknownType;
    FilterItemBase* _itemValue = nullptr;
};

}  // namespace Store

#endif
