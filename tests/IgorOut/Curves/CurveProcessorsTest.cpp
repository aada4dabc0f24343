// The signal-over-time and repeated-spectroscopy processors over a fake session that counts the loads
// of bricklet contents: every load is given back, whatever fails.
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"
#include "IgorOut/IgorOutTestSupport.h"
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Curves/Curves.h"

#include "Support/LogCapture.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <numeric>

namespace {

using IgorOutTests::CountingSession;
using testing::ElementsAreArray;

const wchar_t* const noRawData = L"No raw data available.";
const wchar_t* const sizeMismatch =
    L"Invalid curve data size. All curves of a repeated SPS do need to have the same size.";

// Curves whose members the test sets directly, in the order given.
template <class Curve> class TestCurve : public Curve {
public:
    explicit TestCurve(PlugIn::BrickletInfo* first) : Curve(first) { }
    void add(PlugIn::BrickletInfo* info) { this->append(info); }
    void removeAll() { this->m_members.clear(); }
};

class CurveProcessorsTest : public testing::Test {
protected:
    // A bricklet of the values, as one record of the curve.
    PlugIn::BrickletInfo* addSection(std::vector<int> values, int scanCycle = 1)
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_SignalOverTime;
        bricklet.scanCycle = scanCycle;
        bricklet.contents = std::move(values);
        m_records.emplace_back();
        m_records.back().setBricklet(m_session.add(bricklet));
        m_records.back().setScanCycleCount(scanCycle);
        return &m_records.back();
    }

    template <class Curve>
    std::unique_ptr<TestCurve<Curve>> makeCurve(const std::vector<PlugIn::BrickletInfo*>& records)
    {
        auto curve = std::make_unique<TestCurve<Curve>>(records.front());
        for (size_t i = 1; i < records.size(); ++i) {
            curve->add(records[i]);
        }
        return curve;
    }

    static std::vector<int> ramp(int count, int first)
    {
        std::vector<int> values(static_cast<size_t>(count));
        std::iota(values.begin(), values.end(), first);
        return values;
    }

    CountingSession m_session;
    std::deque<PlugIn::BrickletInfo> m_records;
};

TEST_F(CurveProcessorsTest, SignalOverTimeSectionsFollowEachOtherInCurveOrder)
{
    const std::vector<int> first = ramp(100, 0);
    const std::vector<int> second = ramp(100, 1000);
    const std::vector<int> third = ramp(50, 5000);
    auto curve = makeCurve<PlugIn::SignalOverTimeCurve>({addSection(first), addSection(second), addSection(third)});
    PlugIn::SOTCurveProcessor processor(&m_session, curve.get());
    processor.process();

    std::vector<double> expected(first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_THAT(processor.getData(), ElementsAreArray(expected));
    EXPECT_EQ(processor.getBricklet(), m_records.front().getBricklet());
    EXPECT_EQ(m_session.getLoadCount(), 3);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);

    // A second run starts from an empty result.
    processor.process();
    EXPECT_EQ(processor.getData().size(), 250u);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
}

TEST_F(CurveProcessorsTest, RepeatedSpectraAverageElementWiseAndOneSpectrumStaysUnchanged)
{
    struct Case {
        std::vector<std::vector<int>> spectra;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{{3, -7, 1000000}}, {3.0, -7.0, 1000000.0}},
        {{{1, 2, 4}, {2, 2, 5}, {6, 2, 0}}, {3.0, 2.0, 3.0}},
        {{{1, 0}, {0, 0}}, {0.5, 0.0}},
    };
    for (const Case& c : cases) {
        std::vector<PlugIn::BrickletInfo*> records;
        for (const auto& spectrum : c.spectra) {
            records.push_back(addSection(spectrum));
        }
        auto curve = makeCurve<PlugIn::SPSCurve>(records);
        PlugIn::SPSSpectraProcessor processor(&m_session, curve.get());
        processor.process();
        EXPECT_THAT(processor.getData(), ElementsAreArray(c.expected)) << c.spectra.size() << " spectra";
        EXPECT_EQ(m_session.getOutstandingLoads(), 0);
    }
}

TEST_F(CurveProcessorsTest, ASpectrumOfAnotherLengthFailsWhenItIsReachedAndEveryLoadIsGivenBack)
{
    auto curve =
        makeCurve<PlugIn::SPSCurve>({addSection(ramp(200, 0)), addSection(ramp(200, 0)), addSection(ramp(199, 0))});
    PlugIn::SPSSpectraProcessor processor(&m_session, curve.get());
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { processor.process(); }), sizeMismatch);
    EXPECT_EQ(m_session.getLoadCount(), 3);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
}

// A curve object without bricklets fails before the session is asked anything.
TEST_F(CurveProcessorsTest, ACurveWithoutBrickletsFailsBeforeAnySessionCall)
{
    auto sot = makeCurve<PlugIn::SignalOverTimeCurve>({addSection({1})});
    auto sps = makeCurve<PlugIn::SPSCurve>({addSection({1})});
    sot->removeAll();
    sps->removeAll();
    m_session.clearCalls();

    PlugIn::SOTCurveProcessor sotProcessor(&m_session, sot.get());
    PlugIn::SPSSpectraProcessor spsProcessor(&m_session, sps.get());
    PlugIn::SOTCurveProcessor nullProcessor(&m_session, nullptr);
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { sotProcessor.process(); }), noRawData);
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { spsProcessor.process(); }), noRawData);
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { nullProcessor.process(); }), noRawData);
    EXPECT_EQ(sotProcessor.getBricklet(), nullptr);
    EXPECT_EQ(spsProcessor.getBricklet(), nullptr);
    EXPECT_EQ(nullProcessor.getBricklet(), nullptr);
    EXPECT_EQ(sotProcessor.getScanCycleRangeText(), L"");
    EXPECT_EQ(m_session.getCallCount(), 0u);
    EXPECT_EQ(m_session.getLoadCount(), 0);
}

// A section without data is logged and thrown; what came before it stays in the result.
TEST_F(CurveProcessorsTest, ASectionWithoutDataIsLoggedThrownAndGivenBack)
{
    LogCapture log;
    auto sot = makeCurve<PlugIn::SignalOverTimeCurve>({addSection({4, 5}), addSection({}), addSection({6})});
    PlugIn::SOTCurveProcessor sotProcessor(&m_session, sot.get());
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { sotProcessor.process(); }), noRawData);
    EXPECT_THAT(sotProcessor.getData(), ElementsAreArray({4.0, 5.0}));
    EXPECT_EQ(m_session.getLoadCount(), 2);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);

    auto sps = makeCurve<PlugIn::SPSCurve>({addSection({})});
    PlugIn::SPSSpectraProcessor spsProcessor(&m_session, sps.get());
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { spsProcessor.process(); }), noRawData);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);

    const std::vector<std::string> errors = log.getErrlogMessages(Base::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "No raw data available."), 2);
}

TEST_F(CurveProcessorsTest, AFailingConversionPassesUnchangedAndItsBrickletIsGivenBack)
{
    PlugIn::BrickletInfo* good = addSection({1, 2});
    PlugIn::BrickletInfo* bad = addSection({3, 4});
    m_session.failConversion(bad->getBricklet());
    auto sot = makeCurve<PlugIn::SignalOverTimeCurve>({good, bad});
    auto sps = makeCurve<PlugIn::SPSCurve>({good, bad});
    PlugIn::SOTCurveProcessor sotProcessor(&m_session, sot.get());
    PlugIn::SPSSpectraProcessor spsProcessor(&m_session, sps.get());
    EXPECT_THROW(sotProcessor.process(), std::runtime_error);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
    EXPECT_THROW(spsProcessor.process(), std::runtime_error);
    EXPECT_EQ(m_session.getOutstandingLoads(), 0);
}

TEST(ScanCycleRangeText, RunsOfConsecutiveNumbersBecomeRangesInTheOrderGiven)
{
    struct Case {
        std::vector<int> scanCycles;
        const wchar_t* text;
    };
    const Case cases[] = {
        {{1, 2, 3, 5}, L"1-3,5"},
        {{1, 2}, L"1-2"},
        {{4}, L"4"},
        {{5, 3}, L"5,3"},
        {{1, 1}, L"1,1"},
        {{2, 3, 4, 7, 8, 10}, L"2-4,7-8,10"},
        {{3, 4, 1, 2}, L"3-4,1-2"},
        {{}, L""},
        {{2147483646, 2147483647, -2147483647 - 1}, L"2147483646-2147483647,-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlugIn::makeScanCycleRangeText(c.scanCycles), c.text) << testing::PrintToString(c.scanCycles);
    }
}

TEST_F(CurveProcessorsTest, BothProcessorsTellTheScanCyclesOfTheirCurve)
{
    auto sot = makeCurve<PlugIn::SignalOverTimeCurve>(
        {addSection({1}, 2), addSection({1}, 3), addSection({1}, 4), addSection({1}, 7), addSection({1}, 8)});
    auto sps = makeCurve<PlugIn::SPSCurve>({addSection({1}, 5), addSection({1}, 3)});
    EXPECT_EQ(PlugIn::SOTCurveProcessor(&m_session, sot.get()).getScanCycleRangeText(), L"2-4,7-8");
    EXPECT_EQ(PlugIn::SPSSpectraProcessor(&m_session, sps.get()).getScanCycleRangeText(), L"5,3");
}

}  // namespace
