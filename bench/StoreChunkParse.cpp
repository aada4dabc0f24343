// The result store's level-1 parse of a recording against a bare chunk-header walk of the same
// files in the same run. The recording is generated once: a chain of four result files with Meta,
// Experiment, FileSeq, ExpStruct, EEParams, CCS, processor and view chunks, a marker every ten bricklets and
// 10,000 bricklets of 256 items, one in fifty of them in a data file of its own behind a
// BrickletReference chunk. The parse makes the reader object of every chunk, as the chain reader
// does, and keeps the bricklets. Goals: the parse within twice the walk; under 1 KiB of heap per
// parsed bricklet object (counter bytesPerBricklet).
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ParameterBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEOED.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/ChunkFileImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

KESTRELLE_BENCH_VERSION_RECORD(BenchStoreChunkParse);

namespace {

using Store::ChunkKinds;
using Store::DSPFBaseChunkReader;

// Four files share these evenly, 2,500 bricklets each. BM_Level1Parse also checks its result
// against this count.
const int brickletCount = 10000;
const int chainFiles = 4;
const int itemsPerBricklet = 256;

Bench::Sandbox sandbox("BenchStoreChunkParse");

// A result file made in memory, every chunk with the same time stamp.
class FileImage {
public:
    template <class Layout> void add(const typename Layout::Body& body) { m_image.add<Layout>(body, 1325376000); }
    void writeTo(const std::string& path) const { m_image.writeTo(path); }

private:
    Bench::ChunkFileImage m_image;
};

// Number 1 gives "bench_0001.zelb". The file on disk and the Chain chunk pointing to it both take
// their name from here, so they cannot drift apart.
std::string chainFileName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "bench_%04d.zelb", number);
    return name;
}

// Describes three nested axes and two channels. The IDs must fit together: scans refer to axes and
// channels, channel data to channels, and the bricklets to the channel data.
Store::CCSBody makeCCS()
{
    Store::CCSBody body;
    body.rootAxisID = 1;
    for (int64_t axis = 0; axis < 3; ++axis) {
        Store::ChunkCCS::AxisDescription description;
        description.m_axisID = 10 + axis;
        // Makes a chain: axis 10 hangs on the root 1, axis 11 on 10 and axis 12 on 11.
        description.m_masterAxisID = axis == 0 ? 1 : 9 + axis;
        description.m_name = axis == 0 ? L"Scan::X" : axis == 1 ? L"Scan::Y" : L"Spec::V";
        description.m_scanFunctionTypeName = axis == 0 ? L"triangular" : L"linear";
        description.m_numberOfClocks = 256;
        body.axes.push_back(description);
        Store::ChunkCCS::ScanDescription scan;
        scan.m_axisID = description.m_axisID;
        scan.m_unit = L"m";
        scan.m_values.m_count = 256;
        scan.m_values.m_rawStep = 1;
        scan.m_values.m_step = 1e-9;
        scan.m_values.m_forwardAndBack = axis == 0;
        // Both channels are listed for each of the three scans; they are created with these IDs in
        // the loop below.
        scan.m_channelIDs = {20, 21};
        body.scans.push_back(scan);
    }
    for (int64_t channel = 0; channel < 2; ++channel) {
        Store::ChunkCCS::ChannelDescription description;
        description.m_channelID = 20 + channel;
        description.m_masterAxisID = 10;
        description.m_name = channel == 0 ? L"Z" : L"I";
        description.m_unitName = channel == 0 ? L"m" : L"A";
        description.m_transferFunctionName = L"TFF_Linear1D";
        description.m_transferFunctionParameters = {{L"Factor", 1e-9}, {L"Offset", 0.0}};
        body.channels.push_back(description);
        Store::ChunkCCS::ChannelDataDescription data;
        // The two consecutive IDs that makeBricklet picks from by the lowest bit of the bricklet
        // number.
        data.m_channelDataID = 0x0000000100200049 + channel;
        data.m_masterChannelID = description.m_channelID;
        data.m_name = description.m_name + L".Forward";
        body.channelData.push_back(data);
    }
    return body;
}

// Twenty instances in a star: instances 1 to 19 each connect their "out" to the "in" of Instance0,
// which makes 19 connections.
Store::ExpStructBody makeStructure()
{
    Store::ExpStructBody body;
    body.hasGeneralPart = true;
    body.name = L"Bench Structure";
    for (int instance = 0; instance < 20; ++instance) {
        Store::ExpStructBody::Instance entry;
        entry.name = L"Instance" + std::to_wstring(instance);
        entry.elementType = L"Element";
        entry.deploymentParameters = {{L"Gain", L"1"}, {L"Mode", L"fast"}};
        body.instances.push_back(entry);
        // Instance0 is the target and gets no connection of its own. The entry was copied into the
        // list, so its name can still be used here.
        if (instance > 0) {
            body.connections.push_back({entry.name, L"out", {{L"Instance0", L"in"}}});
        }
    }
    return body;
}

// Makes 400 parameters, 20 for each of 20 instances, with values from 0 to 9.5. Each value is a
// heap object of its own, so parsing this chunk is more than copying one block.
Store::EEParamsBody makeParameters()
{
    Store::EEParamsBody body;
    for (int instance = 0; instance < 20; ++instance) {
        Store::EEParamsBody::Instance entry;
        entry.name = L"Instance" + std::to_wstring(instance);
        for (int parameter = 0; parameter < 20; ++parameter) {
            Store::EEParamsBody::Parameter value;
            value.name = L"Parameter." + std::to_wstring(parameter);
            value.unit = L"V";
            value.valueType = Base::ValueDouble;
            value.value = std::make_unique<Base::Double>(parameter * 0.5);
            // The parameter owns its value through a unique_ptr, so it has to be moved; a copy
            // would not compile. The same goes for the instance below.
            entry.parameters.push_back(std::move(value));
        }
        body.instances.push_back(std::move(entry));
    }
    return body;
}

// Even numbers go to the first channel and odd ones to the second. The contents follow from the
// number alone: bricklet 3 starts at index 768 and holds 3 to 258.
Store::BrickletBody makeBricklet(int number)
{
    Store::BrickletBody body;
    body.channelDataID = 0x0000000100200049 + (number & 1);
    body.sequenceNumber = number;
    // Widened before the multiplication, so the product is formed in 64 bits.
    body.startIndex = static_cast<int64_t>(number) * itemsPerBricklet;
    body.maxNumberOfData = itemsPerBricklet;
    body.numberOfData = itemsPerBricklet;
    body.itemCode = L"SI32";
    body.domains = {{0, itemsPerBricklet}};
    body.data.resize(itemsPerBricklet);
    for (int i = 0; i < itemsPerBricklet; ++i) {
        body.data[i] = number + i;
    }
    return body;
}

// Full paths of the generated files. The chain files are in chain order; the data files hold one
// bricklet each and are in order of bricklet number.
struct Recording {
    std::vector<std::string> chainFiles;
    std::vector<std::string> dataFiles;
};

const Recording& getRecording()
{
    // The lambda runs once, on the first call, and leaves the files on disk for all the
    // benchmarks. They ask for the list before their timed loops, so generating the recording is
    // not measured.
    static const Recording recording = [] {
        Recording made;
        // Counts on across the files, so bricklet numbers are unique in the whole recording.
        int bricklet = 0;
        for (int fileNumber = 1; fileNumber <= chainFiles; ++fileNumber) {
            FileImage file;
            if (fileNumber == 1) {
                Store::MetaBody meta;
                meta.fileCreatorName = L"Bench Writer";
                meta.fileCreatorVersion = L"1.0";
                meta.fileUserName = L"bench";
                file.add<Store::MetaBodyLayout>(meta);
                Store::ExperimentBody experiment;
                experiment.experimentName = L"Bench Experiment";
                file.add<Store::ExperimentBodyLayout>(experiment);
            }
            Store::FileSeqBody sequence;
            sequence.sequenceNumber = fileNumber;
            file.add<Store::FileSeqBodyLayout>(sequence);
            // The chunks that describe the experiment stand in the first file only; the later
            // files have just their FileSeq chunk before the markers and bricklets.
            if (fileNumber == 1) {
                file.add<Store::ExpStructBodyLayout>(makeStructure());
                file.add<Store::EEParamsBodyLayout>(makeParameters());
                file.add<Store::CCSBodyLayout>(makeCCS());
                Store::ProcessorBody processor;
                processor.processorTypeName = L"Smoother";
                processor.processorName = L"S1";
                processor.parameters = {{L"Width", L"5"}};
                file.add<Store::ProcessorBodyLayout>(processor);
                for (int view = 0; view < 4; ++view) {
                    Store::ViewBody body;
                    body.viewType = 0x324453494D504C45;
                    // Alternates between channels 20 and 21, the two that makeCCS defines.
                    body.channelID = 20 + (view & 1);
                    body.viewName = L"View" + std::to_wstring(view);
                    body.processors = {L"S1"};
                    body.parameters = {{L"Palette", L"Gray"}};
                    file.add<Store::ViewBodyLayout>(body);
                }
            }
            // The running end for this file: 2,500, 5,000, 7,500 and 10,000. Multiplying before
            // dividing makes the last file end exactly at brickletCount, even if the number of
            // files did not divide it evenly.
            const int last = brickletCount * fileNumber / chainFiles;
            for (; bricklet < last; ++bricklet) {
                // Puts a marker before bricklets 0, 10, 20 and so on, 1,000 in total.
                if (bricklet % 10 == 0) {
                    Store::MarkerBody marker;
                    marker.markerData = L"ZELB$STS_LOCATION-1,2;3.5,4.5%%" + std::to_wstring(bricklet);
                    file.add<Store::MarkerBodyLayout>(marker);
                }
                // Takes bricklets 49, 99 and so on up to 9,999, which makes 200 data files. These
                // numbers are odd, so all such bricklets belong to the second channel.
                if (bricklet % 50 == 49) {
                    const std::string dataName = "bench--1_" + std::to_string(bricklet) + ".Z_zelb";
                    FileImage dataFile;
                    dataFile.add<Store::BrickletBodyLayout>(makeBricklet(bricklet));
                    made.dataFiles.push_back(sandbox.root + "/" + dataName);
                    dataFile.writeTo(made.dataFiles.back());
                    Store::BrickletReferenceBody reference;
                    // The reference holds the bare file name, while the list of data files holds
                    // the full path.
                    reference.fileName = Base::String(dataName, false);
                    file.add<Store::BrickletReferenceBodyLayout>(reference);
                } else {
                    file.add<Store::BrickletBodyLayout>(makeBricklet(bricklet));
                }
            }
            // Every file but the last ends with a Chain chunk naming its successor; the last one
            // ends with an EOED chunk. This has to be added after the bricklets and before the
            // image is written.
            if (fileNumber < chainFiles) {
                Store::ChainBody chain;
                chain.sequenceNumber = fileNumber + 1;
                chain.fileName = Base::String(chainFileName(fileNumber + 1), false);
                file.add<Store::ChainBodyLayout>(chain);
            } else {
                file.add<Store::EOEDBodyLayout>(Store::EmptyBody());
            }
            made.chainFiles.push_back(sandbox.root + "/" + chainFileName(fileNumber));
            file.writeTo(made.chainFiles.back());
        }
        Bench::setUpLogging();
        return made;
    }();
    return recording;
}

// The four chain files and then the 200 data files, in one list. Walk and parse go through this
// list and do not follow the Chain or BrickletReference chunks, so a data file must be listed to
// be read.
std::vector<std::string> allFiles()
{
    const Recording& recording = getRecording();
    std::vector<std::string> files = recording.chainFiles;
    files.insert(files.end(), recording.dataFiles.begin(), recording.dataFiles.end());
    return files;
}

// The chunk headers of every file, bodies stepped over.
int64_t walkHeaders(const std::vector<std::string>& files, bool mapped)
{
    int64_t chunks = 0;
    // One reader serves all chunks of all files, so the walk makes no reader object per chunk.
    // That is what sets it apart from the parse.
    DSPFBaseChunkReader reader;
    for (const std::string& path : files) {
        Store::DSPFResultInFile file(Base::String(path, false), mapped);
        if (!file.open()) {
            std::abort();
        }
        // Reading a header moves the file on to the next chunk, so the loop ends when no bytes are
        // left, or at a header that cannot be read.
        while (file.getBytesLeft() > 0 && reader.readChunk(file, DSPFBaseChunkReader::HeaderOnly)) {
            ++chunks;
        }
    }
    return chunks;
}

// Returns a new object that the caller must own. Kinds without a case get the plain base reader,
// so a chunk of another kind still has something to read it.
DSPFBaseChunkReader* makeReader(int id)
{
    switch (ChunkKinds::getKind(id)) {
    case ChunkKinds::chnk_Meta: return new Store::DSPFInChunkMeta();
    case ChunkKinds::chnk_Experiment: return new Store::DSPFInChunkExperiment();
    case ChunkKinds::chnk_ExpStruct: return new Store::DSPFInChunkExpStruct();
    case ChunkKinds::chnk_CCS: return new Store::DSPFInChunkCCS();
    case ChunkKinds::chnk_EEParams: return new Store::DSPFInChunkEEParams();
    case ChunkKinds::chnk_Processor: return new Store::DSPFInChunkProcessor();
    case ChunkKinds::chnk_View: return new Store::DSPFInChunkView();
    case ChunkKinds::chnk_Bricklet: return new Store::DSPFInChunkBricklet();
    case ChunkKinds::chnk_BrickletReference: return new Store::DSPFInChunkBrickletReference();
    case ChunkKinds::chnk_Marker: return new Store::DSPFInChunkMarker();
    case ChunkKinds::chnk_Chain: return new Store::DSPFInChunkChain();
    case ChunkKinds::chnk_FileSeq: return new Store::DSPFInChunkFileSeq();
    case ChunkKinds::chnk_EOED: return new Store::DSPFInChunkEOED();
    default: return new DSPFBaseChunkReader();
    }
}

// Every chunk parsed at level 1 into its reader object; the bricklets are kept.
int64_t parseChunks(const std::vector<std::string>& files, std::vector<std::unique_ptr<DSPFBaseChunkReader>>& kept,
                    bool mapped)
{
    int64_t chunks = 0;
    for (const std::string& path : files) {
        Store::DSPFResultInFile file(Base::String(path, false), mapped);
        if (!file.open()) {
            std::abort();
        }
        while (file.getBytesLeft() > 0) {
            int id = 0;
            // Looks at the ID without moving on, because readChunk below has to start at the
            // chunk's header again.
            if (!file.readInt32NoStep(id)) {
                std::abort();
            }
            // Owned from here on, so a reader that is not kept is freed at the end of this step.
            std::unique_ptr<DSPFBaseChunkReader> reader(makeReader(id));
            if (!reader->readChunk(file, DSPFBaseChunkReader::Body)) {
                std::abort();
            }
            ++chunks;
            // Keeps 9,800 bricklets from the chain files and 200 from the data files. The
            // reference chunks are parsed but not kept, so no bricklet counts twice.
            if (dynamic_cast<Store::DSPFInChunkBricklet*>(reader.get()) != nullptr) {
                kept.push_back(std::move(reader));
            }
        }
    }
    return chunks;
}

// The argument chooses how the files are opened: 0 passes false for mapped and 1 passes true. The
// other two benchmarks use it in the same way.
void BM_HeaderWalk(benchmark::State& state)
{
    const std::vector<std::string> files = allFiles();
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkHeaders(files, state.range(0) != 0));
    }
}
BENCHMARK(BM_HeaderWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Level1Parse(benchmark::State& state)
{
    const std::vector<std::string> files = allFiles();
    double bytesPerBricklet = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<DSPFBaseChunkReader>> kept;
        // Reserved before the first heap reading, so the vector's own storage is not charged to
        // the bricklets.
        kept.reserve(brickletCount);
        // Heap bytes in use, as glibc reports them. Readers freed during the parse drop out of the
        // difference, which leaves what the kept bricklets hold.
        const size_t before = ::mallinfo2().uordblks;
        benchmark::DoNotOptimize(parseChunks(files, kept, state.range(0) != 0));
        const size_t after = ::mallinfo2().uordblks;
        // Any other number would mean an incomplete parse and a false figure per bricklet.
        if (kept.size() != static_cast<size_t>(brickletCount)) {
            std::abort();
        }
        // Overwritten in each iteration, so the counter shows the last one. The kept readers are
        // freed at the end of the iteration, within the measured time.
        bytesPerBricklet = static_cast<double>(after - before) / static_cast<double>(kept.size());
    }
    state.counters["bytesPerBricklet"] = bytesPerBricklet;
}
BENCHMARK(BM_Level1Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both in the same iteration, so that the ratio compares like with like.
void BM_ParseAgainstWalk(benchmark::State& state)
{
    const std::vector<std::string> files = allFiles();
    double walkSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The walk goes first in every iteration, so the parse finds files that have just been
        // gone through.
        benchmark::DoNotOptimize(walkHeaders(files, state.range(0) != 0));
        const auto walked = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<DSPFBaseChunkReader>> kept;
        benchmark::DoNotOptimize(parseChunks(files, kept, state.range(0) != 0));
        // Taken while the kept readers are still alive, so freeing them does not count towards the
        // parse here, unlike in BM_Level1Parse.
        const auto parsed = std::chrono::steady_clock::now();
        walkSeconds += std::chrono::duration<double>(walked - start).count();
        parseSeconds += std::chrono::duration<double>(parsed - walked).count();
    }
    // A quotient of the sums over all iterations: 30 ms of walking and 45 ms of parsing give 1.5.
    // If no walking time was measured it reports 0 instead of dividing by zero.
    state.counters["parseToWalkRatio"] = walkSeconds > 0 ? parseSeconds / walkSeconds : 0;
}
BENCHMARK(BM_ParseAgainstWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
