#include "PlugIns/Utilities/Curves/Spectra.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"

namespace PlugIn {

const wchar_t* const Spectra::refusalText = L"Given BrickletInfo does not belong to this spectra object.";

Spectra::Spectra(BrickletInfo* first) : CurveMembers(first), m_parentResultFileSpec(first->getParentResultFileSpec())
{
}

bool Spectra::belongs(const BrickletInfo* info) const
{
    const BrickletInfo& record = checked(info, __LINE__, __FILE__);
    return record.getRunCycleCount() == getRunCycleCount() &&
           record.getParentResultFileSpec() == m_parentResultFileSpec && isLinked(info);
}

bool Spectra::isLinked(const BrickletInfo* info) const
{
    return hasLinkedMember(checked(info, __LINE__, __FILE__));
}

void Spectra::addBrickletInfo(BrickletInfo* info)
{
    if (!belongs(info)) {
        PLUGIN_CLASSIFICATION_ERROR(refusalText);
    }
    append(info);
}

void Spectra::sortBrickletInfos()
{
    sortMembers([](const BrickletInfo* a, const BrickletInfo* b) { return a->getScanCycleCount() < b->getScanCycleCount(); });
}

}  // namespace PlugIn
