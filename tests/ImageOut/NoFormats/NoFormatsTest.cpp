// The four image plug-ins in a process whose Qt library paths hold no image-format plug-in: PNG and
// BMP, which Qt has built in, still work; TIFF and JPEG are refused with the installation error and
// nothing is written.
#include "ImageOut/ImageOutTestSupport.h"

#include "Support/GuiTestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImageWriter>
#include <QStringList>

namespace {

using ImageOutTests::ImageModule;
using ImageOutTests::LoadedRecording;

// The application with its platform plug-in loaded, then library paths that hold nothing.
void withoutImageFormats()
{
    GuiTest::application();
    static TemporaryFolder empty;
    QCoreApplication::setLibraryPaths(QStringList{QString::fromStdString(empty.path().string())});
}

TEST(ImageOutWithoutFormats, TiffAndJpegAreRefusedPngAndBmpStillWork)
{
    withoutImageFormats();
    const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    ASSERT_FALSE(formats.contains("jpg"));
    ASSERT_FALSE(formats.contains("tiff"));
    ASSERT_TRUE(formats.contains("png"));
    ASSERT_TRUE(formats.contains("bmp"));

    LoadedRecording recording("curves");
    for (const auto& refused :
         std::vector<std::pair<std::string, std::wstring>>{{"JpegOut", L"jpg"}, {"TiffOut", L"tiff"}}) {
        const ImageModule module(refused.first);
        std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
        ASSERT_NE(plugIn, nullptr);
        const std::filesystem::path target = recording.folder.path() / refused.first;
        std::filesystem::create_directories(target);
        recording.session.clearMessages();
        EXPECT_FALSE(plugIn->runExport(&recording.session, target.wstring(), nullptr));
        EXPECT_THAT(recording.session.getMessages(),
                    testing::ElementsAre(L"Installation Error: The '" + refused.second +
                                         L"' image format is not on the list of the supported image formats."));
        EXPECT_TRUE(std::filesystem::is_empty(target)) << refused.first;
    }
    for (const std::string name : {"PngOut", "BmpOut"}) {
        const ImageModule module(name);
        std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
        ASSERT_NE(plugIn, nullptr);
        const std::filesystem::path target = recording.folder.path() / name;
        std::filesystem::create_directories(target);
        recording.session.clearMessages();
        EXPECT_TRUE(plugIn->runExport(&recording.session, target.wstring(), nullptr)) << name;
        EXPECT_FALSE(std::filesystem::is_empty(target)) << name;
    }
}

}  // namespace
