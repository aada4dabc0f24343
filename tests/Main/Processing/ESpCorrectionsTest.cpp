/*
 * Runs the count corrections of the spectroscopy processor one at a time on plain vectors, then
 * its channel lookup and axis searches on written bricklets. The correction tests need no
 * bricklet: they build the processor over data without a descriptor, set its fields directly and
 * let the correction change the vector in place. Failures are checked by the exception's text, the
 * captured trace and the error log. In the lookup tests the bricklet must outlive the data and the
 * processor, which point into it.
 */
#include "ESpFixtures.h"

#include "Support/LogCapture.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace ESpFixtures;

TEST(ESpCorrections, TableOfCorrections)
{
    // One row of the table. A null `thrown` means that no exception may come; a row that sets
    // `traced` must set `thrown` too, because the log check builds a string from it. `expected` is
    // compared after a throw as well, so it also fixes how far a failing correction got.
    struct Case {
        const char* name;
        std::function<void(Inspected&)> setUp;
        std::function<void(Inspected&, std::vector<double>&)> correct;
        std::vector<double> counts;
        std::vector<double> expected;
        const char* thrown;
        const char* traced;
    };
    auto deadTime = [](Inspected& p, std::vector<double>& c) { p.correctDeadTime(c); };
    auto normalise = [](Inspected& p, std::vector<double>& c) { p.normalize(c); };
    auto clear = [](Inspected& p, std::vector<double>& c) { p.clearDisabledChannels(c); };
    auto eventSize = [](Inspected& p, std::vector<double>& c) { p.correctEventSize(c); };
    // Five channels arrive centre first, then alternately left and right of it, so the sorted
    // group takes input places 3, 1, 0, 2, 4.
    auto sort = [](Inspected& p, std::vector<double>& c) { p.sortChannels(c); };
    // With a dwell time of 1 and a dead time of 0.001 the limit is 1000 counts: 500 becomes 500 /
    // (1 - 0.5) = 1000 and 100 becomes 100 / 0.9 = 111, while 1000 and 1500 stay, as their divisor
    // would be zero or negative. Factors 2 and 0.5 alternate over the values, so the first 3 gives
    // 6 and the second 1.5, rounded to 2. Doubling 2e9 leaves the 32-bit range, so the throw comes
    // after 5 became 10 and before 7 is reached.
    const Case cases[] = {
        {"dead time below and above the counter's limit",
         [](Inspected& p) { p.dwellTime = 1, p.counterDeadTime = 0.001, p.channelCount = 1; }, deadTime,
         {500, 1000, 1500, 0, 100}, {1000, 1000, 1500, 0, 111}, nullptr, nullptr},
        {"no dead time", [](Inspected& p) { p.dwellTime = 1, p.counterDeadTime = 0; }, deadTime, {500}, {500},
         nullptr, nullptr},
        {"no dwell time", [](Inspected& p) { p.dwellTime = 0, p.counterDeadTime = 0.001; }, deadTime, {500}, {500},
         nullptr, nullptr},
        {"normalisation rounds half up",
         [](Inspected& p) { p.channelCount = 2, p.normalizationFactors = {2, 0.5}; }, normalise, {3, 3, 5, 5},
         {6, 2, 10, 3}, nullptr, nullptr},
        {"normalisation without factors", [](Inspected& p) { p.channelCount = 2; }, normalise, {3, 3}, {3, 3},
         nullptr, nullptr},
        {"extra factors are ignored", [](Inspected& p) { p.channelCount = 1, p.normalizationFactors = {3, 100}; },
         normalise, {1, 2}, {3, 6}, nullptr, nullptr},
        {"too few factors", [](Inspected& p) { p.channelCount = 3, p.normalizationFactors = {2, 2}; }, normalise,
         {1, 1, 1}, {1, 1, 1}, "Invalid normalization values.", "Invalid normalization value count."},
        {"beyond 32 bits, earlier elements changed", [](Inspected& p) { p.channelCount = 1, p.normalizationFactors = {2}; },
         normalise, {5, 2e9, 7}, {10, 2e9, 7}, "Error during normalisation, result too large or too small.",
         "Error during normalisation, result too large or too small."},
        {"disabled channels cleared", [](Inspected& p) { p.channelCount = 2, p.channelFlags = {true, false}; }, clear,
         {1, 2, 3, 4, 5}, {1, 0, 3, 0, 5}, nullptr, nullptr},
        {"flag count differs from the channels",
         [](Inspected& p) { p.channelCount = 2, p.channelFlags = {true, false, false}; }, clear, {1, 2}, {1, 2},
         nullptr, nullptr},
        {"event size", [](Inspected& p) { p.eventSizeCorrectionFactor = 4; }, eventSize, {2, 8}, {0.5, 2}, nullptr,
         nullptr},
        {"no event size factor", [](Inspected& p) { p.eventSizeCorrectionFactor = 0; }, eventSize, {2, 8}, {2, 8},
         nullptr, nullptr},
        {"four channels reversed", [](Inspected& p) { p.channelCount = 4; }, sort, {0, 1, 2, 3, 4, 5, 6, 7},
         {3, 2, 1, 0, 7, 6, 5, 4}, nullptr, nullptr},
        {"five channels from the centre out, incomplete last group kept", [](Inspected& p) { p.channelCount = 5; },
         sort, {10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 30, 31}, {13, 11, 10, 12, 14, 23, 21, 20, 22, 24, 30, 31},
         nullptr, nullptr},
        {"fewer values than one group", [](Inspected& p) { p.channelCount = 5; }, sort, {1, 2, 3}, {1, 2, 3},
         nullptr, nullptr},
        {"no channels", [](Inspected& p) { p.channelCount = 0; }, sort, {1, 2, 3}, {1, 2, 3}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ProcessedBrickletData data(nullptr, nullptr, false);
        Inspected processor(&data);
        // Set after construction, so that the row's values replace whatever the constructor left
        // in these fields.
        c.setUp(processor);
        std::vector<double> counts = c.counts;
        LogCapture capture;
        std::string thrown;
        try {
            c.correct(processor, counts);
        } catch (const Base::Exception& exception) {
            thrown = exception.getMessage().getString(false);
        }
        EXPECT_EQ(counts, c.expected) << c.name;
        EXPECT_EQ(thrown, c.thrown ? c.thrown : "") << c.name;
        if (c.traced != nullptr) {
            const std::vector<std::string> traced = capture.getTraceMessages(Base::Error);
            // Ends the whole test when nothing was traced, since front() on an empty vector is
            // undefined.
            ASSERT_FALSE(traced.empty()) << c.name;
            // rfind at position 0 is a prefix test: the message must open the trace, while the
            // source line number after it is left open.
            EXPECT_EQ(traced.front().rfind(std::string(c.traced) + " - line ", 0), 0u) << traced.front();
            EXPECT_EQ(capture.getErrlogMessages(), std::vector<std::string>{c.thrown}) << c.name;
        }
    }
}

TEST(ESpCorrections, ChannelFlagsFollowTheChannelOrder)
{
    ProcessedBrickletData data(nullptr, nullptr, false);
    Inspected processor(&data);
    processor.channelCount = 5;
    // Flags move as the counts do: the enabled places 0 and 1, the centre and its left neighbour,
    // end at places 2 and 1. Flags left in acquired order would switch off the wrong channels once
    // the counts are sorted.
    std::vector<bool> flags = {true, true, false, false, false};
    processor.sortChannelFlags(flags);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true, false, false}));
}

TEST(ESpCorrections, ChannelCountAndAxisSearch)
{
    for (int channels : {1, 4, 5, 128}) {
        // The function needs its namespace here, because within this initialiser `region` already
        // names the variable.
        const Bricklet region(ESpFixtures::region(channels, 2, std::vector<int32_t>(2 * channels, 1), {}),
                              Store::BrickletDescriptor::ESpRegion);
        ProcessedBrickletData data = region.data();
        const Inspected processor(&data);
        EXPECT_EQ(processor.getChannelCount(), channels);
        ASSERT_NE(processor.getChannelNumberAxis(), nullptr);
        EXPECT_EQ(processor.getEnergyAxis(), processor.getKineticEnergyAxis());
    }
    // No "Channel number" axis: one channel.
    const Bricklet curve(Written{WrittenBricklets::curve(3, {1, 2, 3}), {}}, Store::BrickletDescriptor::ESpRegion);
    ProcessedBrickletData curveData = curve.data();
    EXPECT_EQ(Inspected(&curveData).getChannelCount(), 1);
    EXPECT_EQ(Inspected(&curveData).getChannelNumberAxis(), nullptr);

    // No channel description at all.
    Store::BrickletDescriptor empty;
    ProcessedBrickletData emptyData(&empty, nullptr, false);
    LogCapture capture;
    // The inner catch checks the text and throws again, so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        {
            try {
                Inspected(&emptyData).getChannelCount();
            } catch (const Base::Exception& exception) {
                EXPECT_EQ(exception.getMessage().getString(false), "Internal error");
                throw;
            }
        },
        Base::Exception);
    EXPECT_TRUE(anyContains(capture.getTraceMessages(Base::Error), "Unable to extract channel description - line 900 in "));

    // "Index" matches "Energy_Index" too: the last axis of the list that matches is taken.
    for (bool energyIndexFirst : {true, false}) {
        WrittenBricklets::Spec spec;
        spec.axes = {WrittenBricklets::Axis{energyIndexFirst ? L"Scan::Energy_Index" : L"Index", 2},
                     WrittenBricklets::Axis{energyIndexFirst ? L"Index" : L"Scan::Energy_Index", 2},
                     WrittenBricklets::Axis{L"Kinetic Energy", 2}};
        spec.values = std::vector<int32_t>(8, 1);
        const Bricklet bricklet(Written{spec, {}}, Store::BrickletDescriptor::ESpRegion);
        ProcessedBrickletData indexData = bricklet.data();
        const Inspected processor(&indexData);
        // The expected axis is found by walking the list without stopping at the first match; the
        // processor's answer is then compared by address, not by name.
        const Store::ChunkCCS::AxisDescription* last = nullptr;
        for (const Store::ChunkCCS::AxisDescription& axis : bricklet.descriptor()->getAxisDescriptions()) {
            if (axis.m_name.find(L"Index") != Base::String::npos) {
                last = bricklet.descriptor()->getAxisDescription(axis.m_axisID);
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(processor.getIndexAxis(), last);
        ASSERT_NE(processor.getEnergyIndexAxis(), nullptr);
        EXPECT_EQ(processor.getEnergyIndexAxis()->m_name, L"Scan::Energy_Index");
        // The energy index wins over the "Kinetic Energy" axis, which this bricklet has as well.
        EXPECT_EQ(processor.getEnergyAxis(), processor.getEnergyIndexAxis());
        // The start of "Scan::Energy_Index" is not enough for a match, although its ending "Index"
        // is.
        EXPECT_EQ(processor.findAxis(L"Scan"), nullptr);
    }
}

}  // namespace
