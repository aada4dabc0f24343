// The session's value conversions and raw ranges against their floors, measured in the same run:
// toPhysical and toRaw over 1M values through the session against a virtual call that does the same
// formula with the parameters at hand (goal: within 10x, no allocation per call), and getRawMin and
// getRawMax on held data against std::minmax_element over the same array (goal: within 1.5x).
#include "Foundation/Session/Session.h"
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchSessionConversion);

namespace {

// 1,048,576 values. The axis clocks, the bricklet's counts and the check after loading all use it,
// so they stay in step.
const int valueCount = 1 << 20;
// Stands both in the CCS channel data and in the bricklet; this shared ID ties the bricklet to its
// channel.
const int64_t channelDataId = 0x0000000500200049;

// Constructed at namespace scope, before any benchmark runs, so its root is ready when the first
// benchmark builds the Bricklet and writes the file there.
Bench::Sandbox sandbox("BenchSessionConversion");

// Appends the value with its lowest byte first, whatever the byte order of the machine: 0x01020304
// becomes 04 03 02 01. The shift works on an unsigned copy, so negative values keep their bit
// pattern.
void put32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
}

// Puts the first letter into the highest byte, so "BKLT" becomes 0x424B4C54, and put32 then stores
// it as T, L, K, B. Going through uint8_t keeps a negative char from spreading its sign into the
// other letters. Needs at least four characters.
int32_t fourLetters(const char* letters)
{
    return static_cast<int32_t>((uint32_t(uint8_t(letters[0])) << 24) | (uint32_t(uint8_t(letters[1])) << 16) |
                                (uint32_t(uint8_t(letters[2])) << 8) | uint32_t(uint8_t(letters[3])));
}

// Builds a whole chunk: a header of four 32-bit fields, 16 bytes, and then the encoded body. The
// second field counts the body alone, so the chunk is 16 bytes longer than it says.
template <typename Layout> std::string chunk(const char* id, const typename Layout::Body& body)
{
    Store::DSPFBodyEncoder encoder;
    Layout::encode(encoder, body);
    std::string bytes;
    put32(bytes, fourLetters(id));
    put32(bytes, static_cast<int32_t>(encoder.getBytes().size()));
    put32(bytes, 1325376000);
    put32(bytes, 0);
    bytes.append(encoder.getBytes().begin(), encoder.getBytes().end());
    return bytes;
}

// Parses the one chunk that starts at the offset. The file object ends with this call while the
// reader lives on with the caller. Any failure to open, step or read aborts the process, since
// figures from a half-read chunk would mean nothing.
template <typename Reader> std::unique_ptr<Reader> readAt(const std::string& path, int64_t offset)
{
    Store::DSPFResultInFile file(Base::String(path, false));
    auto reader = std::make_unique<Reader>();
    if (!file.open() || !file.stepTo(offset) || !reader->readChunk(file, Store::DSPFBaseChunkReader::Body)) {
        std::abort();
    }
    return reader;
}

// One bricklet of 1M values of a "TFF_MultiLinear1D" channel, wired as a result set wires it, with
// its data held.
struct Bricklet {
    // Writes a small result file, reads both chunks back through the store's own readers, wires
    // them to the descriptor and has the session load the items. The order matters: the descriptor
    // needs both readers, and the accessor needs its reader before the load.
    Bricklet()
    {
        Bench::setUpLogging();
        Store::CCSBody ccsBody;
        // The IDs form a chain: the bricklet names the channel data, that names channel 20, and
        // channel 20 names axis 10, which is also the root. Changing one ID means changing its
        // partner.
        ccsBody.rootAxisID = 10;
        Store::ChunkCCS::AxisDescription axis;
        axis.m_axisID = 10;
        axis.m_name = L"Scan::X";
        axis.m_scanFunctionTypeName = L"linear";
        axis.m_numberOfClocks = valueCount;
        axis.m_numberOfIterations = 1;
        ccsBody.axes = {axis};
        Store::ChunkCCS::ChannelDescription channel;
        channel.m_channelID = 20;
        channel.m_masterAxisID = 10;
        channel.m_name = L"Z";
        channel.m_unitName = L"m";
        channel.m_transferFunctionName = L"TFF_MultiLinear1D";
        // The same values as the members of MultiLinear. Both sides must change together, or the
        // floor would compute a different formula from the session.
        channel.m_transferFunctionParameters = {
            {L"Raw_1", 10.0}, {L"PreOffset", 2.0}, {L"Offset", 1.0}, {L"NeutralFactor", 4.0}, {L"PreFactor", 0.5}};
        ccsBody.channels = {channel};
        ccsBody.channelData = {Store::ChunkCCS::ChannelDataDescription{channelDataId, 20, L"Z.Forward", 1, 4}};
        Store::BrickletBody brickletBody;
        brickletBody.hasDescription = true;
        brickletBody.channelDataID = channelDataId;
        brickletBody.sequenceNumber = 1;
        brickletBody.startIndex = 0;
        brickletBody.maxNumberOfData = valueCount;
        brickletBody.numberOfData = valueCount;
        brickletBody.itemCode = L"SI32";
        brickletBody.itemSize = 4;
        brickletBody.hasDataPart = true;
        brickletBody.hasData = true;
        for (int i = 0; i < valueCount; ++i) {
            brickletBody.data.push_back((i * 7919) % 200001 - 100000);
        }
        const std::string ccsChunk = chunk<Store::CCSBodyLayout>("CCSY", ccsBody);
        const std::string brickletChunk = chunk<Store::BrickletBodyLayout>("BKLT", brickletBody);
        path = sandbox.root + "/conversion--1_1.Z_zelb";
        // The file starts with 12 characters, hence the offset 12 for the first chunk. Inserting a
        // std::string writes its full size, zero bytes included, and the temporary stream is
        // closed at the end of this statement, before readAt opens the path.
        std::ofstream(path, std::ios::binary) << "TAVOZELB0101" << ccsChunk << brickletChunk;
        ccs = readAt<Store::DSPFInChunkCCS>(path, 12);
        // The second chunk begins right behind the first, whose size already includes its header.
        data = readAt<Store::DSPFInChunkBricklet>(path, 12 + static_cast<int64_t>(ccsChunk.size()));
        data->setChannelName(L"Z");
        // The descriptor gets plain pointers; ccs and data keep the ownership and have to outlive
        // its use.
        descriptor.setChunkCCS(ccs.get());
        descriptor.setChunkBricklet(data.get());
        // Hands out the address of a member, so this object must stay where it is for as long as
        // the accessor may use the reader.
        Store::BrickletReaderAccessor::setBrickletReader(&reader);
        session.loadBrickletContents(&descriptor, &items, &count);
        // Stops here unless the full data arrived, so the loops below may use items and count
        // unchecked.
        if (items == nullptr || count != valueCount) {
            std::abort();
        }
    }

    std::string path;
    std::unique_ptr<Store::DSPFInChunkCCS> ccs;
    std::unique_ptr<Store::DSPFInChunkBricklet> data;
    Store::DSPFBrickletReader reader;
    Store::BrickletDescriptor descriptor;
    Kestrelle::Session session;
    const int* items = nullptr;
    int count = 0;
};

// Built on the first call and shared by all the benchmarks. Each of them calls this before its
// timed loop, so the set-up is not measured.
Bricklet& getBricklet()
{
    // Left to the end of the process: the reader and the session outlive every benchmark.
    static Bricklet* bricklet = new Bricklet();
    return *bricklet;
}

// The floor: the formula behind a virtual call, with its parameters in members.
class Converter {
public:
    // Needed because the benchmarks delete a MultiLinear through a pointer to Converter.
    virtual ~Converter() = default;
    virtual double toPhysical(int raw) const = 0;
    virtual int toRaw(double physical) const = 0;
};

class MultiLinear : public Converter {
public:
    double toPhysical(int raw) const override
    {
        // With the values below this is 8 * (raw - 1) / 2, so raw 101 gives 400.
        return (m_raw1 - m_preOffset) * (raw - m_offset) / (m_neutral * m_pre);
    }
    int toRaw(double physical) const override
    {
        // The inverse: 2 / 8 * 400 + 1 gives 101 again. The cast cuts towards zero, so a physical
        // value of 10 gives 3.5 and returns 3.
        return static_cast<int>(m_neutral * m_pre / (m_raw1 - m_preOffset) * physical + m_offset);
    }

    double m_raw1 = 10.0, m_preOffset = 2.0, m_offset = 1.0, m_neutral = 4.0, m_pre = 0.5;
};

void ToPhysicalFloor(benchmark::State& state)
{
    Bricklet& bricklet = getBricklet();
    std::unique_ptr<Converter> converter = std::make_unique<MultiLinear>();
    Converter* through = converter.get();
    // Hides from the compiler what the pointer refers to, so that it cannot replace the virtual
    // call by an inlined formula.
    benchmark::DoNotOptimize(through);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < bricklet.count; ++i) {
            sum += through->toPhysical(bricklet.items[i]);
        }
        // Uses the sum, without which the whole loop could be dropped as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * bricklet.count);
}

// The same loop as the floor, with the session given the descriptor on each call; the difference
// in time is what the session adds to the bare formula.
void ToPhysical(benchmark::State& state)
{
    Bricklet& bricklet = getBricklet();
    Kestrelle::Session* session = &bricklet.session;
    benchmark::DoNotOptimize(session);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < bricklet.count; ++i) {
            sum += session->toPhysical(bricklet.items[i], &bricklet.descriptor);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * bricklet.count);
}

void ToRawFloor(benchmark::State& state)
{
    Bricklet& bricklet = getBricklet();
    std::unique_ptr<Converter> converter = std::make_unique<MultiLinear>();
    Converter* through = converter.get();
    benchmark::DoNotOptimize(through);
    for (auto _ : state) {
        // 64 bits wide, because a million int results can exceed 32 bits.
        int64_t sum = 0;
        for (int i = 0; i < bricklet.count; ++i) {
            // The factor 0.25 turns the raw items into doubles to convert. ToRaw does the same
            // multiplication, so it weighs equally on both sides.
            sum += through->toRaw(bricklet.items[i] * 0.25);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * bricklet.count);
}

void ToRaw(benchmark::State& state)
{
    Bricklet& bricklet = getBricklet();
    Kestrelle::Session* session = &bricklet.session;
    benchmark::DoNotOptimize(session);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < bricklet.count; ++i) {
            sum += session->toRaw(bricklet.items[i] * 0.25, &bricklet.descriptor);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * bricklet.count);
}

void RawRangeFloor(benchmark::State& state)
{
    Bricklet& bricklet = getBricklet();
    for (auto _ : state) {
        // Finds both ends in one pass. Dereferencing the results needs a non-empty range, which
        // the check in the Bricklet constructor guarantees.
        const auto range = std::minmax_element(bricklet.items, bricklet.items + bricklet.count);
        benchmark::DoNotOptimize(*range.first);
        benchmark::DoNotOptimize(*range.second);
    }
    state.SetItemsProcessed(state.iterations() * bricklet.count);
}

// Asks for both ends in one iteration and counts the items once, like the floor, so the two rates
// compare directly.
void RawRange(benchmark::State& state)
{
    Bricklet& bricklet = getBricklet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bricklet.session.getRawMin(&bricklet.descriptor));
        benchmark::DoNotOptimize(bricklet.session.getRawMax(&bricklet.descriptor));
    }
    state.SetItemsProcessed(state.iterations() * bricklet.count);
}

BENCHMARK(ToPhysicalFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));
BENCHMARK(ToPhysical)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));
BENCHMARK(ToRawFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));
BENCHMARK(ToRaw)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));
BENCHMARK(RawRangeFloor)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));
BENCHMARK(RawRange)->Unit(benchmark::kMillisecond)->MinTime(Bench::getMinTime(0.5));

}  // namespace
