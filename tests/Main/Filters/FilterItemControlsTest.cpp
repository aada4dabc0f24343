// The spec combo boxes, the item controls' base and the value controls: their tables, round trips,
// visibility rules and what they report.
#include "Main/Filters/FilterItemControls.h"
#include "Main/Filters/FilterItemEntryControls.h"
#include "Main/Filters/FilterItemNumberControls.h"
#include "Main/Filters/SpecComboBoxes.h"
#include "Main/Gui/RatingWidget.h"
#include "Main/Strings/StringConversions.h"

#include "FilterTestSupport.h"
#include "Support/GuiTestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using FilterTest::child;
using FilterTest::entries;
using FilterTest::state;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Pins the order, the wording and the stored number of the entries. An expected string is the
// entry's item data, a blank and its text, so a renumbered operator fails here even if its wording
// stays. The other tests hand Store's operator values straight to setSpec and rely on these
// numbers.
TEST(SpecComboBoxTest, FiveTablesWithUnsetFirstAndCurrent)
{
    struct Case {
        // A factory instead of a finished box: the loop builds a box when its case is due and
        // deletes it at the end of the pass, so no case sees what another one selected.
        std::function<Main::SpecComboBox*()> make;
        const char* name;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {[] { return new Main::ValueSpecComboBox(nullptr); },
         "ValueSpecComboBox",
         {"-1 (unset)", "0 less than", "1 less or equal", "2 is", "3 is not", "4 greater or equal", "5 greater than",
          "6 between"}},
        {[] { return new Main::DateTimeSpecComboBox(nullptr); },
         "DateTimeSpecComboBox",
         {"-1 (unset)", "0 before", "2 on", "5 after", "6 between"}},
        {[] { return new Main::RatingSpecComboBox(nullptr); },
         "RatingSpecComboBox",
         {"-1 (unset)", "0 rated worse than", "1 rated worse or equal", "2 rating is", "3 rating is not",
          "4 rated better or equal", "5 rated better than"}},
        {[] { return new Main::FillLevelSpecComboBox(nullptr); },
         "FillLevelSpecComboBox",
         {"-1 (any)", "1 complete", "0 incomplete"}},
        {[] { return new Main::BooleanSpecComboBox(nullptr); },
         "BooleanSpecComboBox",
         {"-1 (unset)", "1 enabled", "0 disabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes have no parent that would delete them, so the test owns them. Deleting through
        // the base pointer works because QObject's destructor is virtual.
        std::unique_ptr<Main::SpecComboBox> box(c.make());
        EXPECT_EQ(box->objectName().toStdString(), c.name);
        EXPECT_THAT(entries(*box), ElementsAreArray(c.expected));
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->getSpec(), -1);
        // Every offered value selects its own entry.
        for (int i = 0; i < box->count(); ++i) {
            // setSpec takes the operator's number, not a position. In the fill level box position
            // 1 carries 1 and position 2 carries 0, so setSpec(0) has to land on index 2; taken as
            // an index, the 0 would select "(any)".
            box->setSpec(box->itemData(i).toInt());
            EXPECT_EQ(box->currentIndex(), i);
        }
    }
}

// A number without an entry must neither keep the earlier choice nor fall back to a neighbour. The
// box goes to index -1, and getSpec answers -1 for it, the same as for the unset entry.
TEST(SpecComboBoxTest, ValueNotOfferedLeavesNoEntryAndReadsAsUnset)
{
    // A stored date operator 1, 3 or 4, a rating "between" and values of hostile settings.
    struct Case {
        std::function<Main::SpecComboBox*()> make;
        int value;
    };
    const std::vector<Case> cases = {
        {[] { return new Main::DateTimeSpecComboBox(nullptr); }, 1},
        {[] { return new Main::DateTimeSpecComboBox(nullptr); }, 3},
        {[] { return new Main::DateTimeSpecComboBox(nullptr); }, 4},
        {[] { return new Main::RatingSpecComboBox(nullptr); }, 6},
        {[] { return new Main::ValueSpecComboBox(nullptr); }, 7},
        {[] { return new Main::ValueSpecComboBox(nullptr); }, -5},
        {[] { return new Main::ValueSpecComboBox(nullptr); }, 2147483647},
        {[] { return new Main::BooleanSpecComboBox(nullptr); }, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Main::SpecComboBox> box(c.make());
        SCOPED_TRACE(box->objectName().toStdString() + " " + std::to_string(c.value));
        // Moves the box off its first entry where 2 is offered ("on", "is", "rating is"), so the
        // next call has to take a real choice away. The boolean box does not offer 2 and has lost
        // its entry already after this line.
        box->setSpec(2);
        box->setSpec(c.value);
        EXPECT_EQ(box->currentIndex(), -1);
        // At index -1 QComboBox has no current data, and converting an empty QVariant to int gives
        // 0, which is the operator "less than". getSpec therefore has to treat the missing entry
        // as a case of its own.
        EXPECT_EQ(box->getSpec(), -1);
    }
}

TEST(FilterItemBaseControlTest, RemoveButtonLooksAsDesignedAndReportsTheControl)
{
    Main::FilterItemStringControl control(nullptr);
    QPushButton* remove = control.getDeleteButton();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), "-");
    EXPECT_EQ(remove->objectName(), "PbDelete");
    EXPECT_EQ(remove->minimumSize(), QSize(41, 23));
    EXPECT_EQ(remove->maximumSize(), QSize(41, 23));
    EXPECT_EQ(remove->toolTip(), "Remove this filter item");
    EXPECT_EQ(control.objectName(), "FilterItemStringControl");
    EXPECT_EQ(control.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(control.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    // The signal is declared in the base class, so one connection by this pointer to member serves
    // every control derived from it.
    QSignalSpy removed(&control, &Main::FilterItemBaseControl::sig_removeFilterItem);
    remove->click();
    ASSERT_EQ(removed.count(), 1);
    // The signal carries the control that wants to go, not its button, so a receiver with several
    // rows can tell which one to remove.
    EXPECT_EQ(removed.at(0).at(0).value<QWidget*>(), &control);
    control.setDeleteEnabled(false);
    EXPECT_FALSE(remove->isEnabled());
    control.setDeleteVisible(false);
    // The control is never shown in this test, so isVisible() would be false in any case.
    // isHidden() tells whether the button itself was hidden.
    EXPECT_TRUE(remove->isHidden());
}

// Each control's round trip: a condition shown and read back unchanged, with nothing emitted.
TEST(FilterItemControlsTest, SetFilterItemRoundTripsAndEmitsNothing)
{
    {
        Main::FilterItemDoubleControl control(nullptr);
        QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
        // Runs through the seven comparison operators 0 to 6. The unset operator is left out
        // because an invalid control reads back as a default condition, which would lose the two
        // values.
        for (int op = 0; op <= 6; ++op) {
            // The pairs test the way from number to text and back. With six significant digits,
            // Qt's default, 1.0000001 would come back as 1. In the last pair the left value is
            // greater than the right one, and "between" must not swap them.
            for (const auto& values :
                 std::vector<std::pair<double, double>>{{0.5, 2.5}, {-1e-7, 1.0000001}, {1e300, -3}}) {
                Store::FilterItemDouble item;
                item.setOp(static_cast<Store::enComparisonOperator>(op));
                item.setLeftValue(values.first);
                item.setRightValue(values.second);
                control.setFilterItem(item);
                EXPECT_TRUE(control.isValid());
                EXPECT_EQ(control.getFilterItem(), item) << op << " " << values.first;
            }
        }
        // Counts over all 21 fills, seven operators by three pairs. Filling a control from stored
        // data must stay silent, or its receivers would take it for a change made by the user.
        EXPECT_EQ(changed.count(), 0);
    }
    {
        Main::FilterItemIntegerControl control(nullptr);
        QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
        for (int op = 0; op <= 6; ++op) {
            Store::FilterItemInt32 item;
            item.setOp(static_cast<Store::enComparisonOperator>(op));
            // The smallest 32-bit value is written as a difference because 2147483648 does not fit
            // an int, so a plain -2147483648 would be the negation of a wider type. With the
            // largest value on the right, both ends of the range have to survive.
            item.setLeftValue(-2147483647 - 1);
            item.setRightValue(2147483647);
            control.setFilterItem(item);
            EXPECT_EQ(control.getFilterItem(), item) << op;
        }
        EXPECT_EQ(changed.count(), 0);
    }
    {
        Main::FilterItemBooleanControl control(nullptr);
        QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
        for (Store::enBooleanSpecifier value : {Store::boolTrue, Store::boolFalse}) {
            Store::FilterItemBoolean item;
            item.setValue(value);
            control.setFilterItem(item);
            EXPECT_TRUE(control.isValid());
            EXPECT_EQ(control.getFilterItem(), item);
        }
        // A default condition has no value, so the control that just showed "disabled" must return
        // to its unset entry, again without a signal.
        control.setFilterItem(Store::FilterItemBoolean());
        EXPECT_FALSE(control.isValid());
        EXPECT_EQ(changed.count(), 0);
    }
    {
        Main::FilterItemFillLevelControl control(nullptr);
        QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
        for (Store::enBooleanSpecifier value : {Store::boolTrue, Store::boolFalse}) {
            Store::FilterItemFillLevel item;
            item.setOp(value);
            control.setFilterItem(item);
            EXPECT_EQ(control.getFilterItem(), item);
        }
        EXPECT_EQ(changed.count(), 0);
    }
    {
        Main::FilterItemRatingControl control(nullptr);
        QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
        // Stops at 5 because the rating box has no "between" entry; 6 would leave the control
        // invalid.
        for (int op = 0; op <= 5; ++op) {
            Store::FilterItemRating item;
            item.setOp(static_cast<Store::enComparisonOperator>(op));
            // The stars run 0, 1, 2, 3, 0, 1 over the six operators while the flag alternates.
            // Both differ from one pass to the next, so a part that setFilterItem forgot to update
            // would show up as a mismatch.
            item.setLeftValue(op % 4);
            item.setIncludeRelated(op % 2 == 1);
            control.setFilterItem(item);
            EXPECT_EQ(control.getFilterItem(), item) << op;
        }
        EXPECT_EQ(changed.count(), 0);
    }
    {
        // The first text holds a character beyond 16 bits, which QString stores as two units. The
        // second has 1048576 characters, while a QLineEdit cuts at 32767 unless its maximum length
        // is raised.
        Main::FilterItemStringControl control(nullptr);
        QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
        // A text of a megabyte comes back whole.
        for (const Base::String& text :
             {Base::String(L"Tip \u00e9t\u00e9 \U0001F600"), Base::String(std::wstring(1 << 20, L'x'))}) {
            Store::FilterItemString item;
            item.setValue(text);
            control.setFilterItem(item);
            EXPECT_TRUE(control.isValid());
            // A failing EXPECT_TRUE prints the expression and not the two compared conditions,
            // which here can hold a megabyte of text.
            EXPECT_TRUE(control.getFilterItem() == item);
        }
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(FilterItemControlsTest, InvalidControlsYieldDefaultConditions)
{
    Main::FilterItemDoubleControl number(nullptr);
    Store::FilterItemDouble shown;
    shown.setOp(Store::opGreater);
    shown.setLeftValue(3);
    number.setFilterItem(shown);
    // The second fill changes just the operator, and the 3 of the first one is still in the
    // condition. getFilterItem must check validity before it takes over any value, or that 3 would
    // appear in the result.
    shown.setOp(Store::opNone);
    number.setFilterItem(shown);
    EXPECT_FALSE(number.isValid());
    EXPECT_EQ(number.getFilterItem(), Store::FilterItemDouble());

    Main::FilterItemRatingControl rating(nullptr);
    Store::FilterItemRating stored;
    stored.setOp(Store::opBetween);  // not offered by the rating box
    stored.setLeftValue(9);
    // The rating box has no entry for this operator, so the control ends up invalid. The 9 that
    // came with it must not reach the condition read back.
    rating.setFilterItem(stored);
    EXPECT_FALSE(rating.isValid());
    EXPECT_EQ(rating.getFilterItem(), Store::FilterItemRating());

    Main::FilterItemStringControl text(nullptr);
    // An untouched text control is empty, and empty text counts as no condition, not as a search
    // for an empty string.
    EXPECT_FALSE(text.isValid());
    EXPECT_EQ(text.getFilterItem(), Store::FilterItemString());
}

TEST(FilterItemControlsTest, NumberValuesAreReadAsWritten)
{
    Main::FilterItemDoubleControl control(nullptr);
    auto* spec = child<Main::ValueSpecComboBox>(control, "ValueSpecComboBox");
    auto* left = child<QLineEdit>(control, "ValueLeft");
    auto* right = child<QLineEdit>(control, "ValueRight");
    // The three pointers are used right below. ASSERT_TRUE leaves the test if one was not found,
    // where an EXPECT would go on and dereference null.
    ASSERT_TRUE(spec && left && right);
    // "greater than" with an empty left edit filters on 0.
    spec->setSpec(Store::opGreater);
    left->clear();
    right->setText(QStringLiteral("7.25"));
    Store::FilterItemDouble expected;
    expected.setOp(Store::opGreater);
    expected.setLeftValue(0);
    expected.setRightValue(7.25);  // written, though hidden
    EXPECT_EQ(control.getFilterItem(), expected);
    spec->setSpec(Store::opBetween);
    // Exponents are accepted: -1.5e3 is read as -1500. The right edit is left alone, so its 7.25,
    // hidden under the operator before, has to be read again now that "between" shows it.
    left->setText(QStringLiteral("-1.5e3"));
    expected.setOp(Store::opBetween);
    expected.setLeftValue(-1500);
    EXPECT_EQ(control.getFilterItem(), expected);

    // Writes the bounds into the edits as their new content, replacing -1.5e3 and 7.25; it does
    // more than limit what may be typed.
    control.setValueRange(0.5, 2.5);
    EXPECT_EQ(left->text(), "0.5");
    EXPECT_EQ(right->text(), "2.5");
    control.setUnit(QStringLiteral("V"));
    EXPECT_EQ(child<QLabel>(control, "UnitLeft")->text(), "V");
    EXPECT_EQ(child<QLabel>(control, "UnitRight")->text(), "V");

    Main::FilterItemIntegerControl integer(nullptr);
    // The operator comes first because an invalid control would not yield the range written into
    // its edits. "Less than" hides the right edit, yet its 12 is expected in the condition as
    // well.
    child<Main::ValueSpecComboBox>(integer, "ValueSpecComboBox")->setSpec(Store::opLess);
    integer.setValueRange(-3, 12);
    Store::FilterItemInt32 whole;
    whole.setOp(Store::opLess);
    whole.setLeftValue(-3);
    whole.setRightValue(12);
    EXPECT_EQ(integer.getFilterItem(), whole);
}

// From the first to the last column of the picture that holds light pixels (the program's look
// draws light text on a dark ground).
int inkWidth(const QImage& image)
{
    // -1 stands for "no light pixel found yet". 0 could not do so, because column 0 may be the
    // first one with ink.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // qGray runs from 0 to 255. Faint edge pixels of smoothed glyphs stay under the
            // threshold, so the measured width can be slightly smaller than the drawn one.
            if (qGray(image.pixel(x, y)) > 100) {
                // Columns are scanned from left to right, so first is set once and last moves on
                // with each column that has ink. One light pixel settles a column, hence the
                // break.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    // Both end columns count: ink from column 3 to column 10 is 10 - 3 + 1 = 8 wide. Without the
    // test for -1 a blank picture would give 1 instead of 0.
    return first < 0 ? 0 : last - first + 1;
}

// The unit labels are 20 pixels wide: a longer unit was cut and read as another ("e\/" for eV).
TEST(FilterItemControlsTest, UnitLabelsShowTheWholeUnit)
{
    Main::FilterItemDoubleControl control(nullptr);
    // "Between" is needed to show the right unit label; under the other operators it is hidden and
    // could not be measured.
    child<Main::ValueSpecComboBox>(control, "ValueSpecComboBox")->setSpec(Store::opBetween);
    // Wide enough for the layout to give both labels more than their minimum when the unit is
    // long.
    control.resize(600, 40);
    control.show();
    for (const char* unit : {"V", "eV", "keV", "cts/s"}) {
        SCOPED_TRACE(unit);
        control.setUnit(QString::fromLatin1(unit));
        for (const char* name : {"UnitLeft", "UnitRight"}) {
            auto* label = child<QLabel>(control, name);
            QApplication::processEvents();
            if (std::string(unit) == "keV" && std::string(name) == "UnitLeft") {
                GuiTest::writePicture(control.grab(), "FilterItemDoubleControl-keV");
            }
            // The glyphs' ink, a pixel or two narrower than their advance; a cut text is narrower still.
            const int inked = label->fontMetrics().boundingRect(label->text()).width();
            // Compares what is really painted with what the font needs. For a text box of 22
            // pixels, ink of 20 passes and 19 fails. Checking the label's width alone would not
            // prove that the text is drawn whole.
            EXPECT_GE(inkWidth(label->grab().toImage()), inked - 2) << name;
            EXPECT_GE(label->width(), 20) << name;
            EXPECT_EQ(label->height(), 14) << name;
        }
    }
    // A short unit keeps the label's 20 pixels.
    control.setUnit(QStringLiteral("V"));
    // The last unit of the loop was "cts/s". Handling the pending layout events lets the label
    // shrink again before it is measured; it must not keep the width of the longer unit.
    QApplication::processEvents();
    EXPECT_EQ(child<QLabel>(control, "UnitLeft")->width(), 20);
}

TEST(FilterItemControlsTest, NumberVisibilityFollowsTheOperator)
{
    struct Case {
        int op;
        // operator box, left edit, left unit, "and", right edit, right unit
        std::string expected;
    };
    for (bool integer : {false, true}) {
        std::unique_ptr<Main::FilterItemNumberControl> control;
        if (integer) {
            control = std::make_unique<Main::FilterItemIntegerControl>(nullptr);
        } else {
            control = std::make_unique<Main::FilterItemDoubleControl>(nullptr);
        }
        control->setUnit(QStringLiteral("m"));
        auto* spec = child<Main::ValueSpecComboBox>(*control, "ValueSpecComboBox");
        QLabel* conjunction = nullptr;
        // The conjunction is found by its text. The unit was set to "m" before, so the unit labels
        // cannot be mistaken for it.
        for (QLabel* label : control->findChildren<QLabel*>()) {
            if (label->text() == "and") {
                conjunction = label;
            }
        }
        // The unset operator comes twice, at the start and again after "between", so the right
        // part has to disappear again and the left edit has to be disabled again, not just start
        // out that way.
        for (const Case& c : {Case{-1, "SsS---"}, Case{0, "SSS---"}, Case{3, "SSS---"}, Case{5, "SSS---"},
                              Case{6, "SSSSSS"}, Case{-1, "SsS---"}}) {
            spec->setSpec(c.op);
            // The unit label keeps its place in every case; it is disabled with the edit.
            const std::string shown = state(spec) + state(child<QLineEdit>(*control, "ValueLeft")) +
                (child<QLabel>(*control, "UnitLeft")->isHidden() ? "-" : "S") + state(conjunction) +
                state(child<QLineEdit>(*control, "ValueRight")) + state(child<QLabel>(*control, "UnitRight"));
            EXPECT_EQ(shown, c.expected) << (integer ? "integer " : "double ") << c.op;
        }
        // The string above gives the left unit label an S even when it is disabled. The last case
        // left the operator unset, so this is the place where its disabled state is checked.
        EXPECT_FALSE(child<QLabel>(*control, "UnitLeft")->isEnabled());
    }
}

TEST(FilterItemControlsTest, WhatTheUserDoesIsReportedOncePerChange)
{
    Main::FilterItemDoubleControl number(nullptr);
    number.show();
    QSignalSpy numberChanged(&number, &Main::FilterItemBaseControl::sig_filterItemChanged);
    auto* spec = child<Main::ValueSpecComboBox>(number, "ValueSpecComboBox");
    spec->setSpec(Store::opBetween);
    // Drops what the choice of "between" reported, so that the next count belongs to the next
    // change alone.
    numberChanged.clear();
    // "between" to "is": the right part hides, one report.
    spec->setSpec(Store::opEqual);
    // Hiding an edit can take the focus from it, and a QLineEdit that loses the focus emits
    // editingFinished. The operator change must still come out as a single report.
    EXPECT_EQ(numberChanged.count(), 1);
    EXPECT_TRUE(child<QLineEdit>(number, "ValueRight")->isHidden());
    // Typing reports nothing until editing ends.
    auto* left = child<QLineEdit>(number, "ValueLeft");
    numberChanged.clear();
    QTest::keyClicks(left, QStringLiteral("12.5"));
    EXPECT_EQ(numberChanged.count(), 0);
    QTest::keyClick(left, Qt::Key_Return);
    // Return makes the QLineEdit emit editingFinished, and the four characters typed before are
    // reported together.
    EXPECT_EQ(numberChanged.count(), 1);
    EXPECT_EQ(number.getFilterItem().leftValue(), 12.5);

    Main::FilterItemStringControl text(nullptr);
    text.show();
    QSignalSpy textChanged(&text, &Main::FilterItemBaseControl::sig_filterItemChanged);
    QTest::keyClicks(text.findChild<QLineEdit*>(), QStringLiteral("Tip 4"));
    // The text control differs from the number control: it reports at every keystroke, so the five
    // characters of "Tip 4" give five signals without Return.
    EXPECT_EQ(textChanged.count(), 5);
    EXPECT_TRUE(text.getFilterItem().value() == L"Tip 4");

    Main::FilterItemRatingControl rating(nullptr);
    rating.show();
    QSignalSpy ratingChanged(&rating, &Main::FilterItemBaseControl::sig_filterItemChanged);
    auto* stars = child<Gui::RatingWidget>(rating, "ValueLeft");
    // Without an operator the stars stay visible but do not take clicks, so the operator has to be
    // chosen before the click below can count.
    EXPECT_FALSE(stars->isEnabled());
    EXPECT_FALSE(stars->isHidden());
    child<Main::RatingSpecComboBox>(rating, "RatingSpecComboBox")->setSpec(Store::opEqual);
    EXPECT_TRUE(stars->isEnabled());
    // The click is at x = 2 + 18 + 5 = 25, which falls on the second star, as the rating of 2 read
    // back below confirms.
    QTest::mouseClick(stars, Qt::LeftButton, Qt::NoModifier, QPoint(2 + 18 + 5, 10));
    child<QCheckBox>(rating, "ChkRelated")->click();
    // One report each for the operator, the stars and the check box.
    EXPECT_EQ(ratingChanged.count(), 3);
    const Store::FilterItemRating chosen = rating.getFilterItem();
    EXPECT_EQ(chosen.op(), Store::opEqual);
    EXPECT_EQ(chosen.leftValue(), 2);
    EXPECT_TRUE(chosen.includeRelated());
    EXPECT_EQ(child<QCheckBox>(rating, "ChkRelated")->text(), "Include Related Objects");
}

TEST(FilterItemEnumControlTest, EntriesKeepTheConditionShown)
{
    using Entries = Main::FilterItemEnumControl::Entries;
    Main::FilterItemEnumControl control(Entries{{"Off", 0}, {"Slow", 1}, {"Fast", 2}}, nullptr);
    auto* combo = child<QComboBox>(control, "ValueLeft");
    EXPECT_THAT(entries(*combo), ElementsAre("-1 (empty)", "0 Off", "1 Slow", "2 Fast"));
    EXPECT_FALSE(control.isValid());
    // "No value" is -1 and not 0, because 0 is a real entry here ("Off").
    EXPECT_EQ(control.getFilterItem().leftValue(), -1);
    QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);

    Store::FilterItemEnum item;
    item.setLeftValue(1);
    control.setFilterItem(item);
    EXPECT_EQ(combo->currentText(), "Slow");
    // Text gone, data offered: found by data.
    control.setEntries(Entries{{"Stop", 0}, {"Crawl", 1}});
    EXPECT_EQ(combo->currentText(), "Crawl");
    // Neither text nor data offered: appended and kept.
    control.setEntries(Entries{{"A", 5}});
    // The refill keeps "Crawl" at the end with its data 1, so the condition does not change just
    // because the offer did.
    EXPECT_THAT(entries(*combo), ElementsAre("-1 (empty)", "5 A", "1 Crawl"));
    EXPECT_EQ(control.getFilterItem(), item);
    // By text only from a range.
    control.setEntriesFromRange(1, 3);
    // Two entries now carry the data 1. The entry "1" of the range is not taken for "Crawl", since
    // in a range the number is also the text and the texts differ.
    EXPECT_THAT(entries(*combo), ElementsAre("-1 (empty)", "1 1", "2 2", "3 3", "1 Crawl"));
    EXPECT_EQ(combo->currentText(), "Crawl");
    // A value no entry carries: inserted at position 1.
    item.setLeftValue(42);
    control.setFilterItem(item);
    EXPECT_EQ(combo->currentIndex(), 1);
    // No text is known for 42, so the number serves as text too.
    EXPECT_EQ(entries(*combo)[1], "42 42");
    EXPECT_EQ(control.getFilterItem(), item);
    control.setFilterItem(Store::FilterItemEnum());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(changed.count(), 0);
    // A range of billions is offered in part, without hanging.
    control.setEntriesFromRange(0, 2147483647);
    // The range holds 2147483648 values, one more than an int can count, so its size cannot be
    // computed in int. The 1 is the "(empty)" entry; it was selected before the refill, so no old
    // entry had to be kept.
    EXPECT_EQ(combo->count(), 1 + Main::FilterItemEnumControl::maxRangeEntries);
    // The user's choice is reported.
    combo->setCurrentIndex(2);
    EXPECT_EQ(changed.count(), 1);
    // Index 2 is the entry for 1: "(empty)" is at 0 and the range starts with 0 at index 1.
    EXPECT_EQ(control.getFilterItem().leftValue(), 1);
}

TEST(FilterItemStringListEntryControlTest, EntriesKeepTheConditionShown)
{
    Main::FilterItemStringListEntryControl control(QStringList{"A", "B"}, nullptr);
    auto* combo = child<QComboBox>(control, "ValueLeft");
    EXPECT_THAT(entries(*combo), ElementsAre("- (empty)", "- A", "- B"));
    combo->setCurrentIndex(2);
    // "B" is selected and missing from the new list. This control puts the kept entry at position
    // 1, whereas the enum control's refill appends it.
    control.setEntries(QStringList{"A", "C"});
    EXPECT_THAT(FilterTest::texts(*combo), ElementsAre("(empty)", "B", "A", "C"));
    EXPECT_EQ(combo->currentText(), "B");
    EXPECT_TRUE(control.getFilterItem().value() == L"B");
    // The same entries again leave the box as it is; other ones fill it anew.
    QSignalSpy removed(combo->model(), &QAbstractItemModel::rowsRemoved);
    control.setEntries(QStringList{"A", "C"});
    // The new list has to be compared with the list given last, not with the box, which also holds
    // the kept "B" and would always look different.
    EXPECT_EQ(removed.count(), 0);
    EXPECT_THAT(FilterTest::texts(*combo), ElementsAre("(empty)", "B", "A", "C"));
    control.setEntries(QStringList{"A", "B", "C"});
    EXPECT_EQ(removed.count(), 1);
    // "B" is offered again, so it stands once, in its proper place, and the extra entry at
    // position 1 is gone.
    EXPECT_THAT(FilterTest::texts(*combo), ElementsAre("(empty)", "A", "B", "C"));
    EXPECT_EQ(combo->currentText(), "B");
    control.setEntries(QStringList{"A", "B", "C"});
    EXPECT_EQ(removed.count(), 1);

    QSignalSpy changed(&control, &Main::FilterItemBaseControl::sig_filterItemChanged);
    Store::FilterItemString item;
    item.setValue(L"Z-Piezo");
    control.setFilterItem(item);
    // A stored text that the list does not offer gets an entry of its own below "(empty)", so
    // showing a condition never loses it.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(control.getFilterItem() == item);
    control.setFilterItem(Store::FilterItemString());
    EXPECT_EQ(combo->currentText(), "(empty)");
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace
