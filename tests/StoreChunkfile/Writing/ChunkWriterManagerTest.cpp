// The writer manager of one chain: its files, the room check and Chain chunks, data files and
// interim files, refusals and failures. writeEntry is called directly, as the writer thread would.
#include "TestExperiment.h"
#include "WritingTestSupport.h"

#include "Store/Chunkfile/FileWalk/DSPFReader.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Writing/DSPFChunkWriterManager.h"
#include "Store/Markup/Core/StoreException.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"
#include "Support/WriterTestChunks.h"
#include "Support/WrittenFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using WrittenFile::kinds;
using WrittenFile::readChunks;

namespace {

// The using-declarations make these names public here, so a test can call them on its own thread.
// writeEntry then reports back directly, by its return value or an exception, and the files can be
// examined right after each call.
class TestableManager : public Store::DSPFChunkWriterManager {
public:
    using Store::DSPFChunkWriterManager::DSPFChunkWriterManager;
    using Store::DSPFChunkWriterManager::getBrickletSequenceNumber;
    using Store::DSPFChunkWriterManager::getFileName;
    using Store::DSPFChunkWriterManager::writeEntry;
};

// A marker whose body takes exactly this many bytes (an even number of at least 4).
std::unique_ptr<WriterTest::Marker> markerOfBody(size_t bodyLength)
{
    // A marker body is a 4-byte length followed by two bytes per character, so 40 bytes take (40 -
    // 4) / 2 = 18 characters. An odd length would come out one byte short, and a length below 4
    // would wrap around in the unsigned subtraction.
    return std::make_unique<WriterTest::Marker>(Base::String((bodyLength - 4) / 2, L'm'));
}

std::vector<std::string> fileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no specified order, so the names are sorted to make
    // whole-list comparisons possible. '-' sorts before '_', which is why data files such as
    // B--1_4.Z_zelb stand before B_0001.zelb in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a new folder, a fixed chunk time and a capture of the Store errors. Managers are
// locals of the test bodies, so they are gone before the experiment and project they point to, and
// before the folder they write in.
class ChunkWriterManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store::setFixedChunkClockTime(1325376000);
        capture.setLevel(Base::Errlog, L"Store", Base::Error);
    }
    // The fixed time is set outside the fixture object and would outlast it, so it is released
    // here for whatever runs next in the process.
    void TearDown() override { Store::releaseChunkClock(); }

    std::unique_ptr<TestableManager> make(uint64_t maxLength = 1 << 20, bool dataFiles = true)
    {
        // All managers of a test share the one folder. A second manager starts again with
        // B_0001.zelb and replaces the content an earlier one left there, which the tests that
        // call this twice rely on.
        return std::make_unique<TestableManager>(
            L"Writer", WritingTest::makeFileInformation(folder.path().string(), maxLength, dataFiles), &experiment,
            &project, nullptr);
    }
    std::string path(const std::string& name) const { return folder.file(name); }

    TemporaryFolder folder;
    WritingTest::Experiment experiment;
    WritingTest::Project project;
    LogCapture capture;
};

TEST_F(ChunkWriterManagerTest, FreshManagerHasWrittenTheOpeningChunks)
{
    auto manager = make();
    EXPECT_EQ(manager->getFileNames(), std::vector<Base::String>{Base::String(path("B_0001.zelb"), false)});
    // The manager is still alive here: the opening chunks have to be readable in the file as soon
    // as the constructor returns, not just after the file is closed.
    const auto chunks = readChunks(path("B_0001.zelb"));
    EXPECT_EQ(kinds(chunks), (std::vector<std::string>{"META", "EXPD", "FSEQ", "EXPS", "EEPA"}));
    EXPECT_EQ(chunks[2].body, "1");
    EXPECT_EQ(manager->getFormatIdentification(), L"DSPF version V01.01");
    EXPECT_EQ(manager->getResultFilePath(), Base::String(folder.path().string(), false));
    EXPECT_THAT(LogTexts::errlogged(capture), IsEmpty());
}

// The room of a file is its maximum length less what it holds and less the Chain chunk it must
// still take; only body lengths count.
TEST_F(ChunkWriterManagerTest, ChunkFillingTheRoomStaysOneByteMoreStartsTheNextFile)
{
    // The size of the opening chunks is measured with a manager of its own instead of being
    // written down as a number, so the limits below follow any change to those chunks. The size is
    // taken before the probe is destroyed.
    const uint64_t opening = [&] {
        auto probe = make();
        return static_cast<uint64_t>(std::filesystem::file_size(path("B_0001.zelb")));
    }();
    // The body of the Chain chunk to the second file: three 4-byte values and 11 characters of two
    // bytes, 12 + 22 = 34 bytes.
    const size_t chainBody = 4 + 4 + 4 + 2 * std::string("B_0002.zelb").size();
    const size_t markerBody = 40;
    {
        // Exact fit: the maximum less the opening chunks less 34 for the Chain leaves room for 40
        // bytes, just what the marker body takes. The marker's own header is not counted, so it
        // must not push the marker into the next file.
        auto manager = make(opening + chainBody + markerBody);
        EXPECT_TRUE(manager->writeEntry(*markerOfBody(markerBody)));
        EXPECT_EQ(manager->getFileNames().size(), 1u);
        EXPECT_EQ(kinds(readChunks(path("B_0001.zelb"))).back(), "MARK");
    }
    {
        // Now the room is 39 for a body of 40. The manager ends file 1 with a Chain chunk and puts
        // the marker into file 2.
        auto manager = make(opening + chainBody + markerBody - 1);
        EXPECT_TRUE(manager->writeEntry(*markerOfBody(markerBody)));
        EXPECT_EQ(manager->getFileNames().size(), 2u);
    }
    const auto first = readChunks(path("B_0001.zelb"));
    EXPECT_EQ(kinds(first), (std::vector<std::string>{"META", "EXPD", "FSEQ", "EXPS", "EEPA", "CHAI"}));
    EXPECT_EQ(first.back().body, "2 B_0002.zelb");
    const auto second = readChunks(path("B_0002.zelb"));
    // A following file begins with its sequence number alone; the descriptions from the opening of
    // file 1 are not repeated.
    EXPECT_EQ(kinds(second), (std::vector<std::string>{"FSEQ", "MARK"}));
    EXPECT_EQ(second.front().body, "2");
    // Up to two chunk headers over the maximum.
    EXPECT_LE(std::filesystem::file_size(path("B_0001.zelb")), opening + chainBody + markerBody - 1 + 32);
}

TEST_F(ChunkWriterManagerTest, OversizedChunkGetsAFileOfItsOwn)
{
    auto manager = make(2000);
    // No file of 2000 bytes could take this body, so changing the file does not help. The manager
    // changes once and then writes the chunk anyway; if it insisted on enough room, it would open
    // files without end.
    EXPECT_TRUE(manager->writeEntry(*markerOfBody(4000)));
    // File 2 is already past its maximum, so even this small marker closes it and opens file 3.
    EXPECT_TRUE(manager->writeEntry(*markerOfBody(8)));
    EXPECT_EQ(kinds(readChunks(path("B_0002.zelb"))), (std::vector<std::string>{"FSEQ", "MARK", "CHAI"}));
    EXPECT_EQ(kinds(readChunks(path("B_0003.zelb"))), (std::vector<std::string>{"FSEQ", "MARK"}));
    EXPECT_GT(std::filesystem::file_size(path("B_0002.zelb")), 4000u);
}

// A maximum beyond the signed 64-bit range (what a negative configured length gives) is a limit no
// file reaches: every chunk stays in file 1.
TEST_F(ChunkWriterManagerTest, MaximumBeyondTheSignedRangeIsNoLimit)
{
    // The first value is what -1 becomes as an unsigned number, the second is the smallest one
    // above the signed range. Both turn negative in signed arithmetic, where a plain room
    // calculation would find every file full and start a new one for each marker.
    for (const uint64_t maximum : {std::numeric_limits<uint64_t>::max(), uint64_t{1} << 63}) {
        SCOPED_TRACE(maximum);
        {
            // The inner block destroys the manager before the next maximum is tried, so the second
            // round starts with B_0001.zelb anew and three markers are expected again, not six.
            auto manager = make(maximum);
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(manager->writeEntry(*markerOfBody(8)));
            }
            EXPECT_EQ(manager->getFileNames().size(), 1u);
        }
        EXPECT_EQ(kinds(readChunks(path("B_0001.zelb"))),
                  (std::vector<std::string>{"META", "EXPD", "FSEQ", "EXPS", "EEPA", "MARK", "MARK", "MARK"}));
        EXPECT_EQ(fileNames(folder.path()), std::vector<std::string>{"B_0001.zelb"});
    }
}

TEST_F(ChunkWriterManagerTest, RestartEndsEvenAnAlmostEmptyFile)
{
    auto manager = make();
    manager->restart();
    // File 2 holds nothing but its sequence number at this point. A restart does not ask whether
    // there is anything worth closing: it still writes the Chain and goes on to file 3.
    manager->restart();
    EXPECT_EQ(readChunks(path("B_0001.zelb")).back().body, "2 B_0002.zelb");
    EXPECT_EQ(kinds(readChunks(path("B_0002.zelb"))), (std::vector<std::string>{"FSEQ", "CHAI"}));
    EXPECT_EQ(kinds(readChunks(path("B_0003.zelb"))), (std::vector<std::string>{"FSEQ"}));
    manager.reset();
    // Destroyed: the last file has neither Chain nor end chunk.
    EXPECT_EQ(kinds(readChunks(path("B_0003.zelb"))), (std::vector<std::string>{"FSEQ"}));
}

// Every chunk with a body needs a file of its own when the maximum is tiny: one real chain past
// file 9999, read to its end by following the Chain chunks.
TEST_F(ChunkWriterManagerTest, ChainGoesOnPastFile9999)
{
    // With a maximum of 1 the opening chunks already overfill file 1, so marker 1 goes to file 2
    // and marker n to file n + 1. The 10001 markers therefore end in file 10002, which makes
    // markers + 1 files.
    auto manager = make(1);
    const int markers = 10001;
    for (int i = 0; i < markers; ++i) {
        ASSERT_TRUE(manager->writeEntry(*markerOfBody(6)));
    }
    manager.reset();
    EXPECT_EQ(fileNames(folder.path()).size(), static_cast<size_t>(markers + 1));
    // The number in the name is padded to four digits but not cut to them: 9999 is followed by
    // 10000, and the Chain chunk has to carry the five-digit name.
    EXPECT_EQ(readChunks(path("B_9999.zelb")).back().body, "10000 B_10000.zelb");
    EXPECT_EQ(kinds(readChunks(path("B_10002.zelb"))), (std::vector<std::string>{"FSEQ", "MARK"}));

    // The reader creates its chunk readers through the factory, so the test holds no Counter
    // object to ask afterwards. The totals must live outside the instances, and as a local class
    // cannot have static data members, they are statics inside functions.
    struct Counter : Store::DSPFBaseChunkReader {
        bool readBody(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk kind, int length,
                      enDetailLevel level) override
        {
            // Both functions return int&, so the conditional expression is itself an lvalue and
            // the increment reaches the chosen counter.
            ++(kind == Store::ChunkKinds::chnk_Marker ? markersRead() : other());
            return DSPFBaseChunkReader::readBody(file, kind, length, level);
        }
        static int& markersRead()
        {
            static int count = 0;
            return count;
        }
        static int& other()
        {
            static int count = 0;
            return count;
        }
    };
    struct Registry : Store::DSPFChunkReaderFactoryManager {
        Registry()
        {
            insertFactory(Store::ChunkKinds::chnk_Marker, std::make_unique<Store::DSPFChunkReaderFactory<Counter>>());
        }
    };
    // The reader is told only the first name. It can reach the other 10001 files just through the
    // Chain chunks, so the marker count and the last file name together prove that no link is
    // broken.
    Store::DSPFReader reader(std::make_unique<Registry>(), Base::String(folder.path().string(), false), L"B_0001.zelb",
                             true);
    reader.read();
    EXPECT_EQ(Counter::markersRead(), markers);
    EXPECT_EQ(reader.getFileName(), L"B_10002.zelb");
}

TEST_F(ChunkWriterManagerTest, DataFileNames)
{
    auto manager = make();
    manager->setFileTypePostfix(L"I(V)", L"X");
    struct Row {
        const wchar_t* channel;
        const char* dataFile;
    };
    // The three rows cover the ways a channel name enters the file name: I(V) gets the postfix X
    // set for it above, Z.fwd is cut at the dot, and the slash in a/b becomes an underscore, as it
    // would otherwise name a subfolder.
    for (const Row& row :
         {Row{L"I(V)", "B--2_7.I(V)X_zelb"}, Row{L"Z.fwd", "B--2_7.Z_zelb"}, Row{L"a/b", "B--2_7.a_b_zelb"}}) {
        SCOPED_TRACE(row.dataFile);
        EXPECT_EQ(manager->getDataFileSpec(row.channel, 2, 7), Base::String(path(row.dataFile), false));
        WriterTest::Bricklet bricklet(row.channel, {1, 2, 3});
        // The last two numbers, 2 and 7, name the data file as 2_7; the 5 does not appear in it.
        bricklet.setIdentity(5, 7, 2, 7);
        ASSERT_TRUE(manager->writeEntry(bricklet));
        EXPECT_TRUE(std::filesystem::exists(path(row.dataFile)));
        EXPECT_EQ(kinds(readChunks(path(row.dataFile))), std::vector<std::string>{"BKLT"});
        // The result file gets a reference chunk in place of the data. Its body is the bare file
        // name without the folder, although getDataFileSpec returns the full path.
        EXPECT_EQ(readChunks(path("B_0001.zelb")).back().body, row.dataFile);
        EXPECT_EQ(manager->getBrickletSequenceNumber(), 7);
    }
}

TEST_F(ChunkWriterManagerTest, InterimsAreReplacedByTheFinalBricklet)
{
    auto manager = make();
    // The three interims have the same identity and grow from one value to three. Each must
    // replace the one before: a single temporary file remains, with one BKLT chunk rather than a
    // growing row of them.
    for (int i = 1; i <= 3; ++i) {
        WriterTest::Bricklet interim(L"Z", std::vector<int32_t>(static_cast<size_t>(i), i));
        interim.setIdentity(1, 4, 1, 4);
        interim.setInterimsBricklet(1);
        ASSERT_TRUE(manager->writeEntry(interim));
        EXPECT_EQ(fileNames(folder.path()), (std::vector<std::string>{"B--1_4.Z_zelb$$pdstemp", "B_0001.zelb"}));
        const auto interimChunks = readChunks(path("B--1_4.Z_zelb$$pdstemp"));
        ASSERT_EQ(interimChunks.size(), 1u);
        EXPECT_EQ(interimChunks.front().id, "BKLT");
    }
    WriterTest::Bricklet final(L"Z", {1, 2, 3, 4});
    final.setIdentity(1, 4, 1, 4);
    ASSERT_TRUE(manager->writeEntry(final));
    EXPECT_EQ(fileNames(folder.path()), (std::vector<std::string>{"B--1_4.Z_zelb", "B_0001.zelb"}));
    const auto result = kinds(readChunks(path("B_0001.zelb")));
    // One reference after three interims and one final bricklet: interims leave no trace in the
    // result file, which names only the final data file.
    EXPECT_EQ(std::count(result.begin(), result.end(), "BREF"), 1);
    EXPECT_EQ(std::count(result.begin(), result.end(), "BKLT"), 0);

    // A final bricklet without interims touches nothing else.
    WriterTest::Bricklet alone(L"Y", {5});
    alone.setIdentity(2, 1, 1, 1);
    ASSERT_TRUE(manager->writeEntry(alone));
    EXPECT_EQ(fileNames(folder.path()), (std::vector<std::string>{"B--1_1.Y_zelb", "B--1_4.Z_zelb", "B_0001.zelb"}));
    EXPECT_THAT(LogTexts::errlogged(capture), IsEmpty());
}

// A final bricklet that cannot be written has not replaced its interim: the interim data stay.
TEST_F(ChunkWriterManagerTest, RefusedFinalBrickletKeepsItsInterim)
{
    auto manager = make();
    WriterTest::Bricklet interim(L"Z", {1, 2});
    interim.setIdentity(1, 4, 1, 4);
    interim.setInterimsBricklet(1);
    ASSERT_TRUE(manager->writeEntry(interim));
    const uintmax_t before = std::filesystem::file_size(path("B_0001.zelb"));

    struct Unstorable : WriterTest::Bricklet {
        using Bricklet::Bricklet;
        // A negative count makes the bricklet writer refuse the chunk. The interim must not be
        // removed before the final bricklet is known to be written, or this refusal would lose the
        // only data there is.
        int getNumberOfData() const override { return -1; }
    } final(L"Z", {1, 2, 3});
    final.setIdentity(1, 4, 1, 4);
    EXPECT_FALSE(manager->writeEntry(final));
    EXPECT_EQ(fileNames(folder.path()), (std::vector<std::string>{"B--1_4.Z_zelb$$pdstemp", "B_0001.zelb"}));
    EXPECT_EQ(kinds(readChunks(path("B--1_4.Z_zelb$$pdstemp"))), std::vector<std::string>{"BKLT"});
    EXPECT_EQ(std::filesystem::file_size(path("B_0001.zelb")), before);
    // The refusal is reported for the reference chunk, the one meant for the result file, while
    // the reason comes from the writer of the bricklet behind it.
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : Can't write chunk >chnk_BrickletReference<: Bricklet writer: "
                            "Data count -1 cannot be stored"));
}

TEST_F(ChunkWriterManagerTest, WithoutDataFilesBrickletsStayInTheResultFile)
{
    auto manager = make(1 << 20, false);
    WriterTest::Bricklet bricklet(L"Z", {1, 2, 3});
    bricklet.setIdentity(1, 9, 1, 9);
    ASSERT_TRUE(manager->writeEntry(bricklet));
    EXPECT_EQ(kinds(readChunks(path("B_0001.zelb"))).back(), "BKLT");
    // The bricklet carries a 9, but the number stays 0: without data files, writing a bricklet
    // does not move it.
    EXPECT_EQ(manager->getBrickletSequenceNumber(), 0);
    EXPECT_EQ(fileNames(folder.path()), std::vector<std::string>{"B_0001.zelb"});
}

TEST_F(ChunkWriterManagerTest, ChunksThatCannotBeWrittenAreRefusedBeforeTheirFirstByte)
{
    auto manager = make();
    const auto size = [&] { return std::filesystem::file_size(path("B_0001.zelb")); };
    const uintmax_t before = size();

    struct NoKind : Store::BaseChunk {
        // No writer exists for this kind, so the refusal has no reason text, unlike that of the
        // View below.
        NoKind() : BaseChunk(Store::ChunkKinds::chnk_Unknown, Store::ChunkCreationCause::cause_Mandatory) { }
    } noKind;
    EXPECT_FALSE(manager->writeEntry(noKind));
    WritingTest::View view;
    view.typeName = L"Image";
    // An unknown type name is an exception inside the View writer, but the manager turns it into
    // false. It gives two log lines, one from the lookup and one from the manager with the same
    // reason. A failed disk write, in contrast, leaves writeEntry as an exception.
    EXPECT_FALSE(manager->writeEntry(view));
    EXPECT_EQ(size(), before);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : Can't write chunk >chnk_Unknown<",
                            "Error: Store (Result) : Invalid View type code >Image< cannot be translated",
                            "Error: Store (Result) : Can't write chunk >chnk_View<: Invalid View type code >Image< "
                            "cannot be translated"));
    // The next chunk goes on where the file stood.
    EXPECT_TRUE(manager->writeEntry(*markerOfBody(8)));
    EXPECT_EQ(kinds(readChunks(path("B_0001.zelb"))).back(), "MARK");
}

TEST_F(ChunkWriterManagerTest, FolderThatCannotHoldFilesFailsTheConstruction)
{
    // A plain file stands where the folder should be, so no file can be created below it. The
    // manager opens its first file in the constructor, so the error appears there and no manager
    // comes into being.
    writeTextFile(folder.file("occupied"), "a file, not a folder");
    const Base::String spec = Base::String(folder.file("occupied"), false) + L"/B_0001.zelb";
    EXPECT_EQ(thrownMessage<Store::ResultFileCreationException>([&] {
                  TestableManager manager(L"W", WritingTest::makeFileInformation(folder.file("occupied"), 100, true),
                                          &experiment, &project, nullptr);
              }),
              L"Unable to create result file >" + spec + L"<");
}

// A file limit of the process (FileSizeLimit) makes the next large write fail: the chunk is taken
// out of the file again, a half-made data file is removed, and the failure leaves writeEntry.
TEST_F(ChunkWriterManagerTest, FailedWriteLeavesNoPartOfTheChunk)
{
    // Without data files the bricklet itself goes into the result file, and the maximum of 1 << 30
    // keeps a change of file from getting in the way of the failure.
    auto manager = make(1 << 30, false);
    ASSERT_TRUE(manager->writeEntry(*markerOfBody(100)));
    const uintmax_t before = std::filesystem::file_size(path("B_0001.zelb"));
    WriterTest::Bricklet large(L"Z", std::vector<int32_t>(100000, 3));
    std::wstring failure;
    {
        // 1000 bytes are left for a bricklet of 100000 four-byte values, so the write breaks off
        // in the middle. The block ends the limit before the checks, since it holds for the whole
        // process.
        WritingTest::FileSizeLimit limit(before + 1000);
        failure = thrownMessage<Store::StoreException>([&] { manager->writeEntry(large); });
    }
    EXPECT_NE(failure.find(L"Error writing to file >" + Base::String(path("B_0001.zelb"), false)), std::wstring::npos)
        << Base::String(failure).getString(false);
    // The same size as before means that the part already written was cut off, so the marker is
    // again the last chunk and the chain stays readable.
    EXPECT_EQ(std::filesystem::file_size(path("B_0001.zelb")), before);
    EXPECT_EQ(kinds(readChunks(path("B_0001.zelb"))).back(), "MARK");
}

TEST_F(ChunkWriterManagerTest, FailedDataFileIsRemoved)
{
    auto manager = make();
    WriterTest::Bricklet large(L"Z", std::vector<int32_t>(100000, 3));
    large.setIdentity(1, 1, 1, 1);
    const uintmax_t before = std::filesystem::file_size(path("B_0001.zelb"));
    {
        WritingTest::FileSizeLimit limit(before + 1000);
        // The text compared with is what thrownMessage gives when nothing is thrown; any
        // StoreException will do here.
        EXPECT_NE(thrownMessage<Store::StoreException>([&] { manager->writeEntry(large); }), L"<nothing thrown>");
    }
    EXPECT_EQ(fileNames(folder.path()), std::vector<std::string>{"B_0001.zelb"});
    // The result file must not have grown either, as a reference would point to a data file that
    // has been removed.
    EXPECT_EQ(std::filesystem::file_size(path("B_0001.zelb")), before);
}

}  // namespace
