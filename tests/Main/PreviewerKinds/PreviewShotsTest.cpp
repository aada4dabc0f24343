// The tool previewshots on a sample-data folder with images, spectroscopy positions and curves: the
// pictures of the kinds shown here, checked for their axes, plot area and markers.
#include "KindFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace KindFixtures;

bool isWhite(QRgb pixel)
{
    return QColor(pixel) == QColor(Qt::white);
}

// The outline of an operation marker.
bool isMarkerGreen(QRgb pixel)
{
    return QColor(pixel) == QColor(0, 255, 0);
}

bool isBlack(QRgb pixel)
{
    return QColor(pixel) == QColor(Qt::black);
}

TEST(PreviewShotsTest, TheCurveAndImageKindsArePictured)
{
    TemporaryFolder folder;
    const std::string recorded = folder.file("recording");
    const ProgramRun recording = runProgram(SAMPLEDATA_PROGRAM,
                                            {"--kinds", "images,spectra,curves,atom,esp", "--points", "4096",
                                             "--interims", "0", "--manifest", folder.file("manifest.txt"), recorded});
    ASSERT_EQ(recording.exitCode, 0) << recording.output;
    const std::string out = folder.file("shots");
    ProgramOptions offscreen;
    offscreen.variables["QT_QPA_PLATFORM"] = "offscreen";
    const ProgramRun run = runProgram(PREVIEWSHOTS_PROGRAM, {recorded, out}, offscreen);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The curves: a black plot inside the axes' margins (53 left, 12 right, 25 top, 40 bottom) on white.
    for (const char* name : {"1D Curve", "Interferometer Curve", "Signal Over Time", "SPM Spectroscopy", "Force Curve",
                             "Atom Manipulation"}) {
        SCOPED_TRACE(name);
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromStdString(out + "/" + name + ".png"))) << run.output;
        GuiTest::writePicture(picture, std::string("previewshots ") + name);
        ASSERT_EQ(picture.size(), QSize(600, 400));
        EXPECT_EQ(countPixels(picture, QRect(0, 0, 600, 20), isWhite), 600 * 20);
        EXPECT_EQ(countPixels(picture, QRect(590, 30, 10, 320), isWhite), 10 * 320);
        EXPECT_EQ(countPixels(picture, QRect(53, 25, 535, 335), isWhite), 0);
        EXPECT_GT(countPixels(picture, QRect(53, 25, 535, 335), isBlack), 0);
        EXPECT_GT(countPixels(picture, QRect(53, 25, 535, 335), isGreen), 0);
        // The scales are drawn beside and below the plot.
        EXPECT_LT(countPixels(picture, QRect(0, 25, 50, 335), isWhite), 50 * 335);
        EXPECT_LT(countPixels(picture, QRect(53, 362, 535, 36), isWhite), 535 * 36);
    }

    // The pair of phase and amplitude: room for the partner's scale on the right (53 pixels).
    QImage pair;
    ASSERT_TRUE(pair.load(QString::fromStdString(out + "/Phase-Amplitude Curve.png"))) << run.output;
    GuiTest::writePicture(pair, "previewshots Phase-Amplitude Curve");
    ASSERT_EQ(pair.size(), QSize(600, 400));
    EXPECT_EQ(countPixels(pair, QRect(53, 25, 494, 335), isWhite), 0);
    EXPECT_LT(countPixels(pair, QRect(548, 25, 52, 335), isWhite), 52 * 335) << "the right scale";

    // The images: fitted into the square of the slot's height, a plot that is no longer white.
    for (const char* name : {"2D SPM", "2D ESp"}) {
        SCOPED_TRACE(name);
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(out + "/" + name + ".png"))) << run.output;
        GuiTest::writePicture(image, std::string("previewshots ") + name);
        ASSERT_EQ(image.size(), QSize(600, 400));
        EXPECT_EQ(countPixels(image, QRect(420, 0, 180, 400), isWhite), 180 * 400) << "right of the square";
        EXPECT_LT(countPixels(image, QRect(100, 100, 200, 200), isWhite), 100);
    }
    // The tool's own creator version links no operations to the image: no marker.
    QImage spm;
    ASSERT_TRUE(spm.load(QString::fromStdString(out + "/2D SPM.png")));
    EXPECT_EQ(countPixels(spm, spm.rect(), isMarkerGreen), 0);
}

// A recording of a newer creator version: the store links the spectra taken at the STS location
// (1.5 nm, 2 nm) to the first Z image, and its picture shows their one marker near the lower left
// corner of the 64 nm scan, a small green square and nothing else green.
TEST(PreviewShotsTest, TheSpmImageShowsTheOperationPositions)
{
    TemporaryFolder folder;
    const std::string recorded = folder.file("recording");
    const ProgramRun recording =
        runProgram(SAMPLEDATA_PROGRAM,
                   {"--kinds", "images,spectra,curves,atom", "--points", "4096", "--interims", "0", "--creator-version",
                    "2.0.0", "--manifest", folder.file("manifest.txt"), recorded});
    ASSERT_EQ(recording.exitCode, 0) << recording.output;
    const std::string out = folder.file("shots");
    ProgramOptions offscreen;
    offscreen.variables["QT_QPA_PLATFORM"] = "offscreen";
    const ProgramRun run = runProgram(PREVIEWSHOTS_PROGRAM, {recorded, out}, offscreen);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    QImage spm;
    ASSERT_TRUE(spm.load(QString::fromStdString(out + "/2D SPM.png"))) << run.output;
    GuiTest::writePicture(spm, "previewshots 2D SPM with operation positions");
    ASSERT_EQ(spm.size(), QSize(600, 400));
    QRect green;
    for (int y = 0; y < spm.height(); ++y) {
        for (int x = 0; x < spm.width(); ++x) {
            if (isMarkerGreen(spm.pixel(x, y))) {
                green |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(green.isEmpty()) << "no marker";
    EXPECT_GT(countPixels(spm, green, isMarkerGreen), 10);
    EXPECT_LE(green.width(), 20);
    EXPECT_LE(green.height(), 20);
    // Inside the image square, in its lower left part.
    EXPECT_LT(green.center().x(), 150);
    EXPECT_GT(green.center().y(), 250);
    EXPECT_LT(green.bottom(), 400);
}

// With the spectrometer's parameters the tool's electron-spectroscopy bricklets and its volume are
// pictured too: the curves black with a green trace and both scales, the images inside the square
// of the slot's height.
TEST(PreviewShotsTest, TheSpectrometerAndVolumeKindsArePictured)
{
    TemporaryFolder folder;
    const std::string recorded = folder.file("recording");
    const ProgramRun recording =
        runProgram(SAMPLEDATA_PROGRAM,
                   {"--kinds", "volume,esp", "--points", "4096", "--interims", "0", "--esp-parameters", "on",
                    "--manifest", folder.file("manifest.txt"), recorded});
    ASSERT_EQ(recording.exitCode, 0) << recording.output;
    const std::string out = folder.file("shots");
    ProgramOptions offscreen;
    offscreen.variables["QT_QPA_PLATFORM"] = "offscreen";
    const ProgramRun run = runProgram(PREVIEWSHOTS_PROGRAM, {recorded, out}, offscreen);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("skipped"), std::string::npos) << run.output;

    for (const char* name : {"ESp Region", "Path Spectroscopy", "Raw Path Spectroscopy"}) {
        SCOPED_TRACE(name);
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromStdString(out + "/" + name + ".png"))) << run.output;
        GuiTest::writePicture(picture, std::string("previewshots spectrometer ") + name);
        ASSERT_EQ(picture.size(), QSize(600, 400));
        EXPECT_EQ(countPixels(picture, QRect(53, 25, 535, 335), isWhite), 0);
        EXPECT_GT(countPixels(picture, QRect(53, 25, 535, 335), isBlack), 0);
        EXPECT_GT(countPixels(picture, QRect(53, 25, 535, 335), isGreen), 1000);
        EXPECT_LT(countPixels(picture, QRect(0, 25, 50, 335), isWhite), 50 * 335) << "the intensity scale";
        EXPECT_LT(countPixels(picture, QRect(53, 362, 535, 36), isWhite), 535 * 36) << "the energy or point scale";
    }

    // Square data fill the square of the slot's height; the map of 16 x 8 points its upper half
    // less one quarter.
    const struct {
        const char* name;
        QRect inside;
    } images[] = {{"Volume CITS", QRect(100, 100, 200, 200)},
                  {"2D ESp", QRect(100, 100, 200, 200)},
                  {"ESp Snapshot Sequence", QRect(100, 100, 200, 200)},
                  {"ESp Image Map", QRect(100, 150, 200, 80)}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromStdString(out + "/" + image.name + ".png"))) << run.output;
        GuiTest::writePicture(picture, std::string("previewshots spectrometer ") + image.name);
        ASSERT_EQ(picture.size(), QSize(600, 400));
        EXPECT_EQ(countPixels(picture, QRect(420, 0, 180, 400), isWhite), 180 * 400) << "right of the square";
        EXPECT_LT(countPixels(picture, image.inside, isWhite), image.inside.width() * image.inside.height() / 50);
    }
}

}  // namespace
