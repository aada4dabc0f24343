#include "Store/Kestrelle/TypeLookupTable.h"

#include "Store/Kestrelle/ExperimentStructureImpl.h"

namespace Store {

void ExpElTypeLookupTable::fill(const ExperimentStructureImpl* structure)
{
    if (structure != nullptr) {
        for (const Base::String& name : structure->getExpElInstanceNames(nullptr, nullptr)) {
            addEntry(name, structure->getExpElInstanceType(name));
        }
    }
    addEntry(L"-Foreign", L"Foreign");
}

void AxisTypeLookupTable::fill(const std::vector<ChunkCCS::AxisDescription>& axes)
{
    for (const ChunkCCS::AxisDescription& axis : axes) {
        addEntry(axis.m_name, getAxisType(axis.m_name));
    }
}

Base::String AxisTypeLookupTable::getAxisType(const Base::String& axisName)
{
    const size_t qualifier = axisName.rfind(L"::");
    Base::String type = qualifier == Base::String::npos ? axisName : Base::String(axisName.substr(qualifier + 2));
    const size_t dot = type.rfind(L'.');
    if (dot != Base::String::npos) {
        type.erase(dot);
    }
    return type;
}

}  // namespace Store
