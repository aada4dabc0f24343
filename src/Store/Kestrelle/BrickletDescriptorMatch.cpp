// A bricklet against a filter: the explicit selection, or the condition lists combined by the mode.
#include "Store/Kestrelle/BrickletDescriptor.h"

#include "Store/Chunkfile/ChunkExperiment.h"
#include "Store/Chunkfile/ChunkMeta.h"
#include "Store/Kestrelle/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/FilterDescriptor.h"
#include "Store/Kestrelle/TypeLookupTable.h"

#include <algorithm>

namespace Store {

// Folds the condition lists into one result, in the order of the visits below. A list that is
// inactive, or whose chunk this bricklet lacks, is skipped and leaves the result as it was.
bool BrickletDescriptor::matches(const FilterDescriptor& filter) const
{
    if (!filter.hasActiveEntries()) {
        return true;
    }
    if (!filter._selection.empty()) {
        // Compares addresses, so only the selected descriptor object itself matches, not an equal
        // copy. The mode and the condition lists play no part here.
        return std::find(filter._selection.begin(), filter._selection.end(), this) != filter._selection.end();
    }
    const FilterDescriptor::enMatchMode mode = filter.getMatchMode();
    const bool anyMode = mode == FilterDescriptor::MatchAny;
    // The start value is also the answer when every active list is skipped. With only a channel
    // condition and no bricklet chunk, MatchAny gives false and the other modes give true.
    bool result = !anyMode;
    // Modes 0 and 2 stop testing once the result is false; mode 1 tests every active list.
    auto visit = [&](const auto& list, bool available, auto&& test) {
        // The test is passed as a callable and runs only after these checks, so the lambdas below
        // may dereference their chunk pointers without checking them again.
        if ((result || anyMode) && list.hasActiveEntries() && available) {
            result = FilterDescriptor::evaluateMatch(result, test(), mode);
        }
    };
    const bool hasBricklet = _chunkBricklet != nullptr;
    visit(filter.getExperimentFilterItems(), _chunkExperiment != nullptr,
          [&] { return filter.getExperimentFilterItems().matches(_chunkExperiment->getExperimentName(), false); });
    visit(filter.getChannelFilterItems(), hasBricklet,
          [&] { return filter.getChannelFilterItems().matches(getChannelGroupName(), false); });
    visit(filter.getUserFilterItems(), _chunkMeta != nullptr,
          [&] { return filter.getUserFilterItems().matches(_chunkMeta->getFileAccountName(), false); });
    // The time stamp comes from the bricklet's header, but a bricklet without a meta chunk skips
    // this list too.
    visit(filter.getSavedDateTimeFilterItems(), _chunkMeta != nullptr && hasBricklet, [&] {
        return filter.getSavedDateTimeFilterItems().matches(_chunkBricklet->getHeaderInformation().getTimeStamp());
    });
    visit(filter.getRunCycleFilterItems(), hasBricklet,
          [&] { return filter.getRunCycleFilterItems().matches(getRunCycle()); });
    visit(filter.getScanCycleFilterItems(), hasBricklet,
          [&] { return filter.getScanCycleFilterItems().matches(getScanCycle()); });
    visit(filter.getRatingFilterItems(), true, [&] { return filter.getRatingFilterItems().matches(this); });
    visit(filter.getBrickletTypeFilterItems(), true,
          [&] { return filter.getBrickletTypeFilterItems().matches(static_cast<int32_t>(_brickletType)); });
    visit(filter.getFillLevelFilterItems(), hasBricklet,
          [&] { return filter.getFillLevelFilterItems().matches(getDataItemCount(), getMaxDataItemCount()); });
    // The creation comment goes in front of the image comments, and all of them are matched in one
    // call as a single list.
    visit(filter.getCommentFilterItems(), true, [&] {
        std::vector<Base::String> comments = getImageComments(-1);
        comments.insert(comments.begin(), getCreationComment());
        return filter.getCommentFilterItems().matches(comments, true);
    });
    visit(filter.getDataSetFilterItems(), true,
          [&] { return filter.getDataSetFilterItems().matches(getDataSetName(), true); });
    visit(filter.getSampleFilterItems(), true,
          [&] { return filter.getSampleFilterItems().matches(getSampleName(), true); });
    // Both lookup tables are filled inside the lambda, so their cost arises only when this list is
    // really tested. As the last visit, it is spared in modes 0 and 2 once an earlier list has
    // failed. The tables are locals, so the pointers handed to matches are valid only during that
    // call.
    visit(filter.getParameterFilterItems(), true, [&] {
        AxisTypeLookupTable axisTypes;
        axisTypes.fill(getAxisDescriptions());
        ExpElTypeLookupTable elementTypes;
        elementTypes.fill(_expStructureSnapshot);
        return filter.getParameterFilterItems().matches(_expElParameters, &elementTypes, getESpRegionIndex(),
                                                        _axisParameters.get(), &axisTypes);
    });
    return result;
}

}  // namespace Store
