// The intensity corrections: dead time of spectra and of image blocks, event size, channel
// normalisation, and the dispersion correction with channel merging.
#include "ProcessorFixture.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace ESpProcessingFixture;
using PlugIn::ESpDataProcessor;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::MatchesRegex;

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The dead-time, event-size and normalisation corrections one after another: what each combined
// correction must leave.
void correctInTurn(TestProcessor& processor, const Base::ESpDEMScanParameters& record, double eventSize,
                   const std::vector<double>& factors, std::vector<double>& values)
{
    processor.correctImageDeadTime(record, values);
    ESpDataProcessor::applyEventSizeCorrection(eventSize, values);
    ESpDataProcessor::applyNormalisationFactors(factors, record._rawCount, values);
}

TEST(ESpCorrectionsTest, DeadTimeEventSizeAndNormalisation)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<double>&)> correct;
        std::vector<double> values;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"dead time 0.001 at dwell 1",
         [](auto& v) { ESpDataProcessor::applyDeadTimeCorrection(0.001, 1.0, v); },
         {0, 500, 1000, 1200, 250},
         {0, 1000, 1000, 1200, 333}},
        {"no dead time", [](auto& v) { ESpDataProcessor::applyDeadTimeCorrection(0.0, 1.0, v); }, {500}, {500}},
        {"negative dwell time",
         [](auto& v) { ESpDataProcessor::applyDeadTimeCorrection(0.001, -1.0, v); },
         {500},
         {500}},
        {"dead time not a number",
         [](auto& v) { ESpDataProcessor::applyDeadTimeCorrection(notANumber, 1.0, v); },
         {500},
         {500}},
        {"dwell time not a number",
         [](auto& v) { ESpDataProcessor::applyDeadTimeCorrection(0.001, notANumber, v); },
         {500},
         {500}},
        {"a dead time so small that q is infinite",
         [](auto& v) { ESpDataProcessor::applyDeadTimeCorrection(1e-320, 1e300, v); },
         {500},
         {500}},
        {"event size 2 halves",
         [](auto& v) { ESpDataProcessor::applyEventSizeCorrection(2.0, v); },
         {4, 3, -2},
         {2, 1.5, -1}},
        {"event size 0 leaves", [](auto& v) { ESpDataProcessor::applyEventSizeCorrection(0.0, v); }, {4, 3}, {4, 3}},
        {"event size negative leaves", [](auto& v) { ESpDataProcessor::applyEventSizeCorrection(-2.0, v); }, {4}, {4}},
        {"normalisation by channel",
         [](auto& v) {
             ESpDataProcessor::applyNormalisationFactors({1, 2, 3}, 3, v);
         },
         {1, 1, 1, 1, 1},
         {1, 2, 3, 1, 2}},
        {"more factors than channels",
         [](auto& v) {
             ESpDataProcessor::applyNormalisationFactors({2, 3, 4}, 2, v);
         },
         {1, 1, 1},
         {2, 3, 2}},
        {"no factor, no channel count",
         [](auto& v) { ESpDataProcessor::applyNormalisationFactors({}, 0, v); },
         {7},
         {7}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<double> values = test.values;
        test.correct(values);
        EXPECT_THAT(values, ElementsAreArray(test.expected));
    }
    // The record forms take the record's fields and the processor's factors.
    FakeSession session;
    TestProcessor processor(&session);
    Base::ESpESCAScanParameters record;
    record._counterDeadTime = 0.001;
    record._dwellTime = 1.0;
    record._eventSizeCorrectionFactor = 2.0;
    record._numChannels = 2;
    processor._channelCorrections._normalisationFactors = {1.0, 10.0};
    std::vector<double> values = {500, 500, 1200, 0};
    processor.correctDeadTime(record, values);
    processor.correctEventSize(record, values);
    processor.normaliseChannels(record, values);
    EXPECT_THAT(values, ElementsAre(500, 5000, 600, 0));
}

TEST(ESpCorrectionsTest, ImageDeadTimeByBlocks)
{
    // 24 values of 500; dwell times 1 and 2 at dead time 0.001 give q 1000 and 2000, so 500 becomes
    // 1000 in a block of the first dwell time and 667 in one of the second.
    struct Case {
        const char* name;
        int layout;
        size_t points;  // multipoint positions
        std::vector<double> dwellTimes;
        size_t blockLength;
    };
    const std::vector<Case> cases = {
        {"energy first: trigger points", 1, 0, {1, 2}, 2},
        {"energy second: trigger points times x", 2, 0, {1, 2}, 6},
        {"energy third: trigger points times x times y", 3, 0, {1, 2}, 12},
        {"multipoint: x counts 1", 3, 5, {1, 2}, 4},
        {"one dwell time for every block", 1, 0, {1}, 2},
        {"one dwell time for blocks of 12", 3, 0, {2}, 12},
        {"a last block shorter than the others", 2, 0, {2, 1, 2, 1, 1}, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeSession session;
        TestProcessor processor(&session);
        processor._demScanParameters._counterDeadTime = 0.001;
        Base::ESpDEMScanParameters record;
        record._dataLayout = test.layout;
        record._rawCount = 2;
        record._axisLength1 = 3;
        record._axisLength2 = 2;
        record._pointEntries.resize(test.points);
        record._dwellTimes = test.dwellTimes;
        std::vector<double> values(test.layout == 2 && test.dwellTimes.size() == 5 ? 27 : 24, 500.0);
        std::vector<double> expected(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const double dwell = test.dwellTimes[(i / test.blockLength) % test.dwellTimes.size()];
            expected[i] = dwell == 1.0 ? 1000.0 : 667.0;
        }
        processor.correctImageDeadTime(record, values);
        EXPECT_THAT(values, ElementsAreArray(expected));
    }
    // The dead time is the processor's own; a block whose dwell time is not a number is skipped.
    FakeSession session;
    TestProcessor processor(&session);
    Base::ESpDEMScanParameters record;
    record._dataLayout = 1;
    record._rawCount = 2;
    record._counterDeadTime = 0.001;
    record._dwellTimes = {1.0, notANumber};
    std::vector<double> values(4, 500.0);
    processor.correctImageDeadTime(record, values);
    EXPECT_THAT(values, ElementsAre(500, 500, 500, 500));
    processor._demScanParameters._counterDeadTime = 0.001;
    processor.correctImageDeadTime(record, values);
    EXPECT_THAT(values, ElementsAre(1000, 1000, 500, 500));
}

// The raw counts' three corrections in one pass leave every value as the three in turn do, and
// refuse what they refuse before any value changes.
TEST(ESpCorrectionsTest, RawCountsCorrectedInOnePassAsInTurn)
{
    struct Case {
        const char* name;
        double deadTime;
        int layout;
        std::vector<double> dwellTimes;
        double eventSize;
        std::vector<double> factors;
        std::wstring refusal;
    };
    const std::vector<Case> cases = {
        {"all three, energy first", 0.001, 1, {1.0, 2.0, 1.5}, 2.0, {1.0, 0.5, 2.0}, L""},
        {"all three, energy third, a short last block", 0.001, 3, {2.0, 1.0}, 4.0, {1.5, 1.0, 0.25}, L""},
        {"dead time only, energy second", 0.001, 2, {1.0, 3.0}, 0.0, {}, L""},
        {"event size and factors, no dead time", 0.0, 1, {}, 2.0, {2.0, 3.0, 4.0, 5.0}, L""},
        {"factors only", 0.0, 1, {}, -1.0, {2.0, 3.0, 4.0}, L""},
        {"nothing to correct", 0.0, 1, {}, 0.0, {}, L""},
        {"a dwell time that is not a number", 0.001, 1, {notANumber, 1.0}, 1.0, {}, L""},
        {"too few factors, after the dead time's checks",
         0.001,
         1,
         {1.0},
         2.0,
         {1.0, 2.0},
         L"Invalid normalisation values."},
        {"no dwell time", 0.001, 1, {}, 2.0, {1.0, 2.0}, L"Invalid dwell time count."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeSession session;
        TestProcessor processor(&session);
        processor._demScanParameters._counterDeadTime = test.deadTime;
        processor._channelCorrections._eventSizeCorrectionFactor = test.eventSize;
        processor._channelCorrections._normalisationFactors = test.factors;
        Base::ESpDEMScanParameters record;
        record._dataLayout = test.layout;
        record._rawCount = 3;
        record._axisLength1 = 2;
        record._axisLength2 = 3;
        record._dwellTimes = test.dwellTimes;
        std::vector<double> values;
        for (int i = 0; i < 40; ++i) {
            values.push_back(200.0 + 37.0 * (i % 11) + 0.25 * i);
        }
        std::vector<double> inTurn = values;
        if (!test.refusal.empty()) {
            EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { processor.correctRawCounts(record, values); }),
                      test.refusal);
            EXPECT_EQ(values, inTurn);
            continue;
        }
        correctInTurn(processor, record, test.eventSize, test.factors, inTurn);
        processor.correctRawCounts(record, values);
        EXPECT_EQ(values, inTurn);
    }
}

// Long lists of counts, where the dead time of small counts is looked up rather than computed, and
// the counts taken over from the loaded contents piece by piece: every value as the three
// corrections in turn leave it, also counts beyond the look-up, at and above q, negative ones and
// values between counts, with blocks and channels that straddle the pieces.
TEST(ESpCorrectionsTest, LongCountListsCorrectedAsInTurn)
{
    struct Case {
        const char* name;
        int layout;
        int channels;
        std::vector<double> dwellTimes;
        double eventSize;
        std::vector<double> factors;
    };
    const std::vector<Case> cases = {
        {"energy first, three dwell times, three channels", 1, 3, {1.0, 2.0, 0.5}, 2.0, {1.0, 0.5, 2.0}},
        {"energy third, a block of many counts", 3, 3, {1.0, 1.5}, 0.0, {}},
        {"one dwell time that is not a number and one that is", 1, 4, {notANumber, 1.0}, 1.0, {1, 2, 3, 4}},
        {"dead time only, eight channels", 1, 8, {1.0}, -1.0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeSession session;
        TestProcessor processor(&session);
        processor._demScanParameters._counterDeadTime = 0.001;  // q is 1000 times the dwell time
        processor._channelCorrections._eventSizeCorrectionFactor = test.eventSize;
        processor._channelCorrections._normalisationFactors = test.factors;
        Base::ESpDEMScanParameters record;
        record._dataLayout = test.layout;
        record._rawCount = test.channels;
        record._axisLength1 = 700;
        record._axisLength2 = 10;
        record._dwellTimes = test.dwellTimes;
        std::vector<int> counts;
        for (int i = 0; i < 300001; ++i) {
            const int pattern = static_cast<int>((static_cast<int64_t>(i) * 7919) % 5003);
            counts.push_back(i % 97 == 0 ? -pattern : i % 89 == 0 ? 2000000000 - i : pattern);
        }
        std::vector<double> inTurn(counts.begin(), counts.end());
        correctInTurn(processor, record, test.eventSize, test.factors, inTurn);

        std::vector<double> taken = {1.0, 2.0};
        processor.assignCorrectedRawCounts(record, counts.data(), static_cast<int>(counts.size()), taken);
        EXPECT_EQ(taken, inTurn);

        std::vector<double> inPlace(counts.begin(), counts.end());
        processor.correctRawCounts(record, inPlace);
        EXPECT_EQ(inPlace, inTurn);

        // Values between counts and below zero take the computed correction.
        std::vector<double> fractions;
        for (size_t i = 0; i < 200000; ++i) {
            fractions.push_back(i % 5 == 0 ? static_cast<double>(i % 4096) + 0.5 : -0.25 * static_cast<double>(i % 7));
        }
        std::vector<double> fractionsInTurn = fractions;
        correctInTurn(processor, record, test.eventSize, test.factors, fractionsInTurn);
        processor.correctRawCounts(record, fractions);
        EXPECT_EQ(fractions, fractionsInTurn);
    }
}

// Taken over without corrections, and refused before the values change.
TEST(ESpCorrectionsTest, CountsTakenOverAsTheyAreOrRefused)
{
    FakeSession session;
    TestProcessor processor(&session);
    const std::vector<int> counts = {5, -3, 2147483647, 0};
    std::vector<double> values = {9.0};
    ESpDataProcessor::assignRawValues(counts.data(), static_cast<int>(counts.size()), values);
    EXPECT_THAT(values, ElementsAre(5.0, -3.0, 2147483647.0, 0.0));

    Base::ESpDEMScanParameters record;
    record._dataLayout = 1;
    record._rawCount = 2;
    processor._channelCorrections._eventSizeCorrectionFactor = 0.0;
    processor.assignCorrectedRawCounts(record, counts.data(), static_cast<int>(counts.size()), values);
    EXPECT_THAT(values, ElementsAre(5.0, -3.0, 2147483647.0, 0.0));

    processor._demScanParameters._counterDeadTime = 0.001;
    values = {9.0};
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] {
                  processor.assignCorrectedRawCounts(record, counts.data(), static_cast<int>(counts.size()), values);
              }),
              L"Invalid dwell time count.");
    EXPECT_THAT(values, ElementsAre(9.0));
}

// Lists of 8 MiB and more go into storage laid out for huge pages: every value is still there, taken
// over and corrected as the corrections in turn leave it, also when the storage was bigger before or
// the list ends just before, on or after a huge page. Most runs of counts are ones that the tables
// leave as they are (converted straight), some hold a count beyond the tables, a negative one or
// one that the dead time changes.
TEST(ESpCorrectionsTest, LargeListsTakenOverWhole)
{
    struct Case {
        const char* name;
        double deadTime;
        double eventSize;
        std::vector<double> factors;
    };
    const std::vector<Case> cases = {
        {"dead time that leaves small counts", 1e-8, -1.0, {}},
        {"the same, event size 2 and factors", 1e-8, 2.0, {1.0, 0.5, 2.0, 1.0, 3.0, 1.0, 1.0, 0.25}},
        {"dead time that changes the counts from about 220 on", 1e-5, 1.0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeSession session;
        TestProcessor processor(&session);
        processor._demScanParameters._counterDeadTime = test.deadTime;
        processor._channelCorrections._eventSizeCorrectionFactor = test.eventSize;
        processor._channelCorrections._normalisationFactors = test.factors;
        Base::ESpDEMScanParameters record;
        record._dataLayout = 1;
        record._rawCount = 8;
        record._dwellTimes = {1.0, 2.0, 3.0};
        std::vector<double> plain = {1.0};
        std::vector<double> corrected = {1.0};
        for (const int count : {(1 << 20) + 4093, 1 << 20, (1 << 18) * 5 - 4}) {
            SCOPED_TRACE(count);
            std::vector<int> counts(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                const int run = i / 256;
                counts[static_cast<size_t>(i)] = run % 7 == 3 && i % 256 == 200 ? (i % 3 == 0 ? 5000 : -2)
                    : run % 11 == 5 && i % 256 == 17                            ? 2000000000
                    : run % 13 == 1                                             ? 4095 - i % 300
                                                                                : (i * 31) % 97;
            }
            ESpDataProcessor::assignRawValues(counts.data(), count, plain);
            ASSERT_EQ(plain.size(), counts.size());
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), counts.begin()));

            std::vector<double> inTurn(counts.begin(), counts.end());
            correctInTurn(processor, record, test.eventSize, test.factors, inTurn);
            processor.assignCorrectedRawCounts(record, counts.data(), count, corrected);
            EXPECT_EQ(corrected, inTurn);
        }
    }
}

TEST(ESpCorrectionsTest, RefusedCountsAreTracedErrors)
{
    FakeSession session;
    TestProcessor processor(&session);
    processor._demScanParameters._counterDeadTime = 0.001;
    Base::ESpDEMScanParameters noDwell;
    noDwell._dataLayout = 1;
    noDwell._rawCount = 2;
    Base::ESpDEMScanParameters zeroBlock = noDwell;
    zeroBlock._dwellTimes = {1.0};
    zeroBlock._rawCount = 0;
    Base::ESpESCAScanParameters noChannels;
    std::vector<double> values = {1, 2, 3};
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string traced;
        std::wstring message;
    };
    const std::vector<Case> cases = {
        {"too few normalisation factors",
         [&] {
             ESpDataProcessor::applyNormalisationFactors({1, 2}, 3, values);
         },
         "Invalid normalisation value count\\.", L"Invalid normalisation values."},
        {"normalisation without channels",
         [&] {
             ESpDataProcessor::applyNormalisationFactors({1, 2}, 0, values);
         },
         "Invalid channel count value\\.", L"Invalid channel count value."},
        {"image dead time without dwell times", [&] { processor.correctImageDeadTime(noDwell, values); },
         "No dwell time for the dead-time correction\\.", L"Invalid dwell time count."},
        {"image dead time with a block length of 0", [&] { processor.correctImageDeadTime(zeroBlock, values); },
         "Invalid dead-time block length 0\\.", L"Invalid block length."},
        {"dispersion without channels", [&] { processor.correctDispersionAndMerge(noChannels, values, values); },
         "Invalid channel count value\\.", L"Invalid channel count value."},
        {"sorting without channels", [&] { PlugIn::sortResultByChannel(values, 0); }, "Invalid channel count value\\.",
         L"Invalid channel count value."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LogCapture capture;
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(test.action), test.message);
        const std::string logged = "Error: " + Base::String(test.message).getString(false);
        EXPECT_THAT(
            LogTexts::traced(capture),
            ElementsAre(MatchesRegex("Error: " + test.traced + " - line [0-9]+ in ESpDataProcessor\\.cpp"), logged));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture), ElementsAre(logged));
        EXPECT_THAT(values, ElementsAre(1, 2, 3));
    }
}

// Four channels 0.5 eV apart at pass energy 10, ten readouts 1 eV apart from 0 eV, eight output
// points from 3 eV.
Base::ESpESCAScanParameters sweepRecord()
{
    Base::ESpESCAScanParameters record;
    record._numChannels = 4;
    record._sumScanPts = 10;
    record._numOutputPts = 8;
    record._startEnergy = 3.0;
    record._scanStartEnergy = 0.0;
    record._stepEnergy = 1.0;
    record._caeCrrMode = 0;
    record._caeCrrValue = 10.0;
    return record;
}

std::vector<double> sweepValues()
{
    std::vector<double> values;
    for (int readout = 0; readout < 10; ++readout) {
        for (int channel = 0; channel < 4; ++channel) {
            values.push_back(10.0 * (readout + 1) + channel);
        }
    }
    return values;
}

TEST(ESpCorrectionsTest, DispersionCorrectionAndMergeOfASweep)
{
    FakeSession session;
    TestProcessor processor(&session);
    processor._channelCorrections._dispersionFactors = {0.0, 0.05, 0.1, 0.15};
    processor._maxDispersionFactor = 0.15;
    // Channel q of readout a lies at a + 0.5 q eV; a count at a half step goes half to each neighbour.
    // Point 0 (3 eV): 40 (channel 0 of readout 3) + 31/2 + 41/2 (channel 1 of readouts 2 and 3) + 32
    // (channel 2 of readout 2) + 23/2 + 33/2 (channel 3 of readouts 1 and 2) = 136. The last point
    // (10 eV) is never passed by every channel: it stays 0.
    const std::vector<double> expected = {136, 176, 216, 256, 296, 336, 376, 0};
    std::vector<double> merged;
    processor.correctDispersionAndMerge(sweepRecord(), sweepValues(), merged);
    EXPECT_THAT(merged, ElementsAreArray(expected));

    // Values beyond channels x readouts are not used; missing ones count 0.
    std::vector<double> longer = sweepValues();
    longer.insert(longer.end(), 8, 1e6);
    processor.correctDispersionAndMerge(sweepRecord(), longer, merged);
    EXPECT_THAT(merged, ElementsAreArray(expected));

    // The record form leaves the merged points with a count of 0.
    PlugIn::CountedValues values;
    values.values = sweepValues();
    values.count = 40;
    processor.correctDispersion(sweepRecord(), values);
    EXPECT_THAT(values.values, ElementsAreArray(expected));
    EXPECT_EQ(values.count, 0);

    // A refused correction names the corrector's text.
    Base::ESpESCAScanParameters refused = sweepRecord();
    refused._caeCrrValue = 0.0;
    EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                  [&] { processor.correctDispersionAndMerge(refused, sweepValues(), merged); }),
              L"Error when trying to do a dispersion correction. (Internal Error.)");
    EXPECT_THAT(merged, ElementsAreArray(expected));

    // A factor list longer than the channels: the corrector uses the first four, and the channels of
    // a point are merged four at a time.
    processor._channelCorrections._dispersionFactors.push_back(9.0);
    processor.correctDispersionAndMerge(sweepRecord(), sweepValues(), merged);
    EXPECT_THAT(merged, ElementsAreArray(expected));
}

TEST(ESpCorrectionsTest, DispersionBuffersBeyondTheDataCapacityAreRefused)
{
    FakeSession session;
    TestProcessor processor(&session);
    processor.setDataCapacity(40);
    processor._channelCorrections._dispersionFactors = {0.0, 0.05, 0.1, 0.15};
    struct Case {
        const char* name;
        int32_t channels;
        int32_t readouts;
        int32_t points;
    };
    const std::vector<Case> cases = {
        {"2^31 readouts", 4, 2147483647, 8},
        {"2^31 output points", 4, 10, 2147483647},
        {"negative readouts", 4, -10, 8},
        {"negative output points", 4, 10, -1},
        {"both within 32 bits, their product not", 65536, 65536, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Base::ESpESCAScanParameters record = sweepRecord();
        record._numChannels = test.channels;
        record._sumScanPts = test.readouts;
        record._numOutputPts = test.points;
        std::vector<double> merged = {5};
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>(
                      [&] { processor.correctDispersionAndMerge(record, sweepValues(), merged); }),
                  L"Invalid data size.");
        EXPECT_THAT(merged, ElementsAre(5));
    }
}

}  // namespace
