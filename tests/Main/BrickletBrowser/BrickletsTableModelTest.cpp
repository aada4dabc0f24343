// The bricklet table model over the store's bricklets, loaded from sample folders: its columns and
// roles, its rows while folders load and sets go, and the thumbnails it composes.
#include "Main/BrickletBrowser/BrickletsTableModel.h"

#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/Gui/IconProvider.h"
#include "Main/ResultBrowser/ExpParametersObject.h"
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/ResultBrowser/LoadedFolders.h"

#include "Support/ResultSetScenario.h"
#include "Support/StoreBrickletFixture.h"
#include "Support/TemporaryFolder.h"

#include <QHeaderView>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Model = Main::BrickletsTableModel;
using testing::ElementsAre;

const Store::BrickletDescriptor* brickletAt(const QAbstractItemModel& model, int row, int column = 0)
{
    return reinterpret_cast<const Store::BrickletDescriptor*>(
        static_cast<quintptr>(model.index(row, column).data(Main::BrickletDescriptorRole).toULongLong()));
}

class BrickletsTableModelTest : public testing::Test {
protected:
    ~BrickletsTableModelTest() override { LoadedFolders::clear(); }

    std::string writeImages(const std::string& name, int chains, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> options = {"--kinds", "images", "--points", "64"};
        options.insert(options.end(), extra.begin(), extra.end());
        return m_folders.write(name, chains, options);
    }

    LoadedFolders m_folders;
};

TEST_F(BrickletsTableModelTest, HeadersAlignmentsAndNotSortableColumns)
{
    Model model;
    ASSERT_EQ(model.columnCount(), 26);
    const std::vector<std::string> headers = {
        "Label",        "Data File Name",  "Path",       "Result File Name", "Channel",
        "Run Cycle",    "Scan Cycle",      "Dimension",  "Dimensions",       "Type",
        "Rating",       "Timestamp",       "Sample",     "Data Set",         "Comment(s)",
        "Parameter",    "Experiment",      "User",       "Calibration",      "Fill Level",
        "View Types",   "Bricklet Number", "Dependants", "Referenced by",    "Creation Comment",
        "Data Comments"};
    const std::string alignments = "clllcrrccccclllllclrlrllll";
    for (int section = 0; section < 26; ++section) {
        EXPECT_EQ(model.headerData(section, Qt::Horizontal).toString().toStdString(), headers[section]);
        const int alignment = model.headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        EXPECT_EQ(alignment & Qt::AlignVertical_Mask, Qt::AlignVCenter) << section;
        const char expected = section == 0 ? 'c' : alignments[static_cast<size_t>(section)];
        const int horizontal = alignment & Qt::AlignHorizontal_Mask;
        EXPECT_EQ(horizontal,
                  expected == 'c'       ? Qt::AlignHCenter
                      : expected == 'r' ? Qt::AlignRight
                                        : Qt::AlignLeft)
            << section;
        const bool notSortable = section == 8 || section == 15 || section == 19 || section == 23;
        EXPECT_EQ(model.headerData(section, Qt::Horizontal, Main::NotSortableRole), QVariant(notSortable)) << section;
    }
    EXPECT_EQ(model.headerData(30, Qt::Horizontal).toString().toStdString(),
              "Bricklet-headerData(section=30, orientation=1, role=0");
    EXPECT_FALSE(model.headerData(30, Qt::Horizontal, Main::NotSortableRole).isValid());
    EXPECT_EQ(model.headerData(30, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(model.headerData(4, Qt::Vertical), QVariant(4));
    EXPECT_EQ(model.headerData(4, Qt::Vertical, Main::NotSortableRole), QVariant(false));
    EXPECT_EQ(model.headerData(4, Qt::Vertical, Qt::TextAlignmentRole).toInt(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(BrickletsTableModelTest, RowsFollowTheStoreThroughLoadsFilterAndRemovalOfASet)
{
    Model model;
    Main::BrickletsSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sortBy({SortKey(Model::Id_ResultFileName, Qt::DescendingOrder), SortKey(Model::Id_Label, 0)});
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<int> counts;
    QObject::connect(&model, &Model::rowCountChanged, [&](int count) { counts.push_back(count); });

    LoadedFolders::load(writeImages("first", 2));
    const int firstRows = model.rowCount();
    ASSERT_GT(firstRows, 0);
    LoadedFolders::load(writeImages("second", 1, {"--seed", "2"}));
    ASSERT_GT(model.rowCount(), firstRows);
    EXPECT_EQ(counts.back(), model.rowCount());
    EXPECT_EQ(proxy.rowCount(), model.rowCount());
    // Bricklets announced one after another may enter together: the count only grows, by one step
    // per insertion.
    EXPECT_LE(static_cast<int>(counts.size()), model.rowCount());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(std::adjacent_find(counts.begin(), counts.end()), counts.end());

    // Every row of the store once, each giving its bricklet in every column.
    std::set<const Store::BrickletDescriptor*> seen;
    for (int row = 0; row < model.rowCount(); ++row) {
        const Store::BrickletDescriptor* bricklet = brickletAt(model, row);
        ASSERT_NE(bricklet, nullptr);
        EXPECT_TRUE(seen.insert(bricklet).second);
        for (int column = 1; column < model.columnCount(); ++column) {
            EXPECT_EQ(brickletAt(model, row, column), bricklet);
        }
        EXPECT_EQ(model.indexFor(bricklet), model.index(row, 0));
        EXPECT_EQ(proxy.mapToSource(proxy.indexFor(bricklet)), model.index(row, 0));
    }
    EXPECT_EQ(static_cast<int>(seen.size()), LoadedFolders::manager().getBrickletCount(nullptr));

    // A filter without active entries shows every row; so does a null filter after it.
    Store::FilterDescriptor inactive;
    proxy.onFilterChanged(&inactive);
    EXPECT_EQ(proxy.rowCount(), model.rowCount());
    proxy.onFilterChanged(nullptr);
    EXPECT_EQ(proxy.rowCount(), model.rowCount());
    // An active filter: the rows of one channel group, then all rows again.
    Store::FilterDescriptor oneChannel;
    Store::FilterItemString channel;
    channel.setValue(brickletAt(model, 0)->getChannelGroupName());
    oneChannel.getChannelFilterItems().setActive(true);
    oneChannel.getChannelFilterItems().addItem(channel);
    // The views get one layout change, not a removal per run of rows (channels interleave), and the
    // row count is announced.
    QSignalSpy removedRows(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy layoutChanges(&proxy, &QAbstractItemModel::layoutChanged);
    QSignalSpy announcedCounts(&proxy, &Main::BrickletsSortFilterProxyModel::rowCountChanged);
    proxy.onFilterChanged(&oneChannel);
    EXPECT_GT(proxy.rowCount(), 0);
    EXPECT_LT(proxy.rowCount(), model.rowCount());
    EXPECT_EQ(removedRows.count(), 0);
    EXPECT_EQ(layoutChanges.count(), 1);
    ASSERT_FALSE(announcedCounts.isEmpty());
    EXPECT_EQ(announcedCounts.last().at(0).toInt(), proxy.rowCount());
    for (int row = 0; row < proxy.rowCount(); ++row) {
        EXPECT_EQ(proxy.index(row, Model::Id_ChannelName).data(), model.index(0, Model::Id_ChannelName).data());
    }
    // The panel delivers every choice twice: the same conditions again, from the same filter or from
    // a copy, leave the rows as they are; the filter edited in place filters anew.
    const int oneChannelRows = proxy.rowCount();
    proxy.onFilterChanged(&oneChannel);
    const Store::FilterDescriptor sameConditions(oneChannel);
    proxy.onFilterChanged(&sameConditions);
    EXPECT_EQ(layoutChanges.count(), 1);
    EXPECT_EQ(proxy.rowCount(), oneChannelRows);
    EXPECT_EQ(proxy.getFilterDescriptor(), &sameConditions);
    int otherRow = 0;
    while (otherRow < model.rowCount() &&
           brickletAt(model, otherRow)->getChannelGroupName() == brickletAt(model, 0)->getChannelGroupName()) {
        ++otherRow;
    }
    ASSERT_LT(otherRow, model.rowCount());
    Store::FilterItemString otherChannel;
    otherChannel.setValue(brickletAt(model, otherRow)->getChannelGroupName());
    oneChannel.getChannelFilterItems().addItem(otherChannel);
    proxy.onFilterChanged(&oneChannel);
    EXPECT_EQ(layoutChanges.count(), 2);
    EXPECT_GT(proxy.rowCount(), oneChannelRows);
    EXPECT_TRUE(proxy.indexFor(brickletAt(model, otherRow)).isValid());
    // A selection of one bricklet with the same conditions is another filter.
    Store::FilterDescriptor selected(oneChannel);
    selected._selection.push_back(const_cast<Store::BrickletDescriptor*>(brickletAt(model, otherRow)));
    proxy.onFilterChanged(&selected);
    EXPECT_EQ(proxy.rowCount(), 1);
    proxy.onFilterChanged(&oneChannel);
    EXPECT_GT(proxy.rowCount(), oneChannelRows);
    proxy.onFilterChanged(nullptr);
    EXPECT_EQ(proxy.rowCount(), model.rowCount());
    // No conditions after none: nothing to filter anew.
    const int changesBefore = layoutChanges.count();
    proxy.onFilterChanged(&inactive);
    EXPECT_EQ(layoutChanges.count(), changesBefore);
    EXPECT_EQ(proxy.rowCount(), model.rowCount());

    // One set goes: its rows go before the store frees its bricklets; the rest stay as they were.
    const Store::ExpResult* gone = brickletAt(model, 0)->getExpResult();
    const Base::String goneSpec = gone->getFileSpec();
    int goneRows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        goneRows += brickletAt(model, row)->getExpResult() == gone ? 1 : 0;
    }
    const int before = model.rowCount();
    LoadedFolders::manager().removeExperimentResult(goneSpec);
    if (Main::ExpResultsListenerPrivate* bridge = Main::ExpResultsListenerPrivate::getInstance()) {
        bridge->deliverQueued();
    }
    EXPECT_EQ(model.rowCount(), before - goneRows);
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_NE(brickletAt(model, row)->getExpResult()->getFileSpec(), goneSpec);
    }
    LoadedFolders::manager().clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_EQ(counts.back(), 0);
}

std::vector<const Store::BrickletDescriptor*> rowsOf(const QAbstractItemModel& model)
{
    std::vector<const Store::BrickletDescriptor*> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.push_back(brickletAt(model, row));
    }
    return rows;
}

std::vector<Store::ExpResultsEvent> addedEvents(const std::vector<const Store::BrickletDescriptor*>& bricklets)
{
    std::vector<Store::ExpResultsEvent> events;
    for (const Store::BrickletDescriptor* bricklet : bricklets) {
        events.emplace_back(Store::ExpResultsEvent::ExpResultBrickletAdded, bricklet);
    }
    return events;
}

// The store's bricklets handed to two models, once in runs as the bridge hands on consecutive
// additions and once one by one: each run's new bricklets enter as one insertion, a bricklet that
// has its row (or comes twice in a run) only changes it, and proxies over the two models show the
// same rows in the same order, also the order of a proxy sorted once every row is there.
TEST_F(BrickletsTableModelTest, ARunOfAddedBrickletsEntersAsOneInsertionAndSortsAsOneByOne)
{
    LoadedFolders::load(m_folders.write("runs", 4, {"--bricklets", "6"}));
    std::vector<const Store::BrickletDescriptor*> bricklets;
    {
        Model all;
        bricklets = rowsOf(all);
    }
    const int count = static_cast<int>(bricklets.size());
    ASSERT_GT(count, 10);
    const auto b = [&bricklets](int i) { return bricklets[static_cast<size_t>(i)]; };
    // Ties on every key are many: three chains write the same channels and bricklet numbers.
    const std::vector<std::vector<const Store::BrickletDescriptor*>> runs = {
        {b(0), b(1), b(1), b(2)},
        std::vector<const Store::BrickletDescriptor*>(bricklets.begin() + 3, bricklets.begin() + 8),
        std::vector<const Store::BrickletDescriptor*>(bricklets.begin() + 8, bricklets.end()),
        {b(4)}};
    using Range = std::pair<int, int>;
    const std::vector<Range> expectedInsertions = {{0, 1}, {2, 2}, {3, 7}, {8, count - 1}};
    const std::vector<int> expectedChanges = {1, 4};

    Store::FilterDescriptor forceCurves;
    Store::FilterItemString channel;
    channel.setValue(L"Fz");
    forceCurves.getChannelFilterItems().setActive(true);
    forceCurves.getChannelFilterItems().addItem(channel);
    struct Case {
        const char* name;
        SortKeyList keys;
        const Store::FilterDescriptor* filter;
    };
    const Case cases[] = {
        {"channel up, number down, filtered",
         {SortKey(Model::Id_ChannelName, Qt::AscendingOrder), SortKey(Model::Id_SequenceNumber, Qt::DescendingOrder)},
         &forceCurves},
        {"number down, channel up",
         {SortKey(Model::Id_SequenceNumber, Qt::DescendingOrder), SortKey(Model::Id_ChannelName, Qt::AscendingOrder)},
         nullptr},
        {"type only", {SortKey(Model::Id_Type, Qt::AscendingOrder)}, nullptr},
        {"unsorted, filtered", {}, &forceCurves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model byRuns;
        Model oneByOne;
        byRuns.removeRows(0, byRuns.rowCount());
        oneByOne.removeRows(0, oneByOne.rowCount());
        Main::BrickletsSortFilterProxyModel runsProxy;
        Main::BrickletsSortFilterProxyModel oneByOneProxy;
        for (auto [model, proxy] : {std::make_pair(&byRuns, &runsProxy), std::make_pair(&oneByOne, &oneByOneProxy)}) {
            proxy->setSourceModel(model);
            // Whatever keys an earlier proxy stored, these apply.
            proxy->sortBy({});
            proxy->sortBy(c.keys);
            proxy->onFilterChanged(c.filter);
        }
        QAbstractItemModelTester proxyTester(&runsProxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy inserted(&byRuns, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&byRuns, &QAbstractItemModel::dataChanged);
        QSignalSpy insertedOneByOne(&oneByOne, &QAbstractItemModel::rowsInserted);
        for (const auto& run : runs) {
            const std::vector<Store::ExpResultsEvent> events = addedEvents(run);
            byRuns.expResultBrickletsAdded(events);
            for (const Store::ExpResultsEvent& event : events) {
                oneByOne.onExpResultBrickletAdded(*event.getBrickletDescriptor());
            }
        }

        std::vector<Range> insertions;
        for (const QList<QVariant>& signal : inserted) {
            insertions.emplace_back(signal.at(1).toInt(), signal.at(2).toInt());
        }
        EXPECT_EQ(insertions, expectedInsertions);
        std::vector<int> changes;
        for (const QList<QVariant>& signal : changed) {
            changes.push_back(signal.at(0).value<QModelIndex>().row());
        }
        EXPECT_EQ(changes, expectedChanges);
        EXPECT_EQ(insertedOneByOne.count(), count);

        EXPECT_EQ(rowsOf(byRuns), bricklets);
        EXPECT_EQ(rowsOf(oneByOne), bricklets);
        const auto shown = rowsOf(runsProxy);
        EXPECT_EQ(shown, rowsOf(oneByOneProxy));
        EXPECT_EQ(shown.size() < bricklets.size(), c.filter != nullptr);
        Main::BrickletsSortFilterProxyModel sortedAfter;
        sortedAfter.setSourceModel(&byRuns);
        sortedAfter.onFilterChanged(c.filter);
        sortedAfter.sortBy({});
        sortedAfter.sortBy(c.keys);
        EXPECT_EQ(rowsOf(sortedAfter), shown);
        runsProxy.onFilterChanged(nullptr);
        oneByOneProxy.onFilterChanged(nullptr);
    }
}

TEST_F(BrickletsTableModelTest, AStoreWithoutBrickletsAndRepeatedOrUnknownHints)
{
    {
        Model empty;
        EXPECT_EQ(empty.rowCount(), 0);
        EXPECT_EQ(empty.indexFor(nullptr), QModelIndex());
    }
    LoadedFolders::load(writeImages("hints", 1));
    Model model;
    ASSERT_GT(model.rowCount(), 1);
    const Store::BrickletDescriptor* first = brickletAt(model, 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    const int rows = model.rowCount();

    model.onExpResultBrickletAdded(*first);
    EXPECT_EQ(model.rowCount(), rows);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model.index(0, 25));
    EXPECT_EQ(inserted.count(), 0);

    // Removed once by the set, a later single removal of the same bricklet finds nothing.
    model.onExpResultBrickletsBeginClear(*first->getExpResult());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(removed.count(), 1);
    model.onExpResultBrickletBeginRemove(*first);
    EXPECT_EQ(removed.count(), 1);
    model.onExpResultsBeginClear();
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(BrickletsTableModelTest, CellsOfALoadedImage)
{
    LoadedFolders::load(writeImages("cells", 1));
    Model model;
    ASSERT_GT(model.rowCount(), 0);
    const QModelIndex label = model.index(0, Model::Id_Label);
    const Store::BrickletDescriptor* bricklet = brickletAt(model, 0);
    EXPECT_EQ(label.data().toString().toStdString(), bricklet->getDisplayString().getString(false));
    EXPECT_EQ(label.data(Qt::ToolTipRole), model.index(0, Model::Id_ResultDataFileName).data(Qt::ToolTipRole));
    EXPECT_EQ(model.index(0, Model::Id_Type).data().toString().toStdString(),
              Store::BrickletDescriptor::brickletTypeToString(bricklet->getBrickletType()).getString(false));
    EXPECT_THAT(model.index(0, Model::Id_Dimensions).data().toString().toStdString(),
                testing::MatchesRegex("[0-9]+( x [0-9]+)+"));
    EXPECT_THAT(model.index(0, Model::Id_ParameterSnapshot).data().toString().toStdString(),
                testing::MatchesRegex("[0-9]+ parameters"));
    EXPECT_FALSE(model.index(0, Model::Id_Type).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(0, Model::Id_Type).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.index(0, Model::Id_RunCycle).data(Qt::TextAlignmentRole).toInt(),
              Qt::AlignRight | Qt::AlignVCenter);

    // The parameters cell hands out a new object on every request; the requester owns it.
    QObject* one = model.index(0, Model::Id_ParameterSnapshot).data(Qt::EditRole).value<QObject*>();
    QObject* two = model.index(0, Model::Id_ParameterSnapshot).data(Qt::EditRole).value<QObject*>();
    ASSERT_NE(qobject_cast<Main::ExpParametersObject*>(one), nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(qobject_cast<Main::ExpParametersObject*>(one)->getExpElParameters(), bricklet->getExpElParameters());
    delete one;
    delete two;
}

// The thumbnail pictures a bricklet's row shows, once the icon provider has made it.
QImage thumbnailOf(Model& model, int row)
{
    const QIcon icon = model.index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    return icon.pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool differsIn(const QImage& a, const QImage& b, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(BrickletsTableModelTest, QuarterRatingsOfAnImagePaintStarsInTheirQuartersOnly)
{
    LoadedFolders::load(writeImages("rated", 1, {"--markers", "off"}));
    Model model;
    int row = -1;
    for (int r = 0; r < model.rowCount() && row < 0; ++r) {
        const Store::BrickletDescriptor* bricklet = brickletAt(model, r);
        if (bricklet->getBrickletType() == Store::BrickletDescriptor::SPM2D && bricklet->getPredecessor() == nullptr &&
            bricklet->getSuccessor() == nullptr) {
            row = r;
        }
    }
    ASSERT_GE(row, 0) << "no single 2D SPM image in the sample folder";
    auto* bricklet = const_cast<Store::BrickletDescriptor*>(brickletAt(model, row));
    Main::IconProvider& icons = *Main::IconProvider::getInstance();
    model.index(row, 0).data(Qt::DecorationRole);
    ASSERT_TRUE(TestApplication::serveUntil([&] { return icons.hasBrickletIcon(bricklet); }));
    const QImage plain = thumbnailOf(model, row);

    // Quarter ratings 3, -1 (none), 1 and 0; one rating out of range in a second step.
    for (const auto& [quarter, rating] : std::vector<std::pair<int, int>>{{0, 3}, {2, 1}, {3, 0}}) {
        Store::GalleryAction action;
        action.rating = rating;
        action.id.itemIndex = quarter;
        action.id.sequenceNumber = quarter;
        bricklet->handleGalleryAction(action);
    }
    ASSERT_TRUE(bricklet->isMarkedAsFavourite(-1));
    const QImage rated = thumbnailOf(model, row);
    QDir().mkpath(KESTRELLE_TEST_PICTURE_DIR);
    rated.save(QString(KESTRELLE_TEST_PICTURE_DIR) + "/BrickletBrowser-QuarterRatings.png");
    // The stars sit at the bottom-left corner of each quarter.
    const QRect stars[] = {QRect(2, 42, 58, 20), QRect(66, 42, 58, 20), QRect(2, 106, 58, 20), QRect(66, 106, 58, 20)};
    EXPECT_TRUE(differsIn(plain, rated, stars[0]));
    EXPECT_FALSE(differsIn(plain, rated, stars[1]));
    EXPECT_TRUE(differsIn(plain, rated, stars[2]));
    EXPECT_TRUE(differsIn(plain, rated, stars[3]));
    // The provider's own icon stays as it was: the composition works on a copy.
    EXPECT_EQ(icons.getBrickletIcon(bricklet).pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32), plain);
    EXPECT_EQ(model.index(row, Model::Id_Rating).data().toInt(), 3);
    EXPECT_FALSE(model.index(row, Model::Id_Rating).data(Qt::DecorationRole).value<QIcon>().isNull());

    // A rating beyond three, as a file may hold, paints without harm.
    Store::GalleryAction odd;
    odd.rating = 7;
    odd.id.itemIndex = 1;
    odd.id.sequenceNumber = 1;
    bricklet->handleGalleryAction(odd);
    EXPECT_FALSE(thumbnailOf(model, row).isNull());
}

}  // namespace

namespace {

// Every column of every row asked as the views and the tool tips ask, and both views painted.
void readAndPaintEveryCell(Model& model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::DecorationRole),
                             int(Qt::TextAlignmentRole)}) {
                const QVariant value = model.index(row, column).data(role);
                if (column == Model::Id_ParameterSnapshot && role == Qt::EditRole) {
                    delete value.value<QObject*>();
                }
            }
        }
    }
    Main::BrickletsTableView table(nullptr, nullptr);
    table.setModel(&model);
    for (int column = 0; column < model.columnCount(); ++column) {
        table.horizontalHeader()->showSection(column);
    }
    table.resize(4000, 400);
    EXPECT_FALSE(table.grab().isNull());
    Main::BrickletsListView list(nullptr, nullptr);
    list.setModel(&model);
    list.resize(600, 400);
    EXPECT_FALSE(list.grab().isNull());
}

// An image of channel Z and, after it, spectra of channel I whose STS locations point at it.
int64_t oddDataId(char letter)
{
    return (int64_t{1} << 32) | (0x20 << 16) | static_cast<unsigned char>(letter);
}

std::u16string hexOf(int64_t id)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    for (uint64_t rest = static_cast<uint64_t>(id); rest != 0 || text.empty(); rest >>= 4) {
        text.insert(text.begin(), digits[rest & 0xF]);
    }
    return text;
}

}  // namespace

// Bricklets a file may give, beyond what the sample-data tool writes: one without its CCS record (no
// dimension), axes whose links run in a circle or to an axis that is not there, a volume whose
// channel names no axis, and an image with hundreds of dependants. Every cell reads, tool-tips and
// paints; the texts say what is there and leave out what is not.
TEST_F(BrickletsTableModelTest, BrickletsWithoutCcsRecordWithBrokenAxisLinksOrLongDependantListsShowWithoutHarm)
{
    using Store::BrickletDescriptor;
    StoreChunks::CcsSpec cyclic = StoreChunks::imageCcs();
    cyclic.axes[1].masterAxisId = 10;
    StoreChunks::CcsSpec dangling = StoreChunks::imageCcs();
    dangling.axes[1].masterAxisId = 99;
    dangling.axes[0].tableSets = {StoreChunks::CcsTableSet{99, {{0, 99, 1}}}};
    StoreChunks::CcsSpec lostChannel = StoreChunks::imageCcs();
    lostChannel.channels[0].masterAxisId = 99;
    // The store makes no descriptor without a CCS chunk; one whose CCS chunk lacks its channel data
    // record is the nearest: no dimension (-1), no axes.
    StoreChunks::CcsSpec noRecord = StoreChunks::imageCcs();
    noRecord.channelData[0].id = 77;
    StoreChunks::BrickletParts noCcsParts(noRecord);
    StoreChunks::BrickletParts cyclicParts(cyclic);
    StoreChunks::BrickletParts danglingParts(dangling);
    StoreChunks::BrickletParts lostParts(lostChannel);
    const auto wire = [](StoreChunks::BrickletParts& parts, BrickletDescriptor::enBrickletType type) {
        auto descriptor = std::make_unique<BrickletDescriptor>(nullptr, parts.meta.get(), parts.experiment.get(),
                                                               nullptr, nullptr, parts.ccs.get(), parts.bricklet());
        descriptor->setBrickletType(type);
        return descriptor;
    };
    const auto noCcs = wire(noCcsParts, BrickletDescriptor::SPM2D);
    const auto circle = wire(cyclicParts, BrickletDescriptor::SPM2D);
    const auto toNowhere = wire(danglingParts, BrickletDescriptor::VolumeCITS);
    const auto lost = wire(lostParts, BrickletDescriptor::VolumeCITS);
    ASSERT_EQ(noCcs->getDimensionCount(), -1);

    // 300 spectra pointing at one image.
    TemporaryFolder folder;
    ResultSetScenario::Chain chain(folder);
    const int64_t z = oddDataId('Z');
    const int64_t i = oddDataId('I');
    chain.meta(u"2.1.5").ccs(
        {ResultSetScenario::Axis{1, 0, u"X"}},
        {ResultSetScenario::Channel{10, 1, u"Z"}, ResultSetScenario::Channel{11, 1, u"I"}},
        {ResultSetScenario::ChannelData{z, 10, u"Z", 2}, ResultSetScenario::ChannelData{i, 11, u"I", 1}});
    chain.view("2DSIMPLE", 10, u"image").view("1DOF3DSC", 11, u"spectrum");
    chain.bricklet(z, 1);
    const int dependants = 300;
    for (int n = 0; n < dependants; ++n) {
        chain.marker(u"ZELB$STS_LOCATION-10,20;1.5e-09,2.5e-09%%" + hexOf(z) + u"-1-0-0%%").bricklet(i, 2 + n);
    }
    Store::ExpResult result(Base::String(chain.getFirstFilePath(), false));
    chain.feed(result);
    Store::BrickletDescriptor* image = nullptr;
    void* context = nullptr;
    ASSERT_TRUE(result.findFirstBricklet(&context, nullptr, &image));
    result.findCloseBricklet(&context);
    ASSERT_EQ(image->getDependantBricklets().size(), static_cast<size_t>(dependants));

    Model model;
    for (const BrickletDescriptor* bricklet :
         std::vector<const BrickletDescriptor*>{noCcs.get(), circle.get(), toNowhere.get(), lost.get(), image}) {
        model.onExpResultBrickletAdded(*bricklet);
    }
    ASSERT_EQ(model.rowCount(), 5);
    readAndPaintEveryCell(model);

    const auto text = [&model](int row, int column, int role = Qt::DisplayRole) {
        return model.index(row, column).data(role).toString().toStdString();
    };
    // No CCS record of its data: no dimension, no axes, nothing in their tool tips.
    EXPECT_FALSE(model.index(0, Model::Id_DimensionCnt).data().isValid());
    EXPECT_EQ(text(0, Model::Id_Dimensions), "");
    EXPECT_EQ(text(0, Model::Id_Dimensions, Qt::ToolTipRole), "");
    // Axes in a circle: each once (the slow axis scans forth and back: half its clocks).
    EXPECT_EQ(text(1, Model::Id_Dimensions), "100 x 100");
    EXPECT_EQ(text(1, Model::Id_DimensionCnt, Qt::ToolTipRole), "X [] - Y []");
    // A link to a missing axis ends the walk there; the volume's table set triggers nothing known.
    EXPECT_EQ(text(2, Model::Id_Dimensions), "100 x 100");
    EXPECT_THAT(text(2, Model::Id_Dimensions, Qt::ToolTipRole), testing::StartsWith("X []"));
    // A channel that names no axis: no sub-grid line.
    EXPECT_EQ(text(3, Model::Id_Dimensions, Qt::ToolTipRole).find("sub-grid"), std::string::npos);
    // Every dependant by name.
    const std::string names = text(4, Model::Id_Dependant_Bricklets);
    EXPECT_EQ(std::count(names.begin(), names.end(), ','), dependants - 1);

    for (const BrickletDescriptor* bricklet :
         std::vector<const BrickletDescriptor*>{noCcs.get(), circle.get(), toNowhere.get(), lost.get(), image}) {
        model.onExpResultBrickletBeginRemove(*bricklet);
    }
    EXPECT_EQ(model.rowCount(), 0);
}
