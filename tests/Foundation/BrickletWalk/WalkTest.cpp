// The walk over the loaded bricklets with and without a selection, the bricklet kinds as the session's
// codes, the neighbours and references, and the view types.
#include "Recordings.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Views/ViewSnapshot.h"
#include "Support/StoreChunkImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using Kestrelle::Session;
using Recordings::SessionTest;
using Recordings::wide;
using testing::ElementsAre;
using testing::IsEmpty;

// The session's code of each kind name the store gives.
const std::map<std::string, Session::BrickletTypeCode> codeOfTypeName = {
    {"SPM Spectroscopy", Session::BTC_SPMSpectroscopy},
    {"Atom Manipulation", Session::BTC_AtomManipulation},
    {"1D Curve", Session::BTC_1DCurve},
    {"2D SPM", Session::BTC_2DSPM},
    {"Path Spectroscopy", Session::BTC_PathSpectroscopy},
    {"ESp Region", Session::BTC_ESpRegion},
    {"Volume CITS", Session::BTC_VolumeCITS},
    {"ESp SEM/SAM", Session::BTC_ESpSEMSAM},
    {"Force Curve", Session::BTC_ForceCurve},
    {"Phase/Amplitude Curve", Session::BTC_PhaseAmplitudeCurve},
    {"Signal Over Time", Session::BTC_SignalOverTime},
    {"Raw Path Spectroscopy", Session::BTC_RawPathSpectroscopy},
    {"ESp Snapshot Sequence", Session::BTC_ESpSnapshotSequence},
    {"ESp Image Map", Session::BTC_ESpImageMap},
    {"Interferometer Curve", Session::BTC_InterferometerCurve},
    {"2D ESp", Session::BTC_2DESp},
};

// Selections hold pointers to non-const descriptors while the walk hands out void*. The cast is
// valid only for a handle that was made from a BrickletDescriptor pointer, as the walk's are.
Store::BrickletDescriptor* modifiable(void* bricklet)
{
    return static_cast<Store::BrickletDescriptor*>(bricklet);
}

// An export selection of exactly these bricklets.
std::unique_ptr<Store::FilterDescriptor> selectionOf(const std::vector<void*>& bricklets)
{
    // The caller owns the filter and has to keep it alive while the session is given its raw
    // pointer.
    auto selection = std::make_unique<Store::FilterDescriptor>();
    for (void* bricklet : bricklets) {
        // Keeps the order of the argument, so that a test can list bricklets against the store's
        // order on purpose.
        selection->_selection.push_back(modifiable(bricklet));
    }
    return selection;
}

// Each test starts with both chains loaded and with the full walk at hand, which serves as the
// reference order for the walks with a selection.
class WalkTest : public SessionTest {
protected:
    void SetUp() override
    {
        // Comes first because it sets m_session and empties the store.
        SessionTest::SetUp();
        ASSERT_TRUE(m_session->loadAllResultSets(wide(Recordings::twoChains().folder), false));
        m_all = Recordings::walk(*m_session, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use
        // m_all[0] without a check of their own.
        ASSERT_FALSE(m_all.empty());
    }

    // The bricklets of the walk in the result set of the first one, and in the others.
    std::vector<void*> ofFirstSet(bool inFirst) const
    {
        // Compares result set pointers, so bricklets belong together when they share the same
        // ExpResult object. With the sets A, A, B, true gives the first two bricklets and false
        // the third; the walk order is kept in both. An empty m_all never reaches m_all[0] and
        // gives an empty list.
        std::vector<void*> bricklets;
        for (void* bricklet : m_all) {
            const bool first =
                Recordings::descriptor(bricklet)->getExpResult() == Recordings::descriptor(m_all[0])->getExpResult();
            if (first == inFirst) {
                bricklets.push_back(bricklet);
            }
        }
        return bricklets;
    }

    // All bricklets in store order, as pointers to the store's own descriptors. A test that erases
    // or reloads the sets must not use them afterwards.
    std::vector<void*> m_all;
};

TEST_F(WalkTest, WithoutSelectionEveryBrickletOnceWithTheCodeOfItsWrittenKind)
{
    const Recordings::Recording& two = Recordings::twoChains();
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(two.loadable()));
    // Equal numbers here and no entry met twice below together mean that the walk misses none of
    // the loadable bricklets.
    ASSERT_EQ(m_all.size(), two.loadable());
    std::set<const Recordings::Bricklet*> met;
    std::set<Session::BrickletTypeCode> codes;
    for (void* bricklet : m_all) {
        const Recordings::Bricklet* entry = Recordings::find(two, bricklet);
        ASSERT_NE(entry, nullptr);
        // The second member of insert's result is false when the entry was met before, so a
        // bricklet handed out twice fails here.
        EXPECT_TRUE(met.insert(entry).second) << entry->channel;
        // Checked before at(), so that an unknown kind is reported by its name instead of by an
        // exception.
        ASSERT_EQ(codeOfTypeName.count(entry->type), 1u) << entry->type;
        EXPECT_EQ(m_session->getType(bricklet), codeOfTypeName.at(entry->type)) << entry->channel;
        codes.insert(m_session->getType(bricklet));
    }
    // Every kind the tool writes: all but ESp SEM/SAM.
    EXPECT_EQ(codes.size(), 15u);
}

TEST_F(WalkTest, ASelectionOfThreeInTwoSetsGivesThemInStoreOrderThenStartsAgain)
{
    const std::vector<void*> first = ofFirstSet(true);
    const std::vector<void*> second = ofFirstSet(false);
    // The selection takes first[0] and first[2] and leaves first[1] out, so the walk has to skip
    // within a set as well as cross into the other one.
    ASSERT_GE(first.size(), 3u);
    ASSERT_FALSE(second.empty());
    // Listed out of store order: the walk keeps the store's.
    const auto selection = selectionOf({second.back(), first[2], first[0]});

    // The cell carries the walk's position between calls. Null starts a new walk, and the call
    // that finds no further bricklet sets it back to null.
    void* context = nullptr;
    EXPECT_EQ(m_session->getNextBricklet(&context, selection.get()), first[0]);
    EXPECT_NE(context, nullptr);
    EXPECT_EQ(m_session->getNextBricklet(&context, selection.get()), first[2]);
    EXPECT_EQ(m_session->getNextBricklet(&context, selection.get()), second.back());
    EXPECT_EQ(m_session->getNextBricklet(&context, selection.get()), nullptr);
    // This reset is what lets the same cell start over below.
    EXPECT_EQ(context, nullptr);
    // The count takes no selection.
    EXPECT_EQ(m_session->getBrickletCount(), static_cast<int>(m_all.size()));

    EXPECT_EQ(m_session->getNextBricklet(&context, selection.get()), first[0]);
    // Ends the second walk after one of its three bricklets; the cell is cleared just as at a
    // regular end.
    m_session->releaseBrickletContext(&context);
    EXPECT_EQ(context, nullptr);
}

// The selection is fixed by the call that starts the walk. The arguments of later calls are chosen
// so that obeying them would give a different bricklet.
TEST_F(WalkTest, ASelectionGivenAfterTheStartOfAWalkIsIgnored)
{
    const auto selection = selectionOf({m_all[1], m_all[3]});
    const auto other = selectionOf({m_all[2]});
    void* context = nullptr;
    EXPECT_EQ(m_session->getNextBricklet(&context, selection.get()), m_all[1]);
    // The other selection holds only m_all[2], so m_all[3] can come only from the first one.
    EXPECT_EQ(m_session->getNextBricklet(&context, other.get()), m_all[3]);
    // Null would mean all bricklets at the start of a walk; here the first selection still holds
    // and is used up.
    EXPECT_EQ(m_session->getNextBricklet(&context, nullptr), nullptr);
    EXPECT_EQ(context, nullptr);

    // Without a selection at the start, a later one is ignored as well.
    EXPECT_EQ(m_session->getNextBricklet(&context, nullptr), m_all[0]);
    // Obeying the later selection would give m_all[2] and skip m_all[1].
    EXPECT_EQ(m_session->getNextBricklet(&context, other.get()), m_all[1]);
    // The walk was left midway, so its context is released by hand; only a walk that runs to its
    // end clears the cell itself.
    m_session->releaseBrickletContext(&context);
}

TEST_F(WalkTest, ReleasingEndsARunningWalkAndLeavesANullCell)
{
    void* context = nullptr;
    // Releasing is allowed when no walk has started, and also with no cell at all, as the call
    // with nullptr shows.
    m_session->releaseBrickletContext(&context);
    EXPECT_EQ(context, nullptr);
    m_session->releaseBrickletContext(nullptr);

    EXPECT_EQ(m_session->getNextBricklet(&context, nullptr), m_all[0]);
    EXPECT_EQ(m_session->getNextBricklet(&context, nullptr), m_all[1]);
    m_session->releaseBrickletContext(&context);
    EXPECT_EQ(context, nullptr);
    // A new walk starts from the first bricklet.
    EXPECT_EQ(Recordings::walk(*m_session, nullptr), m_all);
    // Without a cell there is nowhere to keep a position, so the answer is null instead of the
    // first bricklet.
    EXPECT_EQ(m_session->getNextBricklet(nullptr, nullptr), nullptr);
}

TEST_F(WalkTest, AnEmptyStoreEndsTheWalkAtOnce)
{
    // SetUp has loaded both chains, so the store is emptied again here and m_all is left alone
    // from now on.
    m_session->eraseResultSets();
    EXPECT_EQ(m_session->getBrickletCount(), 0);
    void* context = nullptr;
    // The very first call is already the end of the walk and must leave no context behind to
    // release.
    EXPECT_EQ(m_session->getNextBricklet(&context, nullptr), nullptr);
    EXPECT_EQ(context, nullptr);
}

// Neighbours come as const pointers while the session takes and returns plain void*. A null
// pointer stays null.
void* handle(const Store::BrickletDescriptor* descriptor)
{
    return const_cast<Store::BrickletDescriptor*>(descriptor);
}

// A neighbour outside the selection gives null, although one further along lies inside it. The tool's
// bricklets of one channel and run are linked cycle after cycle.
TEST_F(WalkTest, NeighboursOutsideTheSelectionHideTheOnesBeyond)
{
    void* last = nullptr;
    void* first = nullptr;
    for (void* bricklet : m_all) {
        const Store::BrickletDescriptor* loaded = Recordings::descriptor(bricklet);
        // Two steps back must exist, so that there is a neighbour to leave out and one beyond it
        // to select. In a run linked as cycles 1, 2, 3, cycle 3 qualifies as last and cycle 1 as
        // first.
        if (last == nullptr && loaded->getPredecessor() != nullptr &&
            loaded->getPredecessor()->getPredecessor() != nullptr) {
            last = bricklet;
        }
        if (first == nullptr && loaded->getSuccessor() != nullptr &&
            loaded->getSuccessor()->getSuccessor() != nullptr) {
            first = bricklet;
        }
    }
    // The lines below dereference both, and the loop has shown that two steps from each are not
    // null.
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    void* before = handle(Recordings::descriptor(last)->getPredecessor());
    void* earlier = handle(Recordings::descriptor(before)->getPredecessor());
    void* after = handle(Recordings::descriptor(first)->getSuccessor());
    void* later = handle(Recordings::descriptor(after)->getSuccessor());

    EXPECT_EQ(m_session->getPredecessorBricklet(last, nullptr), before);
    EXPECT_EQ(m_session->getSuccessorBricklet(first, nullptr), after);
    // Holds the bricklets two steps away but is meant to leave out the direct neighbours. For
    // cycles 1, 2, 3 it names 1 and 3, so asking 3 for its predecessor must give null and not 1.
    const auto beyond = selectionOf({last, earlier, first, later});
    EXPECT_EQ(m_session->getPredecessorBricklet(last, beyond.get()), nullptr);
    EXPECT_EQ(m_session->getSuccessorBricklet(first, beyond.get()), nullptr);
    // Holds only the neighbours, not the bricklets asked about: the selection limits the answer,
    // not the starting point.
    const auto next = selectionOf({before, after});
    EXPECT_EQ(m_session->getPredecessorBricklet(last, next.get()), before);
    EXPECT_EQ(m_session->getSuccessorBricklet(first, next.get()), after);

    // A null bricklet has no neighbours, and its lists are empty.
    EXPECT_EQ(m_session->getPredecessorBricklet(nullptr, nullptr), nullptr);
    EXPECT_EQ(m_session->getSuccessorBricklet(nullptr, nullptr), nullptr);
    EXPECT_THAT(m_session->getReferencedBricklets(nullptr, nullptr), IsEmpty());
    EXPECT_THAT(m_session->getDependingBricklets(nullptr, nullptr), IsEmpty());
}

TEST(BrickletTypeCodeTest, EveryStoreKindAndTheOnesOutside)
{
    // Pairs of the store's kind number and the session's code. The two count differently, for
    // instance store kind 2 is the force curve with code 9, so each one is listed. The values -1
    // and 16 lie just outside the store's 0 to 15 and must give Unset.
    const std::pair<int, Session::BrickletTypeCode> cases[] = {
        {-1, Session::BTC_Unset},
        {0, Session::BTC_SPMSpectroscopy},
        {1, Session::BTC_AtomManipulation},
        {2, Session::BTC_ForceCurve},
        {3, Session::BTC_PhaseAmplitudeCurve},
        {4, Session::BTC_SignalOverTime},
        {5, Session::BTC_InterferometerCurve},
        {6, Session::BTC_1DCurve},
        {7, Session::BTC_2DSPM},
        {8, Session::BTC_2DESp},
        {9, Session::BTC_PathSpectroscopy},
        {10, Session::BTC_ESpRegion},
        {11, Session::BTC_VolumeCITS},
        {12, Session::BTC_RawPathSpectroscopy},
        {13, Session::BTC_ESpSEMSAM},
        {14, Session::BTC_ESpSnapshotSequence},
        {15, Session::BTC_ESpImageMap},
        {16, Session::BTC_Unset},
    };
    // The numbers plug-ins test.
    EXPECT_EQ(Session::BTC_ForceCurve, 9);
    EXPECT_EQ(Session::BTC_2DESp, 16);
    EXPECT_EQ(Session::BTC_RawPathSpectroscopy, 12);
    // Nothing is loaded here: the code is taken from the descriptor alone.
    Session session;
    for (const auto& c : cases) {
        Store::BrickletDescriptor bricklet;
        // The cast from int lets the cases set numbers that are not among the store's kinds.
        bricklet.setBrickletType(static_cast<Store::BrickletDescriptor::enBrickletType>(c.first));
        EXPECT_EQ(session.getType(&bricklet), c.second) << c.first;
    }
    EXPECT_EQ(session.getType(nullptr), Session::BTC_Unset);
}

// A view type code made here from its letters, the first letter in the highest byte.
uint64_t packed(const char (&letters)[9])
{
    uint64_t code = 0;
    // Eight steps of eight bits fill the 64 bits, and the terminator is left out. With "2D" in
    // front, the code goes from 0 to 0x32 and then to 0x3244.
    for (int i = 0; i < 8; ++i) {
        // The cast keeps a character above 0x7F from being sign-extended, which would set all the
        // bits above it.
        code = code << 8 | static_cast<unsigned char>(letters[i]);
    }
    return code;
}

TEST(ViewTypeTest, EachValueOnceInTheOrderOfItsFirstView)
{
    // Checks the helper against a constant written out in full, since the cases below are built
    // with it.
    EXPECT_EQ(packed("2DSIMPLE"), 0x324453494D504C45u);
    // The codes of a snapshot's views in order, and the values the session must make of them.
    struct Case {
        std::vector<uint64_t> codes;
        std::vector<Session::ViewTypeCode> values;
    };
    // In the first case the third view repeats the first and adds nothing. In the second, LINKSYNC
    // yields no value, so only PHASEAMP counts. UNKNOWN1 stands for a code without a value of its
    // own and gives Generic, which appears once however many views lead to it. The last case pairs
    // eleven codes with eleven different values.
    const Case cases[] = {
        {{packed("2DSIMPLE"), packed("2DSELDIR"), packed("2DSIMPLE")},
         {Session::VTC_Simple2D, Session::VTC_ForwardBackward2D}},
        {{packed("LINKSYNC"), packed("PHASEAMP")}, {Session::VTC_PhaseAmplitude}},
        {{packed("NONDESCR"), packed("UNKNOWN1"), packed("2DUPDOWN")}, {Session::VTC_Generic}},
        {{packed("UNKNOWN1"), packed("FRCCURVE")}, {Session::VTC_Generic, Session::VTC_ForceCurve}},
        {{}, {}},
        {{packed("1DOF3DSC"), packed("1DPROFIL"), packed("1DSIMPLE"), packed("2DOF3DSP"), packed("CONTICRV"),
          packed("CONCRVST"), packed("DSCREM2D"), packed("DSCREMAP"), packed("INTERFER"), packed("PARCRVST"),
          packed("2DDOWNWD")},
         {Session::VTC_Spectroscopy, Session::VTC_AtomManipulation, Session::VTC_Simple1D, Session::VTC_2DOf3D,
          Session::VTC_ContinuousCurve, Session::VTC_ESpCurveSet, Session::VTC_ESpSemSam, Session::VTC_ESpLineScan,
          Session::VTC_Interferometer, Session::VTC_ESpSnapshot, Session::VTC_ESpGenericSem}},
    };
    Session session;
    for (const Case& c : cases) {
        // The snapshot keeps its views in name order: "V00", "V01", ... keep the order of the case.
        std::vector<std::unique_ptr<Store::DSPFInChunkView>> views;
        auto snapshot = std::make_unique<Store::ViewSnapshot>();
        for (size_t v = 0; v < c.codes.size(); ++v) {
            // Two digits keep name order and case order the same: the eleventh view is "V10",
            // which would sort before "V2" if the numbers were not padded.
            const std::u16string name = u"V" + std::u16string(1, u'0' + static_cast<char16_t>(v / 10)) +
                std::u16string(1, u'0' + static_cast<char16_t>(v % 10));
            views.push_back(StoreChunks::readChunk<Store::DSPFInChunkView>(
                "VIEW", StoreChunks::viewBody(c.codes[v], 7, name, u"")));
            // The snapshot gets a raw pointer while the vector keeps owning the view. The vector
            // is declared before the bricklet and so is destroyed after it.
            snapshot->addView(views.back().get());
        }
        Store::BrickletDescriptor bricklet;
        // release() gives up the snapshot, so the unique_ptr no longer deletes it at the end of
        // the round.
        bricklet.setViewSnapshot(snapshot.release());
        // Compares vectors, so the order of the values counts as well as their presence.
        EXPECT_EQ(session.getViewTypes(&bricklet), c.values) << c.codes.size();
    }
    EXPECT_THAT(session.getViewTypes(nullptr), IsEmpty());
}

}  // namespace
