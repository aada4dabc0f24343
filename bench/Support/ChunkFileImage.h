#ifndef BENCH_SUPPORT_CHUNKFILEIMAGE_H
#define BENCH_SUPPORT_CHUNKFILEIMAGE_H

#include "Store/Chunkfile/Bodies/DSPFBodyEncoder.h"
#include "Store/Chunkfile/Codes/ChunkKinds.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace Bench {

// A result file made in memory: the file header, then chunks whose bodies the format's body layouts
// encode, each behind its 16-byte chunk header.
class ChunkFileImage {
public:
    ChunkFileImage() : m_bytes("TAVOZELB0101") { }

    // Appends the chunk; returns where its header begins.
    template <class Layout> int64_t add(const typename Layout::Body& body, int32_t timeStamp)
    {
        Store::DSPFBodyEncoder encoder;
        Layout::encode(encoder, body);
        Store::DSPFBodyEncoder header;
        header.writeInt32(Store::ChunkKinds::getID(Layout::kind));
        header.writeInt32(static_cast<int32_t>(encoder.getSize()));
        header.writeInt32(timeStamp);
        header.writeInt32(0);
        const int64_t offset = static_cast<int64_t>(m_bytes.size());
        m_bytes.append(reinterpret_cast<const char*>(header.getBytes().data()), header.getSize());
        m_bytes.append(reinterpret_cast<const char*>(encoder.getBytes().data()), encoder.getSize());
        return offset;
    }

    void writeTo(const std::string& path) const { std::ofstream(path, std::ios::binary) << m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace Bench

#endif
