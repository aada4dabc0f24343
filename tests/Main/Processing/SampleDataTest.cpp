// Recordings of the sample-data tool, loaded as the program loads a folder's chains, processed
// bricklet by bricklet as thumbnails are.
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"

#include "Support/LogCapture.h"
#include "Support/ReadChain.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

// Reads one chain as the fixture does (on a pool thread) and hands out its result set.
std::unique_ptr<Store::ExpResult> readSampleChain(const std::string& firstFile)
{
    // The result is not used; the call is made for its effect on the load manager, and before the
    // chain is read.
    Store::LoadManager::getInstance().getBrickletReader();
    return readResultChain(firstFile);
}

TEST(SampleData, EveryImageAndCurveOfARecordingIsProcessed)
{
    TemporaryFolder folder;
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                      {"--kinds", "images,spectra,curves,atom", "--points", "64", "--interims", "1",
                                       "--edge-cases", folder.path().string()},
                                      ProgramOptions());
    // Without a finished recording the loop below would have little or nothing to check, so the
    // test ends here and shows the tool's output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int processed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // Only the first file of each chain is opened; the reader gets the rest from there. The
        // length is tested first because size() - 10 is unsigned and would wrap around for a
        // shorter name.
        if (name.size() < 10 || name.compare(name.size() - 10, 10, "_0001.zelb") != 0) {
            continue;
        }
        std::unique_ptr<Store::ExpResult> result = readSampleChain(entry.path().string());
        // State of the search: findFirstBricklet() fills it through its address,
        // findNextBricklet() goes on from it and findCloseBricklet() ends it. All three belong to
        // the same result.
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        for (bool found = result->findFirstBricklet(&context, nullptr, &bricklet); found;
             found = result->findNextBricklet(context, &bricklet)) {
            // Declared before the processor, which works on it by pointer, so that it is destroyed
            // after the processor.
            ProcessedBrickletData data(bricklet, nullptr, false);
            const Main::BrickletDataProcessorCreator creator(&data);
            // The creator hands out a plain pointer; the unique_ptr takes it over and deletes it
            // at the end of each round.
            std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
            ASSERT_NE(processor, nullptr) << bricklet->getDisplayString().getString(false);
            // Curve processors fail this cast and run as created. For images the method is set
            // explicitly, before processing, so the result does not depend on the configured
            // default.
            if (auto* image = dynamic_cast<Main::ImageBrickletDataProcessor*>(processor.get())) {
                image->setBackgroundSubtraction(Main::ImageBrickletDataProcessor::Simple);
            }
            processor->processBrickletData();
            EXPECT_TRUE(data.hasData()) << bricklet->getDisplayString().getString(false) << " of type "
                                        << bricklet->getBrickletType();
            // No list was passed to the constructor, yet the object must name at least one
            // bricklet after processing.
            EXPECT_FALSE(data.getBricklets().isEmpty());
            ++processed;
        }
        result->findCloseBricklet(&context);
    }
    // Guards against a run that passes because it found nothing: the checks above sit inside the
    // loops and would not execute on an empty folder.
    EXPECT_GT(processed, 10);
}

// With the spectrometer's parameters every electron-spectroscopy bricklet and the volume are processed
// by the processors the program gives them, without an error logged.
TEST(SampleData, SpectrometerRecordingsAreProcessedByEveryESpProcessor)
{
    TemporaryFolder folder;
    const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                      {"--kinds", "esp,volume", "--points", "512", "--interims", "1",
                                       "--esp-parameters", "on", folder.path().string()},
                                      ProgramOptions());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Collects each bricklet type once, however many bricklets or files have it, for the
    // comparison at the end.
    std::set<int> types;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 10 || name.compare(name.size() - 10, 10, "_0001.zelb") != 0) {
            continue;
        }
        std::unique_ptr<Store::ExpResult> result = readSampleChain(entry.path().string());
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        for (bool found = result->findFirstBricklet(&context, nullptr, &bricklet); found;
             found = result->findNextBricklet(context, &bricklet)) {
            const std::string shown = bricklet->getDisplayString().getString(false) + " of type " +
                std::to_string(bricklet->getBrickletType());
            SCOPED_TRACE(shown);
            // A new capture for each bricklet, so that the messages checked below belong to this
            // one alone.
            LogCapture capture;
            // Traces from Info upwards are kept as background for a failure message; they are not
            // checked themselves.
            capture.setLevel(Base::Trace, L"Main", Base::Info);
            ProcessedBrickletData data(bricklet, nullptr, false);
            const Main::BrickletDataProcessorCreator creator(&data);
            std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
            ASSERT_NE(processor, nullptr);
            std::string failure;
            // An exception is turned into text instead of ending the test, so that it is reported
            // with the log and the remaining bricklets are still processed.
            try {
                processor->processBrickletData();
            } catch (const Base::Exception& exception) {
                failure = Base::String(exception.getMessage()).getString(false);
            }
            // The messages are joined into one string, so that a single comparison with "" tests
            // for none and prints them all if there are some.
            std::string logged;
            for (const std::string& message : capture.getErrlogMessages()) {
                logged += message + " / ";
            }
            std::string traced;
            for (const std::string& message : capture.getTraceMessages()) {
                traced += message + " / ";
            }
            // Each check shows the next level of detail when it fails: the log beside the
            // exception, then the traces beside the log.
            EXPECT_EQ(failure, "") << logged;
            EXPECT_EQ(logged, "") << traced;
            EXPECT_TRUE(data.hasData());
            // Recorded after processing, whether or not the checks above held, so the final
            // comparison is about which types occurred and not about their success.
            types.insert(bricklet->getBrickletType());
        }
        result->findCloseBricklet(&context);
    }
    using Bricklet = Store::BrickletDescriptor;
    // The sets must be equal: a type the recordings no longer contain fails the test, and so does
    // a new one. Order and number of occurrences play no part.
    EXPECT_EQ(types,
              (std::set<int>{Bricklet::ESp2D, Bricklet::PathSpectroscopy, Bricklet::ESpRegion, Bricklet::VolumeCITS,
                             Bricklet::RawPathSpectroscopy, Bricklet::ESpSnapshotSequence, Bricklet::ESpImageMap}));
}

}  // namespace
