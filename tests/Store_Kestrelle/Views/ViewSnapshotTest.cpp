/*
 * Checks how a ViewSnapshot finds views by type name and by code text, orders and replaces them by
 * view name, works out a position within a group, and copies or clones itself. Every snapshot test
 * builds its chunks through the Views helper, which decodes them from byte images and owns them,
 * and passes the bare pointers to addView. The Views object is therefore declared before the
 * snapshots, so that it is destroyed after them. The typeCases table pairs type names with their
 * eight letters and drives the lookup test against the shared ViewTypeTable. The last test stands
 * apart and checks how ViewSelId turns integers into kinds and kinds into names.
 */
#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include "Store/Chunkfile/Writing/ViewTypeTable.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"
#include "Store/Kestrelle/Views/ViewSelId.h"
#include "Support/StoreChunkImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Store;
using StoreChunks::viewBody;
using StoreChunks::viewCode;
using testing::ElementsAre;

namespace {

// View chunks read from byte images; the snapshots only borrow them.
class Views {
public:
    // The array reference of nine characters makes the compiler insist on exactly eight letters
    // and the terminator. The returned pointer stays valid through later calls and ends with this
    // object.
    const ChunkView* add(const char (&letters)[9], int64_t channelId, const std::u16string& name,
                         const std::u16string& caption = u"")
    {
        m_views.push_back(
            StoreChunks::readChunk<DSPFInChunkView>("VIEW", viewBody(viewCode(letters), channelId, name, caption)));
        return m_views.back().get();
    }

private:
    // Holds pointers rather than chunks, so that growing the vector moves the pointers and leaves
    // the addresses already given to snapshots unchanged.
    std::vector<std::unique_ptr<DSPFInChunkView>> m_views;
};

// Keeps the order in which the snapshot lists its views, so an ElementsAre on the result checks
// the order as well as the content.
std::vector<Base::String> namesOf(const ViewSnapshot& snapshot)
{
    std::vector<Base::String> names;
    for (const ChunkView* view : snapshot.getViewChunks()) {
        names.push_back(view->getViewName());
    }
    return names;
}

// One type name with the code it maps to. The way back is a field of its own because several names
// can share a code, and a code reads back as one name only.
struct TypeCase {
    const wchar_t* name;
    const char letters[9];
    const wchar_t* nameOfCode;  // what the code reads back as
};

// Three names share 2DSELDIR, for example: Image_V3, 2DForwardBackward and ImageTest_V3 all read
// back as 2DForwardBackward.
const TypeCase typeCases[] = {
    {L"Image_V3", "2DSELDIR", L"2DForwardBackward"},
    {L"2DForwardBackward", "2DSELDIR", L"2DForwardBackward"},
    {L"2DOf3D", "2DOF3DSP", L"2DOf3D"},
    {L"Spectroscopy", "1DOF3DSC", L"SPMSpectroscopy_V3"},
    {L"SPMSpectroscopy_V3", "1DOF3DSC", L"SPMSpectroscopy_V3"},
    {L"AtMa", "1DPROFIL", L"AtMa"},
    {L"AtMa_V3", "1DPROFIL", L"AtMa"},
    {L"ForceCurve", "FRCCURVE", L"ForceCurve"},
    {L"IFControl", "INTERFER", L"IFControl"},
    {L"AmplPhase_V3", "PHASEAMP", L"AmplPhase_V3"},
    {L"ESp_V3", "CONCRVST", L"ESp_V3"},
    {L"ESp_Live_V3", "1DSIMPLE", L"ESp_Live_V3"},
    {L"ESp_Snapshot_V3", "PARCRVST", L"ESp_Snapshot_V3"},
    {L"ESpGenericSem_V3", "2DDOWNWD", L"ESpGenericSem_V3"},
    {L"ESpSemSam_V3", "DSCREM2D", L"ESpSemSam_V3"},
    {L"ESpLineScan_V3", "DSCREMAP", L"ESpLineScan_V3"},
    {L"2DExpElement", "NONDESCR", L"2DExpElement"},
    {L"Universal_V3", "NONDESCR", L"2DExpElement"},
    {L"ContinuousCurve_V3", "CONTICRV", L"ContinuousCurve_V3"},
    {L"ImageTest_V3", "2DSELDIR", L"2DForwardBackward"},
    {L"Simple1D", "1DSIMPLE", L"ESp_Live_V3"},
    {L"Simple2D", "2DSIMPLE", L"Simple2D"},
    {L"not implemented", "2DUPDOWN", L"not implemented"},
    {L"unused", "LINKSYNC", L"unused"},
};

TEST(ViewSnapshotTest, AllTwentyFourTypeNamesAndTheirCodes)
{
    // One code entry is expected per name, not per distinct code. A type added to the table needs
    // a new row above and a new count here and in the next test.
    ASSERT_EQ(ViewTypeTable::getInstance().getCodes().size(), 24u);
    // The first letter lands in the highest byte: '2' is 0x32 and 'D' is 0x44, down to 'E' as 0x45
    // in the lowest.
    EXPECT_EQ(viewCode("2DSIMPLE"), 0x324453494D504C45u);
    for (const TypeCase& c : typeCases) {
        SCOPED_TRACE(c.name);
        // A new snapshot for each row holds a single view, so whatever is found can only come from
        // that row's code.
        Views views;
        ViewSnapshot snapshot;
        const ChunkView* view = views.add(c.letters, 7, u"V");
        snapshot.addView(view);
        EXPECT_TRUE(snapshot.hasViewName(c.name));
        EXPECT_TRUE(snapshot.hasViewType(c.letters));
        EXPECT_EQ(snapshot.getViewChunk(c.name), view);
        EXPECT_EQ(snapshot.getViewName(c.name), L"V");
        EXPECT_EQ(ViewSnapshot::getViewTypeName(viewCode(c.letters)), c.nameOfCode);
        // No other name of a different code finds it.
        for (const TypeCase& other : typeCases) {
            // The codes are compared and not the names, since a name that shares the code rightly
            // finds the view: Simple1D finds one added for ESp_Live_V3.
            if (viewCode(other.letters) != viewCode(c.letters)) {
                EXPECT_FALSE(snapshot.hasViewName(other.name)) << other.name;
                EXPECT_EQ(snapshot.getViewChunk(other.name), nullptr);
            }
        }
    }
    EXPECT_EQ(ViewSnapshot::getViewTypeName(viewCode("XXXXXXXX")), L"<unknown>");
    EXPECT_EQ(ViewSnapshot::getViewTypeName(0), L"<unknown>");
}

TEST(ViewSnapshotTest, TypeTestsByTextAndByName)
{
    Views views;
    ViewSnapshot snapshot;
    EXPECT_FALSE(snapshot.hasViewType("FRCCURVE"));
    EXPECT_FALSE(snapshot.hasViewName(L"ForceCurve"));
    snapshot.addView(views.add("FRCCURVE", 3, u"Force"));
    EXPECT_TRUE(snapshot.hasViewType("FRCCURVE"));
    // Only the first eight characters count, so the trailing XYZ does not disturb the match.
    EXPECT_TRUE(snapshot.hasViewType("FRCCURVEXYZ"));
    EXPECT_TRUE(snapshot.hasViewName(L"ForceCurve"));
    // A text shorter than eight characters, or none, is no code.
    EXPECT_FALSE(snapshot.hasViewType("FRCCURV"));
    EXPECT_FALSE(snapshot.hasViewType(""));
    EXPECT_FALSE(snapshot.hasViewType(static_cast<const char*>(nullptr)));
    // A name the table lacks is simply absent and does not enter the table.
    EXPECT_FALSE(snapshot.hasViewName(L"forcecurve"));
    EXPECT_FALSE(snapshot.hasViewName(L"NoSuchType"));
    // Absent types are reported by value, an empty name or -1, which callers have to tell from a
    // real answer.
    EXPECT_EQ(snapshot.getViewName(L"NoSuchType"), L"");
    EXPECT_EQ(snapshot.getAtomicNumber(L"NoSuchType"), -1);
    // The table is one instance for the whole process, so a failed lookup that inserted its name
    // would raise this count and also upset the test of all type names.
    EXPECT_EQ(ViewTypeTable::getInstance().getCodes().size(), 24u);
}

// The view name alone is the key: the two views here differ in type and channel, yet the second
// takes the place of the first.
TEST(ViewSnapshotTest, AViewOfAHeldNameReplacesTheOldOne)
{
    Views views;
    ViewSnapshot snapshot;
    snapshot.addView(views.add("FRCCURVE", 3, u"Topo"));
    const ChunkView* second = views.add("2DSIMPLE", 4, u"Topo");
    snapshot.addView(second);
    ASSERT_EQ(snapshot.getViewChunks().size(), 1u);
    EXPECT_EQ(snapshot.getViewChunks()[0], second);
    EXPECT_THAT(snapshot.getViewTypes(), ElementsAre(viewCode("2DSIMPLE")));
    // The type of the replaced view must vanish with it, although its chunk is still alive in
    // views.
    EXPECT_FALSE(snapshot.hasViewName(L"ForceCurve"));
}

TEST(ViewSnapshotTest, ViewsAreHeldInOrdinalNameOrder)
{
    Views views;
    ViewSnapshot snapshot;
    snapshot.addView(views.add("FRCCURVE", 1, u"b"));
    snapshot.addView(views.add("2DSIMPLE", 2, u"a"));
    snapshot.addView(views.add("1DSIMPLE", 3, u"B"));
    // Ordinal order goes by character code: 'B' is 0x42, 'a' is 0x61 and 'b' is 0x62, so capitals
    // come before small letters whatever the order of adding.
    EXPECT_THAT(namesOf(snapshot), ElementsAre(L"B", L"a", L"b"));
    EXPECT_THAT(snapshot.getViewTypes(), ElementsAre(viewCode("1DSIMPLE"), viewCode("2DSIMPLE"), viewCode("FRCCURVE")));
    // The first view of a type in name order answers for it.
    snapshot.addView(views.add("FRCCURVE", 4, u"A"));
    // "A" was added last but sorts before "b", the other FRCCURVE view, and so it is the one
    // returned.
    EXPECT_EQ(snapshot.getViewName(L"ForceCurve"), L"A");
}

TEST(ViewSnapshotTest, GroupMembersComeFromTheCaptionOfAChannelZeroView)
{
    struct Case {
        int64_t channel;
        std::u16string caption;
        int amplitude;  // the position of "Amplitude" in the group, -1 when not a member
    };
    // Empty items take up no position, so Amplitude in "Phase;;Amplitude" is at 1 and not 2. The
    // prefix must be present and in capitals, and the same caption on channel 5 makes no group.
    const Case cases[] = {
        {0, u"VIEW:Amplitude;Phase", 0}, {0, u"VIEW:Phase;;Amplitude", 1}, {0, u"VIEW:Phase;Amplitude;Phase", 1},
        {0, u"Amplitude;Phase", -1},     {0, u"view:Amplitude", -1},       {5, u"VIEW:Amplitude;Phase", -1},
    };
    for (const Case& c : cases) {
        // Narrowing each char16_t to char loses nothing here because the captions are plain ASCII.
        SCOPED_TRACE(std::string(c.caption.begin(), c.caption.end()));
        Views views;
        ViewSnapshot snapshot;
        snapshot.addView(views.add("2DSIMPLE", 5, u"Amplitude"));
        snapshot.addView(views.add("PHASEAMP", c.channel, u"Group", c.caption));
        EXPECT_EQ(snapshot.getAtomicNumber(L"AmplPhase_V3"), c.amplitude);
    }
}

TEST(ViewSnapshotTest, AtomicNumberTakesTheFirstHeldNameThatIsAMember)
{
    Views views;
    ViewSnapshot snapshot;
    snapshot.addView(views.add("PHASEAMP", 0, u"Group", u"VIEW:Phase;Amplitude;Phase"));
    snapshot.addView(views.add("2DSIMPLE", 6, u"phase"));
    // "phase" in small letters is no member.
    EXPECT_EQ(snapshot.getAtomicNumber(L"AmplPhase_V3"), -1);
    snapshot.addView(views.add("2DSIMPLE", 6, u"Phase"));
    // The held names run Group, Phase, phase. Phase is the first that is a member, and of its two
    // places in the caption, 0 and 2, the earlier one counts.
    EXPECT_EQ(snapshot.getAtomicNumber(L"AmplPhase_V3"), 0);
    snapshot.addView(views.add("2DSIMPLE", 5, u"Amplitude"));
    // "Amplitude" comes first in name order.
    EXPECT_EQ(snapshot.getAtomicNumber(L"AmplPhase_V3"), 1);
}

// A clone starts from the views of one channel and adds each group that lists a view already
// taken, repeating this for groups of groups.
TEST(ViewSnapshotTest, CloneTakesTheChannelsViewsWithTheirGroups)
{
    Views views;
    ViewSnapshot all;
    all.addView(views.add("2DSIMPLE", 5, u"Amplitude"));
    all.addView(views.add("2DSIMPLE", 6, u"Phase"));
    all.addView(views.add("PHASEAMP", 0, u"AmplPhase", u"VIEW:Amplitude;Phase"));
    all.addView(views.add("NONDESCR", 0, u"Outer", u"VIEW:AmplPhase"));
    all.addView(views.add("FRCCURVE", 7, u"Force"));

    std::unique_ptr<ViewSnapshot> five(all.clone(5));
    // Amplitude is on channel 5, AmplPhase lists it, and Outer lists AmplPhase, so both groups
    // follow. AmplPhase sorts before Amplitude because 'P' is below 'i'.
    EXPECT_THAT(namesOf(*five), ElementsAre(L"AmplPhase", L"Amplitude", L"Outer"));
    EXPECT_EQ(five->getAtomicNumber(L"AmplPhase_V3"), 0);
    std::unique_ptr<ViewSnapshot> six(all.clone(6));
    EXPECT_THAT(namesOf(*six), ElementsAre(L"AmplPhase", L"Outer", L"Phase"));
    // Only Phase is held in this clone, yet it keeps its position 1 from the full caption.
    EXPECT_EQ(six->getAtomicNumber(L"AmplPhase_V3"), 1);
    // A channel without views gives an empty snapshot and not null, and no group comes in without
    // a member.
    std::unique_ptr<ViewSnapshot> none(all.clone(9));
    EXPECT_TRUE(none->getViewChunks().empty());
    // The clone shares the chunks, not the entries.
    EXPECT_EQ(five->getViewChunk(L"Simple2D"), all.getViewChunk(L"Simple2D"));
}

TEST(ViewSnapshotTest, CloneEndsOnGroupsThatListThemselvesOrEachOther)
{
    Views views;
    ViewSnapshot selfListing;
    selfListing.addView(views.add("2DSIMPLE", 5, u"A"));
    // G is its own member, so a walk from member to group meets G again and must stop at what it
    // already holds.
    selfListing.addView(views.add("PHASEAMP", 0, u"G", u"VIEW:G;A"));
    std::unique_ptr<ViewSnapshot> first(selfListing.clone(5));
    EXPECT_THAT(namesOf(*first), ElementsAre(L"A", L"G"));
    // Cloning the groups themselves (channel 0) ends too.
    std::unique_ptr<ViewSnapshot> groups(selfListing.clone(0));
    // The walk goes from members up to groups only, so A, a member of G on another channel, is not
    // pulled in.
    EXPECT_THAT(namesOf(*groups), ElementsAre(L"G"));

    // Here the cycle spans two groups: A leads to G1, G1 to G2, and G2 back to G1, where the clone
    // must end.
    ViewSnapshot mutual;
    mutual.addView(views.add("2DSIMPLE", 5, u"A"));
    mutual.addView(views.add("PHASEAMP", 0, u"G1", u"VIEW:A;G2"));
    mutual.addView(views.add("NONDESCR", 0, u"G2", u"VIEW:G1"));
    std::unique_ptr<ViewSnapshot> second(mutual.clone(5));
    EXPECT_THAT(namesOf(*second), ElementsAre(L"A", L"G1", L"G2"));
    std::unique_ptr<ViewSnapshot> both(mutual.clone(0));
    EXPECT_THAT(namesOf(*both), ElementsAre(L"G1", L"G2"));
}

TEST(ViewSnapshotTest, CopiesHaveEntriesOfTheirOwn)
{
    Views views;
    ViewSnapshot source;
    source.addView(views.add("2DSIMPLE", 5, u"A"));
    ViewSnapshot copy(source);
    ViewSnapshot assigned;
    // The target holds a view beforehand, to show that assignment replaces the entries instead of
    // merging them.
    assigned.addView(views.add("FRCCURVE", 1, u"Old"));
    assigned = source;
    // Clearing the source drops its entries only; the chunk belongs to views, so both copies can
    // still read its name.
    source.clear();
    EXPECT_TRUE(source.getViewChunks().empty());
    EXPECT_THAT(namesOf(copy), ElementsAre(L"A"));
    EXPECT_THAT(namesOf(assigned), ElementsAre(L"A"));
}

TEST(ViewSelIdTest, NamesOfTheScanDirections)
{
    EXPECT_THAT(ViewSelId::getKinds(),
                ElementsAre(ViewSelId::SelId_Unknown, ViewSelId::Fwd_Up, ViewSelId::Bwd_Up, ViewSelId::Fwd_Down,
                            ViewSelId::Bwd_Down));
    // Only 0 to 3 are directions; numbers on either side, such as 4 and -7, become SelId_Unknown.
    const std::pair<int, const wchar_t*> cases[] = {
        {-1, L"SelId_Unknown"}, {0, L"Fwd_Up"},        {1, L"Bwd_Up"},         {2, L"Fwd_Down"},
        {3, L"Bwd_Down"},       {4, L"SelId_Unknown"}, {-7, L"SelId_Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewSelId::getName(ViewSelId::getKind(c.first)), c.second) << c.first;
    }
    EXPECT_EQ(ViewSelId::getKind(2), ViewSelId::Fwd_Down);
    // The name lookup must cope by itself with a value outside the enumeration, since a cast can
    // bypass getKind.
    EXPECT_EQ(ViewSelId::getName(static_cast<ViewSelId::enViewSelId>(9)), L"SelId_Unknown");
}

}  // namespace
