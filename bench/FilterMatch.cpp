// A filter of channel, saved date and rating conditions matched against 100,000 bricklet descriptors,
// against the same conditions applied to plain records of the same values. Goal: within 5x. Comment
// conditions: within 10x. Parameter conditions are reported as well.
//
// Two floors: the records in one array, and each record a heap object of its own made right after its
// descriptor. Each runs on 100,000 bricklets and, to tell the work of a match from the cost of reaching
// a descriptor and its chunk in memory, on 1,000 that stay in the processor's caches.
//
// The Descriptor* rows call each descriptor's own match, as a descriptor without a result set does.
// The Set* rows count the matches of a result set (the way views, exports and the registry filter):
// its bricklets read from a chain written beforehand and bound as a load binds them, either right
// after one another or ("Spread") with the allocations of other work between them, as a real load
// leaves them in memory. Their counter vsPlain is their processor time against the PlainRecords
// floor of the same bricklets, both measured in the same run (the fastest of the runs of each).
#include "Base/Values/Integer.h"
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/Bodies/CCSBodyLayout.h"
#include "Store/Chunkfile/Bodies/DescriptionBodyLayouts.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/Bodies/SmallBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Support/BenchFolders.h"
#include "Support/BenchVersionRecord.h"
#include "Support/ChunkFileImage.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Runs the same filters over bricklets held in three shapes, namely plain records, bare
// descriptors and a result set bound from a chain on disk, and reports the time of each.
// Population builds the descriptors and plain records in memory, while getChain writes a chunk
// file that BoundSet reads back chunk by chunk into an ExpResult. These fixtures are built on
// first use, ahead of the timed loop, and kept in static maps so that later rows with the same
// count share them. The filters depend on the values the fixtures are built from (names, times,
// ratings, the gain of 5), so the two must be changed together. The maps take no lock, so the rows
// must stay single-threaded.
KESTRELLE_BENCH_VERSION_RECORD(BenchFilterMatch);

namespace {

// Origin of all times here: bricklet i is stamped firstTime + 60 * i, and basicFilter derives its
// range from the same base. getChain narrows these times to int32_t, which holds for 100,000
// bricklets, whose last stamp is 1331375940.
const int64_t firstTime = 1325376000;

// The description of a bricklet as a producer hands it over.
class SourceBricklet : public Store::ChunkBricklet {
public:
    explicit SourceBricklet(int64_t timeStamp) : ChunkBricklet(Store::ChunkCreationCause::cause_Mandatory)
    {
        // The header's time stamp is the one value passed in, and it has to equal the savedTime of
        // the matching plain record for both sides to answer the date condition alike.
        setHeaderInformation(timeStamp, Store::ChunkCreationCause::cause_Mandatory);
    }
    Base::String getChannelName() const override { return L""; }
    // The name is dropped here, which is why Population sets the channel name on the finished
    // chunk and not on its source.
    void setChannelName(Base::String) override { }
    void setInterimsBricklet(int) override { }
    bool isInterimsBricklet() const override { return false; }
    int64_t getChannelDataID() const override { return 0x0000000500200049; }
    int getBrickletSeqNumber() const override { return 1; }
    int getRunCount() const override { return 1; }
    int getCycleCount() const override { return 1; }
    int64_t getStartIndex() const override { return 0; }
    int getMaxNumberOfData() const override { return 0; }
    int getNumberOfData() const override { return 0; }
    Store::ChunkBrickletDataTypeCode::Kind getDataTypeCode() const override
    {
        return Store::ChunkBrickletDataTypeCode::getKind(L"SI32");
    }
    int getSizeOfDataItem() const override { return 4; }
    int getNumberOfDomains() const override { return 0; }
    std::map<int, int> getDomains() const override { return {}; }
    int getDataSize() const override { return 0; }
};

// Holds just the three values basicFilter asks about. A new condition in that filter needs a field
// here, filled in both Population and BoundSet.
struct PlainBricklet {
    Base::String channelGroup;
    int64_t savedTime;
    int32_t rating;
};

// Bricklets of four channel groups, one a minute, every third one rated.
struct Population {
    explicit Population(size_t brickletCount)
    {
        // Registers the names that DescriptorParameters relies on: its key says Amplifier and
        // Gain, whereas the value 5 is added under Amp, and this entry holds both Amp and
        // Amplifier.
        structure.addNewExperimentElementInstance(L"Amp", L"Amplifier", L"Cat");
        parameters.addParameter(L"Amp", L"Gain", L"", Base::Integer(5));
        const wchar_t* const channels[] = {L"Z.Forward", L"I.Forward", L"Phase.Forward", L"Z.Backward"};
        for (size_t i = 0; i < brickletCount; ++i) {
            const int64_t time = firstTime + 60 * static_cast<int64_t>(i);
            SourceBricklet source(time);
            auto chunk = std::make_unique<Store::DSPFInChunkBricklet>(source, L"/data/scan_0001.zelb", 12);
            chunk->setChannelName(channels[i % 4]);
            // The descriptor is given raw addresses of this object's own members and of the chunk.
            // A Population must therefore stay where it was built, which population() ensures by
            // keeping it on the heap.
            auto descriptor = std::make_unique<Store::BrickletDescriptor>(nullptr, &meta, nullptr, &structure,
                                                                          &parameters, &ccs, chunk.get());
            descriptor->setBrickletType(Store::BrickletDescriptor::SPM2D);
            Store::GalleryAction rating;
            rating.rating = static_cast<int32_t>(i % 5);
            // Ratings repeat every 15 bricklets: 0, 3, 6, 9 and 12 get 0, 3, 1, 4 and 2, and the
            // others get none. Three in 15 thus reach the 2 that basicFilter wants.
            if (i % 3 == 0) {
                descriptor->handleGalleryAction(rating);
            }
            // Taken from the chunk and descriptor after the rating was applied, so the floor tests
            // the very values the descriptor reports, including what getRating(-1) gives for an
            // unrated bricklet.
            plain.push_back({chunk->getChannelGroupName(), time, descriptor->getRating(-1)});
            plainApart.push_back(std::make_unique<PlainBricklet>(plain.back()));
            // Moving the unique_ptr leaves the chunk at its address, so the pointer handed to the
            // descriptor stays good.
            chunks.push_back(std::move(chunk));
            descriptors.push_back(std::move(descriptor));
        }
    }

    // Members are destroyed in reverse order, so the descriptors go before the chunks, parameters,
    // structure, CCS and meta whose addresses they were given. Keep descriptors declared after all
    // of these.
    Store::DSPFInChunkMeta meta;
    Store::DSPFInChunkCCS ccs;
    Store::ExperimentStructureImpl structure;
    Store::ExpParameters parameters;
    std::vector<std::unique_ptr<Store::DSPFInChunkBricklet>> chunks;
    std::vector<std::unique_ptr<Store::BrickletDescriptor>> descriptors;
    std::vector<PlainBricklet> plain;
    std::vector<std::unique_ptr<PlainBricklet>> plainApart;
};

// Returns the one Population of this size, building it on the first call. The benchmark library
// may call a row several times while it settles on an iteration count, and without the map each
// call would build 100,000 descriptors again. References stay valid until exit, as nothing is
// erased.
const Population& population(size_t count)
{
    static std::map<size_t, std::unique_ptr<Population>> populations;
    std::unique_ptr<Population>& found = populations[count];
    if (!found) {
        found = std::make_unique<Population>(count);
    }
    return *found;
}

// Channel group "Z", saved in the first half, rated 2 or better.
Store::FilterDescriptor basicFilter(size_t brickletCount)
{
    Store::FilterDescriptor filter;
    Store::FilterItemString channel;
    channel.setValue(L"Z");
    filter.getChannelFilterItems().setActive(true);
    filter.getChannelFilterItems().addItem(channel);
    Store::FilterItemDateTime saved;
    saved.setOp(Store::opBetween);
    saved.setLeftValue(firstTime);
    // The right end follows the count so that the share of matches stays the same at each size:
    // with 1,000 bricklets it is firstTime + 30000, the time of bricklet 500.
    saved.setRightValue(firstTime + 60 * static_cast<int64_t>(brickletCount / 2));
    filter.getSavedDateTimeFilterItems().setActive(true);
    filter.getSavedDateTimeFilterItems().addItem(saved);
    Store::FilterItemRating rating;
    rating.setOp(Store::opGreaterOrEqual);
    rating.setLeftValue(2);
    filter.getRatingFilterItems().setActive(true);
    filter.getRatingFilterItems().addItem(rating);
    return filter;
}

// The && chain stops at the first condition that fails, in the order channel, date, rating. The
// same expression stands in PlainRecordsApart and matchPlain, and the three must stay alike for
// their times to be comparable.
void PlainRecords(benchmark::State& state)
{
    const size_t brickletCount = static_cast<size_t>(state.range(0));
    const Population& all = population(brickletCount);
    const Store::FilterDescriptor filter = basicFilter(brickletCount);
    for (auto _ : state) {
        size_t matched = 0;
        for (const PlainBricklet& bricklet : all.plain) {
            matched += filter.getChannelFilterItems().matches(bricklet.channelGroup, false) &&
                filter.getSavedDateTimeFilterItems().matches(bricklet.savedTime) &&
                filter.getRatingFilterItems().matches(bricklet.rating);
        }
        // Without a use of the count the compiler could drop the whole matching loop.
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(brickletCount));
}

// Same test as PlainRecords, but each record is reached through its own pointer, so the difference
// between the two rows is the cost of the memory access.
void PlainRecordsApart(benchmark::State& state)
{
    const size_t brickletCount = static_cast<size_t>(state.range(0));
    const Population& all = population(brickletCount);
    const Store::FilterDescriptor filter = basicFilter(brickletCount);
    for (auto _ : state) {
        size_t matched = 0;
        for (const auto& bricklet : all.plainApart) {
            matched += filter.getChannelFilterItems().matches(bricklet->channelGroup, false) &&
                filter.getSavedDateTimeFilterItems().matches(bricklet->savedTime) &&
                filter.getRatingFilterItems().matches(bricklet->rating);
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(brickletCount));
}

// Shared loop of the Descriptor rows. Callers build the filter beforehand, so its construction is
// not in the measured time.
void MatchDescriptors(benchmark::State& state, const Store::FilterDescriptor& filter)
{
    const size_t brickletCount = static_cast<size_t>(state.range(0));
    const Population& all = population(brickletCount);
    for (auto _ : state) {
        size_t matched = 0;
        for (const auto& descriptor : all.descriptors) {
            matched += descriptor->matches(filter);
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(brickletCount));
}

void Descriptors(benchmark::State& state)
{
    MatchDescriptors(state, basicFilter(static_cast<size_t>(state.range(0))));
}

// Declared ahead because the definition stands further down, beside the Set rows that use it too.
Store::FilterDescriptor commentFilter();

// Population sets no comments, so this row times the condition on descriptors that were given
// none; the chain behind the Set rows does contain creation comments.
void DescriptorComments(benchmark::State& state)
{
    MatchDescriptors(state, commentFilter());
}

void DescriptorParameters(benchmark::State& state)
{
    Store::FilterDescriptor filter;
    Store::FilterItemParameter gain;
    // Key, type and value have to agree with the Integer 5 that Population adds, or the row would
    // time a filter that finds nothing.
    gain.setParameterKeys({{L"Amplifier", L"Gain"}});
    gain.setParameterType(L"Integer");
    auto* five = new Store::FilterItemInt32();
    five->setOp(Store::opEqual);
    five->setLeftValue(5);
    gain.setItemValue(five);
    filter.getParameterFilterItems().setActive(true);
    filter.getParameterFilterItems().addItem(gain);
    MatchDescriptors(state, filter);
}

// ---------------------------------------------------------------------------------------------
// A result set

Bench::Sandbox sandbox("BenchFilterMatch");

// Indexed by channel number, i % 4 for bricklet i. Population repeats the same names in the same
// order, so both fixtures offer the same mix of channels.
const wchar_t* const channelNames[] = {L"Z.Forward", L"I.Forward", L"Phase.Forward", L"Z.Backward"};

// The one source of these IDs. makeCCS declares them, and getChain writes them into the bricklets
// and into the gallery markers, which name their bricklet by this ID and its sequence number.
int64_t channelDataId(int channel)
{
    return 0x0000000100200041 + channel;
}

// Describes the links from data to axis by ID: channel data channelDataId(2), for example, points
// to channel 22, that to axis 10, and that to root axis 1. The IDs on both ends of a link must
// match, since a bricklet carries nothing but its channel data ID.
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
    for (int channel = 0; channel < 4; ++channel) {
        Store::ChunkCCS::ChannelDescription description;
        description.m_channelID = 20 + channel;
        description.m_masterAxisID = 10;
        description.m_name = channelNames[channel];
        body.channels.push_back(description);
        Store::ChunkCCS::ChannelDataDescription data;
        data.m_channelDataID = channelDataId(channel);
        data.m_masterChannelID = description.m_channelID;
        data.m_name = channelNames[channel];
        data.m_dimensions = 2;
        body.channelData.push_back(data);
    }
    return body;
}

// Where a chunk starts in the file and which kind it is, which is what BoundSet needs to seek to
// it and pick the reader.
struct ChunkPlace {
    int64_t offset;
    Store::ChunkKinds::KindOfChunk kind;
};

struct Chain {
    std::string file;
    std::vector<ChunkPlace> places;
};

// A chain of one file: Meta, Experiment, CCS, then the bricklets of the four channels one a minute,
// a creation comment before every hundredth, and after every third a gallery marker that rates it
// (0 to 4), as the gallery adds ratings to bricklets already bound.
const Chain& getChain(size_t count)
{
    static std::map<size_t, Chain> chains;
    Chain& chain = chains[count];
    // An empty list of places marks a chain not yet written, since a finished one has at least the
    // three leading chunks. The file is thus written once per count and serves both the compact
    // and the spread set.
    if (!chain.places.empty()) {
        return chain;
    }
    chain.file = sandbox.root + "/match" + std::to_string(count) + "_0001.zelb";
    Bench::ChunkFileImage image;
    // The layout argument is passed for its type alone, which selects both the encoding and the
    // recorded kind. The offset comes from the image as it grows, so places ends up in file order.
    // For 1,000 bricklets that makes 1,347 chunks: 3 leading ones, 10 comments, 1,000 bricklets
    // and 334 gallery markers.
    auto add = [&](auto layout, const auto& body, int64_t time) {
        using Layout = decltype(layout);
        chain.places.push_back({image.add<Layout>(body, static_cast<int32_t>(time)), Layout::kind});
    };
    Store::MetaBody meta;
    meta.fileCreatorName = L"Bench Writer";
    meta.fileCreatorVersion = L"3.0.1";
    meta.fileAccountName = L"DOM\\jdoe";
    meta.timeStamp = firstTime;
    add(Store::MetaBodyLayout(), meta, firstTime);
    Store::ExperimentBody experiment;
    experiment.experimentName = L"Bench Experiment";
    add(Store::ExperimentBodyLayout(), experiment, firstTime);
    add(Store::CCSBodyLayout(), makeCCS(), firstTime);
    for (size_t i = 0; i < count; ++i) {
        const int64_t time = firstTime + 60 * static_cast<int64_t>(i);
        // Counts from 1 across all four channels, so no two bricklets of a chain share a sequence
        // number.
        const int sequence = static_cast<int>(i) + 1;
        if (i % 100 == 0) {
            Store::MarkerBody comment;
            // The texts alternate: bricklet 0 is preceded by "tip change 0", bricklet 100 by "scan
            // 100", bricklet 200 by "tip change 200". Half of the comments thus contain the "tip"
            // that commentFilter looks for.
            comment.markerData = Base::String(L"ZELB$CREATION_COMMENT-") + (i % 200 == 0 ? L"tip change " : L"scan ") +
                Base::String(std::to_wstring(i));
            add(Store::MarkerBodyLayout(), comment, time);
        }
        Store::BrickletBody bricklet;
        bricklet.channelDataID = channelDataId(static_cast<int>(i % 4));
        bricklet.sequenceNumber = sequence;
        bricklet.maxNumberOfData = 16;
        bricklet.numberOfData = 16;
        bricklet.itemCode = L"SI32";
        bricklet.domains = {{0, 4}, {1, 4}};
        bricklet.data.assign(16, sequence);
        add(Store::BrickletBodyLayout(), bricklet, time);
        if (i % 3 == 0) {
            Store::MarkerBody gallery;
            // The marker text names the bricklet and ends in its rating. For i = 3 it reads
            // ZELB$GALLERY_ADDITION-4297064516-4-entry-0-0-3%%: channel data ID, sequence number
            // 4, rating 3.
            gallery.markerData = Base::String(L"ZELB$GALLERY_ADDITION-") +
                Base::String(std::to_wstring(bricklet.channelDataID)) + L"-" + Base::String(std::to_wstring(sequence)) +
                L"-entry-0-0-" + Base::String(std::to_wstring(i % 5)) + L"%%";
            add(Store::MarkerBodyLayout(), gallery, time);
        }
    }
    // The offsets in places refer to this file, so it must be written before a BoundSet opens it.
    image.writeTo(chain.file);
    return chain;
}

// Reads the chunk at the offset, body included, and hands the caller a raw pointer it must pass
// on. Reader has to fit the kind stored at that offset. A failure ends the program, as a set
// lacking some chunks would give times that compare with nothing.
template <class Reader> Reader* readChunk(Store::DSPFResultInFile& file, int64_t offset)
{
    auto reader = std::make_unique<Reader>();
    if (!file.stepTo(offset) || !reader->readChunk(file, Store::DSPFBaseChunkReader::Body)) {
        std::abort();
    }
    return reader.release();
}

// The result set of the chain and, for the floor, plain records of its bricklets' values.
struct BoundSet {
    BoundSet(size_t count, bool spread)
    {
        const Chain& chain = getChain(count);
        result = std::make_shared<Store::ExpResult>(Base::String(chain.file, false));
        Store::DSPFResultInFile file(Base::String(chain.file, false));
        if (!file.open()) {
            std::abort();
        }
        // "Spread": what else a load allocates meanwhile (read buffers, status texts, other sets),
        // kept alive, between one bricklet and the next.
        unsigned seed = 12345;
        // Chunks are added in file order, so that a gallery marker arrives when the bricklet it
        // names is already in the set.
        for (const ChunkPlace& place : chain.places) {
            if (spread) {
                // A fixed seed and wrapping unsigned arithmetic give the same block sizes in each
                // run, from 64 to 2,111 bytes; the first is 1,052. With 100,000 bricklets the
                // blocks add up to roughly 146 MB, held as long as the set lives.
                seed = seed * 1103515245 + 12345;
                other.push_back(std::make_unique<char[]>(64 + (seed >> 16) % 2048));
            }
            switch (place.kind) {
            case Store::ChunkKinds::chnk_Meta:
                result->addMeta(readChunk<Store::DSPFInChunkMeta>(file, place.offset));
                break;
            case Store::ChunkKinds::chnk_Experiment:
                result->addExperiment(readChunk<Store::DSPFInChunkExperiment>(file, place.offset));
                break;
            case Store::ChunkKinds::chnk_CCS:
                result->addCCS(readChunk<Store::DSPFInChunkCCS>(file, place.offset));
                break;
            case Store::ChunkKinds::chnk_Marker:
                result->addMarker(readChunk<Store::DSPFInChunkMarker>(file, place.offset));
                break;
            // Takes bricklets, the one kind getChain writes that has no case above. A further kind
            // in the chain needs its own case, or it would be read as a bricklet.
            default: result->addBricklet(readChunk<Store::DSPFInChunkBricklet>(file, place.offset), true); break;
            }
        }
        // With no filter this counts the whole set, which proves that each bricklet written was
        // bound before anything is timed.
        if (result->getBrickletCount(nullptr) != static_cast<int>(count)) {
            std::abort();
        }
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        // Runs after the whole chain is bound, because a rating arrives in a later chunk than its
        // bricklet. Copying inside the loop above would miss it.
        for (bool found = result->findFirstBricklet(&context, nullptr, &bricklet); found;
             found = result->findNextBricklet(context, &bricklet)) {
            plain.push_back({bricklet->getChannelGroupName(),
                             bricklet->getChunkBricklet()->getHeaderInformation().getTimeStamp(),
                             bricklet->getRating(-1)});
        }
        result->findCloseBricklet(&context);
    }

    std::shared_ptr<Store::ExpResult> result;
    std::vector<std::unique_ptr<char[]>> other;
    std::vector<PlainBricklet> plain;
};

// Compact and spread sets of one count are kept apart by the key, so both can exist in one run.
const BoundSet& boundSet(size_t count, bool spread)
{
    static std::map<std::pair<size_t, bool>, std::unique_ptr<BoundSet>> sets;
    std::unique_ptr<BoundSet>& found = sets[{count, spread}];
    if (!found) {
        found = std::make_unique<BoundSet>(count, spread);
    }
    return *found;
}

// Processor time of the calling thread only: time spent waiting or preempted is left out, and so
// is work done on other threads. Only differences between two calls are meaningful.
double getThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Plain floor for a BoundSet, timed inside MatchSet so that set and floor are measured moments
// apart.
size_t matchPlain(const std::vector<PlainBricklet>& plain, const Store::FilterDescriptor& filter)
{
    size_t matched = 0;
    for (const PlainBricklet& bricklet : plain) {
        matched += filter.getChannelFilterItems().matches(bricklet.channelGroup, false) &&
            filter.getSavedDateTimeFilterItems().matches(bricklet.savedTime) &&
            filter.getRatingFilterItems().matches(bricklet.rating);
    }
    return matched;
}

// Each iteration counts the set's matches and runs the plain floor once; vsPlain compares the
// fastest run of each.
void MatchSet(benchmark::State& state, bool spread, const Store::FilterDescriptor& filter)
{
    const size_t brickletCount = static_cast<size_t>(state.range(0));
    const BoundSet& set = boundSet(brickletCount, spread);
    // The floor keeps the channel, date and rating conditions whichever filter is passed in, so in
    // the comment rows vsPlain compares a comment search with that basic filter.
    const Store::FilterDescriptor floorFilter = basicFilter(brickletCount);
    double fastestSet = std::numeric_limits<double>::max();
    double fastestPlain = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const double start = getThreadSeconds();
        // getBrickletCount with a filter does the matching being measured; BoundSet has already
        // called it without one to check the total.
        benchmark::DoNotOptimize(set.result->getBrickletCount(&filter));
        const double middle = getThreadSeconds();
        // Keeps the floor out of the row's own reported time. The thread clock readings are
        // separate from the library's timer and feed vsPlain alone.
        state.PauseTiming();
        benchmark::DoNotOptimize(matchPlain(set.plain, floorFilter));
        const double end = getThreadSeconds();
        state.ResumeTiming();
        // The minimum drops iterations slowed by other activity on the machine. A fastest set run
        // of 600 microseconds against a fastest floor of 200 gives a vsPlain of 3.
        fastestSet = std::min(fastestSet, middle - start);
        fastestPlain = std::min(fastestPlain, end - middle);
    }
    state.counters["vsPlain"] = fastestSet / fastestPlain;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(brickletCount));
}

Store::FilterDescriptor commentFilter()
{
    Store::FilterDescriptor filter;
    Store::FilterItemString comment;
    // Has to occur in the comments getChain writes; see the alternating texts there.
    comment.setValue(L"tip");
    filter.getCommentFilterItems().setActive(true);
    filter.getCommentFilterItems().addItem(comment);
    return filter;
}

void SetChannelDateRating(benchmark::State& state)
{
    MatchSet(state, false, basicFilter(static_cast<size_t>(state.range(0))));
}

// Same filter and same chain file as SetChannelDateRating, so a gap between the two rows comes
// from where the allocations lie in memory.
void SetChannelDateRatingSpread(benchmark::State& state)
{
    MatchSet(state, true, basicFilter(static_cast<size_t>(state.range(0))));
}

void SetComments(benchmark::State& state)
{
    MatchSet(state, false, commentFilter());
}

void SetCommentsSpread(benchmark::State& state)
{
    MatchSet(state, true, commentFilter());
}

}  // namespace

// Arg becomes state.range(0), the bricklet count. Each new value makes the rows using it build
// fixtures of that size, which then stay in memory until the program ends.
BENCHMARK(PlainRecords)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainRecordsApart)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Descriptors)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DescriptorComments)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DescriptorParameters)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetChannelDateRating)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// The spread rows run at 100,000 only, so compare them with the 100,000 line of their compact
// counterparts.
BENCHMARK(SetChannelDateRatingSpread)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetComments)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetCommentsSpread)->Arg(100000)->Unit(benchmark::kMicrosecond);
