#include "Store/Kestrelle/Filters/TypeLookupTable.h"

#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"

namespace Store {

void ExpElTypeLookupTable::fill(const ExperimentStructureImpl* structure)
{
    const Base::String foreignInstance = L"-Foreign";
    const Base::String foreignType = L"Foreign";
    if (structure != nullptr) {
        // Each instance's own type, as the structure gives it for the instance's name: the first
        // instance of a name decides (and the first entry of a name stays), the foreign set's is fixed.
        for (const ExperimentElementInstance* instance : structure->getExperimentElementInstances()) {
            const Base::String name = instance->getName();
            addEntry(name, name == foreignInstance ? foreignType : instance->getElementType());
        }
    }
    addEntry(foreignInstance, foreignType);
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
