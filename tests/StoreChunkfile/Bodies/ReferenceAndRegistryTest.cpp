// Bricklets in data files of their own, data-file names, and the registry of writer factories.
#include "Support/GoldenChunkImages.h"
#include "WriterTestSupport.h"

#include "Store/Chunkfile/Bodies/DSPFChunkBrickletRefWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkBrickletWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkCCSWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkExpStructWriter.h"
#include "Store/Chunkfile/Bodies/DSPFChunkExperimentWriters.h"
#include "Store/Chunkfile/Bodies/DSPFChunkParameterWriters.h"
#include "Store/Chunkfile/Bodies/DSPFSmallChunkWriters.h"
#include "Store/Chunkfile/Bodies/DataFileName.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TestChunks.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using BodyTest::toHex;
using WriterTest::WrittenChunk;

// The expected names show the pattern: base name, two hyphens, run, underscore, cycle, dot,
// channel, then _zelb. Of a channel such as Z.Forward only the part before the dot is kept, and
// the postfix found for it, if there is one, is put straight behind. Slashes and backslashes
// become underscores in the channel and in the postfix alike, so a\b.c with the postfix /p ends as
// a_b_p.
TEST(DataFileNameTest, NamesFromBaseNameRunCycleAndChannel)
{
    struct Case {
        const wchar_t* channel;
        std::map<Base::String, Base::String> postfixes;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"I(V)", {}, L"run--3_12.I(V)_zelb"},
        {L"Z.Forward", {{L"Z.Forward", L"x"}}, L"run--3_12.Zx_zelb"},
        // The postfix belongs to the whole channel name, not to the part before the dot.
        {L"Z.Forward", {{L"Z", L"x"}}, L"run--3_12.Z_zelb"},
        // A channel name never leads out of the folder.
        {L"dI/dV", {}, L"run--3_12.dI_dV_zelb"},
        {L"a\\b.c", {{L"a\\b.c", L"/p"}}, L"run--3_12.a_b_p_zelb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store::makeBrickletDataFileName(L"run", 3, 12, c.channel, c.postfixes), Base::String(c.expected));
    }
    // Run 0 is written like any other number, and neither number is padded to a fixed width.
    EXPECT_EQ(Store::makeBrickletDataFileName(L"B", 0, 7, L"I", {}), Base::String(L"B--0_7.I_zelb"));
}

// A bricklet with three items of channel I(V), run 3, cycle 12.
TestChunks::TypedBricklet<int32_t> makeBricklet()
{
    // The block size 0 makes the chunk hand out its whole array at each request.
    TestChunks::TypedBricklet<int32_t> bricklet({-1, 65535, 5}, 0);
    bricklet.m_channelName = L"I(V)";
    bricklet.m_runCount = 3;
    bricklet.m_cycleCount = 12;
    // From here on the values have to agree with Golden::bricklet(), because the data file is
    // compared with that image byte for byte. Channel name, run and cycle above also decide the
    // name of the data file.
    bricklet.m_channelDataID = 1;
    bricklet.m_sequenceNumber = 3;
    bricklet.m_startIndex = 10;
    bricklet.m_maxNumberOfData = 3;
    bricklet.m_numberOfData = 3;
    // Each entry is a start and a count: two items from 0 and one from 2, which together cover the
    // three items.
    bricklet.m_domains = {{0, 2}, {2, 1}};
    return bricklet;
}

TEST(BrickletReferenceTest, DataFileFirstThenTheReference)
{
    TemporaryFolder folder;
    TestChunks::TypedBricklet<int32_t> bricklet = makeBricklet();
    TestChunks::BrickletReference reference;
    // The reference keeps a plain pointer to the bricklet, so the bricklet is declared first and
    // outlives it.
    reference.m_bricklet = &bricklet;
    reference.m_baseName = L"run";
    reference.m_directory = Base::String(folder.path().string(), false);
    // This single write yields both results checked below: the reference chunk in the result file
    // and a data file of its own in the folder.
    const WrittenChunk written(reference);
    EXPECT_TRUE(written.getResult());
    // The reference holds the name only, never bricklet data.
    EXPECT_EQ(toHex(written.getBytes()), toHex(Golden::brickletReference()));
    // The data file: the file header and the bricklet's chunk, nothing else.
    EXPECT_EQ(toHex(readTextFile(folder.file("run--3_12.I(V)_zelb"))), toHex("TAVOZELB0101" + Golden::bricklet()));
}

TEST(BrickletReferenceTest, PostfixOfTheWholeChannelName)
{
    TemporaryFolder folder;
    TestChunks::TypedBricklet<int32_t> bricklet = makeBricklet();
    bricklet.m_channelName = L"Z.Forward";
    TestChunks::BrickletReference reference;
    reference.m_bricklet = &bricklet;
    reference.m_baseName = L"run";
    reference.m_directory = Base::String(folder.path().string(), false);
    reference.m_postfixes = {{L"Z.Forward", L"x"}};
    // No output file is needed here, since name and path can be asked for without writing. The
    // second argument says that the writer does not own the reference, which is a local object and
    // must not be deleted.
    Store::DSPFChunkBrickletRefWriter writer(&reference, false, nullptr);
    EXPECT_EQ(writer.getDataFileName(), Base::String(L"run--3_12.Zx_zelb"));
    EXPECT_EQ(writer.getDataFilePath(), reference.m_directory + L"/run--3_12.Zx_zelb");
}

TEST(BrickletReferenceTest, DataFileThatCannotBeMadeLeavesTheResultFileAlone)
{
    TemporaryFolder folder;
    TestChunks::TypedBricklet<int32_t> bricklet = makeBricklet();
    TestChunks::BrickletReference reference;
    reference.m_bricklet = &bricklet;
    reference.m_baseName = L"run";
    // The folder "missing" is never created, so the data file inside it cannot be opened.
    reference.m_directory = Base::String(folder.file("missing"), false);
    const std::string resultPath = folder.file("out_0001.zelb");
    // Declared outside the block because the result file is read only after the writer and the
    // output file have gone out of scope.
    std::wstring message;
    {
        Store::DSPFResultOutFile out(Base::String(resultPath, false), 1 << 20);
        Store::DSPFChunkBrickletRefWriter writer(&reference, false, &out);
        // The exception has to come before any byte of the reference chunk is written; otherwise
        // the result file would name a data file that does not exist.
        message = thrownMessage<Store::ResultStoreException>([&] { writer.writeChunk(); });
    }
    EXPECT_EQ(Base::String(message).getString(false),
              "Unable to create result file >" + folder.file("missing") + "/run--3_12.I(V)_zelb<");
    // These 12 characters are the file header, which is there before the first chunk.
    EXPECT_EQ(readTextFile(resultPath), "TAVOZELB0101");
}

TEST(BrickletReferenceTest, ReferenceWithoutBrickletIsRefused)
{
    TestChunks::BrickletReference reference;
    reference.m_baseName = L"run";
    // Making the writer succeeds even without a bricklet. The refusal comes from writeChunk(), as
    // an exception, although there is no output file either.
    Store::DSPFChunkBrickletRefWriter writer(&reference, false, nullptr);
    EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { writer.writeChunk(); }),
              L"Bricklet reference writer: the reference names no bricklet");
}

// A chunk of a kind's number whose object is of no kind's class.
struct ForeignChunk : Store::BaseChunk {
    // The kind goes to the base class, so the registry finds a factory by it, while the object
    // itself is not of the class that factory works with.
    ForeignChunk(Store::ChunkKinds::KindOfChunk kind, bool& destroyed)
        : BaseChunk(kind, Store::ChunkCreationCause::cause_Mandatory), m_destroyed(destroyed)
    {
    }
    // The destructor reports through the caller's flag, which therefore has to be declared before
    // the chunk.
    ~ForeignChunk() override { m_destroyed = true; }
    bool& m_destroyed;
};

template <typename Writer> bool isWriter(const std::unique_ptr<Store::DSPFBaseChunkWriter>& writer)
{
    // The cast gives null for a writer of another class and for a null writer, so both count as a
    // mismatch.
    return dynamic_cast<const Writer*>(writer.get()) != nullptr;
}

TEST(WriterFactoryTest, RegistryMakesTheWriterOfEachKind)
{
    // A newly made manager already knows the factories used below; the test adds none.
    Store::DSPFChunkWriterFactoryManager factories;
    TestChunks::Experiment experiment;
    TestChunks::ExpStruct structure;
    TestChunks::CCS ccs;
    TestChunks::EEParams parameters;
    TestChunks::Bricklet bricklet;
    TestChunks::BrickletReference reference;
    TestChunks::ExpStructMod modification;
    TestChunks::EEParamMod change;
    TestChunks::Incident incident(Store::ChunkIncidentCause::inct_ExperimentPaused);
    TestChunks::Chain chain(2, L"B_0002.zelb");
    TestChunks::FileSeq sequence(1);
    TestChunks::EOED end;
    // The chunks are locals and are passed as not owned, so the temporary writer leaves them alone
    // when it is destroyed at the end of the statement.
    EXPECT_TRUE(isWriter<Store::DSPFChunkExperimentWriter>(factories.createWriter(experiment, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkExpStructWriter>(factories.createWriter(structure, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkCCSWriter>(factories.createWriter(ccs, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkEEParamsWriter>(factories.createWriter(parameters, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkBrickletWriter>(factories.createWriter(bricklet, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkBrickletRefWriter>(factories.createWriter(reference, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkExpStructModWriter>(factories.createWriter(modification, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkEEParamModWriter>(factories.createWriter(change, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkIncidentWriter>(factories.createWriter(incident, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkChainWriter>(factories.createWriter(chain, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkFileSeqWriter>(factories.createWriter(sequence, false, nullptr)));
    EXPECT_TRUE(isWriter<Store::DSPFChunkEOEDWriter>(factories.createWriter(end, false, nullptr)));
}

TEST(WriterFactoryTest, ChunksNoFactoryFits)
{
    Store::DSPFChunkWriterFactoryManager factories;
    {
        SCOPED_TRACE("a chunk that says EXPD but is no experiment chunk, owned: deleted");
        bool destroyed = false;
        // Allocated with new because ownership is handed over: createWriter() deletes the chunk
        // although it returns no writer, and the test must not delete it again.
        auto* chunk = new ForeignChunk(Store::ChunkKinds::chnk_Experiment, destroyed);
        EXPECT_EQ(factories.createWriter(*chunk, true, nullptr), nullptr);
        EXPECT_TRUE(destroyed);
    }
    {
        SCOPED_TRACE("the same, not owned: left alone");
        bool destroyed = false;
        ForeignChunk chunk(Store::ChunkKinds::chnk_Experiment, destroyed);
        EXPECT_EQ(factories.createWriter(chunk, false, nullptr), nullptr);
        EXPECT_FALSE(destroyed);
    }
    {
        SCOPED_TRACE("a kind without a factory: left alone even when owned");
        bool destroyed = false;
        // A local object is passed as owned here on purpose. That works only because a kind
        // without a factory leaves the chunk with its caller; a delete on this path would hit an
        // object on the stack.
        ForeignChunk chunk(Store::ChunkKinds::chnk_Unknown, destroyed);
        EXPECT_EQ(factories.createWriter(chunk, true, nullptr), nullptr);
        EXPECT_FALSE(destroyed);
    }
}

// Counts its living instances in an integer of the test, which shows when the manager destroys a
// factory. Its createWriter() is only there because the base class asks for it.
struct CountingFactory : Store::BaseDSPFChunkWriterFactory {
    explicit CountingFactory(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountingFactory() override { --m_alive; }
    std::unique_ptr<Store::DSPFBaseChunkWriter> createWriter(Store::BaseChunk&, bool,
                                                             Store::DSPFResultOutFile*) const override
    {
        return nullptr;
    }
    int& m_alive;
};

TEST(WriterFactoryTest, SecondFactoryOfAKindReplacesTheFirst)
{
    LogCapture capture;
    // The message about the replacement is captured at Info level, so the trace has to be opened
    // that far first.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    int alive = 0;
    {
        // The manager lives in a block of its own, so that the count after it shows whether the
        // remaining factory was destroyed too.
        Store::DSPFChunkWriterFactoryManager factories;
        factories.addFactory(Store::ChunkKinds::chnk_Magic, std::make_unique<CountingFactory>(alive));
        // For a moment two factories are alive; replacing the first brings the count back to 1.
        factories.addFactory(Store::ChunkKinds::chnk_Magic, std::make_unique<CountingFactory>(alive));
        // A null factory changes nothing: the one registered before stays alive, and no second
        // "readd" line is logged.
        factories.addFactory(Store::ChunkKinds::chnk_Magic, nullptr);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    std::vector<std::string> replaced;
    for (const std::string& line : capture.getTraceMessages(Base::Info)) {
        // Other lines at this level are skipped, so the test depends on the replacement messages
        // alone.
        if (line.find("readd") != std::string::npos) {
            replaced.push_back(line);
        }
    }
    EXPECT_THAT(replaced,
                ::testing::ElementsAre("Store (Result) : DSPFChunkWriterFactoryManager: readd "
                                       "DSPFChunkWriterFactory for kind: chnk_Magic"));
}

}  // namespace
