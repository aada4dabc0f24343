// Conditions the user has set survive being shown again: a descriptor shown in the filter control
// and written back by its check boxes is the same, and so is its stored form read into a new list.
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterGroups.h"
#include "Main/Filters/FilterPanel.h"
#include "Main/Filters/FilterSet.h"
#include "Main/Filters/FilterSetsModel.h"
#include "Main/Filters/FilterSetsViews.h"
#include "Main/Filters/FilterXml.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "FilterTestSupport.h"
#include "Support/TestApplication.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDockWidget>
#include <QLineEdit>
#include <QSettings>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

Store::FilterItemString textItem(const wchar_t* value)
{
    Store::FilterItemString item;
    item.setValue(value);
    return item;
}

// Item has to be named by the caller, while Value is deduced from both bounds, which must
// therefore have the same type. The bounds are passed on as given, even when the left one is the
// larger.
template <class Item, class Value> Item rangeItem(Store::enComparisonOperator op, Value left, Value right)
{
    Item item;
    item.setOp(op);
    item.setLeftValue(left);
    item.setRightValue(right);
    return item;
}

Store::FilterItemInt32 cycleItem(Store::enComparisonOperator op, int32_t left, int32_t right)
{
    return rangeItem<Store::FilterItemInt32>(op, left, right);
}

Store::FilterItemDateTime savedItem(Store::enComparisonOperator op, int64_t left, int64_t right)
{
    return rangeItem<Store::FilterItemDateTime>(op, left, right);
}

// The fields are read as wall clock time in the machine's own zone. The resulting number differs
// between machines, but the day and time it stands for do not.
int64_t localSeconds(int y, int m, int d, int h, int min, int s)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime).toSecsSinceEpoch();
}

// The criterion is the index of the check box whose group holds the conditions that fill adds. If
// the two do not match, the clicks work on another group and the case proves nothing about its own
// conditions.
struct RoundTripCase {
    const char* name;
    int criterion;
    std::function<void(Store::FilterDescriptor&)> fill;
};

// Each case makes two trips: through the rows of a filter control and back into the descriptor,
// then through the stored XML into a new list. The second trip starts from the result of the
// first.
TEST(FilterRoundTripTest, ShownConditionsAreWrittenBackUnchangedAndStoredUnchanged)
{
    const std::vector<RoundTripCase> cases = {
        {"cycles, bounds", 3,
         [](Store::FilterDescriptor& d) {
             auto& l = d.getRunCycleFilterItems();
             l.addItem(cycleItem(Store::opBetween, 5, 5));
             // Bounds in reverse order, 9 down to -3, have to stay as the user gave them and not
             // be sorted.
             l.addItem(cycleItem(Store::opBetween, 9, -3));
             // The two ends of the int32 range have to pass through the row's text without being
             // clamped or wrapped.
             l.addItem(cycleItem(Store::opLess, std::numeric_limits<int32_t>::min(), 0));
             l.addItem(cycleItem(Store::opGreater, std::numeric_limits<int32_t>::max(), 0));
             l.addItem(cycleItem(Store::opNotEqual, 0, 0));
         }},
        {"saved, times", 2,
         [](Store::FilterDescriptor& d) {
             auto& l = d.getSavedDateTimeFilterItems();
             l.addItem(
                 savedItem(Store::opLess, localSeconds(2008, 3, 1, 13, 14, 15), localSeconds(2008, 3, 1, 13, 14, 15)));
             l.addItem(
                 savedItem(Store::opGreater, localSeconds(2008, 3, 1, 0, 0, 0), localSeconds(2008, 3, 1, 0, 0, 0)));
             l.addItem(
                 savedItem(Store::opBetween, localSeconds(2008, 3, 2, 23, 59, 59), localSeconds(2008, 3, 1, 0, 0, 1)));
             l.addItem(
                 savedItem(Store::opBetween, localSeconds(2008, 3, 1, 12, 0, 0), localSeconds(2008, 3, 1, 12, 0, 0)));
         }},
        {"saved, on a day", 2,
         [](Store::FilterDescriptor& d) {
             // A day is a span: left is its first second and right its last, 23:59:59. Both have
             // to come back from a row that stands for a single date.
             Store::FilterItemDateTime on;
             on.setOp(Store::opEqual);
             on.setLeftValue(localSeconds(2008, 3, 1, 0, 0, 0));
             on.setRightValue(localSeconds(2008, 3, 1, 23, 59, 59));
             d.getSavedDateTimeFilterItems().addItem(on);
         }},
        {"comments", 7,
         [](Store::FilterDescriptor& d) {
             // Three kinds of text that are easily lost: characters that are XML markup, letters
             // outside ASCII together with * and ?, and spaces at both ends that must not be
             // trimmed.
             d.getCommentFilterItems().addItem(textItem(L"a<b>&\"c'"));
             d.getCommentFilterItems().addItem(textItem(L"\u00e9t\u00e9 \u6f22 *?"));
             d.getCommentFilterItems().addItem(textItem(L" lead and trail "));
         }},
        {"ratings", 5,
         [](Store::FilterDescriptor& d) {
             Store::FilterItemRating r;
             r.setOp(Store::opGreaterOrEqual);
             r.setLeftValue(3);
             r.setIncludeRelated(true);
             d.getRatingFilterItems().addItem(r);
             // The same object is filled again for the second condition. All three fields are set
             // anew, so nothing of the first rating is carried over, and the two differ in each of
             // them.
             r.setOp(Store::opEqual);
             r.setLeftValue(0);
             r.setIncludeRelated(false);
             d.getRatingFilterItems().addItem(r);
         }},
        {"fill level", 6,
         [](Store::FilterDescriptor& d) {
             // This list takes its one condition through setItemList, where the other cases use
             // addItem.
             Store::FilterItemFillLevel f;
             f.setOp(Store::boolFalse);
             d.getFillLevelFilterItems().setItemList(f);
             // An inactive fill level is not stored at all.
             d.getFillLevelFilterItems().setActive(true);
         }},
        {"channels", 0,
         [](Store::FilterDescriptor& d) {
             // Z before I(V), like 11 before 0 in the types below, is not in ascending order; the
             // conditions have to come back in the order in which they were added.
             d.getChannelFilterItems().addItem(textItem(L"Z"));
             d.getChannelFilterItems().addItem(textItem(L"I(V)"));
         }},
        {"types", 12,
         [](Store::FilterDescriptor& d) {
             Store::FilterItemEnum e;
             e.setLeftValue(11);
             d.getBrickletTypeFilterItems().addItem(e);
             e.setLeftValue(0);
             d.getBrickletTypeFilterItems().addItem(e);
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        Store::FilterDescriptor descriptor;
        descriptor.setMatchMode(Store::FilterDescriptor::MatchNone);
        c.fill(descriptor);
        // The control gets the address of descriptor and writes into it, so the expected value has
        // to be copied before that.
        const Store::FilterDescriptor meant = descriptor;
        // Declared after the descriptor and so destroyed before it; the control is never left with
        // a pointer to a descriptor that is gone.
        Main::FilterControl control(nullptr);
        control.setFilterDescriptor(&descriptor);
        // Off and on again: the list is written from what its rows show.
        control.getCheckBox(c.criterion)->click();
        // Two clicks bring the active flag back to where it began, so the comparison holds for a
        // group that starts active, as the fill level does, as well as for the others.
        control.getCheckBox(c.criterion)->click();
        EXPECT_TRUE(descriptor == meant);

        Main::FilterSetList sets;
        // The set's name carries markup and an accented letter too, as names go through the same
        // XML.
        Main::FilterSet set(L"a<b>&\"c'\u00e9");
        set.setFilter(descriptor);
        sets.add(set);
        const QByteArray bytes = FilterTest::writeSets(sets);
        Main::FilterSetList read;
        FilterTest::readSets(bytes, read);
        // Ends the test here if nothing was read, before at(0) is used.
        ASSERT_EQ(read.size(), 1);
        EXPECT_TRUE(*read.at(0)->getFilter() == descriptor) << bytes.toStdString();
        // Storing what was read gives the same bytes, so repeated starts and exits do not slowly
        // change the value.
        EXPECT_EQ(FilterTest::writeSets(read), bytes);
    }
}

}  // namespace

namespace {

// Takes the row's first combo box, the one that offers the comparison.
QComboBox* specBox(Main::FilterItemBaseControl* row)
{
    return row->findChild<QComboBox*>();
}

// Looks the entry up by the operator value kept as its data, not by its text or position. An
// operator that the row does not offer would give index -1 and clear the choice.
void chooseSpec(Main::FilterItemBaseControl* row, int spec)
{
    QComboBox* box = specBox(row);
    box->setCurrentIndex(box->findData(spec));
}

// The edit is found by its object name. setText does not raise editingFinished as a user's typing
// and leaving would, so the signal is sent by hand to make the row take the value.
void typeValue(Main::FilterItemBaseControl* row, const char* edit, const QString& text)
{
    auto* line = row->findChild<QLineEdit*>(QString::fromLatin1(edit));
    line->setText(text);
    emit line->editingFinished();
}

// The panels in these tests are local variables with m_dock as their parent. They are destroyed
// before this member, so the dock never tries to delete them itself.
class FilterPanelRoundTripTest : public testing::Test {
protected:
    FilterPanelRoundTripTest() { settings()->remove("FilterPanel"); }
    ~FilterPanelRoundTripTest() override { settings()->remove("FilterPanel"); }
    static QSettings* settings() { return TestApplication::application().getSettings(); }
    QDockWidget m_dock;
};

// The first block is the run in which the sets are made, and its panel saves them on the way out.
// The second panel reads them back and is compared with descriptors built by hand.
TEST_F(FilterPanelRoundTripTest, SetsMadeWithTheControlsComeBackAfterARestart)
{
    // Filled without the help of the controls, so a mistake in the controls cannot slip into the
    // expected values. The order is that of the rows.
    std::vector<Store::FilterDescriptor> meant;
    {
        Main::FilterPanel panel(&m_dock);
        Main::FilterControl* control = panel.getFilterControl();
        // One set per kind of number row, with open, equal and reversed bounds.
        const struct {
            int spec;
            const char* left;
            const char* right;
        } rows[] = {{Store::opBetween, "7", "-2"},
                    {Store::opBetween, "4", "4"},
                    {Store::opLess, "-2147483648", ""},
                    {Store::opGreaterOrEqual, "2147483647", "0"}};
        for (const auto& r : rows) {
            // A new set becomes current at once, so the control below already edits its filter and
            // not the one from the round before.
            panel.getToolBar()->findChild<QAction*>("AddFilterAction")->trigger();
            control->getCheckBox(3)->click();
            Main::FilterGroupBase* group = control->getGroup(3);
            Main::FilterItemBaseControl* row = group->getFilterItemControls().at(0);
            chooseSpec(row, r.spec);
            typeValue(row, "ValueLeft", QString::fromLatin1(r.left));
            typeValue(row, "ValueRight", QString::fromLatin1(r.right));
            Store::FilterDescriptor d;
            d.getRunCycleFilterItems().setActive(true);
            Store::FilterItemInt32 item;
            item.setOp(static_cast<Store::enComparisonOperator>(r.spec));
            item.setLeftValue(QString::fromLatin1(r.left).toInt());
            // An empty text gives 0 from toInt, so the open right bound of the opLess row is
            // expected as 0.
            item.setRightValue(QString::fromLatin1(r.right).toInt());
            d.getRunCycleFilterItems().addItem(item);
            // Compared before the restart as well, so that a wrong control can be told from wrong
            // storing or reading.
            EXPECT_TRUE(*panel.getCurrentFilter() == d) << r.left;
            meant.push_back(d);
        }
        // An empty group that is ticked, and a comment whose text is XML's markup.
        panel.getToolBar()->findChild<QAction*>("AddFilterAction")->trigger();
        control->getCheckBox(7)->click();
        // The channels are ticked without a condition being entered. The group must come back
        // active and empty, not be dropped as having nothing to say.
        control->getCheckBox(0)->click();
        auto* comment = control->getGroup(7)->getFilterItemControls().at(0)->findChild<QLineEdit*>();
        // No editingFinished here, unlike in typeValue: the comment has to reach the filter from
        // the changed text alone.
        comment->setText(QStringLiteral("<a & b> \u00e9"));
        Store::FilterDescriptor d;
        d.getCommentFilterItems().setActive(true);
        d.getChannelFilterItems().setActive(true);
        d.getCommentFilterItems().addItem(textItem(L"<a & b> \u00e9"));
        EXPECT_TRUE(*panel.getCurrentFilter() == d);
        meant.push_back(d);
    }
    // Read between the two runs, so it holds exactly what the first exit saved.
    const QByteArray stored = settings()->value("FilterPanel/FilterSets").toByteArray();
    Main::FilterPanel panel(&m_dock);
    ASSERT_EQ(panel.getModel().rowCount(), static_cast<int>(meant.size()));
    for (int row = 0; row < panel.getModel().rowCount(); ++row) {
        SCOPED_TRACE(row);
        auto* set = panel.getModel().index(row, 0).data(Main::FilterSetsModel::FilterSetRole).value<Main::FilterSet*>();
        EXPECT_TRUE(*set->getFilter() == meant[static_cast<size_t>(row)]);
        // Shown again and written back by its check boxes, the set is the same.
        panel.getToolBar()->getComboBox()->setCurrentIndex(row);
        // The same object, not just an equal one: the clicks below change the very filter that is
        // compared afterwards.
        ASSERT_EQ(panel.getCurrentFilter(), set->getFilter());
        // Goes over every criterion, also those the set does not use. Ticking and unticking an
        // empty group must not leave a blank condition behind.
        for (int criterion = 0; criterion < Main::FilterControl::criterionCount; ++criterion) {
            panel.getFilterControl()->getCheckBox(criterion)->click();
            panel.getFilterControl()->getCheckBox(criterion)->click();
        }
        EXPECT_TRUE(*set->getFilter() == meant[static_cast<size_t>(row)]);
    }
    // After all the clicking, the model still stores the same bytes as the first run did.
    EXPECT_EQ(panel.getModel().saveState(), stored);
}

}  // namespace

namespace {

// An element inside one of its own name must not end the reading early without a word: the sets
// after it would be dropped silently, and the next save would lose them.
TEST(FilterSetsNestingTest, AnElementInsideOneOfItsOwnNameIsRefused)
{
    // Each document holds the two sets A and B, with the nested element before B. A reader that
    // takes the inner end tag for the outer one would finish early and lose B.
    const struct {
        const char* what;
        QByteArray document;
    } cases[] = {
        {"a set in a set",
         "<FilterSets><FilterSet><Name>A</Name><FilterSet/></FilterSet><FilterSet><Name>B</Name></FilterSet>"
         "</FilterSets>"},
        {"sets in the sets",
         "<FilterSets><FilterSets><FilterSet><Name>A</Name></FilterSet></FilterSets><FilterSet><Name>B</Name>"
         "</FilterSet></FilterSets>"},
        {"a filter in a filter",
         "<FilterSets><FilterSet><Name>A</Name><Filter><Filter></Filter><MatchMode>none</MatchMode></Filter>"
         "</FilterSet><FilterSet><Name>B</Name></FilterSet></FilterSets>"},
        {"a condition in a condition",
         "<FilterSets><FilterSet><Name>A</Name><Filter><FilterItemsString Group=\"Users\"><FilterItemString>"
         "<FilterItemString/></FilterItemString></FilterItemsString></Filter></FilterSet><FilterSet><Name>B</Name>"
         "</FilterSet></FilterSets>"},
        {"a parameter in a key",
         "<FilterSets><FilterSet><Name>A</Name><Filter><FilterItemsParameter Group=\"Parameter\">"
         "<FilterItemParameter><ExpParameterKeys><ExpParameterKey><FilterItemParameter/></ExpParameterKey>"
         "</ExpParameterKeys></FilterItemParameter></FilterItemsParameter></Filter></FilterSet><FilterSet>"
         "<Name>B</Name></FilterSet></FilterSets>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Main::FilterSetsModel model;
        // Expected to be true for every document, also where reading stops half way; that is told
        // by getReadError and not by this result.
        EXPECT_TRUE(model.restoreState(c.document));
        // Either every set is read, or the reader says that it stopped.
        EXPECT_TRUE(model.rowCount() == 2 || !model.getReadError().isEmpty()) << model.rowCount();
    }
}

}  // namespace

namespace {

// The same nesting as in the first case above, now through the panel and the settings. B comes
// after the spot where reading stops, so the whole text has to survive under the other key.
TEST_F(FilterPanelRoundTripTest, ASetInsideASetKeepsTheValueAsideForTheSetsAfterIt)
{
    const QByteArray nested = "<FilterSets><FilterSet><Name>A</Name><FilterSet/></FilterSet><FilterSet><Name>B</Name>"
                              "</FilterSet></FilterSets>";
    settings()->setValue("FilterPanel/FilterSets", nested);
    {
        Main::FilterPanel panel(&m_dock);
    }
    // Checked after the exit, when the panel has had its chance to save over the original value.
    EXPECT_EQ(settings()->value("FilterPanel/FilterSets.unread").toByteArray(), nested);
}

}  // namespace

namespace {

// Names that differ only in characters the stored form cannot hold would read back as one name,
// and the second set would be dropped at the next start.
TEST(FilterSetsNamesTest, ARenamedSetIsNamedAsItWillBeStored)
{
    Main::FilterSetsModel model;
    model.addFilterSet();
    model.addFilterSet();
    // Both indexes stay good for the whole test, as no row is added or removed after this.
    const QModelIndex first = model.index(0, Main::FilterSetsModel::Id_Name);
    const QModelIndex second = model.index(1, Main::FilterSetsModel::Id_Name);
    // XML 1.0 has no way to write the character U+0001. It is replaced by U+FFFD as soon as the
    // name is set, so the model shows the name that a restart would bring.
    EXPECT_TRUE(model.setData(first, QStringLiteral("Scan\x01"), Qt::EditRole));
    EXPECT_EQ(first.data().toString(), QStringLiteral("Scan\ufffd"));
    // U+0002 is replaced in the same way, which makes this name equal to the first one, so it is
    // refused as already in use. Compared as typed, the two would differ and both be accepted.
    EXPECT_FALSE(model.setData(second, QStringLiteral("Scan\x02"), Qt::EditRole));

    Main::FilterSetsModel restored;
    restored.restoreState(model.saveState());
    ASSERT_EQ(restored.rowCount(), 2);
    EXPECT_EQ(restored.index(0, 1).data(), first.data());
    // The second set still has the name it was given when it was added, since the refused one left
    // no trace.
    EXPECT_EQ(restored.index(1, 1).data(), second.data());
}

}  // namespace
