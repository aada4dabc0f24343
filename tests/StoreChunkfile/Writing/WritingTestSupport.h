/*
 * Gives the writing tests their shared means: a limit on file size, the description of a file
 * chain, a one-chunk write, builders for expected bytes, and chunk models with settable fields.
 * Written passes a chunk to the writer the factory makes for it and keeps the declared length, the
 * result, the exception text and the bytes. A test can compare those bytes with text put together
 * from int32Bytes and stringBytes.
 */
#ifndef TESTS_STORECHUNKFILE_WRITING_WRITINGTESTSUPPORT_H
#define TESTS_STORECHUNKFILE_WRITING_WRITINGTESTSUPPORT_H

#include "Store/Chunkfile/Bodies/DSPFChunkWriterFactoryManager.h"
#include "Store/Chunkfile/Model/ChunkMeta.h"
#include "Store/Chunkfile/Model/ChunkProcessor.h"
#include "Store/Chunkfile/Model/ChunkView.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Chunkfile/Writing/DSPFBaseChunkWriter.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

namespace WritingTest {

// Files of the process may not grow beyond the limit while the object lives: a write past it fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process; ignored, the write that crosses the limit
        // returns an error which the code under test can handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // Starts from the present limits so that the hard limit stays as it is. Lowering just the
        // soft one lets the destructor raise it again without privileges.
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Lifts the limit before the old handler returns, so that no write meets the limit with the
    // signal active again.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// Seconds since the Unix epoch, on a day boundary in UTC: 15340 days of 86400 seconds.
const int64_t newYear2012 = 1325376000;

// The information of a chain in the folder whose files start at "B", data files as asked.
inline Store::ResultFileInformation makeFileInformation(const std::string& folder, uint64_t maxLength, bool dataFiles)
{
    // The last constructor argument has the opposite sense of dataFiles, hence the negation.
    Store::ResultFileInformation result(
        L"P", L"E", Base::String(folder, false), L"", L"", L"", false, false, Store::ResultFileInformation::ProjectName,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
        Store::ResultFileInformation::NoComponent, maxLength, !dataFiles);
    result.enforceFileSpec(Base::String(folder, false) + L"/B");
    return result;
}

// One chunk written through the registry's writer into a file of its own; the bytes behind the
// file header are kept.
struct Written {
    // The steps run in the constructor, so a test builds the object and then reads its fields.
    explicit Written(Store::BaseChunk& chunk)
    {
        const std::string path = folder.file("one_0001.zelb");
        {
            // Lives in an inner block, so the output file object is gone before the file is read
            // back.
            Store::DSPFResultOutFile file(Base::String(path, false), 1 << 20);
            Store::DSPFChunkWriterFactoryManager factories;
            std::unique_ptr<Store::DSPFBaseChunkWriter> writer = factories.createWriter(chunk, false, &file);
            // Leaves the constructor early: declaredLength stays -1 and the byte strings stay
            // empty.
            if (!writer) {
                ADD_FAILURE() << "no writer";
                return;
            }
            declaredLength = writer->getBodyLength();
            // The exception is kept as text, so the file is still read afterwards and a test can
            // see what a failed write left behind; result then stays false.
            try {
                result = writer->writeChunk();
            } catch (const Base::Exception& exception) {
                thrown = exception.getMessage();
            }
        }
        const std::string all = readTextFile(path);
        // Throws std::out_of_range if the file is shorter than the 12 bytes skipped here.
        bytes = all.substr(12);
        // Drops the first 16 bytes of the chunk. A file of 40 bytes gives 28 in bytes and 12 in
        // body; with fewer than 16 in bytes the body is empty instead of substr throwing.
        body = bytes.size() >= 16 ? bytes.substr(16) : std::string();
    }

    TemporaryFolder folder;
    int declaredLength = -1;
    bool result = false;
    std::wstring thrown;
    std::string bytes;
    std::string body;
};

// Little-endian bytes of an Int32.
inline std::string int32Bytes(int32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        // The shift works on the unsigned value, so negative numbers give their two's complement
        // bytes: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// A count of characters, not bytes, followed by two bytes for each character: "ab" becomes 02 00
// 00 00 61 00 62 00. The high byte is fixed at zero, so the text must be ASCII.
inline std::string stringBytes(const std::string& ascii)
{
    std::string bytes = int32Bytes(static_cast<int32_t>(ascii.size()));
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The text getters return references to the fields, so the object must outlive their use. A test
// changes a field before the chunk is written.
struct Meta : Store::ChunkMeta {
    Meta() : ChunkMeta(Store::ChunkCreationCause::cause_Mandatory) { }
    const Base::String& getFileCreatorName() const override { return creator; }
    const Base::String& getFileCreatorVersion() const override { return version; }
    const Base::String& getFileUserName() const override { return user; }
    const Base::String& getFileAccountName() const override { return account; }
    int64_t getTimeStamp() const override { return timeStamp; }
    int getKeyLength() const override { return keyLength; }

    Base::String creator = L"C";
    Base::String version = L"V";
    Base::String user = L"U";
    Base::String account = L"A";
    int64_t timeStamp = newYear2012;
    int keyLength = 0;
};

struct Processor : Store::ChunkProcessor {
    Processor() : ChunkProcessor(Store::ChunkCreationCause::cause_Mandatory) { }
    Base::String getProcessorName() const override { return name; }
    Base::String getProcessorTypeName() const override { return typeName; }
    Base::String getCaption() const override { return caption; }
    std::map<Base::String, Base::String> getProcessorParameters() const override { return parameters; }

    Base::String name = L"n";
    Base::String typeName = L"t";
    Base::String caption = L"c";
    std::map<Base::String, Base::String> parameters;
};

// The view type is fixed at 0; the other answers come from fields a test can set.
struct View : Store::ChunkView {
    View() : ChunkView(Store::ChunkCreationCause::cause_Mandatory) { }
    Base::String getViewName() const override { return name; }
    Base::String getViewTypeName() const override { return typeName; }
    int64_t getViewType() const override { return 0; }
    Base::String getCaption() const override { return caption; }
    int64_t getChannelID() const override { return channel; }
    std::map<Base::String, Base::String> getViewParameters() const override { return parameters; }
    std::vector<Base::String> getProcessors() const override { return processors; }

    Base::String name = L"v";
    Base::String typeName = L"Simple2D";
    Base::String caption = L"c";
    int64_t channel = 5;
    std::map<Base::String, Base::String> parameters;
    std::vector<Base::String> processors;
};

}  // namespace WritingTest

#endif
