// The file walk of DSPFReader and its reader registry, over byte images built
// field by field.
#include "Store/Chunkfile/FileWalk/DSPFReader.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Support/LoggedTexts.h"
#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ResultImage::Fields;
using ResultImage::fourLetters;
using ResultImage::ResultFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// What the recording readers saw: kind name, body length and the file's name
// without folder.
std::vector<std::string>& seen()
{
    // A function-local static is built on first use and lives until the program ends, so one list
    // serves every test in this process. The readers are made by factories inside the walk and the
    // tests hold no pointer to them, which is why they report here. Entries pile up until a test
    // clears the list.
    static std::vector<std::string> list;
    return list;
}

// Lets the base class deal with the body first and records the chunk only if that succeeded. A
// body that cannot be read therefore leaves no entry, which the counts in
// DamagedFilesEndTheWalkWithAnError depend on.
class RecordingReader : public Store::DSPFBaseChunkReader {
public:
    bool readBody(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk kind, int length,
                  enDetailLevel level) override
    {
        // Copied before the base call, so the entry names the file as it was when the body began.
        const std::wstring path = file.getName();
        if (!DSPFBaseChunkReader::readBody(file, kind, length, level)) {
            return false;
        }
        // With a slash in the path, the text after the last one is kept. Without one, rfind gives
        // npos, npos + 1 wraps to 0 and the whole path is kept. A typical entry is "chnk_FileSeq 8
        // B_0001.zelb".
        seen().push_back(Base::String(Store::ChunkKinds::getName(kind)).getString(false) + " " +
                         std::to_string(length) + " " +
                         Base::String(path.substr(path.rfind(L'/') + 1)).getString(false));
        return true;
    }
};

// A registry that reads every kind with the recording reader.
class RecordingRegistry : public Store::DSPFChunkReaderFactoryManager {
public:
    // Each kind gets a factory object of its own, handed over by unique_ptr. An id that belongs to
    // no kind still finds no reader here, which IdOfNoKindEndsTheWalk relies on.
    RecordingRegistry()
    {
        for (const Store::ChunkKinds::KindOfChunk kind : Store::ChunkKinds::getKinds()) {
            insertFactory(kind, std::make_unique<Store::DSPFChunkReaderFactory<RecordingReader>>());
        }
    }
};

// Body of a FileSeq chunk: 4 bytes of signature and a 4-byte number, hence the length 8 in the
// expected entries.
Fields sequence(int32_t number)
{
    return Fields().addSignature().addInt32(number);
}

// Body of a Chain chunk: signature, number of the next file, then its name. For "B_0002.zelb" that
// is 4 + 4 + 26 = 34 bytes, since the 11 UTF-16 units take 22 bytes and the string adds 4 more. A
// name of another length changes the 34 in the expectations.
Fields chain(int32_t number, const std::u16string& name)
{
    return Fields().addSignature().addInt32(number).addString(name);
}

class DSPFReaderTest : public ::testing::Test {
protected:
    // The list outlives the fixture, so entries of the test before must go. Capturing from Info on
    // makes the IsEmpty checks on the log strict: even an informational message of the Store
    // module fails them.
    void SetUp() override
    {
        seen().clear();
        capture.setLevel(Base::Errlog, L"Store", Base::Info);
    }

    void write(const std::string& name, const ResultFile& file) { file.writeTo(folder.file(name)); }

    // Runs one complete walk with the recording registry and returns a copy of the list. The list
    // is not cleared here, so a test that walks repeatedly must clear it between rounds or expect
    // the sum.
    std::vector<std::string> walk(const wchar_t* first, bool followChain)
    {
        Store::DSPFReader reader(std::make_unique<RecordingRegistry>(), Base::String(folder.path().wstring()), first,
                                 followChain);
        reader.read();
        return seen();
    }

    // GoogleTest makes a new fixture object for each test, so B_0001.zelb of one test is never met
    // by another.
    TemporaryFolder folder;
    LogCapture capture;
};

TEST_F(DSPFReaderTest, HeaderOnlyFileEndsWithoutAMessage)
{
    // No chunk follows the file header. An end exactly where a chunk header would start is a
    // normal end, unlike the cut headers in DamagedFilesEndTheWalkWithAnError.
    write("B_0001.zelb", ResultFile());
    EXPECT_THAT(walk(L"B_0001.zelb", true), IsEmpty());
    EXPECT_THAT(LogTexts::errlogged(capture), IsEmpty());
}

TEST_F(DSPFReaderTest, DefaultRegistryStepsOverEveryBodyAndLeavesTheFileAlone)
{
    // The Marker body is a bare string without signature and the EOED body is empty. Both are
    // still stepped over, as the default readers go by the length and do not interpret the
    // content.
    const ResultFile file = ResultFile()
                                .addChunk(fourLetters("FSEQ"), sequence(1))
                                .addChunk(fourLetters("MARK"), Fields().addString(u"ZELB$SAMPLE_NAME-x"))
                                .addChunk(fourLetters("EOED"));
    write("B_0001.zelb", file);
    LogCapture traces;
    traces.setLevel(Base::Trace, L"Store", Base::Info);
    Store::DSPFReader reader(Base::String(folder.path().wstring()), L"B_0001.zelb", true);
    reader.read();
    const std::string path = folder.file("B_0001.zelb");
    std::vector<std::string> skipped;
    // Other trace lines may come between, so the skip messages are picked out by their wording.
    // Their order is kept and must be the order of the chunks in the file.
    for (const std::string& line : LogTexts::traced(traces)) {
        if (line.find("skipped") != std::string::npos) {
            skipped.push_back(line);
        }
    }
    EXPECT_THAT(skipped,
                ElementsAre("Info: Store (Result) : DSPFBaseChunkReader::readChunk: "
                            "Chunk body >chnk_FileSeq< skipped "
                            "in File >" +
                                path + "<",
                            "Info: Store (Result) : DSPFBaseChunkReader::readChunk: "
                            "Chunk body >chnk_Marker< skipped "
                            "in File >" +
                                path + "<",
                            "Info: Store (Result) : DSPFBaseChunkReader::readChunk: "
                            "Chunk body >chnk_EOED< skipped "
                            "in File >" +
                                path + "<"));
    // Compares the whole file with the image it was written from, so a walk that changed a byte or
    // the length would show.
    EXPECT_EQ(readTextFile(path), file.getData());
}

TEST_F(DSPFReaderTest, FollowsTheChainToTheLastFile)
{
    write("B_0001.zelb",
          ResultFile()
              .addChunk(fourLetters("FSEQ"), sequence(1))
              .addChunk(fourLetters("CHAI"), chain(2, u"B_0002.zelb")));
    write("B_0002.zelb",
          ResultFile()
              .addChunk(fourLetters("FSEQ"), sequence(2))
              .addChunk(fourLetters("CHAI"), chain(3, u"B_0003.zelb")));
    // No Chain chunk here, so the walk ends with this file.
    write("B_0003.zelb", ResultFile().addChunk(fourLetters("FSEQ"), sequence(3)).addChunk(fourLetters("EOED")));
    EXPECT_THAT(walk(L"B_0001.zelb", true),
                ElementsAre("chnk_FileSeq 8 B_0001.zelb", "chnk_Chain 34 B_0001.zelb", "chnk_FileSeq 8 B_0002.zelb",
                            "chnk_Chain 34 B_0002.zelb", "chnk_FileSeq 8 B_0003.zelb", "chnk_EOED 0 B_0003.zelb"));
    EXPECT_THAT(LogTexts::errlogged(capture), IsEmpty());
}

TEST_F(DSPFReaderTest, WithoutFollowingTheChainOneFileIsRead)
{
    // The next file does exist. Had the chain been followed, an entry "chnk_EOED 0 B_0002.zelb"
    // would come second.
    write("B_0001.zelb", ResultFile().addChunk(fourLetters("CHAI"), chain(2, u"B_0002.zelb")));
    write("B_0002.zelb", ResultFile().addChunk(fourLetters("EOED")));
    EXPECT_THAT(walk(L"B_0001.zelb", false), ElementsAre("chnk_Chain 34 B_0001.zelb"));
}

TEST_F(DSPFReaderTest, MissingNextFileEndsTheWalk)
{
    // B_0002.zelb is never written. The Chain chunk itself is still recorded, because its body was
    // read before the next file was looked for.
    write("B_0001.zelb", ResultFile().addChunk(fourLetters("CHAI"), chain(2, u"B_0002.zelb")));
    EXPECT_THAT(walk(L"B_0001.zelb", true), ElementsAre("chnk_Chain 34 B_0001.zelb"));
}

// A file name from a Chain chunk names a file of the same folder or nothing.
TEST_F(DSPFReaderTest, ChainNamesOutsideTheFolderAreRefused)
{
    // The chain lies in a folder of its own; a file waits beside that folder.
    const std::filesystem::path inner = folder.path() / "inner";
    std::filesystem::create_directory(inner);
    writeTextFile(folder.file("outside.zelb"), ResultFile().getData());
    // A parent folder, a subfolder with either kind of slash, a drive prefix, the folder itself,
    // its parent and no name. The expected message is the same for names whose target exists and
    // for those whose target does not.
    const std::vector<std::u16string> names{
        u"../outside.zelb", u"sub/B_0002.zelb", u"sub\\B_0002.zelb", u"C:B_0002.zelb", u".", u"..", u""};
    for (const std::u16string& name : names) {
        // Widens unit by unit, which is enough for the ASCII names above.
        const std::string shown = Base::String(std::wstring(name.begin(), name.end())).getString(false);
        SCOPED_TRACE(shown);
        seen().clear();
        LogCapture errors;
        errors.setLevel(Base::Errlog, L"Store", Base::Error);
        ResultFile().addChunk(fourLetters("CHAI"), chain(2, name)).writeTo((inner / "B_0001.zelb").string());
        Store::DSPFReader reader(std::make_unique<RecordingRegistry>(), Base::String(inner.wstring()), L"B_0001.zelb",
                                 true);
        reader.read();
        // The one entry is the Chain chunk. outside.zelb holds no chunk and would add none if it
        // were opened, so it is the message below that shows the refusal.
        EXPECT_EQ(seen().size(), 1u);
        EXPECT_THAT(LogTexts::errlogged(errors),
                    ElementsAre("Error: Store (Result) : DSPF Reader: the Chain chunk of >" +
                                (inner / "B_0001.zelb").string() + "< names >" + shown +
                                "<, which is no file of the same folder"));
    }
}

TEST_F(DSPFReaderTest, ChainThatReturnsStopsWithAnError)
{
    write("B_0001.zelb", ResultFile().addChunk(fourLetters("CHAI"), chain(2, u"B_0002.zelb")));
    write("B_0002.zelb", ResultFile().addChunk(fourLetters("CHAI"), chain(1, u"B_0001.zelb")));
    // Both Chain chunks are recorded, since the return to B_0001.zelb is noticed when the second
    // one is to be followed. The error names the file holding that chunk and the target.
    EXPECT_THAT(walk(L"B_0001.zelb", true), ElementsAre("chnk_Chain 34 B_0001.zelb", "chnk_Chain 34 B_0002.zelb"));
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : DSPF Reader: the Chain chunk of >" + folder.file("B_0002.zelb") +
                            "< leads back to >B_0001.zelb<, reading stops"));
}

TEST_F(DSPFReaderTest, IdOfNoKindEndsTheWalk)
{
    for (const int32_t id : {0, fourLetters("ABCD")}) {
        SCOPED_TRACE(id);
        LogCapture errors;
        errors.setLevel(Base::Errlog, L"Store", Base::Error);
        // The EOED chunk behind the unknown id is well formed. That it is never recorded shows
        // that the walk stops instead of stepping over the unknown chunk.
        write("B_0001.zelb", ResultFile().addChunk(id).addChunk(fourLetters("EOED")));
        walk(L"B_0001.zelb", true);
        EXPECT_THAT(LogTexts::errlogged(errors),
                    ElementsAre("Error: Store (Result) : DSPF Reader: there is no "
                                "reader for >chnk_Unknown> (id = " +
                                std::to_string(id) + ")"));
    }
    EXPECT_THAT(seen(), IsEmpty());
}

TEST_F(DSPFReaderTest, DamagedFilesEndTheWalkWithAnError)
{
    // One damaged image and the number of chunks whose bodies are recorded before the damage ends
    // the walk.
    struct Row {
        const char* name;
        ResultFile file;
        size_t chunksRead;
    };
    // A leading EOED chunk is recorded and the walk goes on behind it, so it meets the damage and
    // the count is 1. The negative length is refused before a body is recorded, giving 0. The
    // short Chain body is stepped over by its own length and recorded, and fails afterwards when
    // its name, announced with 50 but without content, is taken out.
    const Row rows[] = {
        {"header cut after 3 bytes", ResultFile().addChunk(fourLetters("EOED")).addBytes("MAR"), 1},
        {"header cut after 10 bytes", ResultFile().addChunk(fourLetters("EOED")).addBytes(std::string(10, 'M')), 1},
        {"body past the file's end", ResultFile().addChunk(fourLetters("EOED")).addChunkHeader(fourLetters("MARK"), 40),
         1},
        {"negative length", ResultFile().addChunkHeader(fourLetters("MARK"), -1), 0},
        {"Chain body too short for its name",
         ResultFile().addChunk(fourLetters("CHAI"), Fields().addSignature().addInt32(2).addInt32(50)), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seen().clear();
        LogCapture errors;
        errors.setLevel(Base::Errlog, L"Store", Base::Warning);
        write("B_0001.zelb", row.file);
        walk(L"B_0001.zelb", true);
        EXPECT_EQ(seen().size(), row.chunksRead);
        EXPECT_FALSE(LogTexts::errlogged(errors).empty());
    }
}

TEST_F(DSPFReaderTest, SecondFactoryForAKindReplacesTheFirstWithOneTrace)
{
    class Registry : public Store::DSPFChunkReaderFactoryManager {
    public:
        // The null factory occupies the kind, so the later insertion counts as a replacement.
        Registry() { insertFactory(Store::ChunkKinds::chnk_Marker, nullptr); }
        void replace()
        {
            insertFactory(Store::ChunkKinds::chnk_Marker,
                          std::make_unique<Store::DSPFChunkReaderFactory<RecordingReader>>());
        }
    };
    LogCapture traces;
    traces.setLevel(Base::Trace, L"Store", Base::Info);
    // Built after the capture began, so the check that follows covers the constructor: a first
    // insertion leaves no trace.
    Registry registry;
    EXPECT_THAT(LogTexts::traced(traces), IsEmpty());
    registry.replace();
    EXPECT_THAT(LogTexts::traced(traces),
                ElementsAre("Info: Store (Result) : DSPFChunkReaderFactoryManager: read "
                            "DSPFChunkReaderFactory for "
                            "kind: chnk_Marker"));
    // The reader is a temporary that lives until the end of this statement, so the raw pointer is
    // compared here and not kept.
    EXPECT_NE(dynamic_cast<RecordingReader*>(registry.createDSPFBaseChunkReader(Store::ChunkKinds::chnk_Marker).get()),
              nullptr);
    // A kind without a factory gives null, not an exception.
    EXPECT_EQ(registry.createDSPFBaseChunkReader(Store::ChunkKinds::chnk_Unknown), nullptr);
}

}  // namespace
