/*
 * Groups the conditions on one bricklet property and answers whether a value meets at least one of
 * them. The template holds storage, equality and the search; the classes derived from it fix the
 * item type and the arguments a match takes, while the fill level keeps a single condition
 * instead. Matching does not look at the active flag, so hasActiveEntries has to be asked
 * separately to tell whether a list takes part.
 */
#ifndef STORE_KESTRELLE_FILTERITEMLISTS_H
#define STORE_KESTRELLE_FILTERITEMLISTS_H

#include "Store/Kestrelle/Filters/FilterItemParameter.h"
#include "Store/Kestrelle/Filters/FilterItems.h"

#include <set>
#include <vector>

namespace Store {

// A list of conditions on one property of a bricklet. It takes part in a match only while it is
// active and holds a condition; it matches when one of its conditions does.
class FilterItemsBase {
public:
    virtual ~FilterItemsBase();
    virtual bool hasActiveEntries() const = 0;

    void setActive(bool active) { _active = active; }
    bool isActive() const { return _active; }

protected:
    // Starts false, so conditions added to a new list do not count until setActive(true).
    bool _active = false;
};

// The conditions in the order added. Copies copy the active flag and the conditions.
template <class Item> class FilterItemsList : public FilterItemsBase {
public:
    using ItemList = std::vector<Item>;

    // Duplicates are kept; they cannot change a match, but they do make two lists unequal.
    void addItem(const Item& item) { _items.push_back(item); }
    void setItemList(const ItemList& items) { _items = items; }
    const ItemList& getItemList() const { return _items; }
    // The active flag stays.
    void clear() { _items.clear(); }
    // Final, so that calls on a list of known class need no virtual dispatch.
    bool hasActiveEntries() const final { return _active && !_items.empty(); }

    // Order matters: conditions A, B and B, A match the same values yet compare unequal.
    bool operator==(const FilterItemsList& other) const { return _active == other._active && _items == other._items; }
    bool operator!=(const FilterItemsList& other) const { return !(*this == other); }

protected:
    // The argument types pick the overload of the item's matches. An empty list gives false, which
    // in mode 0 would reject everything if the list were not left out through hasActiveEntries.
    template <class... Values> bool anyMatches(const Values&... values) const
    {
        for (const Item& item : _items) {
            if (item.matches(values...)) {
                return true;
            }
        }
        return false;
    }

    ItemList _items;
};

class FilterItemsBoolean : public FilterItemsList<FilterItemBoolean> {
public:
    bool matches(bool v) const { return anyMatches(v); }
};

class FilterItemsInt32 : public FilterItemsList<FilterItemInt32> {
public:
    bool matches(int32_t v) const { return anyMatches(v); }
};

class FilterItemsRating : public FilterItemsList<FilterItemRating> {
public:
    bool matches(int32_t v) const { return anyMatches(v); }
    // Takes the bricklet itself so that a condition can also look at the ratings of related
    // bricklets, which a plain number cannot lead to.
    bool matches(const BrickletDescriptor* bricklet) const { return anyMatches(bricklet); }
};

class FilterItemsEnum : public FilterItemsList<FilterItemEnum> {
public:
    bool matches(int32_t v) const { return anyMatches(v); }
};

class FilterItemsInt64 : public FilterItemsList<FilterItemInt64> {
public:
    bool matches(int64_t v) const { return anyMatches(v); }
};

class FilterItemsDateTime : public FilterItemsList<FilterItemDateTime> {
public:
    bool matches(int64_t t) const { return anyMatches(t); }
};

class FilterItemsDouble : public FilterItemsList<FilterItemDouble> {
public:
    bool matches(double v) const { return anyMatches(v); }
};

class FilterItemsString : public FilterItemsList<FilterItemString> {
public:
    bool matches(const Base::String& v, bool partial) const { return anyMatches(v, partial); }
    bool matches(const std::vector<Base::String>& values, bool partial) const { return anyMatches(values, partial); }
    // Looks each condition's text up as a whole in the set, so neither partial matching nor the *
    // pattern applies here.
    bool matches(const std::set<Base::String>& values) const { return anyMatches(values); }
};

class FilterItemsParameter : public FilterItemsList<FilterItemParameter> {
public:
    bool matches(const ExpParameters* elParameters, const ExpElTypeLookupTable* elTypes, int regionIndex,
                 const ExpParameters* axisParameters, const AxisTypeLookupTable* axisTypes) const
    {
        return anyMatches(elParameters, elTypes, regionIndex, axisParameters, axisTypes);
    }
};

// Exactly one fill-level condition; active with an operator other than -1.
class FilterItemsFillLevel : public FilterItemsBase {
public:
    // Replaces the condition held, unlike the other lists, where adding appends.
    void addItem(const FilterItemFillLevel& item) { _item = item; }
    void setItemList(const FilterItemFillLevel& item) { _item = item; }
    const FilterItemFillLevel& getItemList() const { return _item; }
    void clear() { _item = FilterItemFillLevel(); }
    bool hasActiveEntries() const final { return _active && _item.op() != boolAny; }
    // With boolTrue a count of 10 out of 10 matches and 9 out of 10 does not; boolFalse reverses
    // that.
    bool matches(int32_t count, int32_t maxCount) const { return _item.matches(count, maxCount); }

    bool operator==(const FilterItemsFillLevel& other) const
    {
        return _active == other._active && _item == other._item;
    }
    bool operator!=(const FilterItemsFillLevel& other) const { return !(*this == other); }

private:
    FilterItemFillLevel _item;
};

}  // namespace Store

#endif
