// The pixmap exporter over groups of the fake session with stub creators: which files it writes,
// the progress it reports, the messages of bricklets it cannot export, and what a cancel leaves.
#include "PlugIns/Utilities/Pixmaps/PixmapExporter.h"

#include "PlugInUtilities/ESpProcessing/DEMFixture.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ESpImageProcessor.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "Support/ESpExportFixtures.h"
#include "Support/FakeSession.h"
#include "Support/GuiTestApplication.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using PlugIn::BrickletInfo;
using PlugIn::PixmapExporter;
using testing::ElementsAre;
using testing::HasSubstr;

// Small, but a valid image, so the exporter can really save it and the tests can load the file
// again.
QPixmap smallPixmap()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return QPixmap::fromImage(image);
}

// The names of the files in a folder, sorted; hidden (temporary) files included.
std::vector<std::string> listFiles(const TemporaryFolder& folder)
{
    std::vector<std::string> names;
    // The iterator leaves out only the entries for the folder itself and its parent, so a
    // temporary file left behind would show up and break the counts.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is read in no particular order; the tests compare lists and need a fixed one.
    std::sort(names.begin(), names.end());
    return names;
}

// A 2D SPM bricklet of 4 x 4 values in run cycle `run`; its files are "Sample--<run>_1-Z_<direction>.png".
FakeSession::Bricklet spmImage(int run)
{
    FakeSession::Bricklet bricklet;
    bricklet.type = Kestrelle::Session::BTC_2DSPM;
    bricklet.runCycle = run;
    bricklet.scanCycle = 1;
    bricklet.channel = L"Z";
    bricklet.channelGroup = L"Z";
    bricklet.triggerAxis = L"X";
    bricklet.axes = FakeSession::axisChain({{L"X", 4}, {L"Y", 4}});
    // One value for each of the 4 x 4 clocks. Tests that want a bricklet without data clear this.
    bricklet.contents = std::vector<int>(16, 7);
    return bricklet;
}

// An export over groups the test fills, with creators that answer what the test says.
struct ExportScene {
    // The creators make pixmaps, which Qt allows only once its GUI application exists.
    ExportScene() { GuiTest::application(); }

    // Puts the bricklet into the session and returns a record for it that a test can add to any of
    // the groups. The reference stays valid for as long as the scene lives.
    BrickletInfo& addRecord(FakeSession::Bricklet bricklet)
    {
        // Type and run cycle are read first, because the bricklet is moved into the session below.
        const Kestrelle::Session::BrickletTypeCode type = bricklet.type;
        const int run = bricklet.runCycle;
        records.emplace_back();
        BrickletInfo& info = records.back();
        info.setBricklet(session.add(std::move(bricklet)));
        info.setType(type);
        info.setRunCycleCount(run);
        info.setScanCycleCount(1);
        return info;
    }

    // Makes a new exporter for each call, so a test can export the same groups twice. The creators
    // have to be set before run() and are taken as they are at that moment.
    void run(bool overwrite = true)
    {
        PixmapExporter exporter(&groups, &session, L"png", folder.path().wstring(), overwrite, &running);
        exporter.setCreators(creators);
        exporter.run();
    }

    FakeSession session;
    // A deque, because the groups keep pointers to the records: adding at its end leaves the
    // earlier ones where they are, while a vector might move them.
    std::deque<BrickletInfo> records;
    PlugIn::BrickletGroups groups;
    PixmapExporter::Creators creators;
    TemporaryFolder folder;
    // The exporter gets a pointer to this flag. A test cancels by clearing it, from within a
    // creator or from another thread.
    std::atomic<bool> running{true};
};

// A creator that ignores what it is given and returns the answer of the function. The function is
// copied into it, but whatever that captured by reference has to outlive the export.
PixmapExporter::Creator answering(std::function<std::vector<QPixmap>()> answer)
{
    return [answer](PlugIn::PixmapRequest&, const PlugIn::CountedValues&, BrickletInfo*, Kestrelle::Session*,
                    const PlugIn::PixmapSize&, PlugIn::AxisInfo*) { return answer(); };
}

TEST(PixmapExporterTest, AnEmptySelectionReportsNothing)
{
    ExportScene scene;
    scene.run();
    // Not even a progress of 0 is reported when there is nothing to export.
    EXPECT_TRUE(scene.session.getProgress().empty());
    EXPECT_TRUE(scene.session.getRecordedMessages().empty());
    EXPECT_TRUE(listFiles(scene.folder).empty());
}

// Three images: progress before each, a null pixmap skipped, and a creator with three pixmaps costs
// only its bricklet.
TEST(PixmapExporterTest, ImagesByDirectionWithProgressAndAFailedCreator)
{
    ExportScene scene;
    for (int run = 1; run <= 3; ++run) {
        scene.groups.spmImages.add(&scene.addRecord(spmImage(run)));
    }
    // The creator is called once for each bricklet, so the second call belongs to run cycle 2.
    int call = 0;
    scene.creators.imagePlot = answering([&call] {
        ++call;
        if (call == 2) {
            // Three pixmaps do not fit the four directions, so it cannot be told which is which.
            // The whole bricklet is refused, including the pixmaps that are fine.
            return std::vector<QPixmap>{smallPixmap(), smallPixmap(), smallPixmap()};
        }
        // The third slot is forward-down. It is null here, and that file is missing below for runs
        // 1 and 3.
        return std::vector<QPixmap>{smallPixmap(), smallPixmap(), QPixmap(), smallPixmap()};
    });
    scene.run();
    // The share already done, cut to whole percent: 0, 1 and 2 of 3 bricklets. The failed second
    // one counts as done, and no closing 100 is reported.
    EXPECT_THAT(scene.session.getProgress(), ElementsAre(0, 33, 66));
    EXPECT_THAT(listFiles(scene.folder),
                ElementsAre("Sample--1_1-Z_bwd_down.png", "Sample--1_1-Z_bwd_up.png", "Sample--1_1-Z_fwd_up.png",
                            "Sample--3_1-Z_bwd_down.png", "Sample--3_1-Z_bwd_up.png", "Sample--3_1-Z_fwd_up.png"));
    ASSERT_EQ(scene.session.getRecordedMessages().size(), 1u);
    EXPECT_THAT(scene.session.getRecordedMessages()[0], HasSubstr(L"Error when trying to export >"));
    EXPECT_THAT(scene.session.getRecordedMessages()[0], HasSubstr(L"<: Error creating pixmaps."));
    // What was written is a complete image.
    EXPECT_FALSE(QImage(QString::fromStdString((scene.folder.path() / "Sample--1_1-Z_fwd_up.png").string())).isNull());
}

TEST(PixmapExporterTest, RefusedAndEmptyBrickletsAreMessagesAndTheExportGoesOn)
{
    ExportScene scene;
    // Made from an ordinary image by changing only its type, so the type alone is the reason for
    // the refusal. The path bricklet below is made in the same way.
    FakeSession::Bricklet volume = spmImage(1);
    volume.type = Kestrelle::Session::BTC_VolumeCITS;
    scene.groups.volumeCitsData.add(&scene.addRecord(volume));
    FakeSession::Bricklet empty = spmImage(2);
    empty.contents.clear();
    scene.groups.spmImages.add(&scene.addRecord(empty));
    scene.groups.spmImages.add(&scene.addRecord(spmImage(3)));
    FakeSession::Bricklet path = spmImage(4);
    path.type = Kestrelle::Session::BTC_PathSpectroscopy;
    scene.groups.unsupportedBricklets.add(&scene.addRecord(path));
    // All four directions are present, so each bricklet that gets as far as the creator gives four
    // files.
    scene.creators.imagePlot = answering([] { return std::vector<QPixmap>(4, smallPixmap()); });
    scene.run();
    const std::vector<std::wstring>& messages = scene.session.getRecordedMessages();
    // The bricklet of run 3 is exported without a message, which leaves one for each of the other
    // three.
    ASSERT_EQ(messages.size(), 3u);
    // The volume data was added first, but the empty image is reported first: the order of the
    // messages follows the exporter's walk over the groups, not the order in which the test filled
    // them.
    EXPECT_THAT(messages[0], HasSubstr(L"<: No raw data available."));
    // A search from the end that may start only at position 0 finds the text just at the
    // beginning, so this checks how the message starts.
    EXPECT_EQ(messages[1].rfind(L"Image export for Volume CITS is not supported. Cannot export >", 0), 0u);
    EXPECT_EQ(messages[2].rfind(L"Image export for unknown object type is not supported. Cannot export >", 0), 0u);
    EXPECT_EQ(messages[2].back(), L'.');
    // All four belong to run 3, the bricklet that came after the empty one.
    EXPECT_EQ(listFiles(scene.folder).size(), 4u);
    // Every contents lent was given back, the refused kinds' included.
    // Every contents lent was given back (the fake session fails a load without its unload).
}

TEST(PixmapExporterTest, AnExistingFileIsKeptWithoutOverwrite)
{
    ExportScene scene;
    scene.groups.spmImages.add(&scene.addRecord(spmImage(1)));
    scene.creators.imagePlot = answering([] { return std::vector<QPixmap>(4, smallPixmap()); });
    // The second direction of four, so there are files to write before and after the one that is
    // refused.
    const std::filesystem::path existing = scene.folder.path() / "Sample--1_1-Z_bwd_up.png";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the export starts.
    std::ofstream(existing) << "mine";
    scene.run(false);
    // One refused file is one message and does not stop the others.
    ASSERT_EQ(scene.session.getRecordedMessages().size(), 1u);
    EXPECT_EQ(scene.session.getRecordedMessages()[0],
              L"Unable to create output file >" + existing.wstring() + L"<: File does already exist");
    // The three new files and the kept one. A temporary file left behind would make it five.
    EXPECT_EQ(listFiles(scene.folder).size(), 4u);
    std::ifstream kept(existing);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "mine");

    // With overwrite the file is replaced, and no temporary file stays.
    scene.session.clearMessages();
    // The same records go through a second export. Now all four files exist already and all of
    // them have to be replaced without a message.
    scene.run(true);
    EXPECT_TRUE(scene.session.getRecordedMessages().empty());
    EXPECT_EQ(listFiles(scene.folder).size(), 4u);
    // The old text was not an image, so a file that can be loaded shows that it was really
    // replaced.
    EXPECT_FALSE(QImage(QString::fromStdString(existing.string())).isNull());
}

TEST(PixmapExporterTest, AFlagClearedInACreatorSavesNothingAndEndsTheWalk)
{
    ExportScene scene;
    for (int run = 1; run <= 3; ++run) {
        scene.groups.spmImages.add(&scene.addRecord(spmImage(run)));
    }
    int calls = 0;
    scene.creators.imagePlot = answering([&] {
        ++calls;
        // Cleared while the creator is still at work. It returns four good pixmaps all the same,
        // so the exporter has to look at the flag again before it saves them.
        scene.running = false;
        return std::vector<QPixmap>(4, smallPixmap());
    });
    scene.run();
    EXPECT_EQ(calls, 1);
    // Only the first bricklet was begun; the walk ends before the next progress.
    EXPECT_THAT(scene.session.getProgress(), ElementsAre(0));
    // A cancel is not an error and leaves no message.
    EXPECT_TRUE(scene.session.getRecordedMessages().empty());
    EXPECT_TRUE(listFiles(scene.folder).empty());
}

TEST(PixmapExporterTest, AFailedSaveLeavesNoFile)
{
    ExportScene scene;
    scene.groups.spmImages.add(&scene.addRecord(spmImage(1)));
    scene.creators.imagePlot = answering([] { return std::vector<QPixmap>(4, smallPixmap()); });
    // Built here and not through the scene's run(), which always exports as png.
    PixmapExporter exporter(&scene.groups, &scene.session, L"nosuchformat", scene.folder.path().wstring(), true,
                            &scene.running);
    exporter.setCreators(scene.creators);
    exporter.run();
    // Four pixmaps could not be saved, but there is one message: the first failed save ends the
    // work on its bricklet.
    ASSERT_EQ(scene.session.getRecordedMessages().size(), 1u);
    EXPECT_THAT(scene.session.getRecordedMessages()[0], HasSubstr(L"<: Saving the image >"));
    EXPECT_THAT(scene.session.getRecordedMessages()[0], HasSubstr(L"< was not successful."));
    EXPECT_TRUE(listFiles(scene.folder).empty());
}

// Writes beyond a size fail, as on a full disk, for as long as it lives.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is set, so there is no moment at which a write beyond
    // the limit could end the program. Limit and handler belong to the whole process, so they also
    // hold for other threads and for files a test writes itself. Keep its lifetime short.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal would end the program; the write fails with EFBIG instead.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        // Only the soft limit is lowered. The hard limit stays, and with it the right of an
        // ordinary user to raise the soft one again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in the reverse order: the limit goes first, while the signal is still ignored.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the old limit and handler as soon as it was destroyed, while the other
    // object still relies on them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

// Every format: an image whose writing fails part way is reported and leaves no file, however the
// format's writer passes the failure on (some only print it).
TEST(PixmapExporterTest, AWriteThatFailsPartWayIsReportedAndLeavesNoFile)
{
    GuiTest::application();
    // The image has to stay larger than the limit in every format, and noise hardly compresses.
    // Its 120000 pixels compare with a limit of 16384 bytes, about one byte for seven pixels.
    QImage noise(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            // The factors are unsigned, so the products wrap around by rule instead of
            // overflowing, and the picture is the same in every run.
            noise.setPixel(x, y, static_cast<QRgb>((x * 7919u + y * 104729u) * 2654435761u));
        }
    }
    const QPixmap large = QPixmap::fromImage(noise);
    for (const wchar_t* format : {L"png", L"tiff", L"bmp", L"jpg"}) {
        SCOPED_TRACE(std::wstring(format));
        ExportScene scene;
        scene.groups.spmImages.add(&scene.addRecord(spmImage(1)));
        // A single direction, so that there is exactly one save and one message for each format.
        scene.creators.imagePlot = answering([large] {
            return std::vector<QPixmap>{large, QPixmap(), QPixmap(), QPixmap()};
        });
        PixmapExporter exporter(&scene.groups, &scene.session, format, scene.folder.path().wstring(), true,
                                &scene.running);
        exporter.setCreators(scene.creators);
        {
            // In force only during the export. It ends with this block, before the checks below
            // list files or print anything.
            const FileSizeLimit limit(16 * 1024);
            exporter.run();
        }
        ASSERT_EQ(scene.session.getRecordedMessages().size(), 1u);
        EXPECT_THAT(scene.session.getRecordedMessages()[0], HasSubstr(L"< was not successful."));
        // On failure the names that stayed are printed, which tells a partly written result from a
        // forgotten temporary file.
        EXPECT_TRUE(listFiles(scene.folder).empty()) << ::testing::PrintToString(listFiles(scene.folder));
    }
}

// --- Electron-spectroscopy images and multipoint data through their processors ------------------------

struct Noted {
    // One entry for each call of the creator, in the order of the calls. "-" stands for a call
    // whose kinetic axis is missing or carries no Current_Energy.
    std::vector<std::wstring> currentEnergies;
    // Runs in step with the energies: the same index in both belongs to the same call.
    std::vector<int> parameterIndices;
};

// A creator that writes down what it was asked to draw and answers with one small pixmap, so the
// files are still written. It keeps a reference, so the Noted object has to outlive the export.
PixmapExporter::Creator noting(Noted& noted)
{
    return [&noted](PlugIn::PixmapRequest& request, const PlugIn::CountedValues&, BrickletInfo*, Kestrelle::Session*,
                    const PlugIn::PixmapSize&, PlugIn::AxisInfo* axes) {
        noted.parameterIndices.push_back(request.getParameterIndex());
        const PlugIn::AxisEntry* kinetic = axes->getKineticAxis();
        std::wstring current = L"-";
        // Both checks are needed before the value is read: the axis may be absent, and at() throws
        // when the parameter is.
        if (kinetic != nullptr && kinetic->parameters.count(L"Current_Energy") != 0) {
            current = kinetic->parameters.at(L"Current_Energy").value;
        }
        noted.currentEnergies.push_back(current);
        return std::vector<QPixmap>{smallPixmap()};
    };
}

// SEM/SAM data of 2 x 2 pixels with only a peak for each set, so there are as many energies as
// sets. Tests that want backgrounds replace the spectroscopy parameters, and some the number of
// energies too.
DEMFixture::Shape imageShape(int sets)
{
    DEMFixture::Shape shape;
    shape.type = Kestrelle::Session::BTC_ESpSEMSAM;
    shape.technique = L"aes";
    shape.x = 2;
    shape.y = 2;
    shape.energies = sets;
    std::vector<DEMFixture::Texts> parts;
    for (int s = 0; s < sets; ++s) {
        // The sets are counted from 0 here, while the file names count them from 1.
        parts.push_back(DEMFixture::setParameters(s, false, false));
    }
    shape.spectroscopy = DEMFixture::joined(parts);
    return shape;
}

// Cuts the common start and the ending off each file name, so that the tests compare only what
// tells the files apart. The names come back sorted by the whole name.
std::vector<std::string> suffixesOf(const TemporaryFolder& folder, const std::string& stem)
{
    std::vector<std::string> suffixes;
    for (const std::string& name : listFiles(folder)) {
        EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
        // The 4 are the characters of ".png". "Sample--0_0-_P_s1.png" has 21 characters and the
        // stem 12, so 21 - 12 - 4 = 5 are left: "_P_s1".
        suffixes.push_back(name.substr(stem.size(), name.size() - stem.size() - 4));
    }
    return suffixes;
}

TEST(PixmapExporterTest, SetNumbersArePaddedToTheSetCount)
{
    struct Case {
        int sets;
        std::vector<std::string> first;  // the suffixes of the peak files, in name order
    };
    // Ten sets are the edge: the width follows from the largest number below the count, 9, so it
    // is 1, and "_P_s10" sorts before "_P_s2". Twelve sets need two digits, and then the order of
    // the names is also that of the sets.
    const std::vector<Case> cases = {
        {1, {"_P_s1"}},
        {10, {"_P_s1", "_P_s10", "_P_s2", "_P_s3", "_P_s4", "_P_s5", "_P_s6", "_P_s7", "_P_s8", "_P_s9"}},
        {12,
         {"_P_s01", "_P_s02", "_P_s03", "_P_s04", "_P_s05", "_P_s06", "_P_s07", "_P_s08", "_P_s09", "_P_s10", "_P_s11",
          "_P_s12"}},
    };
    GuiTest::application();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.sets);
        DEMFixture::Scenario scenario(imageShape(entry.sets));
        PlugIn::BrickletGroups groups;
        groups.espImages.add(scenario.info);
        Noted noted;
        PixmapExporter::Creators creators;
        creators.espImage = noting(noted);
        TemporaryFolder folder;
        std::atomic<bool> running{true};
        PixmapExporter exporter(&groups, &scenario.session, L"png", folder.path().wstring(), true, &running);
        exporter.setCreators(creators);
        exporter.run();
        EXPECT_TRUE(scenario.session.getRecordedMessages().empty());
        // Only the peak files are compared, so the test does not depend on other kinds that may be
        // written for the same data.
        std::vector<std::string> peaks;
        for (const std::string& suffix : suffixesOf(folder, "Sample--0_0-")) {
            if (suffix.rfind("_P_s", 0) == 0) {
                peaks.push_back(suffix);
            }
        }
        EXPECT_EQ(peaks, entry.first);
    }
}

TEST(PixmapExporterTest, PeakBackgroundMultipointNotesTheCurrentEnergy)
{
    GuiTest::application();
    DEMFixture::Shape shape = imageShape(3);
    // Three sets, each with a peak and one background, so that differences and ratios can be
    // formed as well.
    shape.spectroscopy =
        DEMFixture::joined({DEMFixture::setParameters(0, true, false), DEMFixture::setParameters(1, true, false),
                            DEMFixture::setParameters(2, true, false)});
    shape.type = Kestrelle::Session::BTC_PathSpectroscopy;
    shape.x = 2;
    shape.marker = DEMFixture::pointMarker(2);
    DEMFixture::Scenario scenario(shape);
    PlugIn::BrickletGroups groups;
    groups.pbMultiPoints.add(scenario.info);
    Noted noted;
    PixmapExporter::Creators creators;
    creators.spectrum = noting(noted);
    TemporaryFolder folder;
    std::atomic<bool> running{true};
    PixmapExporter exporter(&groups, &scenario.session, L"png", folder.path().wstring(), true, &running);
    exporter.setCreators(creators);
    exporter.run();
    // Each message becomes a failure with its own text, which says more than a wrong count would.
    for (const std::wstring& message : scenario.session.getRecordedMessages()) {
        ADD_FAILURE() << Base::String(message).getString(false);
    }
    ASSERT_FALSE(noted.currentEnergies.empty());
    // The entry is made of the set number, counted from 0, and the kind. The export starts with
    // the peak of the first set.
    EXPECT_EQ(noted.currentEnergies.front(), L"0_P");
    // The last set and a derived kind: neither the sets nor the kinds end after the first.
    EXPECT_NE(std::find(noted.currentEnergies.begin(), noted.currentEnergies.end(), L"2_PmBdB"),
              noted.currentEnergies.end());
    // Every call has to show -1, which means no single set was chosen. In raw path spectroscopy,
    // tested next, the index names the set instead.
    EXPECT_EQ(std::count(noted.parameterIndices.begin(), noted.parameterIndices.end(), -1),
              static_cast<long>(noted.parameterIndices.size()));
}

TEST(PixmapExporterTest, RawPathSpectroscopyNamesSetsAndPoints)
{
    GuiTest::application();
    DEMFixture::Shape shape = imageShape(3);
    shape.type = Kestrelle::Session::BTC_RawPathSpectroscopy;
    // A peak and two backgrounds per set.
    shape.energies = 9;
    // Twelve points are numbered 0 to 11, so their numbers need two digits.
    shape.x = 12;
    shape.marker = DEMFixture::pointMarker(12);
    std::vector<DEMFixture::Texts> parts;
    for (int s = 0; s < 3; ++s) {
        parts.push_back(DEMFixture::setParameters(s, true, true));
    }
    shape.spectroscopy = DEMFixture::joined(parts);
    DEMFixture::Scenario scenario(shape);
    PlugIn::BrickletGroups groups;
    groups.pbMultiPoints.add(scenario.info);
    Noted noted;
    PixmapExporter::Creators creators;
    creators.spectrum = noting(noted);
    TemporaryFolder folder;
    std::atomic<bool> running{true};
    PixmapExporter exporter(&groups, &scenario.session, L"png", folder.path().wstring(), true, &running);
    exporter.setCreators(creators);
    exporter.run();
    for (const std::wstring& message : scenario.session.getRecordedMessages()) {
        ADD_FAILURE() << Base::String(message).getString(false);
    }
    const std::vector<std::string> suffixes = suffixesOf(folder, "Sample--0_0-");
    // 3 sets x 3 kinds x 12 points, one file for each spectrum: 108.
    ASSERT_EQ(suffixes.size(), 3u * 3u * 12u);
    const std::set<std::string> all(suffixes.begin(), suffixes.end());
    // Sets count from 1 and points from 0, each padded to its own width: three sets need one
    // digit, twelve points two. The blank before "_p" is part of the name.
    EXPECT_EQ(all.count("_P_s1 _p00"), 1u);
    EXPECT_EQ(all.count("_B2_s3 _p11"), 1u);
    EXPECT_EQ(all.count("_B1_s2 _p07"), 1u);
    // The set number of the suffix becomes the parameter index, counted from 0.
    ASSERT_EQ(noted.parameterIndices.size(), 108u);
    // The calls fit an order in which the three kinds of a set follow each other and the sets come
    // one after another: calls 0 to 2 are the first set, 3 to 5 the second and 6 to 8 the third.
    EXPECT_EQ(noted.parameterIndices[0], 0);
    EXPECT_EQ(noted.parameterIndices[3], 1);
    EXPECT_EQ(noted.parameterIndices[8], 2);
}

}  // namespace

namespace {

// Spectra: progress weighed by bricklets, and the kinetic axis of single sweep spectra starting at
// the scan's start energy while the spectra of a multipoint set keep theirs.
TEST(PixmapExporterTest, SpectraProgressAndTheKineticStart)
{
    GuiTest::application();
    PixmapExporter::Creators creators;
    std::vector<double> starts;
    creators.spectrum = [&starts](PlugIn::PixmapRequest&, const PlugIn::CountedValues&, BrickletInfo*,
                                  Kestrelle::Session*, const PlugIn::PixmapSize&, PlugIn::AxisInfo* axes) {
        // Notes where the energy axis starts that is about to be drawn; -1 stands for a missing
        // one. The list is shared by both exports of this test.
        starts.push_back(axes->getKineticAxis() == nullptr ? -1.0 : axes->getKineticAxis()->descriptor.physicalStart);
        return std::vector<QPixmap>{smallPixmap()};
    };
    creators.espImage = answering([] { return std::vector<QPixmap>{smallPixmap()}; });
    TemporaryFolder folder;
    std::atomic<bool> running{true};
    {
        ESpExport::SpectraUnit unit(ESpExport::sweepShape(L"C 1s", false),
                                    std::vector<ESpExport::Contents>{
                                        ESpExport::sweepCounts(1), ESpExport::sweepCounts(2), ESpExport::sweepCounts(3),
                                        ESpExport::sweepCounts(4), ESpExport::sweepCounts(5)});
        PlugIn::BrickletGroups groups;
        for (BrickletInfo& record : unit.records.records) {
            // Added one by one, but sweeps that belong together are gathered into one spectrum, as
            // the count of 1 below shows.
            groups.sweepSpectras.add(&record);
        }
        BrickletInfo& image = unit.records.add(unit.session, FakeSession::Bricklet(), 2, L"", L"aes");
        image.setType(Kestrelle::Session::BTC_ESpSEMSAM);
        groups.espImages.add(&image);
        ASSERT_EQ(groups.sweepSpectras.size(), 1u);

        PixmapExporter exporter(&groups, &unit.session, L"png", folder.path().wstring(), true, &running);
        exporter.setCreators(creators);
        exporter.run();
        // There are two things to export but six bricklets: the spectrum counts for its five
        // sweeps. After it 5 of 6 are done, 83.3 percent, reported as 83. Counted by things it
        // would be 50.
        EXPECT_THAT(unit.session.getProgress(), ElementsAre(0, 83));
        // The expected start is computed anew from the same sweeps and not written down as a
        // number, so the test does not depend on the values of the fixture.
        PlugIn::ESpSweepSpectraProcessor processor(&unit.session, &groups.sweepSpectras[0]);
        processor.process();
        ASSERT_EQ(starts.size(), 1u);
        // Compared exactly: the same computation over the same data has to give the same number.
        EXPECT_EQ(starts[0], processor.getScanParameters()._startEnergy);
    }

    // The same sweeps as points of a multipoint set keep the layout's start.
    std::unique_ptr<ESpExport::MultiPointUnit> set = ESpExport::multiPointSet(L"C 1s", false, 2);
    PlugIn::BrickletGroups setGroups;
    for (BrickletInfo& record : set->records.records) {
        setGroups.sweepMultiPointSets.add(&record);
    }
    // The creator goes on appending to this list, so the start noted in the first export has to
    // go.
    starts.clear();
    PixmapExporter setExporter(&setGroups, &set->session, L"png", folder.path().wstring(), true, &running);
    setExporter.setCreators(creators);
    setExporter.run();
    // One spectrum for each of the two points.
    ASSERT_EQ(starts.size(), 2u);
    PlugIn::ESpSweepSpectraProcessor first(&set->session, setGroups.sweepMultiPointSets[0].getSpectra(0));
    first.process();
    // The expected start comes from the processor's axes here, not from its scan parameters as for
    // the single sweep spectrum above.
    EXPECT_EQ(starts[0], first.getAxisInfo().getKineticAxis()->descriptor.physicalStart);
}

// A set without a valid dwell time: no peak, background or difference file for it and one message;
// its ratios and the other sets are written.
TEST(PixmapExporterTest, AnInvalidDwellTimeCostsItsSetsScaledKinds)
{
    GuiTest::application();
    DEMFixture::Shape shape = imageShape(2);
    DEMFixture::Texts sets =
        DEMFixture::joined({DEMFixture::setParameters(0, true, false), DEMFixture::setParameters(1, true, false)});
    for (auto& parameter : sets) {
        // The number at the end of the name is the set, counted from 0, so this is the set called
        // "_s2" in the file names.
        if (parameter.first == L"Dwell_Time.1") {
            parameter.second = L"0";
        }
    }
    shape.spectroscopy = sets;
    shape.type = Kestrelle::Session::BTC_PathSpectroscopy;
    shape.x = 2;
    shape.marker = DEMFixture::pointMarker(2);
    DEMFixture::Scenario scenario(shape);
    PlugIn::BrickletGroups groups;
    groups.pbMultiPoints.add(scenario.info);
    Noted noted;
    PixmapExporter::Creators creators;
    creators.spectrum = noting(noted);
    TemporaryFolder folder;
    std::atomic<bool> running{true};
    PixmapExporter exporter(&groups, &scenario.session, L"png", folder.path().wstring(), true, &running);
    exporter.setCreators(creators);
    exporter.run();
    const std::vector<std::wstring>& messages = scenario.session.getRecordedMessages();
    // Three kinds of this set cannot be written, but the cause is reported only once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(L"Error when trying to export >", 0), 0u);
    EXPECT_THAT(messages[0], HasSubstr(L"<: Invalid dwell time."));
    const std::vector<std::string> suffixes = suffixesOf(folder, "Sample--0_0-");
    const std::set<std::string> written(suffixes.begin(), suffixes.end());
    // The first set has a valid dwell time and is not touched by the failure of the second.
    EXPECT_EQ(written.count("_P_s1"), 1u);
    EXPECT_EQ(written.count("_P_s2"), 0u);
    EXPECT_EQ(written.count("_B_s2"), 0u);
    EXPECT_EQ(written.count("_PmB_s2"), 0u);
    // A dwell time shared by both parts of a ratio cancels out, so the ratio can be had without
    // one.
    EXPECT_EQ(written.count("_PmBdB_s2"), 1u);
}

}  // namespace

namespace {

// The groups' kinds from the test builders, through their processors and the real creators: the file
// sets they give, every file an image of a page, and no message.
struct BuiltCase {
    const char* name;
    // Builds its data, exports it into the folder and hands the messages out through the second
    // argument. They have to be copied there, because the session that holds them ends with the
    // call.
    std::function<void(const TemporaryFolder&, std::vector<std::wstring>&)> run;
    std::vector<std::string> suffixes;  // sorted
};

// Sets no creators, so the exporter draws with its own. That is the difference to the other tests,
// which put small stubs in their place.
void exportGroups(PlugIn::BrickletGroups& groups, Kestrelle::Session& session, const TemporaryFolder& folder)
{
    std::atomic<bool> running{true};
    PixmapExporter exporter(&groups, &session, L"png", folder.path().wstring(), true, &running);
    exporter.run();
}

TEST(PixmapExporterTest, BuiltKindsWithTheirCreators)
{
    GuiTest::application();
    std::vector<BuiltCase> cases;
    cases.push_back({"two sweeps",
                     [](const TemporaryFolder& folder, std::vector<std::wstring>& messages) {
                         // Two sweeps of the same spectrum give one file. Its name has no set,
                         // kind or point, so the suffix is empty.
                         ESpExport::SpectraUnit unit(
                             ESpExport::sweepShape(L"C 1s", false),
                             std::vector<ESpExport::Contents>{ESpExport::sweepCounts(1), ESpExport::sweepCounts(2)});
                         PlugIn::BrickletGroups groups;
                         for (BrickletInfo& record : unit.records.records) {
                             groups.sweepSpectras.add(&record);
                         }
                         exportGroups(groups, unit.session, folder);
                         messages = unit.session.getRecordedMessages();
                     },
                     {""}});
    cases.push_back(
        {"a snapshot sequence",
         [](const TemporaryFolder& folder, std::vector<std::wstring>& messages) {
             // The repetitions on a curve_index axis, as the image's rows.
             FakeSession::Bricklet shape = ESpExport::snapshotShape(L"C 1s", false);
             // The axis gets its new name in three steps that belong together: it is stored under
             // the new key, the old key is removed, and the axis that names it as its trigger is
             // pointed to the new one. Without the last step the chain would lead to an axis that
             // no longer exists.
             shape.axes[L"Curve_Index"] = shape.axes.at(L"Snapshot");
             shape.axes.erase(L"Snapshot");
             shape.axes.at(L"Energy_Index").triggerAxisName = L"Curve_Index";
             auto unit = std::make_unique<ESpExport::SpectraUnit>(
                 shape,
                 std::vector<ESpExport::Contents>{ESpExport::snapshotCounts(0, 3 * ESpExport::snapshotChannels)});
             PlugIn::BrickletGroups groups;
             for (BrickletInfo& record : unit->records.records) {
                 // Three repetitions in one bricklet are drawn as one image, so one file without a
                 // suffix is expected here too.
                 groups.snapshotSpectras.add(&record);
             }
             exportGroups(groups, unit->session, folder);
             messages = unit->session.getRecordedMessages();
         },
         {""}});
    cases.push_back({"SEM-SAM with two sets",
                     [](const TemporaryFolder& folder, std::vector<std::wstring>& messages) {
                         DEMFixture::Shape shape = imageShape(2);
                         // Width and height differ, so that exchanging them would not go unnoticed
                         // in the data.
                         shape.x = 4;
                         shape.y = 3;
                         DEMFixture::Scenario scenario(shape);
                         PlugIn::BrickletGroups groups;
                         groups.espImages.add(scenario.info);
                         exportGroups(groups, scenario.session, folder);
                         messages = scenario.session.getRecordedMessages();
                     },
                     {"_P_s1", "_P_s2"}});
    cases.push_back({"an image map",
                     [](const TemporaryFolder& folder, std::vector<std::wstring>& messages) {
                         // An image map's chain starts with an axis before its three: the channels here.
                         DEMFixture::Shape shape = imageShape(1);
                         shape.type = Kestrelle::Session::BTC_ESpImageMap;
                         shape.technique = L"ixps";
                         shape.x = 4;
                         shape.y = 3;
                         DEMFixture::Scenario scenario(shape);
                         PlugIn::BrickletGroups groups;
                         groups.espImages.add(scenario.info);
                         exportGroups(groups, scenario.session, folder);
                         messages = scenario.session.getRecordedMessages();
                     },
                     {"_P_s1"}});
    cases.push_back({"peak-background multipoint",
                     [](const TemporaryFolder& folder, std::vector<std::wstring>& messages) {
                         DEMFixture::Shape shape = imageShape(1);
                         shape.spectroscopy = DEMFixture::setParameters(0, true, false);
                         shape.type = Kestrelle::Session::BTC_PathSpectroscopy;
                         // The single set needs two energies, its peak and its background. The
                         // other three of the five files expected below are computed from these
                         // two.
                         shape.energies = 2;
                         // The three points share one plot for each kind, so the names carry no
                         // point number, unlike in the raw case below.
                         shape.x = 3;
                         shape.marker = DEMFixture::pointMarker(3);
                         DEMFixture::Scenario scenario(shape);
                         PlugIn::BrickletGroups groups;
                         groups.pbMultiPoints.add(scenario.info);
                         exportGroups(groups, scenario.session, folder);
                         messages = scenario.session.getRecordedMessages();
                     },
                     {"_B_s1", "_PmBdB_s1", "_PmBdPpB_s1", "_PmB_s1", "_P_s1"}});
    cases.push_back({"raw path spectroscopy",
                     [](const TemporaryFolder& folder, std::vector<std::wstring>& messages) {
                         DEMFixture::Shape shape = imageShape(1);
                         shape.spectroscopy = DEMFixture::setParameters(0, true, true);
                         shape.type = Kestrelle::Session::BTC_RawPathSpectroscopy;
                         // A spectrum of the detector's channels per point and kind.
                         shape.technique = L"ixps";
                         shape.channels = 4;
                         // A peak and two backgrounds. With two points this gives the six files
                         // listed below, and two points need only one digit for their number.
                         shape.energies = 3;
                         shape.kinetic = {{L"Transmission_Mode", L"0"}, {L"Transmission_Value", L"2"}};
                         shape.x = 2;
                         shape.marker = DEMFixture::pointMarker(2);
                         DEMFixture::Scenario scenario(shape);
                         PlugIn::BrickletGroups groups;
                         groups.pbMultiPoints.add(scenario.info);
                         exportGroups(groups, scenario.session, folder);
                         messages = scenario.session.getRecordedMessages();
                     },
                     {"_B1_s1 _p0", "_B1_s1 _p1", "_B2_s1 _p0", "_B2_s1 _p1", "_P_s1 _p0", "_P_s1 _p1"}});
    for (const BuiltCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        TemporaryFolder folder;
        std::vector<std::wstring> messages;
        entry.run(folder, messages);
        // None of these cases may report anything. A message is shown with its text and does not
        // stop the checks of the files.
        for (const std::wstring& message : messages) {
            ADD_FAILURE() << Base::String(message).getString(false);
        }
        std::vector<std::string> suffixes;
        for (const std::string& name : listFiles(folder)) {
            const size_t dash = name.rfind('-');
            ASSERT_NE(dash, std::string::npos) << name;
            // The 5 are the dash itself and the four characters of ".png". In
            // "Sample--0_0-_P_s1.png" the last dash is at 11 of 21 characters, so 21 - 11 - 5 = 5
            // characters are taken: "_P_s1".
            std::string rest = name.substr(dash + 1, name.size() - dash - 5);
            const size_t underscore = rest.find('_');
            // Text between the dash and the first underscore belongs to the name of the data and
            // is dropped. Without an underscore there is no suffix at all, as for the sweeps.
            suffixes.push_back(underscore == std::string::npos ? "" : rest.substr(underscore));
            // Loading the file again shows that it is a complete image and not only that a name
            // exists.
            const QImage image(QString::fromStdString((folder.path() / name).string()));
            EXPECT_FALSE(image.isNull()) << name;
            EXPECT_TRUE(image.width() <= 800 && image.height() <= 800) << name;
            // The suffix was added just above, so the pictures of a case are numbered from 1.
            GuiTest::writePicture(image, std::string("built-") + entry.name + "-" + std::to_string(suffixes.size()));
        }
        std::sort(suffixes.begin(), suffixes.end());
        std::vector<std::string> expected = entry.suffixes;
        // Both lists go through the same sort, which compares characters by their codes: the
        // underscore comes before small letters, so "_P_s1" stands before "_PmB_s1". A new case
        // may list its suffixes in any order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(suffixes, expected);
    }
}

}  // namespace

namespace {

// The export thread waits for the GUI thread to draw a plot while the GUI thread (this one) runs no
// events, as when it waits for the export after a cancel: the cancel ends the wait and the export,
// nothing is saved and nothing reported.
TEST(PixmapExporterTest, ACancelWhileAPlotWaitsForTheGuiThreadEndsTheExport)
{
    ExportScene scene;
    for (int run = 1; run <= 3; ++run) {
        FakeSession::Bricklet image = spmImage(run);
        // Gives both axes a real extent, 3 steps of 1 nm each, because this test draws with the
        // real creator and not with a stub.
        image.axes[L"X"].physicalIncrement = image.axes[L"Y"].physicalIncrement = 1e-9;
        scene.groups.spmImages.add(&scene.addRecord(image));
    }
    // The export runs on this second thread and uses the scene by reference, so the scene has to
    // stay until the join.
    std::thread worker([&scene] { scene.run(); });
    // Gives the worker time to reach its wait for the plot. This thread only sleeps and handles no
    // events, so the plot cannot be built meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    scene.running = false;
    // Returns only because the waiting worker watches the flag. If it waited for the plot alone,
    // each thread would wait for the other and the test would hang.
    worker.join();
    // The first image was begun and never finished; the other two were not started.
    EXPECT_THAT(scene.session.getProgress(), ElementsAre(0));
    EXPECT_TRUE(scene.session.getRecordedMessages().empty());
    EXPECT_TRUE(listFiles(scene.folder).empty());
    // The plot given up is dropped when the GUI thread gets to it.
    QCoreApplication::processEvents();
    // Checked a second time, because the plot left over from the export is dealt with only now and
    // must not write a file late.
    EXPECT_TRUE(listFiles(scene.folder).empty());
}

}  // namespace

namespace {

// The processor's result for a set and kind, computed anew over the session.
std::vector<double> processedValues(Kestrelle::Session& session, PlugIn::BrickletItem& item, unsigned kind)
{
    // A new processor for each call, so the result comes from the session's data and not from
    // something an earlier call had kept.
    PlugIn::ESpImageProcessor processor(&session, &item);
    const std::pair<bool, int> outcome =
        processor.calculateSelected(0, kind, processor.getChannelCorrections()._channelEnabled);
    // The first part of the outcome tells whether the calculation went through; without it the
    // values below would mean nothing.
    EXPECT_TRUE(outcome.first);
    return processor.getResult().values;
}

// An image map's zero counts become its smallest other value in what is drawn only: the copy handed to
// the creator; the processor's result and the session's data keep them, and SEM/SAM data is drawn as
// it is.
TEST(PixmapExporterTest, AnImageMapsZerosAreReplacedInTheDrawnCopyOnly)
{
    GuiTest::application();
    // The same data once for each type. The SEM/SAM case shows that the replacement depends on the
    // type and not on the zeros.
    struct Case {
        Kestrelle::Session::BrickletTypeCode type;
        bool replaced;
    };
    for (const Case& entry :
         {Case{Kestrelle::Session::BTC_ESpImageMap, true}, Case{Kestrelle::Session::BTC_ESpSEMSAM, false}}) {
        SCOPED_TRACE(entry.type);
        DEMFixture::Shape shape = imageShape(1);
        shape.type = entry.type;
        shape.technique = entry.type == Kestrelle::Session::BTC_ESpImageMap ? L"ixps" : L"aes";
        shape.x = 3;
        shape.y = 2;
        // Pixels 0 and 4 counted nothing.
        shape.value = [](int sample, int energy, int channel) {
            // Every other pixel gets a positive count that grows with its number: at energy 0 and
            // channel 0, pixel 1 counts 110 and pixel 5 counts 150. The smallest value other than
            // zero is therefore found at pixel 1 and is not a zero itself.
            return sample == 0 || sample == 4 ? 0 : 100 * (energy + 1) + 10 * sample + channel;
        };
        DEMFixture::Scenario scenario(shape);
        const std::vector<int> raw = DEMFixture::rawValues(shape);
        // Taken before the export, both as the source of the expected picture and to show
        // afterwards that nothing has changed.
        const std::vector<double> before = processedValues(scenario.session, *scenario.item, 0);
        // Makes sure the two empty pixels are still zeros after processing. Otherwise there would
        // be nothing to replace and the test would pass without checking anything.
        ASSERT_EQ(std::count(before.begin(), before.end(), 0.0), 2);

        std::vector<std::vector<double>> drawn;
        PixmapExporter::Creators creators;
        creators.espImage = [&drawn](PlugIn::PixmapRequest&, const PlugIn::CountedValues& data, BrickletInfo*,
                                     Kestrelle::Session*, const PlugIn::PixmapSize&, PlugIn::AxisInfo*) {
            // The values are copied during the call, because the reference is only good for as
            // long as the creator runs.
            drawn.push_back(data.values);
            return std::vector<QPixmap>{smallPixmap()};
        };
        PlugIn::BrickletGroups groups;
        groups.espImages.add(scenario.info);
        TemporaryFolder folder;
        std::atomic<bool> running{true};
        PixmapExporter exporter(&groups, &scenario.session, L"png", folder.path().wstring(), true, &running);
        exporter.setCreators(creators);
        exporter.run();
        EXPECT_THAT(scenario.session.getRecordedMessages(), testing::IsEmpty());

        // The first drawn set is the peak image ("_P_s1"), the kind computed above.
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(drawn[0].size(), before.size());
        // 0 means that nothing has been found yet. It cannot be mistaken for a result, since zeros
        // are skipped in the search.
        double smallest = 0.0;
        for (const double value : before) {
            if (value != 0.0 && (smallest == 0.0 || value < smallest)) {
                smallest = value;
            }
        }
        for (size_t i = 0; i < before.size(); ++i) {
            // Only a zero of an image map is expected to change. Every other value has to arrive
            // exactly as it was processed.
            const double expected = before[i] == 0.0 && entry.replaced ? smallest : before[i];
            EXPECT_EQ(drawn[0][i], expected) << i;
        }
        // Computed anew after the export: the zeros are still there, so the replacement did not
        // reach the data behind the processor.
        EXPECT_EQ(processedValues(scenario.session, *scenario.item, 0), before);
        const int* data = nullptr;
        int count = 0;
        scenario.session.loadBrickletContents(scenario.handle, &data, &count);
        // Stops here when nothing was lent, because the vector below reads through the pointer.
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::vector<int>(data, data + count), raw);
        // The contents are only lent. They are compared before this call and given back here, as
        // every load needs its unload.
        scenario.session.unloadBrickletContents(scenario.handle);
    }
}

}  // namespace
