/*
 * Presents the saved filter sets to views as a four-column table and turns edits made there into
 * changes of the underlying list. Sets enter singly through appendSet, once addFilterSet or
 * copyFilterSet has picked a free name, or in bulk through restoreState; they leave through
 * removeFilterSet. These paths bracket the change with the matching begin and end calls, so
 * attached views stay in step with the rows. saveState and restoreState carry the whole list as
 * bytes through the XML classes. A set taken out moves to m_removed and lives as long as the
 * model.
 */
#include "Main/Filters/FilterSetsModel.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Filters/FilterXml.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QMetaEnum>
#include <QSize>
#include <QStyle>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Main {

namespace {

// The lambda runs once, during static initialisation, and registers the pointer type under its
// name, which lookups by name such as queued connections need. The void cast in the constructor
// counts as a use of the constant.
const bool filterSetPointerRegistered = [] {
    qRegisterMetaType<Main::FilterSet*>("Main::FilterSet*");
    return true;
}();

}  // namespace

FilterSetsModel::FilterSetsModel(QObject* parent) : QAbstractTableModel(parent)
{
    (void)filterSetPointerRegistered;
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("FilterSetsModel"));
    }
}

FilterSetsModel::~FilterSetsModel()
{
    m_sets.clear();
}

int FilterSetsModel::rowCount(const QModelIndex& parent) const
{
    // A table: the sets have no children.
    return parent.isValid() ? 0 : m_sets.size();
}

int FilterSetsModel::columnCount(const QModelIndex& /*parent*/) const
{
    return QMetaEnum::fromType<FieldIds>().keyCount();
}

// Gives null for a row outside 0 to size - 1, so data and setData can treat an outdated index like
// an invalid one.
FilterSet* FilterSetsModel::recordAt(int row) const
{
    return row >= 0 && row < m_sets.size() ? m_sets.at(row) : nullptr;
}

QVariant FilterSetsModel::data(const QModelIndex& index, int role) const
{
    FilterSet* set = index.isValid() ? recordAt(index.row()) : nullptr;
    if (set == nullptr) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Id_KeyId: return set->getId();
        case Id_Name: return toQString(set->getName());
        case Id_Description: return toQString(set->getDescription());
        case Id_FilterDescriptor: return tr("Filter");
        default: return QVariant();
        }
    // A cell is aligned like its column header, so headerData is the one place that decides
    // alignment.
    case Qt::TextAlignmentRole: return headerData(index.column(), Qt::Horizontal, role);
    // The width is the text plus two style margins and 2 pixels: a text 40 wide with a margin of 3
    // gives 40 + 6 + 2 = 48. The inner call asks for another role, so it does not come back here.
    case Qt::SizeHintRole: {
        const QFontMetrics metrics = QApplication::fontMetrics();
        const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
        return QSize(metrics.horizontalAdvance(data(index, Qt::DisplayRole).toString()) + 2 * margin + 2,
                     metrics.height());
    }
    // This is the listed record itself, not a copy; changes made through it emit no dataChanged.
    case FilterSetRole: return QVariant::fromValue(set);
    default: return QVariant();
    }
}

bool FilterSetsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || recordAt(index.row()) == nullptr) {
        return false;
    }
    if (index.column() == Id_Name) {
        // Named as the settings will hold it: two names that differ only in characters the stored
        // form replaces would read back as one, and the second set would be lost.
        const Base::String name = toBaseString(toXmlText(value.toString()));
        // rename refuses the set's present name as well, so confirming an unchanged name returns
        // false and emits nothing.
        if (name.empty() || !m_sets.rename(index.row(), name)) {
            return false;
        }
    } else if (index.column() == Id_Description) {
        recordAt(index.row())->setDescription(toBaseString(value.toString()));
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant FilterSetsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case Id_KeyId: return tr("Id");
        case Id_Name: return tr("Name");
        case Id_Description: return tr("Description");
        case Id_FilterDescriptor: return tr("Filter");
        default: return QVariant();
        }
    }
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        if (section == Id_KeyId) {
            return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (section > Id_KeyId && section <= Id_FilterDescriptor) {
            return QVariant::fromValue<int>(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The base implementation inserts nothing and returns false, so generic row insertion is refused;
// the same goes for removeRows.
bool FilterSetsModel::insertRows(int row, int count, const QModelIndex& parent)
{
    return QAbstractTableModel::insertRows(row, count, parent);
}

bool FilterSetsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    return QAbstractTableModel::removeRows(row, count, parent);
}

Qt::ItemFlags FilterSetsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    switch (index.column()) {
    case Id_KeyId:
    case Id_FilterDescriptor: return Qt::ItemIsSelectable;
    case Id_Name:
    case Id_Description: return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    default: return Qt::NoItemFlags;
    }
}

// The name must be free. The row is announced before the list sees the set, and add refuses a
// listed name, which would leave the views counting a row that does not exist. The callers
// therefore take the name from makeUniqueName.
QModelIndex FilterSetsModel::appendSet(const FilterSet& set)
{
    const int row = m_sets.size();
    beginInsertRows(QModelIndex(), row, row);
    m_sets.add(set);
    endInsertRows();
    return indexFor(toQString(set.getName()));
}

QModelIndex FilterSetsModel::addFilterSet()
{
    return appendSet(FilterSet(m_sets.makeUniqueName(L"Unnamed")));
}

QModelIndex FilterSetsModel::addFilterSet(const Store::FilterDescriptor* descriptor)
{
    FilterSet set(m_sets.makeUniqueName(L"Unnamed"));
    if (descriptor != nullptr) {
        set.setFilter(*descriptor);
    }
    return appendSet(set);
}

QModelIndex FilterSetsModel::copyFilterSet(const QString& name)
{
    const FilterSet* source = m_sets.find(toBaseString(name));
    if (source == nullptr) {
        return QModelIndex();
    }
    FilterSet copy(*source);
    // A source named Peaks asks for "Copy of Peaks " with its trailing space, which separates the
    // name from the bracketed counter when that name is taken.
    copy.setName(m_sets.makeUniqueName(toBaseString(tr("Copy of %1 ").arg(name, 0, QLatin1Char(' ')))));
    return appendSet(copy);
}

bool FilterSetsModel::removeFilterSet(const QString& name)
{
    const int row = m_sets.indexOf(toBaseString(name));
    if (row < 0) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    std::unique_ptr<FilterSet> removed = m_sets.take(toBaseString(name));
    m_removed.push_back(std::move(removed));
    endRemoveRows();
    return true;
}

QModelIndex FilterSetsModel::indexFor(const QString& name) const
{
    const int row = m_sets.indexOf(toBaseString(name));
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   toBaseString(objectName())
                       << L"::indexFor(..): FilterSet >" << toBaseString(name) << L"< not found");
        return QModelIndex();
    }
    return index(row, 0);
}

QByteArray FilterSetsModel::saveState() const
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(false);
    XmlFilterSets().write(xml, m_sets);
    device.close();
    return bytes;
}

bool FilterSetsModel::restoreState(const QByteArray& bytes)
{
    m_readError.clear();
    if (bytes.isEmpty()) {
        return false;
    }
    // Read aside first, so that views learn of the rows before they exist.
    QXmlStreamReader xml(bytes);
    FilterSetList read;
    XmlFilterSets().read(xml, read);
    if (xml.hasError()) {
        m_readError = QStringLiteral("%1 (line %2, column %3)")
                          .arg(xml.errorString())
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber());
        BASE_ERRLOG(getPackageName(), Base::Warning,
                    L"FilterSets: " << toBaseString(m_readError) << L" - " << read.size() << L" filter sets read");
    }
    // beginInsertRows needs the exact number of new rows. Names within `read` are unique already,
    // because its own add refuses repeats, so it is enough to count those that m_sets lacks. With
    // 3 sets listed and 4 read, one of them already listed, added is 3 and rows 3 to 5 are
    // announced.
    int added = 0;
    for (int i = 0; i < read.size(); ++i) {
        added += m_sets.contains(read.at(i)->getName()) ? 0 : 1;
    }
    if (added > 0) {
        const int before = m_sets.size();
        beginInsertRows(QModelIndex(), before, before + added - 1);
        for (int i = 0; i < read.size(); ++i) {
            // add skips the listed names by the same rule as the count above, and numbers each
            // copy anew.
            m_sets.add(*read.at(i));
        }
        endInsertRows();
    }
    read.clear();
    return true;
}

}  // namespace Main
