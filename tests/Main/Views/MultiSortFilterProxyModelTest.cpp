/*
 * Tests sorting a table by several keys at once, from the proxy's row order to the header clicks
 * that edit its key list. Seeded random rows with few distinct values give many ties, and the id
 * in the last column makes a row recognisable after it has moved. One helper compares neighbouring
 * proxy rows against a key list and, for ties, against an order recorded before the sort. The
 * header tests put a proxy between a source and a shown view, send mouse events to the header and
 * read the list, signals and icons from the proxy.
 */
#include "Main/Views/MultiHeaderView.h"
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "ViewsFixtures.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include <map>
#include <random>

namespace {

// The positions of the rows (by id) in the model's present order.
std::map<int, int> positionsById(const QAbstractItemModel& model)
{
    // The ids must be unique, or a later row would overwrite the position of an earlier one. The
    // map is a snapshot and does not follow later sorting.
    std::map<int, int> positions;
    for (int row = 0; row < model.rowCount(); ++row) {
        positions[model.index(row, 4).data().toInt()] = row;
    }
    return positions;
}

const QStringList sortHeaders{"Name", "Size", "Kind", "Rank", "Id"};
constexpr int idColumn = 4;

// The values allow 3 * 4 * 2 * 3 = 72 combinations, so 200 rows must repeat some and tie on every
// key. A seed gives the same rows on each run: the generator's sequence is fixed by the standard
// and a braced list is evaluated from left to right. The id equals the row's index.
std::vector<std::vector<int>> tiedRows(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::vector<int>> rows;
    for (int id = 0; id < count; ++id) {
        rows.push_back({int(random() % 3), int(random() % 4), int(random() % 2), int(random() % 3), id});
    }
    return rows;
}

// Whether the proxy's rows are in lexicographic order of the keys, rows equal on every key in the
// order they had before (the order of their ids unless a rank by id is given), except the rows
// named, whose place among their equals may move.
using Ranks = std::map<int, int>;

::testing::AssertionResult inKeyOrder(const QAbstractItemModel& proxy, const SortKeyList& keys,
                                      const std::vector<int>& movedIds = {}, const Ranks& ranks = {})
{
    const auto cell = [&](int row, int column) { return proxy.index(row, column).data().toInt(); };
    for (int row = 1; row < proxy.rowCount(); ++row) {
        int decided = 0;
        // The first key with differing cells decides the pair. For cells 1 and 2, ascending gives
        // true == true, so 1; descending gives true == false, so -1. If decided stays 0, the rows
        // tie on all keys that have a column.
        for (const SortKey& key : keys) {
            if (key.column < 0) {
                continue;
            }
            const int a = cell(row - 1, key.column);
            const int b = cell(row, key.column);
            if (a != b) {
                decided = (a < b) == (key.order == Qt::AscendingOrder) ? 1 : -1;
                break;
            }
        }
        if (decided < 0) {
            return ::testing::AssertionFailure() << "rows " << row - 1 << " and " << row << " out of key order";
        }
        const int previousId = cell(row - 1, idColumn);
        const int id = cell(row, idColumn);
        // at() throws for an id that the ranks do not hold, so the ranks must be recorded after
        // the last insertion. Ids of rows removed since then do no harm.
        const auto rank = [&](int x) { return ranks.empty() ? x : ranks.at(x); };
        const auto moved = [&](int x) { return std::find(movedIds.begin(), movedIds.end(), x) != movedIds.end(); };
        // A moved row is excused here only, among its equals; the check of the keys above still
        // applies to it.
        if (decided == 0 && rank(previousId) > rank(id) && !moved(previousId) && !moved(id)) {
            return ::testing::AssertionFailure() << "equal rows " << row - 1 << " and " << row << " lost their order";
        }
    }
    return ::testing::AssertionSuccess();
}

struct SortFixture : ::testing::Test {
    SortFixture()
    {
        GuiTest::application();
        ViewsTest::fillTable(source, tiedRows(200, 7), sortHeaders);
        proxy.setSourceModel(&source);
    }

    // Declared before the proxy so that it is destroyed after it.
    QStandardItemModel source;
    Main::MultiSortFilterProxyModel proxy;
};

TEST_F(SortFixture, KeysOrderRowsLexicographicallyAlsoWhileSortingDynamically)
{
    // Checks the proxy against the model contract whenever it signals a change and ends the run at
    // the first breach, so it has to exist before the changes it is to watch.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Lets the proxy place inserted and changed rows by itself; no sort is called after those
    // changes below.
    proxy.setDynamicSortFilter(true);
    const SortKeyList keys{{1, Qt::AscendingOrder}, {2, Qt::DescendingOrder}, {0, Qt::AscendingOrder}};
    proxy.sortBy(keys);
    EXPECT_TRUE(inKeyOrder(proxy, keys));

    // Inserted rows find their places by every key, after the rows they equal.
    int nextId = 1000;
    // Each copied row gets a new id, 1000 to 1039, above the ids already there. As ties are
    // checked by id, this demands that an inserted row ends up behind its older equals.
    for (auto values : tiedRows(40, 11)) {
        values.back() = nextId++;
        QList<QStandardItem*> items;
        for (int value : values) {
            items.append(new QStandardItem());
            items.back()->setData(value, Qt::DisplayRole);
        }
        // Scatters the rows over the source. nextId is already raised here, so the first row goes
        // to 1001 * 7 % 200 = 7. The items have their values before they enter the model, so the
        // proxy meets complete rows.
        source.insertRow((nextId * 7) % source.rowCount(), items);
    }
    EXPECT_EQ(proxy.rowCount(), 240);
    EXPECT_TRUE(inKeyOrder(proxy, keys));

    // A changed cell of the primary, of a further key and of a column that is no key.
    std::vector<int> moved;
    // Rows are counted in the source, not in the proxy. The ids pile up in the list because a row
    // changed once may stand elsewhere among its equals in the later checks too.
    for (const auto& [row, column, value] : std::vector<std::tuple<int, int, int>>{
             {3, 1, 3}, {10, 2, 1}, {11, 0, 2}, {50, 3, 0}, {120, 2, 0}}) {
        source.item(row, column)->setData(value, Qt::DisplayRole);
        moved.push_back(source.item(row, idColumn)->data(Qt::DisplayRole).toInt());
        EXPECT_TRUE(inKeyOrder(proxy, keys, moved)) << "after changing row " << row << " column " << column;
    }

    // A new list with the same primary key sorts again (the base proxy would skip it).
    const SortKeyList other{{1, Qt::AscendingOrder}, {3, Qt::DescendingOrder}};
    // Under the new list, ties must keep the order the proxy showed just before, not the order of
    // the ids, so it is recorded ahead of the call.
    const Ranks before = positionsById(proxy);
    proxy.sortBy(other);
    EXPECT_TRUE(inKeyOrder(proxy, other, {}, before));
    source.removeRows(5, 30);
    EXPECT_TRUE(inKeyOrder(proxy, other, {}, before));
}

TEST_F(SortFixture, ListChangesEmitOnceAndEqualListsNothing)
{
    // QSignalSpy stores signal arguments as variants, so these types must be registered before the
    // spies below are attached.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    qRegisterMetaType<Qt::Orientation>();
    QSignalSpy changed(&proxy, &Main::MultiSortFilterProxyModel::sortOrderChanged);
    QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
    QSignalSpy headers(&proxy, &QAbstractItemModel::headerDataChanged);
    const SortKeyList keys{{3, Qt::DescendingOrder}, {-1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}};
    proxy.sortBy(keys);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<SortKeyList>(), keys);
    // One signal covers the whole header, from section 0 to section 4 for five headers; argument 0
    // is the orientation.
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers.at(0).at(1).toInt(), 0);
    EXPECT_EQ(headers.at(0).at(2).toInt(), sortHeaders.size() - 1);
    // The key of column -1 is skipped; only key columns carry icons.
    EXPECT_TRUE(inKeyOrder(proxy, keys));
    for (int column = 0; column < sortHeaders.size(); ++column) {
        const bool icon = proxy.headerData(column, Qt::Horizontal, Qt::DecorationRole).isValid();
        EXPECT_EQ(icon, column == 3 || column == 2) << column;
    }
    EXPECT_EQ(proxy.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");

    // How many layout changes the first sort made is left open. The equal list, passed as a
    // separate copy, must add none.
    const int layoutsBefore = layouts.count();
    proxy.sortBy(SortKeyList(keys));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(layouts.count(), layoutsBefore);

    // The empty list restores the source order and removes every icon; the view's own sort calls
    // apply the list again.
    proxy.sortBy(SortKeyList());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(ViewsTest::columnInOrder(proxy, idColumn), ViewsTest::columnInOrder(source, idColumn));
    for (int column = 0; column < sortHeaders.size(); ++column) {
        EXPECT_FALSE(proxy.headerData(column, Qt::Horizontal, Qt::DecorationRole).isValid());
    }
    // While the list is empty, the column and order given here have no effect.
    proxy.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(ViewsTest::columnInOrder(proxy, idColumn), ViewsTest::columnInOrder(source, idColumn));
}

// Takes ints so that bytes above 127 can be written plainly; in a list of char, 0xB2 would be a
// narrowing error where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray array;
    for (int value : values) {
        array.append(char(value));
    }
    return array;
}

TEST_F(SortFixture, SavedStateBytesAndRefusedRecords)
{
    proxy.sortBy({{3, Qt::AscendingOrder}, {0, Qt::DescendingOrder}});
    const QByteArray saved = proxy.saveState();
    // Big-endian layout: four bytes of marker, four of version, two of key count, then two of
    // column and two of order per key. Here the count is 2, 00 03 00 00 is column 3 ascending and
    // 00 00 00 01 is column 0 descending, 18 bytes in total.
    EXPECT_EQ(saved.toHex(' ').toStdString(), "00 00 00 b2 00 00 00 01 00 02 00 03 00 00 00 00 00 01");

    Main::MultiSortFilterProxyModel other;
    other.setSourceModel(&source);
    ASSERT_TRUE(other.restoreState(saved));
    EXPECT_EQ(ViewsTest::keysText(other.sortKeyList()), "[(3,0)(0,1)]");
    EXPECT_EQ(ViewsTest::columnInOrder(other, idColumn), ViewsTest::columnInOrder(proxy, idColumn));

    // The panel's rows at "(none)" come back as keys of column -1.
    EXPECT_TRUE(other.restoreState(bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0, 2, 0, 1, 0, 1, 0xFF, 0xFF, 0, 0})));
    // Columns are signed 16-bit numbers, so FF FF reads as -1. The refused records below must
    // leave this list in place.
    EXPECT_EQ(ViewsTest::keysText(other.sortKeyList()), "[(1,1)(-1,0)]");

    struct Refused {
        const char* name;
        QByteArray state;
    };
    // "five keys" is complete but has one key too many, "negative count" reads FF FF as -1, "keys
    // cut" announces two keys and ends after the column of the second, and "huge count" announces
    // 32767 keys with one behind it.
    const std::vector<Refused> refused{
        {"empty", QByteArray()},
        {"marker", bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0, 0})},
        {"version", bytes({0, 0, 0, 0xB2, 0, 0, 0, 2, 0, 0})},
        {"header cut", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0})},
        {"five keys", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,
                             4, 0, 0})},
        {"negative count", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0xFF, 0xFF})},
        {"order 2", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0, 1, 0, 1, 0, 2})},
        {"column -2", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0, 1, 0xFF, 0xFE, 0, 0})},
        {"keys cut", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0, 2, 0, 1, 0, 0, 0, 2})},
        {"huge count", bytes({0, 0, 0, 0xB2, 0, 0, 0, 1, 0x7F, 0xFF, 0, 1, 0, 0})},
    };
    for (const Refused& record : refused) {
        // A new spy per record starts at zero. Refusal is all or nothing: "keys cut" holds a
        // readable first key, yet neither the list nor a signal may show it.
        QSignalSpy changed(&other, &Main::MultiSortFilterProxyModel::sortOrderChanged);
        EXPECT_FALSE(other.restoreState(record.state)) << record.name;
        EXPECT_EQ(ViewsTest::keysText(other.sortKeyList()), "[(1,1)(-1,0)]") << record.name;
        EXPECT_EQ(changed.count(), 0) << record.name;
    }
}

// Images of different formats compare as unequal, so this function and resourceImage convert to
// the same one.
QImage iconImage(const QVariant& decoration)
{
    return decoration.value<QIcon>().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage resourceImage(const char* name)
{
    return QImage(QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A source model with one column that may not become a key.
class NotSortableModel : public QStandardItemModel {
public:
    // Requests other than the role in horizontal direction go on to the base class, which holds
    // the header labels.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Main::NotSortableRole && orientation == Qt::Horizontal) {
            return section == 1;
        }
        return QStandardItemModel::headerData(section, orientation, role);
    }
};

// The header reports a click after a press and a release. The middle of the section keeps clear of
// its edges, where a press could start a resize: for a section at 200 that is 100 wide, x is 250.
// sendEvent delivers at once, so direct reactions are done on return.
void clickSection(QHeaderView& header, int section, Qt::KeyboardModifiers modifiers)
{
    const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2, header.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(header.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(header.viewport(), &release);
}

TEST(MultiHeaderView, ClickCases)
{
    GuiTest::application();
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    NotSortableModel source;
    ViewsTest::fillTable(source, tiedRows(30, 3), {"A", "Locked", "C", "D", "E"});
    using Order = Qt::SortOrder;
    const Order asc = Qt::AscendingOrder;
    const Order dsc = Qt::DescendingOrder;
    struct Case {
        const char* name;
        SortKeyList before;
        int section;
        bool ctrl;
        SortKeyList after;
    };
    // Fills up a list: the case with three of these shows that the limit of four counts entries,
    // not usable columns.
    const SortKey none;
    // A plain click replaces the list by one key, which is descending if the column was an
    // ascending key before and ascending otherwise, wherever in the list it stood. A Ctrl click
    // flips an existing key in place, or appends an ascending one while there are fewer than four
    // entries.
    const std::vector<Case> cases{
        {"plain click on a new column", {{2, asc}, {0, asc}}, 3, false, {{3, asc}}},
        {"plain click on the ascending primary", {{2, asc}, {0, asc}}, 2, false, {{2, dsc}}},
        {"plain click on the descending third key", {{0, asc}, {2, asc}, {3, dsc}}, 3, false, {{3, asc}}},
        {"ctrl click on a new column with three keys", {{0, asc}, {2, asc}, {3, dsc}}, 4, true,
         {{0, asc}, {2, asc}, {3, dsc}, {4, asc}}},
        {"ctrl click with four keys", {{0, asc}, {2, asc}, {3, dsc}, {4, asc}}, 1, true,
         {{0, asc}, {2, asc}, {3, dsc}, {4, asc}}},
        {"ctrl click with four keys, three of them none", {{0, asc}, none, none, none}, 2, true,
         {{0, asc}, none, none, none}},
        {"ctrl click on the second key", {{0, asc}, {2, asc}}, 2, true, {{0, asc}, {2, dsc}}},
        {"ctrl click on the empty list", {}, 0, true, {{0, asc}}},
        {"click on a column that may not be a key", {{0, asc}}, 1, false, {{0, asc}}},
    };
    for (const Case& c : cases) {
        Main::MultiSortFilterProxyModel proxy;
        proxy.setSourceModel(&source);
        QTableView view;
        // The view takes over the header and passes it the model set below. The proxy is declared
        // before the view, so the view is destroyed first.
        auto* header = new Main::MultiHeaderView(&view);
        view.setHorizontalHeader(header);
        view.setModel(&proxy);
        view.resize(600, 300);
        view.show();
        proxy.sortBy(c.before);
        // Attached after the starting list is set, so that the counts cover the click alone.
        QSignalSpy changed(&proxy, &Main::MultiSortFilterProxyModel::sortOrderChanged);
        QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
        const Ranks before = positionsById(proxy);
        LogCapture capture;
        capture.setLevel(Base::Trace, L"Main", Base::Success);
        clickSection(*header, c.section, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // The message depends on the column, not on whether the list changes: Ctrl on section 2
        // with four entries still logs, while section 1, which may not be a key, logs nothing.
        const std::string traced = "MultiHeaderView::onSectionClicked(" + std::to_string(c.section) + ")" +
                                   (c.ctrl ? " with " : " without ") + "Ctrl key pressed";
        EXPECT_EQ(capture.getTraceMessages(Base::Success),
                  c.section == 1 ? std::vector<std::string>{} : std::vector<std::string>{traced})
            << c.name;
        EXPECT_EQ(ViewsTest::keysText(proxy.sortKeyList()), ViewsTest::keysText(c.after)) << c.name;
        const bool differs = c.before != c.after;
        EXPECT_EQ(changed.count(), differs ? 1 : 0) << c.name;
        if (!differs) {
            EXPECT_EQ(layouts.count(), 0) << c.name;
        }
        EXPECT_TRUE(inKeyOrder(proxy, proxy.sortKeyList(), {}, before)) << c.name;
    }
}

TEST(MultiHeaderView, IconsFollowPositionAndOrder)
{
    GuiTest::application();
    QStandardItemModel source;
    ViewsTest::fillTable(source, tiedRows(10, 5), sortHeaders);
    Main::MultiSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    QTableView view;
    auto* header = new Main::MultiHeaderView(&view);
    view.setHorizontalHeader(header);
    view.setModel(&proxy);
    view.resize(600, 300);
    view.show();
    proxy.sortBy({{0, Qt::AscendingOrder}, {2, Qt::AscendingOrder}, {3, Qt::DescendingOrder}});
    // The number in the resource name is the key's place counted from 1. The Ctrl clicks below
    // flip column 2 without moving it and append column 1 as the fourth key, so column 3 keeps
    // number 3.
    EXPECT_EQ(iconImage(proxy.headerData(2, Qt::Horizontal, Qt::DecorationRole)),
              resourceImage(":/Images/SortIndicator_Asc_2.png"));
    clickSection(*header, 2, Qt::ControlModifier);
    EXPECT_EQ(iconImage(proxy.headerData(2, Qt::Horizontal, Qt::DecorationRole)),
              resourceImage(":/Images/SortIndicator_Dsc_2.png"));
    clickSection(*header, 1, Qt::ControlModifier);
    EXPECT_EQ(iconImage(proxy.headerData(1, Qt::Horizontal, Qt::DecorationRole)),
              resourceImage(":/Images/SortIndicator_Asc_4.png"));
    EXPECT_EQ(iconImage(proxy.headerData(3, Qt::Horizontal, Qt::DecorationRole)),
              resourceImage(":/Images/SortIndicator_Dsc_3.png"));
    // The triangle is the indicators' grey.
    const QImage ascending = resourceImage(":/Images/SortIndicator_Asc_1.png");
    // Comparing icons with their resources says nothing about what they show, so two pixels pin it
    // down. A QColor of three components has alpha 255, so this pixel must also be opaque.
    EXPECT_EQ(ascending.pixelColor(5, 6), QColor(173, 169, 155));
    EXPECT_EQ(ascending.pixelColor(15, 0).alpha(), 0);
    GuiTest::writePicture(view.grab(), "MultiHeaderView");
}

}  // namespace
