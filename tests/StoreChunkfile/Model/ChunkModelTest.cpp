/*
 * Checks the in-memory chunk classes: what a chunk header holds after construction, that each
 * class carries its kind and cause, how copies behave, and how a bricklet offers its data by item
 * type. The stubs stand for the derived classes, and two concrete chunks are tested beside them.
 * Time stamps come from the system clock, so tests that compare them build their objects through a
 * helper that repeats until clock and construction fall into the same second.
 */
#include "ChunkKindStubs.h"

#include "Store/Chunkfile/Model/DataSaveChunkIncident.h"
#include "Store/Chunkfile/Model/DefaultChunkEOED.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

using Store::BaseChunk;
using Store::ChunkCreationCause;
using Store::ChunkKinds;

// Makes something at a moment that lies within one second, so that its time stamp is known.
template <class Make> auto makeWithinOneSecond(Make make, int64_t& second)
{
    // Reads the clock before and after. If it shows 100 and then 101, the stamp could be either,
    // so the object is dropped and a new one made; with 100 both times the stamp must be 100. The
    // output is set on success only. Make may run more than once, so it must have no lasting
    // effect, and its result must be movable.
    while (true) {
        const time_t before = std::time(nullptr);
        auto made = make();
        if (std::time(nullptr) == before) {
            second = static_cast<int64_t>(before);
            return made;
        }
    }
}

TEST(ChunkHeaderInformationTest, TakesKindCauseAndTheTimeOfConstruction)
{
    int64_t second = 0;
    const auto header = makeWithinOneSecond(
        [] {
            return Store::ChunkHeaderInformation(ChunkKinds::chnk_Bricklet, ChunkCreationCause::cause_UserInitiated);
        },
        second);
    // The id and the reasons 1 and 0 are written as literals on purpose. Compared with getID()
    // they would follow a changed table and the change would go unnoticed, although these are the
    // values a header carries.
    EXPECT_EQ(header.getChunkID(), 0x424B4C54);
    EXPECT_EQ(header.getReason(), 1);
    EXPECT_EQ(header.getTimeStamp(), second);

    // Changes are made to a copy, so that the untouched header can confirm at the end that the id
    // did not move. 2208988800 is above 2147483647, the largest signed 32-bit value, and would not
    // survive a narrower field.
    Store::ChunkHeaderInformation changed(header);
    // Beyond 2038: the in-memory time stamp is 64 bits wide.
    changed.setTimestamp(2208988800LL);
    changed.setReason(ChunkCreationCause::cause_Mandatory);
    EXPECT_EQ(changed.getTimeStamp(), 2208988800LL);
    EXPECT_EQ(changed.getReason(), 0);
    EXPECT_EQ(changed.getChunkID(), header.getChunkID());
}

// Every kind's class, made as another library derives it: its kind and cause, and the run-time
// checked conversions the chunk manager relies on.
TEST(ChunkClassesTest, EachClassCarriesItsKindAndCause)
{
    using Cause = ChunkCreationCause::Kind;
    // One row for each of 15 kinds, with a function that makes the class for a given cause. The
    // raw pointer it returns is owned by the caller. A new kind needs a stub and a row here.
    const struct {
        ChunkKinds::KindOfChunk kind;
        std::function<BaseChunk*(Cause)> make;
    } rows[] = {
        {ChunkKinds::chnk_Meta, [](Cause c) { return new Stubs::Meta(c); }},
        {ChunkKinds::chnk_Experiment, [](Cause c) { return new Stubs::Experiment(c); }},
        {ChunkKinds::chnk_ExpStruct, [](Cause c) { return new Stubs::ExpStruct(c); }},
        {ChunkKinds::chnk_ExpStructMod, [](Cause c) { return new Stubs::ExpStructMod(c); }},
        {ChunkKinds::chnk_EEParams, [](Cause c) { return new Stubs::EEParams(c); }},
        {ChunkKinds::chnk_EEParamMod, [](Cause c) { return new Stubs::EEParamMod(c); }},
        {ChunkKinds::chnk_CCS, [](Cause c) { return new Stubs::CCS(c); }},
        {ChunkKinds::chnk_View, [](Cause c) { return new Stubs::View(c); }},
        {ChunkKinds::chnk_Processor, [](Cause c) { return new Stubs::Processor(c); }},
        {ChunkKinds::chnk_Bricklet, [](Cause c) { return new Stubs::Bricklet(c); }},
        {ChunkKinds::chnk_BrickletReference, [](Cause c) { return new Stubs::BrickletReference(c); }},
        {ChunkKinds::chnk_Incident, [](Cause c) { return new Stubs::Incident(c); }},
        {ChunkKinds::chnk_Marker, [](Cause c) { return new Stubs::Marker(c); }},
        {ChunkKinds::chnk_FileSeq, [](Cause c) { return new Stubs::FileSeq(c); }},
        {ChunkKinds::chnk_EOED, [](Cause c) { return new Stubs::EOED(c); }},
    };
    for (const auto& row : rows) {
        for (Cause cause : ChunkCreationCause::getKinds()) {
            SCOPED_TRACE(ChunkKinds::getName(row.kind).getString(false) + " " +
                         ChunkCreationCause::getName(cause).getString(false));
            // Takes ownership at once, so the chunk is freed even if a check throws. Deletion goes
            // through BaseChunk and relies on its virtual destructor.
            std::unique_ptr<BaseChunk> chunk(row.make(cause));
            EXPECT_EQ(chunk->getKindOfChunk(), row.kind);
            EXPECT_EQ(chunk->getChunkCreationCause(), cause);
            // The header must agree with the chunk: its id and reason are the numbers that belong
            // to the kind and cause reported above.
            EXPECT_EQ(chunk->getHeaderInformation().getChunkID(), ChunkKinds::getID(row.kind));
            EXPECT_EQ(chunk->getHeaderInformation().getReason(), ChunkCreationCause::getID(cause));
            EXPECT_EQ(chunk->getOutboxName(), Base::String());
            // The conversion must succeed for the matching row and fail for the other 14. The row
            // for chnk_BrickletReference matters most here: despite its name it must not convert
            // to a ChunkBricklet.
            EXPECT_EQ(dynamic_cast<Store::ChunkBricklet*>(chunk.get()) != nullptr,
                      row.kind == ChunkKinds::chnk_Bricklet);
            EXPECT_EQ(dynamic_cast<Store::ChunkIncident*>(chunk.get()) != nullptr,
                      row.kind == ChunkKinds::chnk_Incident);
        }
    }
    // The chain chunk takes no cause: it is always mandatory.
    Stubs::Chain chain;
    EXPECT_EQ(chain.getKindOfChunk(), ChunkKinds::chnk_Chain);
    EXPECT_EQ(chain.getChunkCreationCause(), ChunkCreationCause::cause_Mandatory);
}

TEST(BaseChunkTest, HeaderReadFromAFileReplacesTimeStampAndCause)
{
    Stubs::Marker marker(ChunkCreationCause::cause_Mandatory);
    // The lowest signed 32-bit value: it must arrive with its sign in the 64-bit field. The cause
    // changes in the chunk and in its header alike, while the kind stays what the class made it.
    marker.setHeaderInformation(-2147483648LL, ChunkCreationCause::cause_UserInitiated);
    EXPECT_EQ(marker.getChunkCreationCause(), ChunkCreationCause::cause_UserInitiated);
    EXPECT_EQ(marker.getHeaderInformation().getReason(), 1);
    EXPECT_EQ(marker.getHeaderInformation().getTimeStamp(), -2147483648LL);
    EXPECT_EQ(marker.getKindOfChunk(), ChunkKinds::chnk_Marker);
}

TEST(BaseChunkTest, CopiesCarryEveryField)
{
    Stubs::Marker original(ChunkCreationCause::cause_Mandatory);
    original.setOutboxName(L"Outbox.Results");
    original.setHeaderInformation(1325376000, ChunkCreationCause::cause_UserInitiated);

    Stubs::Marker copy(original);
    // Starts with another cause and without a name, so equal values afterwards can only come from
    // the assignment.
    Stubs::Marker assigned(ChunkCreationCause::cause_Mandatory);
    assigned = original;
    for (const Stubs::Marker* chunk : {&copy, &assigned}) {
        EXPECT_EQ(chunk->getOutboxName(), Base::String(L"Outbox.Results"));
        EXPECT_EQ(chunk->getHeaderInformation().getTimeStamp(), 1325376000);
        EXPECT_EQ(chunk->getHeaderInformation().getReason(), 1);
        EXPECT_EQ(chunk->getChunkCreationCause(), ChunkCreationCause::cause_UserInitiated);
    }
    // Each copy holds a name of its own, and a chunk without one assigned over a named one leaves
    // it without.
    original.setOutboxName(L"Outbox.Other");
    // The rename of the original must not reach the copy, which would happen if both shared one
    // name object.
    EXPECT_EQ(copy.getOutboxName(), Base::String(L"Outbox.Results"));
    // Assigning from a chunk without a name must clear the old one and not merely skip it. The
    // original keeps its new name throughout.
    assigned = Stubs::Marker(ChunkCreationCause::cause_Mandatory);
    EXPECT_EQ(assigned.getOutboxName(), Base::String());
    EXPECT_EQ(original.getOutboxName(), Base::String(L"Outbox.Other"));
}

TEST(BaseChunkTest, ChunksMadeWithinOneSecondShareTheirTimeStamp)
{
    int64_t second = 0;
    // Both chunks are made in one call, so the same second covers both. The pair holds unique_ptrs
    // and can be moved but not copied out of the helper.
    const auto pair = makeWithinOneSecond(
        [] {
            return std::make_pair(std::make_unique<Store::DefaultChunkEOED>(),
                                  std::make_unique<Stubs::Marker>(ChunkCreationCause::cause_UserInitiated));
        },
        second);
    EXPECT_EQ(pair.first->getHeaderInformation().getTimeStamp(), second);
    EXPECT_EQ(pair.second->getHeaderInformation().getTimeStamp(), second);
}

TEST(ConcreteChunksTest, DataSaveIncidentReportsWhatWasSwitched)
{
    // Both values of the flag are tried, since the cause of the incident follows from it, while
    // kind and creation cause stay the same.
    for (bool enabled : {true, false}) {
        const Store::DataSaveChunkIncident incident(enabled);
        EXPECT_EQ(incident.getKindOfChunk(), ChunkKinds::chnk_Incident);
        EXPECT_EQ(incident.getChunkCreationCause(), ChunkCreationCause::cause_UserInitiated);
        EXPECT_EQ(incident.getIncidentCause(),
                  enabled ? Store::ChunkIncidentCause::inct_DataSaveEnabled
                          : Store::ChunkIncidentCause::inct_DataSaveDisabled);
    }
}

TEST(ConcreteChunksTest, EndChunkIsMandatoryAndStampedWhenMade)
{
    int64_t second = 0;
    // The concrete class takes no cause, so the mandatory one checked below is its own choice.
    const auto end = makeWithinOneSecond([] { return std::make_unique<Store::DefaultChunkEOED>(); }, second);
    EXPECT_EQ(end->getKindOfChunk(), ChunkKinds::chnk_EOED);
    EXPECT_EQ(end->getChunkCreationCause(), ChunkCreationCause::cause_Mandatory);
    EXPECT_EQ(end->getHeaderInformation().getTimeStamp(), second);
    // Deleted through the root class, as every owner of chunks does.
    std::unique_ptr<BaseChunk> owned(new Store::DefaultChunkEOED());
    EXPECT_EQ(owned->getKindOfChunk(), ChunkKinds::chnk_EOED);
}

// A bricklet that offers its data as Int32 only: every other item type answers no, null and 0.
TEST(ChunkBrickletTest, OnlyTheOverriddenItemTypeHandsOutData)
{
    // Data is asked for through the base class reference, as users of chunks do. The overload is
    // then chosen among those of ChunkBricklet, and the virtual call leads to the stub's Int32
    // pair or to the base class's default.
    Stubs::Bricklet stub(ChunkCreationCause::cause_Mandatory);
    const Store::ChunkBricklet& bricklet = stub;
    // Starts at -1, a value no answer gives, so the 3 proves that the count was written.
    int count = -1;
    EXPECT_TRUE(bricklet.isPossible(int32_t()));
    const int32_t* data = bricklet.getData(int32_t(), count);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(data[2], 3);

    // Generic, so the type of the dummy picks the overload in both calls. The count starts at -1
    // again: the default must set it to 0 and not leave it, or a caller looping over the count
    // would use a stale number with a null pointer.
    const auto expectNone = [&](const auto& dummy) {
        SCOPED_TRACE(typeid(dummy).name());
        int items = -1;
        EXPECT_FALSE(bricklet.isPossible(dummy));
        EXPECT_EQ(bricklet.getData(dummy, items), nullptr);
        EXPECT_EQ(items, 0);
    };
    // The remaining seven item types. The exact type matters, as each selects its own overload;
    // unsigned char needs the cast because a type name of two words cannot be written as a call.
    expectNone(uint64_t());
    expectNone(int64_t());
    expectNone(uint32_t());
    expectNone(uint16_t());
    expectNone(int16_t());
    expectNone(static_cast<unsigned char>(0));
    expectNone(char());

    // The setters go through the stub because the reference is const; both name the same object,
    // so the changes are read back through the base class.
    stub.setChannelName(L"Z");
    stub.setInterimsBricklet(1);
    EXPECT_EQ(bricklet.getChannelName(), Base::String(L"Z"));
    EXPECT_TRUE(bricklet.isInterimsBricklet());
}

}  // namespace
