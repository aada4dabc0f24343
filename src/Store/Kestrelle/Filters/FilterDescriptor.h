#ifndef STORE_KESTRELLE_FILTERDESCRIPTOR_H
#define STORE_KESTRELLE_FILTERDESCRIPTOR_H

#include "Store/Kestrelle/Filters/FilterItemLists.h"

#include <list>

namespace Store {

class BrickletDescriptor;

// Which bricklets a view shows or an export takes: an explicit selection, which decides alone when it
// is not empty, or thirteen condition lists combined by the match mode. A plain value; it holds no
// locks and must not change while it is evaluated.
class FilterDescriptor {
public:
    // 0 every list must match, 1 one list must, 2 none may; -1 (after clear) nothing combines.
    enum enMatchMode : int32_t { MatchUndefined = -1, MatchAll = 0, MatchAny = 1, MatchNone = 2 };

    FilterDescriptor();
    // Copies the selection too.
    FilterDescriptor(const FilterDescriptor& other);
    // Copies mode and lists; the target keeps its own selection.
    FilterDescriptor& operator=(const FilterDescriptor& other);
    virtual ~FilterDescriptor();

    // Mode -1, every list emptied (active flags stay), no selection.
    void clear();
    // Modes and lists; the selection is not compared.
    bool operator==(const FilterDescriptor& other) const;
    bool operator!=(const FilterDescriptor& other) const { return !(*this == other); }
    bool hasActiveEntries() const;

    void setMatchMode(enMatchMode mode) { _matchMode = mode; }
    enMatchMode getMatchMode() const { return _matchMode; }

    // Mode 0: result and listResult; 1: result or listResult; 2: result and not listResult; else false.
    static bool evaluateMatch(bool result, bool listResult, enMatchMode mode)
    {
        switch (mode) {
        case MatchAll: return result && listResult;
        case MatchAny: return result || listResult;
        case MatchNone: return result && !listResult;
        case MatchUndefined: break;
        }
        return false;
    }

    FilterItemsString& getExperimentFilterItems() { return _experimentFilterItems; }
    const FilterItemsString& getExperimentFilterItems() const { return _experimentFilterItems; }
    FilterItemsString& getChannelFilterItems() { return _channelFilterItems; }
    const FilterItemsString& getChannelFilterItems() const { return _channelFilterItems; }
    FilterItemsString& getUserFilterItems() { return _userFilterItems; }
    const FilterItemsString& getUserFilterItems() const { return _userFilterItems; }
    FilterItemsDateTime& getSavedDateTimeFilterItems() { return _savedDateTimeFilterItems; }
    const FilterItemsDateTime& getSavedDateTimeFilterItems() const { return _savedDateTimeFilterItems; }
    FilterItemsInt32& getRunCycleFilterItems() { return _runCycleFilterItems; }
    const FilterItemsInt32& getRunCycleFilterItems() const { return _runCycleFilterItems; }
    FilterItemsInt32& getScanCycleFilterItems() { return _scanCycleFilterItems; }
    const FilterItemsInt32& getScanCycleFilterItems() const { return _scanCycleFilterItems; }
    FilterItemsRating& getRatingFilterItems() { return _ratingFilterItems; }
    const FilterItemsRating& getRatingFilterItems() const { return _ratingFilterItems; }
    FilterItemsEnum& getBrickletTypeFilterItems() { return _brickletTypeFilterItems; }
    const FilterItemsEnum& getBrickletTypeFilterItems() const { return _brickletTypeFilterItems; }
    FilterItemsFillLevel& getFillLevelFilterItems() { return _fillLevelFilterItems; }
    const FilterItemsFillLevel& getFillLevelFilterItems() const { return _fillLevelFilterItems; }
    FilterItemsString& getCommentFilterItems() { return _commentFilterItems; }
    const FilterItemsString& getCommentFilterItems() const { return _commentFilterItems; }
    FilterItemsString& getDataSetFilterItems() { return _dataSetFilterItems; }
    const FilterItemsString& getDataSetFilterItems() const { return _dataSetFilterItems; }
    FilterItemsString& getSampleFilterItems() { return _sampleFilterItems; }
    const FilterItemsString& getSampleFilterItems() const { return _sampleFilterItems; }
    FilterItemsParameter& getParameterFilterItems() { return _parameterFilterItems; }
    const FilterItemsParameter& getParameterFilterItems() const { return _parameterFilterItems; }

    // The explicit selection; the main program fills it directly.
    std::list<BrickletDescriptor*> _selection;

private:
    void copyConditions(const FilterDescriptor& other);

    enMatchMode _matchMode = MatchAll;
    FilterItemsString _experimentFilterItems;
    FilterItemsString _channelFilterItems;
    FilterItemsString _userFilterItems;
    FilterItemsDateTime _savedDateTimeFilterItems;
    FilterItemsInt32 _runCycleFilterItems;
    FilterItemsInt32 _scanCycleFilterItems;
    FilterItemsRating _ratingFilterItems;
    FilterItemsEnum _brickletTypeFilterItems;
    FilterItemsFillLevel _fillLevelFilterItems;
    FilterItemsString _commentFilterItems;
    FilterItemsString _dataSetFilterItems;
    FilterItemsString _sampleFilterItems;
    FilterItemsParameter _parameterFilterItems;
};

}  // namespace Store

#endif
