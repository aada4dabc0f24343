/*
 * Copies, resets, compares and queries the value that decides which bricklets pass a filter. It
 * holds two kinds of state that are treated differently: the explicit selection, and the match
 * mode with its condition lists. Construction and assignment share copyConditions for the mode and
 * lists, while only copy construction carries the selection over. Copying, clearing, comparing and
 * the activity query each name the lists one by one, so a new list has to be added to all four.
 */
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

namespace Store {

FilterDescriptor::FilterDescriptor() = default;

// The selection holds pointers, so both objects then refer to the same bricklets; the bricklets
// themselves are not duplicated.
FilterDescriptor::FilterDescriptor(const FilterDescriptor& other) : _selection(other._selection)
{
    copyConditions(other);
}

FilterDescriptor& FilterDescriptor::operator=(const FilterDescriptor& other)
{
    if (this != &other) {
        // A target with two selected bricklets still has those two afterwards, whatever the source
        // has selected.
        copyConditions(other);
    }
    return *this;
}

FilterDescriptor::~FilterDescriptor() = default;

void FilterDescriptor::copyConditions(const FilterDescriptor& other)
{
    _matchMode = other._matchMode;
    _experimentFilterItems = other._experimentFilterItems;
    _channelFilterItems = other._channelFilterItems;
    _userFilterItems = other._userFilterItems;
    _savedDateTimeFilterItems = other._savedDateTimeFilterItems;
    _runCycleFilterItems = other._runCycleFilterItems;
    _scanCycleFilterItems = other._scanCycleFilterItems;
    _ratingFilterItems = other._ratingFilterItems;
    _brickletTypeFilterItems = other._brickletTypeFilterItems;
    _fillLevelFilterItems = other._fillLevelFilterItems;
    _commentFilterItems = other._commentFilterItems;
    _dataSetFilterItems = other._dataSetFilterItems;
    _sampleFilterItems = other._sampleFilterItems;
    _parameterFilterItems = other._parameterFilterItems;
}

void FilterDescriptor::clear()
{
    // A new object starts with mode 0, so a cleared one does not compare equal to it while the
    // mode stays -1.
    _matchMode = MatchUndefined;
    _experimentFilterItems.clear();
    _channelFilterItems.clear();
    _userFilterItems.clear();
    _savedDateTimeFilterItems.clear();
    _runCycleFilterItems.clear();
    _scanCycleFilterItems.clear();
    _ratingFilterItems.clear();
    _brickletTypeFilterItems.clear();
    _fillLevelFilterItems.clear();
    _commentFilterItems.clear();
    _dataSetFilterItems.clear();
    _sampleFilterItems.clear();
    _parameterFilterItems.clear();
    // Drops the pointers only; the bricklets are not deleted.
    _selection.clear();
}

bool FilterDescriptor::operator==(const FilterDescriptor& other) const
{
    // Differences in inactive lists count too, since each list compares its active flag and its
    // conditions whether or not it takes part in a match.
    return _matchMode == other._matchMode && _experimentFilterItems == other._experimentFilterItems &&
        _channelFilterItems == other._channelFilterItems && _userFilterItems == other._userFilterItems &&
        _savedDateTimeFilterItems == other._savedDateTimeFilterItems &&
        _runCycleFilterItems == other._runCycleFilterItems && _scanCycleFilterItems == other._scanCycleFilterItems &&
        _ratingFilterItems == other._ratingFilterItems && _brickletTypeFilterItems == other._brickletTypeFilterItems &&
        _fillLevelFilterItems == other._fillLevelFilterItems && _commentFilterItems == other._commentFilterItems &&
        _dataSetFilterItems == other._dataSetFilterItems && _sampleFilterItems == other._sampleFilterItems &&
        _parameterFilterItems == other._parameterFilterItems;
}

// A selection counts by itself, with no active flag; the match mode is not looked at.
bool FilterDescriptor::hasActiveEntries() const
{
    // Each list by its own class, without virtual calls.
    return !_selection.empty() || _experimentFilterItems.hasActiveEntries() || _channelFilterItems.hasActiveEntries() ||
        _userFilterItems.hasActiveEntries() || _savedDateTimeFilterItems.hasActiveEntries() ||
        _runCycleFilterItems.hasActiveEntries() || _scanCycleFilterItems.hasActiveEntries() ||
        _ratingFilterItems.hasActiveEntries() || _brickletTypeFilterItems.hasActiveEntries() ||
        _fillLevelFilterItems.hasActiveEntries() || _commentFilterItems.hasActiveEntries() ||
        _dataSetFilterItems.hasActiveEntries() || _sampleFilterItems.hasActiveEntries() ||
        _parameterFilterItems.hasActiveEntries();
}

}  // namespace Store
