#ifndef STORE_KESTRELLE_TYPELOOKUPTABLE_H
#define STORE_KESTRELLE_TYPELOOKUPTABLE_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <map>
#include <vector>

namespace Store {

class ExperimentStructureImpl;

// Names (of instances or axes) with their type names. The first entry for a name stays. Built for one
// filter match and dropped afterwards.
template <class Name, class Type> class TypeLookupTable {
public:
    virtual ~TypeLookupTable() = default;

    void addEntry(const Name& name, const Type& type) { m_types.emplace(name, type); }
    // The names whose type equals the given one exactly, in ascending order.
    std::vector<Name> getNames(const Type& type) const
    {
        std::vector<Name> names;
        for (const auto& entry : m_types) {
            if (entry.second == type) {
                names.push_back(entry.first);
            }
        }
        return names;
    }
    size_t getCount() const { return m_types.size(); }

private:
    std::map<Name, Type> m_types;
};

// Instance names with their element types, and the foreign set "-Foreign" with the type "Foreign".
class ExpElTypeLookupTable : public TypeLookupTable<Base::String, Base::String> {
public:
    void fill(const ExperimentStructureImpl* structure);
};

// Full axis names with their axis types: the name after its last "::", cut before its last '.'.
class AxisTypeLookupTable : public TypeLookupTable<Base::String, Base::String> {
public:
    void fill(const std::vector<ChunkCCS::AxisDescription>& axes);

    static Base::String getAxisType(const Base::String& axisName);
};

}  // namespace Store

#endif
