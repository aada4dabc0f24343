// A bricklet's axis chain read into its layout, with the axes found by role.
#include "PlugIns/Utilities/Axes/AxisInfo.h"

#include "Support/FakeSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlugIn::AxisEntry;
using PlugIn::AxisInfo;
using Session = Kestrelle::Session;
using testing::ElementsAre;

// The seven role positions in order: channel number, energy index, curve index, kinetic, x, y, index.
std::vector<int> roles(const AxisInfo& layout)
{
    return {layout.getChannelNumberPosition(), layout.getEnergyIndexPosition(), layout.getCurveIndexPosition(),
            layout.getKineticPosition(),       layout.getXPosition(),           layout.getYPosition(),
            layout.getIndexPosition()};
}

AxisInfo layoutOf(const std::vector<std::wstring>& names)
{
    AxisInfo layout;
    for (const std::wstring& name : names) {
        layout.addAxis(AxisEntry(name, Session::AxisDescriptor(), {}));
    }
    return layout;
}

TEST(AxisInfoTest, RolesByName)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> axes;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"energy, channels, x", {L"Kinetic Energy", L"Channel number", L"X"}, {1, -1, -1, 0, 2, -1, -1}},
        {"index roles in any case", {L"ENERGY_Index", L"curve_INDEX", L"Y"}, {-1, 0, 1, -1, -1, 2, -1}},
        {"index whole only", {L"Index", L"energy_index", L"myindex", L"index2"}, {-1, 1, -1, -1, -1, -1, 0}},
        {"first matching role wins", {L"Kinetic channel number"}, {0, -1, -1, -1, -1, -1, -1}},
        {"kinetic anywhere", {L"Kinetic Energy.auger"}, {-1, -1, -1, 0, -1, -1, -1}},
        {"a later axis replaces", {L"x", L"X", L"kinetic", L"Kinetic Energy"}, {-1, -1, -1, 3, 1, -1, -1}},
        {"x and y whole only", {L"X axis", L"Scan::Y"}, {-1, -1, -1, -1, -1, -1, -1}},
        {"no axes", {}, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const AxisInfo layout = layoutOf(entry.axes);
        EXPECT_EQ(roles(layout), entry.expected);
        EXPECT_EQ(layout.getTriggerAxisName(), entry.axes.empty() ? L"" : entry.axes.front());
        EXPECT_EQ(layout.getEntries().size(), entry.axes.size());
    }
}

TEST(AxisInfoTest, AccessorsAndClear)
{
    AxisInfo layout = layoutOf({L"Kinetic Energy", L"Channel number", L"X"});
    layout.setChannelName(L"Channeltron");
    layout.setChannelUnit(L"cps");
    ASSERT_NE(layout.getFirstAxis(), nullptr);
    EXPECT_EQ(layout.getFirstAxis()->name, L"Kinetic Energy");
    EXPECT_EQ(layout.getKineticAxis(), layout.getFirstAxis());
    EXPECT_EQ(layout.getChannelNumberAxis()->name, L"Channel number");
    EXPECT_EQ(layout.getXAxis()->name, L"X");
    EXPECT_EQ(layout.getYAxis(), nullptr);
    EXPECT_EQ(layout.getIndexAxis(), nullptr);
    EXPECT_EQ(layout.getEnergyIndexAxis(), nullptr);
    EXPECT_EQ(layout.getCurveIndexAxis(), nullptr);

    // A copy is a layout of its own.
    const AxisInfo copy = layout;
    layout.clear();
    EXPECT_TRUE(layout.getEntries().empty());
    EXPECT_EQ(layout.getTriggerAxisName(), L"");
    EXPECT_EQ(roles(layout), std::vector<int>(7, -1));
    EXPECT_EQ(layout.getFirstAxis(), nullptr);
    EXPECT_EQ(layout.getKineticAxis(), nullptr);
    EXPECT_EQ(layout.getChannelName(), L"Channeltron");
    EXPECT_EQ(layout.getChannelUnit(), L"cps");
    EXPECT_EQ(copy.getXAxis()->name, L"X");
    // After clear, new axes start over.
    layout.addAxis(AxisEntry(L"Y", Session::AxisDescriptor(), {}));
    EXPECT_EQ(layout.getTriggerAxisName(), L"Y");
    EXPECT_EQ(layout.getYAxis(), layout.getFirstAxis());
}

TEST(AxisInfoTest, TheLayoutOfABricklet)
{
    FakeSession session;
    FakeSession::Bricklet bricklet;
    bricklet.channel = L"Channeltron";
    bricklet.channelUnit = L"cps";
    bricklet.triggerAxis = L"Kinetic Energy";
    bricklet.axes = FakeSession::axisChain({{L"Kinetic Energy", 250}, {L"Channel number", 128}, {L"Root", 1}});
    Session::Parameter offset;
    offset.type = 2;
    offset.value = L"0.5";
    bricklet.axisParameters[L"Kinetic Energy"] = {{L"Offset", offset}};
    void* handle = session.add(bricklet);

    const AxisInfo layout = PlugIn::getAxisInfo(handle, &session);
    EXPECT_THAT(session.getCalls(),
                ElementsAre("getTriggerAxisName", "getAxisDescriptor", "getAxisParameters", "getAxisDescriptor",
                            "getAxisParameters", "getAxisDescriptor", "getAxisParameters", "getChannelUnit",
                            "getChannelName"));
    ASSERT_EQ(layout.getEntries().size(), 3u);
    EXPECT_EQ(layout.getKineticAxis()->descriptor.valueCount, 250);
    EXPECT_EQ(layout.getKineticAxis()->parameters.at(L"Offset").value, L"0.5");
    EXPECT_EQ(layout.getChannelNumberAxis()->descriptor.valueCount, 128);
    EXPECT_EQ(layout.getChannelNumberAxis()->descriptor.triggerAxisName, L"Root");
    EXPECT_EQ(layout.getEntries()[2].name, L"Root");
    EXPECT_EQ(layout.getChannelName(), L"Channeltron");
    EXPECT_EQ(layout.getChannelUnit(), L"cps");

    // No trigger axis: no entries, the channel filled in.
    FakeSession::Bricklet none = bricklet;
    none.triggerAxis = L"";
    const AxisInfo empty = PlugIn::getAxisInfo(session.add(none), &session);
    EXPECT_TRUE(empty.getEntries().empty());
    EXPECT_EQ(roles(empty), std::vector<int>(7, -1));
    EXPECT_EQ(empty.getTriggerAxisName(), L"");
    EXPECT_EQ(empty.getChannelName(), L"Channeltron");
    EXPECT_EQ(empty.getChannelUnit(), L"cps");
}

// Chains from result files: one that comes back to an axis ends there; a long one is read whole.
TEST(AxisInfoTest, ChainsThatComeBackOrRunLong)
{
    FakeSession session;
    FakeSession::Bricklet looping;
    looping.triggerAxis = L"A";
    looping.axes = FakeSession::axisChain({{L"A", 1}, {L"B", 2}, {L"C", 3}});
    looping.axes[L"C"].triggerAxisName = L"B";
    const AxisInfo loop = PlugIn::getAxisInfo(session.add(looping), &session);
    ASSERT_EQ(loop.getEntries().size(), 3u);
    EXPECT_EQ(loop.getEntries()[2].name, L"C");

    FakeSession::Bricklet self;
    self.triggerAxis = L"X";
    self.axes[L"X"].triggerAxisName = L"X";
    EXPECT_EQ(PlugIn::getAxisInfo(session.add(self), &session).getEntries().size(), 1u);

    FakeSession::Bricklet deep;
    std::vector<std::pair<std::wstring, int>> axes;
    for (int i = 0; i < 100000; ++i) {
        axes.emplace_back(L"A" + std::to_wstring(i), -i);
    }
    deep.triggerAxis = axes.front().first;
    deep.axes = FakeSession::axisChain(axes);
    session.setRecording(false);
    const AxisInfo deepLayout = PlugIn::getAxisInfo(session.add(deep), &session);
    EXPECT_EQ(deepLayout.getEntries().size(), 100000u);
    EXPECT_EQ(deepLayout.getEntries().back().descriptor.valueCount, -99999);
}

}  // namespace
