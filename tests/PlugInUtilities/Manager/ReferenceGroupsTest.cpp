// The manager over generated selections of the fake session, held against the plain grouping of the
// filing rules: every kind, technique tags, run and scan cycles, chains broken by unselected
// bricklets, multipoint markers of every shape (missing, malformed, without set id), and result files
// of equal names. The rules' inputs come from the generator, not from the manager's records.
#include "PlugInUtilities/Manager/ReferenceGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include "Base/Names/UserManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Support/FakeSession.h"
#include "Support/StoreChunkImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Session = Kestrelle::Session;

// A multipoint marker and what it means for the rules.
struct Marker {
    std::u16string text;  // empty: no marker chunk
    bool fails = false;  // the record cannot be made
    // The defaults from here on describe a bricklet without a marker. Entries that set fails leave
    // them as they are, since no record is expected from those.
    bool valid = false;
    int scanType = 0;
    bool rasterEmpty = true;
    int cycle = 0;
};

// Pairs a marker text with the reading expected of it, written by hand so that the parser is
// checked too. With type 6 and tag ixps, redr(10;20;1;2) has a filled raster and leads to
// sweepSpectras, while redr(0;20;1;2) counts as empty and leads to region set 2. An entry without
// mcycle expects set id 0, and a text without the marker prefix is expected to act like no marker.
const std::vector<Marker> markers = {
    {u"", false, false, 0, true, 0},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Type:multipoint|mcycle1|P(1;2),P(3;4)", false, true, 2, true, 1},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-TYPE:LineScan|MCYCLE0", false, true, 1, true, 0},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Type:multipoint|mcycle3", false, true, 2, true, 3},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-redr(10;20;1;2)|mcycle1", false, true, 0, false, 1},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-redr(0;20;1;2)|mcycle2", false, true, 0, true, 2},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Type:reducedraster|mcycle1", false, true, 3, true, 1},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-", false, true, 0, true, 0},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Type:multipoint|mcycle-2", false, true, 2, true, -2},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-FoV(4)|Type:multipoint", true},
    {u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(1;2;3)", true},
    {u"no multipoint marker at all", false, false, 0, true, 0},
};

// Mixed case on purpose of the comparison: the plan lowers them, after which ixps, ixps_map,
// sam_aes, sam and xps_corvane are multipoint techniques and the other four, the empty one
// included, are not.
const std::vector<std::wstring> tags = {L"XPS",         L"ixps",       L"IXPS_Map", L"sam_aes", L"SAM",
                                        L"xps_corvane", L"aes_tolvik", L"ups",      L""};
// Phase/amplitude members are sorted by these names with a plain character comparison, so the
// expected order is B, I, I(V), Z, a and not an alphabetical one that ignores case.
const std::vector<std::wstring> channels = {L"I", L"Z", L"a", L"B", L"I(V)"};
// Two result sets may hold files of equal names: the rules see only the names.
const std::vector<std::wstring> files = {L"/data/A_0001.zelb", L"/data/B_0001.zelb", L"/other/A_0001.zelb"};

// The kinds for which the plan expects technique and marker to be read, and thus the ones that can
// be refused over them. For other kinds the tag stays empty and the marker invalid.
bool isESp(int type)
{
    return type == 5 || type == 6 || type == 8 || type == 12 || type == 13 || type == 14;
}

// The rules compare lower-case tags, so the planned tag has to be lowered before it goes into a
// Plain.
std::wstring lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// One generated bricklet with what is expected of it. handle stays null until the session has
// added the bricklet, and marker points into the table above.
struct Planned {
    FakeSession::Bricklet bricklet;
    const Marker* marker = nullptr;
    bool noSpectroscopy = false;
    void* handle = nullptr;
};

class ReferenceGroupsTest : public testing::Test {
protected:
    ReferenceGroupsTest()
    {
        // The user manager is a single shared instance, so a user logged in by an earlier test is
        // kept.
        if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
            Base::UserManager::getInstance().login(L"tester", L"");
        }
    }
};

TEST_F(ReferenceGroupsTest, GeneratedSelectionsAreGroupedByTheRules)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // Seeded per selection, so a failure can be repeated from the seed in its message.
        std::mt19937 random(seed);
        const auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
        std::vector<std::vector<Planned>> chains;
        const size_t chainCount = 1 + pick(8);
        const int typeLimit = seed % 3 == 0 ? 17 : 7;  // some selections of a few kinds, for long objects
        for (size_t c = 0; c < chainCount; ++c) {
            std::vector<Planned> chain(1 + pick(6));
            // One seed in three draws from the codes 0 to 17, including those without a rule. The
            // others draw from eight kinds, which makes records of one kind meet often enough to
            // build objects with several members.
            const int type = seed % 3 == 0 ? static_cast<int>(pick(typeLimit + 1))
                                           : std::vector<int>{1, 2, 6, 10, 11, 13, 9, 5}[pick(8)];
            const std::wstring file = files[pick(files.size())];
            const std::wstring tag = tags[pick(tags.size())];
            // Runs from -1 to 2, so a negative run cycle is covered too.
            const int run = static_cast<int>(pick(4)) - 1;
            int scan = static_cast<int>(pick(3));
            for (Planned& planned : chain) {
                FakeSession::Bricklet& b = planned.bricklet;
                // Mostly one kind and run cycle along a chain, sometimes not.
                b.type = static_cast<Session::BrickletTypeCode>(pick(8) == 0 ? pick(18) : type);
                b.runCycle = pick(6) == 0 ? static_cast<int>(pick(3)) : run;
                // Mostly counts on by one, as signal over time needs. A random value does not
                // advance scan, so a chain may read 2, 3, 0, 4 and the 4 still continues the 3.
                b.scanCycle = pick(5) == 0 ? static_cast<int>(pick(6)) : ++scan;
                // The largest int makes the next expected scan exceed the int range.
                if (pick(30) == 0) {
                    b.scanCycle = std::numeric_limits<int>::max();
                }
                b.channel = pick(3) == 0 ? channels[pick(channels.size())] : channels[0];
                b.file = pick(8) == 0 ? files[pick(files.size())] : file;
                b.selected = pick(5) != 0;
                // Chain number and place in the chain make this name unique, for example
                // "/data/A_0001.zelb.2.0", so a refusal message can be matched to exactly one
                // bricklet.
                b.dataFile = b.file + L"." + std::to_wstring(c) + L"." + std::to_wstring(&planned - chain.data());
                planned.marker = &markers[pick(markers.size())];
                planned.noSpectroscopy = isESp(b.type) && pick(25) == 0;
                if (!planned.noSpectroscopy) {
                    b.instances[L"Spectroscopy"] = {L"Spectro"};
                    b.deployment[{L"Spectro", L"Experiment_Technique"}] = pick(6) == 0 ? tags[pick(tags.size())] : tag;
                }
            }
            chains.push_back(std::move(chain));
        }
        // Added in a shuffled order, so that the walk is not the chain order.
        std::vector<Planned*> order;
        // Pointers are taken once the chains are complete; adding to a chain later could leave
        // them dangling.
        for (auto& chain : chains) {
            for (Planned& planned : chain) {
                order.push_back(&planned);
            }
        }
        std::shuffle(order.begin(), order.end(), random);
        FakeSession session;
        // Owns the marker chunks, since the descriptors get bare pointers to them; they have to
        // live as long as the manager runs.
        std::vector<std::unique_ptr<Store::DSPFInChunkMarker>> chunks;
        for (Planned* planned : order) {
            planned->handle = session.add(planned->bricklet);
            if (!planned->marker->text.empty()) {
                chunks.push_back(StoreChunks::readChunk<Store::DSPFInChunkMarker>(
                    "MARK", StoreChunks::markerBody(planned->marker->text)));
                static_cast<Store::BrickletDescriptor*>(planned->handle)
                    ->setChunkMarkerMultiPointSupplementaryData(chunks.back().get(), nullptr, 0);
            }
        }
        // Linking needs the handles of both ends, so it waits until the last bricklet is added.
        // Unselected bricklets are linked as well, which is what breaks a chain.
        for (auto& chain : chains) {
            for (size_t i = 1; i < chain.size(); ++i) {
                session.link(chain[i - 1].handle, chain[i].handle);
            }
        }

        // The rules' inputs, in walk order (the order of adding), from the plan.
        std::vector<ReferenceGroups::Plain> plains;
        // A multiset, so that a refusal told twice does not pass for one.
        std::multiset<std::wstring> refused;
        for (Planned* planned : order) {
            const FakeSession::Bricklet& b = planned->bricklet;
            if (!b.selected) {
                continue;
            }
            const bool esp = isESp(b.type);
            // Refused before a record exists, so the bricklet gets no position; if the manager
            // filed it anyway, it would print as "?". A bad marker on a kind outside isESp() is
            // expected to do no harm.
            if (esp && (planned->noSpectroscopy || planned->marker->fails)) {
                refused.insert(b.dataFile);
                continue;
            }
            ReferenceGroups::Plain plain;
            plain.handle = planned->handle;
            plain.type = b.type;
            plain.run = b.runCycle;
            plain.scan = b.scanCycle;
            plain.channel = b.channel;
            plain.file = b.file;
            if (esp) {
                plain.tag = lower(b.deployment.at({L"Spectro", L"Experiment_Technique"}));
                plain.markerValid = planned->marker->valid;
                plain.markerScanType = planned->marker->scanType;
                plain.rasterEmpty = planned->marker->rasterEmpty;
                plain.cycle = planned->marker->cycle;
            }
            for (auto& chain : chains) {
                for (size_t i = 0; i < chain.size(); ++i) {
                    if (chain[i].handle != planned->handle) {
                        continue;
                    }
                    // The test comes before the decrement, so p runs from i - 1 down to 0 and the
                    // first bricklet of a chain gets no predecessor. The walk stops at an
                    // unselected bricklet but passes a refused one: with A, refused B and C in a
                    // chain, C still has A as predecessor.
                    for (size_t p = i; p-- > 0 && chain[p].bricklet.selected;) {
                        plain.predecessors.push_back(chain[p].handle);
                    }
                    for (size_t s = i + 1; s < chain.size() && chain[s].bricklet.selected; ++s) {
                        plain.successors.push_back(chain[s].handle);
                    }
                }
            }
            // Unlike the refusals above, this record is kept in plains: it takes a position and
            // reference() leaves it out of the groups. With an ordinary technique the same
            // negative id is ignored and nothing is refused.
            if (ReferenceGroups::regionMultiPoint(plain) && plain.cycle < 0) {
                refused.insert(b.dataFile);
            }
            plains.push_back(plain);
        }

        PlugIn::BrickletManager manager(&session, session.selection());
        for (int run = 0; run < 2; ++run) {  // a second run rebuilds the same groups
            // Without this the second run would also find the messages of the first.
            session.clearMessages();
            const PlugIn::BrickletGroups* groups = manager.run();
            EXPECT_EQ(ReferenceGroups::actual(*groups, plains), ReferenceGroups::reference(plains))
                << "seed " << seed << " run " << run;
            std::multiset<std::wstring> told;
            for (const std::wstring& message : session.getRecordedMessages()) {
                // The file name stands between the first ">" and "<: ", which do not occur in the
                // generated names.
                const size_t open = message.find(L'>');
                told.insert(message.substr(open + 1, message.find(L"<: ") - open - 1));
            }
            EXPECT_EQ(told, refused) << "seed " << seed;
            // A walk that ends without closing its context would show here.
            EXPECT_EQ(session.getOpenContextCount(), 0);
            ++compared;
        }
    }
    // 150 seeds with two runs each.
    EXPECT_EQ(compared, 300);
}

}  // namespace
