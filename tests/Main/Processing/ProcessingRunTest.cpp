/*
 * Runs the curve and image processors on written bricklets and checks what stays behind: log
 * lines, loaded data and references. Bricklet data is counted by reference, with loadData() taking
 * one and freeData() giving one back, and hasBrickletData() tells whether it is still in memory. A
 * processor keeps its reference after processBrickletData() returns and gives it up when it is
 * destroyed or has moved on to another bricklet. The last test checks the conversion of raw to
 * physical values separately.
 */
#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"

#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using WrittenBricklets::WrittenBricklet;

// A text shorter than `start` gives false, because compare() then sees the whole text against a
// longer one.
bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

TEST(ProcessingRun, UnreadableBrickletIsLoggedAndNothingEscapes)
{
    WrittenBricklets::Spec spec = WrittenBricklets::curve(5, {1, 2, 3, 4, 5});
    // Puts the values in a file of their own, so that they can be taken away while the descriptor
    // stays usable.
    spec.dataFile = true;
    WrittenBricklet written(spec);
    Store::BrickletDescriptor* bricklet = written.descriptor();
    // If both were the same file, the rename below would remove more than the data.
    ASSERT_NE(written.brickletFile(), written.firstFile());
    const std::string aside = written.folderPath() + "/aside";
    // Makes the read fail; the file is moved and not deleted, because the end of the test needs it
    // again.
    std::filesystem::rename(written.brickletFile(), aside);

    LogCapture capture;
    capture.setLevel(Base::Trace, L"Main", Base::Error);
    ProcessedBrickletData data(bricklet, nullptr, false);
    {
        // The inner scope destroys the processor before the reference check at the end; a
        // reference it still held would spoil that count.
        Main::CurveBrickletDataProcessor processor(&data);
        // A failed read is not reported by an exception or a null result: the caller gets its own
        // object back, without data.
        EXPECT_EQ(processor.processBrickletData(), &data);
        EXPECT_FALSE(data.hasData());
    }
    const std::string file = bricklet->getFileName().getString(false);
    const std::string reload = "Failed to reload object data >" + bricklet->getDisplayString().getString(false) +
        "< from >" + bricklet->getFileSpec().getString(false) + "<";
    // The store's reader logs the read failure too; the processing's own lines follow it.
    std::vector<std::string> errors;
    for (const std::string& line : capture.getErrlogMessages()) {
        if (startsWith(line, "Failed to reload") || startsWith(line, "BrickletDataProcessor")) {
            errors.push_back(line);
        }
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], reload);
    // The processing line repeats the reload message after the file name, so one failure appears
    // as two lines, the specific one first.
    EXPECT_EQ(errors[1],
              "BrickletDataProcessor: Exception while processing bricklet data for >" + file + "< - " + reload);
    bool traced = false;
    for (const std::string& line : capture.getTraceMessages(Base::Error)) {
        // The trace line may stand anywhere among the errors, so all of them are searched.
        traced = traced || startsWith(line, "ProcessedBrickletData: Error reading bricklet data");
    }
    EXPECT_TRUE(traced);
    // The failed read's reference went with the processor: with the file back, one load and one
    // release leave the data freed.
    std::filesystem::rename(aside, written.brickletFile());
    int count = 0;
    // Takes the only reference there should be. Had the failed read left one behind, the single
    // freeData() below would not bring the count to zero and the data would stay loaded.
    EXPECT_NE(bricklet->loadData(count, true, nullptr), nullptr);
    EXPECT_TRUE(bricklet->hasBrickletData());
    bricklet->freeData(nullptr);
    EXPECT_FALSE(bricklet->hasBrickletData());
}

// Repeated runs on the same bricklet must not add up references. The test holds one of its own,
// which shows both kinds of error: a processor that releases too much frees the data too early,
// and one that releases too little keeps it after the last freeData().
TEST(ProcessingRun, KeptProcessorHoldsOneReference)
{
    WrittenBricklet written(WrittenBricklets::curve(5, {1, 2, 3, 4, 5}));
    Store::BrickletDescriptor* bricklet = written.descriptor();
    int count = 0;
    ASSERT_NE(bricklet->loadData(count, true, nullptr), nullptr);
    ProcessedBrickletData data(bricklet, nullptr, false);
    // Held by pointer so that the test can choose the moment of its destruction, while `data` is
    // still alive.
    auto processor = std::make_unique<Main::CurveBrickletDataProcessor>(&data);
    for (int run = 0; run < 3; ++run) {
        processor->processBrickletData();
        EXPECT_TRUE(data.hasData());
    }
    processor.reset();
    // Only the test's own reference is left: releasing it frees the data.
    EXPECT_TRUE(bricklet->hasBrickletData());
    bricklet->freeData(nullptr);
    EXPECT_FALSE(bricklet->hasBrickletData());
}

TEST(ProcessingRun, ReferenceIsReleasedOnTheBrickletItWasTakenOn)
{
    WrittenBricklet first(WrittenBricklets::curve(5, {1, 2, 3, 4, 5}));
    WrittenBricklet second(WrittenBricklets::curve(3, {7, 8, 9}));
    ProcessedBrickletData firstData(first.descriptor(), nullptr, false);
    ProcessedBrickletData secondData(second.descriptor(), nullptr, false);
    auto processor = std::make_unique<Main::CurveBrickletDataProcessor>(&firstData);
    processor->processBrickletData();
    // The processor still holds the reference on the first bricklet at this point. It must be
    // released on that one, although the processor now points at the second.
    processor->setProcessedBrickletData(&secondData);
    processor->processBrickletData();
    // Checked after the second run: the first bricklet's data is gone and only the second's is
    // held.
    EXPECT_FALSE(first.descriptor()->hasBrickletData());
    EXPECT_TRUE(second.descriptor()->hasBrickletData());
    // Three points, the length of the second curve, show that the run did not reuse the five of
    // the first.
    EXPECT_EQ(secondData.getPointList0().size(), 3);
    processor.reset();
    EXPECT_FALSE(second.descriptor()->hasBrickletData());
}

// A null descriptor is handled like a failed read: two log lines and the caller's object returned.
// The texts are compared by their beginnings, since the first goes on with a line number.
TEST(ProcessingRun, WithoutDescriptorNothingIsLoaded)
{
    LogCapture capture;
    ProcessedBrickletData data(nullptr, nullptr, false);
    Main::ImageBrickletDataProcessor processor(&data);
    EXPECT_EQ(processor.processBrickletData(), &data);
    const std::vector<std::string> errors = capture.getErrlogMessages();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(
        startsWith(errors[0], "BrickletDataProcessor: No bricklet description available for ><unknown>< - line "));
    EXPECT_TRUE(startsWith(errors[1],
                           "BrickletDataProcessor: Exception while processing bricklet data for ><unknown>< - "
                           "BrickletDataProcessor: No bricklet description available"));
}

// The linear function gives (raw - Offset) / Factor, so (10 - 2) / 4 = 2. The multilinear result
// of -4 agrees with (5 - 1) x (10 - 2) / (2 x -4). A factor of 0, a missing parameter or an
// unknown name returns the raw value unchanged, and names are case-sensitive, as the lower-case
// row shows.
TEST(TransferFunction, KnownFunctionsAndFallbacks)
{
    struct Case {
        const wchar_t* function;
        std::map<Base::String, double> parameters;
        double raw;
        double physical;
    };
    const Case cases[] = {
        {L"TFF_Linear1D", {{L"Offset", 2}, {L"Factor", 4}}, 10, 2},
        {L"TFF_Linear1D", {{L"Offset", 2}, {L"Factor", 0}}, 10, 10},
        {L"TFF_Linear1D", {{L"Factor", 4}}, 10, 10},
        {L"TFF_MultiLinear1D",
         {{L"Raw_1", 5}, {L"PreOffset", 1}, {L"Offset", 2}, {L"NeutralFactor", 2}, {L"PreFactor", -4}},
         10,
         -4},
        {L"TFF_MultiLinear1D",
         {{L"Raw_1", 5}, {L"PreOffset", 1}, {L"Offset", 2}, {L"NeutralFactor", 0}, {L"PreFactor", -4}},
         10,
         10},
        {L"TFF_Unknown", {{L"Factor", 4}}, 10, 10},
        {L"tff_linear1d", {{L"Offset", 2}, {L"Factor", 4}}, 10, 10},
    };
    for (const Case& c : cases) {
        Store::ChunkCCS::ChannelDescription channel;
        channel.m_transferFunctionName = c.function;
        channel.m_transferFunctionParameters = c.parameters;
        EXPECT_DOUBLE_EQ(Main::BrickletDataProcessor::toPhysicalValue(c.raw, channel), c.physical)
            << Base::String(c.function).getString(false);
    }
}

}  // namespace
