#include "Store/Chunkfile/Codes/ChunkBrickletDataTypeCode.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Store {

Base::Mutex ChunkBrickletDataTypeCode::m_mutex(true);

ChunkBrickletDataTypeCode::Names::Names() : ListOfAdditionalNames<Kind>(L"inct_Unknown")
{
    addName(None, L"");
    addName(UI16, L"UI16");
    addName(SI16, L"SI16");
    addName(SI20, L"SI20");
    addName(SI32, L"SI32");
}

ChunkBrickletDataTypeCode::Kind ChunkBrickletDataTypeCode::getKind(int numberOfBits, bool isSigned)
{
    switch (numberOfBits) {
    case 32: return isSigned ? SI32 : None;
    case 20: return isSigned ? SI20 : None;
    case 16: return isSigned ? SI16 : UI16;
    default: return None;
    }
}

ChunkBrickletDataTypeCode::Kind ChunkBrickletDataTypeCode::getKind(const Base::String& name)
{
    for (Kind kind : getKinds()) {
        if (getName(kind) == name) {
            return kind;
        }
    }
    return None;
}

Base::String ChunkBrickletDataTypeCode::getName(Kind kind)
{
    Base::MutexWrapper lock(m_mutex);
    static const Names names;
    return names.getName(kind);
}

std::vector<ChunkBrickletDataTypeCode::Kind> ChunkBrickletDataTypeCode::getKinds()
{
    return {None, UI16, SI16, SI20, SI32};
}

int ChunkBrickletDataTypeCode::getNumberOfRelevantBitsInOneData(Kind kind)
{
    switch (kind) {
    case UI16:
    case SI16: return 16;
    case SI20: return 20;
    case SI32: return 32;
    default: return 0;
    }
}

int ChunkBrickletDataTypeCode::getNumberOfRelevantBitsInOneDataItem(Kind kind, unsigned bytesPerItem)
{
    // The item size may come from a file: no wrap-around, and a result that fits an int.
    const uint64_t itemBits = 8ull * bytesPerItem;
    const int relevantBits = getNumberOfRelevantBitsInOneData(kind);
    if (relevantBits > 0 && static_cast<uint64_t>(relevantBits) <= itemBits) {
        return relevantBits;
    }
    return static_cast<int>(std::min<uint64_t>(itemBits, std::numeric_limits<int>::max()));
}

}  // namespace Store
