// The image export through the real session: a recording of the sample-data tool with every kind of
// bricklet, exported by a plug-in on the export thread while this thread (the GUI thread) runs the
// plots; the files are read back by Qt and by python3-pil.
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Support/ExportSession.h"
#include "Support/GuiTestApplication.h"
#include "Support/PlugInInstallation.h"
#include "Support/RunProgram.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Session = Kestrelle::Session;

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ImageExportRecordingTest : public testing::Test {
protected:
    void SetUp() override
    {
        GuiTest::application();
        TestControl::clearJournal();
        std::filesystem::copy_file(IMAGES_PLUGIN, m_installation.plugInFolder() + "/Images.so");
        // Kept loaded to the end of the process, so that what it leaves for Qt to free at exit (the
        // image format plug-ins it asked for) still has its code.
        static void* const keep = ::dlopen((m_installation.plugInFolder() + "/Images.so").c_str(), RTLD_NOW);
        (void)keep;
        m_session = openExportSession();
    }

    void TearDown() override { closeExportSession(m_session); }

    // Exports the bricklets to the folder in the format, running the plots on this thread meanwhile.
    void exportImages(std::vector<void*> bricklets, const std::string& folder, const char* format)
    {
        ScopedVariable variable("KESTRELLE_TEST_IMAGE_FORMAT", format);
        TestControl::clearJournal();
        m_session->clearMessages();
        std::filesystem::create_directories(folder);
        Store::FilterDescriptor selection;
        for (auto it = bricklets.rbegin(); it != bricklets.rend(); ++it) {
            selection._selection.push_front(static_cast<Store::BrickletDescriptor*>(*it));
        }
        ASSERT_TRUE(m_session->initiateExport(L"Images", Base::String(folder, false), &selection));
        const bool done = GuiTest::processEventsUntil(
            [] {
                const std::vector<std::string> journal = TestControl::getJournal();
                return std::find(journal.begin(), journal.end(), "done") != journal.end();
            },
            std::chrono::minutes(5));
        m_session->waitForExporterTermination(L"Images");
        ASSERT_TRUE(done);
        const std::vector<std::string> journal = TestControl::getJournal();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 0);
    }

    // The bricklet's export file without extension, named as a user finds it: the data file's stem
    // (its chain file's without "_0001", with "--" run cycle "_" scan cycle), "-", the channel group
    // up to its first ".".
    std::string exportStem(void* bricklet)
    {
        const std::filesystem::path dataFile(m_session->getResultDataFileSpec(bricklet));
        std::string stem = dataFile.stem().string();
        if (dataFile.wstring() == m_session->getParentResultFileSpec(bricklet)) {
            stem = stem.substr(0, stem.size() - 5) + "--" + std::to_string(m_session->getRunCycleCount(bricklet)) +
                "_" + std::to_string(m_session->getScanCycleCount(bricklet));
        }
        const std::string group = Base::String(m_session->getChannelGroupName(bricklet)).getString(false);
        return stem + "-" + group.substr(0, group.find('.'));
    }

    // The scan directions of an image: backward with a mirrored trigger (x) axis, down with a mirrored
    // y axis.
    std::vector<std::string> directionsOf(void* bricklet)
    {
        const std::wstring x = m_session->getTriggerAxisName(bricklet);
        const std::wstring y = m_session->getRootAxisName(bricklet);
        const bool backward = m_session->getAxisDescriptor(bricklet, x).triangular;
        const bool down = y != x && m_session->getAxisDescriptor(bricklet, y).triangular;
        std::vector<std::string> directions = {"_fwd_up"};
        if (backward) {
            directions.push_back("_bwd_up");
        }
        if (down) {
            directions.push_back("_fwd_down");
        }
        if (backward && down) {
            directions.push_back("_bwd_down");
        }
        return directions;
    }

    std::set<std::string> filesIn(const std::string& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string fileOf(void* bricklet)
    {
        return Base::String(m_session->getResultDataFileSpec(bricklet)).getString(false);
    }

    std::vector<void*> allBricklets()
    {
        std::vector<void*> bricklets;
        void* context = nullptr;
        for (void* bricklet = m_session->getNextBricklet(&context, nullptr); bricklet != nullptr;
             bricklet = m_session->getNextBricklet(&context, nullptr)) {
            bricklets.push_back(bricklet);
        }
        m_session->releaseBrickletContext(&context);
        return bricklets;
    }

    PlugInInstallation m_installation;
    TemporaryFolder m_folder;
    Session* m_session = nullptr;
};

TEST_F(ImageExportRecordingTest, EveryKindOfTheToolAsPng)
{
    ProgramOptions options;
    options.keepErrors = false;
    const ProgramRun run =
        runProgram(SAMPLEDATA_PROGRAM, {"--chains", "1", "--points", "16", m_folder.file("recording")}, options);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(m_session->loadAllResultSets(Base::String(m_folder.file("recording"), false), false));
    const std::vector<void*> bricklets = allBricklets();
    std::map<int, int> kinds;
    for (void* bricklet : bricklets) {
        ++kinds[m_session->getType(bricklet)];
    }
    ASSERT_GT(kinds[Session::BTC_2DSPM], 0);

    const std::string target = m_folder.file("png");
    exportImages(bricklets, target, "png");

    // Messages: the refused kinds, and the tool's electron-spectroscopy bricklets, which carry no
    // acquisition parameters.
    int volume = 0;
    int unknown = 0;
    int workFunction = 0;
    for (const std::wstring& message : m_session->getMessages()) {
        if (message.rfind(L"Image export for Volume CITS is not supported. Cannot export >", 0) == 0) {
            ++volume;
        } else if (message.rfind(L"Image export for unknown object type is not supported. Cannot export >", 0) == 0) {
            ++unknown;
        } else if (message.rfind(L"Error when trying to export >", 0) == 0 &&
                   endsWith(Base::String(message).getString(false), "<: Parameter 'Work_Function' does not exist. ")) {
            ++workFunction;
        } else {
            ADD_FAILURE() << Base::String(message).getString(false);
        }
    }
    EXPECT_EQ(volume, kinds[Session::BTC_VolumeCITS]);
    EXPECT_GT(workFunction, 0);
    // The tool's path spectroscopy carries no multipoint marker, so nothing takes it for multipoint data.
    EXPECT_EQ(unknown, kinds[Session::BTC_PathSpectroscopy] + kinds[Session::BTC_RawPathSpectroscopy]);

    // Files: exactly one per curve and 2D ESp image, one per scan direction of an image, named after
    // their bricklets; none for the refused kinds.
    std::set<std::string> expected;
    for (void* bricklet : bricklets) {
        switch (m_session->getType(bricklet)) {
        case Session::BTC_2DSPM:
            for (const std::string& direction : directionsOf(bricklet)) {
                EXPECT_TRUE(expected.insert(exportStem(bricklet) + direction + ".png").second) << fileOf(bricklet);
            }
            break;
        case Session::BTC_SPMSpectroscopy:
        case Session::BTC_AtomManipulation:
        case Session::BTC_1DCurve:
        case Session::BTC_ForceCurve:
        case Session::BTC_PhaseAmplitudeCurve:
        case Session::BTC_SignalOverTime:
        case Session::BTC_InterferometerCurve:
        case Session::BTC_2DESp:
            EXPECT_TRUE(expected.insert(exportStem(bricklet) + ".png").second) << fileOf(bricklet);
            break;
        default: break;
        }
    }
    EXPECT_EQ(filesIn(target), expected);

    // Every file read by Qt and by python3-pil at the same size, a page shrunk along one side at most.
    std::string list;
    std::map<std::string, QSize> sizes;
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        const std::string name = entry.path().filename().string();
        const QImage image(QString::fromStdString(entry.path().string()));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_LE(image.width(), 595) << name;
        EXPECT_LE(image.height(), 595) << name;
        EXPECT_TRUE(image.width() == 595 || image.height() == 595 || image.width() == 419 || image.height() == 419 ||
                    image.width() == 400 || image.height() == 200)
            << name << " " << image.width() << "x" << image.height();
        sizes[entry.path().string()] = image.size();
        list += entry.path().string() + "\n";
    }

    const std::string listFile = m_folder.file("files.txt");
    writeTextFile(listFile, list);
    const ProgramRun pil =
        runProgram("/usr/bin/python3",
                   {"-c",
                    "import sys\nfrom PIL import Image\nfor name in open(sys.argv[1]).read().split('\\n'):\n"
                    "    if name:\n        image = Image.open(name)\n        image.load()\n"
                    "        print('%s\\t%d\\t%d' % (name, image.size[0], image.size[1]))\n",
                    listFile});
    ASSERT_EQ(pil.exitCode, 0) << pil.output;
    ASSERT_EQ(pil.lines.size(), sizes.size());
    for (const std::string& line : pil.lines) {
        const std::vector<std::string> fields = fieldsOf(line);
        ASSERT_EQ(fields.size(), 3u) << line;
        EXPECT_EQ(sizes.at(fields[0]), QSize(std::stoi(fields[1]), std::stoi(fields[2]))) << line;
    }

    // The other formats for one image each.
    std::vector<void*> image;
    for (void* bricklet : bricklets) {
        if (m_session->getType(bricklet) == Session::BTC_2DSPM && image.empty()) {
            image.push_back(bricklet);
        }
    }
    for (const char* format : {"tiff", "jpg", "bmp"}) {
        SCOPED_TRACE(format);
        const std::string folder = m_folder.file(format);
        exportImages(image, folder, format);
        EXPECT_TRUE(m_session->getMessages().empty());
        std::set<std::string> directions;
        for (const std::string& direction : directionsOf(image[0])) {
            directions.insert(exportStem(image[0]) + direction + "." + format);
        }
        EXPECT_EQ(filesIn(folder), directions);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            QImageReader reader(QString::fromStdString(entry.path().string()));
            EXPECT_FALSE(reader.read().isNull()) << entry.path() << " " << reader.errorString().toStdString();
        }
    }
}

// The tool's electron-spectroscopy kinds with their acquisition parameters: each kind gives its file
// set, or its own message where the recording lacks what its plot needs.
TEST_F(ImageExportRecordingTest, ElectronSpectroscopyKindsWithAcquisitionParameters)
{
    ProgramOptions options;
    options.keepErrors = false;
    const ProgramRun run = runProgram(
        SAMPLEDATA_PROGRAM,
        {"--chains", "1", "--points", "16", "--kinds", "esp", "--esp-parameters", "on", m_folder.file("recording")},
        options);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(m_session->loadAllResultSets(Base::String(m_folder.file("recording"), false), false));
    const std::vector<void*> bricklets = allBricklets();
    const std::string target = m_folder.file("png");
    exportImages(bricklets, target, "png");

    // The sweeps of a region are one spectrum and the repetitions of a snapshot sequence one image, each
    // named after its first bricklet.
    const auto first = [&](Session::BrickletTypeCode type) {
        void* found = nullptr;
        for (void* bricklet : bricklets) {
            if (m_session->getType(bricklet) == type &&
                (found == nullptr || m_session->getScanCycleCount(bricklet) < m_session->getScanCycleCount(found))) {
                found = bricklet;
            }
        }
        return found;
    };
    std::set<std::string> expected;
    std::multiset<std::string> messages;
    std::map<int, int> kinds;
    for (void* bricklet : bricklets) {
        const int type = m_session->getType(bricklet);
        ++kinds[type];
        const std::string stem = exportStem(bricklet);
        if (type == Session::BTC_ESpRegion && bricklet == first(Session::BTC_ESpRegion)) {
            expected.insert(stem + ".png");
        } else if (type == Session::BTC_ESpSnapshotSequence && bricklet == first(Session::BTC_ESpSnapshotSequence)) {
            // Its repetitions lie on an axis of its own name, not on a curve index.
            messages.insert("Error when trying to export >" + fileOf(bricklet) +
                            "<: No valid axis information found. ");
        } else if (type == Session::BTC_2DESp) {
            expected.insert(stem + ".png");
        } else if (type == Session::BTC_ESpImageMap) {
            // Two peak/background sets, the second without background energies: its peak alone.
            for (const char* suffix : {"_P_s1", "_B_s1", "_PmB_s1", "_PmBdB_s1", "_PmBdPpB_s1", "_P_s2"}) {
                expected.insert(stem + suffix + ".png");
            }
        } else if (type == Session::BTC_PathSpectroscopy || type == Session::BTC_RawPathSpectroscopy) {
            // Without a multipoint marker nothing takes it for multipoint data.
            messages.insert("Image export for unknown object type is not supported. Cannot export >" +
                            fileOf(bricklet) + "<.");
        }
    }
    for (const int type : {Session::BTC_ESpRegion, Session::BTC_ESpSnapshotSequence, Session::BTC_2DESp,
                           Session::BTC_ESpImageMap, Session::BTC_PathSpectroscopy, Session::BTC_RawPathSpectroscopy}) {
        EXPECT_GT(kinds[type], 0) << type;
    }
    std::multiset<std::string> reported;
    for (const std::wstring& message : m_session->getMessages()) {
        reported.insert(Base::String(message).getString(false));
    }
    EXPECT_EQ(reported, messages);
    EXPECT_EQ(filesIn(target), expected);
    for (const std::string& name : filesIn(target)) {
        EXPECT_FALSE(QImage(QString::fromStdString(target + "/" + name)).isNull()) << name;
    }
}

}  // namespace
