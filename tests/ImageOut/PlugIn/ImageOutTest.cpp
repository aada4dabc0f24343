// The four image plug-ins as the session loads them: their texts, what they export, the errors they
// report, and a sample-data recording of images, curves and spectra exported by all four, read back by
// Qt's image reader in each format.
#include "ImageOut/ImageOutTestSupport.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "Support/FakeSession.h"
#include "Support/GuiTestApplication.h"
#include "Support/PlugInModule.h"
#include "Support/ScopedVariable.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using ImageOutTests::builds;
using ImageOutTests::ImageModule;
using ImageOutTests::LoadedRecording;
using testing::IsEmpty;

TEST(ImageOutModules, TheSessionLoadsTheFourAsExporters)
{
    GuiTest::application();
    // The user manager is shared by the whole process, and an earlier test may have logged the
    // user in already. The check lets the tests run in any order or alone.
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder installation;
    // Must be set before the session is made, because the session looks for its plug-ins below
    // this directory while it is constructed.
    const ScopedVariable variable("KESTRELLE_INSTALL_DIRECTORY", installation.path().c_str());
    std::filesystem::create_directories(installation.path() / "PlugIns");
    for (const ImageOutTests::Build& build : builds()) {
        std::filesystem::copy_file(ImageOutTests::modulePath(build.name),
                                   installation.path() / "PlugIns" / (build.name + ".so"));
        // Each module may show only its factory function. All four are loaded into one process,
        // and further exported names could clash between them.
        EXPECT_THAT(exportedNames(ImageOutTests::modulePath(build.name)), testing::ElementsAre("createInstance"));
    }
    Kestrelle::Session session(true);
    EXPECT_THAT(session.getMessages(), IsEmpty());
    std::vector<std::wstring> names;
    for (const Kestrelle::Session::PlugInInfo& info : session.getPlugInInfo()) {
        names.push_back(info.name);
        EXPECT_EQ(info.version, L"v132801");
        EXPECT_EQ(info.producer, L"Tavora");
        EXPECT_EQ(info.type, L"Exporter");
        EXPECT_TRUE(info.loaded);
    }
    // Compared without regard to order, since the order in which a directory lists its files is
    // not fixed.
    EXPECT_THAT(names, testing::UnorderedElementsAre(L"TiffOut", L"PngOut", L"BmpOut", L"JpegOut"));
}

TEST(ImageOutPlugIns, ANullSessionIsRefusedWithTheBuildsName)
{
    for (const ImageOutTests::Build& build : builds()) {
        const ImageModule module(build.name);
        std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
        ASSERT_NE(plugIn, nullptr);
        const std::wstring message =
            thrownMessage<Base::Exception>([&] { plugIn->runExport(nullptr, L"/tmp", nullptr); });
        const std::wstring start = L"Empty pointer to session object. - line ";
        EXPECT_EQ(message.rfind(start, 0), 0u) << build.name;
        const std::wstring end = L" in " + Base::String(build.name, false);
        // Strictly greater, so that at least one character is left for the line number. It also
        // keeps the unsigned subtractions below from wrapping round.
        ASSERT_GT(message.size(), start.size() + end.size()) << build.name;
        EXPECT_EQ(message.substr(message.size() - end.size()), end) << build.name;
        const std::wstring line = message.substr(start.size(), message.size() - start.size() - end.size());
        EXPECT_EQ(line.find_first_not_of(L"0123456789"), std::wstring::npos) << build.name;
    }
}

// A session whose walk fails with the exception the test chooses.
class FailingWalkSession : public FakeSession {
public:
    enum Failure { None, BaseFailure, OtherFailure };
    // Throws before the walk begins, so nothing has been exported when the error reaches the
    // plug-in. With None it behaves as the plain fake session, which holds no bricklets in this
    // test.
    void* getNextBricklet(void** context, void* selection) override
    {
        switch (failure) {
        case BaseFailure: throw Base::Exception(L"The walk broke.");
        case OtherFailure: throw std::runtime_error("not ours");
        case None: break;
        }
        return FakeSession::getNextBricklet(context, selection);
    }
    Failure failure = None;
};

// One plug-in object goes through all runs of a build: an empty one, two failing ones and another
// empty one. An error must therefore not leave it unable to export again.
TEST(ImageOutPlugIns, AnEmptySelectionAndTheErrorsOfTheLibrary)
{
    GuiTest::application();
    for (const ImageOutTests::Build& build : builds()) {
        const ImageModule module(build.name);
        std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
        ASSERT_NE(plugIn, nullptr);
        std::wstring name, version, producer;
        plugIn->getInfo(&name, &version, &producer);
        EXPECT_EQ(name, Base::String(build.name, false));
        EXPECT_EQ(plugIn->getTypeCode(), 0);
        TemporaryFolder target;
        FailingWalkSession session;
        // Nothing to export counts as success, with no message and no file.
        EXPECT_TRUE(plugIn->runExport(&session, target.path().wstring(), session.selection())) << build.name;
        EXPECT_THAT(session.getMessages(), IsEmpty()) << build.name;
        EXPECT_TRUE(std::filesystem::is_empty(target.path())) << build.name;

        session.failure = FailingWalkSession::BaseFailure;
        EXPECT_FALSE(plugIn->runExport(&session, target.path().wstring(), session.selection())) << build.name;
        session.failure = FailingWalkSession::OtherFailure;
        EXPECT_FALSE(plugIn->runExport(&session, target.path().wstring(), session.selection())) << build.name;
        // The messages of both failing runs are still collected here. The library's own exception
        // passes on its text, whereas a foreign one is replaced by a general sentence, so "not
        // ours" must not appear.
        EXPECT_THAT(session.getMessages(),
                    testing::ElementsAre(L"The walk broke.", L"Unknown error when exporting data!"))
            << build.name;
        // A cancel between exports has no lasting effect.
        plugIn->cancel();
        session.failure = FailingWalkSession::None;
        session.clearMessages();
        EXPECT_TRUE(plugIn->runExport(&session, target.path().wstring(), session.selection())) << build.name;
    }
}

// The image of a file as Qt's reader in the format reads it.
QImage readImage(const std::filesystem::path& file, const char* format)
{
    // The format is named rather than left to detection, so a file whose content does not match
    // its extension fails to load here.
    QImageReader reader(QString::fromStdString(file.string()), format);
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << file << ": " << reader.errorString().toStdString();
    // Brings every picture to the same pixel layout without alpha. The formats may load in
    // different layouts, and the comparison with == would then not be one of colours alone.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Averages the absolute difference over the three colour channels of all pixels, on the scale 0 to
// 255. A single pixel that differs by 3, 0 and 3 gives 6 / 3 = 2. Both pictures must have the same
// size and at least one pixel, so the caller compares the sizes first.
double meanChannelError(const QImage& left, const QImage& right)
{
    double sum = 0.0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QColor a = left.pixelColor(x, y);
            const QColor b = right.pixelColor(x, y);
            sum += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    }
    return sum / (3.0 * left.width() * left.height());
}

// Each format is exported from the same loaded recording into its own folder, and files are
// matched by their stem. PNG is the reference: TIFF and BMP lose nothing and must equal it pixel
// by pixel, while JPEG only has to come close.
TEST(ImageOutSampleData, AllFourFormatsHoldTheSamePictures)
{
    GuiTest::application();
    LoadedRecording recording("images,curves,spectra", "64");
    std::map<std::string, std::map<std::string, std::filesystem::path>> files;  // stem -> format -> file
    for (const ImageOutTests::Build& build : builds()) {
        const ImageModule module(build.name);
        std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
        ASSERT_NE(plugIn, nullptr);
        const std::filesystem::path target = recording.folder.path() / build.name;
        std::filesystem::create_directories(target);
        EXPECT_TRUE(plugIn->runExport(&recording.session, target.wstring(), nullptr)) << build.name;
        // Messages are printed, not checked, and then cleared so that those of the next build are
        // not mixed with them.
        for (const std::wstring& message : recording.session.getMessages()) {
            std::cout << build.name << ": " << Base::String(message).getString(false) << "\n";
        }
        recording.session.clearMessages();
        for (const auto& entry : std::filesystem::directory_iterator(target)) {
            EXPECT_EQ(entry.path().extension().string(), "." + build.format) << entry.path();
            files[entry.path().stem().string()][build.format] = entry.path();
        }
    }
    ASSERT_FALSE(files.empty());
    const std::filesystem::path library = recording.folder.path() / "library";
    std::filesystem::create_directories(library);
    // The library polls a flag for cancelling; it stays true here, so this reference export runs
    // to its end.
    const std::atomic<bool> running{true};
    PlugIn::exportBrickletImages(&recording.session, nullptr, L"png", library.wstring(), true, &running);
    recording.session.clearMessages();
    std::map<std::string, QSize> librarySizes;
    for (const auto& entry : std::filesystem::directory_iterator(library)) {
        librarySizes[entry.path().stem().string()] = readImage(entry.path(), "png").size();
    }
    // Equal counts, together with the lookup of every stem further down, mean that both exports
    // gave the same set of pictures.
    EXPECT_EQ(librarySizes.size(), files.size());
    double worstJpeg = 0.0;
    for (const auto& picture : files) {
        ASSERT_EQ(picture.second.size(), 4u) << picture.first;
        const QImage png = readImage(picture.second.at("png"), "png");
        // The size the plug-in library's image export gives the picture, run here in the test.
        ASSERT_EQ(librarySizes.count(picture.first), 1u) << picture.first;
        EXPECT_EQ(png.size(), librarySizes.at(picture.first)) << picture.first;
        // This reader is given no format and has to find it out itself, which shows that the "jpg"
        // files really are JPEG.
        EXPECT_EQ(QImageReader(QString::fromStdString(picture.second.at("jpg").string())).format(), "jpeg");
        for (const char* format : {"tiff", "bmp"}) {
            const QImage other = readImage(picture.second.at(format), format);
            EXPECT_EQ(other.size(), png.size()) << picture.first << " " << format;
            EXPECT_TRUE(other == png) << picture.first << " " << format;
        }
        const QImage jpeg = readImage(picture.second.at("jpg"), "jpg");
        // An ASSERT rather than an EXPECT, because meanChannelError walks the first picture's
        // pixels in both and must not be called with different sizes.
        ASSERT_EQ(jpeg.size(), png.size()) << picture.first;
        const double error = meanChannelError(jpeg, png);
        worstJpeg = std::max(worstJpeg, error);
        EXPECT_LT(error, 3.0) << picture.first;
    }
    GuiTest::writePicture(readImage(files.begin()->second.at("png"), "png"), "ImageOut-first-picture");
    for (const auto& picture : files) {
        if (picture.first.find("-Z") != std::string::npos) {
            GuiTest::writePicture(readImage(picture.second.at("jpg"), "jpg"), "ImageOut-image-as-jpeg");
            break;
        }
    }
    std::cout << files.size() << " pictures in four formats; largest mean JPEG error per channel " << worstJpeg << "\n";
}

// The same plug-in object exports three times while the key changes in between. A value kept from
// the first run would overwrite the marker in the second.
TEST(ImageOutSampleData, EachExportRereadsTheOverwriteKey)
{
    GuiTest::application();
    LoadedRecording recording("curves");
    const ImageModule module("PngOut");
    std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
    ASSERT_NE(plugIn, nullptr);
    const std::filesystem::path target = recording.folder.path() / "png";
    std::filesystem::create_directories(target);
    EXPECT_TRUE(plugIn->runExport(&recording.session, target.wstring(), nullptr));
    recording.session.clearMessages();
    ASSERT_FALSE(std::filesystem::is_empty(target));
    // Whichever file the directory lists first will do; it only has to be one that the next export
    // would write again.
    const std::filesystem::path first = std::filesystem::directory_iterator(target)->path();
    writeTextFile(first.string(), "old");
    Base::Configuration::getInstance().setValue(L"Main.PlugIns.OverwriteExportFiles", false);
    // The result is not checked, as the point is what happens to the file: its "old" must survive.
    plugIn->runExport(&recording.session, target.wstring(), nullptr);
    EXPECT_EQ(readTextFile(first.string()), "old");
    // Needed for the third run, and it also leaves the process-wide configuration switched on for
    // the tests that follow.
    Base::Configuration::getInstance().setValue(L"Main.PlugIns.OverwriteExportFiles", true);
    recording.session.clearMessages();
    EXPECT_TRUE(plugIn->runExport(&recording.session, target.wstring(), nullptr));
    EXPECT_NE(readTextFile(first.string()), "old");
}

// A real session that cancels the plug-in when it hears the second progress report.
class CancellingSession : public Kestrelle::Session {
public:
    // Runs within the export, between bricklets being reported, so the cancel reaches a plug-in
    // that is at work. Without a plug-in set it merely records, which the first, complete run
    // uses.
    void showWorkInProgress(int percentage) override
    {
        progress.push_back(percentage);
        if (progress.size() == 2 && plugIn != nullptr) {
            plugIn->cancel();
        }
    }
    PlugIn::PlugInBase* plugIn = nullptr;
    std::vector<int> progress;
};

// Two exports of one recording are compared: a whole one that gives the number of files, and one
// cancelled at the second progress report.
TEST(ImageOutSampleData, ACancelEndsTheWalkAndTheExportStillSucceeds)
{
    GuiTest::application();
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder folder;
    ProgramOptions quiet;
    quiet.keepErrors = false;
    const std::string recording = folder.file("recording");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM, {"--points", "16", "--kinds", "curves", recording}, quiet).exitCode, 0);
    const ImageModule module("BmpOut");
    std::unique_ptr<PlugIn::PlugInBase> plugIn = module.create();
    ASSERT_NE(plugIn, nullptr);
    size_t all = 0;
    {
        CancellingSession session;
        ASSERT_TRUE(session.loadAllResultSets(std::filesystem::path(recording).wstring(), false));
        const std::filesystem::path whole = folder.path() / "whole";
        std::filesystem::create_directories(whole);
        EXPECT_TRUE(plugIn->runExport(&session, whole.wstring(), nullptr));
        // The empty braces stand for a default-made directory iterator, which is the end, so the
        // distance is the number of files.
        all = static_cast<size_t>(std::distance(std::filesystem::directory_iterator(whole), {}));

        session.plugIn = plugIn.get();
        // The whole run has already filled the list. Without clearing it, its size would be past 2
        // and the cancel would never be triggered.
        session.progress.clear();
        const std::filesystem::path cancelled = folder.path() / "cancelled";
        std::filesystem::create_directories(cancelled);
        EXPECT_TRUE(plugIn->runExport(&session, cancelled.wstring(), nullptr));
        const size_t written = static_cast<size_t>(std::distance(std::filesystem::directory_iterator(cancelled), {}));
        // The recording needs more than two files, or a cancel at the second report could have
        // nothing left to prevent.
        EXPECT_GT(all, 2u);
        EXPECT_LT(written, all);
        // No third report may follow: the walk itself must end, not just the writing of files.
        EXPECT_EQ(session.progress.size(), 2u);
        session.eraseResultSets();
    }
}

}  // namespace

namespace {

// The test tool's run: an offscreen application whose GUI thread draws the plots the module hands it,
// and a session that unloads the module at its end. With the leak check on, what the module made once
// (the plot hand-over, the colour schemes) must be gone with it.
TEST(ImageOutExportRun, TheToolDrawsThePlotsAndTheUnloadedModuleLeavesNothing)
{
    TemporaryFolder folder;
    ProgramOptions quiet;
    quiet.keepErrors = false;
    // Every kind of the tool; its electron-spectroscopy bricklets without acquisition parameters, so
    // that of them only the 2D images are drawn (the leak check is conservative: with more drawn, a stale
    // copy of a lost address was seen to hide the loss).
    const std::string recording = folder.file("recording");
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM, {"--chains", "1", "--points", "16", recording}, quiet).exitCode, 0);
    const std::string target = folder.file("target");
    std::filesystem::create_directories(target);
    ProgramOptions tool = quiet;
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Options already set for the test program are kept and the leak check is put after them:
    // "a=1" becomes "a=1:detect_leaks=1". With no variable set, the text merely starts with a
    // colon.
    tool.variables["ASAN_OPTIONS"] = std::string(sanitizer == nullptr ? "" : sanitizer) + ":detect_leaks=1";
    tool.variables["QT_QPA_PLATFORM"] = "xcb";
    // The shell is there to join the error stream to the output, since the leak report is written
    // to the former. The quotes keep paths with spaces in one piece.
    const ProgramRun run = runProgram("/bin/sh",
                                      {"-c",
                                       std::string(EXPORTRUN_PROGRAM) + " '" + ImageOutTests::modulePath("PngOut") +
                                           "' '" + recording + "' '" + target + "' 2>&1"},
                                      tool);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Plots can only be drawn"), std::string::npos) << run.output;
    std::set<std::string> kinds;
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(QImage(QString::fromStdString(entry.path().string()), "png").isNull()) << name;
        // Cuts off everything up to the first dash after the double one.
        // "Sample--1_1-Z_fwd_up.png" has its double dash at 6, the search starts at 8 and finds
        // the dash at 11, and "Z_fwd_up.png" remains. The set merges equal endings from different
        // bricklets.
        kinds.insert(name.substr(name.find("-", name.find("--") + 2) + 1));
    }
    // A scan direction of an image, a curve and a 2D ESp image.
    for (const char* kind : {"Z_fwd_up.png", "Fz.png", "SEM.png"}) {
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
    }
}

}  // namespace
