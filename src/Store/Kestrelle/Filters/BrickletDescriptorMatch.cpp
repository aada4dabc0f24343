// A bricklet against a filter: the explicit selection, or the condition lists combined by the mode.
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include "Store/Chunkfile/Model/ChunkExperiment.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Filters/TypeLookupTable.h"

#include <algorithm>

namespace Store {

// Apart from the match: they would give its short path a larger frame and more registers to save.
[[gnu::noinline]] bool BrickletDescriptor::matchesComments(const FilterItemsString& items) const
{
    if (_markerImageComments.empty()) {
        return items.matches(getCreationComment(), true);
    }
    std::vector<Base::String> comments = getImageComments(-1);
    comments.insert(comments.begin(), getCreationComment());
    return items.matches(comments, true);
}

[[gnu::noinline]] bool BrickletDescriptor::matchesParameters(const FilterItemsParameter& items) const
{
    // Each table only where its parameters are there to be tested.
    AxisTypeLookupTable axisTypes;
    if (_axisParameters != nullptr) {
        axisTypes.fill(getAxisDescriptions());
    }
    ExpElTypeLookupTable elementTypes;
    if (_expElParameters != nullptr) {
        elementTypes.fill(_expStructureSnapshot);
    }
    return items.matches(_expElParameters, &elementTypes, getESpRegionIndex(), _axisParameters.get(), &axisTypes);
}

bool BrickletDescriptor::matches(const FilterDescriptor& filter) const
{
    if (!filter._selection.empty()) {
        return std::find(filter._selection.begin(), filter._selection.end(), this) != filter._selection.end();
    }
    const FilterDescriptor::enMatchMode mode = filter.getMatchMode();
    const bool anyMode = mode == FilterDescriptor::MatchAny;
    bool result = !anyMode;
    // A filter without an active list matches everything. Its lists are asked once, as they are
    // met: a match over many bricklets spends no more than it must on each.
    bool anyActive = false;
    // Whether to go on: modes 0 and 2 (and -1) stop at the first list that fails, mode 1 tests every
    // active list. A list fails only when active, so a stop has seen an active list.
    auto visit = [&](const auto& list, auto&& available, auto&& test) {
        if (list.hasActiveEntries()) {
            anyActive = true;
            if (available()) {
                result = FilterDescriptor::evaluateMatch(result, test(), mode);
            }
        }
        return result || anyMode;
    };
    // Asked of the fields a match of channel group, saved time and rating reads anyway.
    auto hasBricklet = [this] { return _channelGroup.get() != nullptr; };
    auto always = [] { return true; };
    if (!visit(
            filter.getExperimentFilterItems(), [this] { return _chunkExperiment != nullptr; },
            [&] { return filter.getExperimentFilterItems().matches(_chunkExperiment->getExperimentName(), false); })) {
        return false;
    }
    if (!visit(filter.getChannelFilterItems(), hasBricklet,
               [&] { return filter.getChannelFilterItems().matches(*_channelGroup.get(), false); })) {
        return false;
    }
    if (!visit(
            filter.getUserFilterItems(), [this] { return _hasChunkMeta; },
            [&] { return filter.getUserFilterItems().matches(_chunkMeta->getFileAccountName(), false); })) {
        return false;
    }
    if (!visit(
            filter.getSavedDateTimeFilterItems(), [&] { return _hasChunkMeta && hasBricklet(); },
            [&] { return filter.getSavedDateTimeFilterItems().matches(_savedTime); })) {
        return false;
    }
    if (!visit(filter.getRunCycleFilterItems(), hasBricklet,
               [&] { return filter.getRunCycleFilterItems().matches(getRunCycle()); })) {
        return false;
    }
    if (!visit(filter.getScanCycleFilterItems(), hasBricklet,
               [&] { return filter.getScanCycleFilterItems().matches(getScanCycle()); })) {
        return false;
    }
    if (!visit(filter.getRatingFilterItems(), always, [&] {
            // The bricklet's own rating first, without a call per condition; the walk through the
            // repetitions only when that fails.
            return filter.getRatingFilterItems().matches(_rating) || filter.getRatingFilterItems().matches(this);
        })) {
        return false;
    }
    if (!visit(filter.getBrickletTypeFilterItems(), always,
               [&] { return filter.getBrickletTypeFilterItems().matches(static_cast<int32_t>(_brickletType)); })) {
        return false;
    }
    if (!visit(filter.getFillLevelFilterItems(), hasBricklet,
               [&] { return filter.getFillLevelFilterItems().matches(getDataItemCount(), getMaxDataItemCount()); })) {
        return false;
    }
    if (!visit(filter.getCommentFilterItems(), always,
               [&] { return matchesComments(filter.getCommentFilterItems()); })) {
        return false;
    }
    if (!visit(filter.getDataSetFilterItems(), always,
               [&] { return filter.getDataSetFilterItems().matches(getDataSetName(), true); })) {
        return false;
    }
    if (!visit(filter.getSampleFilterItems(), always,
               [&] { return filter.getSampleFilterItems().matches(getSampleName(), true); })) {
        return false;
    }
    visit(filter.getParameterFilterItems(), always,
          [&] { return matchesParameters(filter.getParameterFilterItems()); });
    return result || !anyActive;
}

}  // namespace Store
