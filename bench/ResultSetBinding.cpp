// Binding bricklets into one result set, 1,000 and 100,000 of them, from chunk objects read
// beforehand (the reading is not timed). The chain alternates 2-D images and spectra; every spectrum
// follows an STS marker that points at the image before it; the creator version contains "2.1" (so
// every data-file bricklet is checked for an older copy), and every tenth bricklet comes from a
// data file of its own. Counter perBricklet: the time to bind one bricklet. Goal: at 100,000 within
// 1.2 times the time at 1,000, which BM_BindRatio measures in one go ("ratio").
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/ChunkFileImage.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchResultSetBinding);

namespace {

using Store::ChunkKinds;
using Store::DSPFBaseChunkReader;

const int64_t imageData = 0x000000010020005A;
const int64_t spectrumData = 0x0000000100200049;

Bench::Sandbox sandbox("BenchResultSetBinding");

// Where each chunk lies: the file, its offset and its kind.
struct ChunkPlace {
    std::string file;
    int64_t offset;
    ChunkKinds::KindOfChunk kind;
    bool dataFile;
};

// A result file made in memory that notes where each of its chunks lies; the time stamps count up.
class FileImage {
public:
    explicit FileImage(std::string path) : m_path(std::move(path)) { }

    template <class Layout> void add(const typename Layout::Body& body, std::vector<ChunkPlace>& places, bool data)
    {
        const int64_t offset = m_image.add<Layout>(body, 1325376000 + static_cast<int32_t>(places.size()));
        places.push_back(ChunkPlace{m_path, offset, Layout::kind, data});
    }

    void write() const { m_image.writeTo(m_path); }

private:
    std::string m_path;
    Bench::ChunkFileImage m_image;
};

Store::CCSBody makeCCS()
{
    Store::CCSBody body;
    body.rootAxisID = 1;
    Store::ChunkCCS::AxisDescription axis;
    axis.m_axisID = 10;
    axis.m_masterAxisID = 1;
    axis.m_name = L"Scan::X";
    axis.m_scanFunctionTypeName = L"linear";
    axis.m_numberOfClocks = 16;
    body.axes.push_back(axis);
    const wchar_t* names[] = {L"Z", L"I"};
    const int64_t ids[] = {imageData, spectrumData};
    for (int channel = 0; channel < 2; ++channel) {
        Store::ChunkCCS::ChannelDescription description;
        description.m_channelID = 20 + channel;
        description.m_masterAxisID = 10;
        description.m_name = names[channel];
        body.channels.push_back(description);
        Store::ChunkCCS::ChannelDataDescription data;
        data.m_channelDataID = ids[channel];
        data.m_masterChannelID = description.m_channelID;
        data.m_name = names[channel];
        data.m_dimensions = channel == 0 ? 2 : 1;
        body.channelData.push_back(data);
    }
    return body;
}

Store::BrickletBody makeBricklet(int64_t id, int sequence)
{
    Store::BrickletBody body;
    body.channelDataID = id;
    body.sequenceNumber = sequence;
    body.startIndex = 0;
    body.maxNumberOfData = 16;
    body.numberOfData = 16;
    body.itemCode = L"SI32";
    body.domains = {{0, 16}};
    body.data.assign(16, sequence);
    return body;
}

// The chain of `count` bricklets, written once per size.
const std::vector<ChunkPlace>& getChain(int count)
{
    static std::map<int, std::vector<ChunkPlace>> chains;
    std::vector<ChunkPlace>& places = chains[count];
    if (!places.empty()) {
        return places;
    }
    const std::string folder = sandbox.root + "/chain" + std::to_string(count);
    std::filesystem::create_directories(folder);
    FileImage file(folder + "/bind_0001.zelb");
    Store::MetaBody meta;
    meta.fileCreatorName = L"Bench Writer";
    meta.fileCreatorVersion = L"2.1.5";
    meta.timeStamp = 1325376000;
    file.add<Store::MetaBodyLayout>(meta, places, false);
    Store::ExperimentBody experiment;
    experiment.experimentName = L"Bench Experiment";
    file.add<Store::ExperimentBodyLayout>(experiment, places, false);
    file.add<Store::CCSBodyLayout>(makeCCS(), places, false);
    const char* viewTypes[] = {"2DSIMPLE", "1DOF3DSC"};
    for (int view = 0; view < 2; ++view) {
        Store::ViewBody body;
        uint64_t code = 0;
        for (int letter = 0; letter < 8; ++letter) {
            code = (code << 8) | static_cast<unsigned char>(viewTypes[view][letter]);
        }
        body.viewType = static_cast<int64_t>(code);
        body.channelID = 20 + view;
        body.viewName = view == 0 ? L"Image" : L"Spectrum";
        file.add<Store::ViewBodyLayout>(body, places, false);
    }
    for (int bricklet = 0; bricklet < count; ++bricklet) {
        if (bricklet % 2 == 0) {
            file.add<Store::BrickletBodyLayout>(makeBricklet(imageData, bricklet), places, false);
            continue;
        }
        Store::MarkerBody marker;
        char reference[64];
        std::snprintf(reference, sizeof reference, "%llx-%d-0-0", static_cast<unsigned long long>(imageData),
                      bricklet - 1);
        marker.markerData =
            Base::String(L"ZELB$STS_LOCATION-10,20;1.5e-09,2.5e-09%%") + Base::String(reference, false) + L"%%";
        file.add<Store::MarkerBodyLayout>(marker, places, false);
        if (bricklet % 10 == 9) {
            FileImage data(folder + "/bind--1_" + std::to_string(bricklet) + ".I_zelb");
            data.add<Store::BrickletBodyLayout>(makeBricklet(spectrumData, bricklet), places, true);
            data.write();
        } else {
            file.add<Store::BrickletBodyLayout>(makeBricklet(spectrumData, bricklet), places, false);
        }
    }
    file.write();
    return places;
}

template <class Reader> Reader* read(Store::DSPFResultInFile& file, int64_t offset)
{
    auto reader = std::make_unique<Reader>();
    if (!file.stepTo(offset) || !reader->readChunk(file, DSPFBaseChunkReader::Body)) {
        std::abort();
    }
    return reader.release();
}

// The chunk objects of the chain in order, fresh for every binding (the result set takes them).
struct ReadChain {
    std::vector<std::pair<const ChunkPlace*, Store::BaseChunk*>> chunks;
    ~ReadChain()
    {
        for (auto& chunk : chunks) {
            delete chunk.second;
        }
    }
};

// The chunks of places [first, end), all of them by default.
void readChain(const std::vector<ChunkPlace>& places, ReadChain& read, size_t first = 0,
               size_t end = static_cast<size_t>(-1))
{
    Store::DSPFResultInFile chainFile(Base::String(places.front().file, false));
    if (!chainFile.open()) {
        std::abort();
    }
    for (size_t index = first; index < std::min(end, places.size()); ++index) {
        const ChunkPlace& place = places[index];
        Store::BaseChunk* chunk = nullptr;
        if (place.dataFile) {
            Store::DSPFResultInFile data(Base::String(place.file, false));
            if (!data.open()) {
                std::abort();
            }
            chunk = ::read<Store::DSPFInChunkBricklet>(data, place.offset);
        } else if (place.kind == ChunkKinds::chnk_Meta) {
            chunk = ::read<Store::DSPFInChunkMeta>(chainFile, place.offset);
        } else if (place.kind == ChunkKinds::chnk_Experiment) {
            chunk = ::read<Store::DSPFInChunkExperiment>(chainFile, place.offset);
        } else if (place.kind == ChunkKinds::chnk_CCS) {
            chunk = ::read<Store::DSPFInChunkCCS>(chainFile, place.offset);
        } else if (place.kind == ChunkKinds::chnk_View) {
            chunk = ::read<Store::DSPFInChunkView>(chainFile, place.offset);
        } else if (place.kind == ChunkKinds::chnk_Marker) {
            chunk = ::read<Store::DSPFInChunkMarker>(chainFile, place.offset);
        } else {
            chunk = ::read<Store::DSPFInChunkBricklet>(chainFile, place.offset);
        }
        read.chunks.emplace_back(&place, chunk);
    }
}

void bindFrom(Store::ExpResult& result, ReadChain& read, size_t first, size_t end);

void bind(Store::ExpResult& result, ReadChain& read)
{
    bindFrom(result, read, 0, read.chunks.size());
}

void bindFrom(Store::ExpResult& result, ReadChain& read, size_t first, size_t end)
{
    for (size_t index = first; index < end; ++index) {
        auto& entry = read.chunks[index];
        Store::BaseChunk* chunk = entry.second;
        entry.second = nullptr;
        switch (entry.first->kind) {
        case ChunkKinds::chnk_Meta: result.addMeta(static_cast<Store::DSPFInChunkMeta*>(chunk)); break;
        case ChunkKinds::chnk_Experiment:
            result.addExperiment(static_cast<Store::DSPFInChunkExperiment*>(chunk));
            break;
        case ChunkKinds::chnk_CCS: result.addCCS(static_cast<Store::DSPFInChunkCCS*>(chunk)); break;
        case ChunkKinds::chnk_View: result.addView(static_cast<Store::DSPFInChunkView*>(chunk)); break;
        case ChunkKinds::chnk_Marker: result.addMarker(static_cast<Store::DSPFInChunkMarker*>(chunk)); break;
        default: result.addBricklet(static_cast<Store::DSPFInChunkBricklet*>(chunk), !entry.first->dataFile); break;
        }
    }
}

void BM_BindBricklets(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<ChunkPlace>& places = getChain(count);
    // One binding beforehand, not timed: the first set of a size that the process binds finds no
    // free memory of its own and faults every page of its descriptors, chunks and index in (tens
    // of thousands of faults at 100,000, none at 1,000 after the first of its twenty runs). Without
    // it the row at 100,000 compares that first touch with the reused memory of the other row and
    // swings with the cost of a page fault on a busy machine.
    {
        ReadChain read;
        readChain(places, read);
        Store::ExpResult result(Base::String(places.front().file, false));
        bind(result, read);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto read = std::make_unique<ReadChain>();
        readChain(places, *read);
        auto result = std::make_unique<Store::ExpResult>(Base::String(places.front().file, false));
        state.ResumeTiming();
        bind(*result, *read);
        state.PauseTiming();
        if (result->getBrickletCount(nullptr) != count) {
            state.SkipWithError("bricklets missing");
        }
        result.reset();
        read.reset();
        state.ResumeTiming();
    }
    state.counters["perBricklet"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double getThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The processor time of one binding of the chain (read beforehand, not timed) per bricklet.
double bindSeconds(const std::vector<ChunkPlace>& places, int count)
{
    ReadChain read;
    readChain(places, read);
    Store::ExpResult result(Base::String(places.front().file, false));
    const double start = getThreadSeconds();
    bind(result, read);
    const double seconds = getThreadSeconds() - start;
    if (result.getBrickletCount(nullptr) != count) {
        std::abort();
    }
    return seconds / count;
}

// The processor time per bricklet of one binding as a load binds: each run of 256 chunks is read (not
// timed) right before it is bound, so that the chunks are as fresh in the caches as those a chain
// reader has just parsed, whatever the size of the chain.
double bindJustReadSeconds(const std::vector<ChunkPlace>& places, int count)
{
    const size_t run = 256;
    Store::ExpResult result(Base::String(places.front().file, false));
    double seconds = 0;
    for (size_t first = 0; first < places.size(); first += run) {
        const size_t end = std::min(places.size(), first + run);
        ReadChain read;
        readChain(places, read, first, end);
        const double start = getThreadSeconds();
        bindFrom(result, read, 0, read.chunks.size());
        seconds += getThreadSeconds() - start;
    }
    if (result.getBrickletCount(nullptr) != count) {
        std::abort();
    }
    return seconds / count;
}

// Both sizes in turn, after a binding of each that is not counted: "ratio" is the fastest binding
// at 100,000 against the fastest at 1,000, per bricklet, so that a busy moment of the machine that
// falls on one size does not decide it. This host's speed also changes in phases of a second or so
// (the same binding of 1,000 takes 0.7 us a bricklet for a while, then 1.2-1.6 us), so the sizes take
// turns closely, four bindings at 1,000 between two at 100,000, so that both sizes see the same
// phases. The chunks are bound as a load binds them, each run just
// read ("ratio"), and all read before the binding ("ratioReadBefore", where at 100,000 every chunk
// has left the caches before it is bound).
void BM_BindRatio(benchmark::State& state)
{
    const std::vector<ChunkPlace>& small = getChain(1000);
    const std::vector<ChunkPlace>& large = getChain(100000);
    bindSeconds(small, 1000);
    bindSeconds(large, 100000);
    const int smallRuns = 4;
    const int rounds = 3;
    double fastestSmall = 1e9;
    double fastestLarge = 1e9;
    double fastestSmallBefore = 1e9;
    double fastestLargeBefore = 1e9;
    const auto bindSmall = [&] {
        for (int run = 0; run < smallRuns; ++run) {
            fastestSmall = std::min(fastestSmall, bindJustReadSeconds(small, 1000));
            fastestSmallBefore = std::min(fastestSmallBefore, bindSeconds(small, 1000));
        }
    };
    for (auto _ : state) {
        bindSmall();
        for (int round = 0; round < rounds; ++round) {
            fastestLarge = std::min(fastestLarge, bindJustReadSeconds(large, 100000));
            fastestLargeBefore = std::min(fastestLargeBefore, bindSeconds(large, 100000));
            bindSmall();
        }
    }
    state.counters["perBricklet1k"] = fastestSmall;
    state.counters["perBricklet100k"] = fastestLarge;
    state.counters["ratio"] = fastestLarge / fastestSmall;
    state.counters["ratioReadBefore"] = fastestLargeBefore / fastestSmallBefore;
}

BENCHMARK(BM_BindBricklets)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);
// A quick run (CI) binds the large chain once and measures the ratio once.
BENCHMARK(BM_BindBricklets)->Arg(100000)->Iterations(Bench::isQuick() ? 1 : 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindRatio)->Iterations(Bench::isQuick() ? 1 : 3)->Unit(benchmark::kMillisecond);

}  // namespace
