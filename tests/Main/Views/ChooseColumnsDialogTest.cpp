/*
 * Checks the column chooser against a real table view whose header has one moved and one hidden
 * section. The header's state and the chooser's list are both turned into short strings, with "-"
 * before a hidden or unchecked column, so that order and visibility are compared in one go. The
 * dialog is used in two ways: built directly and filled from the header, or run modally with a
 * queued timer that edits it and presses a button.
 */
#include "Main/Views/ChooseColumnsDialog.h"
#include "ViewsFixtures.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// The header starts as Label, Rating, Channel, Size and a hidden Date, so visual and logical
// positions differ and a mix-up of the two is noticed.
struct ChooserFixture : ::testing::Test {
    ChooserFixture()
    {
        ViewsTest::fillTable(table, {{1, 2, 3, 4, 5}}, {"Label", "Channel", "Size", "Date", "Rating"});
        // The model must be set first: the header has no sections to hide or move before that.
        view.setModel(&table);
        // Hiding takes a logical index, moving takes visual ones. Date keeps the logical index 3
        // although the move below pushes it to the last visual place.
        header()->setSectionHidden(3, true);
        header()->moveSection(4, 1);  // visual: Label, Rating, Channel, Size, Date
    }

    QHeaderView* header() const { return view.horizontalHeader(); }

    // Per visual position the section's text, "-" marking a hidden one.
    std::string visualOrder() const
    {
        std::string text;
        for (int visual = 0; visual < header()->count(); ++visual) {
            // Names and hidden marks are kept by logical index, so the visual position is
            // translated first: visual 1 gives logical 4, Rating.
            const int logical = header()->logicalIndex(visual);
            text += (text.empty() ? "" : " ") + std::string(header()->isSectionHidden(logical) ? "-" : "") +
                    table.horizontalHeaderItem(logical)->text().toStdString();
        }
        return text;
    }

    static std::string listed(const QListWidget& list)
    {
        std::string text;
        for (int row = 0; row < list.count(); ++row) {
            text += (text.empty() ? "" : " ") + std::string(list.item(row)->checkState() == Qt::Checked ? "" : "-") +
                    list.item(row)->text().toStdString();
        }
        return text;
    }

    // Members are built in this order and destroyed in reverse. The application must exist before
    // the view, and the view must go before its model.
    QApplication& application = GuiTest::application();
    QStandardItemModel table;
    QTableView view;
};

TEST_F(ChooserFixture, ListsSectionsInVisualOrderAndGuardsTheFirst)
{
    Main::ChooseColumnsDialog chooser(&view);
    chooser.setHeaderView(header());
    QListWidget* list = chooser.getColumnList();
    EXPECT_EQ(listed(*list), "Label Rating Channel Size -Date");
    EXPECT_EQ(chooser.windowTitle(), "Choose Columns");
    EXPECT_EQ(chooser.objectName(), "ChooseColumnsDialog");
    EXPECT_FALSE(list->item(0)->flags().testFlag(Qt::ItemIsEnabled));
    EXPECT_TRUE(list->item(1)->flags().testFlag(Qt::ItemIsUserCheckable));
    // Each row carries the logical index of its section, which still identifies the column after
    // rows have been moved.
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 4);

    struct Step {
        int current;
        bool up;
        bool down;
    };
    // Row 1 may go down but not up, as the first row keeps its place; the last row, 4, may only go
    // up.
    for (const Step& s : std::vector<Step>{{1, false, true}, {2, true, true}, {4, true, false}}) {
        list->setCurrentRow(s.current);
        EXPECT_EQ(chooser.getMoveUpButton()->isEnabled(), s.up) << s.current;
        EXPECT_EQ(chooser.getMoveDownButton()->isEnabled(), s.down) << s.current;
    }
    // The second row cannot move up, so nothing reaches the first row.
    list->setCurrentRow(1);
    // Emitting the signal directly gets past the disabled button, so the handler itself has to
    // refuse the move.
    emit chooser.getMoveUpButton()->released();
    EXPECT_EQ(listed(*list), "Label Rating Channel Size -Date");
}

TEST_F(ChooserFixture, AcceptAppliesOrderAndMarksCancelChangesNothing)
{
    const auto edit = [](QDialog& dialog) {
        auto& chooser = static_cast<Main::ChooseColumnsDialog&>(dialog);
        QListWidget* list = chooser.getColumnList();
        list->setCurrentRow(1);
        // The current row follows the moved item, so three signals carry Rating from row 1 to row
        // 4. The list is then Label, Channel, Size, Date, Rating, and the row numbers used below
        // refer to that order.
        emit chooser.getMoveDownButton()->released();
        emit chooser.getMoveDownButton()->released();
        emit chooser.getMoveDownButton()->released();  // Rating last
        EXPECT_EQ(list->currentRow(), 4);
        list->item(0)->setCheckState(Qt::Checked);
        list->item(3)->setCheckState(Qt::Checked);  // Date shown
        list->item(1)->setCheckState(Qt::Unchecked);  // Channel hidden
    };
    const auto run = [&](QDialogButtonBox::StandardButton which, QPointer<QDialog>& seen) {
        // The timer is queued before the call that opens the dialog, and fires inside the dialog's
        // own event loop. The captured references stay valid because this function is still
        // running then.
        QTimer::singleShot(0, [&, which] {
            auto* chooser = qobject_cast<Main::ChooseColumnsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->parentWidget(), &view);
            seen = chooser;
            edit(*chooser);
            chooser->findChild<QDialogButtonBox*>()->button(which)->click();
        });
        return Main::ChooseColumnsDialog::chooseColumns(header(), &view);
    };
    QPointer<QDialog> cancelled;
    // Cancel comes first with the same edits. It must leave the header as it was, or the run with
    // Ok would start from another order.
    EXPECT_FALSE(run(QDialogButtonBox::Cancel, cancelled));
    EXPECT_EQ(visualOrder(), "Label Rating Channel Size -Date");
    QPointer<QDialog> accepted;
    EXPECT_TRUE(run(QDialogButtonBox::Ok, accepted));
    EXPECT_EQ(visualOrder(), "Label -Channel Size Date Rating");
    // Each chooser is gone after use.
    EXPECT_TRUE(cancelled.isNull());
    // A QPointer turns null when its object is destroyed, which shows that the dialog is deleted
    // and not just hidden.
    EXPECT_TRUE(accepted.isNull());
    EXPECT_TRUE(view.findChildren<Main::ChooseColumnsDialog*>().isEmpty());
}

TEST_F(ChooserFixture, UncheckingAllButTheFirstLeavesOnlyIt)
{
    Main::ChooseColumnsDialog chooser(&view);
    chooser.setHeaderView(header());
    // Starts at row 1, since the first row is disabled and its column stays visible.
    for (int row = 1; row < chooser.getColumnList()->count(); ++row) {
        chooser.getColumnList()->item(row)->setCheckState(Qt::Unchecked);
    }
    // The result is 5 although a single column remains visible, so it does not count the visible
    // ones.
    EXPECT_EQ(chooser.applyToHeaderView(header()), 5);
    EXPECT_EQ(visualOrder(), "Label -Rating -Channel -Size -Date");
    chooser.adjustSize();
    GuiTest::writePicture(chooser.grab(), "ChooseColumnsDialog");
}

}  // namespace
