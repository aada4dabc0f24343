// The export of a sample recording of every kind through the real session: every wave file is read
// by the independent reader, its point count matches its dimensions, and the values of images,
// curves and volumes are the session's conversion of the bricklet's raw values.
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"
#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include "Base/Names/UserManager.h"
#include "Foundation/Session/Session.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

using Fields = std::map<std::string, std::vector<std::string>>;

Fields readWithPythonIgor(const std::string& path)
{
    const ProgramRun run = runProgram("/usr/bin/python3", {IGOROUT_WAVE_READER, path});
    EXPECT_EQ(run.exitCode, 0) << path << run.output;
    Fields fields;
    for (const std::string& line : run.lines) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<std::string>& values = fields[key];
        for (std::string value; words >> value;) {
            values.push_back(value);
        }
    }
    return fields;
}

// A text as the reader prints byte texts: in hex.
std::string hexOf(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::vector<double> toDoubles(const std::vector<std::string>& texts)
{
    std::vector<double> values;
    for (const std::string& text : texts) {
        values.push_back(std::stod(text));
    }
    return values;
}

// The first `count` values from `start` on, `stride` apart, as the session converts them.
std::vector<double> convert(Kestrelle::Session& session, void* bricklet, const int* data, int64_t start, int64_t stride,
                            int64_t count)
{
    std::vector<double> values;
    for (int64_t i = 0; i < count; ++i) {
        values.push_back(session.toPhysical(data[start + i * stride], bricklet));
    }
    return values;
}

void expectSameValues(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_GE(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << what << " value " << i;
    }
}

TEST(IgorOutEndToEnd, ASampleRecordingOfEveryKindExportsReadableWavesOfTheSessionsValues)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder folder;
    const std::string recording = folder.file("recording");
    ProgramOptions quiet;
    quiet.keepErrors = false;
    // The sample ESp data lacks parameters that the ESp processing requires (its work function), a
    // failure that ends the whole run, and the sample volume's grid tables are not triggered by its
    // spectroscopy axis, so no wave layout fits it: the recording leaves both out.
    ASSERT_EQ(
        runProgram(SAMPLEDATA_PROGRAM, {"--points", "32", "--kinds", "images,spectra,curves,atom", recording}, quiet)
            .exitCode,
        0);
    const std::filesystem::path target = folder.path() / "target";
    std::filesystem::create_directories(target);

    Kestrelle::Session session;
    ASSERT_TRUE(session.loadAllResultSets(std::filesystem::path(recording).wstring(), false));
    auto plugIn = std::make_unique<PlugIn::IgorOut>();
    EXPECT_TRUE(plugIn->runExport(&session, target.wstring(), nullptr));
    for (const std::wstring& message : session.getMessages()) {
        ADD_FAILURE() << Base::String(message).getString(false);
    }

    // Every file: read by the independent reader, as many values as its dimensions say.
    std::map<std::string, Fields> waves;
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        const std::string name = entry.path().filename().string();
        const Fields fields = readWithPythonIgor(entry.path().string());
        int64_t points = 1;
        for (const std::string& size : fields.at("nDim")) {
            points *= std::max<int64_t>(std::stoll(size), 1);
        }
        EXPECT_EQ(static_cast<int64_t>(fields.at("wData").size()), points) << name;
        EXPECT_EQ(fields.at("version"), std::vector<std::string>{"5"}) << name;
        waves[name] = fields;
    }
    ASSERT_FALSE(waves.empty());

    // Images, curves and volumes hold the session's conversion of the raw values.
    std::set<int> kinds;
    void* context = nullptr;
    while (void* bricklet = session.getNextBricklet(&context, nullptr)) {
        const Base::String stem = Base::String(plugIn->makeFileStem(bricklet));
        const std::string file = std::filesystem::path(stem.getString(false)).filename().string();
        const int type = session.getType(bricklet);
        const int* data = nullptr;
        int count = 0;
        session.loadBrickletContents(bricklet, &data, &count);
        const std::wstring axisName = session.getTriggerAxisName(bricklet);
        const Kestrelle::Session::AxisDescriptor axis = session.getAxisDescriptor(bricklet, axisName);
        const int64_t points = axis.triangular ? axis.valueCount / 2 : axis.valueCount;
        const auto check = [&](const std::string& name, int64_t start, int64_t stride, int64_t values) {
            ASSERT_EQ(waves.count(name), 1u) << name;
            expectSameValues(toDoubles(waves.at(name).at("wData")),
                             convert(session, bricklet, data, start, stride, values), name);
            kinds.insert(type);
        };
        switch (type) {
        case Kestrelle::Session::BTC_2DSPM:
            if (count >= points) {
                check(file + "_Forward_Up.ibw", 0, 1, points);
            }
            break;
        case Kestrelle::Session::BTC_1DCurve:
        case Kestrelle::Session::BTC_ForceCurve:
        case Kestrelle::Session::BTC_InterferometerCurve:
        case Kestrelle::Session::BTC_AtomManipulation:
            check(file + (axis.triangular ? "_Trace.ibw" : ".ibw"), 0, 1, std::min<int64_t>(count, points));
            break;
        case Kestrelle::Session::BTC_VolumeCITS:
            // The first row of the first plane: the first value of each curve.
            for (const auto& wave : waves) {
                if (wave.first.rfind(file + "_Forward_Up_Trace", 0) == 0) {
                    const int64_t rowPoints = std::stoll(wave.second.at("nDim")[0]);
                    check(wave.first, 0, axis.valueCount, rowPoints);
                }
            }
            break;
        default: break;
        }
        session.unloadBrickletContents(bricklet);
    }
    EXPECT_EQ(kinds.count(Kestrelle::Session::BTC_2DSPM), 1u);
    EXPECT_EQ(kinds.count(Kestrelle::Session::BTC_AtomManipulation), 1u);
    session.eraseResultSets();
}

// With the spectrometer's parameters the tool's electron-spectroscopy bricklets and its volume export
// too: the sweep group as one spectrum on the region's energies, the snapshot sequence on the
// detector's window, each volume as a wave of the session's values at (x, y, k); the kinds the
// plug-in does not export are counted once.
TEST(IgorOutEndToEnd, ASpectrometerRecordingExportsItsSpectraAndVolumes)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TemporaryFolder folder;
    const std::string recording = folder.file("recording");
    ProgramOptions quiet;
    quiet.keepErrors = false;
    ASSERT_EQ(runProgram(SAMPLEDATA_PROGRAM,
                         {"--points", "256", "--kinds", "esp,volume", "--esp-parameters", "on", recording}, quiet)
                  .exitCode,
              0);
    const std::filesystem::path target = folder.path() / "target";
    std::filesystem::create_directories(target);

    Kestrelle::Session session;
    ASSERT_TRUE(session.loadAllResultSets(std::filesystem::path(recording).wstring(), false));
    auto plugIn = std::make_unique<PlugIn::IgorOut>();
    EXPECT_TRUE(plugIn->runExport(&session, target.wstring(), nullptr));
    // Three bricklets each of the 2D ESp, the two path spectroscopies and the image map.
    std::vector<std::string> messages;
    for (const std::wstring& message : session.getMessages()) {
        messages.push_back(Base::String(message).getString(false));
    }
    EXPECT_THAT(messages,
                testing::ElementsAre("12 data objects could not be exported because their types are unsupported."));

    std::map<std::string, Fields> waves;
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        waves[entry.path().filename().string()] = readWithPythonIgor(entry.path().string());
    }
    std::set<std::string> names;
    for (const auto& wave : waves) {
        names.insert(wave.first);
    }
    EXPECT_EQ(
        names,
        (std::set<std::string>{"Sample-Chain1--1_1-CITS_Forward_Up_Trace.ibw", "Sample-Chain1--1_1-Channeltron.ibw",
                               "Sample-Chain1--1_1-Snapshot.ibw", "Sample-Chain1--1_2-CITS_Forward_Up_Trace.ibw",
                               "Sample-Chain1--1_3-CITS_Forward_Up_Trace.ibw"}));

    // The spectra hold what the processors make of the session's bricklets.
    PlugIn::BrickletManager manager(&session, nullptr);
    const PlugIn::BrickletGroups& groups = *manager.run();
    ASSERT_EQ(groups.sweepSpectras.size(), 1u);
    ASSERT_EQ(groups.snapshotSpectras.size(), 1u);
    PlugIn::ESpSweepSpectraProcessor sweeps(&session, &groups.sweepSpectras[0]);
    ASSERT_TRUE(sweeps.process());
    PlugIn::ESpSnapshotSpectraProcessor snapshots(&session, &groups.snapshotSpectras[0]);
    ASSERT_TRUE(snapshots.process());

    // 32 readouts from 1398 eV 0.25 eV apart, the region within three readouts of each end.
    const Fields& region = waves["Sample-Chain1--1_1-Channeltron.ibw"];
    EXPECT_EQ(region.at("bname"), std::vector<std::string>{hexOf("ESP Channeltron 1-1")});
    EXPECT_EQ(region.at("nDim"), (std::vector<std::string>{"26", "0", "0", "0"}));
    EXPECT_EQ(region.at("sfA").at(0), "0.25");
    EXPECT_EQ(region.at("sfB").at(0), "1398.75");
    EXPECT_EQ(region.at("dataUnits"), std::vector<std::string>{hexOf("cts")});
    const std::vector<double> regionValues = toDoubles(region.at("wData"));
    ASSERT_EQ(regionValues.size(), 26u);
    expectSameValues(regionValues, sweeps.getResult().values, "region");
    EXPECT_GT(*std::min_element(regionValues.begin(), regionValues.end()), 0.0) << "every point sees every channel";

    // Eight channels by the 3 x 32 snapshots, on the detector's window of 1397.7 eV to 1399.1 eV.
    const Fields& snapshot = waves["Sample-Chain1--1_1-Snapshot.ibw"];
    EXPECT_EQ(snapshot.at("bname"), std::vector<std::string>{hexOf("Snapshot 1-1")});
    EXPECT_EQ(snapshot.at("dataUnits"), std::vector<std::string>{hexOf("cts")});
    EXPECT_EQ(snapshot.at("nDim"), (std::vector<std::string>{"8", "96", "0", "0"}));
    EXPECT_NEAR(std::stod(snapshot.at("sfB").at(0)), 1397.7, 1e-9);
    EXPECT_NEAR(std::stod(snapshot.at("sfA").at(0)), 0.2, 1e-9);
    expectSameValues(toDoubles(snapshot.at("wData")), snapshots.getResult().values, "snapshots");

    // A volume of 8 x 4 grid points of 8 spectroscopy points each: the wave's value at (x, y, k) is
    // the session's conversion of raw value k of curve y * 8 + x.
    int volumes = 0;
    void* context = nullptr;
    while (void* bricklet = session.getNextBricklet(&context, nullptr)) {
        if (session.getType(bricklet) != Kestrelle::Session::BTC_VolumeCITS) {
            continue;
        }
        const std::string stem =
            std::filesystem::path(Base::String(plugIn->makeFileStem(bricklet)).getString(false)).filename().string();
        const Fields& volume = waves[stem + "_Forward_Up_Trace.ibw"];
        ASSERT_EQ(volume.at("nDim"), (std::vector<std::string>{"8", "4", "8", "0"})) << stem;
        const std::string run = stem.substr(stem.find("--") + 2, 3);  // "1_1" ... "1_3"
        EXPECT_EQ(
            volume.at("bname"),
            std::vector<std::string>{hexOf("CITS " + run.substr(0, 1) + "-" + run.substr(2) + " Forward Up Trace")});
        EXPECT_EQ(volume.at("dataUnits"), std::vector<std::string>{hexOf("A")});
        EXPECT_EQ(volume.at("dimUnits"), (std::vector<std::string>{hexOf("m"), hexOf("m"), hexOf("V"), "-"}));
        const int* data = nullptr;
        int count = 0;
        session.loadBrickletContents(bricklet, &data, &count);
        ASSERT_EQ(count, 256);
        const std::vector<double> values = toDoubles(volume.at("wData"));
        ASSERT_EQ(values.size(), 256u);
        for (int k = 0; k < 8; ++k) {
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 8; ++x) {
                    EXPECT_DOUBLE_EQ(values[static_cast<size_t>(x + 8 * (y + 4 * k))],
                                     session.toPhysical(data[(y * 8 + x) * 8 + k], bricklet))
                        << stem << " at " << x << ", " << y << ", " << k;
                }
            }
        }
        session.unloadBrickletContents(bricklet);
        ++volumes;
    }
    EXPECT_EQ(volumes, 3);
    session.eraseResultSets();
}

}  // namespace
