#include "BrickletBench.h"

#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Foundation/Session/Session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using BrickletBench::Bench;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

Store::ChunkCCS::AxisDescription axis(int64_t id, int64_t master, const std::wstring& name)
{
    Store::ChunkCCS::AxisDescription description;
    description.m_axisID = id;
    description.m_masterAxisID = master;
    description.m_name = name;
    description.m_scanFunctionTypeName = L"linear";
    description.m_numberOfIterations = 1;
    return description;
}

TEST(PlainAxisNameTest, StripsTheQualifierUpToTheLastSeparator)
{
    const std::vector<std::pair<std::wstring, std::wstring>> table = {{L"a::b", L"b"}, {L"x", L"x"}, {L"a::b::c", L"c"},
                                                                      {L"a::", L""},   {L"", L""},   {L"a:b", L"a:b"}};
    Kestrelle::Session session;
    for (const auto& row : table) {
        EXPECT_EQ(session.getPlainAxisName(row.first), row.second) << Base::String(row.first).getString(false);
    }
}

TEST(AxesTest, ChannelAndAxisChain)
{
    Kestrelle::Session session;
    Bench bench;
    EXPECT_EQ(session.getDimensionCount(bench.handle()), 2);
    EXPECT_EQ(session.getChannelName(bench.handle()), L"Z");
    EXPECT_EQ(session.getChannelUnit(bench.handle()), L"m");
    EXPECT_EQ(session.getTriggerAxisQualifiedName(bench.handle()), L"Scan::X");
    EXPECT_EQ(session.getTriggerAxisName(bench.handle()), L"X");
    EXPECT_EQ(session.getRootAxisQualifiedName(bench.handle()), L"Scan::Y");
    EXPECT_EQ(session.getRootAxisName(bench.handle()), L"Y");
    // The clocks alike for the plain and the whole name; an unknown axis has none.
    EXPECT_EQ(session.getAxisClocks(bench.handle(), L"X"), 100);
    EXPECT_EQ(session.getAxisClocks(bench.handle(), L"Scan::X"), 100);
    EXPECT_EQ(session.getAxisClocks(bench.handle(), L"Scan::Z"), 0);
    EXPECT_EQ(session.getAxisUnit(bench.handle(), L"X"), L"m");
    EXPECT_EQ(session.getAxisUnit(bench.handle(), L"Y"), L"");
}

TEST(AxesTest, DescriptorAnswersInTheCallersForm)
{
    Kestrelle::Session session;
    Bench bench;
    const Kestrelle::Session::AxisDescriptor plain = session.getAxisDescriptor(bench.handle(), L"X");
    EXPECT_EQ(plain.rawStart, 0);
    EXPECT_EQ(plain.rawIncrement, 2);
    // The writer spreads an image axis over its range: close to the recorded step.
    EXPECT_NEAR(plain.physicalIncrement, 1e-9, 2e-11);
    EXPECT_EQ(plain.physicalUnit, L"m");
    EXPECT_EQ(plain.valueCount, 100);
    EXPECT_FALSE(plain.triangular);
    EXPECT_EQ(plain.triggerAxisName, L"Y");
    EXPECT_EQ(session.getAxisDescriptor(bench.handle(), L"Scan::X").triggerAxisName, L"Scan::Y");
    // The root: no scan description and no master.
    const Kestrelle::Session::AxisDescriptor root = session.getAxisDescriptor(bench.handle(), L"Scan::Y");
    EXPECT_EQ(root.valueCount, 0);
    EXPECT_FALSE(root.triangular);
    EXPECT_EQ(root.triggerAxisName, L"");
    EXPECT_EQ(session.getAxisDescriptor(bench.handle(), L"Q").valueCount, 0);
}

TEST(AxesTest, OneScanValueHasNoIncrement)
{
    Store::CCSBody body = BrickletBench::imageCcs();
    body.scans[0].m_values = Store::ChunkCCS::ValueList{7, 3, 1.5, 0.25, 1, false};
    Kestrelle::Session session;
    Bench bench(body);
    const Kestrelle::Session::AxisDescriptor descriptor = session.getAxisDescriptor(bench.handle(), L"X");
    EXPECT_EQ(descriptor.valueCount, 1);
    EXPECT_EQ(descriptor.rawStart, 7);
    EXPECT_EQ(descriptor.rawIncrement, 0);
    EXPECT_DOUBLE_EQ(descriptor.physicalStart, 1.5);
    EXPECT_DOUBLE_EQ(descriptor.physicalIncrement, 0.0);
}

// Two trigger axes of one plain name in two qualifiers: in plain form the later table set wins.
TEST(AxesTest, TableSetsByTriggerName)
{
    Store::CCSBody body = BrickletBench::imageCcs();
    body.axes.push_back(axis(12, 0, L"Q::Y"));
    body.axes[0].m_tableSets = {
        Store::ChunkCCS::TableSet{11, {Store::ChunkCCS::Triplet{0, 9, 1}}},
        Store::ChunkCCS::TableSet{12, {Store::ChunkCCS::Triplet{5, 1, -2}, Store::ChunkCCS::Triplet{1, 5, 2}}}};
    Kestrelle::Session session;
    Bench bench(body);
    auto starts = [](const std::vector<Kestrelle::Session::IntervalDescriptor>& intervals) {
        std::vector<int> values;
        for (const auto& interval : intervals) {
            values.insert(values.end(), {interval.start, interval.stop, interval.step});
        }
        return values;
    };
    const auto plain = session.getAxisTableSets(bench.handle(), L"X");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_THAT(starts(plain.at(L"Y")), ElementsAre(5, 1, -2, 1, 5, 2));
    const auto qualified = session.getAxisTableSets(bench.handle(), L"Scan::X");
    ASSERT_EQ(qualified.size(), 2u);
    EXPECT_THAT(starts(qualified.at(L"Scan::Y")), ElementsAre(0, 9, 1));
    EXPECT_THAT(starts(qualified.at(L"Q::Y")), ElementsAre(5, 1, -2, 1, 5, 2));
    EXPECT_THAT(session.getAxisTableSets(bench.handle(), L"W"), IsEmpty());
}

// A master that names no axis and a cycle of masters: no root, and the walk ends.
TEST(AxesTest, RootWalkEndsWithoutRoot)
{
    Kestrelle::Session session;
    Store::CCSBody missing = BrickletBench::imageCcs();
    missing.axes[1].m_masterAxisID = 99;
    Bench missingBench(missing);
    EXPECT_EQ(session.getRootAxisQualifiedName(missingBench.handle()), L"");
    EXPECT_EQ(session.getTriggerAxisName(missingBench.handle()), L"X");

    Store::CCSBody cycle = BrickletBench::imageCcs();
    cycle.axes[1].m_masterAxisID = 10;
    Bench cycleBench(cycle);
    EXPECT_EQ(session.getRootAxisQualifiedName(cycleBench.handle()), L"");
    EXPECT_EQ(session.getRootAxisName(cycleBench.handle()), L"");

    // The channel's master is the root itself.
    Store::CCSBody direct = BrickletBench::imageCcs();
    direct.channels[0].m_masterAxisID = 11;
    Bench directBench(direct);
    EXPECT_EQ(session.getRootAxisQualifiedName(directBench.handle()), L"Scan::Y");
    EXPECT_EQ(session.getTriggerAxisQualifiedName(directBench.handle()), L"Scan::Y");
}

// The trigger and root names go through the table: an override of the plain name changes them.
TEST(AxesTest, PlainNamesThroughTheTable)
{
    class Upper : public Kestrelle::Session {
    public:
        std::wstring getPlainAxisName(std::wstring name) override { return L"<" + name + L">"; }
    };
    Upper session;
    Bench bench;
    EXPECT_EQ(session.getTriggerAxisName(bench.handle()), L"<Scan::X>");
    EXPECT_EQ(session.getRootAxisName(bench.handle()), L"<Scan::Y>");
}

TEST(AxesTest, AxisParametersByPlainOrExactName)
{
    Kestrelle::Session session;
    Bench bench;
    Store::ExpParameters parameters;
    parameters.addParameter(L"Scan::X", L"Offset", L"m", Base::Double(1e-6));
    parameters.addParameter(L"Scan::X", L"Lines", L"", Base::Integer(256));
    bench.setAxisParameters(parameters);
    const auto byPlain = session.getAxisParameters(bench.handle(), L"X");
    ASSERT_EQ(byPlain.size(), 2u);
    EXPECT_EQ(byPlain.at(L"Lines").type, 1);
    EXPECT_EQ(byPlain.at(L"Lines").value, L"256");
    EXPECT_EQ(byPlain.at(L"Offset").type, 2);
    EXPECT_EQ(byPlain.at(L"Offset").unit, L"m");
    EXPECT_EQ(session.getAxisParameters(bench.handle(), L"Scan::X").size(), 2u);
    EXPECT_EQ(session.getAxisParameter(bench.handle(), L"Scan::X", L"Lines").value, L"256");
    // The single parameter takes the exact key only.
    EXPECT_EQ(session.getAxisParameter(bench.handle(), L"X", L"Lines").type, 0);
    EXPECT_EQ(session.getAxisParameter(bench.handle(), L"Scan::X", L"Missing").value, L"");
}

// "Logical_Name" counts only when "Name" is empty, and the last matching instance wins.
TEST(AxesTest, ChannelInstanceName)
{
    Kestrelle::Session session;
    Bench bench;
    EXPECT_EQ(session.getChannelInstanceName(bench.handle()), L"");
    bench.addInstance(L"First", L"Channel", L"ZIZEdozu")->setDeploymentParameter(L"Name", L"Z");
    Store::ExperimentElementInstance* logical = bench.addInstance(L"Logical", L"Channel", L"ZIZEdozu");
    logical->setDeploymentParameter(L"Name", L"");
    logical->setDeploymentParameter(L"Logical_Name", L"Z");
    Store::ExperimentElementInstance* named = bench.addInstance(L"Named", L"Channel", L"ZIZEdozu");
    named->setDeploymentParameter(L"Name", L"I");
    named->setDeploymentParameter(L"Logical_Name", L"Z");
    bench.addInstance(L"Other", L"Channel", L"Elsewhere")->setDeploymentParameter(L"Name", L"Z");
    EXPECT_EQ(session.getChannelInstanceName(bench.handle()), L"Logical");
}

TEST(AxesTest, MissingChannelDataAndNullHandle)
{
    Kestrelle::Session session;
    Bench bench(BrickletBench::imageCcs(),
                BrickletBench::BrickletData{L"SI32", {1}, -1, ResultImage::newYear2012, 0x77});
    EXPECT_EQ(session.getDimensionCount(bench.handle()), -1);
    EXPECT_EQ(session.getTriggerAxisName(bench.handle()), L"");
    EXPECT_EQ(session.getChannelUnit(bench.handle()), L"");
    EXPECT_EQ(session.getDimensionCount(nullptr), 0);
    EXPECT_EQ(session.getRootAxisName(nullptr), L"");
    EXPECT_THAT(session.getAxisParameters(nullptr, L"X"), IsEmpty());
    EXPECT_EQ(session.getAxisDescriptor(nullptr, L"X").valueCount, 0);
}

}  // namespace
