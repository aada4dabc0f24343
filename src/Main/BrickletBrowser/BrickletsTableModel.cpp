/*
 * Keeps a table of pointers to the store's bricklets and reads the facts from the bricklet at each
 * query, so no cell text is cached here. The vector bricklets holds the row order and the map
 * rowOf leads back from pointer to row; whatever changes one has to change the other. Rows come
 * from initData at construction and later from the store's events, which add, refresh or remove
 * them. Queries enter through data(), which passes text on to displayData or editData and the
 * Label picture to createThumbnail. A changed icon comes back as a signal and refreshes only the
 * Label cell.
 */
#include "Main/BrickletBrowser/BrickletsTableModel.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/BrickletBrowser/BrickletTexts.h"
#include "Main/Gui/IconProvider.h"
#include "Main/ResultBrowser/ExpParametersObject.h"
#include "Main/Strings/StringConversions.h"
#include "Main/Thumbnails/ThumbnailCreator.h"
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>

#include <unordered_set>

namespace Main {

namespace {

// Plain ints rather than Qt::Alignment, so that the QVariant of the alignment role can be read
// with toInt(), as the rating delegate does.
const int leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
const int rightAligned = Qt::AlignRight | Qt::AlignVCenter;
const int centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Shared by header and cells: data() asks headerData() for the alignment, which asks here. A new
// column is left-aligned until it is listed.
int columnAlignment(int column)
{
    switch (column) {
    case BrickletsTableModel::Id_Label:
    case BrickletsTableModel::Id_ChannelName:
    case BrickletsTableModel::Id_DimensionCnt:
    case BrickletsTableModel::Id_Dimensions:
    case BrickletsTableModel::Id_Type:
    case BrickletsTableModel::Id_Rating:
    case BrickletsTableModel::Id_TimeStamp:
    case BrickletsTableModel::Id_ExpResult_User: return centred;
    case BrickletsTableModel::Id_RunCycle:
    case BrickletsTableModel::Id_ScanCycle:
    case BrickletsTableModel::Id_FillLevel:
    case BrickletsTableModel::Id_SequenceNumber: return rightAligned;
    default: return leftAligned;
    }
}

// Answers NotSortableRole for the horizontal header; columns not named here count as sortable.
bool isNotSortable(int column)
{
    return column == BrickletsTableModel::Id_Dimensions || column == BrickletsTableModel::Id_ParameterSnapshot ||
        column == BrickletsTableModel::Id_FillLevel || column == BrickletsTableModel::Id_Referenced_Bricklets;
}

// Indexed directly by FieldIds, so the order and the number of entries must match the enum: entry
// 8, "Dimensions", belongs to Id_Dimensions. A new id needs its text at the same position, or
// later titles shift and the last one is read past the end. The texts are plain literals here and
// go through tr() in headerData.
const char* const headerTexts[] = {
    "Label",        "Data File Name",  "Path",       "Result File Name", "Channel",
    "Run Cycle",    "Scan Cycle",      "Dimension",  "Dimensions",       "Type",
    "Rating",       "Timestamp",       "Sample",     "Data Set",         "Comment(s)",
    "Parameter",    "Experiment",      "User",       "Calibration",      "Fill Level",
    "View Types",   "Bricklet Number", "Dependants", "Referenced by",    "Creation Comment",
    "Data Comments"};

// QIcon may return a pixmap smaller than the size asked for, which is why callers that paint on
// the result pass it through fullSize first.
QPixmap pixmapOf(const QIcon& icon)
{
    return icon.pixmap(ThumbnailCreator::Size, ThumbnailCreator::Size, QIcon::Normal, QIcon::Off);
}

// A pixmap of exactly the thumbnail's size, so that adding it replaces the icon's picture of that size.
QPixmap fullSize(const QPixmap& pixmap)
{
    const QSize size(ThumbnailCreator::Size, ThumbnailCreator::Size);
    if (pixmap.size() == size) {
        return pixmap;
    }
    QPixmap sized(size);
    // A new QPixmap has undefined content, so it is cleared before a picture with transparent
    // parts is drawn over it.
    sized.fill(Qt::transparent);
    QPainter painter(&sized);
    // Drawing into a target rectangle scales the picture to fill it, without keeping its
    // proportions: a 64 x 32 pixmap is stretched to the full square.
    painter.drawPixmap(QRect(QPoint(0, 0), size), pixmap);
    return sized;
}

}  // namespace

BrickletsTableModel::BrickletsTableModel(QObject* parent)
    : QAbstractTableModel(parent), iconProvider(IconProvider::getInstance())
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("BrickletsTableModel"));
    }
    // Runs before the connections below, so the rows found here do not reach changeRowCount one
    // signal at a time; the emit at the end of the constructor reports the total.
    initData();
    if (iconProvider != nullptr) {
        connect(iconProvider, &IconProvider::sig_iconChanged, this, &BrickletsTableModel::slot_iconChanged);
    }
    // Tied to the model's own signals, so the row count is reported after each insertion and
    // removal whichever method caused it. The direct connection makes the report go out within
    // endInsertRows or endRemoveRows, while the count still belongs to that change.
    connect(this, &QAbstractItemModel::rowsInserted, this, &BrickletsTableModel::changeRowCount, Qt::DirectConnection);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &BrickletsTableModel::changeRowCount, Qt::DirectConnection);
    emit rowCountChanged(rowCount());
}

BrickletsTableModel::~BrickletsTableModel()
{
    // Takes the rows out with the usual signals while the model is still intact, and lets the icon
    // provider know; the pointer must therefore still be set at this point.
    onExpResultsBeginClear();
    iconProvider = nullptr;
}

Base::String BrickletsTableModel::traceName() const
{
    return toBaseString(objectName());
}

int BrickletsTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no child rows.
    return parent.isValid() ? 0 : static_cast<int>(bricklets.size());
}

int BrickletsTableModel::columnCount(const QModelIndex&) const
{
    // Asked at every cell a view or the proxy reads: counted once.
    static const int count = QMetaEnum::fromType<FieldIds>().keyCount();
    // The enumerators run from 0 without gaps or repeated values, so the number of keys, 26, is
    // also the last id plus one. The range checks on columns here rely on that.
    return count;
}

const Store::BrickletDescriptor* BrickletsTableModel::getBricklet(int row) const
{
    // A row outside the table gives nullptr, so callers can pass an unchecked row but must test
    // the result.
    return row >= 0 && row < rowCount() ? bricklets[static_cast<size_t>(row)] : nullptr;
}

QVariant BrickletsTableModel::data(const QModelIndex& index, int role) const
{
    // An index of a proxy has rows in another order; taken as one of this model it would pick the
    // wrong bricklet, so foreign indexes get an empty value.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= rowCount()) {
        return QVariant();
    }
    const Store::BrickletDescriptor& bricklet = *bricklets[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column < 0 || column >= columnCount()) {
            return tr("Bricklet-data(index=(%1,%2), role=%3").arg(index.row()).arg(column).arg(role);
        }
        return role == Qt::DisplayRole ? displayData(bricklet, column) : editData(bricklet, column);
    case Qt::DecorationRole:
        if (column == Id_Label) {
            return createThumbnail(bricklet);
        }
        if (column == Id_Dimensions) {
            return IconProvider::getDirectionIcon(bricklet.getScanMode());
        }
        // The icon appears for favourites only, whereas displayData returns the rating number for
        // every bricklet.
        if (column == Id_Rating && bricklet.isMarkedAsFavourite(-1)) {
            return IconProvider::getRatingIcon(bricklet.getRating(-1));
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (column == Id_Label || column == Id_ResultDataFileName) {
            return toQString(bricklet.getFileSpec());
        }
        if (column == Id_DimensionCnt || column == Id_Dimensions) {
            return BrickletTexts::formatAxisToolTip(bricklet);
        }
        return QVariant();
    // Goes through headerData so that a cell and its column title line up the same way.
    case Qt::TextAlignmentRole: return headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    // The address travels as a number of fixed width, independent of the column. A reader has to
    // cast it back to a pointer, and it is valid only as long as the store keeps the bricklet.
    case BrickletDescriptorRole: return QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(&bricklet));
    default: return QVariant();
    }
}

// Builds the short text or number of a cell. The chunk, the result set, its experiment and its
// meta data can each be absent, so every column that depends on one tests it and otherwise gives
// an empty value. The column has already been checked by data().
QVariant BrickletsTableModel::displayData(const Store::BrickletDescriptor& bricklet, int column) const
{
    const Store::DSPFInChunkBricklet* chunk = bricklet.getChunkBricklet();
    const Store::ExpResult* expResult = bricklet.getExpResult();
    switch (column) {
    case Id_Label: return toQString(bricklet.getDisplayString());
    case Id_ResultDataFileName: return toQString(bricklet.getFileName());
    case Id_ResultFilePath: return expResult != nullptr ? QVariant(toQString(expResult->getFilePath())) : QVariant();
    case Id_ResultFileName: return expResult != nullptr ? QVariant(toQString(expResult->getFileName())) : QVariant();
    case Id_ChannelName: return toQString(bricklet.getChannelGroupName());
    case Id_RunCycle: return bricklet.getRunCycle();
    case Id_ScanCycle: return bricklet.getScanCycle();
    case Id_DimensionCnt: {
        const auto* description = bricklet.getChannelDataDescription();
        return description != nullptr ? QVariant(description->m_dimensions) : QVariant();
    }
    case Id_Dimensions: return BrickletTexts::formatAxisSizes(bricklet.getAxisDimensions());
    case Id_Type: return toQString(Store::BrickletDescriptor::brickletTypeToString(bricklet.getBrickletType()));
    case Id_Rating: return bricklet.getRating(-1);
    case Id_TimeStamp:
        // The signed seconds, as the result-set table shows its time stamps.
        return chunk != nullptr
            ? QVariant(QDateTime::fromSecsSinceEpoch(chunk->getHeaderInformation().getTimeStamp(), Qt::LocalTime))
            : QVariant();
    case Id_SampleName: return toQString(bricklet.getSampleName());
    case Id_DataSetName: return toQString(bricklet.getDataSetName());
    case Id_Comments: return BrickletTexts::formatShortList(BrickletTexts::getCommentList(bricklet));
    case Id_ParameterSnapshot: {
        const Store::ExpParameters* element = bricklet.getExpElParameters();
        const Store::ExpParameters* axes = bricklet.getAxisParameters();
        // Either parameter set may be missing and then counts as 0: 12 element and 3 axis
        // parameters read "15 parameters", none at all "0 parameters".
        const int count = (element != nullptr ? element->getCountParameters() : 0) +
            (axes != nullptr ? axes->getCountParameters() : 0);
        return tr("%1 parameters").arg(count);
    }
    case Id_ExpResult_Name: {
        const Store::ChunkExperiment* experiment = expResult != nullptr ? expResult->getChunkExperiment() : nullptr;
        return experiment != nullptr ? QVariant(toQString(experiment->getExperimentName())) : QVariant();
    }
    case Id_ExpResult_User: {
        const Store::ChunkMeta* meta = expResult != nullptr ? expResult->getChunkMeta() : nullptr;
        return meta != nullptr ? QVariant(toQString(meta->getFileAccountName())) : QVariant();
    }
    case Id_Calibration: return BrickletTexts::formatShortList(BrickletTexts::getCalibrationList(bricklet));
    case Id_FillLevel:
        // The maximum comes first and the actual number second; swapped arguments would compile
        // just as well.
        return chunk != nullptr ? BrickletTexts::formatFillLevel(chunk->getMaxNumberOfData(), chunk->getNumberOfData())
                                : QString();
    case Id_ViewTypes: {
        const Store::ViewSnapshot* snapshot = bricklet.getViewSnapshot();
        if (snapshot == nullptr) {
            return QString();
        }
        return BrickletTexts::formatViewTypes(snapshot->getViewTypes(), [](uint64_t code) {
            return toQString(Store::ViewSnapshot::getViewTypeName(code));
        });
    }
    case Id_SequenceNumber: return chunk != nullptr ? QVariant(chunk->getBrickletSeqNumber()) : QVariant();
    case Id_Dependant_Bricklets: return BrickletTexts::formatBrickletList(bricklet.getDependantBricklets());
    case Id_Referenced_Bricklets: return BrickletTexts::formatBrickletList(bricklet.getReferencedBricklets());
    case Id_CreationComment: return toQString(bricklet.getCreationComment());
    case Id_DataComments: return BrickletTexts::formatShortList(BrickletTexts::getImageCommentList(bricklet));
    default: return QVariant();
    }
}

// Gives the full lists where displayData shortens them, and an object instead of a count for the
// parameters. The remaining columns fall through to displayData, which is how the delegate gets
// the rating as a number through the edit role.
QVariant BrickletsTableModel::editData(const Store::BrickletDescriptor& bricklet, int column) const
{
    switch (column) {
    case Id_Comments: return BrickletTexts::formatFullList(BrickletTexts::getCommentList(bricklet));
    case Id_Calibration: return BrickletTexts::formatFullList(BrickletTexts::getCalibrationList(bricklet));
    case Id_DataComments: return BrickletTexts::formatFullList(BrickletTexts::getImageCommentList(bricklet));
    case Id_ParameterSnapshot: {
        // Each query creates another object, so this cell should not be read with the edit role
        // just to look at it: whoever reads it has to take the object out of the QVariant and
        // delete it.
        QObject* parameters = new ExpParametersObject(bricklet.getExpElParameters(), bricklet.getExpStructureSnapshot(),
                                                      bricklet.getESpRegionIndex(), bricklet.getAxisParameters());
        return QVariant::fromValue(parameters);
    }
    default: return displayData(bricklet, column);
    }
}

QVariant BrickletsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Guards the lookup in headerTexts below. It concerns columns only; for the vertical header,
    // section is a row and is answered before this flag is used.
    const bool known = section >= 0 && section < columnCount();
    switch (role) {
    case Qt::DisplayRole:
        if (orientation == Qt::Vertical) {
            return section;
        }
        if (!known) {
            return tr("Bricklet-headerData(section=%1, orientation=%2, role=%3")
                .arg(section)
                .arg(static_cast<int>(orientation))
                .arg(0);
        }
        // Translated at each query, so the literals in the array can stay untranslated.
        return tr(headerTexts[section]);
    case Qt::TextAlignmentRole:
        if (orientation == Qt::Vertical) {
            return rightAligned;
        }
        return known ? columnAlignment(section) : leftAligned;
    case NotSortableRole:
        if (orientation == Qt::Vertical) {
            return false;
        }
        // An unknown column gives an empty value, which toBool() reads as false, that is, as
        // sortable.
        return known ? QVariant(isNotSortable(section)) : QVariant();
    default: return QVariant();
    }
}

// Takes rows out of this table only: the store keeps its bricklets and the icon provider is not
// told. An invalid range leaves everything as it was and returns false.
bool BrickletsTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    if (count == rowCount()) {
        bricklets.clear();
        rowOf.clear();
    } else {
        // From the back, so that the positions still to be erased do not move: for row 3 and count
        // 2, row 4 goes first and then row 3, and the old row 5 ends up as row 3.
        for (int r = row + count - 1; r >= row; --r) {
            rowOf.erase(bricklets[static_cast<size_t>(r)]);
            bricklets.erase(bricklets.begin() + r);
        }
        // Rows before the removed range keep their numbers; the ones behind it have moved up and
        // need new entries before endRemoveRows tells the listeners.
        reindexFrom(row);
    }
    endRemoveRows();
    return true;
}

void BrickletsTableModel::changeRowCount()
{
    emit rowCountChanged(rowCount());
}

// Uses the pointer as a key and never dereferences it, so an unknown or null address is simply not
// found and gives -1.
int BrickletsTableModel::findRow(const Store::BrickletDescriptor* bricklet) const
{
    const auto found = rowOf.find(bricklet);
    return found == rowOf.end() ? -1 : found->second;
}

// Renews the map from this row to the end. It does not delete entries, so a removed bricklet has
// to be erased from rowOf separately.
void BrickletsTableModel::reindexFrom(int row)
{
    for (size_t r = static_cast<size_t>(row); r < bricklets.size(); ++r) {
        rowOf[bricklets[r]] = static_cast<int>(r);
    }
}

QModelIndex BrickletsTableModel::indexFor(const Store::BrickletDescriptor* bricklet) const
{
    const int row = bricklet != nullptr ? findRow(bricklet) : -1;
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Warning,
                   traceName() << L"::indexFor(..): " << L"Bricklet >"
                               << (bricklet != nullptr ? bricklet->getFileName() : Base::String(L"(unset)"))
                               << L"< not found");
        return QModelIndex();
    }
    return index(row, 0);
}

// Collects what the store already holds when the model is created; bricklets loaded later arrive
// through the events.
void BrickletsTableModel::initData()
{
    Store::ExpResultManager& manager = Store::LoadManager::getInstance().getExperimentResults();
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    // The loaded bricklets enter as one range of rows.
    std::vector<const Store::BrickletDescriptor*> added;
    std::unordered_set<const Store::BrickletDescriptor*> listed;
    // The search keeps its position in context, which the first call sets and findCloseBricklet
    // takes back. The close call stands after the loop so that it also runs when nothing was
    // found.
    bool found = manager.findFirstBricklet(&context, nullptr, &bricklet);
    while (found) {
        // findRow knows only rows already in the table, and the new ones are appended after the
        // loop. The set listed therefore catches a bricklet that the store names twice, which
        // would otherwise get two rows with a single map entry.
        if (bricklet != nullptr && findRow(bricklet) < 0 && listed.insert(bricklet).second) {
            BASE_TRACE(getPackageName(), Base::Success,
                       traceName() << L"::initData(): " << L"Insert Bricklet entry >" << bricklet->getFileName()
                                   << L"<");
            added.push_back(bricklet);
        }
        found = manager.findNextBricklet(context, &bricklet);
    }
    manager.findCloseBricklet(&context);
    appendRows(added);
}

// The bricklet must not have a row yet; callers check with findRow. Vector and map are both
// updated before endInsertRows, so a slot reacting to the new row can already look it up.
void BrickletsTableModel::appendRow(const Store::BrickletDescriptor* bricklet)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    bricklets.push_back(bricklet);
    rowOf[bricklet] = row;
    endInsertRows();
}

// Appends the gathered bricklets with one pair of signals. They must be free of duplicates and not
// yet in the table. With 10 rows and 3 new bricklets the range is 10 to 12, and the map gets
// exactly these numbers.
void BrickletsTableModel::appendRows(std::vector<const Store::BrickletDescriptor*>& added)
{
    // An empty range would be announced with a last row before the first one, which Qt does not
    // accept.
    if (added.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
    bricklets.insert(bricklets.end(), added.begin(), added.end());
    for (size_t i = 0; i < added.size(); ++i) {
        rowOf[added[i]] = first + static_cast<int>(i);
    }
    endInsertRows();
    added.clear();
}

// Expects a row inside the table.
void BrickletsTableModel::removeRowAt(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    rowOf.erase(bricklets[static_cast<size_t>(row)]);
    bricklets.erase(bricklets.begin() + row);
    // Done before endRemoveRows, so that listeners already find the moved rows under their new
    // numbers.
    reindexFrom(row);
    endRemoveRows();
}

// The same event serves new and changed bricklets: a known one keeps its row and is only announced
// as changed.
void BrickletsTableModel::onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet)
{
    const int row = findRow(&bricklet);
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Info,
                   traceName() << L"::onExpResultBrickletAdded(" << bricklet.getFileName() << L"): "
                               << L"Insert bricklet entry");
        appendRow(&bricklet);
    } else {
        updateRow(bricklet, row);
    }
}

void BrickletsTableModel::updateRow(const Store::BrickletDescriptor& bricklet, int row)
{
    BASE_TRACE(getPackageName(), Base::Info,
               traceName() << L"::onExpResultBrickletAdded(" << bricklet.getFileName() << L"): "
                           << L"Update bricklet entry");
    // Without a list of roles this stands for all of them, so views read text, icon and tool tip
    // of the whole row again.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void BrickletsTableModel::expResultBrickletsAdded(const std::vector<Store::ExpResultsEvent>& events)
{
    // New bricklets gather until one already has a row (or comes a second time): they go in first,
    // so that every signal goes out in the order the events came.
    std::vector<const Store::BrickletDescriptor*> added;
    added.reserve(events.size());
    std::unordered_set<const Store::BrickletDescriptor*> pending;
    for (const Store::ExpResultsEvent& event : events) {
        const Store::BrickletDescriptor* bricklet = event.getBrickletDescriptor();
        if (bricklet == nullptr) {
            continue;
        }
        // For the events A, B, C, D with only C in the table, A and B gather here, then go in as
        // one range before C is refreshed, and D follows in a second range after the loop.
        if (findRow(bricklet) < 0 && pending.count(bricklet) == 0) {
            BASE_TRACE(getPackageName(), Base::Info,
                       traceName() << L"::onExpResultBrickletAdded(" << bricklet->getFileName() << L"): "
                                   << L"Insert bricklet entry");
            pending.insert(bricklet);
            added.push_back(bricklet);
            continue;
        }
        // After this the gathered bricklets have rows, so findRow takes over from pending. This
        // also gives a bricklet that came twice in one run its row before updateRow asks for it.
        appendRows(added);
        pending.clear();
        // The lookup cannot fail here: the bricklet either had a row before or was appended just
        // above.
        updateRow(*bricklet, findRow(bricklet));
    }
    appendRows(added);
}

// Must run while the bricklet still exists, since its file name is read for the trace. A missing
// row is normal, as removeRowsOf may have taken it out with the whole set.
void BrickletsTableModel::onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet)
{
    if (iconProvider != nullptr) {
        // Also for a bricklet whose row went with its set: its thumbnail request is withdrawn.
        iconProvider->onExpResultBrickletBeginRemove(&bricklet);
    }
    const int row = findRow(&bricklet);
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Info,
                   traceName() << L"::onExpResultBrickletBeginRemove(" << bricklet.getFileName() << L"): "
                               << L"Bricklet entry already deleted");
        return;
    }
    BASE_TRACE(getPackageName(), Base::Success,
               traceName() << L"::onExpResultBrickletBeginRemove(" << bricklet.getFileName() << L"): "
                           << L"Remove bricklet entry");
    removeRowAt(row);
}

// Told to the icon provider even when the table is empty; the early return only avoids announcing
// an empty range of rows.
void BrickletsTableModel::onExpResultsBeginClear()
{
    if (iconProvider != nullptr) {
        iconProvider->onExpResultsBeginClear();
    }
    if (bricklets.empty()) {
        return;
    }
    BASE_TRACE(getPackageName(), Base::Success,
               traceName() << L"::onExpResultsBeginClear(): " << L"Remove all bricklet entries");
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    bricklets.clear();
    rowOf.clear();
    endRemoveRows();
}

void BrickletsTableModel::onExpResultBeginRemove(const Store::ExpResult& expResult)
{
    removeRowsOf(expResult, "::onExpResultBeginRemove(");
}

void BrickletsTableModel::onExpResultBrickletsBeginClear(const Store::ExpResult& expResult)
{
    removeRowsOf(expResult, "::onExpResultBrickletsBeginClear(");
}

// Compares each bricklet's getExpResult(), so it has to run before the store frees the bricklets.
// The operation is the middle part of the trace text, with its opening bracket.
void BrickletsTableModel::removeRowsOf(const Store::ExpResult& expResult, const char* operation)
{
    // The set's rows in runs of neighbours, the last run first, so that each removal is one range.
    int end = rowCount() - 1;
    // Ends up as the start of the lowest removed run, or stays -1 if the set had no rows. For a
    // set A and rows A B A A C, rows 2 to 3 go first and then row 0, so first is 0.
    int first = -1;
    while (end >= 0) {
        if (bricklets[static_cast<size_t>(end)]->getExpResult() != &expResult) {
            --end;
            continue;
        }
        // Extends the run downwards as long as the row before belongs to the same set; end stays
        // on its last row.
        int start = end;
        while (start > 0 && bricklets[static_cast<size_t>(start - 1)]->getExpResult() == &expResult) {
            --start;
        }
        // The provider hears of each bricklet while its pointer is still in the vector.
        if (iconProvider != nullptr) {
            for (int r = start; r <= end; ++r) {
                iconProvider->onExpResultBrickletBeginRemove(bricklets[static_cast<size_t>(r)]);
            }
        }
        beginRemoveRows(QModelIndex(), start, end);
        for (int r = start; r <= end; ++r) {
            rowOf.erase(bricklets[static_cast<size_t>(r)]);
        }
        bricklets.erase(bricklets.begin() + start, bricklets.begin() + end + 1);
        first = start;
        endRemoveRows();
        end = start - 1;
    }
    if (first >= 0) {
        // One pass from the lowest gap renumbers everything that moved; in the example above B
        // becomes row 0 and C row 1.
        reindexFrom(first);
        BASE_TRACE(getPackageName(), Base::Success,
                   traceName() << Base::String(operation, false) << expResult.getFileName() << L"): "
                               << L"Remove bricklet entries of the result set");
    }
}

void BrickletsTableModel::slot_iconChanged(const Store::BrickletDescriptor* bricklet)
{
    const int row = findRow(bricklet);
    if (row < 0) {
        BASE_TRACE(getPackageName(), Base::Warning, traceName() << L"::slot_iconChanged(..): Bricklet not found");
        return;
    }
    const QModelIndex cell = index(row, Id_Label);
    // Limited to the icon of one cell, so texts and other columns are not read again. The view
    // then asks for the decoration and createThumbnail composes the picture anew.
    emit dataChanged(cell, cell, {Qt::DecorationRole});
}

// Builds the picture in layers: the provider's icon, then the chain marks or the partner's curve,
// then the rating stars. Each layer starts from the pixmap the icon gives at that moment, so
// changing the order would lose or cover parts. The work is repeated at each query of the Label
// decoration.
QIcon BrickletsTableModel::createThumbnail(const Store::BrickletDescriptor& bricklet) const
{
    if (iconProvider == nullptr) {
        return QIcon();
    }
    QIcon icon = iconProvider->getBrickletIcon(&bricklet);
    // Without a thumbnail of its own the bricklet gets the provider's icon unchanged, with neither
    // marks nor stars.
    if (!iconProvider->hasBrickletIcon(&bricklet)) {
        return icon;
    }
    const Store::BrickletDescriptor* predecessor = bricklet.getPredecessor();
    const Store::BrickletDescriptor* successor = bricklet.getSuccessor();
    if (predecessor != nullptr || successor != nullptr) {
        if (bricklet.getBrickletType() == Store::BrickletDescriptor::PhaseAmplitudeCurve) {
            // With neighbours on both sides the predecessor is used; the condition above ensures
            // that one of them is set.
            const Store::BrickletDescriptor* partner = predecessor != nullptr ? predecessor : successor;
            // As long as the partner has no thumbnail, the curve is shown alone and without chain
            // marks.
            if (iconProvider->hasBrickletIcon(partner)) {
                QPixmap composed(ThumbnailCreator::Size, ThumbnailCreator::Size);
                composed.fill(Qt::transparent);
                QPainter painter(&composed);
                ThumbnailCreator::paintMaskedPixmap(composed, painter, fullSize(pixmapOf(icon)),
                                                    fullSize(pixmapOf(iconProvider->getBrickletIcon(partner))));
                painter.end();
                // Painting has ended by now, as the icon must take a finished pixmap. QIcon is
                // implicitly shared and detaches here, so the provider's own icon stays as it was.
                icon.addPixmap(composed, QIcon::Normal, QIcon::Off);
            }
        } else {
            QPixmap marked = fullSize(pixmapOf(icon));
            QPainter painter(&marked);
            // The two flags tell which sides have a neighbour; a bricklet in the middle of a chain
            // gets both.
            ThumbnailCreator::paintChainMarks(marked, painter, predecessor != nullptr, successor != nullptr);
            painter.end();
            icon.addPixmap(marked, QIcon::Normal, QIcon::Off);
        }
    }
    if (bricklet.isMarkedAsFavourite(-1)) {
        // Taken from the icon again, so the stars lie over the marks or the composed curve of the
        // step before.
        QPixmap rated = fullSize(pixmapOf(icon));
        QPainter painter(&rated);
        const Store::BrickletDescriptor::enBrickletType type = bricklet.getBrickletType();
        if (type == Store::BrickletDescriptor::SPM2D || type == Store::BrickletDescriptor::VolumeCITS) {
            // Listed as top left, top right, bottom left, bottom right, in pixels of the
            // thumbnail. Each is 60 wide, covering 2 to 61 and 66 to 125, which leaves a gap of 4
            // between them. The position in this array is also the number handed to getRating, so
            // the order matters.
            const QRect quarters[] = {QRect(2, 2, 60, 60), QRect(66, 2, 60, 60), QRect(2, 66, 60, 60),
                                      QRect(66, 66, 60, 60)};
            for (int quarter = 0; quarter < 4; ++quarter) {
                ThumbnailCreator::paintRating(painter, quarters[quarter], bricklet.getRating(quarter));
            }
        } else {
            // Other types have a single rating, drawn over the area that the four quarters would
            // share.
            ThumbnailCreator::paintRating(painter, QRect(2, 2, 123, 123), bricklet.getRating(-1));
        }
        painter.end();
        icon.addPixmap(rated, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

}  // namespace Main
