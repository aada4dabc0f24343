// The chunks that the writer manager makes itself, filled from the program, the user and the
// experiment description.
#include "TestExperiment.h"
#include "WritingTestSupport.h"

#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"
#include "Store/Chunkfile/Bodies/ExperimentBodyLayouts.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"

#include "Base/Names/UserManager.h"
#include "Base/Values/Integer.h"
#include "Store/Chunkfile/Model/ChunkClock.h"
#include "Store/Chunkfile/Writing/RealChunks.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Support/WriterTestChunks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

TEST(RealChunksTest, MetaNamesProgramUserAndAccount)
{
    // The chunk clock is shared by the whole process and stays pinned to 1325376000 (2012-01-01
    // 00:00:00 UTC) until releaseChunkClock at the end of the test, so both meta chunks are built
    // against a known time.
    Store::setFixedChunkClockTime(1325376000);
    {
        // Built while nobody is logged in: the user name is then an empty text, whereas the
        // account name still comes from the UserManager.
        Store::RealChunkMeta nobody;
        EXPECT_EQ(nobody.getFileCreatorName(), L"WritingTests");
        EXPECT_EQ(nobody.getFileCreatorVersion(), L"2.5");
        EXPECT_EQ(nobody.getFileUserName(), L"");
        EXPECT_EQ(nobody.getFileAccountName(), Base::UserManager::getInstance().getUserAccountName());
        EXPECT_EQ(nobody.getTimeStamp(), 1325376000);
        EXPECT_EQ(nobody.getKeyLength(), 0);
        EXPECT_EQ(nobody.getChunkCreationCause(), Store::ChunkCreationCause::cause_Mandatory);
    }
    // The chunk has to be built between login and logout. Its user name is still anna after the
    // logout, so it was taken at construction and is not looked up when asked for. Logging out
    // also keeps anna from leaking into later tests.
    Base::UserManager::getInstance().login(L"anna", L"");
    Store::RealChunkMeta anna;
    Base::UserManager::getInstance().logout();
    EXPECT_EQ(anna.getFileUserName(), L"anna");
    Store::releaseChunkClock();
}

// A recording standing for another program version names that version; an empty one keeps the
// program's own, and the product name stays the program's either way.
TEST(RealChunksTest, MetaTakesAGivenCreatorVersion)
{
    EXPECT_EQ(Store::RealChunkMeta(L"2.0.0").getFileCreatorVersion(), L"2.0.0");
    EXPECT_EQ(Store::RealChunkMeta(L"2.0.0").getFileCreatorName(), L"WritingTests");
    EXPECT_EQ(Store::RealChunkMeta(Base::String()).getFileCreatorVersion(), L"2.5");

    // A fresh information carries no creator version. That empty text is the value for which
    // RealChunkMeta falls back to the program's own version.
    Store::ResultFileInformation information(L"P", L"E");
    EXPECT_TRUE(information.getCreatorVersion().empty());
    information.setCreatorVersion(L"3.1");
    // The constructors that take the other settings take this one too.
    EXPECT_EQ(Store::ResultFileInformation(L"Q", L"F", information).getCreatorVersion(), L"3.1");
    EXPECT_EQ(Store::ResultFileInformation(L"Q", L"F", L"S", L"D", information).getCreatorVersion(), L"3.1");
}

TEST(RealChunksTest, ExperimentKeepsFourTextsOfTheExperimentAndThreeOfTheProject)
{
    // The chunk gets plain addresses, so both objects are declared before it and outlive it.
    WritingTest::Experiment experiment;
    WritingTest::Project project;
    Store::RealChunkExperiment chunk(&experiment, &project);
    EXPECT_EQ(chunk.getExperimentName(), L"Exp");
    EXPECT_EQ(chunk.getExperimentVersion(), L"2.0");
    EXPECT_EQ(chunk.getDescription(), L"The test experiment");
    EXPECT_EQ(chunk.getExperimentPath(), L"/x/Exp.expd");
    EXPECT_EQ(chunk.getProjectName(), L"Proj");
    EXPECT_EQ(chunk.getProjectVersion(), L"3");
    EXPECT_EQ(chunk.getProjectPath(), L"/p/Proj.kprj");
    // Both pointers may be null; the experiment name then reads as an empty text.
    Store::RealChunkExperiment empty(nullptr, nullptr);
    EXPECT_EQ(empty.getExperimentName(), L"");
}

TEST(RealChunksTest, StructuresDepthFirstWithTheTextsOfTheFirst)
{
    WritingTest::Structure a(L"A"), a1(L"A1"), a11(L"A11"), a2(L"A2"), b(L"B");
    // The walk takes a structure, then its whole subtree, then the next sibling: A, A1, A11, back
    // to A (already taken, so skipped), A2, and last B from the experiment's own list. Without the
    // check for structures already taken, the link from A1 to A would never let the walk end.
    a.m_children = {&a1, &a2};
    a1.m_children = {&a11, &a};  // leads back up: taken once
    WritingTest::Experiment experiment;
    experiment.m_structures = {&a, &b};
    Store::RealChunkExpStruct chunk(&experiment);
    // Name, version and description come from the head of the list, A; nothing of B shows up in
    // them.
    EXPECT_EQ(chunk.getName(), L"A");
    EXPECT_EQ(chunk.getVersion(), L"v-A");
    EXPECT_EQ(chunk.getDescription(), L"d-A");
    std::vector<Base::String> order;
    for (const Store::ExperimentStructure* structure : chunk.getExperimentStructures()) {
        // The cast holds because the experiment was filled with WritingTest::Structure objects and
        // nothing else; m_name is read through that type.
        order.push_back(static_cast<const WritingTest::Structure*>(structure)->m_name);
    }
    EXPECT_EQ(order, (std::vector<Base::String>{L"A", L"A1", L"A11", L"A2", L"B"}));

    // No structure: empty texts.
    WritingTest::Experiment bare;
    Store::RealChunkExpStruct none(&bare);
    EXPECT_EQ(none.getName(), L"");
    EXPECT_TRUE(none.getExperimentStructures().empty());
}

// Written and read back: every structure's instances and connections.
TEST(RealChunksTest, StructureChunkCarriesEveryStructure)
{
    WritingTest::Structure top(L"Top"), sub(L"Sub");
    top.m_children = {&sub};
    top.addNewExperimentElementInstance(L"A", L"Amplifier", L"")->setDeploymentParameter(L"Gain", L"10");
    sub.addNewExperimentElementInstance(L"D", L"Detector", L"");
    // Both connections start at A.out but belong to different structures. They must come back as
    // two entries, so sources of the same name are not merged across structures.
    top.addNewConnection(L"A", L"out", L"D", L"in", L"");
    // Sub has no instance A or X of its own. The connection is expected in the body all the same,
    // so names are written as given and not checked against the instances.
    sub.addNewConnection(L"A", L"out", L"X", L"in", L"");
    WritingTest::Experiment experiment;
    experiment.m_structures = {&top};
    Store::RealChunkExpStruct chunk(&experiment);
    WritingTest::Written written(chunk);
    ASSERT_TRUE(written.result);

    TemporaryFolder folder;
    // The chunk's bytes alone are not a readable file. The twelve characters in front are the head
    // with which a result file starts, and open() needs them.
    writeTextFile(folder.file("x.zelb"), "TAVOZELB0101" + written.bytes);
    Store::DSPFResultInFile file(Base::String(folder.file("x.zelb"), false));
    ASSERT_TRUE(file.open());
    // Moves on to where the body starts; the decoder is then limited to exactly the body's length.
    ASSERT_TRUE(file.step(16));
    Store::DSPFBodyDecoder decoder(file, static_cast<int64_t>(written.body.size()));
    Store::ExpStructBody body;
    ASSERT_TRUE(Store::ExpStructBodyLayout::decode(decoder, body, 1));
    EXPECT_EQ(body.name, L"Top");
    // The body has one flat list for the whole tree, in structure order: A from Top at index 0, D
    // from Sub at index 1. The size is asserted first because the indexing below would otherwise
    // run past the end.
    ASSERT_EQ(body.instances.size(), 2u);
    EXPECT_EQ(body.instances[0].name, L"A");
    EXPECT_EQ(body.instances[0].deploymentParameters,
              (std::vector<std::pair<Base::String, Base::String>>{{L"Gain", L"10"}}));
    EXPECT_EQ(body.instances[1].elementType, L"Detector");
    // One entry per source of each structure, with all of its targets.
    ASSERT_EQ(body.connections.size(), 2u);
    EXPECT_EQ(body.connections[0].instanceName, L"A");
    ASSERT_EQ(body.connections[0].targets.size(), 1u);
    EXPECT_EQ(body.connections[0].targets[0].instanceName, L"D");
    ASSERT_EQ(body.connections[1].targets.size(), 1u);
    EXPECT_EQ(body.connections[1].targets[0].instanceName, L"X");
}

TEST(RealChunksTest, ParametersOfTheCurrentSetWithArrayElementsThatHaveValues)
{
    WritingTest::Experiment experiment;
    // A reference, so that the values land in the experiment's own set and not in a copy.
    WritingTest::Parameters& parameters = experiment.m_parameters;
    parameters.add(L"Current", L"Amp", L"Offset", std::make_unique<Base::Double>(0.5));
    // Three elements are declared but values follow just for 0 and 2, so Gain.1 must be missing
    // from the directory.
    parameters.addArray(L"Current", L"Amp", L"Gain", 3);
    parameters.add(L"Current", L"Amp", L"Gain.0", std::make_unique<Base::Integer>(4), false);
    parameters.add(L"Current", L"Amp", L"Gain.2", std::make_unique<Base::Double>(2.5), false);
    // Declared with length 0, yet a value for element 0 follows. The directory is expected to list
    // Empty.0, so the existing value counts here and not the declared length.
    parameters.addArray(L"Current", L"Amp", L"Empty", 0);
    parameters.add(L"Current", L"Amp", L"Empty.0", std::make_unique<Base::Integer>(9), false);
    parameters.add(L"Current", L"Detector", L"Voltage", std::make_unique<Base::Double>(2400.0));
    // Belongs to a set that is not the current one: it must appear neither in the directory nor in
    // a lookup by name, although Amp itself is known.
    parameters.add(L"Other", L"Amp", L"Ignored", std::make_unique<Base::Double>(1.0));

    Store::RealChunkEEParams chunk(&experiment);
    const Store::ChunkEEParams::ParameterDirectory directory = chunk.getParameterDirectory();
    // Instances by name; within one the order of the set's collection (by parameter name).
    EXPECT_THAT(
        directory,
        ElementsAre(Pair(Base::String(L"Amp"),
                         ElementsAre(Pair(Base::String(L"Empty.0"), Base::ValueInteger),
                                     Pair(Base::String(L"Gain.0"), Base::ValueInteger),
                                     Pair(Base::String(L"Gain.2"), Base::ValueDouble),
                                     Pair(Base::String(L"Offset"), Base::ValueDouble))),
                    Pair(Base::String(L"Detector"), ElementsAre(Pair(Base::String(L"Voltage"), Base::ValueDouble)))));
    // Asserted, because the next line dereferences the result and a lookup without a match returns
    // null.
    ASSERT_NE(chunk.getParameterValue(L"Amp", L"Gain.2"), nullptr);
    EXPECT_EQ(chunk.getParameterValue(L"Amp", L"Gain.2")->toDouble(), 2.5);
    EXPECT_EQ(chunk.getParameterValue(L"Amp", L"Ignored"), nullptr);
    EXPECT_EQ(chunk.getParameterUnit(L"Amp", L"Offset"), L"Amp.Offset unit");

    // Without an experiment the chunk is still usable: an empty directory, and null for a value
    // that the filled chunk did have.
    Store::RealChunkEEParams none(nullptr);
    EXPECT_TRUE(none.getParameterDirectory().empty());
    EXPECT_EQ(none.getParameterValue(L"Amp", L"Offset"), nullptr);
}

TEST(RealChunksTest, SmallChunksKeepWhatTheyAreGiven)
{
    Store::RealChunkFileSeq sequence(7);
    EXPECT_EQ(sequence.getSequenceNumber(), 7);
    Store::RealChunkChain chain({8, L"B_0008.zelb"});
    EXPECT_EQ(chain.getSequenceNumber(), 8);
    EXPECT_EQ(chain.getFileName(), L"B_0008.zelb");
    EXPECT_EQ(chain.getChunkCreationCause(), Store::ChunkCreationCause::cause_Mandatory);
    WriterTest::Bricklet bricklet(L"Z", {1, 2});
    Store::RealChunkBrickletReference reference(bricklet, L"B", L"/r", {{L"Z", L"x"}}, 4096);
    // The addresses are compared, not the contents: the reference chunk points to the caller's
    // bricklet, which therefore has to outlive it.
    EXPECT_EQ(reference.getBricklet(), &bricklet);
    EXPECT_EQ(reference.getBaseName(), L"B");
    EXPECT_EQ(reference.getDirectory(), L"/r");
    EXPECT_EQ(reference.getMaxFileLength(), 4096u);
    // at() throws for a missing key, so a lost entry fails the test instead of being added
    // silently.
    EXPECT_EQ(reference.getFileTypePostfixes().at(L"Z"), L"x");
}

}  // namespace
