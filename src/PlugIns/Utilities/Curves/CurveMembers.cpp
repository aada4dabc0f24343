/*
 * Keeps a curve's records in a vector, which holds their order, and in a set of pointers, which
 * answers membership. append adds to both together, and sorting only reorders the vector.
 */
#include "PlugIns/Utilities/Curves/CurveMembers.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"

namespace PlugIn {

const wchar_t* const CurveMembers::invalidPointerText = L"Invalid bricklet information pointer.";

// checked runs before the body, so a null record throws before it could be appended.
CurveMembers::CurveMembers(BrickletInfo* first) : m_runCycleCount(checked(first, __LINE__, __FILE__).getRunCycleCount())
{
    append(first);
}

const BrickletInfo& CurveMembers::checked(const BrickletInfo* info, int line, const char* file)
{
    if (info == nullptr) {
        throwClassificationError(invalidPointerText, line, file);
    }
    return *info;
}

BrickletInfo* CurveMembers::getBrickletInfo(int index) const
{
    return index < 0 || index >= getBrickletCount() ? nullptr : m_members[static_cast<size_t>(index)];
}

bool CurveMembers::append(BrickletInfo* info)
{
    // The set decides first; a duplicate therefore never reaches the vector.
    if (!m_memberSet.insert(info).second) {
        return false;
    }
    m_members.push_back(info);
    return true;
}

bool CurveMembers::hasLinkedMember(const BrickletInfo& info) const
{
    // The new record is asked about the member's bricklet, not the other way round.
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](const BrickletInfo* member) { return info.isSelectedNeighbour(member->getBricklet()); });
}

}  // namespace PlugIn
