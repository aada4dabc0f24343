/*
 * Checks two kinds of composed names. ElementName is a list of components split and joined at
 * dots, which can be extended at both ends and compared. DeviceName is written with colons, and
 * its short forms are completed from an instrument name given at construction, either at once or
 * later through qualify.
 */
#include "Base/Core/Exception.h"
#include "Base/Names/DeviceName.h"
#include "Base/Names/ElementName.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Base::DeviceName;
using Base::ElementName;
using Base::NameComponent;
using Base::String;

TEST(ElementNameTest, SplitsJoinsAndOrders)
{
    // Empty pieces are dropped, so the doubled and the trailing dot leave just two components.
    const ElementName stage(String(L"Stage..Axis."));
    EXPECT_EQ(stage.size(), 2);
    EXPECT_EQ(stage.getItem(0), L"Stage");
    EXPECT_EQ(stage.getItem(1), L"Axis");
    EXPECT_EQ(stage.toString(), L"Stage.Axis");
    std::wostringstream printed;
    stage.printToStream(printed);
    EXPECT_EQ(printed.str(), L"Stage.Axis");

    const ElementName empty(String(L""));
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.toString(), L"");
    // Stripping an empty name gives an empty name, while asking for its first component throws.
    EXPECT_EQ(empty.stripFirstComponent().size(), 0);
    EXPECT_THROW(empty.getFirstComponent(), Base::Exception);
    EXPECT_THROW(stage.getItem(2), Base::Exception);
    EXPECT_THROW(stage.getItem(-1), Base::Exception);

    ElementName rooted(String(L"Stage.Axis"));
    // Both calls change the object and can be chained. "X.Y" is added as one component and is not
    // split, so the size is 4 although the text shows five pieces.
    rooted.insertNameComponent(NameComponent(L"Root")).appendNameComponent(NameComponent(L"X.Y"));
    EXPECT_EQ(rooted.toString(), L"Root.Stage.Axis.X.Y");
    EXPECT_EQ(rooted.size(), 4);
    // The stripped name is a new object; the next line checks that the original kept its root.
    EXPECT_EQ(rooted.stripFirstComponent().toString(), L"Stage.Axis.X.Y");
    EXPECT_EQ(rooted.toString(), L"Root.Stage.Axis.X.Y");
    EXPECT_EQ(rooted.getFirstComponent(), NameComponent(L"Root"));
    EXPECT_EQ(static_cast<const String&>(rooted.getFirstComponent()), L"Root");

    EXPECT_TRUE(ElementName(String(L"A.b")) < ElementName(String(L"A.c")));
    // The first component decides before later ones are looked at, so B is not less than A.z
    // although b is less than z.
    EXPECT_FALSE(ElementName(String(L"B")) < ElementName(String(L"A.z")));
    EXPECT_TRUE(ElementName(String(L"A.z")) < ElementName(String(L"B")));
    const std::deque<NameComponent> parts{NameComponent(L"a"), NameComponent(L"b")};
    EXPECT_EQ(ElementName(parts).toString(), L"a.b");
}

TEST(DeviceNameTest, QualifiesShortForms)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* qualified;
        const wchar_t* parent;
    };
    // A missing instrument is taken from the constructor and a missing number becomes 1; a single
    // leading part counts as the number if it is one, as in 2:Z, and as the instrument otherwise.
    // The parent changes to Other only where all three parts are written out. An empty name and
    // one with four parts stay as they are.
    const Case cases[] = {
        {L"Z", L"Instr:1:Z", L"Instr"},       {L"2:Z", L"Instr:2:Z", L"Instr"},
        {L"Other:Z", L"Other:1:Z", L"Instr"}, {L"Other:3:Z", L"Other:3:Z", L"Other"},
        {L"::Z::", L"Instr:1:Z", L"Instr"},   {L"", L"", L"Instr"},
        {L"a:b:c:d", L"a:b:c:d", L"Instr"},
    };
    for (const Case& c : cases) {
        const DeviceName device(L"Instr", c.name);
        EXPECT_EQ(device.get(), c.qualified) << String(c.name).getString(false);
        EXPECT_EQ(device.getParentInstrument(), c.parent) << String(c.name).getString(false);
    }

    // The part after the dot belongs to neither the bare name nor the specifier.
    const DeviceName channel(L"Instr", L"Instr:1:Z.Channel");
    EXPECT_EQ(channel.getNameOnly(), L"Z");
    EXPECT_EQ(channel.getDeviceSpecifier(), L"Instr:1:Z");

    DeviceName later(L"Instr");
    EXPECT_EQ(later.get(), L"");
    EXPECT_EQ(later.getNameOnly(), L"");
    EXPECT_EQ(later.getDeviceSpecifier(), L"");
    // set stores the text as given; only qualify completes it.
    later.set(L"X");
    EXPECT_EQ(later.get(), L"X");
    later.qualify();
    EXPECT_EQ(later.get(), L"Instr:1:X");
}

}  // namespace
