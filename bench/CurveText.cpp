// The curve text plug-in against floors measured in the same run. Curves: 1,000 force curves of 4,096
// points, each its own group object, exported by a run over the tests' fake session, against the same
// numbers (computed beforehand) formatted with snprintf into the same widths and digits, one write
// per file. Spectra: one single-energy snapshot table of 128 channels x 1,000 snapshots written by
// exportSpectra, against its numbers formatted the same plain way. Both sides open and close their
// files through the session in text mode.
// Goals: both within 2 times their floor. Counters: "vsFloor" (both measured in turn, best of three).
#include "PlugIns/CurveTextOut/PlugIn/CurveTextOut.h"
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Curves/Spectra.h"
#include "PlugIns/Utilities/ESpProcessing/ChannelCorrections.h"

#include "Support/BenchFolders.h"
#include "Support/BenchTiming.h"
#include "Support/BenchVersionRecord.h"

#define FAKE_SESSION_WITHOUT_GTEST
#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Measures the text export against hand-written loops that put out the same numbers. Two fixtures,
// curves() and table(), are built once on first use and shared by the exporter and its floor, so
// both sides work from identical data. A plain benchmark times the exporter alone, while its Ratio
// companion times exporter and floor through Bench::bestSeconds and divides the two. Output files
// are removed between passes, and a failed curve export or floor write aborts the program, so it
// can't pass for a fast result.
KESTRELLE_BENCH_VERSION_RECORD(BenchCurveText);

namespace {

// Built on the first call rather than at program start, so the default member initialisers of
// Curves and Table can take its root whenever a fixture is made.
const Bench::Sandbox& sandbox()
{
    static const Bench::Sandbox folder("BenchCurveText");
    return folder;
}

constexpr size_t curvePoints = 4096;

// The curves, their values as the plug-in computes them, and the folders of both sides.
struct Curves {
    FakeSession session;
    std::unique_ptr<PlugIn::CurveTextOut> plugIn = std::make_unique<PlugIn::CurveTextOut>();
    // values[c][k] is point k of curve c, in the order in which the curves were added to the
    // session.
    std::vector<std::vector<double>> values;
    std::string target = sandbox().root + "/curves";
    std::string floorTarget = sandbox().root + "/curvesFloor";
};

// Builds the fixture on the first call and returns the same object afterwards. It is never
// deleted, so session and plug-in last until the process ends. The benchmarks call it ahead of
// their loops to keep this expensive setup out of the measured time.
Curves& curves()
{
    static Curves* made = [] {
        auto* fixture = new Curves;
        fixture->session.setRecording(false);
        const int count = Bench::isQuick() ? 20 : 1000;
        for (int c = 0; c < count; ++c) {
            FakeSession::Bricklet bricklet;
            bricklet.type = Kestrelle::Session::BTC_ForceCurve;
            bricklet.runCycle = c + 1;
            bricklet.scanCycle = 1;
            bricklet.channelGroup = L"Fz";
            bricklet.channelUnit = L"N";
            bricklet.triggerAxis = L"Z";
            Kestrelle::Session::AxisDescriptor axis;
            axis.physicalStart = -1e-6;
            axis.physicalIncrement = 1e-9;
            axis.physicalUnit = L"m";
            axis.triangular = true;
            axis.valueCount = static_cast<int>(curvePoints);
            bricklet.axes[L"Z"] = axis;
            bricklet.contents.resize(curvePoints);
            for (size_t i = 0; i < curvePoints; ++i) {
                // Spreads the raw values over the signed 16-bit range without a random generator,
                // so every run exports the same data. For curve 0, point 0 gives -32768 and point
                // 1 gives 7919 - 32768 = -24849. As 7919 is odd, no value repeats within the 4,096
                // points; c shifts each curve by one.
                bricklet.contents[i] = static_cast<int>((i * 7919 + static_cast<size_t>(c)) % 65536) - 32768;
            }
            bricklet.transferFunction = L"TFF_Linear1D";
            bricklet.transferParameters = {{L"Offset", 12.0}, {L"Factor", 3.5e9}};
            void* handle = fixture->session.add(bricklet);
            std::vector<double> physical;
            for (const int raw : bricklet.contents) {
                // Converted here once, so the floor pays for formatting and writing but not for
                // the transfer function.
                physical.push_back(fixture->session.toPhysical(raw, handle));
            }
            fixture->values.push_back(std::move(physical));
        }
        // Both folders must exist before the first removeCurveFiles(), since directory_iterator
        // throws on a missing one.
        std::filesystem::create_directories(fixture->target);
        std::filesystem::create_directories(fixture->floorTarget);
        return fixture;
    }();
    return *made;
}

// Empties the folders of both sides, whichever side is about to run, so it serves as the
// preparation for exporter and floor alike.
void removeCurveFiles()
{
    for (const std::string& folder : {curves().target, curves().floorTarget}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove(entry.path());
        }
    }
}

void exportCurves()
{
    Curves& fixture = curves();
    // Any recorded message counts as a failure, even if the run reports success. Aborting works
    // here because the function is also called from bestSeconds, without a benchmark state to
    // carry an error.
    if (!fixture.plugIn->runExport(&fixture.session, Base::String(fixture.target, false),
                                   fixture.session.selection()) ||
        !fixture.session.getRecordedMessages().empty()) {
        std::abort();
    }
}

// One file through the session: the text in one write.
void writePlain(Kestrelle::Session& session, const std::string& path, const std::string& text)
{
    FILE* stream = nullptr;
    if (!session.createOutputFile(Base::String(path, false), false, true, &stream, false) ||
        std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        std::abort();
    }
    session.closeOutputFile(&stream);
}

// The format must take width, digits and value in that order ("%*.*e" or "%*.*f"). The result must
// stay under 64 characters: snprintf returns the full length even when it cuts the text, and that
// length is what gets appended.
void appendPlain(std::string& text, const char* format, int width, int digits, double value)
{
    char field[64];
    const int length = std::snprintf(field, sizeof field, format, width, digits, value);
    text.append(field, static_cast<size_t>(length));
}

void curvesFloor()
{
    Curves& fixture = curves();
    std::string text;
    for (size_t c = 0; c < fixture.values.size(); ++c) {
        text.assign("# Curve Data\n");
        // Start and step repeat the axis set up in curves(); change them together.
        double x = -1e-6;
        double step = 1e-9;
        for (size_t k = 0; k < curvePoints; ++k) {
            text += "  ";
            appendPlain(text, "%*.*e", 14, 6, x);
            text.append(13, ' ');
            appendPlain(text, "%*.*e", 14, 6, fixture.values[c][k]);
            text += '\n';
            // Follows the triangular axis: up for 2,048 points, then back. At k = 2047 only the
            // direction flips, so the turning point 1.047e-6 is written twice, for k = 2047 and
            // 2048, and the last point is back at -1e-6.
            if (k + 1 == curvePoints / 2) {
                step = -step;
            } else {
                x += step;
            }
        }
        writePlain(fixture.session, fixture.floorTarget + "/curve" + std::to_string(c) + ".txt", text);
    }
}

void BM_CurveTextCurves(benchmark::State& state)
{
    curves();
    for (auto _ : state) {
        // Deleting the previous pass's files is kept out of the reported time.
        state.PauseTiming();
        removeCurveFiles();
        state.ResumeTiming();
        exportCurves();
    }
}

void BM_CurveTextCurvesRatio(benchmark::State& state)
{
    curves();
    double ratio = 0;
    for (auto _ : state) {
        // The time of this loop covers both sides and their repetitions, so the result is in the
        // counters, not in the benchmark's own time.
        const double written = Bench::bestSeconds(exportCurves, 3, removeCurveFiles);
        const double floor = Bench::bestSeconds(curvesFloor, 3, removeCurveFiles);
        ratio = written / floor;
        state.counters["writerMs"] = written * 1e3;
        state.counters["floorMs"] = floor * 1e3;
    }
    state.counters["vsFloor"] = ratio;
}

constexpr int channels = 128;

// A snapshot table of 128 channels and 1,000 snapshots.
struct Table {
    FakeSession session;
    std::unique_ptr<PlugIn::CurveTextOut> plugIn = std::make_unique<PlugIn::CurveTextOut>();
    PlugIn::BrickletInfo info;
    // Made only after info is filled in, as it is constructed from the address of info. The Table
    // stays at one place on the heap, so that address remains valid.
    std::unique_ptr<PlugIn::Spectra> spectra;
    Base::ESpESCAScanParameters parameters;
    PlugIn::ChannelCorrections dispersion;
    PlugIn::CountedValues values;
    std::string folder = sandbox().root + "/table";
};

Table& table()
{
    static Table* made = [] {
        auto* fixture = new Table;
        fixture->session.setRecording(false);
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_ESpSnapshotSequence;
        bricklet.channelGroup = L"Snapshot";
        fixture->info.setBricklet(fixture->session.add(bricklet));
        fixture->info.setType(Kestrelle::Session::BTC_ESpSnapshotSequence);
        fixture->spectra = std::make_unique<PlugIn::Spectra>(&fixture->info);
        fixture->parameters._caeCrrValue = 20.0;
        fixture->parameters._centreEnergy = 500.0;
        fixture->parameters._numChannels = channels;
        fixture->dispersion._dispersionSlope = 0.001;
        fixture->dispersion._dispersionLineConstant = -0.064;
        const size_t snapshots = Bench::isQuick() ? 50 : 1000;
        fixture->values = PlugIn::CountedValues(snapshots * channels);
        fixture->values.count = static_cast<int>(fixture->values.values.size());
        for (size_t i = 0; i < fixture->values.values.size(); ++i) {
            // Repeatable values from 0 to 24999.75 in steps of 0.25, which four decimals show
            // exactly; i = 1 gives 7919 * 0.25 = 1979.75.
            fixture->values.values[i] = static_cast<double>(i * 7919 % 100000) * 0.25;
        }
        std::filesystem::create_directories(fixture->folder);
        // exportTable() calls exportSpectra directly instead of going through runExport, so
        // session, folder and configuration are supplied here, once.
        fixture->plugIn->setSession(&fixture->session);
        fixture->plugIn->setTargetFolder(Base::String(fixture->folder, false));
        fixture->plugIn->readConfiguration();
        return fixture;
    }();
    return *made;
}

void removeTable()
{
    for (const auto& entry : std::filesystem::directory_iterator(table().folder)) {
        std::filesystem::remove(entry.path());
    }
}

void exportTable()
{
    Table& fixture = table();
    fixture.plugIn->exportSpectra(*fixture.spectra, fixture.parameters, fixture.dispersion, fixture.values, nullptr,
                                  false);
}

void tableFloor()
{
    Table& fixture = table();
    // Energies of the first and last channel, counted from 1, using the constants set in table():
    // (-0.064 + 0.001) * 20 + 500 = 498.74 and (0.128 - 0.064) * 20 + 500 = 501.28. The rows
    // between are 2.54 / 127 = 0.02 apart.
    const double low = (-0.064 + 0.001) * 20.0 + 500.0;
    const double high = (channels * 0.001 - 0.064) * 20.0 + 500.0;
    const size_t snapshots = fixture.values.values.size() / channels;
    std::string text = "# Kinetic Energy in eV   Count ...\n";
    for (int n = 0; n < channels; ++n) {
        appendPlain(text, "%*.*f", 22, 3, low + (high - low) / (channels - 1) * n);
        for (size_t k = 0; k < snapshots; ++k) {
            // The values lie snapshot by snapshot but are written channel by channel, so a row
            // reads every 128th value: channel index 2 of snapshot 3 is value 3 * 128 + 2 = 386.
            appendPlain(text, "%*.*f", 16, 4, fixture.values.values[k * channels + static_cast<size_t>(n)]);
        }
        text += '\n';
    }
    writePlain(fixture.session, fixture.folder + "/floor.txt", text);
}

void BM_CurveTextTable(benchmark::State& state)
{
    table();
    for (auto _ : state) {
        state.PauseTiming();
        removeTable();
        state.ResumeTiming();
        exportTable();
    }
}

void BM_CurveTextTableRatio(benchmark::State& state)
{
    table();
    double ratio = 0;
    for (auto _ : state) {
        const double written = Bench::bestSeconds(exportTable, 3, removeTable);
        const double floor = Bench::bestSeconds(tableFloor, 3, removeTable);
        ratio = written / floor;
        state.counters["writerMs"] = written * 1e3;
        state.counters["floorMs"] = floor * 1e3;
    }
    state.counters["vsFloor"] = ratio;
}

}  // namespace

BENCHMARK(BM_CurveTextCurves)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
// One iteration is enough, because the repetitions happen inside bestSeconds.
BENCHMARK(BM_CurveTextCurvesRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CurveTextTable)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_CurveTextTableRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
