/*
 * Tests the panel that edits a key list in rows of a combo box and two direction buttons, and the
 * dialog around it. The fixture links a source, a proxy and the panel, and condenses the state of
 * the rows into one string for comparison. Keys reach the rows from the proxy or by direct
 * setting; edits show in the panel's list and, with automatic applying, travel to the proxy by a
 * queued signal. The dialog tests drive a modal dialog from a timer and check the list it returns.
 */
#include "Main/Views/MultiSortFilterProxyModel.h"
#include "Main/Views/SortDialog.h"
#include "Main/Views/SortPanel.h"
#include "ViewsFixtures.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Columns 0 to 5; "Mode" may not become a key, "Bias" appears twice.
class PanelSourceModel : public QStandardItemModel {
public:
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Main::NotSortableRole && orientation == Qt::Horizontal) {
            return section == 3;
        }
        return QStandardItemModel::headerData(section, orientation, role);
    }
};

struct PanelFixture : ::testing::Test {
    PanelFixture()
    {
        ViewsTest::fillTable(source, {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
                             {"time", "Bias", "Current", "Mode", "Bias", "Amplitude"});
        proxy.setSourceModel(&source);
    }

    QStringList entries(int row) const
    {
        QStringList texts;
        QComboBox* combo = panel.getComboBox(row);
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i) + "=" + combo->itemData(i).toString();
        }
        return texts;
    }

    // Per row: the combo's text ("" without selection), enabled flags and the checked direction.
    std::string rowsText() const
    {
        // The direction is read from the descending button, so a row prints asc whenever that one
        // is not checked. A disabled row without a column gives "[(none) off rboff asc]".
        std::string text;
        for (int row = 0; row < Main::SortPanel::Rows; ++row) {
            QComboBox* combo = panel.getComboBox(row);
            text += "[" + (combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString());
            text += combo->isEnabled() ? "" : " off";
            text += panel.getAscendingButton(row)->isEnabled() ? "" : " rboff";
            text += panel.getDescendingButton(row)->isChecked() ? " dsc" : " asc";
            text += "]";
        }
        return text;
    }

    // The application comes before the panel.
    QApplication& application = GuiTest::application();
    // Members are built in this order and destroyed in reverse, so the panel goes before the proxy
    // it works on, and the proxy before its source.
    PanelSourceModel source;
    Main::MultiSortFilterProxyModel proxy;
    Main::SortPanel panel;
};

TEST_F(PanelFixture, ComboBoxesListSortableColumnsAlphabetically)
{
    EXPECT_EQ(ViewsTest::keysText(panel.sortKeys()), "[(-1,0)(-1,0)(-1,0)(-1,0)]");
    EXPECT_EQ(panel.objectName(), "SortPanel");
    proxy.sortBy({{4, Qt::DescendingOrder}, {0, Qt::AscendingOrder}});
    panel.setModel(&proxy, false);
    // An entry's data is its column number, with -1 for none. The text cannot identify a column,
    // as the two Bias entries differ in their data alone.
    const QStringList expected{"(none)=-1", "Amplitude=5", "Bias=1", "Bias=4", "Current=2", "time=0"};
    for (int row = 0; row < Main::SortPanel::Rows; ++row) {
        EXPECT_EQ(entries(row), expected) << row;
    }
    // Column 4 shares its header text with column 1: the row shows the first of them.
    EXPECT_EQ(panel.getComboBox(0)->currentIndex(), 2);
    EXPECT_EQ(rowsText(), "[Bias dsc][time asc][(none) asc][(none) off rboff asc]");
    // This is still the list taken from the model, with column 4 and two entries, though the combo
    // box stands on the entry of column 1. Once a row is edited, the list is collected from the
    // rows and has four entries.
    EXPECT_EQ(ViewsTest::keysText(panel.sortKeys()), "[(4,1)(0,0)]");
}

TEST_F(PanelFixture, RowsFollowTheRowAbove)
{
    panel.setModel(&proxy, false);
    panel.setSortKeys({{0, Qt::AscendingOrder}, {2, Qt::DescendingOrder}, {5, Qt::AscendingOrder},
                       {1, Qt::DescendingOrder}});
    EXPECT_EQ(rowsText(), "[time asc][Current dsc][Amplitude asc][Bias dsc]");

    // Choosing none clears and disables the rows below, but their directions stay checked, so rows
    // 1 and 3 are still collected with order 1.
    panel.getComboBox(0)->setCurrentIndex(0);
    EXPECT_EQ(rowsText(), "[(none) asc][(none) off rboff dsc][(none) off rboff asc][(none) off rboff dsc]");
    EXPECT_EQ(ViewsTest::keysText(panel.sortKeys()), "[(-1,0)(-1,1)(-1,0)(-1,1)]");

    panel.getComboBox(0)->setCurrentIndex(1);
    EXPECT_EQ(rowsText(), "[Amplitude asc][(none) dsc][(none) off rboff asc][(none) off rboff dsc]");
    panel.getDescendingButton(0)->setChecked(true);
    // Index 5 is the entry "time", column 0. Row 1 is open for it because row 0 has a column
    // again.
    panel.getComboBox(1)->setCurrentIndex(5);
    panel.getAscendingButton(1)->setChecked(true);
    EXPECT_EQ(ViewsTest::keysText(panel.sortKeys()), "[(5,1)(0,0)(-1,0)(-1,1)]");
}

TEST_F(PanelFixture, KeysWithoutEntryShowNoSelectionAndCollectAsNone)
{
    panel.setModel(&proxy, false);
    // Column 3 may not be a key, column 9 does not exist.
    panel.setSortKeys({{2, Qt::AscendingOrder}, {3, Qt::AscendingOrder}, {9, Qt::DescendingOrder}});
    // A missing selection (index -1) is not the none entry: the row below it stays enabled.
    EXPECT_EQ(rowsText(), "[Current asc][ asc][ dsc][(none) asc]");
    // The list as set stays until an edit such as this one; then the rows without a selection are
    // collected as -1, and columns 3 and 9 are gone.
    panel.getAscendingButton(2)->setChecked(true);
    EXPECT_EQ(ViewsTest::keysText(panel.sortKeys()), "[(2,0)(-1,0)(-1,0)(-1,0)]");
}

TEST_F(PanelFixture, AutoApplyAndModelUpdatesTravelQueued)
{
    panel.setModel(&proxy, true);
    QSignalSpy applied(&panel, &Main::SortPanel::sig_applySort);
    panel.getComboBox(0)->setCurrentIndex(5);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(ViewsTest::keysText(applied.at(0).at(0).value<SortKeyList>()), "[(0,0)(-1,0)(-1,0)(-1,0)]");
    // The signal is out, but its delivery waits for the event loop, so this check must come before
    // events are processed.
    EXPECT_TRUE(proxy.sortKeyList().isEmpty());
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return !proxy.sortKeyList().isEmpty(); },
                                            std::chrono::seconds(5)));
    EXPECT_EQ(ViewsTest::keysText(proxy.sortKeyList()), "[(0,0)(-1,0)(-1,0)(-1,0)]");

    // The model's changes come back to the rows, and emit nothing.
    proxy.sortBy({{5, Qt::DescendingOrder}});
    // A size of 1 shows that the proxy's list has arrived, since a list collected from the rows
    // has four entries.
    ASSERT_TRUE(GuiTest::processEventsUntil([&] { return panel.sortKeys().size() == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(rowsText(), "[Amplitude dsc][(none) asc][(none) off rboff asc][(none) off rboff asc]");
    // Gives an echo from the panel, had one been queued, the chance to arrive; it would raise the
    // count checked next.
    QApplication::processEvents();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(ViewsTest::keysText(proxy.sortKeyList()), "[(5,1)]");
}

TEST_F(PanelFixture, NoModelKeepsTheRows)
{
    panel.setModel(&proxy, false);
    panel.setSortKeys({{2, Qt::DescendingOrder}});
    LogCapture capture;
    panel.setModel(nullptr, true);
    EXPECT_EQ(capture.getErrlogMessages(), std::vector<std::string>{});
    EXPECT_EQ(capture.getTraceMessages(Base::Error),
              std::vector<std::string>{"SortPanel requires a MultiSortFilterProxyModel"});
    EXPECT_EQ(rowsText(), "[Current dsc][(none) asc][(none) off rboff asc][(none) off rboff asc]");
    // The entries of the earlier model remain: none and five sortable columns.
    EXPECT_EQ(panel.getComboBox(0)->count(), 6);
}

// Runs getSortKeys; while the dialog is open, `edit` works on it and ends it.
SortKeyList runDialog(Main::MultiSortFilterProxyModel& proxy, const SortKeyList& keys,
                      const std::function<void(Main::SortDialog&)>& edit)
{
    // The timer must be started before getSortKeys, which blocks in the dialog's own event loop.
    // It fires inside that loop, while the dialog is the active modal widget and the captured
    // references are still valid.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Main::SortDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        edit(*dialog);
    });
    return Main::SortDialog::getSortKeys(&proxy, keys);
}

QPushButton* dialogButton(Main::SortDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

TEST_F(PanelFixture, DialogReturnsKeysOnlyWhenAcceptedChanged)
{
    const SortKeyList keys{{1, Qt::AscendingOrder}, {2, Qt::DescendingOrder}};
    proxy.sortBy(keys);
    const auto ok = [](Main::SortDialog& dialog) { dialogButton(dialog, QDialogButtonBox::Ok)->click(); };
    // An empty result stands for nothing to apply, be it after OK without a change or, below,
    // after Cancel.
    EXPECT_TRUE(runDialog(proxy, keys, ok).isEmpty());

    const auto changeThen = [&](QDialogButtonBox::StandardButton which) {
        // The button is captured by value because the returned function runs after changeThen has
        // ended.
        return [which](Main::SortDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Sort Order");
            dialog.getSortPanel()->getComboBox(1)->setCurrentIndex(5);
            dialog.getSortPanel()->getDescendingButton(2)->setChecked(true);
            dialog.adjustSize();
            GuiTest::writePicture(dialog.grab(), "SortDialog");
            dialogButton(dialog, which)->click();
        };
    };
    EXPECT_TRUE(runDialog(proxy, keys, changeThen(QDialogButtonBox::Cancel)).isEmpty());
    // Row 1 switches to column 0 and keeps its descending order, giving (0,1). The direction set
    // in row 2 is collected as (-1,1) although that row has no column.
    EXPECT_EQ(ViewsTest::keysText(runDialog(proxy, keys, changeThen(QDialogButtonBox::Ok))),
              "[(1,0)(0,1)(-1,1)(-1,0)]");
    // Nothing reached the model while the dialog was open.
    QApplication::processEvents();
    EXPECT_EQ(proxy.sortKeyList(), keys);
}

}  // namespace
