#ifndef PLUGINUTILITIES_CURVEMEMBERS_H
#define PLUGINUTILITIES_CURVEMEMBERS_H

#include "PlugIns/Utilities/Bricklets/BrickletInfo.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace PlugIn {

// The records that a curve or spectra object gathers, with the run-cycle count of its first record.
// The records belong to the bricklet manager; a record occurs at most once.
class CurveMembers {
public:
    // The member at the zero-based index, or null outside the members.
    BrickletInfo* getBrickletInfo(int index) const;
    int getBrickletCount() const { return static_cast<int>(m_members.size()); }
    bool containsBrickletInfo(const BrickletInfo* info) const { return m_memberSet.count(info) != 0; }
    int getRunCycleCount() const { return m_runCycleCount; }

    static const wchar_t* const invalidPointerText;

protected:
    // Refuses a null record (the classification error).
    explicit CurveMembers(BrickletInfo* first);

    // The record, or the classification error for a null one.
    static const BrickletInfo& checked(const BrickletInfo* info, int line, const char* file);
    // Appends the record unless it is a member already; false when it was one.
    bool append(BrickletInfo* info);
    // Whether one of the members is a selected neighbour of the record (walked in member order).
    bool hasLinkedMember(const BrickletInfo& info) const;
    template <class Less> void sortMembers(Less less) { std::stable_sort(m_members.begin(), m_members.end(), less); }

    std::vector<BrickletInfo*> m_members;

private:
    std::unordered_set<const BrickletInfo*> m_memberSet;
    int m_runCycleCount = -1;
};

}  // namespace PlugIn

#endif
