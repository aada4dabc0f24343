#ifndef TESTS_STORECHUNKFILE_WRITERTESTSUPPORT_H
#define TESTS_STORECHUNKFILE_WRITERTESTSUPPORT_H

#include "Support/ChunkBodyTestSupport.h"

#include "Store/Chunkfile/Bodies/DSPFChunkWriterFactoryManager.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace WriterTest {

// Writes one chunk into a new result file with the writer that the factory registry makes for it,
// and gives back what follows the file header.
class WrittenChunk {
public:
    explicit WrittenChunk(Store::BaseChunk& chunk, uint64_t maximumLength = 1 << 20)
    {
        const std::string path = m_folder.file("out_0001.zelb");
        {
            Store::DSPFResultOutFile out(Base::String(path, false), maximumLength);
            Store::DSPFChunkWriterFactoryManager factories;
            std::unique_ptr<Store::DSPFBaseChunkWriter> writer = factories.createWriter(chunk, false, &out);
            if (writer == nullptr) {
                ADD_FAILURE() << "no writer for "
                              << Store::ChunkKinds::getName(chunk.getKindOfChunk()).getString(false);
                return;
            }
            m_declaredLength = writer->getBodyLength();
            m_result = writer->writeChunk();
        }
        const std::string file = readTextFile(path);
        EXPECT_EQ(file.substr(0, 12), "TAVOZELB0101");
        m_bytes = file.size() > 12 ? file.substr(12) : std::string();
    }

    const std::string& getBytes() const { return m_bytes; }
    bool getResult() const { return m_result; }
    int getDeclaredLength() const { return m_declaredLength; }
    // The length field of the written header.
    int32_t getHeaderLength() const
    {
        if (m_bytes.size() < 8) {
            return -1;
        }
        uint32_t length = 0;
        for (int i = 3; i >= 0; --i) {
            length = (length << 8) | static_cast<unsigned char>(m_bytes[4 + i]);
        }
        return static_cast<int32_t>(length);
    }

private:
    TemporaryFolder m_folder;
    std::string m_bytes;
    bool m_result = false;
    int m_declaredLength = -1;
};

}  // namespace WriterTest

#endif
