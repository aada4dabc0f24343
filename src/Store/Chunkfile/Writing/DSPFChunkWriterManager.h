#ifndef STORE_DSPFCHUNKWRITERMANAGER_H
#define STORE_DSPFCHUNKWRITERMANAGER_H

#include "Store/Chunkfile/Codes/ChunkKinds.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"

#include <map>
#include <memory>
#include <vector>

namespace Base {
class UserMessage;
}

namespace Store {

class ChunkBricklet;
class DSPFBaseChunkWriter;
class DSPFChunkWriterFactoryManager;
class DSPFResultOutFile;
class Experiment;
class Project;

// Turns the queue of one result writer into a chain of result files: base name + "_0001.zelb" and
// on, each beginning with its file header and opening chunks (the first file: Meta, Experiment,
// FileSeq, ExpStruct, EEParams; every other file: FileSeq), each full one ending with a Chain chunk
// that names the next. Final bricklets go into data files of their own (a BrickletReference in the
// result file), interim bricklets into a temporary data file that the final one replaces; or, when
// the information says so, every bricklet into the result file.
//
// A chunk for which no writer can be made, or whose body cannot be encoded, is refused before its
// first byte, logged with "Can't write chunk >kind<". A file that cannot be created or written
// leaves writeEntry as an exception after the result file has been cut back to where the chunk
// began and a half-made data file has been removed, and so stops the writer.
class DSPFChunkWriterManager : public ChunkWriterManager {
public:
    // Creates the folder when it is missing and opens file 1 with its opening chunks. Throws when
    // that file cannot be created or written.
    DSPFChunkWriterManager(const Base::String& writerName, const ResultFileInformation& information,
                           Experiment* experiment, Project* project, Base::UserMessage* userMessage);
    // Closes the current file as it stands: no Chain and no end chunk.
    ~DSPFChunkWriterManager() override;

protected:
    bool writeEntry(BaseChunk& chunk) override;

public:
    // Ends the current file with its Chain chunk and opens the next, between two chunks.
    void restart() override;
    void setFileTypePostfix(const Base::String& channelName, const Base::String& postfix) override;

protected:
    int getBrickletSequenceNumber() override;

public:
    // The full path of the data file of a bricklet of that channel, run and cycle.
    Base::String getDataFileSpec(const Base::String& channelName, int runCount, int cycleCount) const;
    // Every result file opened so far, in opening order.
    const std::vector<Base::String>& getFileNames() const { return m_fileNames; }
    const Base::String& getResultFilePath() const { return m_resultFilePath; }
    // "DSPF version V01.01".
    Base::String getFormatIdentification() const;

protected:
    // The name of result file n without folder: base name + "_" + n (at least four digits) + ".zelb".
    Base::String getFileName(int fileNumber) const;
    void createNewFile();
    std::unique_ptr<DSPFBaseChunkWriter> createChainWriter(int fileNumber);
    bool needsNewFile(int bodyLength);
    // Writes a chunk the manager made itself, without the room check.
    bool writeSpecialDSPFEntry(BaseChunk& chunk);

private:
    bool writeIntoResultFile(BaseChunk& chunk);
    bool writeInterimBricklet(ChunkBricklet& bricklet, const Base::String& interimName);
    // Runs the writer on the file. False for a chunk refused before its first byte; a failed
    // write throws after the file has been cut back to where the chunk began.
    bool runWriter(DSPFBaseChunkWriter& writer, DSPFResultOutFile& file, ChunkKinds::KindOfChunk kind);
    void refuse(ChunkKinds::KindOfChunk kind, const Base::String& reason) const;
    Base::String getFilePath(int fileNumber) const;

    Base::String m_writerName;
    Base::String m_fileBaseName;
    Base::String m_resultFilePath;
    std::vector<Base::String> m_fileNames;
    uint64_t m_maxFileLength;
    ResultFileInformation m_resultFileInformation;
    int m_fileCount;
    int m_chainChunkReserve;
    int m_brickletSequenceNumber;
    bool m_separateDataFiles;
    Experiment* m_experiment;
    Project* m_project;
    DSPFResultOutFile* m_currentFile;
    DSPFChunkWriterFactoryManager* m_writerFactoryManager;
    std::map<Base::String, Base::String> m_fileTypePostfixes;
    [[maybe_unused]] Base::UserMessage* m_userMessage;
};

}  // namespace Store

#endif
