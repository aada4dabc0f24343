#ifndef STORE_DSPFREADER_H
#define STORE_DSPFREADER_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Reader/DSPFChunkReaderFactory.h"

#include <memory>
#include <set>

namespace Store {

class DSPFReader;
class DSPFResultInFile;

// Reads a Chain chunk with the reader it wraps and then lets the file reader go on in the file the
// chunk names.
class DSPFReaderSpecialChunkChainReader : public DSPFBaseChunkReader {
public:
    DSPFReaderSpecialChunkChainReader(std::unique_ptr<DSPFBaseChunkReader> innerReader, DSPFReader* reader);
    ~DSPFReaderSpecialChunkChainReader() override;

    bool readChunk(DSPFResultInFile& file, enDetailLevel detailLevel) override;

    const Base::String& getNextFileName() const { return m_nextFileName; }

private:
    std::unique_ptr<DSPFBaseChunkReader> m_innerReader;
    DSPFReader* m_reader;
    Base::String m_nextFileName;
};

class DSPFReaderSpecialChunkChainReaderFactory : public BaseDSPFChunkReaderFactory {
public:
    DSPFReaderSpecialChunkChainReaderFactory(DSPFReader* reader, std::unique_ptr<BaseDSPFChunkReaderFactory> inner);
    ~DSPFReaderSpecialChunkChainReaderFactory() override;

    std::unique_ptr<DSPFBaseChunkReader> createReader() const override;
    std::unique_ptr<BaseDSPFChunkReaderFactory> clone() const override;

private:
    DSPFReader* m_reader;
    std::unique_ptr<BaseDSPFChunkReaderFactory> m_innerFactory;
};

// A registry whose Chain readers make the file reader follow the chain.
class DSPFReaderSpecialChunkChainReaderFactoryManager : public DSPFChunkReaderFactoryManager {
public:
    DSPFReaderSpecialChunkChainReaderFactoryManager(DSPFReader* reader, const DSPFChunkReaderFactoryManager& manager);
    ~DSPFReaderSpecialChunkChainReaderFactoryManager() override;

private:
    DSPFReader* m_reader;
};

// Walks a result file chunk by chunk, and with followChain the files of its chain after it: peeks
// at each chunk's id, asks the registry for a reader of that kind and lets it read the chunk.
// File names taken from Chain chunks name files of the same folder only; a chain that returns to a
// file it has read already ends the walk with an error.
class DSPFReader {
public:
    // Without a folder the configured result folder is read; without a registry (or with a null
    // one) every chunk is read by the base chunk reader.
    DSPFReader(std::unique_ptr<DSPFChunkReaderFactoryManager> manager, const Base::String& fileName, bool followChain);
    DSPFReader(const Base::String& fileName, bool followChain);
    DSPFReader(std::unique_ptr<DSPFChunkReaderFactoryManager> manager, const Base::String& folder,
               const Base::String& fileName, bool followChain);
    DSPFReader(const Base::String& folder, const Base::String& fileName, bool followChain);
    virtual ~DSPFReader();

    DSPFReader(const DSPFReader&) = delete;
    DSPFReader& operator=(const DSPFReader&) = delete;

    void read();
    void processChain(const DSPFReaderSpecialChunkChainReader& chainReader);

    const Base::String& getFolder() const { return m_folder; }
    // The file being read, or last read.
    const Base::String& getFileName() const { return m_fileName; }

protected:
    void init(std::unique_ptr<DSPFChunkReaderFactoryManager> manager, const Base::String& folder,
              const Base::String& fileName, bool followChain);

private:
    void openFile();

    Base::String m_folder;
    Base::String m_fileName;
    std::unique_ptr<DSPFResultInFile> m_file;
    bool m_followChain = false;
    std::unique_ptr<DSPFChunkReaderFactoryManager> m_factoryManager;
    std::set<Base::String> m_visitedFiles;
};

}  // namespace Store

#endif
