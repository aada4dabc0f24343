// The result-set table view over the sort/filter proxy: column layout, saved states, context menus,
// removals and message boxes.
#include "Main/ResultBrowser/ExpResultsTableView.h"

#include "Main/Application/MessageBoxes.h"
#include "Main/ResultBrowser/ExpResultsSortFilterProxyModel.h"
#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Main/ResultBrowser/ItemRoles.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Loading/LoadStateEvent.h"

#include "LoadedFolders.h"
#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"

#include <QAction>
#include <QDataStream>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>
#include <QStandardItemModel>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

QByteArray bytes(const std::vector<int>& values)
{
    QByteArray array;
    for (int value : values) {
        array.append(static_cast<char>(value));
    }
    return array;
}

// Gives one text per entry in menu order: "-" for a separator, and " (off)" appended to a disabled
// action.
std::vector<std::string> menuTexts(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) {
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
    }
    return texts;
}

// Sets the application's load state as the load manager reports it.
void setLoadState(int state)
{
    // The tests use two states: with 4 the view disables its removals, with 2 it allows them.
    TestApplication::application().loadStateChanged(
        Store::LoadStateEvent(static_cast<Store::LoadState::enLoadState>(state)));
}

// Fixture for the model, proxy and view stacked over the shared store. The settings are emptied
// before and after each test because proxy and view keep their states there, and a leftover would
// change the next test's layout. Message boxes are collected in m_boxes instead of opening.
class ExpResultsTableViewTest : public testing::Test {
protected:
    ExpResultsTableViewTest()
    {
        TestApplication::application().getSettings()->clear();
        Main::setMessageBoxHandler([this](Main::MessageBoxKind kind, const QString& title, const QString& text) {
            // For example "1 Show Messages: Failed to access result set data": kind number, title,
            // text.
            m_boxes.push_back(std::to_string(static_cast<int>(kind)) + " " + title.toStdString() + ": " + text.toStdString());
        });
    }

    ~ExpResultsTableViewTest() override
    {
        // From the top down, as the view uses the proxy and the proxy the model. Destroying them
        // leaves their states in the settings, so this has to happen before the settings are
        // cleared at the end.
        m_view.reset();
        m_proxy.reset();
        m_model.reset();
        // The handler captures this fixture and must not stay installed beyond it.
        Main::setMessageBoxHandler(nullptr);
        setLoadState(2);
        LoadedFolders::clear();
        TestApplication::application().getSettings()->clear();
    }

    void makeView()
    {
        m_model = std::make_unique<Main::ExpResultsTableModel>();
        m_proxy = std::make_unique<Main::ExpResultsSortFilterProxyModel>();
        m_proxy->setSourceModel(m_model.get());
        m_view = std::make_unique<Main::ExpResultsTableView>(nullptr, nullptr);
        m_view->setModel(m_proxy.get());
        m_view->resize(900, 300);
    }

    std::vector<std::string> visibleHeaders() const
    {
        std::vector<std::string> texts;
        const QHeaderView* header = m_view->horizontalHeader();
        for (int position = 0; position < header->count(); ++position) {
            // Positions are visual, while hiding and header texts go by logical section; a moved
            // column thus appears at its shown place.
            const int logical = header->logicalIndex(position);
            if (!header->isSectionHidden(logical)) {
                texts.push_back(m_proxy->headerData(logical, Qt::Horizontal).toString().toStdString());
            }
        }
        return texts;
    }

    std::vector<std::string> fileNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < m_proxy->rowCount(); ++row) {
            names.push_back(m_proxy->index(row, 0).data().toString().toStdString());
        }
        return names;
    }

    // Selects the whole row in place of any earlier selection. The current index stays where it
    // was.
    void selectRow(int row) { m_view->selectionModel()->select(m_proxy->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows); }

    LoadedFolders m_folders;
    std::vector<std::string> m_boxes;
    std::unique_ptr<Main::ExpResultsTableModel> m_model;
    std::unique_ptr<Main::ExpResultsSortFilterProxyModel> m_proxy;
    std::unique_ptr<Main::ExpResultsTableView> m_view;
};

TEST_F(ExpResultsTableViewTest, TheDefaultLayoutShowsEightColumnsInOrder)
{
    LoadedFolders::load(m_folders.write("three", 3));
    makeView();
    // The eight come from twelve columns: sections 1, 2, 5 and 6 are hidden.
    EXPECT_THAT(visibleHeaders(), ElementsAre("File", "Load Status", "Object Count", "User", "Channels", "Timestamp",
                                              "Experiment Version", "File Creator"));
    EXPECT_TRUE(m_view->verticalHeader()->isHidden());
    EXPECT_TRUE(m_view->isSortingEnabled());
    // Columns 1 and 2 are hidden: the minimum width follows column 0 alone.
    EXPECT_EQ(m_view->minimumWidth(), m_view->horizontalHeader()->sectionSize(0) + 2);
    m_view->show();
    // The condition never holds, so events are served for the full 50 ms and the view can paint
    // before its picture is taken.
    TestApplication::serveUntil([] { return false; }, std::chrono::milliseconds(50));
    GuiTest::writePicture(m_view->grab(), "ExpResultsTableView");
}

TEST_F(ExpResultsTableViewTest, TheProxyStateIsSortColumnAndOrderBehindMarker226)
{
    LoadedFolders::load(m_folders.write("three", 3));
    makeView();
    // Big-endian: marker 0xE2 = 226 and version 1 in four bytes each, then column 3 and order 1
    // (Qt::DescendingOrder) in two bytes each.
    const QByteArray state = bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0, 3, 0, 1});
    ASSERT_TRUE(m_proxy->restoreState(state));
    EXPECT_EQ(m_proxy->sortColumn(), 3);
    EXPECT_EQ(m_proxy->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(m_proxy->saveState(), state);
    m_proxy->sort(0, Qt::DescendingOrder);
    EXPECT_THAT(fileNames(), ElementsAre("Sample-Chain3_0001.zelb", "Sample-Chain2_0001.zelb", "Sample-Chain1_0001.zelb"));
    EXPECT_EQ(m_proxy->saveState(), bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0, 0, 0, 1}));

    // Anything but a whole state of the proxy leaves the sort alone.
    const std::vector<QByteArray> refused = {
        QByteArray(),
        bytes({0, 0, 0, 0xE3, 0, 0, 0, 1, 0, 3, 0, 1}),
        bytes({0, 0, 0, 0xE2, 0, 0, 0, 2, 0, 3, 0, 1}),
        bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0, 3}),
        bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0, 3, 0, 7}),
        bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0xFF, 0xF0, 0, 0}),
        m_view->saveState(),
    };
    // In turn these are empty, carry marker 227, carry version 2, end after the column, hold order
    // 7, hold column 0xFFF0 (-16 as a signed 16-bit number), and are the view's own record. The
    // sort must stay as last set, column 0 descending.
    for (const QByteArray& bad : refused) {
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_FALSE(m_proxy->restoreState(bad));
        EXPECT_EQ(m_proxy->sortColumn(), 0);
        EXPECT_EQ(m_proxy->sortOrder(), Qt::DescendingOrder);
    }
}

TEST_F(ExpResultsTableViewTest, StatesAreKeptInTheSettingsBetweenRuns)
{
    LoadedFolders::load(m_folders.write("two", 2));
    makeView();
    m_view->sortByColumn(3, Qt::DescendingOrder);
    m_view->horizontalHeader()->hideSection(7);
    // moveSection() counts in visual positions, so logical section 11 is converted first; target 1
    // puts File Creator right behind File.
    m_view->horizontalHeader()->moveSection(m_view->horizontalHeader()->visualIndex(11), 1);
    const QByteArray viewState = m_view->saveState();
    EXPECT_EQ(viewState.left(8), bytes({0, 0, 0, 0xE3, 0, 0, 0, 1}));
    // The view refuses the proxy's state.
    EXPECT_FALSE(m_view->restoreState(m_proxy->saveState()));
    // Ends the first run: after this, both states are to be found in the settings, where the next
    // makeView() picks them up.
    m_view.reset();
    m_proxy.reset();
    m_model.reset();
    const QVariant saved = TestApplication::application().getSettingsValue("ExpResultsTableView/State");
    EXPECT_EQ(saved.toByteArray(), viewState);
    EXPECT_EQ(TestApplication::application().getSettingsValue("ExpResultsSortFilterProxyModel/State").toByteArray(),
              bytes({0, 0, 0, 0xE2, 0, 0, 0, 1, 0, 3, 0, 1}));

    makeView();
    const QByteArray restored = m_view->saveState();
    EXPECT_EQ(restored, viewState);
    EXPECT_EQ(m_proxy->sortColumn(), 3);
    EXPECT_EQ(m_proxy->sortOrder(), Qt::DescendingOrder);
    EXPECT_THAT(visibleHeaders(), ElementsAre("File", "File Creator", "Load Status", "Object Count", "Channels",
                                              "Timestamp", "Experiment Version"));
}

TEST_F(ExpResultsTableViewTest, TheViewRefusesStatesThatAreNotWhole)
{
    makeView();
    // Moves the layout off its default, so a refusal that fell back to the defaults would be
    // noticed too.
    m_view->horizontalHeader()->hideSection(8);
    const QByteArray header = m_view->horizontalHeader()->saveState();
    const QByteArray layout = m_view->saveState();
    // Packs a header state the way the view does: marker, version, then the byte array, which
    // QDataStream precedes with a four-byte length. So the length sits at offset 8 and the header
    // state at 12. The inner variable hides the bytes() helper within the lambda.
    const auto record = [](const QByteArray& headerState, quint32 marker = 227, quint32 version = 1) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << marker << version << headerState;
        return bytes;
    };
    // The visual indices' count of the header's state, beyond anything the state holds.
    QByteArray hugeCount = header;
    // In QHeaderView's state five four-byte numbers (marker, version, orientation, sort order,
    // sort section) and a one-byte flag come first, 5 * 4 + 1 = 21, so the count starts at offset
    // 21.
    hugeCount.replace(21, 4, bytes({0x7F, 0xFF, 0xFF, 0xFF}));
    QByteArray vertical = header;
    // Orientation 2 is Qt::Vertical, which a horizontal header must not take over.
    vertical.replace(8, 4, bytes({0, 0, 0, 2}));
    QByteArray order = header;
    // Neither ascending (0) nor descending (1).
    order.replace(12, 4, bytes({0, 0, 0, 7}));
    // The header hands its sort section to the proxy as the sort column: -2 had the proxy read
    // before its list of columns; -1 (no sort) stays a state the header may hold.
    QByteArray section = header;
    section.replace(16, 4, bytes({0xFF, 0xFF, 0xFF, 0xFE}));
    QByteArray unsorted = header;
    unsorted.replace(16, 4, bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    QByteArray hugeLength = record(header);
    // Offset 8 here is in the whole record, where the length of the header state stands; in the
    // header state itself offset 8 is the orientation.
    hugeLength.replace(8, 4, bytes({0x7F, 0xFF, 0xFF, 0xF0}));
    const std::vector<std::pair<std::string, QByteArray>> refused = {
        {"empty", QByteArray()},
        {"marker", record(header, 226)},
        {"version", record(header, 227, 2)},
        {"cut", record(header).left(40)},
        {"length beyond the record", hugeLength},
        {"count beyond the state", record(hugeCount)},
        {"header cut", record(header.left(30))},
        {"vertical header", record(vertical)},
        {"sort order", record(order)},
        {"sort section", record(section)},
        {"empty header", record(QByteArray())},
    };
    // The two cuts differ: "cut" drops the end of the record, leaving 28 of the header's bytes
    // behind a length that promises more, while "header cut" has a correct length around a header
    // state of just 30 bytes.
    for (const auto& bad : refused) {
        SCOPED_TRACE(bad.first);
        EXPECT_FALSE(m_view->restoreState(bad.second));
        // Nothing of a refused state may have been applied, not even the parts before the bad
        // value.
        EXPECT_EQ(m_view->saveState(), layout);
    }
    EXPECT_TRUE(m_view->restoreState(record(unsorted)));
    EXPECT_EQ(m_proxy->sortColumn(), -1);
    // The same builder with unaltered header bytes is accepted, so the refusals above are due to
    // the altered parts.
    EXPECT_TRUE(m_view->restoreState(record(header)));
}

// A record of this view's kind saved over a table of more columns is refused: the header keeps the
// model's columns and its layout.
TEST_F(ExpResultsTableViewTest, ARecordOfAWiderTableIsRefused)
{
    makeView();
    QStandardItemModel wide(0, 15);
    Main::ExpResultsSortFilterProxyModel wideProxy;
    wideProxy.setSourceModel(&wide);
    Main::ExpResultsTableView wider(nullptr, nullptr);
    wider.setModel(&wideProxy);
    const QByteArray before = m_view->saveState();
    // This record is whole, with the right marker and version; what rules it out is its 15
    // sections against the model's 12.
    EXPECT_FALSE(m_view->restoreState(wider.saveState()));
    EXPECT_EQ(m_view->horizontalHeader()->count(), m_model->columnCount());
    EXPECT_EQ(m_view->saveState(), before);
}

TEST_F(ExpResultsTableViewTest, TheFilterPassesRowsByTheirResultSets)
{
    // A filter without active entries lets every row pass; a row without a set always passes.
    QStandardItemModel source(3, 1);
    source.setData(source.index(0, 0), "null");
    // Row 0 holds a null pointer, rows 1 and 2 nothing at all under this role; all three count as
    // rows without a set.
    source.setData(source.index(0, 0), QVariant::fromValue<quint64>(0), Main::ItemPointerRole);
    Main::ExpResultsSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    Store::FilterDescriptor none;
    proxy.onFilterChanged(&none);
    EXPECT_EQ(proxy.rowCount(), 3);
    proxy.onFilterChanged(nullptr);
    EXPECT_EQ(proxy.rowCount(), 3);
    EXPECT_FALSE(proxy.indexFor(nullptr).isValid());

    // An active filter asks each row's set.
    LoadedFolders::load(m_folders.write("three", 3));
    makeView();
    Store::FilterDescriptor chain2;
    chain2.setMatchMode(Store::FilterDescriptor::MatchAll);
    Store::FilterItemString name;
    name.setValue(L"Chain2");
    chain2.getExperimentFilterItems().addItem(name);
    // Entries take part once their list is active; a descriptor with nothing active passes every
    // row, as shown above with none.
    chain2.getExperimentFilterItems().setActive(true);
    std::vector<int> counts;
    QObject::connect(m_proxy.get(), &Main::ExpResultsSortFilterProxyModel::rowCountChanged,
                     [&counts](int count) { counts.push_back(count); });
    m_proxy->onFilterChanged(&chain2);
    EXPECT_THAT(fileNames(), ElementsAre("Sample-Chain2_0001.zelb"));
    m_proxy->onFilterChanged(nullptr);
    EXPECT_EQ(m_proxy->rowCount(), 3);
    EXPECT_EQ(counts.back(), 3);
    const QModelIndex second = m_proxy->index(1, 0);
    const auto* set = reinterpret_cast<const Store::ExpResult*>(
        static_cast<quintptr>(second.data(Main::ItemPointerRole).toULongLong()));
    EXPECT_EQ(m_proxy->indexFor(set), second);
}

TEST_F(ExpResultsTableViewTest, TheContextMenuFollowsTheCellAndTheLoadState)
{
    LoadedFolders::load(m_folders.write("two", 2));
    makeView();
    auto action = [](const char* text) {
        auto* created = new QAction(text, nullptr);
        return created;
    };
    m_view->show();
    const QRect statusCell = m_view->visualRect(m_proxy->index(0, 3));
    const QRect fileCell = m_view->visualRect(m_proxy->index(0, 0));
    // Near the lower edge of the viewport, below the two rows, so no cell lies there.
    const QPoint empty(5, m_view->viewport()->height() - 5);

    EXPECT_THAT(menuTexts(*m_view->createContextMenu(empty)), ElementsAre("Remove Result Set (off)", "Remove All"));
    EXPECT_THAT(menuTexts(*m_view->createContextMenu(fileCell.center())),
                ElementsAre("Remove Result Set (off)", "Remove All"));
    selectRow(0);
    EXPECT_THAT(menuTexts(*m_view->createContextMenu(statusCell.center())),
                ElementsAre("-", "Show Messages", "Remove Result Set", "Remove All"));
    // State 4 turns off both removals, while reading the messages stays possible.
    setLoadState(4);
    EXPECT_THAT(menuTexts(*m_view->createContextMenu(statusCell.center())),
                ElementsAre("-", "Show Messages", "Remove Result Set (off)", "Remove All (off)"));
    setLoadState(2);

    std::unique_ptr<QAction> refresh(action("Refresh"));
    m_view->setRefreshAction(refresh.get());
    EXPECT_THAT(menuTexts(*m_view->createContextMenu(empty)), ElementsAre("Remove Result Set", "Remove All", "-", "Refresh"));
    std::unique_ptr<QAction> dump(action("Dump Selected Result Set"));
    m_view->setDumpSelectedAction(dump.get());
    // Each action given to the view gets its own separator, and the dump entry stands before
    // Refresh though it was set later.
    EXPECT_THAT(menuTexts(*m_view->createContextMenu(empty)),
                ElementsAre("Remove Result Set", "Remove All", "-", "Dump Selected Result Set", "-", "Refresh"));
    EXPECT_THAT(menuTexts(*m_view->createHeaderMenu()), ElementsAre("Choose Columns..."));

    // An empty table offers no removal.
    LoadedFolders::manager().clear();
    EXPECT_THAT(menuTexts(*m_view->createContextMenu(empty)),
                ElementsAre("Remove Result Set (off)", "Remove All (off)", "-", "Dump Selected Result Set", "-", "Refresh"));
}

TEST_F(ExpResultsTableViewTest, RemovingTheOnlyVisibleSetRemovesOnlyThatSet)
{
    LoadedFolders::load(m_folders.write("five", 5));
    makeView();
    ASSERT_EQ(m_proxy->rowCount(), 5);
    m_proxy->setFilterFixedString("Chain4");
    ASSERT_EQ(m_proxy->rowCount(), 1);
    selectRow(0);
    // Every visible row is selected here, yet the store holds four more sets. Whether all sets are
    // selected must not be judged by the proxy's rows, or this call would clear everything.
    m_view->slot_remove();
    EXPECT_EQ(LoadedFolders::manager().getExpResultCount(nullptr), 4);
    EXPECT_EQ(m_model->rowCount(), 4);
    EXPECT_EQ(m_proxy->rowCount(), 0);

    // A load started after the menu opened: the removal does nothing.
    m_proxy->setFilterFixedString("");
    selectRow(0);
    setLoadState(4);
    // Both slots check the load state themselves when called; disabled menu entries alone would
    // not cover a menu opened earlier.
    m_view->slot_remove();
    m_view->slot_removeAll();
    EXPECT_EQ(LoadedFolders::manager().getExpResultCount(nullptr), 4);
    setLoadState(2);

    // With every set selected the store is cleared at once.
    m_view->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        m_view->selectionModel()->select(m_proxy->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_view->slot_remove();
    EXPECT_EQ(LoadedFolders::manager().getExpResultCount(nullptr), 0);
    EXPECT_EQ(m_model->rowCount(), 0);
}

TEST_F(ExpResultsTableViewTest, MessagesAndBrickletsAreShownOrTheirAbsenceReported)
{
    LogCapture log;
    log.setLevel(Base::Errlog, L"Main", Base::Warning);
    LoadedFolders::load(m_folders.write("one", 1));
    LoadedFolders::manager().createExperimentResult(Base::String(m_folders.file("unread/U_0001.zelb"), false));
    makeView();
    ASSERT_EQ(m_proxy->rowCount(), 2);
    m_view->setCurrentIndex(m_proxy->index(0, 3));
    m_view->slot_showMessages();
    m_view->setCurrentIndex(m_proxy->index(1, 3));
    m_view->slot_showMessages();
    m_view->slot_showBricklets();
    ASSERT_EQ(m_boxes.size(), 3u);
    // The messages as plain text: what looks like markup shows as it stands.
    EXPECT_THAT(m_boxes[0], testing::StartsWith("0 Messages: <p>Result file &gt;Sample-Chain1_0001.zelb&lt; "
                                                "successfully read<br>\n"));
    EXPECT_EQ(m_boxes[1], "1 Show Messages: Failed to access result set data");
    // A set not read yet still yields a bricklet table; its missing messages are what gets
    // reported as a failure.
    EXPECT_THAT(m_boxes[2], testing::StartsWith("0 Bricklets: <table summary="));
    // The failed access is logged as well as shown, and it is the only warning of the three calls.
    EXPECT_THAT(log.getErrlogMessages(Base::Warning),
                ElementsAre("ExpResultsTableView: Failed to access result set data"));
}

}  // namespace
