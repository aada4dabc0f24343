/*
 * Lists the store's result sets as a flat table, one row per set and one column per field id. The
 * rows are plain pointers to sets owned by the store: initData collects those already present, and
 * the onExpResult... handlers then add, refresh or drop rows as the store's content changes. Rows
 * removed through the view side go the other way, from removeRows to the manager. A set has to
 * leave the list before it is destroyed, because data() dereferences the stored pointer unchecked.
 */
#include "Main/ResultBrowser/ExpResultsTableModel.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Gui/IconProvider.h"
#include "Main/ResultBrowser/ItemRoles.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <QDateTime>
#include <QMetaEnum>

#include <algorithm>
#include <cstdint>

namespace Main {

namespace {

const int leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
const int centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Shared by data() and headerData(), so a heading lines up with its cells. A column without a case
// falls back to left alignment.
int columnAlignment(int column)
{
    switch (column) {
    case ExpResultsTableModel::Id_ExpResult_FileName:
    case ExpResultsTableModel::Id_ExpResult_FilePath:
    case ExpResultsTableModel::Id_ExpResult_FileSpec:
    case ExpResultsTableModel::Id_ExpResult_Name:
    case ExpResultsTableModel::Id_ExpResult_FileCreator: return leftAligned;
    case ExpResultsTableModel::Id_ResultFile_ReadStatus:
    case ExpResultsTableModel::Id_ResultFile_CntBricklets:
    case ExpResultsTableModel::Id_ExpResult_hasFavourites:
    case ExpResultsTableModel::Id_ExpResult_User:
    case ExpResultsTableModel::Id_ExpResult_Channels:
    case ExpResultsTableModel::Id_ExpResult_TimeStamp:
    case ExpResultsTableModel::Id_ExpResult_Version: return centred;
    default: return leftAligned;
    }
}

// For store texts that go into the HTML of createBrickletTable; the cells of the table itself show
// plain text and use toQString alone.
QString escaped(const Base::String& text)
{
    return toQString(text).toHtmlEscaped();
}

}  // namespace

ExpResultsTableModel::ExpResultsTableModel(QObject* parent)
    : QAbstractTableModel(parent), m_manager(&Store::LoadManager::getInstance().getExperimentResults()),
      m_iconProvider(IconProvider::getInstance())
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ExpResultsTableModel"));
    }
    // Runs before the two connections below, so the rows found at the start do not announce a new
    // count one by one; the emit at the end reports the total.
    initData();
    // A direct connection runs the slot inside endInsertRows or endRemoveRows, when m_rows already
    // has its new size.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ExpResultsTableModel::changeRowCount, Qt::DirectConnection);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ExpResultsTableModel::changeRowCount, Qt::DirectConnection);
    emit rowCountChanged(rowCount());
}

ExpResultsTableModel::~ExpResultsTableModel()
{
    // Drops the rows with the usual removal signals but leaves the manager's sets alone, unlike
    // removeRows.
    onExpResultsBeginClear();
    m_iconProvider = nullptr;
}

Base::String ExpResultsTableModel::traceName() const
{
    return toBaseString(objectName());
}

int ExpResultsTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children; returning the row count there would
    // make the table look like an endless tree.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ExpResultsTableModel::columnCount(const QModelIndex&) const
{
    // The count comes from the enum, so a new field id becomes a column at once and needs its
    // cases in displayData, headerData and columnAlignment. Ids serve directly as column numbers
    // and must run from 0 without gaps.
    return QMetaEnum::fromType<FieldIds>().keyCount();
}

QVariant ExpResultsTableModel::data(const QModelIndex& index, int role) const
{
    // An index of another model, such as the sort proxy, is refused: its row number counts in a
    // different order and would pick the wrong set.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= rowCount()) {
        return QVariant();
    }
    const Store::ExpResult& expResult = *m_rows[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column < 0 || column >= columnCount()) {
            return QStringLiteral("ExpResult-data(index=(%1,%2), role=%3").arg(index.row()).arg(column).arg(role);
        }
        return displayData(expResult, column);
    case Qt::DecorationRole:
        // The load status appears as an icon in the file name column, in addition to its text in a
        // column of its own.
        return column == Id_ExpResult_FileName ? QVariant(readStatusIcon(expResult.getReadStatus())) : QVariant();
    case Qt::ToolTipRole:
        return column == Id_ExpResult_FileName ? QVariant(toQString(expResult.getFileSpec())) : QVariant();
    case Qt::TextAlignmentRole: return columnAlignment(column);
    // The address travels as a 64-bit number that the sort proxy casts back to an ExpResult
    // pointer. It is the same for each column of a row and may be used just as long as the set
    // exists.
    case ItemPointerRole: return QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(&expResult));
    case StatusMessagesRole: {
        QString text;
        // Each message ends with a line break, the last one included; a set without messages gives
        // an empty text.
        for (const Base::String& message : expResult.getStatusMessages()) {
            text += toQString(message) + QLatin1Char('\n');
        }
        return text;
    }
    // Built anew at each request by walking the set's bricklets, so a view should not ask for it
    // as freely as for a cell text.
    case BrickletTableRole: return createBrickletTable(expResult);
    default: return QVariant();
    }
}

QVariant ExpResultsTableModel::displayData(const Store::ExpResult& expResult, int column) const
{
    // Either chunk may be absent; the columns that depend on it then stay empty while the others
    // still show their values.
    const Store::ChunkMeta* meta = expResult.getChunkMeta();
    const Store::ChunkExperiment* experiment = expResult.getChunkExperiment();
    switch (column) {
    case Id_ExpResult_FileName: return toQString(expResult.getFileName());
    case Id_ExpResult_FilePath: return toQString(expResult.getFilePath());
    case Id_ExpResult_FileSpec: return toQString(expResult.getFileSpec());
    case Id_ResultFile_ReadStatus: return toQString(expResult.getReadStatusString());
    case Id_ResultFile_CntBricklets: return expResult.getBrickletCount(nullptr);
    // No text is supplied for this column, though it has a heading.
    case Id_ExpResult_hasFavourites: return QVariant();
    case Id_ExpResult_Name:
        return experiment != nullptr ? QVariant(toQString(experiment->getExperimentName())) : QVariant();
    case Id_ExpResult_User: return meta != nullptr ? QVariant(toQString(meta->getFileAccountName())) : QVariant();
    case Id_ExpResult_Channels: return toQStringList(expResult.getChannelNames()).join(QStringLiteral(", "));
    case Id_ExpResult_TimeStamp:
        // The signed seconds: a stamp before 1970 shows as such, not as one after 2038.
        return meta != nullptr ? QVariant(QDateTime::fromSecsSinceEpoch(meta->getTimeStamp(), Qt::LocalTime))
                               : QVariant();
    case Id_ExpResult_Version:
        return experiment != nullptr ? QVariant(toQString(experiment->getExperimentVersion())) : QVariant();
    case Id_ExpResult_FileCreator:
        return meta != nullptr ? QVariant(toQString(meta->getFileCreatorName()) + QLatin1Char(' ') +
                                          toQString(meta->getFileCreatorVersion()))
                               : QVariant();
    default: return QVariant();
    }
}

QVariant ExpResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Vertical) {
            // Row headings are the bare section number, so the first row is headed 0.
            return section;
        }
        switch (section) {
        case Id_ExpResult_FileName: return tr("File");
        case Id_ExpResult_FilePath: return tr("Path");
        case Id_ExpResult_FileSpec: return tr("File Specification");
        case Id_ResultFile_ReadStatus: return tr("Load Status");
        case Id_ResultFile_CntBricklets: return tr("Object Count");
        case Id_ExpResult_hasFavourites: return tr("has Favourites");
        case Id_ExpResult_Name: return tr("Experiment Name");
        case Id_ExpResult_User: return tr("User");
        case Id_ExpResult_Channels: return tr("Channels");
        case Id_ExpResult_TimeStamp: return tr("Timestamp");
        case Id_ExpResult_Version: return tr("Experiment Version");
        case Id_ExpResult_FileCreator: return tr("File Creator");
        default:
            return QStringLiteral("ExpResult-headerData(section=%1, orientation=%2, role=%3")
                .arg(section)
                .arg(static_cast<int>(orientation))
                .arg(role);
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return orientation == Qt::Horizontal ? columnAlignment(section) : int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant();
}

bool ExpResultsTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The range must lie wholly inside the table: with 5 rows, row 3 and count 2 pass, while row 3
    // and count 3 are refused and nothing changes.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    // Removing the whole list clears the manager in one call instead of set by set.
    if (count == rowCount()) {
        // The rows go before the manager is told. If it announces the clearing through
        // onExpResultsBeginClear, that handler finds an empty list and does not start a second
        // removal inside this one.
        m_rows.clear();
        m_manager->clear();
    } else {
        // Goes from the last row to the first, so an erase does not shift the rows still to be
        // handled: row 2 with count 3 erases 4, 3 and 2.
        for (int r = row + count - 1; r >= row; --r) {
            const Store::ExpResult* expResult = m_rows[static_cast<size_t>(r)];
            // Erased ahead of the manager's removal for the same reason: onExpResultBeginRemove
            // then finds no row and leaves the running removal undisturbed.
            m_rows.erase(m_rows.begin() + r);
            m_manager->removeExperimentResult(expResult->getFileSpec());
        }
    }
    endRemoveRows();
    return true;
}

void ExpResultsTableModel::changeRowCount()
{
    emit rowCountChanged(rowCount());
}

// A linear search by address, so a different object for the same file counts as not listed. Gives
// -1 when nothing matches, which a null pointer also does because null is not stored.
int ExpResultsTableModel::findRow(const Store::ExpResult* expResult) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), expResult);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

QModelIndex ExpResultsTableModel::indexFor(const Store::ExpResult* expResult) const
{
    // A null set skips the search but still ends in the warning, which then names it "(unset)".
    const int row = expResult != nullptr ? findRow(expResult) : -1;
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   traceName() << L"::indexFor(..): " << L"ExpResult >"
                               << (expResult != nullptr ? expResult->getFileName() : Base::String(L"(unset)"))
                               << L"< not found");
        return QModelIndex();
    }
    // Column 0 stands for the whole row; callers that need another cell take it from there.
    return index(row, 0);
}

// Announces a change of the single count cell; the view then fetches the number again through
// data(). A set that is not listed gives a warning, except when the table is empty, as it is after
// a clear.
void ExpResultsTableModel::updateBrickletCount(const Store::ExpResult* expResult)
{
    const int row = findRow(expResult);
    if (row >= 0) {
        const QModelIndex cell = index(row, Id_ResultFile_CntBricklets);
        emit dataChanged(cell, cell);
    } else if (!m_rows.empty()) {
        BASE_TRACE(getPackageName(), Base::Warning, traceName() << L"::updateBrickletCount(..): ExpResult not found");
    }
}

void ExpResultsTableModel::initData()
{
    void* context = nullptr;
    Store::ExpResult* expResult = nullptr;
    // The manager keeps the state of the walk in context: the first call fills it, each next call
    // uses it, and findCloseExpResult ends the walk even if nothing was found.
    bool found = m_manager->findFirstExpResult(&context, nullptr, &expResult);
    while (found) {
        // Null entries and sets that already have a row are passed over, so a set is listed once.
        if (expResult != nullptr && findRow(expResult) < 0) {
            BASE_TRACE(getPackageName(), Base::Success,
                       traceName() << L"::initData(): Insert ExpResult entry >" << expResult->getFileName() << L"<");
            appendRow(expResult);
        }
        found = m_manager->findNextExpResult(context, &expResult);
    }
    m_manager->findCloseExpResult(&context);
}

void ExpResultsTableModel::appendRow(const Store::ExpResult* expResult)
{
    // The new row's number equals the current count: with 3 rows it is inserted as row 3. The
    // vector may change just between the begin and end calls, or attached views and proxies lose
    // track of the rows.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(expResult);
    endInsertRows();
}

// Serves as an update too: a set that already has a row keeps its place and is refreshed instead
// of being listed twice.
void ExpResultsTableModel::onExpResultAdded(const Store::ExpResult& expResult)
{
    const int row = findRow(&expResult);
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << L"::onExpResultAdded(" << expResult.getFileName() << L"): "
                               << L"Insert ExpResult entry");
        appendRow(&expResult);
    } else {
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << L"::onExpResultAdded(" << expResult.getFileName() << L"): "
                               << L"Update ExpResult status");
        // Covers all columns, since any field may have changed, and not just the status the trace
        // speaks of.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

// Refreshes the set's whole row, which includes the icon in the file name column. An unknown set
// does not get a row here; adding is left to onExpResultAdded.
void ExpResultsTableModel::onExpResultStatusChanged(const Store::ExpResult& expResult)
{
    const int row = findRow(&expResult);
    if (row >= 0) {
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << L"::onExpResultStatusChanged(" << expResult.getFileName() << L"): "
                               << L"Update ExpResult status");
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    } else if (!m_rows.empty()) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   traceName() << L"::onExpResultStatusChanged(..): ExpResult not found");
    }
}

// Must run while the set still exists, since its name is read for the trace and views may ask for
// its data until beginRemoveRows has returned. The manager is not called, as the removal is taken
// to come from the store.
void ExpResultsTableModel::onExpResultBeginRemove(const Store::ExpResult& expResult)
{
    const int row = findRow(&expResult);
    if (row >= 0) {
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << L"::onExpResultBeginRemove(" << expResult.getFileName() << L"): "
                               << L"Remove ExpResult entry");
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    } else {
        // A normal outcome, reached when removeRows has already erased the row, so it is traced as
        // information and not as a warning.
        BASE_TRACE(getPackageName(), Base::Info,
                   traceName() << L"::onExpResultBeginRemove(" << expResult.getFileName() << L"): "
                               << L"ExpResult entry already deleted");
    }
}

void ExpResultsTableModel::onExpResultsBeginClear()
{
    // The check is needed because removing from an empty table would announce the invalid range 0
    // to -1.
    if (!m_rows.empty()) {
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << L"::onExpResultsBeginClear(): " << L"Remove all ExpResult entries");
        removeAllRows();
    } else {
        BASE_TRACE(getPackageName(), Base::Info,
                   traceName() << L"::onExpResultsBeginClear(): " << L"ExpResult entries already deleted");
    }
}

// Needs at least one row, which onExpResultsBeginClear checks beforehand. The manager keeps its
// sets.
void ExpResultsTableModel::removeAllRows()
{
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_rows.clear();
    endRemoveRows();
}

void ExpResultsTableModel::onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet)
{
    BASE_TRACE(getPackageName(), Base::Success,
               traceName() << L"::onExpResultBrickletAdded(" << bricklet.getFileName() << L"): "
                           << L"Update bricklet count");
    updateBrickletCount(bricklet.getExpResult());
}

// Handles many added bricklets in one go. The affected sets are gathered first, so 100 events for
// 2 sets update two cells and not one hundred.
void ExpResultsTableModel::expResultBrickletsAdded(const std::vector<Store::ExpResultsEvent>& events)
{
    std::vector<const Store::ExpResult*> changed;
    for (const Store::ExpResultsEvent& event : events) {
        const Store::BrickletDescriptor* bricklet = event.getBrickletDescriptor();
        // Events without a bricklet have no set to refresh and are passed over.
        if (bricklet == nullptr) {
            continue;
        }
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << L"::onExpResultBrickletAdded(" << bricklet->getFileName() << L"): "
                               << L"Update bricklet count");
        const Store::ExpResult* expResult = bricklet->getExpResult();
        // Keeps the list free of duplicates, in the order of first appearance; the linear search
        // suits a small number of sets.
        if (std::find(changed.begin(), changed.end(), expResult) == changed.end()) {
            changed.push_back(expResult);
        }
    }
    for (const Store::ExpResult* expResult : changed) {
        updateBrickletCount(expResult);
    }
}

// The specification appears just in the trace; the row is found through the set.
void ExpResultsTableModel::onExpResultBrickletRemoved(Base::String fileSpec, const Store::ExpResult& expResult)
{
    BASE_TRACE(getPackageName(), Base::Success,
               traceName() << L"::onExpResultBrickletRemoved(" << fileSpec << L"): " << L"Update bricklet count");
    updateBrickletCount(&expResult);
}

// The set keeps its row when its bricklets are gone; the view merely reads the count again.
void ExpResultsTableModel::onExpResultBrickletsCleared(const Store::ExpResult& expResult)
{
    BASE_TRACE(getPackageName(), Base::Success,
               traceName() << L"::onExpResultBrickletsCleared(" << expResult.getFileName() << L"): "
                           << L"Update bricklet count");
    updateBrickletCount(&expResult);
}

// Makes an HTML table with one row per bricklet: its display string, then its file name. The first
// step of the walk is taken before the caption is written, because its result decides between the
// count and the "No data objects" wording.
QString ExpResultsTableModel::createBrickletTable(const Store::ExpResult& expResult)
{
    // Texts of the store are escaped and kept wide: file names and labels may hold '<', '&' and
    // characters beyond any narrow code page.
    QString html = QStringLiteral("<table summary=\"Objects found\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\">"
                                  "<colgroup><col width=\"64\" /><col width=\"320\" /></colgroup>");
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    bool found = expResult.findFirstBricklet(&context, nullptr, &bricklet);
    if (found) {
        html += QStringLiteral("<caption>") + QString::number(expResult.getBrickletCount(nullptr)) +
            QStringLiteral(" Data objects found in ") + escaped(expResult.getFilePath()) + QStringLiteral("</caption>");
    } else {
        html += QStringLiteral("<caption>No data objects found in ") + escaped(expResult.getFilePath()) +
            QStringLiteral("</caption>");
    }
    html += QStringLiteral("<tbody style=\"height: 200px; overflow: scroll\">");
    while (found) {
        // A null entry gets no table row, but the walk goes on.
        if (bricklet != nullptr) {
            html += QStringLiteral("<tr> <td style=\"text-align: center;\">") + escaped(bricklet->getDisplayString()) +
                QStringLiteral("</td> <td>") + escaped(bricklet->getFileName()) + QStringLiteral("</td></tr>");
        }
        found = expResult.findNextBricklet(context, &bricklet);
    }
    // Called after an empty walk as well, to release what findFirstBricklet may have put into
    // context.
    expResult.findCloseBricklet(&context);
    html += QStringLiteral("</tbody></table>");
    return html;
}

QIcon ExpResultsTableModel::readStatusIcon(int status) const
{
    // Without a provider the cell gets an empty icon and keeps its text.
    return m_iconProvider != nullptr ? m_iconProvider->getReadStatusIcon(status) : QIcon();
}

}  // namespace Main
