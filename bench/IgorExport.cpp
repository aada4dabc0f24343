// The IGOR export run against floors measured in the same run, per kind of data: 1,000 curves of
// 4,096 points, one 1,024 x 1,024 image of both frames and a 64 x 64 x 256 Volume CITS, each exported
// by the plug-in's run over a fake session with a linear conversion, against converting the same raw
// values with the same function and writing each of the same files with one buffered write (headers,
// values and a note of the same size), files opened and closed through the session.
// Goals: curves and images within 2 times their floor, the volume (strided reads) within 3 times.
// Counters: "runS" and "floorS" (seconds per kind, best of three) and "vsFloor".
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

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

KESTRELLE_BENCH_VERSION_RECORD(BenchIgorExport);

namespace {

const Bench::Sandbox& sandbox()
{
    static const Bench::Sandbox folder("BenchIgorExport");
    return folder;
}

double linear(int raw)
{
    return raw * 3.5e-3 + 12.0;
}

class LinearSession : public FakeSession {
public:
    double toPhysical(int rawValue, void*) override { return linear(rawValue); }
};

Kestrelle::Session::AxisDescriptor makeAxis(int clocks, bool mirrored, const std::wstring& next)
{
    Kestrelle::Session::AxisDescriptor axis;
    axis.valueCount = clocks;
    axis.triangular = mirrored;
    axis.triggerAxisName = next;
    axis.physicalStart = 0.0;
    axis.physicalIncrement = 1e-9;
    axis.physicalUnit = L"m";
    return axis;
}

std::vector<int> makeValues(size_t count)
{
    std::vector<int> values(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = static_cast<int>(i * 7 % 65536) - 32768;
    }
    return values;
}

enum Kind { Curves = 0, Image = 1, Volume = 2 };

void addBricklets(LinearSession& session, Kind kind)
{
    const bool quick = Bench::isQuick();
    if (kind == Curves) {
        const int count = quick ? 20 : 1000;
        for (int i = 0; i < count; ++i) {
            FakeSession::Bricklet curve;
            curve.type = Kestrelle::Session::BTC_1DCurve;
            curve.channelGroup = L"I";
            curve.runCycle = i + 1;
            curve.triggerAxis = L"V";
            curve.axes[L"V"] = makeAxis(4096, false, L"");
            curve.contents = makeValues(4096);
            session.add(curve);
        }
    } else if (kind == Image) {
        const int side = quick ? 128 : 1024;
        FakeSession::Bricklet image;
        image.type = Kestrelle::Session::BTC_2DSPM;
        image.channelGroup = L"Z";
        image.triggerAxis = L"X";
        image.axes[L"X"] = makeAxis(side, false, L"Y");
        image.axes[L"Y"] = makeAxis(2 * side, true, L"");
        image.contents = makeValues(static_cast<size_t>(side) * side * 2);
        session.add(image);
    } else {
        const int side = quick ? 16 : 64;
        const int curve = 256;
        FakeSession::Bricklet volume;
        volume.type = Kestrelle::Session::BTC_VolumeCITS;
        volume.channelGroup = L"I(V)";
        volume.triggerAxis = L"V";
        volume.axes[L"V"] = makeAxis(curve, false, L"X");
        volume.axes[L"X"] = makeAxis(side, false, L"Y");
        volume.axes[L"Y"] = makeAxis(side, false, L"");
        const Kestrelle::Session::IntervalDescriptor grid{1, side, 1};
        volume.tableSets[L"V"][L"X"] = {grid};
        volume.tableSets[L"V"][L"Y"] = {grid};
        volume.contents = makeValues(static_cast<size_t>(side) * side * curve);
        session.add(volume);
    }
}

// One kind's session, plug-in and target folder; one session lives at a time.
struct KindRun {
    explicit KindRun(Kind kind) : folder(sandbox().root + "/kind" + std::to_string(static_cast<int>(kind)))
    {
        session.setRecording(false);
        addBricklets(session, kind);
        std::filesystem::create_directories(folder);
    }

    void clear()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }

    void run()
    {
        // A run that reports a problem measures something else.
        if (!plugIn.runExport(&session, std::filesystem::path(folder).wstring(), session.selection()) ||
            !session.getMessages().empty()) {
            for (const std::wstring& message : session.getMessages()) {
                std::fprintf(stderr, "%s\n", Base::String(message).getString(false).c_str());
            }
            std::abort();
        }
    }

    // The same files, their values converted in the order they were recorded, one write each.
    void writeFloor()
    {
        std::vector<std::pair<std::string, size_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.emplace_back(entry.path().string() + ".floor", std::filesystem::file_size(entry.path()));
        }
        void* context = nullptr;
        // Buffers kept from round to round: the floor pays no fresh pages the run does not pay.
        std::vector<double>& converted = m_converted;
        converted.clear();
        while (void* bricklet = session.getNextBricklet(&context, session.selection())) {
            const int* data = nullptr;
            int count = 0;
            session.loadBrickletContents(bricklet, &data, &count);
            for (int i = 0; i < count; ++i) {
                converted.push_back(session.toPhysical(data[i], bricklet));
            }
            session.unloadBrickletContents(bricklet);
        }
        size_t offset = 0;
        for (const auto& file : files) {
            const size_t values = std::min((file.second - 384) / sizeof(double), converted.size() - offset);
            std::string& image = m_image;
            image.assign(384, '\0');
            image.append(reinterpret_cast<const char*>(converted.data() + offset), values * sizeof(double));
            image.resize(file.second, 'n');
            offset += values;
            FILE* stream = nullptr;
            if (!session.createOutputFile(Base::String(file.first, false), true, true, &stream, false) ||
                std::fwrite(image.data(), 1, image.size(), stream) != image.size()) {
                std::abort();
            }
            session.closeOutputFile(&stream);
        }
    }

    void clearFloor()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".floor") {
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }

    LinearSession session;
    PlugIn::IgorOut plugIn;
    std::string folder;
    std::vector<double> m_converted;
    std::string m_image;
};

void BM_IgorExportRatio(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    double ratio = 0;
    for (auto _ : state) {
        auto fixture = std::make_unique<KindRun>(kind);
        const double run = Bench::bestSeconds([&] { fixture->run(); }, 3, [&] { fixture->clear(); });
        const double floor = Bench::bestSeconds([&] { fixture->writeFloor(); }, 3, [&] { fixture->clearFloor(); });
        ratio = run / floor;
        state.counters["runS"] = run;
        state.counters["floorS"] = floor;
        state.counters["files"] = static_cast<double>(
            std::distance(std::filesystem::directory_iterator(fixture->folder), std::filesystem::directory_iterator()));
        fixture->clear();
    }
    state.counters["vsFloor"] = ratio;
    state.SetLabel(kind == Curves ? "curves" : kind == Image ? "image" : "volume");
}

BENCHMARK(BM_IgorExportRatio)->Arg(Curves)->Arg(Image)->Arg(Volume)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
