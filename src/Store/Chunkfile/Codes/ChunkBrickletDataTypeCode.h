#ifndef STORE_CHUNKBRICKLETDATATYPECODE_H
#define STORE_CHUNKBRICKLETDATATYPECODE_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Store/Chunkfile/Codes/ListOfAdditionalNames.h"

#include <vector>

namespace Store {

// The type of one data item of a bricklet, as four letters read as a big-endian Int32.
class ChunkBrickletDataTypeCode {
public:
    enum Kind : int { None = 0, UI16 = 0x55493136, SI16 = 0x53493136, SI20 = 0x53493230, SI32 = 0x53493332 };

    class Names : public ListOfAdditionalNames<Kind> {
    public:
        Names();
    };

    static int getID(Kind kind) { return kind; }
    // SI32 for 32 signed bits, SI20 for 20 signed, SI16 or UI16 for 16; None for anything else.
    static Kind getKind(int numberOfBits, bool isSigned);
    // The kind whose name is exactly the text (None, UI16, SI16, SI20, SI32 tried in this order).
    static Kind getKind(const Base::String& name);
    // "" for None, "UI16" and so on; "inct_Unknown" for any other value.
    static Base::String getName(Kind kind);
    // None, UI16, SI16, SI20, SI32.
    static std::vector<Kind> getKinds();
    // 16, 16, 20, 32 for UI16, SI16, SI20, SI32; 0 for anything else.
    static int getNumberOfRelevantBitsInOneData(Kind kind);
    // The kind's relevant bits when they fit into an item of that many bytes, else all its bits.
    static int getNumberOfRelevantBitsInOneDataItem(Kind kind, unsigned bytesPerItem);

private:
    static Base::Mutex m_mutex;
};

}  // namespace Store

#endif
