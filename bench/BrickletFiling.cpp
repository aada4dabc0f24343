// The bricklet records of an export selection read from the session and filed into their groups,
// as the bricklet manager does it: readFromSession for every record, addBrickletInfo into its group,
// then the group sorted. The session is a table fake whose answers cost O(1), so that the rows show
// the library's own work. The floor is making the same records from values already at hand.
//
// Shapes: "curves", unlinked 1D curves, each a run cycle of its own (as many curves as records);
// "sps", runs of 100 linked SPM spectra; "sweeps", sweep groups of 100 linked region spectra.
// Counters: records per second, session calls per record; BM_SizeRatio gives the time per record of
// 10,000 records against that of 1,000 (no quadratic filing: near 1).
#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"
#include "PlugIns/Utilities/Curves/CurveGroups.h"
#include "PlugIns/Utilities/Curves/Spectra.h"

#include "Support/FakeSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using Session = Kestrelle::Session;

enum Shape { Curves = 0, Sps = 1, Sweeps = 2 };

struct Selection {
    std::unique_ptr<FakeSession> session = std::make_unique<FakeSession>();
    std::vector<void*> bricklets;
};

Selection makeSelection(Shape shape, int count)
{
    Selection selection;
    selection.session->setRecording(false);
    for (int i = 0; i < count; ++i) {
        FakeSession::Bricklet bricklet;
        bricklet.scanCycle = i % 100;
        bricklet.channel = L"I(V)";
        bricklet.file = L"/data/Sample_0001.zelb";
        if (shape == Curves) {
            bricklet.type = Session::BTC_1DCurve;
            bricklet.runCycle = i;
        } else {
            bricklet.type = shape == Sps ? Session::BTC_SPMSpectroscopy : Session::BTC_ESpRegion;
            bricklet.runCycle = i / 100;
            bricklet.instances[L"Spectroscopy"] = {L"Spectro"};
            bricklet.instances[L"LarkspanScanner"] = {L"Larkspan"};
            bricklet.deployment[{L"Spectro", L"Experiment_Technique"}] = L"XPS";
            bricklet.triggerAxis = L"Energy";
            bricklet.axes = FakeSession::axisChain({{L"Energy", 100}});
        }
        selection.bricklets.push_back(selection.session->add(bricklet));
        if (shape != Curves && i % 100 != 0) {
            selection.session->link(selection.bricklets[static_cast<size_t>(i) - 1], selection.bricklets.back());
        }
    }
    return selection;
}

// What the manager does for one selection; returns the records filed.
int fileSelection(Shape shape, Selection& selection)
{
    FakeSession& session = *selection.session;
    std::vector<PlugIn::BrickletInfo> records(selection.bricklets.size());
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].readFromSession(&session, session.selection(), selection.bricklets[i]);
    }
    if (shape == Curves) {
        PlugIn::UnspecificCurves group;
        for (PlugIn::BrickletInfo& record : records) {
            group.addBrickletInfo(&record);
        }
        group.sortCurves();
        return group.getBrickletCount();
    }
    if (shape == Sps) {
        PlugIn::SPSCurves group;
        for (PlugIn::BrickletInfo& record : records) {
            group.addBrickletInfo(&record);
        }
        group.sortCurves();
        return group.getBrickletCount();
    }
    // The manager's list of sweep groups: the first object that takes a record gets it.
    std::vector<PlugIn::Spectra> sweeps;
    for (PlugIn::BrickletInfo& record : records) {
        auto found = std::find_if(sweeps.begin(), sweeps.end(),
                                  [&](const PlugIn::Spectra& spectra) { return spectra.belongs(&record); });
        if (found == sweeps.end()) {
            sweeps.emplace_back(&record);
        } else {
            found->addBrickletInfo(&record);
        }
    }
    int count = 0;
    for (PlugIn::Spectra& spectra : sweeps) {
        spectra.sortBrickletInfos();
        count += spectra.getBrickletCount();
    }
    return count;
}

// The same records made from values at hand.
int makeRecords(Shape shape, const Selection& selection)
{
    std::vector<PlugIn::BrickletInfo> records(selection.bricklets.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const FakeSession::Bricklet& values = selection.session->at(selection.bricklets[i]);
        PlugIn::BrickletInfo& record = records[i];
        record.setBricklet(selection.bricklets[i]);
        record.setType(values.type);
        record.setRunCycleCount(values.runCycle);
        record.setScanCycleCount(values.scanCycle);
        record.setChannelName(values.channel);
        record.setChannelGroupName(values.channelGroup);
        record.setParentResultFileSpec(values.file);
        if (shape != Curves) {
            record.setTechnique(L"xps");
        }
    }
    benchmark::DoNotOptimize(records.data());
    return static_cast<int>(records.size());
}

void BM_Filing(benchmark::State& state)
{
    const Shape shape = static_cast<Shape>(state.range(0));
    Selection selection = makeSelection(shape, static_cast<int>(state.range(1)));
    selection.session->clearCalls();
    int64_t records = 0;
    for (auto _ : state) {
        records += fileSelection(shape, selection);
    }
    state.SetItemsProcessed(records);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["calls/record"] =
        static_cast<double>(selection.session->getCallCount()) / static_cast<double>(std::max<int64_t>(records, 1));
}

void BM_Floor(benchmark::State& state)
{
    const Shape shape = static_cast<Shape>(state.range(0));
    const Selection selection = makeSelection(shape, static_cast<int>(state.range(1)));
    int64_t records = 0;
    for (auto _ : state) {
        records += makeRecords(shape, selection);
    }
    state.SetItemsProcessed(records);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both sizes in turn in one run; the fastest of each compared per record, in processor time of the
// thread (a loaded machine disturbs the wall clock more).
void BM_SizeRatio(benchmark::State& state)
{
    const Shape shape = static_cast<Shape>(state.range(0));
    Selection small = makeSelection(shape, 1000);
    Selection large = makeSelection(shape, 10000);
    double smallBest = 1e30, largeBest = 1e30;
    for (auto _ : state) {
        for (Selection* selection : {&small, &large}) {
            const double start = threadSeconds();
            benchmark::DoNotOptimize(fileSelection(shape, *selection));
            const double seconds = threadSeconds() - start;
            double& best = selection == &small ? smallBest : largeBest;
            best = std::min(best, seconds / static_cast<double>(selection->bricklets.size()));
        }
    }
    state.counters["ratio10kTo1k"] = largeBest / smallBest;
}

void shapesAndSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int shape : {Curves, Sps, Sweeps}) {
        for (int size : {1000, 10000}) {
            benchmark->Args({shape, size});
        }
    }
}

BENCHMARK(BM_Filing)->Apply(shapesAndSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Apply(shapesAndSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SizeRatio)->Arg(Curves)->Arg(Sps)->Arg(Sweeps)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
