// A recording of the sample-data tool loaded by a real session and exported: a Python script reads
// every file's columns and compares them with the session's physical values and axes.
#include "CurveTextOut/CurveTextOutTestSupport.h"
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"

#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Export/ExportUtilities.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using CurveTextOutTests::ScopedSetting;
using PlugIn::CurveTextOut;

// Writes the rows a curve file must hold, at full precision, as "<file name>.expected".
class ExpectedFiles {
public:
    // The session is held by reference and must outlive this object. The target serves to derive
    // file names only, and nothing is written there; the expected rows go to the separate folder,
    // which is created here because the stream opened in write() does not create directories.
    ExpectedFiles(Kestrelle::Session& session, const std::filesystem::path& target, std::filesystem::path folder)
        : m_session(session), m_target(target), m_folder(std::move(folder))
    {
        std::filesystem::create_directories(m_folder);
    }

    // The physical values of a bricklet, converted back from dB(V) as the plug-in does by default.
    std::vector<double> values(void* bricklet)
    {
        // Both start out empty so that a bricklet whose contents do not arrive gives an empty
        // vector: the loop below tests the pointer before it reads through it.
        const int* data = nullptr;
        int count = 0;
        m_session.loadBrickletContents(bricklet, &data, &count);
        std::vector<double> result;
        // The unit belongs to the whole bricklet, so it is asked once, before the loop. A value of
        // 20 dB_V becomes 10^(20/20) = 10 and -40 dB_V becomes 0.01; with any other unit the
        // physical value is taken as it is.
        const bool deLog = m_session.getChannelUnit(bricklet) == L"dB_V";
        for (int i = 0; data != nullptr && i < count; ++i) {
            const double value = m_session.toPhysical(data[i], bricklet);
            result.push_back(deLog ? std::pow(10.0, value / 20.0) : value);
        }
        // Unloading comes after the loop because data points into the loaded contents; the result
        // holds converted copies and stays valid.
        m_session.unloadBrickletContents(bricklet);
        return result;
    }

    // The file name comes from info, but the X values come from axisBricklet, so that a later
    // section or spectrum can be laid out on the axis of the first one in its curve. A negative
    // index means a file for one bricklet; otherwise the index is appended to the name. The caller
    // passes turns as false where a triangular axis must be read as running straight on.
    void write(const PlugIn::BrickletInfo& info, int index, const std::vector<double>& y, void* axisBricklet,
               bool turns)
    {
        const Kestrelle::Session::AxisDescriptor axis =
            m_session.getAxisDescriptor(axisBricklet, m_session.getTriggerAxisName(axisBricklet));
        // The name is built by the export helper from the same target folder as the export, and
        // just its last component is kept. The script can then pair the two folders by name.
        std::string name =
            std::filesystem::path(PlugIn::makeBrickletExportPath(&m_session, info, m_target.wstring()).getString(false))
                .filename()
                .string();
        // Combined files carry the number of their bricklets: for a curve of three, the name of
        // its first bricklet gets "_3" before the extension. Without the suffix they would
        // overwrite the expected rows of that first bricklet.
        if (index >= 0) {
            name += "_" + std::to_string(index);
        }
        std::ofstream out(m_folder / (name + ".txt.expected"));
        // The axis the column widths and digits are measured on.
        char line[80];
        // Seventeen significant digits bring a double back exactly when it is read. A number takes
        // at most 24 characters in this form, so two of them with the "#layout" prefix fit into
        // the 80 characters.
        std::snprintf(line, sizeof line, "#layout %.17g %.17g\n", axis.physicalStart, axis.physicalIncrement);
        out << line;
        double x = axis.physicalStart;
        double step = axis.physicalIncrement;
        for (size_t k = 0; k < y.size(); ++k) {
            std::snprintf(line, sizeof line, "%.17g %.17g\n", x, y[k]);
            out << line;
            // At the turn the step changes sign and x stays where it is, so the turning value
            // stands twice. With valueCount 6, start 0 and step 1 the rows get 0, 1, 2, 2, 1, 0:
            // after the row k = 2 the count 3 equals 6 / 2. A valueCount of 1 gives half 0, which
            // k + 1 never equals, so nothing turns.
            if (turns && axis.triangular && static_cast<long long>(k) + 1 == axis.valueCount / 2) {
                step = -step;
            } else {
                // X is accumulated by repeated addition and not computed as start + k * step,
                // since the two differ in the last bits and the values are written at full
                // precision.
                x += step;
            }
        }
        ++m_count;
    }

    int getCount() const { return m_count; }

private:
    Kestrelle::Session& m_session;
    std::filesystem::path m_target;
    std::filesystem::path m_folder;
    int m_count = 0;
};

// The session that was exported is also the source of the expected rows: after runExport the
// bricklets are grouped a second time, read one by one and written in the layout the script
// understands. The order matters little for the data, but the check must come last, when both
// folders are filled.
TEST(CurveTextSampleData, EveryColumnReadsBackAsTheSessionsValues)
{
    // The user manager is a single instance for the whole process, so a test that runs after
    // another one may find a user already logged in. The test therefore does not rely on the order
    // of the tests.
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder scratch;
    const std::string recording = scratch.file("sampledata");
    ProgramOptions quiet;
    quiet.keepErrors = false;
    // With the odd forward-and-back axis, the transfer functions and the channel without items.
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM,
                         {"--chains", "1", "--points", "40", "--kinds", "curves,spectra,atom", "--edge-cases",
                          "--session-cases", recording},
                         quiet)
                  .exitCode,
              0);
    Kestrelle::Session session;
    ASSERT_TRUE(session.loadAllResultSets(Base::String(recording, false), false));
    const std::filesystem::path target = scratch.path() / "target";
    std::filesystem::create_directories(target);

    // Per-bricklet files besides the combined ones, so that every bricklet is read back.
    const ScopedSetting concatenate(CurveTextOut::sotConcatenateKey, false);
    // Both settings are switched before the export and hold until the end of the test. With them
    // off, the single sections and spectra are written in addition to the combined file, which is
    // why the loops below expect both.
    const ScopedSetting average(CurveTextOut::spsAverageKey, false);
    const std::unique_ptr<CurveTextOut> plugIn = std::make_unique<CurveTextOut>();
    EXPECT_TRUE(plugIn->runExport(&session, target.wstring(), nullptr));
    // Any message at all counts as a failure. ADD_FAILURE lets the test go on, so all messages are
    // shown together with the result of the column check.
    for (const std::wstring& message : session.getMessages()) {
        ADD_FAILURE() << Base::String(message).getString(false);
    }

    ExpectedFiles expected(session, target, scratch.path() / "expected");
    // The manager stays in scope for as long as groups is used, because groups is a reference to
    // what run() handed out and not a copy.
    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    // The lambda is generic so that one body serves the three curve groups below. These curves
    // have one file per bricklet, on the bricklet's own axis and with the turn of a triangular
    // axis taken into account.
    auto eachBricklet = [&](const auto& curves) {
        for (const auto& curve : curves.getCurves()) {
            for (int i = 0; i < curve.getBrickletCount(); ++i) {
                const PlugIn::BrickletInfo& info = *curve.getBrickletInfo(i);
                expected.write(info, -1, expected.values(info.getBricklet()), info.getBricklet(), true);
            }
        }
    };
    eachBricklet(groups.unspecificCurves);
    eachBricklet(groups.phaseAmplitudeCurves);
    eachBricklet(groups.atmaCurves);
    // The sections of one curve share the axis of the first section, and triangular axes are not
    // turned here. A section's own file starts again at the first section's start value, whereas
    // the concatenated file carries x on through all the values.
    for (const PlugIn::SignalOverTimeCurve& curve : groups.signalOverTimeCurves.getCurves()) {
        std::vector<double> all;
        void* first = curve.getBrickletInfo(0)->getBricklet();
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            const PlugIn::BrickletInfo& info = *curve.getBrickletInfo(i);
            const std::vector<double> section = expected.values(info.getBricklet());
            expected.write(info, -1, section, first, false);
            all.insert(all.end(), section.begin(), section.end());
        }
        // The combined file goes under the first bricklet's name with the number of sections
        // appended, and is expected even for a curve of one section, then with "_1".
        expected.write(*curve.getBrickletInfo(0), curve.getBrickletCount(), all, first, false);
    }
    // Spectra of one point are laid out on the first spectrum's axis like the sections above, but
    // with the turn, since a ramp may run forward and back. Their combined file holds the mean and
    // not a concatenation.
    for (const PlugIn::SPSCurve& curve : groups.spsCurves.getCurves()) {
        std::vector<double> sum;
        void* first = curve.getBrickletInfo(0)->getBricklet();
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            const PlugIn::BrickletInfo& info = *curve.getBrickletInfo(i);
            const std::vector<double> spectrum = expected.values(info.getBricklet());
            expected.write(info, -1, spectrum, first, true);
            // On the first pass this turns the empty vector into zeros. Later spectra of the same
            // length leave the sums collected so far untouched.
            sum.resize(spectrum.size(), 0.0);
            for (size_t k = 0; k < spectrum.size(); ++k) {
                sum[k] += spectrum[k];
            }
        }
        for (double& value : sum) {
            value /= curve.getBrickletCount();
        }
        expected.write(*curve.getBrickletInfo(0), curve.getBrickletCount(), sum, first, true);
    }
    // Without this check a recording in which no curve was found would leave the script nothing to
    // compare.
    EXPECT_GT(expected.getCount(), 0);

    // The script gets the exported folder first and the expected one second. Its output is the
    // failure text, as the exit code alone does not tell which number differs.
    const ProgramRun check = runProgram(
        "/usr/bin/python3", {CURVETEXT_COLUMN_CHECK, target.string(), (scratch.path() / "expected").string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    std::cout << check.output;
}

TEST(CurveTextSampleData, SpectraWithoutAnalyserSettingsEndTheRun)
{
    // The tool's electron-spectroscopy recordings carry no work function: their processing fails,
    // and since spectra come first nothing is written.
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder scratch;
    const std::string recording = scratch.file("sampledata");
    ProgramOptions quiet;
    quiet.keepErrors = false;
    // Curves are recorded along with the spectra on purpose: they give the export something it
    // could write, so an empty target folder shows that the run ended before it reached them.
    ASSERT_EQ(
        runProgram(SAMPLEDATA_PROGRAM, {"--chains", "1", "--points", "40", "--kinds", "esp,curves", recording}, quiet)
            .exitCode,
        0);
    Kestrelle::Session session;
    ASSERT_TRUE(session.loadAllResultSets(Base::String(recording, false), false));
    const std::filesystem::path target = scratch.path() / "target";
    std::filesystem::create_directories(target);
    const std::unique_ptr<CurveTextOut> plugIn = std::make_unique<CurveTextOut>();
    EXPECT_FALSE(plugIn->runExport(&session, target.wstring(), nullptr));
    // The whole list is compared, so a second message, or a different one, fails the test as well.
    EXPECT_EQ(session.getMessages(), std::vector<std::wstring>{L"Unknown error when exporting data!"});
    EXPECT_TRUE(std::filesystem::is_empty(target));
}

// With the spectrometer's parameters the electron-spectroscopy spectra export: the sweep group as
// table A (one energy and the summed counts a row), the snapshot sequence as table C (one detector
// channel a row, one snapshot a column); the script compares every number with the processors' results
// on the region's and the detector's energies. The maps and path spectroscopies are refused.
TEST(CurveTextSampleData, SpectrometerSpectraReadBackAsTheProcessorsValues)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder scratch;
    const std::string recording = scratch.file("sampledata");
    ProgramOptions quiet;
    quiet.keepErrors = false;
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM,
                         {"--chains", "1", "--points", "256", "--kinds", "esp", "--esp-parameters", "on", recording},
                         quiet)
                  .exitCode,
              0);
    Kestrelle::Session session;
    ASSERT_TRUE(session.loadAllResultSets(Base::String(recording, false), false));
    const std::filesystem::path target = scratch.path() / "target";
    std::filesystem::create_directories(target);
    const std::unique_ptr<CurveTextOut> plugIn = std::make_unique<CurveTextOut>();
    EXPECT_TRUE(plugIn->runExport(&session, target.wstring(), nullptr));
    // Messages are expected in this test, and the export still returns true: a refused bricklet is
    // reported but does not end the run.
    int refused = 0;
    for (const std::wstring& message : session.getMessages()) {
        const std::string text = Base::String(message).getString(false);
        // Searching backwards from position 0 can match at the very start only, so a result of 0
        // means that the text begins with these words.
        EXPECT_EQ(text.rfind("Cannot export >", 0), 0u) << text;
        EXPECT_NE(text.find("< with the CurveTextOut. Only curves can be exported."), std::string::npos) << text;
        ++refused;
    }
    EXPECT_EQ(refused, 12);  // three bricklets each of the maps, the path spectroscopies and the 2D ESp

    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    // These are assertions and not expectations because element 0 of both groups is used below.
    ASSERT_EQ(groups.sweepSpectras.size(), 1u);
    ASSERT_EQ(groups.snapshotSpectras.size(), 1u);
    const std::filesystem::path expected = scratch.path() / "expected";
    std::filesystem::create_directories(expected);
    // The name follows the first bricklet of the group and gets no count appended, unlike the
    // combined curve files of the first test.
    auto fileOf = [&](const PlugIn::Spectra& spectra) {
        const std::string path =
            PlugIn::makeBrickletExportPath(&session, *spectra.getBrickletInfo(0), target.wstring()).getString(false);
        return std::filesystem::path(path).filename().string() + ".txt";
    };
    // The buffer is shared by all calls of print, which returns a string of its own. Two calls in
    // one output expression therefore do not overwrite each other. The leading blank separates the
    // columns.
    char number[40];
    auto print = [&](double value) {
        std::snprintf(number, sizeof number, " %.17g", value);
        return std::string(number);
    };

    PlugIn::ESpSweepSpectraProcessor sweeps(&session, &groups.sweepSpectras[0]);
    ASSERT_TRUE(sweeps.process());
    {
        const Base::ESpESCAScanParameters& scan = sweeps.getScanParameters();
        // The stream lives in a block of its own so that it is closed, and its rows are on disk,
        // before the script reads them.
        std::ofstream out(expected / (fileOf(groups.sweepSpectras[0]) + ".expected"));
        const std::vector<double>& values = sweeps.getResult().values;
        ASSERT_EQ(values.size(), 26u);
        // The energy is computed from the index here, start + j * step, and is not accumulated as
        // the X values of the curves are.
        for (size_t j = 0; j < values.size(); ++j) {
            out << print(scan._startEnergy + static_cast<double>(j) * scan._stepEnergy) << print(values[j]) << "\n";
        }
    }
    PlugIn::ESpSnapshotSpectraProcessor snapshots(&session, &groups.snapshotSpectras[0]);
    ASSERT_TRUE(snapshots.process());
    {
        // Eight channels on the detector's window of 1397.7 eV to 1399.1 eV, the 3 x 32 snapshots.
        std::ofstream out(expected / (fileOf(groups.snapshotSpectras[0]) + ".expected"));
        const std::vector<double>& values = snapshots.getResult().values;
        ASSERT_EQ(values.size(), 8u * 96u);
        for (size_t channel = 0; channel < 8; ++channel) {
            out << print(1397.7 + 0.2 * static_cast<double>(channel));
            for (size_t snapshot = 0; snapshot < 96; ++snapshot) {
                // The processor's values stand snapshot after snapshot with eight channels each,
                // while a row of the file holds one channel across all snapshots. Channel 2 of
                // snapshot 3 is therefore read at index 3 * 8 + 2 = 26.
                out << print(values[snapshot * 8 + channel]);
            }
            out << "\n";
        }
    }

    const ProgramRun check =
        runProgram("/usr/bin/python3", {CURVETEXT_COLUMN_CHECK, target.string(), expected.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The exit code would not show how many files were compared, so the script's own count has to
    // name both.
    EXPECT_NE(check.output.find("2 curve files and 0 spectrum files checked"), std::string::npos) << check.output;
}

}  // namespace
