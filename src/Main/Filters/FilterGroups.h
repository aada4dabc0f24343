#ifndef MAIN_FILTERS_FILTERGROUPS_H
#define MAIN_FILTERS_FILTERGROUPS_H

#include "Main/Filters/FilterGroupBase.h"
#include "Main/Filters/FilterItemEntryControls.h"
#include "Main/Parameters/FilterParameterInfo.h"
#include "Main/Parameters/ParameterMap.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterItemParameter.h"
#include "Store/Kestrelle/Filters/FilterItems.h"

#include <QStringList>

#include <cstdint>
#include <set>
#include <vector>

namespace Store {
class ExpParameters;
}  // namespace Store

namespace Main {

// The eight kinds of filter group: each converts between its rows and a vector of conditions of
// one kind, and hands the options the result store reports to its rows. setFilterItems emits
// nothing; an empty vector leaves one empty row.

class FilterGroupBrickletType : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupBrickletType(const QString& title, QWidget* parent);

    void setFilterItems(const std::vector<Store::FilterItemEnum>& items);
    std::vector<Store::FilterItemEnum> getFilterItems() const;
    // The types present; none offers every type.
    void setFilterOptions(const std::set<Store::BrickletDescriptor::enBrickletType>& types);

    // "Unset" and fifteen types, in the order the group offers them.
    static FilterItemEnumControl::Entries makeAllTypeEntries();

protected:
    FilterItemBaseControl* createFilterItemControl() override;

private:
    const FilterItemEnumControl::Entries& currentEntries() const;

    FilterItemEnumControl::Entries m_allTypes;
    FilterItemEnumControl::Entries m_options;
};

class FilterGroupStringListEntry : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupStringListEntry(const QString& title, QWidget* parent, const QStringList& defaults);

    void setFilterItems(const std::vector<Store::FilterItemString>& items);
    std::vector<Store::FilterItemString> getFilterItems() const;
    // The values of the loaded results; none offers the defaults again.
    void setFilterOptions(const std::set<Base::String>& values);

    const QStringList& getDefaultEntries() const { return m_defaults; }
    const QStringList& getOptionEntries() const { return m_options; }

protected:
    FilterItemBaseControl* createFilterItemControl() override;

private:
    const QStringList& currentEntries() const { return m_options.isEmpty() ? m_defaults : m_options; }

    QStringList m_defaults;
    QStringList m_options;
};

class FilterGroupParameter : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupParameter(const QString& title, QWidget* parent);

    void setFilterItems(const std::vector<Store::FilterItemParameter>& items);
    std::vector<Store::FilterItemParameter> getFilterItems() const;
    // The choices rebuilt from the map and the parameters of the loaded results, element
    // parameters first; the map alone while both are empty.
    void setFilterOptions(const Store::ExpParameters& elParameters, const Store::ExpParameters& axisParameters);

    const FilterParameterInfoList& getChoices() const { return m_choices; }
    // Tests and tools: a map of their own in place of the installed one; the choices follow it.
    void setParameterMap(const ParameterMap& map);

protected:
    FilterItemBaseControl* createFilterItemControl() override;

private:
    void updateControls();

    ParameterMap m_map;
    FilterParameterInfoList m_choices;
};

// At most one row: the add button is never enabled.
class FilterGroupFillLevel : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupFillLevel(const QString& title, QWidget* parent);

    void setFilterItem(const Store::FilterItemFillLevel& item);
    // The first row's condition; a default one when it holds none.
    Store::FilterItemFillLevel getFilterItem() const;

protected:
    FilterItemBaseControl* createFilterItemControl() override;
};

class FilterGroupRating : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupRating(const QString& title, QWidget* parent);

    void setFilterItems(const std::vector<Store::FilterItemRating>& items);
    std::vector<Store::FilterItemRating> getFilterItems() const;

protected:
    FilterItemBaseControl* createFilterItemControl() override;
};

// Rows made after setDateTimeRange start with that range.
class FilterGroupDateTime : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupDateTime(const QString& title, QWidget* parent);

    void setFilterItems(const std::vector<Store::FilterItemDateTime>& items);
    std::vector<Store::FilterItemDateTime> getFilterItems() const;
    void setDateTimeRange(qint64 from, qint64 to);
    qint64 getRangeFrom() const { return m_from; }
    qint64 getRangeTo() const { return m_to; }

protected:
    FilterItemBaseControl* createFilterItemControl() override;

private:
    bool m_hasRange = false;
    qint64 m_from = 0;
    qint64 m_to = 0;
};

class FilterGroupInteger : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupInteger(const QString& title, QWidget* parent);

    void setFilterItems(const std::vector<Store::FilterItemInt32>& items);
    std::vector<Store::FilterItemInt32> getFilterItems() const;

protected:
    FilterItemBaseControl* createFilterItemControl() override;
};

class FilterGroupString : public FilterGroupBase {
    Q_OBJECT

public:
    FilterGroupString(const QString& title, QWidget* parent);

    void setFilterItems(const std::vector<Store::FilterItemString>& items);
    std::vector<Store::FilterItemString> getFilterItems() const;

protected:
    FilterItemBaseControl* createFilterItemControl() override;
};

}  // namespace Main

#endif
