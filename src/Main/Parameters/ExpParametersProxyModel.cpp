/*
 * Sits between the parameter table and its view and works in two modes. In plain mode rows are
 * ordered by their sequence number and data passes through unchanged. In mapped-only mode each
 * row's instance type and name are looked up in the parameter map, and the position found there
 * drives filtering, sorting and the texts shown. Filter and sort read the source model directly,
 * while data starts from the base class's values and replaces some of them.
 */
#include "Main/Parameters/ExpParametersProxyModel.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Parameters/ExpParametersTableModel.h"
#include "Main/Parameters/ParameterMap.h"

namespace Main {

namespace {

// "A.B.3" gives "3"; a text without a dot comes back whole.
QString lastSection(const QString& text)
{
    return text.section(QLatin1Char('.'), -1);
}

// A text that is no decimal integer reads as 0.
int readInteger(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Cuts at the last "::", so "A::B::C" gives "C".
QString afterScope(const QString& text)
{
    const int scope = text.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? text : text.mid(scope + 2);
}

}  // namespace

// The map is only pointed to and must outlive the model. It may be null: the filter then falls
// back to the base class and lookups give -1.
ExpParametersProxyModel::ExpParametersProxyModel(const ParameterMap* parameterMap, QObject* parent)
    : QSortFilterProxyModel(parent), map(parameterMap)
{
}

void ExpParametersProxyModel::setMappedOnly(bool on)
{
    // The filter also reads regionIndex, whose setter does not filter again. Set the region before
    // calling this, so that the invalidation below covers both.
    mappedOnly = on;
    // The order changes with the mode as well: filter and sort again (a sort by the same column
    // would be taken for one already done).
    invalidate();
}

QString ExpParametersProxyModel::sourceText(int sourceRow, int column) const
{
    // Asks the source model, not this class's data, so comparisons see the original texts and not
    // the map's labels or value names.
    return sourceModel()->index(sourceRow, column).data(Qt::DisplayRole).toString();
}

int ExpParametersProxyModel::mapIndexOf(int sourceRow) const
{
    if (map == nullptr) {
        return -1;
    }
    return map->indexOf(sourceText(sourceRow, ExpParametersTableModel::Id_InstanceType),
                        sourceText(sourceRow, ExpParametersTableModel::Id_ParameterName));
}

bool ExpParametersProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!mappedOnly || map == nullptr) {
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    }
    const QModelIndex typeIndex = sourceModel()->index(sourceRow, ExpParametersTableModel::Id_InstanceType, sourceParent);
    const QModelIndex nameIndex = sourceModel()->index(sourceRow, ExpParametersTableModel::Id_ParameterName, sourceParent);
    if (!typeIndex.isValid() || !nameIndex.isValid()) {
        BASE_TRACE(getPackageName(), Base::Error, L"ExpParametersProxyModel:filterAcceptsRow: Invalid index");
        return false;
    }
    const QString element = afterScope(typeIndex.data().toString());
    const QString name = nameIndex.data().toString();
    const int i = map->indexOf(element, name);
    // Names with a dot may be array elements. If the reference found ends in "?", only the current
    // region's element stays: with regionIndex 2, "A.2" is accepted and "A.3" is not. Other listed
    // names pass without this test.
    if (i >= 0 && name.contains(QLatin1Char('.'))) {
        const ParameterReference* reference = map->findReference(i, element, name);
        if (reference != nullptr && lastSection(reference->second) == QLatin1String("?")) {
            return readInteger(lastSection(name)) == regionIndex;
        }
    }
    return i >= 0;
}

bool ExpParametersProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // The order does not depend on the column being sorted. Sequence numbers are compared as
    // integers, so 9 comes before 10.
    if (!mappedOnly) {
        return sourceText(left.row(), ExpParametersTableModel::Id_Sequence).toInt() <
               sourceText(right.row(), ExpParametersTableModel::Id_Sequence).toInt();
    }
    const int a = mapIndexOf(left.row());
    const int b = mapIndexOf(right.row());
    const QString leftName = sourceText(left.row(), ExpParametersTableModel::Id_ParameterName);
    const QString rightName = sourceText(right.row(), ExpParametersTableModel::Id_ParameterName);
    // Elements of one array share a map position and are ordered by their trailing number, so
    // "A.2" comes before "A.10", which a text comparison would reverse.
    if (a == b && leftName.contains(QLatin1Char('.')) && rightName.contains(QLatin1Char('.'))) {
        return readInteger(lastSection(leftName)) < readInteger(lastSection(rightName));
    }
    // Both rows must be listed for one to precede the other; with a negative position on either
    // side, neither does.
    return a >= 0 && b >= 0 && a < b;
}

QVariant ExpParametersProxyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    if (!mappedOnly) {
        return QSortFilterProxyModel::data(index, role);
    }
    const int column = index.column();
    // The base class is called on purpose: this override would hand back replaced texts, and its
    // own lookup would call itself without end.
    const auto text = [this, &index](int c) { return QSortFilterProxyModel::data(index.siblingAtColumn(c)).toString(); };
    const QString element = text(ExpParametersTableModel::Id_InstanceType);
    const QString name = text(ExpParametersTableModel::Id_ParameterName);
    // The position in the map, or -1 if the row is not listed or there is no map. A position of 0
    // or more thus proves that map is not null, which the code below relies on.
    const int i = map != nullptr ? map->indexOf(element, name) : -1;
    if (role == Qt::DisplayRole) {
        switch (column) {
        case ExpParametersTableModel::Id_ParameterValue:
        case ExpParametersTableModel::Id_ParameterValueSI: {
            const QString shown = QSortFilterProxyModel::data(index, role).toString();
            if (i < 0 || map->getEntry(i)->getValueList().isEmpty()) {
                return shown;
            }
            const QList<ParameterValueName>& names = map->getEntry(i)->getValueList();
            const int v = readInteger(shown);
            // The integer serves as a position in the entry's value names: with the names "Off"
            // and "On", 1 shows "On", while 5 is out of range and shows "5".
            return v >= 0 && v < names.size() ? names.at(v).first : QString::number(v);
        }
        case ExpParametersTableModel::Id_ParameterLabel: {
            QString label = map != nullptr ? map->getLabel(i) : QString();
            if (i >= 0 && name.contains(QLatin1Char('.'))) {
                const ParameterReference* reference = map->findReference(i, element, name);
                if (reference != nullptr) {
                    const QString kind = lastSection(reference->second);
                    // For a reference ending in "*" the label gets the element's number: "Gain"
                    // for the name "A.2" becomes "Gain [2]".
                    if (kind == QLatin1String("*") || (kind == QLatin1String("?") && regionIndex == -1)) {
                        label += QStringLiteral(" [") + lastSection(name) + QStringLiteral("]");
                    }
                }
            }
            // Without a label from the map, the source's own label is shown.
            return label.isEmpty() ? QSortFilterProxyModel::data(index, role) : QVariant(label);
        }
        case ExpParametersTableModel::Id_Sequence:
            // Shows the position in the map in place of the source's sequence number.
            return i;
        default:
            return QSortFilterProxyModel::data(index, role);
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (column) {
        case ExpParametersTableModel::Id_ParameterLabel:
            // The cell may show the map's label, so the tooltip gives the source's own.
            return QSortFilterProxyModel::data(index, Qt::DisplayRole);
        case ExpParametersTableModel::Id_ParameterValue:
        case ExpParametersTableModel::Id_ParameterUnit:
        case ExpParametersTableModel::Id_ParameterValueSI:
        case ExpParametersTableModel::Id_ParameterUnitSI:
            // Here this class's data is called, so the first line is the label as the table shows
            // it; the column's own tooltip follows on the second line.
            return data(index.siblingAtColumn(ExpParametersTableModel::Id_ParameterLabel), Qt::DisplayRole).toString() +
                   QLatin1Char('\n') + QSortFilterProxyModel::data(index, role).toString();
        default:
            return QSortFilterProxyModel::data(index, role);
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

QModelIndex ExpParametersProxyModel::indexFor(const QString& instance, const QString& name) const
{
    const auto* table = qobject_cast<const ExpParametersTableModel*>(sourceModel());
    if (table == nullptr) {
        return QModelIndex();
    }
    // A row that the filter has removed maps to an invalid index, so callers must test the result,
    // as they must when the source is another kind of model.
    return mapFromSource(table->indexFor(instance, name));
}

}  // namespace Main
