// A filter of channel, saved date and rating conditions matched against 100,000 bricklet descriptors,
// against the same conditions applied to plain records of the same values. Goal: within 5x. Comment and
// parameter conditions on the descriptors are reported as well.
//
// Two floors: the records in one array, and each record a heap object of its own made right after its
// descriptor. Each runs on 100,000 bricklets and, to tell the work of a match from the cost of reaching
// a descriptor and its chunk in memory, on 1,000 that stay in the processor's caches.
#include "Base/Values/Integer.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int64_t firstTime = 1325376000;

// The description of a bricklet as a producer hands it over.
class SourceBricklet : public Store::ChunkBricklet {
public:
    explicit SourceBricklet(int64_t timeStamp) : ChunkBricklet(Store::ChunkCreationCause::cause_Mandatory)
    {
        setHeaderInformation(timeStamp, Store::ChunkCreationCause::cause_Mandatory);
    }
    Base::String getChannelName() const override { return L""; }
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

struct PlainBricklet {
    Base::String channelGroup;
    int64_t savedTime;
    int32_t rating;
};

// Bricklets of four channel groups, one a minute, every third one rated.
struct Population {
    explicit Population(size_t brickletCount)
    {
        structure.addNewExperimentElementInstance(L"Amp", L"Amplifier", L"Cat");
        parameters.addParameter(L"Amp", L"Gain", L"", Base::Integer(5));
        const wchar_t* const channels[] = {L"Z.Forward", L"I.Forward", L"Phase.Forward", L"Z.Backward"};
        for (size_t i = 0; i < brickletCount; ++i) {
            const int64_t time = firstTime + 60 * static_cast<int64_t>(i);
            SourceBricklet source(time);
            auto chunk = std::make_unique<Store::DSPFInChunkBricklet>(source, L"/data/scan_0001.zelb", 12);
            chunk->setChannelName(channels[i % 4]);
            auto descriptor = std::make_unique<Store::BrickletDescriptor>(nullptr, &meta, nullptr, &structure,
                                                                          &parameters, &ccs, chunk.get());
            descriptor->setBrickletType(Store::BrickletDescriptor::SPM2D);
            Store::GalleryAction rating;
            rating.rating = static_cast<int32_t>(i % 5);
            if (i % 3 == 0) {
                descriptor->handleGalleryAction(rating);
            }
            plain.push_back({chunk->getChannelGroupName(), time, descriptor->getRating(-1)});
            plainApart.push_back(std::make_unique<PlainBricklet>(plain.back()));
            chunks.push_back(std::move(chunk));
            descriptors.push_back(std::move(descriptor));
        }
    }

    Store::DSPFInChunkMeta meta;
    Store::DSPFInChunkCCS ccs;
    Store::ExperimentStructureImpl structure;
    Store::ExpParameters parameters;
    std::vector<std::unique_ptr<Store::DSPFInChunkBricklet>> chunks;
    std::vector<std::unique_ptr<Store::BrickletDescriptor>> descriptors;
    std::vector<PlainBricklet> plain;
    std::vector<std::unique_ptr<PlainBricklet>> plainApart;
};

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
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(brickletCount));
}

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

void DescriptorComments(benchmark::State& state)
{
    Store::FilterDescriptor filter;
    Store::FilterItemString comment;
    comment.setValue(L"tip");
    filter.getCommentFilterItems().setActive(true);
    filter.getCommentFilterItems().addItem(comment);
    MatchDescriptors(state, filter);
}

void DescriptorParameters(benchmark::State& state)
{
    Store::FilterDescriptor filter;
    Store::FilterItemParameter gain;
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

}  // namespace

BENCHMARK(PlainRecords)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainRecordsApart)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Descriptors)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DescriptorComments)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DescriptorParameters)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
