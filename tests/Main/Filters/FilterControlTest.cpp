// The filter control on its own: its widgets, binding a descriptor, what check boxes and groups
// write into it, hostile stored descriptors, and a picture of it for a reviewer.
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterGroups.h"
#include "Main/Filters/FilterItemControls.h"
#include "Main/Filters/MatchModeComboBox.h"
#include "Main/Filters/SpecComboBoxes.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "FilterTestSupport.h"
#include "Support/GuiTestApplication.h"
#include "Support/TestData.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

using FilterTest::child;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Reads an expected list from the test data, one entry per line and in file order. A file that
// can't be opened yields an empty vector, because getline fails at once, so a caller sees a failed
// list comparison and not a crash. Blank lines are kept as empty entries.
std::vector<std::string> readLines(const std::string& file)
{
    std::ifstream in(testDataPath(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Converts to std::string so that gmock can compare the entries with the lines of a data file and
// print them readably. toStdString() encodes as UTF-8, so the data files must be UTF-8 too if a
// name has characters beyond ASCII.
std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list) {
        result.push_back(text.toStdString());
    }
    return result;
}

Store::FilterItemString stringItem(const wchar_t* text)
{
    Store::FilterItemString item;
    item.setValue(text);
    return item;
}

// Gives each test a fresh control with no descriptor bound and a spy that listens from
// construction on. Tests that care about one step clear the spy just before it; the others count
// every signal since the control was made.
class FilterControlTest : public testing::Test {
protected:
    FilterControlTest() : m_spy(&m_control, &Main::FilterControl::filterChanged) { m_control.resize(640, 700); }

    // Returns the descriptor carried by the latest signal. The result is null both when nothing
    // was emitted and when the signal carried null, so check the spy's count first if the
    // difference matters.
    const Store::FilterDescriptor* lastSignalled() const
    {
        return m_spy.isEmpty() ? nullptr : m_spy.last().at(0).value<const Store::FilterDescriptor*>();
    }

    // Must stay declared before the spy: members are built in declaration order, and the spy
    // connects to the control in its constructor.
    Main::FilterControl m_control{nullptr};
    QSignalSpy m_spy;
};

TEST_F(FilterControlTest, WidgetsNamesTextsAndCells)
{
    EXPECT_EQ(m_control.objectName(), "FilterControl");
    EXPECT_EQ(m_control.windowTitle(), "Filter");
    ASSERT_NE(m_control.findChild<QVBoxLayout*>("MainLayout"), nullptr);
    ASSERT_NE(m_control.findChild<QHBoxLayout*>("MatchModeLayout"), nullptr);
    EXPECT_EQ(child<QLabel>(m_control, "LblMatchMode1")->text(), "Include objects that match");
    EXPECT_EQ(child<QLabel>(m_control, "LblMatchMode2")->text(), "of the selected criteria");
    auto* mode = child<Main::MatchModeComboBox>(m_control, "MatchModeComboBox");
    ASSERT_NE(mode, nullptr);
    // The number in front of each text is the value behind the entry, the same number that
    // getMatchMode() returns for it; MatchAny, for example, shows as "1 some".
    EXPECT_THAT(FilterTest::entries(*mode), ElementsAre("0 all", "1 some", "2 none"));
    auto* criteria = child<QGroupBox>(m_control, "GbCriteria");
    ASSERT_NE(criteria, nullptr);
    EXPECT_EQ(criteria->title(), "Criteria");
    auto* area = child<QScrollArea>(m_control, "ScrollArea");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->widget()->objectName(), "ScrollAreaWidgetContents");
    auto* stack = area->widget()->findChild<QVBoxLayout*>("ScrollAreaLayout");
    ASSERT_NE(stack, nullptr);

    // Expected place of one criterion. The position in the table is the criterion index that
    // getCheckBox() and getGroup() take, and the other tests rely on the same numbering: 0 is
    // Channels, 7 is Comment, 12 is Object Type.
    struct Cell {
        const char* title;
        const char* group;
        int row;
        int column;
    };
    // The check boxes fill the grid row by row, four to a row, so index i sits at row i / 4 and
    // column i % 4. Index 7 gives row 1, column 3, and index 12 starts row 3 alone.
    const Cell cells[] = {
        {"Channels", "FilterGroupStringListEntry", 0, 0}, {"Experiments", "FilterGroupStringListEntry", 0, 1},
        {"Saved", "FilterGroupDateTime", 0, 2},           {"Run Cycle", "FilterGroupInteger", 0, 3},
        {"Scan Cycle", "FilterGroupInteger", 1, 0},       {"Rating", "FilterGroupRating", 1, 1},
        {"Completeness", "FilterGroupFillLevel", 1, 2},   {"Comment", "FilterGroupString", 1, 3},
        {"Data Set", "FilterGroupStringListEntry", 2, 0}, {"Sample", "FilterGroupStringListEntry", 2, 1},
        {"Users", "FilterGroupStringListEntry", 2, 2},    {"Parameter", "FilterGroupParameter", 2, 3},
        {"Object Type", "FilterGroupBrickletType", 3, 0}};
    auto* grid = criteria->findChild<QGridLayout*>("GbCriteriaLayout");
    ASSERT_NE(grid, nullptr);
    // The bound comes from the control and not from the table, so a new criterion needs its own
    // entry in the table as well.
    for (int i = 0; i < Main::FilterControl::criterionCount; ++i) {
        SCOPED_TRACE(cells[i].title);
        QCheckBox* check = m_control.getCheckBox(i);
        Main::FilterGroupBase* group = m_control.getGroup(i);
        EXPECT_EQ(check->text(), cells[i].title);
        EXPECT_EQ(group->title(), cells[i].title);
        EXPECT_EQ(group->objectName(), cells[i].group);
        // Row and column start at -1 because getItemPosition() leaves them alone for an invalid
        // index. A check box that is not in the grid has index -1 and so fails the comparison with
        // any expected cell.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(check), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(std::make_pair(row, column), std::make_pair(cells[i].row, cells[i].column));
        // The groups lie in the scroll area in criterion order with nothing between them, so the
        // stack position equals the criterion index.
        EXPECT_EQ(stack->indexOf(group), i);
    }
}

// Compares the built-in lists with the data files entry by entry, order included. The fixed sizes
// also catch a change that shortens or extends the list and its file together.
TEST_F(FilterControlTest, DefaultValueListsAsShipped)
{
    EXPECT_THAT(toStd(Main::FilterControl::makeChannelNameList()),
                ElementsAreArray(readLines("filter-channel-names.txt")));
    EXPECT_EQ(Main::FilterControl::makeChannelNameList().size(), 153);
    EXPECT_THAT(toStd(Main::FilterControl::makeExperimentNameList()),
                ElementsAreArray(readLines("filter-experiment-names.txt")));
    EXPECT_EQ(Main::FilterControl::makeExperimentNameList().size(), 43);
    // The test environment logs "tester" in.
    EXPECT_THAT(toStd(Main::FilterControl::makeUserNameList()), ElementsAre("tester"));
    // The groups offer them while no result set is loaded.
    auto* channels = static_cast<Main::FilterGroupStringListEntry*>(m_control.getGroup(0));
    // The casts are unchecked, so each index must belong to a string list group: 0 is Channels, 8
    // Data Set, 9 Sample and 10 Users. Data Set and Sample have no defaults to offer.
    EXPECT_EQ(channels->getDefaultEntries(), Main::FilterControl::makeChannelNameList());
    auto* users = static_cast<Main::FilterGroupStringListEntry*>(m_control.getGroup(10));
    EXPECT_EQ(users->getDefaultEntries(), QStringList{"tester"});
    EXPECT_TRUE(static_cast<Main::FilterGroupStringListEntry*>(m_control.getGroup(8))->getDefaultEntries().isEmpty());
    EXPECT_TRUE(static_cast<Main::FilterGroupStringListEntry*>(m_control.getGroup(9))->getDefaultEntries().isEmpty());
}

// Binds a descriptor first so that passing null is a real change of state. The spy is cleared in
// between, which leaves the signal of the unbinding alone to be counted.
TEST_F(FilterControlTest, UnboundEverythingIsOffAndOneSignalIsEmitted)
{
    Store::FilterDescriptor descriptor;
    m_control.setFilterDescriptor(&descriptor);
    m_spy.clear();
    m_control.setFilterDescriptor(nullptr);
    // The count is asserted before the pointer, since a null from lastSignalled() proves nothing
    // unless a signal has arrived.
    ASSERT_EQ(m_spy.count(), 1);
    EXPECT_EQ(lastSignalled(), nullptr);
    EXPECT_FALSE(child<QLabel>(m_control, "LblMatchMode1")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(m_control, "MatchModeComboBox")->isEnabled());
    for (int i = 0; i < Main::FilterControl::criterionCount; ++i) {
        EXPECT_FALSE(m_control.getCheckBox(i)->isEnabled());
        EXPECT_FALSE(m_control.getCheckBox(i)->isChecked());
        // isHidden() asks whether the group itself was hidden. isVisible() would be no use here:
        // the control is not shown in this test, so it would be false for every group.
        EXPECT_TRUE(m_control.getGroup(i)->isHidden());
    }
    EXPECT_TRUE(static_cast<Main::FilterGroupString*>(m_control.getGroup(7))->getFilterItems().empty());
}

// Binds a descriptor with two active lists, one inactive list with a condition and many empty
// ones, and then clicks check boxes. Loading has to fill rows, boxes and the match mode without
// any of those changes flowing back as an edit.
TEST_F(FilterControlTest, BindingEmitsOnceAndWritesNothing)
{
    Store::FilterDescriptor descriptor;
    descriptor.setMatchMode(Store::FilterDescriptor::MatchAny);
    descriptor.getCommentFilterItems().setActive(true);
    descriptor.getCommentFilterItems().setItemList({stringItem(L"tip"), stringItem(L"gold")});
    descriptor.getChannelFilterItems().setItemList({stringItem(L"Z")});  // inactive, with a condition
    Store::FilterItemInt32 cycle;
    cycle.setOp(Store::opBetween);
    cycle.setLeftValue(2);
    cycle.setRightValue(5);
    descriptor.getRunCycleFilterItems().setActive(true);
    descriptor.getRunCycleFilterItems().addItem(cycle);
    // Snapshot from before the binding. Later checks compare with it, first the whole descriptor
    // and then single lists, to show that conditions survive being loaded, checked and unchecked.
    const Store::FilterDescriptor before = descriptor;
    m_spy.clear();
    m_control.setFilterDescriptor(&descriptor);
    // One signal covers the whole binding, although the match mode, two check boxes and several
    // groups change with it. A widget change passed on as an edit would raise the count.
    ASSERT_EQ(m_spy.count(), 1);
    EXPECT_EQ(lastSignalled(), &descriptor);
    EXPECT_TRUE(descriptor == before);
    EXPECT_EQ(child<Main::MatchModeComboBox>(m_control, "MatchModeComboBox")->getMatchMode(), 1);
    EXPECT_TRUE(m_control.getCheckBox(7)->isChecked());
    EXPECT_FALSE(m_control.getGroup(7)->isHidden());
    EXPECT_EQ(static_cast<Main::FilterGroupString*>(m_control.getGroup(7))->getFilterItems(),
              descriptor.getCommentFilterItems().getItemList());
    EXPECT_EQ(static_cast<Main::FilterGroupInteger*>(m_control.getGroup(3))->getFilterItems(),
              descriptor.getRunCycleFilterItems().getItemList());
    // The inactive list is loaded, hidden.
    EXPECT_FALSE(m_control.getCheckBox(0)->isChecked());
    EXPECT_TRUE(m_control.getGroup(0)->isHidden());
    EXPECT_EQ(static_cast<Main::FilterGroupStringListEntry*>(m_control.getGroup(0))->getFilterItems(),
              descriptor.getChannelFilterItems().getItemList());

    // Checking shows, activates with the conditions shown, emits once and scrolls (queued).
    m_control.show();
    m_spy.clear();
    // click() goes the way of a user's click and does nothing on a disabled button, so this also
    // shows that binding has enabled the box.
    m_control.getCheckBox(0)->click();
    EXPECT_EQ(m_spy.count(), 1);
    EXPECT_FALSE(m_control.getGroup(0)->isHidden());
    EXPECT_TRUE(descriptor.getChannelFilterItems().isActive());
    // The condition "Z" was loaded into the hidden group at binding, so activating the list writes
    // it back unchanged instead of replacing it with an empty one.
    EXPECT_EQ(descriptor.getChannelFilterItems().getItemList(), before.getChannelFilterItems().getItemList());
    // Unchecking keeps the conditions, inactive.
    m_spy.clear();
    m_control.getCheckBox(7)->click();
    EXPECT_EQ(m_spy.count(), 1);
    EXPECT_TRUE(m_control.getGroup(7)->isHidden());
    EXPECT_FALSE(descriptor.getCommentFilterItems().isActive());
    EXPECT_EQ(descriptor.getCommentFilterItems().getItemList(), before.getCommentFilterItems().getItemList());
    // A criterion without a usable condition: active and empty.
    m_control.getCheckBox(5)->click();
    EXPECT_TRUE(descriptor.getRatingFilterItems().isActive());
    EXPECT_TRUE(descriptor.getRatingFilterItems().getItemList().empty());
    // The active flag alone does not make the criterion count: hasActiveEntries() stays false
    // until there is a condition to apply as well.
    EXPECT_FALSE(descriptor.getRatingFilterItems().hasActiveEntries());
}

TEST_F(FilterControlTest, CheckingScrollsTheGroupIntoView)
{
    Store::FilterDescriptor descriptor;
    // Small enough that the groups can't all fit, so the scroll bar has to move for the last one
    // to be seen.
    m_control.resize(500, 260);
    m_control.show();
    m_control.setFilterDescriptor(&descriptor);
    for (int i = 0; i < Main::FilterControl::criterionCount; ++i) {
        m_control.getCheckBox(i)->click();
        // Scrolling is queued, so events must run after each click for the layout to settle and
        // the scroll to happen before the next group is opened.
        QApplication::processEvents();
    }
    auto* area = child<QScrollArea>(m_control, "ScrollArea");
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    QWidget* last = m_control.getGroup(12);
    // Position of the group's top edge in viewport coordinates; it is negative if the group starts
    // above the visible part.
    const QPoint top = last->mapTo(area->viewport(), QPoint(0, 0));
    // These two bounds ask for contact with the viewport, not for full visibility, because a group
    // may be taller than the space. In a viewport 100 high, a group at 60 with height 80 passes:
    // 140 is at least 0 and 60 at most 100.
    EXPECT_GE(top.y() + last->height(), 0);
    EXPECT_LE(top.y(), area->viewport()->height());
}

TEST_F(FilterControlTest, MatchModeOutsideTheChoicesShowsNoneAndStays)
{
    Store::FilterDescriptor descriptor;
    // The box offers 0, 1 and 2, so 7 has no entry. The control must then show no selection and
    // leave the stored 7 alone until the user picks something.
    descriptor.setMatchMode(static_cast<Store::FilterDescriptor::enMatchMode>(7));
    m_control.setFilterDescriptor(&descriptor);
    auto* mode = child<Main::MatchModeComboBox>(m_control, "MatchModeComboBox");
    EXPECT_EQ(mode->currentIndex(), -1);
    EXPECT_EQ(descriptor.getMatchMode(), 7);
    m_spy.clear();
    // Index 2 is "none". Choosing it replaces the stored 7 and is reported once, like any other
    // edit.
    mode->setCurrentIndex(2);
    EXPECT_EQ(descriptor.getMatchMode(), Store::FilterDescriptor::MatchNone);
    EXPECT_EQ(m_spy.count(), 1);
    // Unbound, the box keeps its item.
    m_control.setFilterDescriptor(nullptr);
    EXPECT_EQ(mode->currentIndex(), 2);
}

TEST_F(FilterControlTest, EditsAreWrittenAtOnce)
{
    Store::FilterDescriptor descriptor;
    m_control.setFilterDescriptor(&descriptor);
    m_control.show();
    m_control.getCheckBox(7)->click();
    m_spy.clear();
    // The group has a row to type into although the list is empty. Each key is an edit of its own,
    // so "Au" makes two signals, and the list is rewritten each time: first "A", then "Au", still
    // as a single condition.
    QTest::keyClicks(m_control.getGroup(7)->getFilterItemControls().at(0)->findChild<QLineEdit*>(),
                     QStringLiteral("Au"));
    EXPECT_EQ(m_spy.count(), 2);
    EXPECT_THAT(descriptor.getCommentFilterItems().getItemList(), ElementsAre(stringItem(L"Au")));
    EXPECT_TRUE(descriptor.getCommentFilterItems().hasActiveEntries());

    m_control.getCheckBox(6)->click();
    // Index 1 selects the entry for boolTrue. Completeness holds one condition and not a list of
    // them, so getItemList() gives the item itself and op() can be asked directly.
    child<QComboBox>(*m_control.getGroup(6)->getFilterItemControls().at(0), "FillLevelSpecComboBox")
        ->setCurrentIndex(1);
    EXPECT_EQ(descriptor.getFillLevelFilterItems().getItemList().op(), Store::boolTrue);
    EXPECT_TRUE(descriptor.getFillLevelFilterItems().hasActiveEntries());
}

// What settings may hold: nothing crashes, and showing writes nothing back, also when the offered
// values are refreshed.
TEST_F(FilterControlTest, HostileStoredDescriptorIsShownWithoutBeingRewritten)
{
    Store::FilterDescriptor descriptor;
    // The first three values are operators that neither box offers. The integer box knows 1, 3 and
    // 4 but the date box does not, so the same six values test both kinds of group differently.
    for (int op : {-5, 7, 2147483647, 1, 3, 4}) {
        Store::FilterItemDateTime time;
        time.setOp(static_cast<Store::enComparisonOperator>(op));
        // The extreme time values sit far outside what a date editor can show, so a row that read
        // its value back from the editor would change the descriptor.
        time.setLeftValue(std::numeric_limits<int64_t>::min());
        time.setRightValue(std::numeric_limits<int64_t>::max());
        descriptor.getSavedDateTimeFilterItems().addItem(time);
        Store::FilterItemInt32 cycle;
        cycle.setOp(static_cast<Store::enComparisonOperator>(op));
        descriptor.getScanCycleFilterItems().addItem(cycle);
    }
    Store::FilterItemDateTime onDay;
    onDay.setOp(Store::opEqual);
    onDay.setLeftValue(1204380000);  // the condition's own next-midnight right value
    descriptor.getSavedDateTimeFilterItems().addItem(onDay);
    Store::FilterItemRating rating;
    rating.setOp(Store::opGreater);
    rating.setLeftValue(9);
    descriptor.getRatingFilterItems().addItem(rating);
    Store::FilterItemEnum type;
    // The object types run from -1 to 15 with a gap at 8, and -77 lies outside them, so neither
    // value has an entry to select.
    type.setLeftValue(8);
    descriptor.getBrickletTypeFilterItems().addItem(type);
    type.setLeftValue(-77);
    descriptor.getBrickletTypeFilterItems().addItem(type);
    // 1 << 20 is 1048576 characters. A QLineEdit holds 32767 by default, so text read back from
    // one would come out shortened and the comparison with the snapshot would fail.
    descriptor.getCommentFilterItems().addItem(stringItem(std::wstring(1 << 20, L'c').c_str()));
    descriptor.getChannelFilterItems().addItem(stringItem(std::wstring(1 << 20, L'z').c_str()));
    Store::FilterItemParameter parameter;
    // The label matches no choice, and the declared type says Double while the value object is a
    // string item, so label, type and value do not agree with each other.
    parameter.setParameterLabel(L"No such choice");
    parameter.setParameterType(L"Double");
    parameter.setItemValue(new Store::FilterItemString);
    descriptor.getParameterFilterItems().addItem(parameter);
    Store::FilterItemFillLevel fill;
    fill.setOp(static_cast<Store::enBooleanSpecifier>(5));
    descriptor.getFillLevelFilterItems().setItemList(fill);
    // Three lists are active; the rest stay inactive but are loaded into their hidden groups all
    // the same, so their odd values are exercised too.
    descriptor.getSavedDateTimeFilterItems().setActive(true);
    descriptor.getRatingFilterItems().setActive(true);
    descriptor.getBrickletTypeFilterItems().setActive(true);
    const Store::FilterDescriptor before = descriptor;
    m_control.show();
    m_control.setFilterDescriptor(&descriptor);
    m_control.onFilterOptionsChanged();
    // Runs queued work before the comparison, so that a delayed write to the descriptor would show
    // up as well.
    QApplication::processEvents();
    EXPECT_TRUE(descriptor == before);
    // The spy has not been cleared since construction, so showing the control, binding and
    // refreshing the offered values add up to one signal, the one from binding.
    EXPECT_EQ(m_spy.count(), 1);
    // Rows that hold an operator the box lacks are shown but not valid; the date box lacks 1, 3 and 4.
    EXPECT_EQ(static_cast<Main::FilterGroupInteger*>(m_control.getGroup(4))->getFilterItems().size(), 3u);
    // Seven rows were loaded here. The six from the loop hold operators that the date box lacks,
    // which leaves the opEqual condition as the one handed back.
    const auto times = static_cast<Main::FilterGroupDateTime*>(m_control.getGroup(2))->getFilterItems();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].op(), Store::opEqual);
}

TEST_F(FilterControlTest, PictureOfEveryCriterionWithACondition)
{
    Store::FilterDescriptor descriptor;
    descriptor.getChannelFilterItems().addItem(stringItem(L"Z"));
    descriptor.getExperimentFilterItems().addItem(stringItem(L"STM_Spectroscopy"));
    Store::FilterItemDateTime saved;
    saved.setOp(Store::opBetween);
    saved.setLeftValue(1325376000);
    // 1325376000 is a multiple of 86400, so the range starts at midnight UTC and ends 30 days
    // later, at 1327968000.
    saved.setRightValue(1325376000 + 30 * 86400);
    descriptor.getSavedDateTimeFilterItems().addItem(saved);
    Store::FilterItemInt32 cycle;
    cycle.setOp(Store::opBetween);
    cycle.setLeftValue(1);
    cycle.setRightValue(4);
    descriptor.getRunCycleFilterItems().addItem(cycle);
    // Reuses the item from Run Cycle with another operator, so Scan Cycle gets "greater than 1"
    // and still carries the right value 4.
    cycle.setOp(Store::opGreater);
    descriptor.getScanCycleFilterItems().addItem(cycle);
    Store::FilterItemRating rating;
    rating.setOp(Store::opGreaterOrEqual);
    rating.setLeftValue(2);
    rating.setIncludeRelated(true);
    descriptor.getRatingFilterItems().addItem(rating);
    Store::FilterItemFillLevel fill;
    fill.setOp(Store::boolTrue);
    descriptor.getFillLevelFilterItems().setItemList(fill);
    descriptor.getCommentFilterItems().addItem(stringItem(L"first look"));
    descriptor.getDataSetFilterItems().addItem(stringItem(L"Set 1"));
    descriptor.getSampleFilterItems().addItem(stringItem(L"Au(111)"));
    descriptor.getUserFilterItems().addItem(stringItem(L"tester"));
    Store::FilterItemParameter parameter;
    parameter.setParameterLabel(L"Excitation Energy");
    parameter.setParameterType(L"Double");
    auto* energy = new Store::FilterItemDouble;
    energy->setOp(Store::opLess);
    energy->setLeftValue(1486.6);
    parameter.setItemValue(energy);
    descriptor.getParameterFilterItems().addItem(parameter);
    Store::FilterItemEnum type;
    type.setLeftValue(7);
    descriptor.getBrickletTypeFilterItems().addItem(type);
    // The element type is spelled out because the addresses point to different list classes; a
    // plain braced list could not deduce one common type for the loop.
    for (Store::FilterItemsBase* list : std::initializer_list<Store::FilterItemsBase*>{
             &descriptor.getChannelFilterItems(), &descriptor.getExperimentFilterItems(),
             &descriptor.getSavedDateTimeFilterItems(), &descriptor.getRunCycleFilterItems(),
             &descriptor.getScanCycleFilterItems(), &descriptor.getRatingFilterItems(),
             &descriptor.getFillLevelFilterItems(), &descriptor.getCommentFilterItems(),
             &descriptor.getDataSetFilterItems(), &descriptor.getSampleFilterItems(), &descriptor.getUserFilterItems(),
             &descriptor.getParameterFilterItems(), &descriptor.getBrickletTypeFilterItems()}) {
        list->setActive(true);
    }
    const Store::FilterDescriptor before = descriptor;
    // grab() draws the widgets as they are laid out, and the scroll area clips what lies outside
    // its viewport. The large height gives the opened groups room to appear in the picture.
    m_control.resize(760, 1500);
    m_control.show();
    m_control.setFilterDescriptor(&descriptor);
    // Lets the layout settle before the picture is taken and before the descriptor is compared.
    QApplication::processEvents();
    EXPECT_TRUE(descriptor == before);
    for (int i = 0; i < Main::FilterControl::criterionCount; ++i) {
        EXPECT_TRUE(m_control.getCheckBox(i)->isChecked());
        EXPECT_FALSE(m_control.getGroup(i)->isHidden());
    }
    const std::string file = GuiTest::writePicture(m_control.grab(), "filter-control-all-criteria");
    std::printf("filter control picture: %s\n", file.c_str());
}

}  // namespace
