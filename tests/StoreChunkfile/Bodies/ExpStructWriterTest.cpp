// The experiment-structure writer: instances and connections of every structure of the chunk, one
// source entry per distinct source with all its targets.
#include "Support/GoldenChunkImages.h"
#include "WriterTestSupport.h"

#include "Store/Chunkfile/Bodies/DSPFChunkExpStructWriter.h"

#include "Support/TestChunks.h"

#include <gtest/gtest.h>

namespace {

using BodyTest::toHex;
using WriterTest::WrittenChunk;

// Reads the written bytes as a stream at level 1. A failed read is reported but does not stop the
// caller, so tests check the sizes of the lists before they index into them.
Store::ExpStructBody readBack(const WrittenChunk& written)
{
    Store::ExpStructBody body;
    EXPECT_TRUE(BodyTest::readChunk<Store::ExpStructBodyLayout>(written.getBytes(), false, 1, body));
    return body;
}

TEST(ExpStructWriterTest, SourceWithTwoTargetsIsOneEntry)
{
    TestChunks::ExpStruct chunk;
    chunk.m_name = L"S";
    chunk.m_version = L"1";
    chunk.m_structures.push_back(std::make_unique<TestChunks::Structure>());
    TestChunks::Structure& structure = *chunk.m_structures[0];
    structure.addNewExperimentElementInstance(L"A", L"T", L"")->setDeploymentParameter(L"p", L"v");
    // Both connections leave A by the same port, so the image holds one source entry with the
    // targets B and C.
    structure.addNewConnection(L"A", L"out", L"B", L"in", L"");
    structure.addNewConnection(L"A", L"out", L"C", L"in", L"");
    const WrittenChunk written(chunk);
    EXPECT_TRUE(written.getResult());
    EXPECT_EQ(toHex(written.getBytes()), toHex(Golden::expStruct()));
}

TEST(ExpStructWriterTest, InstancesAndConnectionsOfEveryStructure)
{
    TestChunks::ExpStruct chunk;
    chunk.m_name = L"Structure";
    chunk.m_description = L"\u00C4nderung \U0001F600";
    // The names carry the structure's count and the index, E20 and E21, then E30 to E32, so the
    // order of the instances read back shows which structure each came from.
    for (int count : {2, 3}) {
        chunk.m_structures.push_back(std::make_unique<TestChunks::Structure>());
        for (int i = 0; i < count; ++i) {
            chunk.m_structures.back()->addNewExperimentElementInstance(
                Base::String(L"E") + Base::String(std::to_wstring(count * 10 + i)), L"Type", i == 0 ? L"Cat" : L"");
        }
    }
    TestChunks::Structure& first = *chunk.m_structures[0];
    first.m_instances[1]->setDeploymentParameter(L"x", L"1");
    first.m_instances[1]->setDeploymentParameter(L"y", L"2");
    first.addNewConnection(L"E20", L"out", L"E21", L"in", L"red");
    // The same instance as in the connection before but another port text, which makes it a source
    // of its own.
    first.addNewConnection(L"E20", L"out.x", L"E21", L"in.y", L"");
    // Uses the source E20, out of the first structure again. It still becomes a separate entry,
    // because sources are gathered for each structure by itself; merged, there would be two
    // entries and not three.
    chunk.m_structures[1]->addNewConnection(L"E20", L"out", L"E30", L"in", L"");
    const WrittenChunk written(chunk);
    // The length in the header counts the body alone, without the header's 16 bytes.
    EXPECT_EQ(written.getHeaderLength(), static_cast<int32_t>(written.getBytes().size()) - 16);
    const Store::ExpStructBody body = readBack(written);
    EXPECT_EQ(body.description, chunk.m_description);
    ASSERT_EQ(body.instances.size(), 5u);
    const wchar_t* names[] = {L"E20", L"E21", L"E30", L"E31", L"E32"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(body.instances[i].name, Base::String(names[i]));
    }
    EXPECT_EQ(body.instances[0].catalogName, Base::String(L"Cat"));
    EXPECT_EQ(body.instances[1].deploymentParameters,
              (std::vector<std::pair<Base::String, Base::String>>{{L"x", L"1"}, {L"y", L"2"}}));
    // A source entry per structure and distinct source, in ascending order of the source text.
    ASSERT_EQ(body.connections.size(), 3u);
    EXPECT_EQ(body.connections[0].portName, Base::String(L"out"));
    ASSERT_EQ(body.connections[0].targets.size(), 1u);
    // The connection's last argument, red, comes back in brackets behind the target's port name.
    EXPECT_EQ(body.connections[0].targets[0].portName, Base::String(L"in[red]"));
    EXPECT_EQ(body.connections[1].portName, Base::String(L"out.x"));
    EXPECT_EQ(body.connections[1].targets[0].portName, Base::String(L"in.y"));
    EXPECT_EQ(body.connections[2].targets[0].instanceName, Base::String(L"E30"));
}

TEST(ExpStructWriterTest, EmptyStructureList)
{
    // With no structures at all, both lists are still written, each as a part whose 4 bytes are a
    // count of zero. The body is 4 + (8 + 12) + 2 * (8 + 4) = 48 bytes long.
    TestChunks::ExpStruct chunk;
    const WrittenChunk written(chunk);
    // Signature, the general part of three empty Strings, then instances and connections of length 4.
    EXPECT_EQ(toHex(written.getBytes().substr(16)),
              "00 00 00 00 4C 4E 45 47 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "54 53 4E 49 04 00 00 00 00 00 00 00 53 58 4E 43 04 00 00 00 00 00 00 00");
}

}  // namespace
