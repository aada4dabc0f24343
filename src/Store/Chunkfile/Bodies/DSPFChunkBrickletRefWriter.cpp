/*
 * Writes a bricklet to a data file of its own and then the reference to it through the layout
 * writer. The constructor settles the file's name and path; writeHeader does the writing, data
 * file first, and goes on to the reference only when writeDataFile reports success.
 */
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletRefWriter.h"

#include "Store/Chunkfile/Bodies/DSPFChunkWriterFactoryManager.h"
#include "Store/Chunkfile/Bodies/DataFileName.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"

#include <cstdio>

namespace Store {

DSPFChunkBrickletRefWriter::DSPFChunkBrickletRefWriter(ChunkBrickletReference* chunk, bool ownsChunk,
                                                       DSPFResultOutFile* file)
    : DSPFLayoutChunkWriter(chunk, ownsChunk, file), m_reference(chunk),
      m_bricklet(chunk != nullptr ? chunk->getBricklet() : nullptr)
{
    // Name and path stay unset here; writeHeader refuses such a reference by throwing before it
    // uses them.
    if (m_bricklet == nullptr) {
        return;
    }
    m_body.fileName =
        makeBrickletDataFileName(m_reference->getBaseName(), m_bricklet->getRunCount(), m_bricklet->getCycleCount(),
                                 m_bricklet->getChannelName(), m_reference->getFileTypePostfixes());
    const Base::String directory = m_reference->getDirectory();
    m_dataFilePath = directory;
    // The directories "out" and "out/" lead to the same path, and an empty one leaves the bare
    // file name.
    if (!directory.empty() && directory.back() != L'/') {
        m_dataFilePath += L'/';
    }
    m_dataFilePath += m_body.fileName;
}

DSPFChunkBrickletRefWriter::~DSPFChunkBrickletRefWriter() = default;

bool DSPFChunkBrickletRefWriter::writeDataFile()
{
    bool written = false;
    {
        // Constructed outside the try block, so an exception from the constructor removes nothing.
        // The enclosing braces end its life before the removal further down.
        DSPFResultOutFile dataFile(m_dataFilePath, m_reference->getMaxFileLength());
        try {
            DSPFChunkWriterFactoryManager factories;
            std::unique_ptr<DSPFBaseChunkWriter> writer = factories.createWriter(*m_bricklet, false, &dataFile);
            written = writer != nullptr && writer->writeChunk();
        } catch (...) {
            // The file object is still alive in this handler, so it is closed before the file is
            // removed.
            dataFile.close();
            std::remove(m_dataFilePath.getString(false).c_str());
            throw;
        }
    }
    if (!written) {
        std::remove(m_dataFilePath.getString(false).c_str());
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Bricklet reference writer: unable to write data file >" << m_dataFilePath << L"<");
    }
    return written;
}

bool DSPFChunkBrickletRefWriter::writeHeader()
{
    if (m_bricklet == nullptr) {
        throw ResultStoreException(L"Bricklet reference writer: the reference names no bricklet");
    }
    return writeDataFile() && DSPFLayoutChunkWriter::writeHeader();
}

}  // namespace Store
