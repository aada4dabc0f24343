#include "Store/Chunkfile/Writing/DSPFChunkWriterManager.h"

#include "Base/Files/Directory.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletRefWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkWriterFactoryManager.h"
#include "Store/Chunkfile/Bodies/DataFileName.h"
#include "Store/Chunkfile/Model/ChunkBricklet.h"
#include "Store/Chunkfile/Model/ResultLog.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Chunkfile/Writing/DSPFBaseChunkWriter.h"
#include "Store/Chunkfile/Writing/RealChunks.h"
#include "Store/Markup/Core/StoreException.h"

#include <cstdio>
#include <exception>
#include <string>

namespace Store {

namespace {

void removeFile(const Base::String& path)
{
    // A file that is not there is no error.
    std::remove(path.getString(false).c_str());
}

}  // namespace

DSPFChunkWriterManager::DSPFChunkWriterManager(const Base::String& writerName, const ResultFileInformation& information,
                                               Experiment* experiment, Project* project, Base::UserMessage* userMessage)
    : m_writerName(writerName), m_maxFileLength(information.getMaxFileLength()), m_resultFileInformation(information),
      m_fileCount(0), m_chainChunkReserve(0), m_brickletSequenceNumber(0),
      m_separateDataFiles(!information.isBrickletsInResultFile()), m_experiment(experiment), m_project(project),
      m_writerFactoryManager(std::make_unique<DSPFChunkWriterFactoryManager>()), m_userMessage(userMessage)
{
    m_fileBaseName = m_resultFileInformation.getFileName();
    m_resultFilePath = m_resultFileInformation.getFilePath();
    STORE_RESULT_TRACE(Base::Info,
                       L"DSPFChunkWriterManager::DSPFChunkWriterManager : writing to files that start at: "
                           << m_fileBaseName);
    Base::Directory folder(m_resultFilePath);
    if (!folder.exists()) {
        folder.create();
    }
    // Should it throw, the members free what was made.
    createNewFile();
}

DSPFChunkWriterManager::~DSPFChunkWriterManager()
{
    // The file before the factories, as the writers were made by them.
    m_currentFile.reset();
    m_writerFactoryManager.reset();
}

Base::String DSPFChunkWriterManager::getFileName(int fileNumber) const
{
    std::wstring number = std::to_wstring(fileNumber);
    if (number.size() < 4) {
        number.insert(0, 4 - number.size(), L'0');
    }
    return m_fileBaseName + L"_" + Base::String(number) + L".zelb";
}

Base::String DSPFChunkWriterManager::getFilePath(int fileNumber) const
{
    return m_resultFilePath + L"/" + getFileName(fileNumber);
}

Base::String DSPFChunkWriterManager::getDataFileSpec(const Base::String& channelName, int runCount,
                                                     int cycleCount) const
{
    return m_resultFilePath + L"/" +
        makeBrickletDataFileName(m_fileBaseName, runCount, cycleCount, channelName, getFileTypePostfixes());
}

std::vector<Base::String> DSPFChunkWriterManager::getFileNames() const
{
    Base::StdLock lock(m_namesMutex);
    return m_fileNames;
}

std::map<Base::String, Base::String> DSPFChunkWriterManager::getFileTypePostfixes() const
{
    Base::StdLock lock(m_namesMutex);
    return m_fileTypePostfixes;
}

Base::String DSPFChunkWriterManager::getFormatIdentification() const
{
    return L"DSPF version V" + DSPFResultFile::getStructureLevelMajorId() + L"." +
        DSPFResultFile::getStructureLevelMinorId();
}

void DSPFChunkWriterManager::setFileTypePostfix(const Base::String& channelName, const Base::String& postfix)
{
    Base::StdLock lock(m_namesMutex);
    m_fileTypePostfixes[channelName] = postfix;
}

int DSPFChunkWriterManager::getBrickletSequenceNumber()
{
    return m_brickletSequenceNumber;
}

std::unique_ptr<DSPFBaseChunkWriter> DSPFChunkWriterManager::createChainWriter(int fileNumber)
{
    return m_writerFactoryManager->createWriter(
        std::make_unique<RealChunkChain>(std::make_pair(fileNumber, getFileName(fileNumber))), m_currentFile.get());
}

bool DSPFChunkWriterManager::needsNewFile(int bodyLength)
{
    if (m_currentFile == nullptr || m_currentFile->isClosed()) {
        return true;
    }
    // The maximum is unsigned: one beyond the signed range (a negative configured length) is a limit
    // larger than any file, not a file that has grown past its limit.
    const uint64_t maximum = m_currentFile->getMaximumLength();
    const uint64_t length = m_currentFile->getLength();
    const uint64_t reserve = m_chainChunkReserve > 0 ? static_cast<uint64_t>(m_chainChunkReserve) : 0;
    uint64_t room = maximum > length ? maximum - length : 0;
    room = room > reserve ? room - reserve : 0;
    return bodyLength > 0 && static_cast<uint64_t>(bodyLength) > room;
}

void DSPFChunkWriterManager::createNewFile()
{
    const int number = m_fileCount + 1;
    const Base::String path = getFilePath(number);
    // The next file exists before the Chain chunk that names it is written.
    std::unique_ptr<DSPFResultOutFile> next;
    try {
        next = std::make_unique<DSPFResultOutFile>(path, m_maxFileLength);
    } catch (const ResultFileCreationException&) {
        throw;
    } catch (...) {
        removeFile(path);
        throw;
    }
    if (m_currentFile != nullptr && !m_currentFile->isClosed()) {
        try {
            std::unique_ptr<DSPFBaseChunkWriter> chain = createChainWriter(number);
            if (!chain || !runWriter(*chain, *m_currentFile, ChunkKinds::chnk_Chain)) {
                throw ResultStoreException(L"Can't write chunk >" + ChunkKinds::getName(ChunkKinds::chnk_Chain) +
                                           L"< into >" + m_currentFile->getName() + L"<");
            }
        } catch (...) {
            next.reset();
            removeFile(path);
            throw;
        }
        m_chainChunkReserve = 0;
    }
    m_currentFile = std::move(next);
    m_fileCount = number;
    {
        Base::StdLock lock(m_namesMutex);
        m_fileNames.push_back(path);
    }
    STORE_RESULT_TRACE(Base::Info, L"DSPFChunkWriterManager::createNewFile :  " << path);

    std::unique_ptr<DSPFBaseChunkWriter> reserve = createChainWriter(number + 1);
    m_chainChunkReserve = reserve ? reserve->getBodyLength() : 0;

    if (number == 1) {
        RealChunkMeta meta(m_resultFileInformation.getCreatorVersion());
        writeSpecialDSPFEntry(meta);
        RealChunkExperiment experiment(m_experiment, m_project);
        writeSpecialDSPFEntry(experiment);
    }
    RealChunkFileSeq sequence(number);
    writeSpecialDSPFEntry(sequence);
    if (number == 1) {
        RealChunkExpStruct structure(m_experiment);
        writeSpecialDSPFEntry(structure);
        RealChunkEEParams parameters(m_experiment);
        writeSpecialDSPFEntry(parameters);
    }
}

void DSPFChunkWriterManager::restart()
{
    Base::MutexWrapper lock(getWriteMutex());
    createNewFile();
}

bool DSPFChunkWriterManager::writeSpecialDSPFEntry(BaseChunk& chunk)
{
    std::unique_ptr<DSPFBaseChunkWriter> writer =
        m_writerFactoryManager->createWriter(chunk, false, m_currentFile.get());
    if (!writer) {
        refuse(chunk.getKindOfChunk(), Base::String());
        return false;
    }
    return runWriter(*writer, *m_currentFile, chunk.getKindOfChunk());
}

bool DSPFChunkWriterManager::writeEntry(BaseChunk& chunk)
{
    chunk.setOutboxName(m_writerName);
    ChunkBricklet* bricklet =
        chunk.getKindOfChunk() == ChunkKinds::chnk_Bricklet ? dynamic_cast<ChunkBricklet*>(&chunk) : nullptr;
    if (bricklet == nullptr || !m_separateDataFiles) {
        return writeIntoResultFile(chunk);
    }
    m_brickletSequenceNumber = bricklet->getBrickletSeqNumber();
    const Base::String interimName =
        getDataFileSpec(bricklet->getChannelName(), bricklet->getRunCount(), bricklet->getCycleCount()) + L"$$pdstemp";
    if (bricklet->isInterimsBricklet()) {
        return writeInterimBricklet(*bricklet, interimName);
    }
    RealChunkBrickletReference reference(*bricklet, m_fileBaseName, m_resultFilePath, getFileTypePostfixes(),
                                         m_maxFileLength);
    // A write that fails, refused or thrown, keeps the interim data: the final bricklet did not
    // replace it.
    const bool written = writeIntoResultFile(reference);
    if (written) {
        removeFile(interimName);
    }
    return written;
}

bool DSPFChunkWriterManager::writeIntoResultFile(BaseChunk& chunk)
{
    if (m_currentFile == nullptr || m_currentFile->isClosed()) {
        createNewFile();
    }
    std::unique_ptr<DSPFBaseChunkWriter> writer =
        m_writerFactoryManager->createWriter(chunk, false, m_currentFile.get());
    if (!writer) {
        refuse(chunk.getKindOfChunk(), Base::String());
        return false;
    }
    int bodyLength = 0;
    try {
        bodyLength = writer->getBodyLength();
    } catch (const Base::Exception& exception) {
        refuse(chunk.getKindOfChunk(), exception.getMessage());
        return false;
    }
    if (needsNewFile(bodyLength)) {
        createNewFile();
        writer->setResultOutFile(m_currentFile.get());
    }
    return runWriter(*writer, *m_currentFile, chunk.getKindOfChunk());
}

bool DSPFChunkWriterManager::writeInterimBricklet(ChunkBricklet& bricklet, const Base::String& interimName)
{
    std::unique_ptr<DSPFResultOutFile> interim;
    try {
        interim = std::make_unique<DSPFResultOutFile>(interimName, m_maxFileLength);
    } catch (const ResultFileCreationException&) {
        throw;
    } catch (...) {
        removeFile(interimName);
        throw;
    }
    DSPFChunkWriterFactoryManager factories;
    std::unique_ptr<DSPFBaseChunkWriter> writer = factories.createWriter(bricklet, false, interim.get());
    bool written = false;
    if (!writer) {
        refuse(bricklet.getKindOfChunk(), Base::String());
    } else {
        try {
            written = runWriter(*writer, *interim, bricklet.getKindOfChunk());
        } catch (...) {
            interim.reset();
            removeFile(interimName);
            throw;
        }
    }
    interim.reset();
    if (!written) {
        removeFile(interimName);
    }
    return written;
}

bool DSPFChunkWriterManager::runWriter(DSPFBaseChunkWriter& writer, DSPFResultOutFile& file,
                                       ChunkKinds::KindOfChunk kind)
{
    const uint64_t start = file.getLength();
    const auto* reference = dynamic_cast<const DSPFChunkBrickletRefWriter*>(&writer);
    // Whatever of the chunk reached the files goes again; the exception stops the writer.
    const auto undo = [&] {
        if (!file.cutAndClose(start)) {
            STORE_RESULT_ERRLOG(Base::Failure, L"Can't cut >" << file.getName() << L"< back to " << start << L" bytes");
        }
        if (reference != nullptr) {
            removeFile(reference->getDataFilePath());
        }
    };
    try {
        if (writer.writeChunk()) {
            return true;
        }
    } catch (const ResultFileCreationException&) {
        undo();
        throw;
    } catch (const StoreException&) {
        undo();
        throw;
    } catch (const Base::Exception& exception) {
        if (file.getLength() == start) {
            refuse(kind, exception.getMessage());
            return false;
        }
        undo();
        throw;
    } catch (const std::exception& exception) {
        if (file.getLength() == start) {
            refuse(kind, Base::String(exception.what(), true));
            return false;
        }
        undo();
        throw;
    }
    undo();
    throw StoreException(L"Result writer is unable to write to file >" + file.getName() + L"<");
}

void DSPFChunkWriterManager::refuse(ChunkKinds::KindOfChunk kind, const Base::String& reason) const
{
    if (reason.empty()) {
        STORE_RESULT_ERRLOG(Base::Error, L"Can't write chunk >" << ChunkKinds::getName(kind) << L"<");
    } else {
        STORE_RESULT_ERRLOG(Base::Error, L"Can't write chunk >" << ChunkKinds::getName(kind) << L"<: " << reason);
    }
}

}  // namespace Store
