#ifndef TESTS_SUPPORT_STOREBRICKLETFILES_H
#define TESTS_SUPPORT_STOREBRICKLETFILES_H

// Data files of bricklet chunks for tests of the result store, and the chunks read back from them at
// the chain reader's level, so that their data can be read later from the file.

#include "Support/StoreChunkImages.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"

#include <memory>
#include <string>
#include <vector>

namespace StoreChunks {

class BrickletFile {
public:
    BrickletFile(const std::string& path, const std::vector<BrickletSpec>& specs) : m_path(path)
    {
        write(specs);
        for (int64_t offset : m_offsets) {
            m_chunks.push_back(readChunkAt<Store::DSPFInChunkBricklet>(path, offset));
        }
    }

    // Writes the file anew, as a recording that changed after it was loaded.
    void write(const std::vector<BrickletSpec>& specs)
    {
        ResultImage::ResultFile image;
        for (const BrickletSpec& spec : specs) {
            image.addChunk(fourLetters("BKLT"), brickletBody(spec));
        }
        image.writeTo(m_path);
        m_offsets.clear();
        for (const auto& chunk : image.getChunks()) {
            m_offsets.push_back(chunk.offset);
        }
    }

    // Writes the given bytes in place of the file.
    void writeBytes(const std::string& bytes) { ResultImage::ResultFile::writeBytes(m_path, bytes); }

    const std::string& path() const { return m_path; }
    Store::DSPFInChunkBricklet* chunk(size_t index) const { return m_chunks.at(index).get(); }
    size_t size() const { return m_chunks.size(); }
    // Gives up a chunk, as a result set that is cleared deletes it.
    void deleteChunk(size_t index) { m_chunks.at(index).reset(); }

private:
    std::string m_path;
    std::vector<int64_t> m_offsets;
    std::vector<std::unique_ptr<Store::DSPFInChunkBricklet>> m_chunks;
};

// Items 0, 1, 2, ... count - 1 plus a base.
inline std::vector<int32_t> countingItems(size_t count, int32_t base = 0)
{
    std::vector<int32_t> items(count);
    for (size_t i = 0; i < count; ++i) {
        items[i] = base + static_cast<int32_t>(i);
    }
    return items;
}

}  // namespace StoreChunks

#endif
