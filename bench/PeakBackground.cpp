// One plane of a raw peak/background map ("ESp Image Map") of 256 x 256 positions, 16 detector
// channels and 3 sets of 3 planes (peak, background 1, background 2), in each display mode, as the
// raw DEM image processor computes it for set 1: extracting the set's blocks, summing the channels,
// the plane of the mode and its colour indices. Each mode reports "floorRatio": its time against one
// pass that sums the raw array's channels, measured in the same run (goal: within 5x); and
// "memoryRatio": the most memory the run held at once beyond the raw array, against the selected
// set's values plus two planes (goal: at most 1, so no second copy of the raw values).
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ESpDemImageDataProcessor.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchPeakBackground);

namespace {

// The balance of bytes now allocated through the replaced operators below, and its highest value
// since the last reset. Both are atomic because a worker thread may allocate too; memory taken
// straight from malloc does not enter them.
std::atomic<int64_t> heldBytes{0};
std::atomic<int64_t> mostHeldBytes{0};

// malloc may answer a request for 0 bytes with null, which would look like a failure here, so at
// least one byte is requested. The count uses the block's usable size, not the requested one,
// because release() can ask for the same figure again and the balance then comes out even.
void* allocate(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    // The atomic += yields the total just after this block was added, so each thread compares a
    // total that really occurred.
    const int64_t held = heldBytes += static_cast<int64_t>(malloc_usable_size(p));
    int64_t most = mostHeldBytes.load();
    // A failed exchange reloads most, so the loop ends either when this total is stored or when
    // another thread has stored one at least as high.
    while (held > most && !mostHeldBytes.compare_exchange_weak(most, held)) {
    }
    return p;
}

void release(void* p)
{
    // Deleting null is legal and must leave the balance alone. The size has to be read before
    // free, as the block may not be touched afterwards.
    if (p != nullptr) {
        heldBytes -= static_cast<int64_t>(malloc_usable_size(p));
        std::free(p);
    }
}

}  // namespace

// Replacing the global operators lets the benchmark see allocations made inside the processor
// without changing it. All forms below must stay paired: a block counted by allocate() has to come
// back through release().
void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
// The sized forms ignore the size they are given, which is the requested one; subtracting it would
// let the balance drift upwards.
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

namespace {

const int SIZE = 256;
const int CHANNELS = 16;
const int SETS = 3;
// 9 energies per position, so the raw array holds 256 * 256 * 9 * 16 = 9,437,184 values, or 36 MiB
// as int32_t.
const int ENTRIES = SETS * 3;
const int SELECTED = 1;

Bench::Sandbox sandbox("BenchPeakBackground");

// The bricklet chunk of the map: its values are handed to the processor directly.
class MapChunk : public Store::ChunkBricklet {
public:
    explicit MapChunk(int count) : Store::ChunkBricklet(Store::ChunkCreationCause::cause_Mandatory), m_count(count)
    {
        setHeaderInformation(1325376000, Store::ChunkCreationCause::cause_Mandatory);
    }
    void setChannelName(Base::String) override { }
    Base::String getChannelName() const override { return L"Counts"; }
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    // Must equal the channel data ID that readMapCCS() writes, since that ID ties the bricklet to
    // its channel and axes.
    int64_t getChannelDataID() const override { return 30; }
    int getBrickletSeqNumber() const override { return 1; }
    int getRunCount() const override { return 1; }
    int getCycleCount() const override { return 1; }
    int64_t getStartIndex() const override { return 0; }
    // The maximum and the actual count are the same, which presents the map as completely
    // measured.
    int getMaxNumberOfData() const override { return m_count; }
    int getNumberOfData() const override { return m_count; }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::getKind(L"SI32");
    }
    // Four bytes per item, in agreement with the SI32 type code, getDataSize() and the item length
    // in the CCS.
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 0; }
    std::map<int, int> getDomains() const override { return {}; }
    int getDataSize() const override { return 4 * m_count; }

private:
    int m_count;
};

// The map's axes, fastest first: channels, energies, X, Y; read back as the store reads a file.
std::unique_ptr<Store::DSPFInChunkCCS> readMapCCS()
{
    Store::CCSBody body;
    body.rootAxisID = 1;
    const std::pair<const wchar_t*, int> axes[] = {
        {L"Channel number", CHANNELS}, {L"Kinetic Energy", ENTRIES}, {L"X", SIZE}, {L"Y", SIZE}};
    // Runs from the slowest axis to the fastest, so every master is listed before the axis it
    // triggers: Y (13) hangs on the root 1, X (12) on 13, energies (11) on 12 and channels (10) on
    // 11.
    for (int a = 3; a >= 0; --a) {
        Store::ChunkCCS::AxisDescription axis;
        axis.m_axisID = 10 + a;
        axis.m_masterAxisID = a < 3 ? 11 + a : 1;
        axis.m_name = axes[a].first;
        axis.m_scanFunctionTypeName = L"linear";
        axis.m_numberOfClocks = axes[a].second;
        axis.m_numberOfIterations = 1;
        body.axes.push_back(axis);
    }
    Store::ChunkCCS::ChannelDescription channel;
    channel.m_channelID = 20;
    // The channel hangs on axis 10, the fastest one, so a value is taken at each of its steps.
    channel.m_masterAxisID = 10;
    channel.m_name = L"Counts";
    channel.m_unitName = L"cnt";
    body.channels.push_back(channel);
    Store::ChunkCCS::ChannelDataDescription data;
    data.m_channelDataID = 30;
    data.m_masterChannelID = 20;
    data.m_dimensions = 4;
    data.m_itemLength = 4;
    body.channelData.push_back(data);

    // The body is encoded before the header because the header carries the body's size.
    Store::DSPFBodyEncoder encoder;
    Store::CCSBodyLayout::encode(encoder, body);
    Store::DSPFBodyEncoder header;
    header.writeInt32(Store::ChunkKinds::getID(Store::CCSBodyLayout::kind));
    header.writeInt32(static_cast<int32_t>(encoder.getSize()));
    header.writeInt32(1325376000);
    header.writeInt32(0);
    const std::string path = sandbox.root + "/Map_0001.zelb";
    {
        // The inner scope closes the stream, and so flushes it, before the file is opened again
        // for reading.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "TAVOZELB0101";
        out.write(reinterpret_cast<const char*>(header.getBytes().data()),
                  static_cast<std::streamsize>(header.getSize()));
        out.write(reinterpret_cast<const char*>(encoder.getBytes().data()),
                  static_cast<std::streamsize>(encoder.getSize()));
    }
    Store::DSPFResultInFile file(Base::String(path, false));
    auto ccs = std::make_unique<Store::DSPFInChunkCCS>();
    // Position 12 is just behind the 12 characters written first, where the chunk header starts.
    // The conditions run from left to right, so nothing is read unless opening and stepping
    // succeeded.
    if (!file.open() || !file.stepTo(12) || !ccs->readChunk(file, Store::DSPFBaseChunkReader::Body)) {
        std::abort();
    }
    return ccs;
}

// The map with its raw counts and the parameters of its three sets.
struct Map {
    Map()
    {
        Bench::setUpLogging();
        const int count = SIZE * SIZE * ENTRIES * CHANNELS;
        values.resize(static_cast<size_t>(count));
        uint32_t noise = 12345;
        for (size_t i = 0; i < values.size(); ++i) {
            // Unsigned arithmetic wraps by definition, so this sequence is the same in every run.
            noise = noise * 1664525u + 1013904223u;
            // The channel runs fastest, then the energy: i = 16 is the first value of energy 1,
            // and i = 144 is back at energy 0 for the next position. The top six bits add 0 to 63,
            // so values lie between 100 and 483.
            values[i] = static_cast<int32_t>(100 + (i / CHANNELS) % ENTRIES * 40 + (noise >> 26));
        }
        ccs = readMapCCS();
        const MapChunk source(count);
        chunk = std::make_unique<Store::DSPFInChunkBricklet>(source, L"Map_0001.zelb", 12);
        // The descriptor gets plain pointers; ccs and chunk stay owned by this struct and are
        // declared before it, so they are destroyed after it.
        descriptor = std::make_unique<Store::BrickletDescriptor>(nullptr, nullptr, nullptr, nullptr, nullptr, ccs.get(),
                                                                 chunk.get());
        descriptor->setBrickletType(Store::BrickletDescriptor::ESpImageMap);
        for (int s = 0; s < SETS; ++s) {
            // The suffix selects the set: ".1" gets its peak at 380 and its backgrounds at 370 and
            // 395.
            const std::wstring n = L"." + std::to_wstring(s);
            parameters.addParameter(L"Spectroscopy", L"Enable_Peak_Background_Set" + n, L"", Base::Boolean(true));
            parameters.addParameter(L"Spectroscopy", L"Enable_DEM_Background_Energy_1" + n, L"", Base::Boolean(true));
            parameters.addParameter(L"Spectroscopy", L"Enable_DEM_Background_Energy_2" + n, L"", Base::Boolean(true));
            parameters.addParameter(L"Spectroscopy", L"DEM_Peak_Energy" + n, L"", Base::Double(280.0 + 100 * s));
            parameters.addParameter(L"Spectroscopy", L"DEM_Background_Energy_1" + n, L"",
                                    Base::Double(270.0 + 100 * s));
            parameters.addParameter(L"Spectroscopy", L"DEM_Background_Energy_2" + n, L"",
                                    Base::Double(295.0 + 100 * s));
        }
        descriptor->setExpElParameters(&parameters);
    }

    std::vector<int32_t> values;
    std::unique_ptr<Store::DSPFInChunkCCS> ccs;
    std::unique_ptr<Store::DSPFInChunkBricklet> chunk;
    std::unique_ptr<Store::BrickletDescriptor> descriptor;
    Store::ExpParameters parameters;
};

// Built at the first call and shared by all modes, so the costly setup happens once and outside
// the timed loop.
Map& getMap()
{
    static Map map;
    return map;
}

// Seconds of the fastest of several floor passes: the channels of every position and energy summed.
double floorSeconds(const std::vector<int32_t>& values)
{
    // One sum per position and energy, 589,824 in all, allocated before the clock starts.
    std::vector<int32_t> sums(values.size() / CHANNELS);
    double best = 1e30;
    for (int pass = 0; pass < 10; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t g = 0; g < sums.size(); ++g) {
            const int32_t* run = values.data() + g * CHANNELS;
            int64_t sum = 0;
            for (int c = 0; c < CHANNELS; ++c) {
                sum += run[c];
            }
            // Summed in 64 bits and capped at the largest int32_t, so that a large sum saturates
            // instead of wrapping.
            sums[g] = static_cast<int32_t>(std::min<int64_t>(sum, 2147483647));
        }
        benchmark::DoNotOptimize(sums.data());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Runs one display mode. The floor is taken first, so its own buffer is already freed when the
// memory baseline is read.
void BM_RawMapPlane(benchmark::State& state)
{
    Map& map = getMap();
    const int mode = static_cast<int>(state.range(0));
    const double floor = floorSeconds(map.values);
    int64_t most = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Record and processor are new in each iteration, so no result of an earlier one can be
        // reused. Their construction counts towards the time but not the memory.
        ProcessedBrickletData data(map.descriptor.get(), nullptr, false);
        Main::ESpRawDemImageBrickletDataProcessor processor(&data);
        processor.setDisplayMode(mode);
        processor.setSelectedSet(SELECTED);
        const int64_t before = heldBytes.load();
        // Restarting the peak at the current balance leaves only what processData() adds; the raw
        // array is already part of that balance.
        mostHeldBytes = before;
        processor.processData(map.values.data(), static_cast<int>(map.values.size()));
        most = std::max(most, mostHeldBytes.load() - before);
        if (data.getImageData2().empty()) {
            state.SkipWithError("no plane computed");
            break;
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double plane = static_cast<double>(SIZE) * SIZE * sizeof(int32_t);
    // The selected set has 3 planes of 16 channels; with two result planes that makes 50 planes of
    // 256 KiB, or 12.5 MiB. A full copy of the raw array, 144 such planes, would alone give a
    // ratio of 2.88.
    const double budget = plane * CHANNELS * 3 + 2 * plane;
    // The mean time per iteration is divided by the fastest floor pass, so disturbances raise the
    // ratio rather than hide a slowdown.
    state.counters["floorRatio"] = elapsed.count() / static_cast<double>(state.iterations()) / floor;
    state.counters["memoryRatio"] = static_cast<double>(most) / budget;
    state.counters["peakMiB"] = static_cast<double>(most) / (1 << 20);
    state.SetLabel(Main::ESpDemImageDataProcessor::getDisplayModeName(mode).getString(false));
}
// DenseRange includes both ends, giving the six modes 0 to 5.
BENCHMARK(BM_RawMapPlane)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));

}  // namespace
