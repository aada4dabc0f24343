// Thumbnails of a recording of the sample-data tool, made on the export thread through the real
// session as an image export makes them: a 2-D image's four direction entries, a curve, a mirrored
// curve (the odd forward-and-back axis of --edge-cases) and a volume's quadrant picture, written into
// the build's test-pictures folder for review.
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Support/ExportSession.h"
#include "Support/PaintingTestApplication.h"
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Session = Kestrelle::Session;

std::vector<std::string> fieldsOf(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) {
        fields.push_back(field);
    }
    return fields;
}

// One bricklet's thumbnails as the exporter noted them.
struct Thumbnails {
    int type = 0;
    size_t values = 0;
    std::string size;
    std::vector<std::string> pixmaps;
    std::vector<std::string> files;
};

bool isCurveGreen(QRgb pixel)
{
    return qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60;
}

bool isCurveYellow(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 60;
}

template <class Test> int countOf(const QImage& image, const QRect& rect, Test test)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

class RecordingThumbnailsTest : public testing::Test {
protected:
    void SetUp() override
    {
        PaintingTest::application();
        TestControl::clearJournal();
        const std::string module = m_installation.plugInFolder() + "/Thumbnails.so";
        std::filesystem::copy_file(THUMBNAILS_PLUGIN, module);
        // Each copy stays loaded to the end of the process, so that what it leaves for Qt to free at
        // exit (the image format plug-in it asked for) still has its code.
        (void)::dlopen(module.c_str(), RTLD_NOW);
        m_session = openExportSession();
    }

    void TearDown() override { closeExportSession(m_session); }

    // The thumbnails of every bricklet of a recording written with the options, by channel and cycle
    // ("Z 1").
    std::map<std::string, Thumbnails> exportRecording(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments = options;
        arguments.push_back(m_folder.file("recording"));
        ProgramOptions programOptions;
        programOptions.keepErrors = false;
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments, programOptions);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(m_session->loadAllResultSets(Base::String(m_folder.file("recording"), false), false));
        const std::string output = m_folder.file("thumbnails");
        std::filesystem::create_directories(output);
        Store::FilterDescriptor selection;
        void* context = nullptr;
        for (void* bricklet = m_session->getNextBricklet(&context, nullptr); bricklet != nullptr;
             bricklet = m_session->getNextBricklet(&context, nullptr)) {
            selection._selection.push_back(static_cast<Store::BrickletDescriptor*>(bricklet));
        }
        EXPECT_TRUE(m_session->initiateExport(L"Thumbnails", Base::String(output, false), &selection));
        m_session->waitForExporterTermination(L"Thumbnails");

        std::map<std::string, Thumbnails> made;
        int number = 0;
        for (const std::string& entry : TestControl::getJournal()) {
            const std::vector<std::string> fields = fieldsOf(entry, '\t');
            if (fields.size() != 9 || fields[0] != "thumbnails") {
                ADD_FAILURE() << entry;
                ++number;
                continue;
            }
            Thumbnails& thumbnails = made[fields[3] + " " + fields[5]];
            thumbnails.type = std::stoi(fields[2]);
            thumbnails.values = std::stoul(fields[6]);
            thumbnails.size = fields[7];
            thumbnails.pixmaps = fieldsOf(fields[8], ',');
            for (size_t i = 0; i < thumbnails.pixmaps.size(); ++i) {
                thumbnails.files.push_back(output + "/" + std::to_string(number) + "-" + std::to_string(i) + ".png");
            }
            ++number;
        }
        return made;
    }

    PlugInInstallation m_installation;
    TemporaryFolder m_folder;
    Session* m_session = nullptr;
};

QImage reviewed(const Thumbnails& thumbnails, size_t index, const std::string& name)
{
    const QImage image(QString::fromStdString(thumbnails.files.at(index)));
    EXPECT_FALSE(image.isNull()) << thumbnails.files.at(index);
    PaintingTest::writePicture(image, name);
    return image;
}

TEST_F(RecordingThumbnailsTest, ImageCurvesAndVolumeOfTheRecording)
{
    const std::map<std::string, Thumbnails> made =
        exportRecording({"--kinds", "images,curves,volume", "--edge-cases", "--points", "256", "--interims", "0"});

    // A 2-D image of 16 x 16 points with equal steps, scanned forward and up only: four entries, the
    // first an 800 x 800 picture of many colours, the others null.
    const auto image = made.find("Z 1");
    ASSERT_NE(image, made.end());
    EXPECT_EQ(image->second.type, Session::BTC_2DSPM);
    EXPECT_EQ(image->second.values, 256u);
    EXPECT_EQ(image->second.size, "16x16");
    ASSERT_EQ(image->second.pixmaps, (std::vector<std::string>{"800x800", "-", "-", "-"}));
    const QImage topography = reviewed(image->second, 0, "plugin-recording-spm-fwd-up");
    std::set<QRgb> colours;
    for (int y = 0; y < topography.height(); y += 7) {
        for (int x = 0; x < topography.width(); x += 7) {
            colours.insert(topography.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_EQ(qAlpha(topography.pixel(400, 400)), 255) << "a complete image has no transparent cell";

    // A curve of one direction: green, no yellow; the odd forward-and-back sweep: both.
    for (const char* key : {"Df(t) 1", "Sweep 1"}) {
        SCOPED_TRACE(key);
        const auto curve = made.find(key);
        ASSERT_NE(curve, made.end());
        ASSERT_EQ(curve->second.pixmaps, std::vector<std::string>{"800x800"});
        const bool mirrored = std::string(key) == "Sweep 1";
        EXPECT_EQ(curve->second.values % 2, mirrored ? 1u : 0u);
        const QImage picture =
            reviewed(curve->second, 0, mirrored ? "plugin-recording-curve-mirrored" : "plugin-recording-curve");
        EXPECT_GT(countOf(picture, picture.rect(), isCurveGreen), 100);
        if (mirrored) {
            EXPECT_GT(countOf(picture, picture.rect(), isCurveYellow), 100);
        } else {
            EXPECT_EQ(countOf(picture, picture.rect(), isCurveYellow), 0);
        }
    }
}

TEST_F(RecordingThumbnailsTest, VolumeQuadrantsOfTheRecording)
{
    // The tool's volume, scanned forward and up only and without table sets: the spectrum in the
    // forward-up quadrant, no slice (no table names a position), the other quadrants empty.
    const std::map<std::string, Thumbnails> made =
        exportRecording({"--kinds", "volume", "--points", "4096", "--interims", "0"});
    const auto volume = made.find("CITS 1");
    ASSERT_NE(volume, made.end());
    EXPECT_EQ(volume->second.type, Session::BTC_VolumeCITS);
    ASSERT_EQ(volume->second.pixmaps, std::vector<std::string>{"800x800"});
    const QImage quadrants = reviewed(volume->second, 0, "plugin-recording-volume-quadrants");
    EXPECT_GT(countOf(quadrants, QRect(2, 2, 396, 396), isCurveGreen), 200) << "the forward-up spectrum";
    for (const QPoint corner : {QPoint(402, 2), QPoint(2, 402), QPoint(402, 402)}) {
        SCOPED_TRACE(corner.x() * 1000 + corner.y());
        EXPECT_EQ(countOf(quadrants, QRect(corner, QSize(396, 396)), [](QRgb pixel) { return qAlpha(pixel) != 0; }), 0);
    }
}

}  // namespace
