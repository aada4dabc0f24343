// Acceptance, order and bookkeeping of the chunk manager, driven from one thread: the chunks are
// taken out as the writer thread would take them.
#include "RecordingWriter.h"

#include "Store/Chunkfile/Model/ChunkBrickletReference.h"
#include "Store/Chunkfile/Model/ControlChunkIncident.h"
#include "Store/Chunkfile/Model/DataSaveChunkIncident.h"
#include "Store/Chunkfile/Model/DefaultChunkEOED.h"
#include "Support/LoggedTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Store::ChunkCreationCause;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The same line is logged for each kind of refusal, be it a channel that is not listed, a bricklet
// without data or storing that is switched off, so the log does not tell the reasons apart.
const std::string refusedBricklet =
    "Info: Store (Result) : Chunk acquisition is disabled for mandatory chunks: will not add chunk chnk_Bricklet";

// Makes a bricklet with the given number of equal data items. Only the number matters to the
// manager's rules, where 0 stands for a bricklet without data.
std::unique_ptr<Store::BaseChunk> bricklet(const wchar_t* channel, int items,
                                           ChunkCreationCause::Kind cause = ChunkCreationCause::cause_Mandatory)
{
    return std::make_unique<WriterTest::Bricklet>(channel, std::vector<int32_t>(static_cast<size_t>(items), 7), cause);
}

// Shared by the tests below: it captures the log and checks at the end that no chunk was leaked.
class ChunkManagerTest : public ::testing::Test {
protected:
    void SetUp() override { capture.setLevel(Base::Errlog, L"Store", Base::Info); }
    // Runs after the test body has ended and its local manager is gone, so a chunk that is still
    // counted here was neither taken out nor deleted by its owner.
    void TearDown() override { EXPECT_EQ(WriterTest::liveChunks().load(), 0); }

    LogCapture capture;
};

// The acceptance rules of bricklets: whitelist flags, automatic storing and creation cause. Each
// row runs on a fresh manager: its steps, then the bricklet handed in.
TEST_F(ChunkManagerTest, BrickletAcceptanceTable)
{
    // One case of the table. An empty before leaves the manager as constructed, and logged has to
    // match all lines of the row, those of the preparing steps included.
    struct Row {
        const char* name;
        std::function<void(RecordingWriter&)> before;
        const wchar_t* channel;
        int items;
        ChunkCreationCause::Kind cause;
        bool queued;
        bool onWhitelistAfter;
        std::vector<std::string> logged;
    };
    // The second argument selects the flag: true lists the channel for good, false for a single
    // bricklet. A channel can carry both at once.
    const auto standing = [](RecordingWriter& m) { m.addChannelToWhitelist(L"Z", true); };
    const auto oneShot = [](RecordingWriter& m) { m.addChannelToWhitelist(L"Z", false); };
    const auto storingOff = [](RecordingWriter& m) { m.disableMandatoryChunkAquisition(); };
    const std::string disabled =
        "Info: Store (Result) : Chunk manager has disabled automatic storing (inct_DataSaveDisabled)";
    const std::string enabled =
        "Info: Store (Result) : Chunk manager has enabled automatic storing (inct_DataSaveEnabled)";
    const Row rows[] = {
        {"not on the whitelist",
         nullptr,
         L"Z",
         5,
         ChunkCreationCause::cause_Mandatory,
         false,
         false,
         {refusedBricklet}},
        {"not on the whitelist, made by the user",
         nullptr,
         L"Z",
         5,
         ChunkCreationCause::cause_UserInitiated,
         true,
         false,
         {}},
        {"standing channel", standing, L"Z", 5, ChunkCreationCause::cause_Mandatory, true, true, {}},
        {"other channel than the listed one",
         standing,
         L"Y",
         5,
         ChunkCreationCause::cause_Mandatory,
         false,
         true,
         {refusedBricklet}},
        {"no data items", standing, L"Z", 0, ChunkCreationCause::cause_Mandatory, false, true, {refusedBricklet}},
        {"no data items, made by the user", standing, L"Z", 0, ChunkCreationCause::cause_UserInitiated, true, true, {}},
        {"one-shot channel with storing off: stored once, then off the list",
         [&](RecordingWriter& m) {
             // The one-shot flag wins over storing that is switched off. The bricklet is queued
             // without a refusal, and using up the flag takes the channel off the list.
             oneShot(m);
             storingOff(m);
         },
         L"Z",
         5,
         ChunkCreationCause::cause_Mandatory,
         true,
         false,
         {disabled}},
        {"standing and one-shot: the one-shot flag is used up, the channel stays",
         [&](RecordingWriter& m) {
             // Only the one-shot flag is consumed by the bricklet, so the channel is still listed
             // through its standing flag.
             standing(m);
             oneShot(m);
         },
         L"Z",
         5,
         ChunkCreationCause::cause_Mandatory,
         true,
         true,
         {}},
        {"standing channel with storing off",
         [&](RecordingWriter& m) {
             // A standing entry alone does not get past storing that is switched off, unlike the
             // one-shot flag. The channel nevertheless stays listed.
             standing(m);
             storingOff(m);
         },
         L"Z",
         5,
         ChunkCreationCause::cause_Mandatory,
         false,
         true,
         {disabled, refusedBricklet}},
        {"standing channel, storing off and on again",
         [&](RecordingWriter& m) {
             // Switching off leaves the whitelist untouched, so the channel is stored again as
             // soon as storing is back on, without being added anew.
             standing(m);
             storingOff(m);
             m.enableMandatoryChunkAquisition();
         },
         L"Z",
         5,
         ChunkCreationCause::cause_Mandatory,
         true,
         true,
         {disabled, enabled}},
        {"one-shot flag removed again",
         [&](RecordingWriter& m) {
             standing(m);
             oneShot(m);
             // Each flag has to be removed by its own call. The first takes away the standing flag
             // and the second the one-shot flag, and only then is the channel off the list.
             m.removeChannelFromWhitelist(L"Z", true);
             m.removeChannelFromWhitelist(L"Z", false);
         },
         L"Z",
         5,
         ChunkCreationCause::cause_Mandatory,
         false,
         false,
         {refusedBricklet}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A capture for each row keeps the lines of the earlier rows out of the comparison.
        LogCapture rowCapture;
        RecordingWriter manager;
        if (row.before) {
            row.before(manager);
        }
        // Switching the storing on or off queues an incident chunk of its own, so the length is
        // taken after the preparing steps. With storing off it is already 1 here, and an accepted
        // bricklet makes it 2.
        const unsigned before = manager.getQueueLength();
        // The result is true for a refused bricklet as well. Only the queue length tells whether
        // it was accepted.
        EXPECT_TRUE(manager.addChunk(bricklet(row.channel, row.items, row.cause), false));
        EXPECT_EQ(manager.getQueueLength(), before + (row.queued ? 1u : 0u));
        // The question is about channel Z in each row, also in the one where the bricklet belongs
        // to Y.
        EXPECT_EQ(manager.isChannelOnWhitelist(L"Z"), row.onWhitelistAfter);
        EXPECT_EQ(LogTexts::errlogged(rowCapture), row.logged);
    }
}

TEST_F(ChunkManagerTest, OneShotChannelIsStoredOnlyOnce)
{
    RecordingWriter manager;
    manager.addChannelToWhitelist(L"Z", false);
    manager.disableMandatoryChunkAquisition();
    // The answer is true although storing is off, because the one-shot flag is still unused. The
    // first bricklet uses it up, and the answer then turns to false.
    EXPECT_TRUE(manager.willStoreChannel(L"Z"));
    manager.addChunk(bricklet(L"Z", 3), false);
    EXPECT_FALSE(manager.willStoreChannel(L"Z"));
    manager.addChunk(bricklet(L"Z", 3), false);
    // The incident and the first bricklet.
    EXPECT_EQ(manager.getQueueLength(), 2u);
}

TEST_F(ChunkManagerTest, BrickletReferencesOfProducersNeedTheUser)
{
    RecordingWriter manager;
    manager.addChannelToWhitelist(L"Z", true);
    // A reference is no bricklet: neither whitelist nor data count can let it in.
    class Reference : public Store::ChunkBrickletReference {
    public:
        // The mandatory cause is what gets the reference refused, even though storing is on and a
        // channel is listed.
        Reference() : Store::ChunkBrickletReference(ChunkCreationCause::cause_Mandatory) { }
        Store::ChunkBricklet* getBricklet() const override { return nullptr; }
        Base::String getBaseName() const override { return L"B"; }
        Base::String getDirectory() const override { return L"/tmp"; }
        uint64_t getMaxFileLength() const override { return 100; }
        std::map<Base::String, Base::String> getFileTypePostfixes() const override { return {}; }
    };
    manager.addChunk(std::make_unique<Reference>(), false);
    EXPECT_EQ(manager.getQueueLength(), 0u);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Info: Store (Result) : Chunk acquisition is disabled for mandatory chunks: will not add "
                            "chunk chnk_BrickletReference"));
}

TEST_F(ChunkManagerTest, EnablingWhileOnQueuesTheIncidentWithoutALine)
{
    RecordingWriter manager;
    // The state does not change, so no line is logged, but the incident is still queued and the
    // call still succeeds.
    EXPECT_TRUE(manager.enableMandatoryChunkAquisition());
    EXPECT_TRUE(manager.getMandatoryChunkAquisitionState());
    EXPECT_EQ(manager.getQueueLength(), 1u);
    EXPECT_THAT(LogTexts::errlogged(capture), IsEmpty());
    EXPECT_TRUE(manager.disableMandatoryChunkAquisition());
    EXPECT_FALSE(manager.getMandatoryChunkAquisitionState());
}

TEST_F(ChunkManagerTest, IncidentsCarryTheirCauses)
{
    RecordingWriter manager;
    manager.noteExperimentControlIncident(Store::ChunkManager::Paused);
    manager.noteExperimentControlIncident(Store::ChunkManager::Resumed);
    manager.noteExperimentControlIncident(Store::ChunkManager::Stopped);
    manager.noteExperimentControlIncident(Store::ChunkManager::Restarted);
    manager.noteScriptControlIncident(Store::ChunkManager::Activated);
    manager.noteScriptControlIncident(Store::ChunkManager::Deactivated);
    // The incidents leave the queue in the order in which they were noted, one for each call.
    EXPECT_EQ(
        labels(manager.drain()),
        (std::vector<std::wstring>{L"inct_ExperimentPaused", L"inct_ExperimentResumed", L"inct_ExperimentStopped",
                                   L"inct_ExperimentRestarted", L"inct_ScriptsActivated", L"inct_ScriptsDeactivated"}));
    // Made by the user; they report whatever cause they are made with.
    EXPECT_EQ(Store::ExperimentControlChunkIncident(4).getChunkCreationCause(),
              ChunkCreationCause::cause_UserInitiated);
    EXPECT_EQ(Store::ExperimentControlChunkIncident(4).getIncidentCause(), 4);
    EXPECT_EQ(Store::ScriptControlChunkIncident(7).getIncidentCause(), 7);
}

TEST_F(ChunkManagerTest, QueueKeepsTimeStampOrderAndEqualStampsInArrival)
{
    RecordingWriter manager;
    manager.addChunk(marker(L"a", 20), false);
    manager.addChunk(marker(L"b", 20), false);
    manager.addChunk(marker(L"c", 10), false);
    manager.addChunk(marker(L"d", 20), false);
    manager.addChunk(marker(L"e", 15), false);
    // The stamps arrive as 20, 20, 10, 20, 15. c with 10 and e with 15 move ahead, while a, b and
    // d share 20 and keep their order of arrival. A new chunk therefore has to go behind those
    // with an equal stamp, not in front of them.
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"c", L"e", L"a", L"b", L"d"}));
}

TEST_F(ChunkManagerTest, EndChunkWaitsForAnnouncementsAndIsTheLast)
{
    RecordingWriter manager;
    // Announces a chunk that will be delivered later. As long as the announcement is open, the end
    // chunk is held back.
    EXPECT_TRUE(manager.applyChunk(ChunkCreationCause::cause_Mandatory));
    EXPECT_TRUE(manager.setEnded());
    // Ending works once; a second call changes nothing and says so by returning false.
    EXPECT_FALSE(manager.setEnded());
    // Chunks are still accepted after the end was requested, because the end chunk is not out yet.
    // The false means that this chunk does not settle the announcement.
    manager.addChunk(marker(L"x"), false);
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"x"}));
    // The announced chunk arrives; only now the end chunk is due.
    manager.addChunk(marker(L"announced"), true);
    // The true in the delivery lowers the count from 1 to 0, so the end chunk becomes due and
    // comes out behind the delivered chunk.
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"announced", L"chnk_EOED"}));
    // After the end chunk nothing may follow, so the call returns false. This differs from a
    // refused bricklet, for which it returns true.
    EXPECT_FALSE(manager.addChunk(marker(L"late"), false));
}

TEST_F(ChunkManagerTest, DeliveryLowersTheCountAlsoForRefusedChunks)
{
    RecordingWriter manager;
    manager.applyChunk(ChunkCreationCause::cause_Mandatory);
    manager.applyChunk(ChunkCreationCause::cause_Mandatory);
    EXPECT_EQ(manager.getNumberOfAppliedChunks(), 2u);
    // The bricklet is refused for its channel, but the announcement counts as settled: 2 becomes
    // 1. If it stayed open, the end chunk would wait for a delivery that has already taken place.
    EXPECT_TRUE(manager.addChunk(bricklet(L"not listed", 3), true));
    EXPECT_EQ(manager.getNumberOfAppliedChunks(), 1u);
    // A null chunk settles an announcement too, so a producer that ends up with nothing to deliver
    // can still release the end chunk.
    EXPECT_TRUE(manager.addChunk(nullptr, true));
    EXPECT_EQ(manager.getNumberOfAppliedChunks(), 0u);
}

// A delivery or withdrawal without announcement leaves the count at 0 with a warning, so the end
// chunk is not held back by a count below zero.
TEST_F(ChunkManagerTest, AppliedCountStopsAtZero)
{
    RecordingWriter manager;
    // The chunk itself is queued as usual; only the lowering of the count is skipped, with a
    // warning.
    manager.addChunk(marker(L"unannounced"), true);
    manager.removeAppliedChunk();
    EXPECT_EQ(manager.getNumberOfAppliedChunks(), 0u);
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Warning: Store (Result) : ChunkManager: a chunk was delivered for an announcement that "
                            "was never made; the count of announced chunks stays 0",
                            "Warning: Store (Result) : ChunkManager: an announcement was withdrawn that was never "
                            "made; the count of announced chunks stays 0"));
    manager.setEnded();
    // The count is 0, so the end chunk is due at once and comes out right behind the marker.
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"unannounced", L"chnk_EOED"}));
}

TEST_F(ChunkManagerTest, AnnouncementsAreTraced)
{
    // A second capture is needed because the one of the fixture is set to the error log and not to
    // traces.
    LogCapture traces;
    traces.setLevel(Base::Trace, L"Store", Base::Info);
    RecordingWriter manager;
    manager.applyChunk(ChunkCreationCause::cause_UserInitiated);
    // Called only for the line it traces; its result is not used.
    manager.getNumberOfAppliedChunks();
    std::vector<std::string> lines;
    for (const std::string& line : LogTexts::traced(traces)) {
        // Other parts of the manager trace as well, so only the lines about announcements are kept
        // for the exact comparison.
        if (line.find("Applied") != std::string::npos || line.find("applyChunk") != std::string::npos) {
            lines.push_back(line);
        }
    }
    EXPECT_THAT(lines,
                ElementsAre("Info: Store (Result) : ChunkManager::applyChunk cause = cause_UserInitiated",
                            "Info: Store (Result) : ChunkManager::applyChunk cause = cause_UserInitiated "
                            "successfull",
                            "Info: Store (Result) : ChunkManager::getNumberOfAppliedChunks =1"));
}

TEST_F(ChunkManagerTest, FactoriesHoldTheEndChunkUntilFinished)
{
    RecordingWriter manager;
    auto owned = std::make_unique<TestFactory>(true);
    // The manager takes ownership with the next call, so the plain pointer is kept for driving the
    // factory. It may be used only while the manager lives.
    TestFactory* factory = owned.get();
    EXPECT_TRUE(manager.addBaseChunkFactory(std::move(owned)));
    // This factory is made with false and is never finished in this test, yet it does not hold
    // back the end chunk at the bottom.
    auto free = std::make_unique<TestFactory>(false);
    EXPECT_TRUE(manager.addBaseChunkFactory(std::move(free)));
    // A null factory is turned away, unlike a null chunk, which addChunk accepts.
    EXPECT_FALSE(manager.addBaseChunkFactory(nullptr));

    EXPECT_TRUE(factory->applyChunkToManager(ChunkCreationCause::cause_Mandatory));
    manager.setEnded();
    // The delivery settles the announcement, so from here on only the unfinished factory holds
    // back the end chunk.
    EXPECT_TRUE(factory->addChunkToManager(marker(L"from factory"), true));
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"from factory"}));
    // A second drain shows that the end chunk is really held back and was not just late by one
    // round.
    EXPECT_TRUE(manager.drain().empty());
    factory->finish();
    EXPECT_TRUE(factory->isFinished());
    // Finishing removes the last hindrance, and the end chunk comes out without any further chunk
    // being added.
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"chnk_EOED"}));
}

TEST_F(ChunkManagerTest, WithoutObligedFactoriesTheEndChunkIsDueAtOnce)
{
    RecordingWriter manager;
    manager.addBaseChunkFactory(std::make_unique<TestFactory>(false));
    // The factory is registered but was made with false, so the manager does not wait for it to
    // finish.
    manager.setEnded();
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"chnk_EOED"}));
}

TEST_F(ChunkManagerTest, UnregisteredFactoryDropsItsChunk)
{
    // The factory is never handed to a manager, so both calls have nowhere to go and return false.
    TestFactory factory(false);
    EXPECT_FALSE(factory.applyChunkToManager(ChunkCreationCause::cause_Mandatory));
    EXPECT_FALSE(factory.addChunkToManager(marker(L"lost"), false));
    // The chunk was moved into the failed call, so it has to be deleted there; the caller no
    // longer owns it.
    EXPECT_EQ(WriterTest::liveChunks().load(), 0);
}

TEST_F(ChunkManagerTest, SecondEndChunkReplacesThePendingOne)
{
    RecordingWriter manager;
    manager.setEnded();
    // The end chunk from setEnded() is still waiting in the manager. A second one takes its place
    // instead of joining it, so the drain gives a single end chunk.
    manager.addChunk(std::make_unique<Store::DefaultChunkEOED>(), false);
    EXPECT_EQ(labels(manager.drain()), (std::vector<std::wstring>{L"chnk_EOED"}));
}

TEST_F(ChunkManagerTest, DestructionDeletesEveryChunk)
{
    {
        RecordingWriter manager;
        // This announcement is never settled, so the manager is destroyed while the marker is
        // still queued and the end is still waiting for a delivery.
        manager.applyChunk(ChunkCreationCause::cause_Mandatory);
        manager.addChunk(marker(L"queued"), false);
        manager.setEnded();
    }
    // Checked right behind the inner scope, which ties the deletion to the manager's destructor.
    EXPECT_EQ(WriterTest::liveChunks().load(), 0);
}

}  // namespace
