#include "PlugIns/Utilities/Curves/Spectra.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <functional>

namespace PlugIn {

const wchar_t* const Spectra::refusalText = L"Given BrickletInfo does not belong to this spectra object.";
const wchar_t* const Spectra::duplicateText = L"A spectra object for given BrickletInfo already exists in Spectras";
const wchar_t* const Spectra::foundText = L"Given BrickletInfo does not belong to the found spectra object.";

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

void Spectra::lookupKeys(const BrickletInfo& info, CurveKeys& keys)
{
    for (void* bricklet : info.getPredecessorsInSelection()) {
        keys.push_back(std::hash<void*>()(bricklet));
    }
    for (void* bricklet : info.getSuccessorsInSelection()) {
        keys.push_back(std::hash<void*>()(bricklet));
    }
}

void Spectra::indexKeys(CurveKeys& keys) const
{
    for (const BrickletInfo* member : m_members) {
        keys.push_back(std::hash<void*>()(member->getBricklet()));
    }
}

void Spectra::keysOfAdded(const BrickletInfo& info, CurveKeys& keys)
{
    keys.push_back(std::hash<void*>()(info.getBricklet()));
}

}  // namespace PlugIn
