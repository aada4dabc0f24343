// Thumbnails of a recording of the sample-data tool: its images, spectra, curves and atom
// manipulations, read as the program reads a folder's chains, processed and painted as the provider
// and the icon provider do. A picture of all of them goes to the build's test pictures for a
// reviewer. (The tool's volumes carry no grid table sets, so they give no slices to paint; the
// electron-spectroscopy kinds have no processor.)
#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Thumbnails/ThumbnailCreator.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Support/ReadChain.h"
#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::unique_ptr<Store::ExpResult> readChain(const std::string& firstFile)
{
    Store::LoadManager::getInstance().getBrickletReader();
    return readResultChain(firstFile);
}

// The colours of the thumbnail's inner area (inside the frame).
size_t countColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

TEST(SampleDataThumbnails, EveryKindOfARecordingGivesAThumbnailOfItsValues)
{
    GuiTest::application();
    TemporaryFolder folder;
    // Images of 128 x 128 points; curves of few enough points that their shape shows at 124 pixels.
    std::vector<std::filesystem::path> chains;
    for (const auto& recording : {std::make_pair("images", "16384"), std::make_pair("spectra,curves,atom", "96")}) {
        const std::string recorded = folder.file(recording.first);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                          {"--kinds", recording.first, "--points", recording.second, "--interims", "0",
                                           "--manifest", folder.file("manifest.txt"), recorded},
                                          ProgramOptions());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const auto& entry : std::filesystem::directory_iterator(recorded)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= 10 && name.compare(name.size() - 10, 10, "_0001.zelb") == 0) {
                chains.push_back(entry.path());
            }
        }
    }

    std::vector<QPixmap> thumbnails;
    for (const std::filesystem::path& chain : chains) {
        std::unique_ptr<Store::ExpResult> result = readChain(chain.string());
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        for (bool found = result->findFirstBricklet(&context, nullptr, &bricklet); found;
             found = result->findNextBricklet(context, &bricklet)) {
            const std::string shown = bricklet->getDisplayString().getString(false) + " of type " +
                std::to_string(bricklet->getBrickletType());
            LogCapture log;
            log.setLevel(Base::Trace, L"Main", Base::Warning);
            ProcessedBrickletData data(bricklet, nullptr, false);
            {
                const Main::BrickletDataProcessorCreator creator(&data);
                std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
                ASSERT_NE(processor, nullptr) << shown;
                processor->processBrickletData();
            }
            Main::ThumbnailCreator creator;
            const QPixmap pixmap = creator.providePixmap(&data);
            ASSERT_FALSE(pixmap.isNull()) << shown << ": " << testing::PrintToString(log.getErrlogMessages())
                                          << testing::PrintToString(log.getTraceMessages());
            const int kind = bricklet->getBrickletType();
            if (kind == Store::BrickletDescriptor::SPM2D) {
                // Drawn from varying values: far more than a frame, a background and a constant panel.
                EXPECT_GT(countColours(pixmap.toImage()), 8u) << shown;
            } else {
                // A curve over its background.
                EXPECT_GE(countColours(pixmap.toImage()), 2u) << shown;
            }
            thumbnails.push_back(pixmap);
        }
        result->findCloseBricklet(&context);
    }
    ASSERT_GE(thumbnails.size(), 10u);

    const int columns = 6;
    const int rows = (static_cast<int>(thumbnails.size()) + columns - 1) / columns;
    QImage sheet(132 * columns, 132 * rows, QImage::Format_ARGB32);
    sheet.fill(Qt::darkBlue);
    QPainter painter(&sheet);
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        painter.drawPixmap(132 * (static_cast<int>(i) % columns) + 2, 132 * (static_cast<int>(i) / columns) + 2,
                           thumbnails[i]);
    }
    painter.end();
    GuiTest::writePicture(sheet, "Thumbnails-of-sample-data");
}

}  // namespace
