/*
 * Runs the walk as a loop in read() that lasts as long as m_file is set: the registry supplies a
 * reader for the peeked id, and that reader moves the file past its chunk. To follow a chain, init
 * wraps the registry so that its Chain readers call back into processChain while read() is still
 * waiting for them. That callback replaces m_file or clears it, which is how the loop goes on in
 * another file or ends. The wrappers hold a plain pointer to the DSPFReader that owns their
 * registry.
 */
#include "Store/Chunkfile/FileWalk/DSPFReader.h"

#include "Base/Config/Configuration.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultLog.h"

namespace Store {

namespace {

// Both read() and the Chain reader pass this level on; the Chain reader disregards the level it is
// given.
const DSPFBaseChunkReader::enDetailLevel walkDetailLevel = static_cast<DSPFBaseChunkReader::enDetailLevel>(1);

// A name taken from a file names a file of the same folder: no separator, no drive, no way up.
bool isPlainFileName(const Base::String& name)
{
    // The two folder names hold no separator, so the search below would let them through; "../a"
    // is caught there by its slash, while "a..b" is accepted.
    if (name.empty() || name == L"." || name == L"..") {
        return false;
    }
    return name.find_first_of(L"/\\:") == Base::String::npos;
}

Base::String joinPath(const Base::String& folder, const Base::String& name)
{
    // An empty folder must not get a separator, or "a" would become "/a" in the root. "res" gives
    // "res/a", and "res/" gives the same.
    if (folder.empty() || folder.back() == L'/' || folder.back() == L'\\') {
        return folder + name;
    }
    return folder + L"/" + name;
}

}  // namespace

DSPFReaderSpecialChunkChainReader::DSPFReaderSpecialChunkChainReader(std::unique_ptr<DSPFBaseChunkReader> innerReader,
                                                                     DSPFReader* reader)
    : m_innerReader(std::move(innerReader)), m_reader(reader)
{
}

DSPFReaderSpecialChunkChainReader::~DSPFReaderSpecialChunkChainReader() = default;

// Reads the chunk twice: the inner reader goes first and thereby fixes where the chunk ends, then
// the name is picked out of the same bytes. The file must stand at the chunk's header on entry.
bool DSPFReaderSpecialChunkChainReader::readChunk(DSPFResultInFile& file, enDetailLevel)
{
    const int64_t start = file.whereAmI();
    const bool innerRead = m_innerReader ? m_innerReader->readChunk(file, walkDetailLevel)
                                         : DSPFBaseChunkReader::readChunk(file, walkDetailLevel);
    const int64_t end = file.whereAmI();
    // With start known not to be negative, the last test also catches a negative end.
    if (!innerRead || start < 0 || end < start) {
        return false;
    }
    Base::String name;
    bool bodyRead = false;
    if (file.stepTo(start)) {
        // The body's fields are looked for inside the chunk only.
        DSPFResultInFile::ReadLimit limit(file, end);
        bool ok = file.step(getHeaderLength());
        if (ok) {
            file.readSignature(ok);
        }
        bodyRead = ok && file.step(4) && file.readString(name);
    }
    // stepTo comes first in the condition so that the file is put back at the chunk's end even
    // when no name was read. The limit has gone out of scope by now, before processChain can
    // destroy the file.
    bodyRead = file.stepTo(end) && bodyRead;
    if (!bodyRead) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"DSPF Reader: the Chain chunk of >" << file.getName() << L"< names no next file");
        return false;
    }
    m_nextFileName = name;
    if (m_reader != nullptr) {
        // This call destroys the object behind "file", so nothing may use it afterwards. The
        // result is true even when processChain refuses the name; the walk then ends because
        // m_file is null.
        m_reader->processChain(*this);
    }
    return true;
}

DSPFReaderSpecialChunkChainReaderFactory::DSPFReaderSpecialChunkChainReaderFactory(
    DSPFReader* reader, std::unique_ptr<BaseDSPFChunkReaderFactory> inner)
    : m_reader(reader), m_innerFactory(std::move(inner))
{
}

DSPFReaderSpecialChunkChainReaderFactory::~DSPFReaderSpecialChunkChainReaderFactory() = default;

std::unique_ptr<DSPFBaseChunkReader> DSPFReaderSpecialChunkChainReaderFactory::createReader() const
{
    return std::make_unique<DSPFReaderSpecialChunkChainReader>(
        m_innerFactory ? m_innerFactory->createReader() : std::make_unique<DSPFBaseChunkReader>(), m_reader);
}

std::unique_ptr<BaseDSPFChunkReaderFactory> DSPFReaderSpecialChunkChainReaderFactory::clone() const
{
    return std::make_unique<DSPFReaderSpecialChunkChainReaderFactory>(
        m_reader, m_innerFactory ? m_innerFactory->clone() : nullptr);
}

DSPFReaderSpecialChunkChainReaderFactoryManager::DSPFReaderSpecialChunkChainReaderFactoryManager(
    DSPFReader* reader, const DSPFChunkReaderFactoryManager& manager)
    : DSPFChunkReaderFactoryManager(manager), m_reader(reader)
{
    // Without a Chain factory of its own the Chain chunk is read by the base reader.
    const BaseDSPFChunkReaderFactory* chainFactory = findFactory(ChunkKinds::chnk_Chain);
    // The wrapper must own its inner factory, and findFactory yields only a plain pointer, hence
    // the clone.
    std::unique_ptr<BaseDSPFChunkReaderFactory> inner = chainFactory != nullptr
        ? chainFactory->clone()
        : std::make_unique<DSPFChunkReaderFactory<DSPFBaseChunkReader>>();
    insertFactory(ChunkKinds::chnk_Chain,
                  std::make_unique<DSPFReaderSpecialChunkChainReaderFactory>(m_reader, std::move(inner)));
}

DSPFReaderSpecialChunkChainReaderFactoryManager::~DSPFReaderSpecialChunkChainReaderFactoryManager() = default;

DSPFReader::DSPFReader(std::unique_ptr<DSPFChunkReaderFactoryManager> manager, const Base::String& fileName,
                       bool followChain)
{
    init(std::move(manager), Base::Configuration::getInstance().getResultPath(), fileName, followChain);
}

DSPFReader::DSPFReader(const Base::String& fileName, bool followChain)
{
    init(nullptr, Base::Configuration::getInstance().getResultPath(), fileName, followChain);
}

DSPFReader::DSPFReader(std::unique_ptr<DSPFChunkReaderFactoryManager> manager, const Base::String& folder,
                       const Base::String& fileName, bool followChain)
{
    init(std::move(manager), folder, fileName, followChain);
}

DSPFReader::DSPFReader(const Base::String& folder, const Base::String& fileName, bool followChain)
{
    init(nullptr, folder, fileName, followChain);
}

DSPFReader::~DSPFReader() = default;

void DSPFReader::init(std::unique_ptr<DSPFChunkReaderFactoryManager> manager, const Base::String& folder,
                      const Base::String& fileName, bool followChain)
{
    m_followChain = followChain;
    if (!manager) {
        manager = std::make_unique<DSPFChunkReaderFactoryManager>();
    }
    if (followChain) {
        // The wrapping registry is built from a copy of the given one, which can therefore be
        // released straight away.
        m_factoryManager = std::make_unique<DSPFReaderSpecialChunkChainReaderFactoryManager>(this, *manager);
        manager.reset();
    } else {
        m_factoryManager = std::move(manager);
    }
    m_folder = folder;
    m_fileName = fileName;
    // Comes last because it needs the folder and the name set above.
    openFile();
}

void DSPFReader::openFile()
{
    // Recorded before the open, so a file whose chain names itself is already known. For a chain
    // a, b, a the set holds a and b when the second a turns up, and processChain stops there.
    m_visitedFiles.insert(m_fileName);
    auto file = std::make_unique<DSPFResultInFile>(joinPath(m_folder, m_fileName));
    // A failed open leaves m_file null, and read() then has nothing to loop over.
    if (file->open()) {
        m_file = std::move(file);
    }
}

void DSPFReader::read()
{
    while (m_file) {
        // Bound anew in each round, since the previous chunk may have exchanged the file.
        DSPFResultInFile& file = *m_file;
        if (file.getBytesLeft() == 0) {
            return;
        }
        int id = 0;
        // Only peeks: the reader expects to start at the header, id included.
        if (!file.readInt32NoStep(id)) {
            STORE_RESULT_ERRLOG(Base::Error,
                                L"DSPF Reader: file >" << file.getName() << L"< ends inside a chunk header");
            return;
        }
        const ChunkKinds::KindOfChunk kind = ChunkKinds::getKind(id);
        std::unique_ptr<DSPFBaseChunkReader> reader = m_factoryManager->createDSPFBaseChunkReader(kind);
        if (!reader) {
            STORE_RESULT_ERRLOG(Base::Error,
                                L"DSPF Reader: there is no reader for >" << ChunkKinds::getName(kind) << L"> (id = "
                                                                         << id << L")");
            return;
        }
        // A Chain chunk read while following the chain replaces the file: "file" is gone then, and
        // the walk goes on in the next one.
        const bool read = reader->readChunk(file, walkDetailLevel);
        reader.reset();
        if (!read) {
            return;
        }
    }
}

void DSPFReader::processChain(const DSPFReaderSpecialChunkChainReader& chainReader)
{
    // Refers to a member of the Chain reader, which read() keeps alive until this call has
    // returned, so it outlasts the file.
    const Base::String& next = chainReader.getNextFileName();
    const Base::String current = m_file ? m_file->getName() : joinPath(m_folder, m_fileName);
    if (!isPlainFileName(next)) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"DSPF Reader: the Chain chunk of >" << current << L"< names >" << next
                                                                 << L"<, which is no file of the same folder");
        // Clearing the file is what stops the walk here, as the Chain reader still reports success
        // to read().
        m_file.reset();
        return;
    }
    if (m_visitedFiles.count(next) != 0) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"DSPF Reader: the Chain chunk of >" << current << L"< leads back to >" << next
                                                                 << L"<, reading stops");
        m_file.reset();
        return;
    }
    // Cleared before the open: otherwise a next file that cannot be opened would leave the old one
    // in place, and read() would go on behind its Chain chunk.
    m_file.reset();
    m_fileName = next;
    openFile();
}

}  // namespace Store
