// The filter groups: rows in and out of the grid, the add and remove buttons, what they report,
// the conditions they hand back, and the options they give their rows.
#include "Main/Filters/FilterGroups.h"
#include "Main/Filters/FilterItemControls.h"
#include "Main/Filters/FilterItemDateTimeControl.h"
#include "Main/Filters/FilterItemNumberControls.h"
#include "Main/Filters/SpecComboBoxes.h"

#include "FilterTestSupport.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using FilterTest::child;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Takes the operator as a plain number so that a test can list its conditions compactly. Both
// values are set whatever the operator, so a round trip also shows whether a group keeps a right
// value.
Store::FilterItemInt32 int32Item(int op, int left, int right)
{
    Store::FilterItemInt32 item;
    item.setOp(static_cast<Store::enComparisonOperator>(op));
    item.setLeftValue(left);
    item.setRightValue(right);
    return item;
}

// Row and column of a widget in the group's grid.
std::pair<int, int> cellOf(const Main::FilterGroupBase& group, QWidget* widget)
{
    // Looks the layout up by name, so renaming it in the group breaks each test that uses this
    // helper.
    auto* grid = group.findChild<QGridLayout*>(QStringLiteral("FilterGroupLayout"));
    const int index = grid->indexOf(widget);
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    // A widget that is not in the grid has index -1 and the result stays {-1, -1}, which equals no
    // real cell.
    if (index >= 0) {
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    }
    return {row, column};
}

// The rows and the add button come with the first setFilterItems() call, not with the constructor,
// so getAddButton() is null before it. Even an empty vector leaves one row to type into.
TEST(FilterGroupTest, EmptyVectorLeavesOneEmptyRowAndEmitsNothing)
{
    Main::FilterGroupInteger group(QStringLiteral("Run Cycle"), nullptr);
    EXPECT_EQ(group.objectName(), "FilterGroupInteger");
    EXPECT_EQ(group.title(), "Run Cycle");
    EXPECT_TRUE(group.isFlat());
    EXPECT_EQ(group.getAddButton(), nullptr);
    QSignalSpy changed(&group, &Main::FilterGroupBase::sig_filterItemsChanged);
    group.setFilterItems({});
    ASSERT_EQ(group.getFilterItemControls().size(), 1);
    QPushButton* add = group.getAddButton();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "or");
    EXPECT_EQ(add->objectName(), "PbAdd");
    EXPECT_EQ(add->minimumSize(), QSize(41, 23));
    EXPECT_EQ(add->maximumSize(), QSize(41, 23));
    EXPECT_EQ(add->toolTip(), "Add a new filter item");
    EXPECT_TRUE(add->isEnabled());
    // The add button sits in column 1 beside the last row, here row 0.
    EXPECT_EQ(cellOf(group, add), std::make_pair(0, 1));
    EXPECT_EQ(cellOf(group, group.getFilterItemControls().at(0)), std::make_pair(0, 0));
    // The sole row can't be removed. It is empty, so it hands back no condition although it is
    // there.
    EXPECT_FALSE(group.getFilterItemControls().at(0)->getDeleteButton()->isEnabled());
    EXPECT_TRUE(group.getFilterItems().empty());
    EXPECT_EQ(changed.count(), 0);
}

// Loads three rows, removes two and then tries two removals that must have no effect, checking
// grid cells, conditions and the signal count along the way.
TEST(FilterGroupTest, ConditionsComeBackUnchangedAndRemovingClosesUp)
{
    Main::FilterGroupInteger group(QStringLiteral("Scan Cycle"), nullptr);
    const std::vector<Store::FilterItemInt32> items = {int32Item(0, 1, 0), int32Item(6, 2, 9), int32Item(3, -4, 7)};
    QSignalSpy changed(&group, &Main::FilterGroupBase::sig_filterItemsChanged);
    group.setFilterItems(items);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(group.getFilterItemControls().size(), 3);
    EXPECT_THAT(group.getFilterItems(), ElementsAreArray(items));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cellOf(group, group.getFilterItemControls().at(row)), std::make_pair(row, 0));
        EXPECT_TRUE(group.getFilterItemControls().at(row)->getDeleteButton()->isEnabled());
    }
    EXPECT_EQ(cellOf(group, group.getAddButton()), std::make_pair(2, 1));

    // Keeps the pointer to show that the remaining row is moved and not rebuilt: the same widget
    // goes from row 2 to row 1, and the add button follows it from (2, 1) to (1, 1).
    Main::FilterItemBaseControl* third = group.getFilterItemControls().at(2);
    group.getFilterItemControls().at(1)->getDeleteButton()->click();
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(group.getFilterItemControls().size(), 2);
    EXPECT_EQ(group.getFilterItemControls().at(1), third);
    EXPECT_EQ(cellOf(group, third), std::make_pair(1, 0));
    EXPECT_EQ(cellOf(group, group.getAddButton()), std::make_pair(1, 1));
    EXPECT_THAT(group.getFilterItems(), ElementsAre(items[0], items[2]));

    // With two rows, removing one disables the last one's remove button; the last is never removed.
    group.getFilterItemControls().at(0)->getDeleteButton()->click();
    ASSERT_EQ(group.getFilterItemControls().size(), 1);
    EXPECT_FALSE(third->getDeleteButton()->isEnabled());
    // Emits the signal by name, because a click on the disabled button would do nothing. This
    // reaches the group's own guard for the last row.
    QMetaObject::invokeMethod(third, "sig_removeFilterItem", Q_ARG(QWidget*, third));
    EXPECT_EQ(group.getFilterItemControls().size(), 1);
    // A widget that is no row of the group changes nothing, but is reported.
    QWidget foreign;
    Main::FilterItemIntegerControl stranger(nullptr);
    // removeFilterItem is called through the meta-object, by name. Everything lives in one thread,
    // so the call runs at once and the checks below need no event loop.
    QObject::connect(&stranger, &Main::FilterItemBaseControl::sig_removeFilterItem, &group, [&group](QWidget* widget) {
        QMetaObject::invokeMethod(&group, "removeFilterItem", Q_ARG(QWidget*, widget));
    });
    stranger.getDeleteButton()->click();
    EXPECT_EQ(group.getFilterItemControls().size(), 1);
    // Four reports: the middle row, the first row, the refused removal of the last row and the
    // foreign widget. A report therefore does not prove that the conditions changed.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_THAT(group.getFilterItems(), ElementsAre(items[2]));
    // Removed rows may still be children of the group while a deferred delete is pending. Posting
    // those events by hand carries the deletes out, after which one row must be left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(group.findChildren<Main::FilterItemIntegerControl*>().size(), 1);
}

TEST(FilterGroupTest, AddButtonAppendsRowsAndEditsAreReportedOnce)
{
    Main::FilterGroupString group(QStringLiteral("Comment"), nullptr);
    group.setFilterItems({});
    group.show();
    QSignalSpy changed(&group, &Main::FilterGroupBase::sig_filterItemsChanged);
    group.getAddButton()->click();
    ASSERT_EQ(group.getFilterItemControls().size(), 2);
    // A new row is empty and adds no condition, so there is nothing to report yet.
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClicks(group.getFilterItemControls().at(1)->findChild<QLineEdit*>(), QStringLiteral("tip"));
    // Three keys, three signals: an edit is reported once per key and not again by another layer
    // of the group.
    EXPECT_EQ(changed.count(), 3);
    // The first row is still empty and is skipped, so the text from the second row is the first
    // condition in the result.
    ASSERT_EQ(group.getFilterItems().size(), 1);
    EXPECT_TRUE(group.getFilterItems().at(0).value() == L"tip");
}

// With a maximum of one row, the add button exists but stays disabled, also after a second
// setFilterItem(), which has to reuse or replace the row and not add to it.
TEST(FilterGroupTest, FillLevelGroupNeverOffersASecondRow)
{
    Main::FilterGroupFillLevel group(QStringLiteral("Completeness"), nullptr);
    EXPECT_EQ(group.getMaxFilterItems(), 1);
    group.setFilterItem(Store::FilterItemFillLevel());
    ASSERT_NE(group.getAddButton(), nullptr);
    EXPECT_FALSE(group.getAddButton()->isEnabled());
    EXPECT_EQ(group.getFilterItem(), Store::FilterItemFillLevel());
    Store::FilterItemFillLevel complete;
    complete.setOp(Store::boolTrue);
    group.setFilterItem(complete);
    EXPECT_FALSE(group.getAddButton()->isEnabled());
    EXPECT_EQ(group.getFilterItem(), complete);
}

TEST(FilterGroupTest, StringListGroupOffersOptionsElseItsDefaults)
{
    Main::FilterGroupStringListEntry group(QStringLiteral("Channels"), nullptr, QStringList{"A", "B"});
    EXPECT_EQ(group.objectName(), "FilterGroupStringListEntry");
    group.setFilterItems({Store::FilterItemString(), Store::FilterItemString()});
    // Reads the entries from the rows that exist at the time of the call, so the same lambda
    // serves before and after a row is added.
    auto offered = [&group] {
        std::vector<std::vector<std::string>> all;
        for (Main::FilterItemBaseControl* control : group.getFilterItemControls()) {
            all.push_back(FilterTest::texts(*child<QComboBox>(*control, "ValueLeft")));
        }
        return all;
    };
    const std::vector<std::string> defaults = {"(empty)", "A", "B"};
    EXPECT_THAT(offered(), ElementsAre(defaults, defaults));
    // Options replace the defaults instead of joining them, while "(empty)" stays first. Rows that
    // already exist are refilled, and a row added later starts with the same options.
    group.setFilterOptions({L"C"});
    const std::vector<std::string> options = {"(empty)", "C"};
    EXPECT_THAT(offered(), ElementsAre(options, options));
    group.getAddButton()->click();
    EXPECT_THAT(offered(), ElementsAre(options, options, options));
    // An empty set of options means that none are known, so the rows fall back to the defaults.
    group.setFilterOptions({});
    EXPECT_THAT(offered(), ElementsAre(defaults, defaults, defaults));
}

TEST(FilterGroupTest, BrickletTypeGroupOffersAllTypesUntilTheStoreReportsSome)
{
    Main::FilterGroupBrickletType group(QStringLiteral("Object Type"), nullptr);
    group.setFilterItems({});
    auto* combo = child<QComboBox>(*group.getFilterItemControls().at(0), "ValueLeft");
    // The numbers are the type values behind the entries, not positions: 11 comes before 9, and
    // both "(empty)" and "Unset" hold -1.
    EXPECT_THAT(FilterTest::entries(*combo),
                ElementsAre("-1 (empty)", "-1 Unset", "0 SPM Spectroscopy", "1 Atom Manipulation", "2 Force Curve",
                            "3 Phase/Amplitude Curve", "4 Signal Over Time", "5 Interferometer Curve", "6 1D Curve",
                            "7 2D SPM", "11 Volume CITS", "9 Path Spectroscopy", "10 ESp Region",
                            "12 Raw Path Spectroscopy", "13 ESp SEM/SAM", "14 ESp Snapshot Sequence",
                            "15 ESp Image Map"));
    // The options are given as 7 and 0 but appear as 0 and 7, so the order is the box's own.
    // "Unset" disappears because it is not among them.
    group.setFilterOptions(
        {Store::BrickletDescriptor::enBrickletType(7), Store::BrickletDescriptor::enBrickletType(0)});
    EXPECT_THAT(FilterTest::entries(*combo), ElementsAre("-1 (empty)", "0 SPM Spectroscopy", "7 2D SPM"));
    // Index 2 is now "2D SPM", after "(empty)" and "SPM Spectroscopy", so the condition must carry
    // its type value 7 and not the index.
    combo->setCurrentIndex(2);
    Store::FilterItemEnum spm;
    spm.setLeftValue(7);
    EXPECT_THAT(group.getFilterItems(), ElementsAre(spm));
}

TEST(FilterGroupTest, DateTimeRowsMadeAfterTheRangeGetIt)
{
    Main::FilterGroupDateTime group(QStringLiteral("Saved"), nullptr);
    group.setFilterItems({});
    // One row exists before the range is set and another is added after it, so the loop covers
    // both ways for a row to receive the range.
    group.setDateTimeRange(1325376000, 1325376000 + 86400);
    group.getAddButton()->click();
    for (Main::FilterItemBaseControl* control : group.getFilterItemControls()) {
        auto* row = qobject_cast<Main::FilterItemDateTimeControl*>(control);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getRangeFrom().toSecsSinceEpoch(), 1325376000);
        EXPECT_EQ(row->getRangeTo().toSecsSinceEpoch(), 1325376000 + 86400);
    }
}

TEST(FilterGroupTest, NewRowsAreScrolledIntoView)
{
    QScrollArea area;
    area.resize(300, 120);
    auto* contents = new QWidget;
    // The layout is in place before the widget goes into the scroll area, as QScrollArea needs it
    // to work out the size of its contents.
    auto* layout = new QVBoxLayout(contents);
    auto* group = new Main::FilterGroupInteger(QStringLiteral("Run Cycle"), contents);
    layout->addWidget(group);
    area.setWidget(contents);
    area.setWidgetResizable(true);
    area.show();
    group->setFilterItems({});
    // Twelve clicks on top of the first row make 13 rows, far more than a height of 120 can show.
    // Events run after each click so that layout and scrolling keep up.
    for (int i = 0; i < 12; ++i) {
        group->getAddButton()->click();
        QApplication::processEvents();
    }
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    QWidget* last = group->getFilterItemControls().last();
    const QPoint top = last->mapTo(area.viewport(), QPoint(0, 0));
    // Here the whole row must lie inside the viewport, top and bottom edge alike, which is
    // possible because a single row is low enough to fit.
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + last->height(), area.viewport()->height());
}

}  // namespace
