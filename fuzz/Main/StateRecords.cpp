// The readers of the view and proxy state records kept in the settings file. A record from the
// settings is outside input: a bad one is refused whole and leaves the state as it was, a good one
// is taken and written back byte for byte; nothing may crash or allocate for a count the record
// cannot hold.
//
// Input: byte 0 names the reader (0: the multi-column sort proxy's record, 1: the result-set proxy's,
// 2: the result-set table view's, 3: the experiment-parameter table view's, 4: the bricklet table
// view's, 5: the bricklet list view's); the rest is the record.
// Each reader has a function of its own in the table below; a new reader takes the next number.
#include "FuzzSupport.h"

#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"

#include "Main/Parameters/ExpParametersTableView.h"
#include "Main/ResultBrowser/ExpResultsSortFilterProxyModel.h"
#include "Main/ResultBrowser/ExpResultsTableView.h"
#include "Main/Views/MultiSortFilterProxyModel.h"

#include <QApplication>
#include <QByteArray>
#include <QHeaderView>
#include <QStandardItemModel>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The same, naming the line of the check that failed.
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "StateRecords: check of line %d failed\n", line);
        std::abort();
    }
}

// The multi-column sort proxy over a small table, with keys set beforehand.
void readSortProxyState(const QByteArray& record)
{
    QStandardItemModel table(5, 3);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
            table.setData(table.index(row, column), (row * 7 + column * 3) % 4);
        }
    }
    Main::MultiSortFilterProxyModel proxy;
    proxy.setSourceModel(&table);
    proxy.setDynamicSortFilter(true);
    const SortKeyList before{{2, Qt::DescendingOrder}, {0, Qt::AscendingOrder}};
    proxy.sortBy(before);
    if (!proxy.restoreState(record)) {
        check(proxy.sortKeyList() == before);
        return;
    }
    const SortKeyList keys = proxy.sortKeyList();
    check(keys.size() <= Main::MultiSortFilterProxyModel::MaximumKeys);
    for (const SortKey& key : keys) {
        check(key.column >= -1);
        check(key.order == Qt::AscendingOrder || key.order == Qt::DescendingOrder);
    }
    // What was taken is written back as it was read; anything after the keys is ignored.
    const QByteArray saved = proxy.saveState();
    check(saved.size() == 10 + 4 * keys.size());
    check(record.startsWith(saved));
    check(proxy.rowCount() == 5);
    // The header answers for every key column, existing or not.
    for (const SortKey& key : keys) {
        proxy.headerData(key.column, Qt::Horizontal, Qt::DisplayRole);
    }
}

// A table of the result-set model's twelve columns.
std::unique_ptr<QStandardItemModel> resultSetTable()
{
    auto table = std::make_unique<QStandardItemModel>(4, 12);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 12; ++column) {
            table->setData(table->index(row, column), (row * 5 + column) % 3);
        }
    }
    return table;
}

// The result-set proxy: sort column and order.
void readResultSetProxyState(const QByteArray& record)
{
    const std::unique_ptr<QStandardItemModel> table = resultSetTable();
    Main::ExpResultsSortFilterProxyModel proxy;
    proxy.setSourceModel(table.get());
    proxy.sort(2, Qt::DescendingOrder);
    if (!proxy.restoreState(record)) {
        check(proxy.sortColumn() == 2 && proxy.sortOrder() == Qt::DescendingOrder);
        return;
    }
    check(proxy.sortColumn() >= -1);
    check(proxy.saveState() == record.left(12));
    check(proxy.rowCount() == 4);
}

// The widgets of the view need an application; they draw nowhere. Made at the first record, kept
// for the process.
void makeApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = ::setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    static QApplication application(argc, argv);
    (void)offscreen;
}

// The result-set table view: its header's state behind the view's marker.
void readResultSetViewState(const QByteArray& record)
{
    makeApplication();
    const std::unique_ptr<QStandardItemModel> table = resultSetTable();
    // Behind the proxy the program sorts with: the header hands a taken state's sort section to it.
    Main::ExpResultsSortFilterProxyModel proxy;
    proxy.setSourceModel(table.get());
    Main::ExpResultsTableView view(nullptr, nullptr);
    view.setModel(&proxy);
    const QByteArray before = view.saveState();
    if (!view.restoreState(record)) {
        return;
    }
    // What was taken keeps every column; the view paints with it and saves it, and its own layout can
    // still be put back. (Qt takes sizes it would not write, so a saved state need not be taken again.)
    checkAt(view.horizontalHeader()->count() == 12, __LINE__);
    // A sort column below -1 has the program's proxy read before its columns.
    checkAt(proxy.sortColumn() >= -1, __LINE__);
    view.resize(240, 120);
    view.grab();
    checkAt(view.saveState().startsWith(record.left(8)), __LINE__);
    checkAt(view.restoreState(before), __LINE__);
}

// The experiment-parameter table view (record 229) over a table of the parameter model's nine
// columns; a record read before the table has columns waits for its first model.
void readParameterViewState(const QByteArray& record)
{
    makeApplication();
    QStandardItemModel table(3, 9);
    {
        Main::ExpParametersTableView early;
        early.restoreState(record);
        early.setModel(&table);
        checkAt(early.horizontalHeader()->count() == 9, __LINE__);
    }
    Main::ExpParametersTableView view;
    view.setModel(&table);
    const QByteArray before = view.saveState();
    if (!view.restoreState(record)) {
        checkAt(view.saveState() == before, __LINE__);
        return;
    }
    checkAt(view.horizontalHeader()->count() == 9, __LINE__);
    const QByteArray saved = view.saveState();
    checkAt(saved.left(8) == QByteArray::fromHex("000000E500000001"), __LINE__);
    checkAt(view.restoreState(saved), __LINE__);
    checkAt(view.restoreState(before), __LINE__);
}

// The bricklet table view (record 179) over a table of the bricklet model's 26 columns: a state of
// fewer columns leaves the later ones hidden.
void readBrickletTableViewState(const QByteArray& record)
{
    makeApplication();
    QStandardItemModel table(3, 26);
    Main::BrickletsTableView view(nullptr, nullptr);
    view.setModel(&table);
    const QByteArray before = view.saveState();
    // The default layout: which sections show, in which order.
    const auto layout = [&view] {
        std::vector<int> shown;
        const QHeaderView* header = view.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            if (!header->isSectionHidden(header->logicalIndex(visual))) {
                shown.push_back(header->logicalIndex(visual));
            }
        }
        return shown;
    };
    const std::vector<int> defaults = layout();
    if (!view.restoreState(record)) {
        checkAt(view.saveState() == before, __LINE__);
        return;
    }
    checkAt(view.horizontalHeader()->count() == 26, __LINE__);
    view.resize(240, 120);
    view.grab();
    checkAt(view.saveState().startsWith(record.left(8)), __LINE__);
    checkAt(view.restoreState(before), __LINE__);
    checkAt(layout() == defaults, __LINE__);
}

// The bricklet list view (record 180): a thumbnail size, limited to 32 to 128.
void readBrickletListViewState(const QByteArray& record)
{
    makeApplication();
    Main::BrickletsListView view(nullptr, nullptr);
    const QByteArray before = view.saveState();
    if (!view.restoreState(record)) {
        checkAt(view.saveState() == before, __LINE__);
        return;
    }
    const int size = view.iconSize().width();
    checkAt(size >= Main::BrickletsListView::minimumIconSize && size <= Main::BrickletsListView::maximumIconSize,
            __LINE__);
    checkAt(view.iconSize().height() == size, __LINE__);
    checkAt(view.saveState().startsWith(record.left(8)), __LINE__);
}

using Reader = void (*)(const QByteArray& record);
const std::vector<Reader> stateReaders{readSortProxyState,     readResultSetProxyState,    readResultSetViewState,
                                       readParameterViewState, readBrickletTableViewState, readBrickletListViewState};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || data[0] >= stateReaders.size()) {
        return 0;
    }
    stateReaders[data[0]](QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1)));
    return 0;
}
