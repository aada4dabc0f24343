/*
 * Tests the mapping of indexes and selections between models joined by proxies, and the selection
 * model that builds on it. The tables hold the numbers 0 to 9, and rows are recognised by number,
 * because sorting and filtering change their positions. The mapper is tried over several chains in
 * both directions; the linked selection is then changed from either side, with signal spies
 * proving that a change is not sent back. Both parts are also used after a proxy has been
 * destroyed.
 */
#include "Main/Views/LinkItemSelectionModel.h"
#include "Main/Views/ModelIndexProxyMapper.h"
#include "ViewsFixtures.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <memory>
#include <set>

namespace {

// Rows 0 to 9 with their numbers in column 0.
void fillNumbers(QStandardItemModel& table)
{
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back({i, 100 + i});
    }
    ViewsTest::fillTable(table, rows, {"Number", "Value"});
}

// Sorted by number, descending.
std::unique_ptr<QSortFilterProxyModel> descendingProxy(QAbstractItemModel* source)
{
    auto proxy = std::make_unique<QSortFilterProxyModel>();
    proxy->setSourceModel(source);
    proxy->sort(0, Qt::DescendingOrder);
    return proxy;
}

// Only the odd numbers.
std::unique_ptr<QSortFilterProxyModel> oddProxy(QAbstractItemModel* source)
{
    auto proxy = std::make_unique<QSortFilterProxyModel>();
    proxy->setSourceModel(source);
    // The pattern matches a single odd digit and is applied to column 0, so the values from 100 to
    // 109 in the other column play no part. The rows stay in source order until a caller sorts
    // them.
    proxy->setFilterRegExp(QStringLiteral("^[13579]$"));
    proxy->setFilterKeyColumn(0);
    return proxy;
}

int numberAt(const QModelIndex& index)
{
    // Reads column 0 of the index's row, so an index in the value column gives the row's number
    // too: 7, not 107. An invalid index gives -1, which no row has.
    return index.isValid() ? index.sibling(index.row(), 0).data().toInt() : -1;
}

// Finds a row by content, wherever the model has put it. A number that is filtered out gives an
// invalid index.
QModelIndex rowOfNumber(const QAbstractItemModel& model, int number)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toInt() == number) {
            return model.index(row, 0);
        }
    }
    return QModelIndex();
}

std::set<int> selectedNumbers(const QItemSelectionModel& selection)
{
    // A set, because a selection may hold both columns of a row and the number should then count
    // once.
    std::set<int> numbers;
    for (const QModelIndex& index : selection.selectedIndexes()) {
        numbers.insert(numberAt(index));
    }
    return numbers;
}

TEST(ModelIndexProxyMapper, ChainCases)
{
    GuiTest::application();
    QStandardItemModel table;
    fillNumbers(table);
    auto a = descendingProxy(&table);
    auto b = oddProxy(&table);
    auto c = descendingProxy(a.get());
    // The helper sorts descending; sorting again makes c ascending over the descending a, so the
    // two proxies of this chain order their rows differently.
    c->sort(0, Qt::AscendingOrder);
    struct Case {
        const char* name;
        const QAbstractItemModel* left;
        const QAbstractItemModel* right;
        int up;
        int down;
        int number;  // mapped left to right and back
    };
    // The up length counts the proxies passed from the left model to the common source, the down
    // length those from there to the right model. From c to the table it is 2 and 0; between the
    // sibling proxies a and b it is 1 and 1.
    const std::vector<Case> cases{
        {"proxy over the table to the table", a.get(), &table, 1, 0, 3},
        {"table to a proxy over it", &table, a.get(), 0, 1, 3},
        {"two proxies over one table", a.get(), b.get(), 1, 1, 7},
        {"proxy over a proxy to that proxy", c.get(), a.get(), 1, 0, 5},
        {"proxy over a proxy to the table", c.get(), &table, 2, 0, 5},
        {"same model", &table, &table, 0, 0, 4},
    };
    for (const Case& x : cases) {
        Main::ModelIndexProxyMapper mapper(x.left, x.right);
        EXPECT_EQ(mapper.getUpChainLength(), x.up) << x.name;
        EXPECT_EQ(mapper.getDownChainLength(), x.down) << x.name;
        const QModelIndex left = rowOfNumber(*x.left, x.number);
        const QModelIndex right = mapper.mapLeftToRight(left);
        EXPECT_EQ(right.model(), x.right) << x.name;
        EXPECT_EQ(numberAt(right), x.number) << x.name;
        // The way back has to end at the very index the mapping started from.
        EXPECT_EQ(mapper.mapRightToLeft(right), left) << x.name;
        // A range of three rows maps to the same rows, wherever they lie.
        const QItemSelection three(x.left->index(1, 0), x.left->index(3, 1));
        std::set<int> before;
        std::set<int> after;
        for (const QModelIndex& index : three.indexes()) {
            before.insert(numberAt(index));
        }
        for (const QModelIndex& index : mapper.mapSelectionLeftToRight(three).indexes()) {
            after.insert(numberAt(index));
        }
        // The odd filter drops rows, so the sets cannot be equal there: rows 1 to 3 of a are 8, 7
        // and 6, of which only 7 passes.
        if (x.right != b.get()) {
            EXPECT_EQ(after, before) << x.name;
        }
        EXPECT_TRUE(mapper.mapSelectionLeftToRight(QItemSelection()).isEmpty()) << x.name;
        EXPECT_FALSE(mapper.mapLeftToRight(QModelIndex()).isValid()) << x.name;
    }

    // A row that the right proxy filters out maps to nothing.
    Main::ModelIndexProxyMapper toOdd(&table, b.get());
    // 4 is even and therefore has no row in the odd proxy. Mapping must answer with an invalid
    // index or an empty selection in either direction.
    EXPECT_FALSE(toOdd.mapLeftToRight(rowOfNumber(table, 4)).isValid());
    Main::ModelIndexProxyMapper fromOdd(b.get(), &table);
    EXPECT_TRUE(fromOdd.mapSelectionRightToLeft(QItemSelection(rowOfNumber(table, 4), rowOfNumber(table, 4))).isEmpty());
    EXPECT_FALSE(fromOdd.mapRightToLeft(rowOfNumber(table, 4)).isValid());

    // A proxy of the chain destroyed: every mapping through it is empty.
    Main::ModelIndexProxyMapper throughA(c.get(), &table);
    // The index is fetched while a still exists, because c reads its rows through a.
    const QModelIndex five = rowOfNumber(*c, 5);
    a.reset();
    EXPECT_FALSE(throughA.mapRightToLeft(rowOfNumber(table, 5)).isValid());
    EXPECT_TRUE(throughA.mapSelectionLeftToRight(QItemSelection(five, five)).isEmpty());
}

// The linked selection works on the odd numbers in descending order, so proxy rows 0 to 4 are 9,
// 7, 5, 3 and 1. The plain selection works on the table itself.
struct LinkedFixture : ::testing::Test {
    LinkedFixture()
    {
        fillNumbers(table);
        proxy = oddProxy(&table);
        proxy->sort(0, Qt::DescendingOrder);
        linked = std::make_unique<Main::LinkItemSelectionModel>(proxy.get(), &plain);
    }

    // The order of the members matters: in reverse it destroys the linked selection first, then
    // the proxy, the plain selection and the table.
    QApplication& application = GuiTest::application();
    QStandardItemModel table;
    QItemSelectionModel plain{&table};
    std::unique_ptr<QSortFilterProxyModel> proxy;
    std::unique_ptr<Main::LinkItemSelectionModel> linked;
};

TEST_F(LinkedFixture, SelectionsFollowBothWaysWithoutEcho)
{
    // Aborts the test as soon as the proxy breaks a rule of the item model interface.
    QAbstractItemModelTester tester(proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy plainChanges(&plain, &QItemSelectionModel::selectionChanged);
    QSignalSpy linkedChanges(linked.get(), &QItemSelectionModel::selectionChanged);
    // Proxy rows 1 to 3 are the numbers 7, 5, 3: scattered source rows.
    linked->select(QItemSelection(proxy->index(1, 0), proxy->index(3, 1)), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(selectedNumbers(plain), (std::set<int>{7, 5, 3}));
    EXPECT_EQ(selectedNumbers(*linked), (std::set<int>{7, 5, 3}));
    // One signal on each side. An echo would show here as a second one.
    EXPECT_EQ(plainChanges.count(), 1);
    EXPECT_EQ(linkedChanges.count(), 1);

    // From the source: the visible part follows, nothing goes back.
    plain.select(QItemSelection(rowOfNumber(table, 8), rowOfNumber(table, 9)), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(selectedNumbers(*linked), (std::set<int>{9}));
    // 8 has no row in the proxy. If the linked side sent its own selection back, 8 would be lost
    // from the plain one.
    EXPECT_EQ(selectedNumbers(plain), (std::set<int>{8, 9}));
    EXPECT_EQ(plainChanges.count(), 2);

    // A source row filtered out: nothing here, and the current index leaves.
    linked->setCurrentIndex(proxy->index(2, 0), QItemSelectionModel::NoUpdate);
    plain.select(rowOfNumber(table, 4), QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index and leaves the selection alone.
    plain.setCurrentIndex(rowOfNumber(table, 4), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(selectedNumbers(*linked).empty());
    EXPECT_FALSE(linked->currentIndex().isValid());

    // A toggled index is toggled once on both sides.
    plain.clearSelection();
    // Toggle is the command that betrays an echo: applied a second time, it would undo itself and
    // leave 7 unselected.
    linked->select(proxy->index(1, 0), QItemSelectionModel::Toggle);
    EXPECT_EQ(selectedNumbers(*linked), (std::set<int>{7}));
    EXPECT_EQ(selectedNumbers(plain), (std::set<int>{7}));
    linked->select(proxy->index(1, 0), QItemSelectionModel::Toggle);
    EXPECT_TRUE(selectedNumbers(*linked).empty());
    EXPECT_TRUE(selectedNumbers(plain).empty());

    // An invalid index clears the linked selection, whatever the command.
    linked->select(QItemSelection(proxy->index(0, 0), proxy->index(0, 0)), QItemSelectionModel::Select);
    EXPECT_FALSE(plain.selection().isEmpty());
    // The command says Select, yet an invalid index must empty the plain selection as well.
    linked->select(QModelIndex(), QItemSelectionModel::Select);
    EXPECT_TRUE(plain.selection().isEmpty());
}

TEST_F(LinkedFixture, CurrentRowMovesWithoutChangingSelections)
{
    linked->select(proxy->index(4, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Kept for comparison: the moves of the current index below must leave this selection
    // unchanged on both sides.
    const std::set<int> selected = selectedNumbers(plain);
    EXPECT_EQ(selected, (std::set<int>{1}));
    QSignalSpy plainCurrent(&plain, &QItemSelectionModel::currentChanged);
    QSignalSpy linkedCurrent(linked.get(), &QItemSelectionModel::currentChanged);
    linked->setCurrentIndex(proxy->index(1, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(numberAt(plain.currentIndex()), 7);
    // One change on each side, so the move is not sent back to where it came from.
    EXPECT_EQ(plainCurrent.count(), 1);
    EXPECT_EQ(linkedCurrent.count(), 1);
    EXPECT_EQ(selectedNumbers(plain), selected);
    EXPECT_EQ(selectedNumbers(*linked), selected);

    plain.setCurrentIndex(rowOfNumber(table, 3), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(numberAt(linked->currentIndex()), 3);
    // The index must belong to the proxy. One from the table would have the right number but be of
    // no use to a view of the proxy.
    EXPECT_EQ(linked->currentIndex().model(), proxy.get());
    EXPECT_EQ(selectedNumbers(plain), selected);

    // The proxy destroyed: the linked side maps nothing any more.
    proxy.reset();
    // The linked selection outlives its model here. It must still take the signal from the plain
    // side and end without a current index.
    plain.setCurrentIndex(rowOfNumber(table, 5), QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(linked->currentIndex().isValid());
}

}  // namespace
