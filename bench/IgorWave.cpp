// The IGOR wave writer and the signal-over-time processor against floors measured in the same run.
// Waves: 1,000 waves of 4,096 doubles and one of 16,777,216 (a 4,096 x 4,096 image, handed over a row
// at a time) written through IgorWaveFile as the plug-in writes a wave file, against the same file
// images, headers and values prepared in memory beforehand, written with one buffered write per file;
// both open and close their files through the session. Curves: SOTCurveProcessor over 100
// sections of 100,000 values against a plain loop of the same toPhysical calls into a vector.
// Goals: both within 1.2 times their floor. Counters: "vsFloor" (both measured in turn, round by
// round, best of five each).
#include "PlugIns/IgorOut/Curves/CurveProcessors.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"
#include "PlugIns/IgorOut/WaveFile/IgorWaveFile.h"
#include "PlugIns/Utilities/Curves/Curves.h"

#include "Support/BenchFolders.h"
#include "Support/BenchTiming.h"
#include "Support/BenchVersionRecord.h"

#define FAKE_SESSION_WITHOUT_GTEST
#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchIgorWave);

namespace {

const Bench::Sandbox& sandbox()
{
    static const Bench::Sandbox folder("BenchIgorWave");
    return folder;
}

// One wave of the set: its layout and values.
struct Wave {
    PlugIn::WaveLayout layout{nullptr, nullptr};
    size_t rowLength = 0;
    std::vector<double> values;
    std::string path;
};

struct WaveSet {
    std::deque<Wave> waves;
    // The floor's files as they are written, in memory.
    std::vector<std::string> images;
};

Wave makeWave(size_t points, size_t lines, const std::string& path)
{
    Wave wave;
    wave.layout.dimensionCount = lines > 1 ? 2 : 1;
    wave.layout.pointsPerLine = static_cast<int32_t>(points);
    wave.layout.lineCount = static_cast<int32_t>(lines);
    wave.layout.forwardUpLines = static_cast<int32_t>(lines);
    wave.layout.xDelta = 0.5;
    wave.layout.yDelta = 0.25;
    wave.layout.channelUnit = L"V";
    wave.layout.xAxis.physicalUnit = L"m";
    wave.layout.yAxis.physicalUnit = L"m";
    wave.layout.selectDirection(true, true);
    wave.rowLength = points;
    wave.values.resize(points * lines);
    for (size_t i = 0; i < wave.values.size(); ++i) {
        wave.values[i] = static_cast<double>(i % 1000) * 0.001 - 0.5;
    }
    wave.path = path;
    return wave;
}

const std::string note = "wave\rExport created by IgorOut v142101\r";

const WaveSet& waveSet()
{
    static const WaveSet set = [] {
        WaveSet made;
        const size_t smallCount = Bench::isQuick() ? 10 : 1000;
        const size_t side = Bench::isQuick() ? 256 : 4096;
        for (size_t i = 0; i < smallCount; ++i) {
            made.waves.push_back(makeWave(4096, 1, sandbox().root + "/small" + std::to_string(i) + ".ibw"));
        }
        made.waves.push_back(makeWave(side, side, sandbox().root + "/large.ibw"));
        for (const Wave& wave : made.waves) {
            PlugIn::IgorWaveFile file;
            file.prepare(&wave.layout, L"wave", false);
            file.setNote(note);
            if (!file.fillHeaders()) {
                std::abort();
            }
            std::string image(reinterpret_cast<const char*>(file.getBinaryHeader()), 64);
            image.append(reinterpret_cast<const char*>(file.getWaveHeader()), 320);
            image.append(reinterpret_cast<const char*>(wave.values.data()), wave.values.size() * sizeof(double));
            image += note;
            made.images.push_back(std::move(image));
        }
        return made;
    }();
    return set;
}

// The plug-in that opens and closes the files, over a session whose file operations are the real ones.
struct Writer {
    FakeSession session;
    PlugIn::IgorOut plugIn;
    Writer() { plugIn.setSession(&session); }
};

Writer& writer()
{
    static Writer* made = new Writer;
    return *made;
}

// Both sides create their files anew: replacing a file costs the file system a truncation and, on
// ext4, a write-back at its closing.
void removeWaves()
{
    for (const Wave& wave : waveSet().waves) {
        std::remove(wave.path.c_str());
    }
}

void writeWaves()
{
    for (const Wave& wave : waveSet().waves) {
        PlugIn::IgorWaveFile file;
        file.prepare(&wave.layout, L"wave", false);
        file.setNote(note);
        const auto writeRows = [&](PlugIn::IgorWaveFile& target, FILE* stream) {
            int result = 0;
            for (size_t row = 0; row < wave.values.size() && result == 0; row += wave.rowLength) {
                result = target.writeBytes(stream, wave.rowLength * sizeof(double), &wave.values[row]);
            }
            return result;
        };
        if (writer().plugIn.writeWaveFile(Base::String(wave.path, false), file, writeRows) !=
            PlugIn::IgorOut::WaveWritten) {
            std::abort();
        }
    }
}

void writeFloor()
{
    const WaveSet& set = waveSet();
    Kestrelle::Session& session = writer().session;
    for (size_t i = 0; i < set.waves.size(); ++i) {
        FILE* stream = nullptr;
        if (!session.createOutputFile(Base::String(set.waves[i].path, false), true, true, &stream, false) ||
            std::fwrite(set.images[i].data(), 1, set.images[i].size(), stream) != set.images[i].size()) {
            std::abort();
        }
        session.closeOutputFile(&stream);
    }
}

void BM_IgorWaveWrite(benchmark::State& state)
{
    waveSet();
    for (auto _ : state) {
        state.PauseTiming();
        removeWaves();
        state.ResumeTiming();
        writeWaves();
    }
}

void BM_IgorWaveWriteRatio(benchmark::State& state)
{
    waveSet();
    double ratio = 0;
    for (auto _ : state) {
        const auto [written, floor] = Bench::bestSecondsInTurn(writeWaves, writeFloor, 5, removeWaves);
        ratio = written / floor;
        state.counters["writerMs"] = written * 1e3;
        state.counters["floorMs"] = floor * 1e3;
    }
    state.counters["vsFloor"] = ratio;
}

// A signal-over-time curve of 100 sections of 100,000 values with a linear transfer function.
struct Curve {
    FakeSession session;
    std::deque<PlugIn::BrickletInfo> records;
    std::unique_ptr<PlugIn::SignalOverTimeCurve> curve;
};

struct SectionCurve : PlugIn::SignalOverTimeCurve {
    explicit SectionCurve(std::deque<PlugIn::BrickletInfo>& records) : SignalOverTimeCurve(&records.front())
    {
        for (size_t i = 1; i < records.size(); ++i) {
            append(&records[i]);
        }
    }
};

Curve& curve()
{
    static Curve* made = [] {
        auto* fixture = new Curve;
        fixture->session.setRecording(false);
        const size_t sections = Bench::isQuick() ? 10 : 100;
        for (size_t s = 0; s < sections; ++s) {
            FakeSession::Bricklet bricklet;
            bricklet.type = Kestrelle::Session::BTC_SignalOverTime;
            bricklet.contents.resize(100000);
            for (size_t i = 0; i < bricklet.contents.size(); ++i) {
                bricklet.contents[i] = static_cast<int>(i * 7 % 65536) - 32768;
            }
            bricklet.transferFunction = L"TFF_Linear1D";
            bricklet.transferParameters = {{L"Offset", 12.0}, {L"Factor", 3.5}};
            fixture->records.emplace_back();
            fixture->records.back().setBricklet(fixture->session.add(bricklet));
        }
        fixture->curve = std::make_unique<SectionCurve>(fixture->records);
        return fixture;
    }();
    return *made;
}

size_t processCurve()
{
    PlugIn::SOTCurveProcessor processor(&curve().session, curve().curve.get());
    processor.process();
    return processor.getData().size();
}

size_t curveFloor()
{
    Curve& fixture = curve();
    std::vector<double> values;
    for (const PlugIn::BrickletInfo& record : fixture.records) {
        const int* data = nullptr;
        int count = 0;
        fixture.session.loadBrickletContents(record.getBricklet(), &data, &count);
        for (int i = 0; i < count; ++i) {
            values.push_back(fixture.session.toPhysical(data[i], record.getBricklet()));
        }
        fixture.session.unloadBrickletContents(record.getBricklet());
    }
    return values.size();
}

void BM_SOTCurveProcess(benchmark::State& state)
{
    curve();
    size_t values = 0;
    for (auto _ : state) {
        values = processCurve();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values));
}

void BM_SOTCurveProcessRatio(benchmark::State& state)
{
    curve();
    double ratio = 0;
    for (auto _ : state) {
        const auto [processor, floor] = Bench::bestSecondsInTurn(processCurve, curveFloor, 5, [] {});
        ratio = processor / floor;
        state.counters["processorMs"] = processor * 1e3;
        state.counters["floorMs"] = floor * 1e3;
    }
    state.counters["vsFloor"] = ratio;
}

BENCHMARK(BM_IgorWaveWrite)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_IgorWaveWriteRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SOTCurveProcess)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(1.0));
BENCHMARK(BM_SOTCurveProcessRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
