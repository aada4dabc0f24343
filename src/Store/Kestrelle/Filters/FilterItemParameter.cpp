/*
 * Tests experiment parameters against one typed condition and manages that condition's lifetime.
 * For a bricklet, each key's type is turned into set names through a lookup table, the parameters
 * of those sets are fetched, and each goes through the single-parameter test, which converts the
 * value according to the type kind. That kind is worked out in setParameterType, so matching
 * compares no type names. The object owns its condition through a raw pointer: copies clone it,
 * and both cloning and equality go through the known condition classes in a fixed order.
 */
#include "Store/Kestrelle/Filters/FilterItemParameter.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Values/Value.h"
#include "Store/Kestrelle/Filters/TypeLookupTable.h"
#include "Store/Kestrelle/Parameters/ExpParameter.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Markup/Core/PackageName.h"

#include <memory>

namespace Store {

namespace {

// A copy of a condition of any of the classes, or null. The condition root has no virtual copy, so
// the classes are tried in turn, a derived class before its base.
FilterItemBase* copyItem(const FilterItemBase* item)
{
    if (item == nullptr) {
        return nullptr;
    }
    // With the Int64 test first, a date-time condition would be taken for its base and copied as a
    // plain Int64 condition.
    if (auto* v = dynamic_cast<const FilterItemDateTime*>(item)) {
        return new FilterItemDateTime(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemInt64*>(item)) {
        return new FilterItemInt64(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemBoolean*>(item)) {
        return new FilterItemBoolean(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemInt32*>(item)) {
        return new FilterItemInt32(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemRating*>(item)) {
        return new FilterItemRating(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemEnum*>(item)) {
        return new FilterItemEnum(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemFillLevel*>(item)) {
        return new FilterItemFillLevel(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemDouble*>(item)) {
        return new FilterItemDouble(*v);
    }
    if (auto* v = dynamic_cast<const FilterItemString*>(item)) {
        return new FilterItemString(*v);
    }
    // A class without a branch above is copied as null, and a null item value accepts any active
    // parameter, so a new condition class needs a branch here and a test in equalItems.
    return nullptr;
}

// Sets decided once at least one of the two is an Item. When neither is, the result false means
// only that the next class has to be tried, which is why the caller looks at decided before the
// result.
template <class Item> bool equalAs(const FilterItemBase* a, const FilterItemBase* b, bool& decided)
{
    const Item* first = dynamic_cast<const Item*>(a);
    const Item* second = dynamic_cast<const Item*>(b);
    if (first == nullptr && second == nullptr) {
        return false;
    }
    decided = true;
    return first != nullptr && second != nullptr && *first == *second;
}

// Both absent, or both of one class with equal fields.
bool equalItems(const FilterItemBase* a, const FilterItemBase* b)
{
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    // Past this check both have the same class, so in equalAs both casts succeed or both fail.
    if (typeid(*a) != typeid(*b)) {
        return false;
    }
    bool decided = false;
    bool equal = equalAs<FilterItemDateTime>(a, b, decided);
    if (!decided) {
        equal = equalAs<FilterItemInt64>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemBoolean>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemInt32>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemRating>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemEnum>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemFillLevel>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemDouble>(a, b, decided);
    }
    if (!decided) {
        equal = equalAs<FilterItemString>(a, b, decided);
    }
    // Two conditions of a class not tried above count as different.
    return decided && equal;
}

}  // namespace

FilterItemParameter::FilterItemParameter() = default;

FilterItemParameter::FilterItemParameter(const FilterItemParameter& other)
    : _parameterKeys(other._parameterKeys), _parameterLabel(other._parameterLabel),
      _parameterType(other._parameterType), _typeKind(other._typeKind), _itemValue(copyItem(other._itemValue))
{
}

FilterItemParameter& FilterItemParameter::operator=(const FilterItemParameter& other)
{
    if (this != &other) {
        // Cloned before the target changes, so a failed allocation here leaves the target as it
        // was.
        FilterItemBase* value = copyItem(other._itemValue);
        _parameterKeys = other._parameterKeys;
        _parameterLabel = other._parameterLabel;
        _parameterType = other._parameterType;
        _typeKind = other._typeKind;
        delete _itemValue;
        _itemValue = value;
    }
    return *this;
}

FilterItemParameter::~FilterItemParameter()
{
    delete _itemValue;
}

void FilterItemParameter::setParameterType(const Base::String& type)
{
    // The text is kept next to the kind for equality and for the trace on an unknown type.
    _parameterType = type;
    if (type == L"Boolean") {
        _typeKind = BooleanType;
    } else if (type == L"Double") {
        _typeKind = DoubleType;
    } else if (type == L"Enumeration") {
        _typeKind = EnumerationType;
    } else if (type == L"Integer") {
        _typeKind = IntegerType;
    } else if (type == L"String") {
        _typeKind = StringType;
    } else {
        _typeKind = UnknownType;
    }
}

void FilterItemParameter::setItemValue(FilterItemBase* value)
{
    // Passing the pointer already held must change nothing: deleting it first would leave the
    // object with a dangling pointer. Null removes the condition.
    if (value != _itemValue) {
        delete _itemValue;
        _itemValue = value;
    }
}

const FilterItemBoolean* FilterItemParameter::itemValueBoolean() const
{
    return dynamic_cast<const FilterItemBoolean*>(_itemValue);
}

const FilterItemDouble* FilterItemParameter::itemValueDouble() const
{
    return dynamic_cast<const FilterItemDouble*>(_itemValue);
}

const FilterItemEnum* FilterItemParameter::itemValueEnum() const
{
    return dynamic_cast<const FilterItemEnum*>(_itemValue);
}

const FilterItemInt32* FilterItemParameter::itemValueInt32() const
{
    return dynamic_cast<const FilterItemInt32*>(_itemValue);
}

const FilterItemInt64* FilterItemParameter::itemValueInt64() const
{
    return dynamic_cast<const FilterItemInt64*>(_itemValue);
}

const FilterItemString* FilterItemParameter::itemValueString() const
{
    return dynamic_cast<const FilterItemString*>(_itemValue);
}

bool FilterItemParameter::matches(const ExpParameter* parameter) const
{
    if (parameter == nullptr || !parameter->isActive()) {
        return false;
    }
    // Without a condition, being present and active is enough.
    if (_itemValue == nullptr) {
        return true;
    }
    const Base::Value* value = parameter->getValue();
    // A value that cannot be taken as the condition's kind does not match it.
    auto test = [value](const auto* condition, auto&& check) {
        // The item value is of another class than the parameter type asks for. A string condition
        // under type "Double" gives null from itemValueDouble, so the parameter matches whatever
        // its value, even when it has none.
        if (condition == nullptr) {
            return true;
        }
        if (value == nullptr) {
            return false;
        }
        // Only Base::Exception becomes a mismatch; any other exception passes on to the caller.
        try {
            return check(*condition, *value);
        } catch (const Base::Exception&) {
            return false;
        }
    };
    switch (_typeKind) {
    case BooleanType:
        return test(itemValueBoolean(),
                    [](const FilterItemBoolean& c, const Base::Value& v) { return c.matches(v.toBoolean()); });
    case DoubleType:
        return test(itemValueDouble(),
                    [](const FilterItemDouble& c, const Base::Value& v) { return c.matches(v.toDouble()); });
    case EnumerationType:
        return test(itemValueEnum(),
                    [](const FilterItemEnum& c, const Base::Value& v) { return c.matches(v.toInt()); });
    case IntegerType:
        return test(itemValueInt32(),
                    [](const FilterItemInt32& c, const Base::Value& v) { return c.matches(v.toInt()); });
    case StringType:
        return test(itemValueString(),
                    [](const FilterItemString& c, const Base::Value& v) { return c.matches(v.toString(), true); });
    // Listed without a default label so that a compiler can warn when a new kind has no case.
    case UnknownType: break;
    }
    // Reached only with an item value, since a missing one has returned true earlier; the trace
    // repeats for each active parameter tested.
    BASE_TRACE(getPackageName(), Base::Warning, L"FilterDescriptor: unknown parameter type" << _parameterType);
    return true;
}

bool FilterItemParameter::matches(const ExpParameters* elParameters, const ExpElTypeLookupTable* elTypes,
                                  int regionIndex, const ExpParameters* axisParameters,
                                  const AxisTypeLookupTable* axisTypes) const
{
    // Shared by the element and axis searches through the reference capture; once true, no further
    // set or key is tried.
    bool matched = false;
    // Tests the parameters of each named set against the condition until one matches.
    auto testSets = [&](const ExpParameters* parameters, const std::vector<Base::String>& setNames,
                        const Base::String& name) {
        for (const Base::String& setName : setNames) {
            if (matched) {
                return;
            }
            for (const ExpParameter* parameter : parameters->getParameters(setName, name, regionIndex)) {
                const bool match = matches(parameter);
                BASE_TRACE(getPackageName(), Base::Info,
                           L"    Parameter " << setName << L"." << parameter->getName()
                                             << (match ? L" matches" : L" doesn't match"));
                // The whole set is tested and traced even after a hit, so an earlier true has to
                // survive a later false: results true, false leave matched true.
                matched = matched || match;
            }
        }
    };
    // Keys are alternatives: one match is enough, and with no keys the result is false.
    for (const Key& key : _parameterKeys) {
        if (matched) {
            break;
        }
        BASE_TRACE(getPackageName(), Base::Info,
                   L"FilterDescriptor::matches(): " << L"filterItem={" << key.first << L"." << key.second << L"}, "
                                                    << L"iRegionIndex=" << regionIndex);
        // A side takes part only with both its parameters and its table; axes are searched only
        // when the elements gave no match.
        if (elParameters != nullptr && elTypes != nullptr) {
            testSets(elParameters, elTypes->getNames(key.first), key.second);
        }
        if (!matched && axisParameters != nullptr && axisTypes != nullptr) {
            testSets(axisParameters, axisTypes->getNames(key.first), key.second);
        }
    }
    return matched;
}

bool FilterItemParameter::operator==(const FilterItemParameter& other) const
{
    // The kind is left out because it follows from the type text. The label counts although
    // matching does not use it.
    return _parameterKeys == other._parameterKeys && _parameterLabel == other._parameterLabel &&
        _parameterType == other._parameterType && equalItems(_itemValue, other._itemValue);
}

}  // namespace Store
