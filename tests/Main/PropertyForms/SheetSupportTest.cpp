/*
 * Checks small helpers around the property sheets: looking up a numbered set, copying an axis
 * description, rounding and absolute values, and the flag for a shown image. The tests are
 * independent of each other; only the last one needs the GUI application, because it creates a
 * widget.
 */
#include "Base/ESpectroscopy/Rounding.h"
#include "Main/Preview/AxisDescription.h"
#include "Main/PropertyForms/PBSetSource.h"
#include "Main/PropertySheets/PropertySheet.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// The previewer side: sets as the processed data holds them.
class FakePBSets : public Main::PBSetSource {
public:
    QMap<int, QList<int>> sets;
    // Mutable because getPBSets(), which counts here, is const.
    mutable int lookUps = 0;

    QMap<int, QList<int>> getPBSets() const override
    {
        ++lookUps;
        return sets;
    }
    QStringList getPBSetNames() const override { return {QStringLiteral("1"), QStringLiteral("2")}; }
};

TEST(PBSetSource, LooksASetUpByItsNumberFromOne)
{
    FakePBSets source;
    // Keys count from 0 and set numbers from 1, so number 2 finds key 1 and gives 3, 4, 5.
    source.sets = {{-1, {7}}, {0, {1, 2}}, {1, {3, 4, 5}}};
    struct PBSetCase {
        int number;
        QList<int> values;
    };
    // One less than the smallest int does not fit in an int; that row demands an empty set there,
    // as for a missing number.
    const PBSetCase pbSetCases[] = {
        {1, {1, 2}},
        {2, {3, 4, 5}},
        {3, {}},
        // Number 0 looks up index -1, which only a holder with such a key answers.
        {0, {7}},
        {std::numeric_limits<int>::min(), {}},
        {std::numeric_limits<int>::max(), {}},
    };
    for (const PBSetCase& c : pbSetCases) {
        EXPECT_EQ(source.getPBSet(c.number), c.values) << c.number;
    }
    source.sets.remove(-1);
    EXPECT_TRUE(source.getPBSet(0).isEmpty());
    FakePBSets empty;
    EXPECT_TRUE(empty.getPBSet(1).isEmpty());
    // A lookup fetches the map once, even when it is empty.
    EXPECT_EQ(empty.lookUps, 1);
}

TEST(AxisDescription, CopyAndAssignmentCarryAllSixMembers)
{
    const Gui::AxisDescription original(L"Z", L"nm", 256, 12.5, -3.25, true);
    const Gui::AxisDescription copy(original);
    // Differs from the original in all six values, so a member left out of the assignment shows.
    Gui::AxisDescription assigned(L"X", L"V", 1, 0.0, 0.0, false);
    assigned = original;
    for (const Gui::AxisDescription* description : {&copy, static_cast<const Gui::AxisDescription*>(&assigned)}) {
        EXPECT_EQ(description->getName(), Base::String(L"Z"));
        EXPECT_EQ(description->getUnit(), Base::String(L"nm"));
        EXPECT_EQ(description->getSize(), 256);
        EXPECT_EQ(description->getLength(), 12.5);
        EXPECT_EQ(description->getOffset(), -3.25);
        EXPECT_TRUE(description->isTraceRev());
    }
}

TEST(AxisNumerics, RoundToIntAndAbsValue)
{
    // Halves round towards positive infinity, as floor(x + 0.5) does: -2.5 gives -2, and -0.51
    // gives floor(-0.01), which is -1.
    const std::pair<double, int32_t> rounded[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {-0.51, -1}};
    for (const auto& [x, expected] : rounded) {
        EXPECT_EQ(Base::roundToInt(x), expected) << x;
    }
    // x when x > 0, else -x: a negative zero turns positive (and a positive zero negative).
    const std::tuple<double, double, bool> magnitudes[] = {
        {-0.0, 0.0, false}, {3.0, 3.0, false}, {-3.0, 3.0, false}, {0.0, 0.0, true}};
    for (const auto& [x, expected, negativeZero] : magnitudes) {
        const double value = Base::absValue(x);
        EXPECT_EQ(value, expected) << x;
        // The comparison above treats 0.0 and -0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(value), negativeZero) << x;
    }
    // NaN > 0 is false, so the negated branch is taken, and a negated NaN is still NaN.
    EXPECT_TRUE(std::isnan(Base::absValue(std::numeric_limits<double>::quiet_NaN())));
}

class PlainSheet : public Main::PropertySheet {
public:
    using Main::PropertySheet::PropertySheet;
    void updateProperties() override { }
};

TEST(PropertySheetFlags, ShowsCorrespondingImageIsTheMiniDisplayFlag)
{
    GuiTest::application();
    PlainSheet sheet(nullptr);
    EXPECT_FALSE(sheet.showsCorrespondingImage());
    sheet.setMiniDisplayShown(true);
    EXPECT_TRUE(sheet.showsCorrespondingImage());
    sheet.setMiniDisplayShown(false);
    EXPECT_FALSE(sheet.showsCorrespondingImage());
}

}  // namespace
