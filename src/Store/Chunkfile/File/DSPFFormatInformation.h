#ifndef STORE_DSPFFORMATINFORMATION_H
#define STORE_DSPFFORMATINFORMATION_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <ostream>

namespace Store {

// Prints a plain-text description of the result-file format.
class DSPFFormatInformation {
public:
    // The base types, between rules of 68 "-".
    std::wostream& writeAllDSPFBaseFormat(std::wostream& stream) const;
    Base::String getAllDSPFBaseFormat() const;

    // One kind's format description: a banner with the kind's name, then its header, body and
    // footer fields, each section closed by a rule of 68 "-". Magic has no fields to show.
    std::wostream& writeDSPFChunkFormat(std::wostream& stream, ChunkKinds::KindOfChunk kind) const;
    Base::String getDSPFChunkFormat(ChunkKinds::KindOfChunk kind) const;
    // Every kind, in the order of ChunkKinds::getKinds.
    std::wostream& writeAllDSPFChunkFormat(std::wostream& stream) const;
    Base::String getAllDSPFChunkFormat() const;
    // The base types, then every kind.
    std::wostream& writeFormatInfo(std::wostream& stream) const;
    Base::String getFormatInfo() const;
};

}  // namespace Store

#endif
