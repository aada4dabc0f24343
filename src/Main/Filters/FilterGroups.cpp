/*
 * Binds the generic row handling of FilterGroupBase to concrete condition types. A subclass
 * supplies its row control through createFilterItemControl, which the base calls whenever a row is
 * added, while fillControls and collectControls carry conditions into and out of the rows. Groups
 * with options or a range keep them as members for two uses: rows made later read them on
 * creation, and existing rows are updated by the setter. A setter must therefore store the new
 * state before it goes through the rows.
 */
#include "Main/Filters/FilterGroups.h"

#include "Main/Filters/FilterItemControls.h"
#include "Main/Filters/FilterItemDateTimeControl.h"
#include "Main/Filters/FilterItemNumberControls.h"
#include "Main/Filters/FilterItemParameterControl.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

namespace Main {

FilterGroupBrickletType::FilterGroupBrickletType(const QString& title, QWidget* parent)
    : FilterGroupBase(title, parent), m_allTypes(makeAllTypeEntries())
{
    setObjectName(QStringLiteral("FilterGroupBrickletType"));
}

// Static, so the constructor can call it while the members are still being initialized. Position
// and value differ in the result: value -1 is at index 0, 11 at index 9 and 9 at index 10, so an
// entry has to be identified by its stored value.
FilterItemEnumControl::Entries FilterGroupBrickletType::makeAllTypeEntries()
{
    // 8 is not offered, and 11 stands between 7 and 9.
    static const int values[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 11, 9, 10, 12, 13, 14, 15};
    FilterItemEnumControl::Entries entries;
    for (int value : values) {
        entries.emplace_back(toQString(Store::BrickletDescriptor::brickletTypeToString(
                                 static_cast<Store::BrickletDescriptor::enBrickletType>(value))),
                             value);
    }
    return entries;
}

// Returns a reference to a member that setFilterOptions clears and refills, so it should be
// fetched anew for each use and not kept.
const FilterItemEnumControl::Entries& FilterGroupBrickletType::currentEntries() const
{
    return m_options.empty() ? m_allTypes : m_options;
}

FilterItemBaseControl* FilterGroupBrickletType::createFilterItemControl()
{
    return new FilterItemEnumControl(currentEntries(), this);
}

void FilterGroupBrickletType::setFilterItems(const std::vector<Store::FilterItemEnum>& items)
{
    fillControls<FilterItemEnumControl>(items);
}

// Rows without a valid condition are left out, so the result can be shorter than the number of
// rows: three rows with the middle one unset give two items.
std::vector<Store::FilterItemEnum> FilterGroupBrickletType::getFilterItems() const
{
    return collectControls<FilterItemEnumControl, Store::FilterItemEnum>();
}

// The set yields its types in ascending order, unlike the full list: 7, 9 and 11 come out in that
// order here, but as 7, 11, 9 in makeAllTypeEntries. An empty set leaves m_options empty, and
// currentEntries falls back to the full list.
void FilterGroupBrickletType::setFilterOptions(const std::set<Store::BrickletDescriptor::enBrickletType>& types)
{
    m_options.clear();
    for (Store::BrickletDescriptor::enBrickletType type : types) {
        m_options.emplace_back(toQString(Store::BrickletDescriptor::brickletTypeToString(type)),
                               static_cast<int>(type));
    }
    for (FilterItemBaseControl* control : getFilterItemControls()) {
        if (auto* entries = qobject_cast<FilterItemEnumControl*>(control)) {
            entries->setEntries(currentEntries());
        }
    }
}

FilterGroupStringListEntry::FilterGroupStringListEntry(const QString& title, QWidget* parent,
                                                       const QStringList& defaults)
    : FilterGroupBase(title, parent), m_defaults(defaults)
{
    setObjectName(QStringLiteral("FilterGroupStringListEntry"));
}

// Takes whatever currentEntries yields at this moment, so a row added after results were loaded
// offers their values and not the defaults.
FilterItemBaseControl* FilterGroupStringListEntry::createFilterItemControl()
{
    return new FilterItemStringListEntryControl(currentEntries(), this);
}

void FilterGroupStringListEntry::setFilterItems(const std::vector<Store::FilterItemString>& items)
{
    fillControls<FilterItemStringListEntryControl>(items);
}

std::vector<Store::FilterItemString> FilterGroupStringListEntry::getFilterItems() const
{
    return collectControls<FilterItemStringListEntryControl, Store::FilterItemString>();
}

// Comparing the lists in order is enough, because a set delivers equal contents in the same order.
// An empty set on a fresh group equals the empty m_options and returns early, with the defaults
// still offered; after earlier options it differs, so the rows are given the defaults again.
void FilterGroupStringListEntry::setFilterOptions(const std::set<Base::String>& values)
{
    QStringList options;
    options.reserve(static_cast<int>(values.size()));
    for (const Base::String& value : values) {
        options.append(toQString(value));
    }
    // Each finished result set offers the values again: the boxes hold them already when none is new.
    if (options == m_options) {
        return;
    }
    m_options = std::move(options);
    for (FilterItemBaseControl* control : getFilterItemControls()) {
        if (auto* entries = qobject_cast<FilterItemStringListEntryControl*>(control)) {
            entries->setEntries(currentEntries());
        }
    }
}

FilterGroupParameter::FilterGroupParameter(const QString& title, QWidget* parent) : FilterGroupBase(title, parent)
{
    setObjectName(QStringLiteral("FilterGroupParameter"));
    // The map has to be loaded first, since the choices are filled from it.
    m_map.load();
    m_choices.fillFromMap(&m_map);
}

// The map is copied into the member before the choices are filled, so they are built from the
// group's own map and do not depend on the caller's object.
void FilterGroupParameter::setParameterMap(const ParameterMap& map)
{
    m_map = map;
    m_choices.fillFromMap(&m_map);
    updateControls();
}

// Rows receive the address of the group's one choice list, so every change to m_choices has to be
// followed by updateControls.
FilterItemBaseControl* FilterGroupParameter::createFilterItemControl()
{
    return new FilterItemParameterControl(&m_choices, this);
}

void FilterGroupParameter::setFilterItems(const std::vector<Store::FilterItemParameter>& items)
{
    fillControls<FilterItemParameterControl>(items);
}

std::vector<Store::FilterItemParameter> FilterGroupParameter::getFilterItems() const
{
    return collectControls<FilterItemParameterControl, Store::FilterItemParameter>();
}

void FilterGroupParameter::setFilterOptions(const Store::ExpParameters& elParameters,
                                            const Store::ExpParameters& axisParameters)
{
    m_choices.fillFromParameters(&m_map, &elParameters, &axisParameters);
    updateControls();
}

// The address handed over is the same as before; the call is what tells existing rows that the
// contents behind it have changed.
void FilterGroupParameter::updateControls()
{
    for (FilterItemBaseControl* control : getFilterItemControls()) {
        if (auto* parameter = qobject_cast<FilterItemParameterControl*>(control)) {
            parameter->setChoices(&m_choices);
        }
    }
}

FilterGroupFillLevel::FilterGroupFillLevel(const QString& title, QWidget* parent) : FilterGroupBase(title, parent)
{
    setObjectName(QStringLiteral("FilterGroupFillLevel"));
    // Set here, before any row exists, as the base requires. With the first row in place the test
    // 1 < 1 fails, so the add button is disabled from the start.
    setMaxFilterItems(1);
}

FilterItemBaseControl* FilterGroupFillLevel::createFilterItemControl()
{
    return new FilterItemFillLevelControl(this);
}

// The one-element vector fits the row that fillControls makes first, so no second row is added
// although addFilterItem itself does not check the limit.
void FilterGroupFillLevel::setFilterItem(const Store::FilterItemFillLevel& item)
{
    fillControls<FilterItemFillLevelControl>(std::vector<Store::FilterItemFillLevel>{item});
}

Store::FilterItemFillLevel FilterGroupFillLevel::getFilterItem() const
{
    // first() must not be called on an empty list, and the group has no row until one is added or
    // filled in.
    if (getFilterItemControls().isEmpty()) {
        return Store::FilterItemFillLevel();
    }
    auto* control = qobject_cast<FilterItemFillLevelControl*>(getFilterItemControls().first());
    return control != nullptr && control->isValid() ? control->getFilterItem() : Store::FilterItemFillLevel();
}

FilterGroupRating::FilterGroupRating(const QString& title, QWidget* parent) : FilterGroupBase(title, parent)
{
    setObjectName(QStringLiteral("FilterGroupRating"));
}

FilterItemBaseControl* FilterGroupRating::createFilterItemControl()
{
    return new FilterItemRatingControl(this);
}

// Replaces the rows instead of adding to them: fillControls destroys the old ones first, so
// pointers to earlier row controls are invalid afterwards.
void FilterGroupRating::setFilterItems(const std::vector<Store::FilterItemRating>& items)
{
    fillControls<FilterItemRatingControl>(items);
}

std::vector<Store::FilterItemRating> FilterGroupRating::getFilterItems() const
{
    return collectControls<FilterItemRatingControl, Store::FilterItemRating>();
}

FilterGroupDateTime::FilterGroupDateTime(const QString& title, QWidget* parent) : FilterGroupBase(title, parent)
{
    setObjectName(QStringLiteral("FilterGroupDateTime"));
}

FilterItemBaseControl* FilterGroupDateTime::createFilterItemControl()
{
    auto* control = new FilterItemDateTimeControl(this);
    // The flag separates "no range given" from a range of 0 to 0, which the initial values of
    // m_from and m_to could not.
    if (m_hasRange) {
        control->setDateTimeRange(m_from, m_to);
    }
    return control;
}

// A new row gets the range in createFilterItemControl and its condition after that, so the
// condition is applied on top of the range.
void FilterGroupDateTime::setFilterItems(const std::vector<Store::FilterItemDateTime>& items)
{
    fillControls<FilterItemDateTimeControl>(items);
}

std::vector<Store::FilterItemDateTime> FilterGroupDateTime::getFilterItems() const
{
    return collectControls<FilterItemDateTimeControl, Store::FilterItemDateTime>();
}

// The members serve rows made later and the loop serves those already there; both are needed for
// all rows to share one range.
void FilterGroupDateTime::setDateTimeRange(qint64 from, qint64 to)
{
    m_hasRange = true;
    m_from = from;
    m_to = to;
    for (FilterItemBaseControl* control : getFilterItemControls()) {
        if (auto* dateTime = qobject_cast<FilterItemDateTimeControl*>(control)) {
            dateTime->setDateTimeRange(from, to);
        }
    }
}

FilterGroupInteger::FilterGroupInteger(const QString& title, QWidget* parent) : FilterGroupBase(title, parent)
{
    setObjectName(QStringLiteral("FilterGroupInteger"));
}

FilterItemBaseControl* FilterGroupInteger::createFilterItemControl()
{
    return new FilterItemIntegerControl(this);
}

// More items than rows makes fillControls add rows: three items lead to one first row and two
// added ones.
void FilterGroupInteger::setFilterItems(const std::vector<Store::FilterItemInt32>& items)
{
    fillControls<FilterItemIntegerControl>(items);
}

std::vector<Store::FilterItemInt32> FilterGroupInteger::getFilterItems() const
{
    return collectControls<FilterItemIntegerControl, Store::FilterItemInt32>();
}

FilterGroupString::FilterGroupString(const QString& title, QWidget* parent) : FilterGroupBase(title, parent)
{
    setObjectName(QStringLiteral("FilterGroupString"));
}

// Yields the same item type as FilterGroupStringListEntry, but through a free text field, so there
// are no options to hand on.
FilterItemBaseControl* FilterGroupString::createFilterItemControl()
{
    return new FilterItemStringControl(this);
}

void FilterGroupString::setFilterItems(const std::vector<Store::FilterItemString>& items)
{
    fillControls<FilterItemStringControl>(items);
}

// A row whose text is empty counts as invalid and is skipped, so a group with just its empty first
// row returns an empty vector.
std::vector<Store::FilterItemString> FilterGroupString::getFilterItems() const
{
    return collectControls<FilterItemStringControl, Store::FilterItemString>();
}

}  // namespace Main
