// The flat-file plug-in against floors measured in the same run: an export over the tests' fake
// session of 1,000 bricklets of 4,096 items, and of 10 bricklets of 4,194,304 items, against writing
// the same bytes, prepared in memory beforehand, with one buffered write per file. Both sides open
// and close their files through the session.
// Goals: within 2 times the floor for the small bricklets, 1.2 times for the large ones. Counters:
// "vsFloor" (both measured in turn, best of three).
#include "PlugIns/Duduvarur/FlatFile/FlatFile.h"
#include "PlugIns/Duduvarur/PlugIn/Duduvarur.h"

#include "Support/BenchFolders.h"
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

// Each row builds a selection once, then lets ratio time two ways of producing its files: the
// plug-in's export and one plain write per file of bytes composed beforehand. Both run through the
// same fake session and into folders that removeFiles empties before each round. Times are
// processor time of the calling thread, so waiting for the disk does not count. Any failed export
// or write aborts the program instead of yielding a number.
KESTRELLE_BENCH_VERSION_RECORD(BenchFlatFile);

namespace {

// Created on first use and shared by both selections, which keep separate folders under its root.
const Bench::Sandbox& sandbox()
{
    static const Bench::Sandbox folder("BenchFlatFile");
    return folder;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Calls before() ahead of each round, outside the clock, and keeps the shortest round: 12, 10 and
// 11 ms give 10. With no rounds it would return the starting value of 1e30.
template <class Work, class Before> double bestSeconds(Work work, int rounds, Before before)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        before();
        const double start = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// A session that answers what a flat file holds beyond the fake session's tables.
class BenchFlatSession : public FakeSession {
public:
    std::wstring getTriggerAxisQualifiedName(void* bricklet) override { return at(bricklet).triggerAxis; }
    // Taken from the contents themselves, so it follows the size given to makeSelection.
    int getBrickletDataItemCount(void* bricklet) override { return static_cast<int>(at(bricklet).contents.size()); }
    std::wstring getSampleName(void*) override { return L"Au(111)"; }
    std::wstring getDataSetName(void*) override { return L"Set 1"; }
    std::wstring getPallidorNode(void*) override { return std::wstring(); }
    std::vector<ViewTypeCode> getViewTypes(void*) override { return {VTC_ForwardBackward2D}; }
    std::map<std::wstring, std::wstring> getExperimentElementDeploymentParameters(void*, std::wstring) override
    {
        return {{L"Host", L"lab1"}, {L"Port", L"7"}};
    }
};

// Bricklets of one size, the bytes of their files, and the folders of both sides.
struct Selection {
    BenchFlatSession session;
    std::unique_ptr<PlugIn::Duduvarur> plugIn = std::make_unique<PlugIn::Duduvarur>();
    // One entry per bricklet, in the order they were added to the session.
    std::vector<std::string> bytes;
    std::string target;
    std::string floorTarget;
};

// Fills the session with bricklets that differ only in run cycle, time stamp and values, and
// composes each one's file on the way, so none of that is timed later. The caller owns the result.
Selection* makeSelection(const std::string& name, int count, size_t items)
{
    auto* fixture = new Selection;
    fixture->target = sandbox().root + "/" + name;
    fixture->floorTarget = sandbox().root + "/" + name + "Floor";
    fixture->session.setRecording(false);
    for (int c = 0; c < count; ++c) {
        FakeSession::Bricklet bricklet;
        bricklet.type = Kestrelle::Session::BTC_2DSPM;
        bricklet.runCycle = c + 1;
        bricklet.scanCycle = 1;
        bricklet.dimensions = 2;
        bricklet.channel = L"Z";
        bricklet.channelGroup = L"Z";
        bricklet.channelUnit = L"m";
        bricklet.triggerAxis = L"X";
        // The axes are 64 by 64 for both selections, which matches the 4,096 items of the small
        // one; capacity and contents follow items instead.
        bricklet.axes = FakeSession::axisChain({{L"X", 64}, {L"Y", 64}});
        bricklet.axisParameters[L"X"] = {{L"Speed", {2, L"m/s", L"1e-06"}}};
        bricklet.instances[L""] = {L"Regulator", L"Larkspan"};
        bricklet.parameters[{L"Regulator", L"Setpoint"}] = {2, L"A", L"1e-09"};
        bricklet.parameters[{L"Regulator", L"Loop"}] = {1, L"", L"7"};
        bricklet.spatial.xCoordinates = {1e-6};
        bricklet.spatial.yCoordinates = {2e-6};
        bricklet.creationComment = L"Written for the benchmark";
        bricklet.experiment.experimentName = L"Bench";
        bricklet.metaData = {L"Quorvex", L"3.1", L"Ann", L"ann"};
        bricklet.transferFunction = L"TFF_Linear1D";
        bricklet.transferParameters = {{L"Offset", 0.0}, {L"Factor", 1e12}};
        bricklet.capacity = static_cast<int>(items);
        bricklet.timeStamp = 1325376000 + c;
        bricklet.contents.resize(items);
        for (size_t i = 0; i < items; ++i) {
            // Spreads the values over the 16-bit range, -32768 to 32767. For c = 0, item 0 gives
            // -32768 and item 9 gives 71271 % 65536 - 32768 = -27033. The product is formed in
            // size_t because it passes 32 bits for the large selection; the cast to int comes
            // after the remainder.
            bricklet.contents[i] = static_cast<int>((i * 7919 + static_cast<size_t>(c)) % 65536) - 32768;
        }
        void* handle = fixture->session.add(std::move(bricklet));
        PlugIn::FlatFile flat(L"Duduvarur v142101");
        // The bricklet was moved into the session, so its contents are read back through the
        // handle and no longer from the local.
        const FakeSession::Bricklet& added = fixture->session.at(handle);
        flat.compose(fixture->session, handle, static_cast<int>(added.contents.size()));
        fixture->bytes.push_back(flat.getBytes(added.contents.data(), static_cast<int>(added.contents.size())));
    }
    // Both folders must exist before the first round, as removeFiles iterates over them and a
    // missing one would throw.
    std::filesystem::create_directories(fixture->target);
    std::filesystem::create_directories(fixture->floorTarget);
    return fixture;
}

Selection& small()
{
    static Selection* made = makeSelection("small", Bench::isQuick() ? 20 : 1000, 4096);
    return *made;
}

// Built only when its row runs, and kept until the process ends: ten bricklets of 4,194,304
// four-byte items take 160 MiB for the contents alone, and the composed files come on top.
Selection& large()
{
    static Selection* made = makeSelection("large", Bench::isQuick() ? 2 : 10, Bench::isQuick() ? 262144 : 4194304);
    return *made;
}

// Empties the folders of both sides but keeps the folders themselves for the next round.
void removeFiles(Selection& fixture)
{
    for (const std::string& folder : {fixture.target, fixture.floorTarget}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove(entry.path());
        }
    }
}

void exportSelection(Selection& fixture)
{
    // A run counts only if it succeeds and leaves no recorded message; a reported problem would
    // mean that other work was timed.
    if (!fixture.plugIn->runExport(&fixture.session, Base::String(fixture.target, false),
                                   fixture.session.selection()) ||
        !fixture.session.getRecordedMessages().empty()) {
        std::abort();
    }
}

// Each file's prepared bytes through the session in one write.
void writeFloor(Selection& fixture)
{
    for (size_t c = 0; c < fixture.bytes.size(); ++c) {
        FILE* stream = nullptr;
        const std::string path = fixture.floorTarget + "/bricklet" + std::to_string(c) + "_flat";
        const std::string& bytes = fixture.bytes[c];
        // The flush is checked as well, because fwrite may succeed with bytes still in the
        // stream's buffer.
        if (!fixture.session.createOutputFile(Base::String(path, false), true, true, &stream, false) ||
            std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0) {
            std::abort();
        }
        fixture.session.closeOutputFile(&stream);
    }
}

void ratio(benchmark::State& state, Selection& fixture)
{
    double value = 0;
    for (auto _ : state) {
        // Run before each round, so both sides create new files each time and never overwrite old
        // ones.
        const auto clean = [&] { removeFiles(fixture); };
        const double written = bestSeconds([&] { exportSelection(fixture); }, 3, clean);
        const double floor = bestSeconds([&] { writeFloor(fixture); }, 3, clean);
        // 30 ms for the export over 15 ms for the floor gives 2, the goal for the small bricklets.
        value = written / floor;
        state.counters["writerMs"] = written * 1e3;
        state.counters["floorMs"] = floor * 1e3;
    }
    state.counters["vsFloor"] = value;
    // Removes what the last round left behind.
    removeFiles(fixture);
}

void BM_FlatFileSmallRatio(benchmark::State& state)
{
    ratio(state, small());
}

void BM_FlatFileLargeRatio(benchmark::State& state)
{
    ratio(state, large());
}

}  // namespace

// One iteration is enough, since bestSeconds repeats each side three times itself.
BENCHMARK(BM_FlatFileSmallRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FlatFileLargeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
