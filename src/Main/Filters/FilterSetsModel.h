#ifndef MAIN_FILTERS_FILTERSETSMODEL_H
#define MAIN_FILTERS_FILTERSETSMODEL_H

#include "Main/Filters/FilterSet.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace Main {

// The saved filter sets as a table: one row per set in the order added; columns identifier, name,
// description and the filter (role 33 gives the row's record as a Main::FilterSet*). Names and
// descriptions are edited in place; sets come and go through the operations below. Records taken
// out stay alive with the model, so that filters handed out before stay valid.
class FilterSetsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum FieldIds { Id_KeyId, Id_Name, Id_Description, Id_FilterDescriptor };
    Q_ENUM(FieldIds)

    // The record's role keeps the number the stored layouts and the views agree on.
    static const int FilterSetRole = 33;

    explicit FilterSetsModel(QObject* parent = nullptr);
    ~FilterSetsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool insertRows(int row, int count, const QModelIndex& parent) override;
    bool removeRows(int row, int count, const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new set named Unnamed (or the first free Unnamed(n)) with an empty filter, or a copy of one.
    QModelIndex addFilterSet();
    QModelIndex addFilterSet(const Store::FilterDescriptor* descriptor);
    // A copy named "Copy of <name> " made unique; invalid when no set has the name.
    QModelIndex copyFilterSet(const QString& name);
    bool removeFilterSet(const QString& name);
    // Row and column 0 of the named set; invalid, with a trace warning, when none has it.
    QModelIndex indexFor(const QString& name) const;

    // The filter-set document; empty when there are no sets.
    QByteArray saveState() const;
    // Adds the sets of the document; false for empty bytes only. A reading error (logged at
    // Warning) keeps the sets read before it; getReadError tells it until the next restore.
    bool restoreState(const QByteArray& bytes);
    QString getReadError() const { return m_readError; }

    const FilterSetList& getFilterSets() const { return m_sets; }

private:
    FilterSet* recordAt(int row) const;
    QModelIndex appendSet(const FilterSet& set);

    FilterSetList m_sets;
    std::vector<std::unique_ptr<FilterSet>> m_removed;
    QString m_readError;
};

}  // namespace Main

#endif
