#include "BrickletBench.h"

#include "Foundation/Session/Session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

using BrickletBench::Bench;
using BrickletBench::BrickletData;
using testing::ElementsAre;
using testing::Pair;

namespace {

Store::CCSBody withTransferFunction(const std::wstring& name, const std::map<Base::String, double>& parameters)
{
    Store::CCSBody body = BrickletBench::imageCcs();
    body.channels[0].m_transferFunctionName = name;
    body.channels[0].m_transferFunctionParameters = parameters;
    return body;
}

const std::map<Base::String, double> linear = {{L"Offset", 100.0}, {L"Factor", 2.0}};
const std::map<Base::String, double> multiLinear = {
    {L"Raw_1", 10.0}, {L"PreOffset", 2.0}, {L"Offset", 1.0}, {L"NeutralFactor", 4.0}, {L"PreFactor", 0.5}};

struct Conversion {
    const wchar_t* function;
    std::map<Base::String, double> parameters;
    bool toPhysical;
    double in;
    double out;
};

// The worked values of both transfer functions and of a channel without a known one; toRaw
// truncates toward zero and answers 0 without a function.
TEST(ValueConversionTest, ConvertsAsEachTransferFunctionSays)
{
    const std::vector<Conversion> table = {
        {L"TFF_Linear1D", linear, true, 110, 5.0},
        {L"TFF_Linear1D", linear, false, 5.0, 110},
        {L"TFF_Linear1D", linear, false, 5.2, 110},
        {L"TFF_Linear1D", linear, false, -5.2, 89},
        {L"TFF_MultiLinear1D", multiLinear, true, 3, 8.0},
        {L"TFF_MultiLinear1D", multiLinear, false, 8.0, 3},
        {L"TFF_Unknown", linear, true, -7, -7.0},
        {L"TFF_Unknown", linear, false, 3.5, 0},
        {L"", {}, true, -7, -7.0},
        {L"tff_linear1d", linear, false, 5.0, 0},
        // Missing one parameter: no conversion.
        {L"TFF_Linear1D", {{L"Offset", 100.0}}, true, 110, 110.0},
        {L"TFF_MultiLinear1D", {{L"Raw_1", 10.0}}, false, 8.0, 0},
    };
    Kestrelle::Session session;
    for (const Conversion& row : table) {
        Bench bench(withTransferFunction(row.function, row.parameters));
        SCOPED_TRACE(testing::Message() << Base::String(row.function).getString(false) << " " << row.in);
        if (row.toPhysical) {
            EXPECT_DOUBLE_EQ(session.toPhysical(static_cast<int>(row.in), bench.handle()), row.out);
        } else {
            EXPECT_EQ(session.toRaw(row.in, bench.handle()), static_cast<int>(row.out));
        }
    }
}

// A raw value beyond the int range saturates on its own side; NaN gives the no-data value.
TEST(ValueConversionTest, SaturatesAtTheIntRange)
{
    Kestrelle::Session session;
    Bench bench(withTransferFunction(L"TFF_Linear1D", {{L"Offset", 0.0}, {L"Factor", 1.0}}));
    EXPECT_EQ(session.toRaw(3e9, bench.handle()), INT_MAX);
    EXPECT_EQ(session.toRaw(2147483647.9, bench.handle()), INT_MAX);
    EXPECT_EQ(session.toRaw(-3e9, bench.handle()), INT_MIN);
    EXPECT_EQ(session.toRaw(-2147483648.9, bench.handle()), INT_MIN);
    EXPECT_EQ(session.toRaw(std::numeric_limits<double>::infinity(), bench.handle()), INT_MAX);
    EXPECT_EQ(session.toRaw(std::numeric_limits<double>::quiet_NaN(), bench.handle()), INT_MIN);
    EXPECT_EQ(session.toRaw(-2.9, bench.handle()), -2);
}

// A factor of zero divides as IEEE arithmetic does, also with the division trap unmasked.
TEST(ValueConversionTest, DivisionByZeroNeverTraps)
{
    Kestrelle::Session session;
    Bench zeroFactor(withTransferFunction(L"TFF_Linear1D", {{L"Offset", 100.0}, {L"Factor", 0.0}}));
    Bench zeroPreFactor(withTransferFunction(
        L"TFF_MultiLinear1D",
        {{L"Raw_1", 2.0}, {L"PreOffset", 2.0}, {L"Offset", 1.0}, {L"NeutralFactor", 4.0}, {L"PreFactor", 0.0}}));
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    const double above = session.toPhysical(110, zeroFactor.handle());
    const double below = session.toPhysical(90, zeroFactor.handle());
    const double none = session.toPhysical(100, zeroFactor.handle());
    const double multi = session.toPhysical(3, zeroPreFactor.handle());
    const int raw = session.toRaw(8.0, zeroPreFactor.handle());
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(above, std::numeric_limits<double>::infinity());
    EXPECT_EQ(below, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(none));
    EXPECT_TRUE(std::isnan(multi));
    EXPECT_EQ(raw, INT_MIN);
}

// Name and the function's own parameters; the caller's other entries stay.
TEST(TransferFunctionDetailsTest, FillsWithoutClearing)
{
    Kestrelle::Session session;
    Bench bench(withTransferFunction(L"TFF_Linear1D", {{L"Offset", 1.0}, {L"Factor", 2.0}, {L"Extra", 7.0}}));
    std::wstring name = L"before";
    std::map<std::wstring, double> parameters = {{L"Other", 3.0}, {L"Offset", 9.0}};
    session.getTransferFunctionDetails(bench.handle(), name, parameters);
    EXPECT_EQ(name, L"TFF_Linear1D");
    EXPECT_THAT(parameters, ElementsAre(Pair(L"Factor", 2.0), Pair(L"Offset", 1.0), Pair(L"Other", 3.0)));

    Bench incomplete(withTransferFunction(L"TFF_MultiLinear1D", {{L"Raw_1", 10.0}, {L"PreFactor", 0.5}}));
    parameters.clear();
    session.getTransferFunctionDetails(incomplete.handle(), name, parameters);
    EXPECT_EQ(name, L"TFF_MultiLinear1D");
    EXPECT_THAT(parameters, ElementsAre(Pair(L"PreFactor", 0.5), Pair(L"Raw_1", 10.0)));

    Bench unknown(withTransferFunction(L"TFF_Table", {{L"Offset", 1.0}}));
    parameters.clear();
    session.getTransferFunctionDetails(unknown.handle(), name, parameters);
    EXPECT_EQ(name, L"TFF_Table");
    EXPECT_TRUE(parameters.empty());
}

TEST(RawDataTest, ChannelRangeFollowsTheItemCode)
{
    struct Row {
        const wchar_t* code;
        int minimum;
        int maximum;
    };
    const std::vector<Row> table = {
        {L"SI32", INT_MIN, INT_MAX}, {L"SI20", -524288, 524287}, {L"SI16", -32768, 32767}, {L"UI16", -32768, 32767}};
    Kestrelle::Session session;
    for (const Row& row : table) {
        BrickletData data;
        data.itemCode = row.code;
        Bench bench(BrickletBench::imageCcs(), data);
        SCOPED_TRACE(Base::String(row.code).getString(false));
        EXPECT_EQ(session.getChannelRawMin(bench.handle()), row.minimum);
        EXPECT_EQ(session.getChannelRawMax(bench.handle()), row.maximum);
    }
}

TEST(RawDataTest, StoredRangeCountAndCapacity)
{
    Kestrelle::Session session;
    BrickletData data;
    data.items = {5, -3, 7, 0};
    data.capacity = 10;
    Bench bench(BrickletBench::imageCcs(), data);
    EXPECT_EQ(session.getRawMin(bench.handle()), -3);
    EXPECT_EQ(session.getRawMax(bench.handle()), 7);
    EXPECT_EQ(session.getBrickletDataItemCount(bench.handle()), 4);
    EXPECT_EQ(session.getBrickletDataItemCapacity(bench.handle()), 10);
    // Each range read gave its use back.
    EXPECT_FALSE(bench.chunk->hasData());

    data.items.clear();
    data.capacity = 0;
    Bench empty(BrickletBench::imageCcs(), data);
    EXPECT_EQ(session.getRawMax(empty.handle()), INT_MIN);
    EXPECT_EQ(session.getRawMin(empty.handle()), INT_MAX);
    EXPECT_EQ(session.getBrickletDataItemCount(empty.handle()), 0);
}

TEST(RawDataTest, LoadsAreCountedUntilTheLastUnload)
{
    Kestrelle::Session session;
    Bench bench;
    const int* first = nullptr;
    const int* second = nullptr;
    int firstCount = -1;
    int secondCount = -1;
    session.loadBrickletContents(bench.handle(), &first, &firstCount);
    session.loadBrickletContents(bench.handle(), &second, &secondCount);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstCount, 4);
    session.unloadBrickletContents(bench.handle());
    EXPECT_TRUE(bench.chunk->hasData());
    EXPECT_THAT(std::vector<int>(first, first + firstCount), ElementsAre(5, -3, 7, 0));
    session.unloadBrickletContents(bench.handle());
    EXPECT_FALSE(bench.chunk->hasData());
}

// Data that cannot be read: null and 0, and the unload still gives the use back, so that a later
// load of repaired data is freed by its own unload.
TEST(RawDataTest, UnreadableDataGivesNullAndKeepsTheCount)
{
    Kestrelle::Session session;
    Bench bench;
    const std::string bytes = readTextFile(bench.dataPath);
    ResultImage::ResultFile::writeBytes(bench.dataPath, bytes.substr(0, bytes.size() / 2));
    const int* data = reinterpret_cast<const int*>(&bench);
    int count = -1;
    session.loadBrickletContents(bench.handle(), &data, &count);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(session.getRawMax(bench.handle()), INT_MIN);
    session.unloadBrickletContents(bench.handle());

    ResultImage::ResultFile::writeBytes(bench.dataPath, bytes);
    session.loadBrickletContents(bench.handle(), &data, &count);
    EXPECT_EQ(count, 4);
    session.unloadBrickletContents(bench.handle());
    EXPECT_FALSE(bench.chunk->hasData());
}

// A null handle: the empty value of every result, and nothing to unload.
TEST(RawDataTest, NullHandleGivesEmptyValues)
{
    Kestrelle::Session session;
    const int* data = reinterpret_cast<const int*>(&session);
    int count = -1;
    session.loadBrickletContents(nullptr, &data, &count);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 0);
    session.unloadBrickletContents(nullptr);
    EXPECT_EQ(session.getBrickletDataItemCount(nullptr), 0);
    EXPECT_EQ(session.getBrickletDataItemCapacity(nullptr), 0);
    EXPECT_EQ(session.getChannelRawMax(nullptr), 0);
    EXPECT_EQ(session.getRawMin(nullptr), 0);
    EXPECT_EQ(session.getRawMax(nullptr), 0);
    EXPECT_DOUBLE_EQ(session.toPhysical(-7, nullptr), 0.0);
    EXPECT_EQ(session.toRaw(3.5, nullptr), 0);
    std::wstring name = L"x";
    std::map<std::wstring, double> parameters = {{L"Other", 1.0}};
    session.getTransferFunctionDetails(nullptr, name, parameters);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(parameters.size(), 1u);
}

}  // namespace
