// The parameter row: its choices, the value control made for the chosen type, the condition it
// writes, rows whose parameter is no longer offered, and its trace messages.
#include "Main/Filters/FilterItemParameterControl.h"
#include "Main/Filters/FilterItemControls.h"
#include "Main/Filters/FilterItemEntryControls.h"
#include "Main/Filters/FilterItemNumberControls.h"
#include "Main/Parameters/FilterParameterInfo.h"
#include "Main/Parameters/ParameterMap.h"

#include "FilterTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using FilterTest::child;
using FilterTest::entries;
using testing::ElementsAre;

// The order of the entries is part of the tests: getEntry(5) means "Scanner", whose "*" refers to
// any parameter name. "Mode" has bounds but no value list, "Loop" has a list but no bounds, and
// the lower-case type of "Odd" is there to match no value control.
const char* const testMap =
    "<ParameterMap version='1.0'>"
    "<Parameter label='Bias' type='Double' unit='V' min='0' max='10'>"
    "  <ExperimentElement type='Tip' parameter='Bias'/><Axis name='V' parameter='Offset'/></Parameter>"
    "<Parameter label='Lines' type='Integer' min='-2' max='5'><ExperimentElement type='Scan' "
    "parameter='Lines'/></Parameter>"
    "<Parameter label='Mode' type='Enumeration' min='1' max='4'><ExperimentElement type='Scan' "
    "parameter='Mode'/></Parameter>"
    "<Parameter label='Loop' type='Enumeration' vallist='Off;Slow;Fast'><ExperimentElement type='Z' "
    "parameter='Loop'/></Parameter>"
    "<Parameter label='Enabled' type='Boolean'><ExperimentElement type='Scan' parameter='Enabled'/></Parameter>"
    "<Parameter label='Scanner' type='String'><ExperimentElement type='Scanner' parameter='*'/></Parameter>"
    "<Parameter label='Odd' type='double'><ExperimentElement type='Scan' parameter='Odd'/></Parameter>"
    "</ParameterMap>";

class FilterItemParameterControlTest : public testing::Test {
protected:
    FilterItemParameterControlTest()
    {
        QByteArray bytes(testMap);
        QBuffer buffer(&bytes);
        // load reads from the buffer as a device, so it has to be open before the call.
        buffer.open(QIODevice::ReadOnly);
        m_map.load(buffer, QStringLiteral("test map"));
        // The list is filled before the row is made, since the row takes its choices from it on
        // construction.
        m_choices.fillFromMap(&m_map);
        m_log.setLevel(Base::Trace, L"Main", Base::Warning);
        m_row = std::make_unique<Main::FilterItemParameterControl>(&m_choices, nullptr);
    }

    // The value control inside the row may have combo boxes of its own. Searching direct children
    // keeps them out, so this finds the box with the parameters.
    QComboBox* box() const { return m_row->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly); }
    // An unknown label makes findText return -1, which clears the selection without an error, so a
    // misspelt label shows up only in the checks that follow.
    void choose(const char* label) { box()->setCurrentIndex(box()->findText(QString::fromLatin1(label))); }
    std::vector<std::string> traced() const { return LogTexts::traced(m_log); }

    LogCapture m_log;
    Main::ParameterMap m_map;
    // The row gets a pointer to this list. Members are destroyed in reverse order, so the row,
    // declared below, goes first.
    Main::FilterParameterInfoList m_choices;
    // Made once the choices are filled.
    std::unique_ptr<Main::FilterItemParameterControl> m_row;
};

TEST_F(FilterItemParameterControlTest, NewRowOffersTheChoicesAndIsNotValid)
{
    EXPECT_EQ(m_row->objectName(), "FilterItemParameterControl");
    // The item data is the position in the list of choices, one less than the position in the box
    // because of "(empty)".
    EXPECT_THAT(entries(*box()),
                ElementsAre("- (empty)", "0 Bias", "1 Lines", "2 Mode", "3 Loop", "4 Enabled", "5 Scanner", "6 Odd"));
    EXPECT_FALSE(m_row->isValid());
    EXPECT_EQ(m_row->getFilterItem(), Store::FilterItemParameter());
    // Reading an invalid row is traced as an error and yields a default condition. Asking
    // isValid() first leaves no trace, as the single message shows.
    EXPECT_THAT(traced(), ElementsAre("Error: FilterItemParameterControl: getFilterItem(): invalid filter item"));
}

TEST_F(FilterItemParameterControlTest, EachTypeGetsItsValueControl)
{
    QSignalSpy changed(m_row.get(), &Main::FilterItemBaseControl::sig_filterItemChanged);
    choose("Bias");
    EXPECT_EQ(changed.count(), 1);
    auto* number = qobject_cast<Main::FilterItemDoubleControl*>(m_row->getValueControl());
    ASSERT_NE(number, nullptr);
    // The bounds of the map are filled in as starting values, 0 and 10. They do not make a
    // condition until an operator is chosen.
    EXPECT_EQ(child<QLineEdit>(*number, "ValueLeft")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(*number, "ValueRight")->text(), "10");
    EXPECT_EQ(child<QLabel>(*number, "UnitLeft")->text(), "V");
    EXPECT_EQ(child<QLabel>(*number, "UnitRight")->text(), "V");
    // The row is a control with a remove button of its own, so that of the value control inside it
    // is hidden.
    EXPECT_TRUE(number->getDeleteButton()->isHidden());

    choose("Lines");
    ASSERT_NE(qobject_cast<Main::FilterItemIntegerControl*>(m_row->getValueControl()), nullptr);
    EXPECT_EQ(child<QLineEdit>(*m_row->getValueControl(), "ValueLeft")->text(), "-2");

    choose("Mode");
    ASSERT_NE(qobject_cast<Main::FilterItemEnumControl*>(m_row->getValueControl()), nullptr);
    // Without a value list the entries are the numbers from min to max, here 1 to 4.
    EXPECT_THAT(FilterTest::texts(*child<QComboBox>(*m_row->getValueControl(), "ValueLeft")),
                ElementsAre("(empty)", "1", "2", "3", "4"));
    choose("Loop");
    // With a value list the texts are numbered from 0 in the order they are written.
    EXPECT_THAT(entries(*child<QComboBox>(*m_row->getValueControl(), "ValueLeft")),
                ElementsAre("-1 (empty)", "0 Off", "1 Slow", "2 Fast"));
    choose("Enabled");
    EXPECT_NE(qobject_cast<Main::FilterItemBooleanControl*>(m_row->getValueControl()), nullptr);
    choose("Scanner");
    EXPECT_NE(qobject_cast<Main::FilterItemStringControl*>(m_row->getValueControl()), nullptr);
    // The type word is compared exactly.
    choose("Odd");
    // The value control of "Scanner" has to go even though no new one takes its place.
    EXPECT_EQ(m_row->getValueControl(), nullptr);
    choose("(empty)");
    EXPECT_EQ(m_row->getValueControl(), nullptr);
    // Eight choices, eight reports. Creating a value control and filling in its range and unit
    // must not add any.
    EXPECT_EQ(changed.count(), 8);
    EXPECT_THAT(
        traced(),
        ElementsAre("Error: FilterItemParameterControl:onParameterSelectionChanged(): unknown parameter type double"));
}

TEST_F(FilterItemParameterControlTest, ConditionCarriesKeysLabelTypeAndValue)
{
    choose("Bias");
    Store::FilterItemParameter item = m_row->getFilterItem();
    using Key = Store::FilterItemParameter::Key;
    // One key for each reference of the map entry, the experiment element first and then the axis,
    // as they stand in the map.
    EXPECT_EQ(item.parameterKeys(), (std::vector<Key>{{L"Tip", L"Bias"}, {L"V", L"Offset"}}));
    EXPECT_TRUE(item.parameterLabel() == L"Bias");
    EXPECT_TRUE(item.parameterType() == L"Double");
    // The value control holds no condition yet: none is written.
    EXPECT_EQ(item.itemValue(), nullptr);

    // Position 6 carries the operator 5, because the unset entry takes position 0.
    child<QComboBox>(*m_row->getValueControl(), "ValueSpecComboBox")->setCurrentIndex(6);  // greater than
    item = m_row->getFilterItem();
    ASSERT_NE(item.itemValueDouble(), nullptr);
    EXPECT_EQ(item.itemValueDouble()->op(), Store::opGreater);
    EXPECT_EQ(item.itemValueDouble()->leftValue(), 0.0);
    EXPECT_EQ(item.itemValueDouble()->rightValue(), 10.0);

    // "*" stands for the chosen parameter's own name.
    Main::FilterParameterInfoList starred;
    // The name is handed in with the choice, so the key below has "XRange" where the map has "*".
    starred.append(
        Main::FilterParameterInfo(m_map.getEntry(5), QStringLiteral("Scanner"), QStringLiteral("XRange"), nullptr));
    Main::FilterItemParameterControl row(&starred, nullptr);
    row.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->setCurrentIndex(1);
    EXPECT_EQ(row.getFilterItem().parameterKeys(), (std::vector<Key>{{L"Scanner", L"XRange"}}));
}

TEST_F(FilterItemParameterControlTest, StoredConditionsRoundTripEmittingNothing)
{
    QSignalSpy changed(m_row.get(), &Main::FilterItemBaseControl::sig_filterItemChanged);
    struct Case {
        const char* label;
        std::function<void(Store::FilterItemParameter&)> setValue;
    };
    // One case for each type of value the row can hold. The functions add just the value; keys,
    // label and type come from a row on which the parameter was chosen.
    const std::vector<Case> cases = {
        {"Bias",
         [](Store::FilterItemParameter& p) {
             auto* v = new Store::FilterItemDouble;
             v->setOp(Store::opBetween);
             v->setLeftValue(1.5);
             v->setRightValue(2.5);
             p.setItemValue(v);
         }},
        {"Lines",
         [](Store::FilterItemParameter& p) {
             auto* v = new Store::FilterItemInt32;
             v->setOp(Store::opNotEqual);
             v->setLeftValue(3);
             p.setItemValue(v);
         }},
        {"Loop",
         [](Store::FilterItemParameter& p) {
             auto* v = new Store::FilterItemEnum;
             v->setLeftValue(2);
             p.setItemValue(static_cast<Store::FilterItemBase*>(v));
         }},
        {"Enabled",
         [](Store::FilterItemParameter& p) {
             auto* v = new Store::FilterItemBoolean;
             v->setValue(Store::boolFalse);
             p.setItemValue(v);
         }},
        {"Scanner",
         [](Store::FilterItemParameter& p) {
             auto* v = new Store::FilterItemString;
             v->setValue(L"Larkspan");
             p.setItemValue(v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Main::FilterItemParameterControl row(&m_choices, nullptr);
        QSignalSpy rowChanged(&row, &Main::FilterItemBaseControl::sig_filterItemChanged);
        row.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)
            ->setCurrentIndex(row.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->findText(c.label));
        // The fresh row has no value set, so this condition carries keys, label and type, and the
        // case then puts its value in.
        Store::FilterItemParameter item = row.getFilterItem();
        c.setValue(item);
        Main::FilterItemParameterControl shown(&m_choices, nullptr);
        QSignalSpy shownChanged(&shown, &Main::FilterItemBaseControl::sig_filterItemChanged);
        // A second, untouched row shows the condition, so nothing left over from the first one can
        // make the comparison succeed.
        shown.setFilterItem(item);
        EXPECT_TRUE(shown.isValid());
        EXPECT_EQ(shown.getFilterItem(), item);
        EXPECT_EQ(shownChanged.count(), 0);
    }
    // The fixture's own row uses the same choices and must not notice what happens to the other
    // rows.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FilterItemParameterControlTest, ParameterNoLongerOfferedKeepsItsRowDisabled)
{
    choose("Lines");
    QWidget* value = m_row->getValueControl();
    ASSERT_NE(value, nullptr);
    Main::FilterParameterInfoList fewer;
    fewer.append(m_choices.at(0));
    m_row->setChoices(&fewer);
    // The missing parameter keeps an entry at position 1 with the data -1, which is no position in
    // the list, so it cannot be mistaken for another choice.
    EXPECT_THAT(entries(*box()), ElementsAre("- (empty)", "-1 Lines", "0 Bias"));
    EXPECT_EQ(box()->currentText(), "Lines");
    EXPECT_FALSE(box()->isEnabled());
    // The same object as before, merely disabled. Creating a new one would lose what the user had
    // entered.
    EXPECT_EQ(m_row->getValueControl(), value);
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(m_row->isValid());
    // The label is offered again, so the row takes its place in the new list and enables the value
    // control it kept.
    m_row->setChoices(&m_choices);
    EXPECT_TRUE(box()->isEnabled());
    EXPECT_EQ(m_row->getValueControl(), value);
    EXPECT_TRUE(value->isEnabled());
    EXPECT_TRUE(m_row->isValid());

    // A label no choice has: shown disabled, without value control.
    Store::FilterItemParameter stored;
    stored.setParameterLabel(L"Gone");
    stored.setParameterType(L"Double");
    Main::FilterItemParameterControl row(&m_choices, nullptr);
    row.setFilterItem(stored);
    EXPECT_EQ(row.getValueControl(), nullptr);
    EXPECT_FALSE(row.isValid());
    // The stored label is still shown, below "(empty)", so the user can see which parameter the
    // condition is for.
    EXPECT_EQ(row.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->itemText(1), "Gone");
}

TEST_F(FilterItemParameterControlTest, StoredConditionOfAParameterOfferedLaterKeepsItsValue)
{
    // Shown while the loaded results lack the parameter, then offered again (results loaded or
    // cleared): the row must neither come back without its value nor give up the stored one.
    Main::FilterParameterInfoList without;
    without.append(m_choices.at(1));  // Lines only
    Store::FilterItemParameter stored;
    stored.setParameterKeys({{L"Tip", L"Bias"}, {L"V", L"Offset"}});
    stored.setParameterLabel(L"Bias");
    stored.setParameterType(L"Double");
    auto* value = new Store::FilterItemDouble;
    value->setOp(Store::opBetween);
    value->setLeftValue(1.5);
    value->setRightValue(2.5);
    stored.setItemValue(value);

    Main::FilterItemParameterControl row(&without, nullptr);
    QSignalSpy changed(&row, &Main::FilterItemBaseControl::sig_filterItemChanged);
    // There is no value control to put the value in, so the row has to hold the stored condition
    // itself until the parameter is offered.
    row.setFilterItem(stored);
    EXPECT_FALSE(row.isValid());
    EXPECT_EQ(row.getValueControl(), nullptr);
    // A refill that still lacks the parameter must not drop the condition held back.
    row.setChoices(&without);  // still not offered
    EXPECT_FALSE(row.isValid());
    row.setChoices(&m_choices);
    ASSERT_TRUE(row.isValid());
    auto* number = qobject_cast<Main::FilterItemDoubleControl*>(row.getValueControl());
    ASSERT_NE(number, nullptr);
    // A new control for "Bias" starts with the map's bounds 0 and 10. The stored 1.5 and 2.5 have
    // to be written after them, or the bounds would win.
    EXPECT_EQ(child<QLineEdit>(*number, "ValueLeft")->text(), "1.5");
    EXPECT_EQ(child<QLineEdit>(*number, "ValueRight")->text(), "2.5");
    EXPECT_TRUE(row.getFilterItem() == stored);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FilterItemParameterControlTest, ChoicesOfOneLabelAreToldApartByTheirKeys)
{
    // A labelled "*" entry gives one choice per parameter of the element, all with its label.
    using Key = Store::FilterItemParameter::Key;
    auto scanner = [this](const char* name) {
        return Main::FilterParameterInfo(m_map.getEntry(5), QStringLiteral("Scanner"), QString::fromLatin1(name),
                                         nullptr);
    };
    Main::FilterParameterInfoList list;
    list << scanner("Model") << scanner("XRange");
    Main::FilterItemParameterControl row(&list, nullptr);
    auto* rowBox = row.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
    // Position 2 is "XRange", the second of two entries that read the same in the box.
    rowBox->setCurrentIndex(2);
    row.getValueControl()->findChild<QLineEdit*>()->setText(QStringLiteral("L"));
    const Store::FilterItemParameter item = row.getFilterItem();
    ASSERT_EQ(item.parameterKeys(), (std::vector<Key>{{L"Scanner", L"XRange"}}));

    // Filled from the stored condition: the choice of its keys, not the first of its label.
    Main::FilterItemParameterControl shown(&list, nullptr);
    // Both choices have the same label, so a search by label would stop at "Model". The keys have
    // to decide.
    shown.setFilterItem(item);
    EXPECT_EQ(shown.getFilterItem().parameterKeys(), item.parameterKeys());
    EXPECT_TRUE(shown.getFilterItem() == item);

    // The list refilled in place with another parameter before it: the row stays on its own.
    list.clear();
    list << scanner("Model") << scanner("Gain") << scanner("XRange");
    row.setChoices(&list);
    shown.setChoices(&list);
    // "XRange" is now at position 2 of the list, so at 3 in the box.
    EXPECT_EQ(rowBox->currentIndex(), 3);
    EXPECT_EQ(row.getFilterItem().parameterKeys(), item.parameterKeys());
    EXPECT_TRUE(row.getFilterItem() == item);
    EXPECT_TRUE(shown.getFilterItem() == item);
}

TEST_F(FilterItemParameterControlTest, ListRefilledInPlaceNeverReadsBeyondIt)
{
    choose("Scanner");  // index 5
    // The list is empty now, while the row still has 5 as its position. Until setChoices is
    // called, isValid and getFilterItem have to compare that position with the size of the list
    // before they use it.
    m_choices.fillFromMap(nullptr);  // the group empties the list before it calls setChoices
    EXPECT_FALSE(m_row->isValid());
    EXPECT_EQ(m_row->getFilterItem(), Store::FilterItemParameter());
}

TEST_F(FilterItemParameterControlTest, ValueOfAnotherKindLeavesTheValueControlEmpty)
{
    Store::FilterItemParameter stored;
    stored.setParameterLabel(L"Bias");
    stored.setParameterType(L"Double");
    auto* text = new Store::FilterItemString;
    text->setValue(L"1.5");
    stored.setItemValue(text);
    m_row->setFilterItem(stored);
    // The stored type decides which control is made, so a text value still gets the number
    // control. The value does not fit it and is not converted, although "1.5" could be read as a
    // number.
    ASSERT_NE(qobject_cast<Main::FilterItemDoubleControl*>(m_row->getValueControl()), nullptr);
    EXPECT_FALSE(m_row->getValueControl()->isValid());
    EXPECT_EQ(m_row->getFilterItem().itemValue(), nullptr);

    Store::FilterItemParameter odd;
    odd.setParameterLabel(L"Bias");
    odd.setParameterType(L"Complex");
    odd.setItemValue(new Store::FilterItemDouble);
    Main::FilterItemParameterControl row(&m_choices, nullptr);
    // "Bias" is offered as "Double", but the stored condition says "Complex", and the warning
    // names the stored type.
    row.setFilterItem(odd);
    // Both rows write to the same log, so the messages stand in the order of the two fills.
    EXPECT_THAT(
        traced(),
        ElementsAre("Warning: FilterItemParameterControl: setFilterItem(): value does not fit parameter type >Double<",
                    "Warning: FilterItemParameterControl: unhandled parameter type >Complex<"));
}

TEST_F(FilterItemParameterControlTest, UnknownTypeOfAChoiceIsTracedWhenRead)
{
    // The choices are built with a pointer to this entry, so it is declared before the list and
    // the row and outlives them.
    Main::ParameterMapEntry entry(QStringLiteral("Vector"), QStringLiteral("MoveVector"), QString());
    entry.addReference(QStringLiteral("Tip"), QStringLiteral("Move"));
    Main::FilterParameterInfoList odd;
    odd.append(Main::FilterParameterInfo(&entry, QStringLiteral("Tip"), QStringLiteral("Move"), nullptr));
    Main::FilterItemParameterControl row(&odd, nullptr);
    row.findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)->setCurrentIndex(1);
    // Valid without a value control; read, it names the type it cannot handle only when a value
    // control exists, so it reads as a condition without value.
    EXPECT_TRUE(row.isValid());
    const Store::FilterItemParameter item = row.getFilterItem();
    EXPECT_TRUE(item.parameterType() == L"MoveVector");
    EXPECT_EQ(item.itemValue(), nullptr);
    // One message, from making the choice. Reading the row adds none, because there is no value
    // control whose type would have to be handled.
    EXPECT_THAT(
        traced(),
        ElementsAre(
            "Error: FilterItemParameterControl:onParameterSelectionChanged(): unknown parameter type MoveVector"));
}

TEST_F(FilterItemParameterControlTest, TenThousandChoicesAreOfferedAndKept)
{
    // No label of its own: each choice is named by its element and parameter.
    Main::ParameterMapEntry entry(QString(), QStringLiteral("Integer"), QString());
    entry.addReference(QStringLiteral("Scan"), QStringLiteral("*"));
    Main::FilterParameterInfoList many;
    for (int i = 0; i < 10000; ++i) {
        // The entries differ just in the parameter's name, so both the shown text and the key
        // depend on it.
        many.append(Main::FilterParameterInfo(&entry, QStringLiteral("Scan"), QStringLiteral("P%1").arg(i), nullptr));
    }
    choose("Bias");
    m_row->setChoices(&many);
    // 10000 choices, the "(empty)" entry and "Bias", which is kept although the new list lacks it.
    EXPECT_EQ(box()->count(), 10002);
    EXPECT_EQ(box()->currentText(), "Bias");
    EXPECT_FALSE(m_row->isValid());
    box()->setEnabled(true);
    // The last position is 10001, but the choice there is 9999, since two entries stand before the
    // list. The row has to go by the item data; subtracting 1 from the position would give 10000,
    // beyond the end.
    box()->setCurrentIndex(box()->count() - 1);
    const Store::FilterItemParameter item = m_row->getFilterItem();
    EXPECT_TRUE(item.parameterLabel() == L"Scan : P9999");
    EXPECT_EQ(item.parameterKeys(), (std::vector<Store::FilterItemParameter::Key>{{L"Scan", L"P9999"}}));
}

TEST_F(FilterItemParameterControlTest, ValueControlOfAnotherTypeThanTheRefilledChoiceIsNotRead)
{
    // The row keeps its value control when the refilled list offers its label again, now with a type
    // the control cannot read.
    choose("Bias");
    // Position 1 is "less than", so the value control does hold a condition. Without it the
    // missing value checked below would prove nothing.
    child<QComboBox>(*m_row->getValueControl(), "ValueSpecComboBox")->setCurrentIndex(1);
    Main::ParameterMapEntry entry(QStringLiteral("Bias"), QStringLiteral("Complex"), QString());
    entry.addReference(QStringLiteral("Tip"), QStringLiteral("Bias"));
    Main::FilterParameterInfoList refilled;
    refilled.append(Main::FilterParameterInfo(&entry, QStringLiteral("Tip"), QStringLiteral("Bias"), nullptr));
    m_row->setChoices(&refilled);
    ASSERT_TRUE(m_row->isValid());
    const Store::FilterItemParameter item = m_row->getFilterItem();
    // The type is taken from the refilled choice, not from the control that was made for "Double".
    EXPECT_TRUE(item.parameterType() == L"Complex");
    EXPECT_EQ(item.itemValue(), nullptr);
    // The message comes from reading the row. None comes from a change of selection, since the
    // refill keeps the row on its parameter.
    EXPECT_THAT(traced(),
                ElementsAre("Error: FilterItemParameterControl: getFilterItem(): unknown parameter type Complex"));
}

}  // namespace
