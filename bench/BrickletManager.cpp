// The bricklet manager's run over a selection of the tests' table session, and the electron-
// spectroscopy containers dealing a large image's raw values.
//
// Manager: selections of 1,000 and 10,000 bricklets, half sweep groups of 10 linked region spectra,
// half unlinked 1D curves. The floor is the filing of the same selection without the manager:
// readFromSession, addBrickletInfo into the group, sortCurves. BM_RunRatio gives run against the floor
// per size, and the time per record of 10,000 against that of 1,000. BM_Classify files hand-made
// records with region-multipoint sets of 100 points (the session fake has no multipoint marker).
//
// Containers: an image of 256 x 256 pixels, 16 channels and 3 energies (one set with both
// backgrounds). The floor is a plain copy loop of the raw values; BM_Repeated is an identical second
// call, which finds its records already built.
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/Utilities/ESpData/ESpData.h"

#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Session = Kestrelle::Session;

std::unique_ptr<FakeSession> makeSelection(int count)
{
    auto session = std::make_unique<FakeSession>();
    session->setRecording(false);
    void* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        FakeSession::Bricklet bricklet;
        bricklet.file = L"/data/Sample_0001.zelb";
        if (i % 2 == 0) {
            bricklet.type = Session::BTC_1DCurve;
            bricklet.runCycle = i;
        } else {
            const int sweep = i / 2;
            bricklet.type = Session::BTC_ESpRegion;
            bricklet.runCycle = sweep / 10;
            bricklet.scanCycle = sweep % 10;
            bricklet.instances[L"Spectroscopy"] = {L"Spectro"};
            bricklet.deployment[{L"Spectro", L"Experiment_Technique"}] = L"XPS";
        }
        void* handle = session->add(bricklet);
        if (i % 2 == 1) {
            if (previous != nullptr && (i / 2) % 10 != 0) {
                session->link(previous, handle);
            }
            previous = handle;
        }
    }
    return session;
}

int runManager(FakeSession& session)
{
    PlugIn::BrickletManager manager(&session, session.selection());
    return manager.run()->getBrickletCount();
}

// The same filing without the manager: records, groups, sorts.
int fileWithoutManager(FakeSession& session)
{
    std::vector<void*> handles;
    void* context = nullptr;
    for (void* bricklet = session.getNextBricklet(&context, session.selection()); bricklet != nullptr;
         bricklet = session.getNextBricklet(&context, session.selection())) {
        handles.push_back(bricklet);
    }
    std::vector<PlugIn::BrickletInfo> records(handles.size());
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].readFromSession(&session, session.selection(), handles[i]);
    }
    PlugIn::UnspecificCurves curves;
    PlugIn::Spectras sweeps;
    for (PlugIn::BrickletInfo& record : records) {
        if (record.isESpRegion()) {
            sweeps.addBrickletInfo(&record);
        } else {
            curves.addBrickletInfo(&record);
        }
    }
    curves.sortCurves();
    sweeps.sortCurves();
    return curves.getBrickletCount() + sweeps.getBrickletCount();
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work> double bestSeconds(Work work, int rounds)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadSeconds();
        benchmark::DoNotOptimize(work());
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

void BM_Run(benchmark::State& state)
{
    const auto session = makeSelection(static_cast<int>(state.range(0)));
    int64_t records = 0;
    for (auto _ : state) {
        records += runManager(*session);
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_Floor(benchmark::State& state)
{
    const auto session = makeSelection(static_cast<int>(state.range(0)));
    int64_t records = 0;
    for (auto _ : state) {
        records += fileWithoutManager(*session);
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

// Run against the floor at both sizes, and the time per record at 10,000 against 1,000, in the
// thread's processor time, the best of five rounds each, all in one run.
void BM_RunRatio(benchmark::State& state)
{
    const auto small = makeSelection(1000);
    const auto large = makeSelection(10000);
    for (auto _ : state) {
        const double runSmall = bestSeconds([&] { return runManager(*small); }, 5);
        const double runLarge = bestSeconds([&] { return runManager(*large); }, 5);
        const double floorSmall = bestSeconds([&] { return fileWithoutManager(*small); }, 5);
        const double floorLarge = bestSeconds([&] { return fileWithoutManager(*large); }, 5);
        state.counters["runToFloor1k"] = runSmall / floorSmall;
        state.counters["runToFloor10k"] = runLarge / floorLarge;
        state.counters["perRecord10kTo1k"] = (runLarge / 10000.0) / (runSmall / 1000.0);
    }
}

// Region-multipoint records: sets of 100 points, ten spectra per point in one chain.
void BM_Classify(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FakeSession session;
    std::vector<char> handles(static_cast<size_t>(count));
    std::vector<PlugIn::BrickletInfo> prototype(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PlugIn::BrickletInfo& info = prototype[static_cast<size_t>(i)];
        info.setBricklet(&handles[static_cast<size_t>(i)]);
        info.setType(Session::BTC_ESpRegion);
        info.setTechnique(L"ixps");
        info.setRunCycleCount(i / 10);
        info.setScanCycleCount(i % 10);
        info.setParentResultFileSpec(L"/data/Sample_0001.zelb");
        info.getSupplementaryData().parse(std::wstring(PlugIn::SupplementaryData::markerPrefix) +
                                          L"type=multipoint|mcycle" + std::to_wstring(i / 1000));
    }
    for (int i = 0; i < count; ++i) {
        PlugIn::BrickletInfo::Chain predecessors, successors;
        const int first = i - i % 10;
        for (int p = i - 1; p >= first; --p) {
            predecessors.push_back(&handles[static_cast<size_t>(p)]);
        }
        for (int s = i + 1; s < first + 10; ++s) {
            successors.push_back(&handles[static_cast<size_t>(s)]);
        }
        prototype[static_cast<size_t>(i)].setChainsInSelection(predecessors, successors);
    }
    int64_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PlugIn::BrickletInfo> infos = prototype;
        PlugIn::BrickletGroups groups;
        state.ResumeTiming();
        PlugIn::BrickletManager::classifyBricklets(infos, groups, &session);
        records += groups.getBrickletCount();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Run)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunRatio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Classify)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Containers

struct Image {
    Image()
    {
        FakeSession::Bricklet bricklet;
        bricklet.type = Session::BTC_ESpSEMSAM;
        bricklet.triggerAxis = L"Channel";
        bricklet.axes = FakeSession::axisChain({{L"Channel", 16}, {L"Kinetic Energy", 3}, {L"X", 256}, {L"Y", 256}});
        info.setBricklet(session.add(bricklet));
        info.setType(bricklet.type);
        info.setTechnique(L"ixps");
        info.setMultiplexTechnique(0);
        parameters._setIds = {1};
        parameters._setEnabled = {true};
        parameters._background1Enabled = {true};
        parameters._background2Enabled = {true};
        raw.resize(256u * 256u * 16u * 3u);
        for (size_t i = 0; i < raw.size(); ++i) {
            raw[i] = static_cast<double>(i % 977);
        }
        data.setData(&session, &info, &raw, &parameters);
    }

    FakeSession session;
    PlugIn::BrickletInfo info;
    Base::ESpDEMScanParameters parameters;
    std::vector<double> raw;
    PlugIn::ESpImageData data;
};

enum Operation { Demultiplex = 0, Sum = 1, Prepare = 2 };

// The request between two preparations, so that every preparation rebuilds.
void requestBetween(Image& image, int variant)
{
    image.data.demultiplex(0, variant % 2 == 0);
}

void apply(Image& image, int operation, int variant)
{
    switch (operation) {
    case Demultiplex: image.data.demultiplex(variant % 16, true); break;
    case Sum: image.data.sumSelectedChannels(std::vector<bool>(16, variant % 2 == 0)); break;
    default:
        requestBetween(image, variant);
        image.data.prepare();
        break;
    }
}

void BM_Container(benchmark::State& state)
{
    static Image image;
    int variant = 0;
    const int operation = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ++variant;
        if (operation == Prepare) {
            // Only the preparation is timed, not the request that makes it rebuild.
            state.PauseTiming();
            requestBetween(image, variant);
            state.ResumeTiming();
            image.data.prepare();
        } else {
            apply(image, operation, variant);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(image.raw.size() * sizeof(double)));
}

void BM_Repeated(benchmark::State& state)
{
    static Image image;
    apply(image, static_cast<int>(state.range(0)), 2);
    for (auto _ : state) {
        apply(image, static_cast<int>(state.range(0)), 2);
    }
}

void BM_CopyFloor(benchmark::State& state)
{
    static Image image;
    std::vector<double> copy(image.raw.size());
    for (auto _ : state) {
        for (size_t i = 0; i < image.raw.size(); ++i) {
            copy[i] = image.raw[i];
        }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(image.raw.size() * sizeof(double)));
}

BENCHMARK(BM_Container)->Arg(Demultiplex)->Arg(Sum)->Arg(Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeated)->Arg(Demultiplex)->Arg(Sum)->Unit(benchmark::kNanosecond);

}  // namespace
