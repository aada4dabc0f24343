// The bricklet index against a plain scan of its members in the order they joined: every look-up
// after a seeded run of additions, removals, re-additions, location changes, links and clearings,
// so that its node pools and in-place lists answer as a list would.
#include "Store/Kestrelle/Descriptor/BrickletIndex.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Support/StoreBrickletFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace Store;

namespace {

using Identity = BrickletIndex::Identity;

// The plain record of one bricklet that the index holds, changed alongside it at each step. The
// pointers in `facts` lead into channelNames and the chunks, which are not altered and outlive the
// members.
struct Member {
    BrickletDescriptor* bricklet;
    BrickletIndex::Facts facts;
    // Where the bricklet refers to now; empty means nowhere. It starts as facts.location but is
    // kept apart, because setLocationReference changes it later while `facts` stays as it was
    // given to add().
    std::optional<Identity> location;
};

TEST(BrickletIndexScanTest, LookUpsAgreeWithAScanOfTheMembers)
{
    // Two data files of three bricklets each: the chunks give the descriptors their file specs.
    const std::vector<StoreChunks::BrickletSpec> specs(3);
    StoreChunks::BrickletParts first(StoreChunks::imageCcs(), "scan--5_3.Z_zelb", specs);
    StoreChunks::BrickletParts second(StoreChunks::imageCcs(), "scan--6_1.I_zelb", specs);
    // The two files take turns here, so the 60 descriptors below spread over six chunks: ten
    // descriptors to a chunk, thirty to a file.
    std::vector<DSPFInChunkBricklet*> chunks;
    for (size_t i = 0; i < specs.size(); ++i) {
        chunks.push_back(first.bricklet(i));
        chunks.push_back(second.bricklet(i));
    }
    std::mt19937 random(20261220);
    // `count` must not be 0, as the remainder would be undefined. The steps that draw from members
    // or links therefore check first that these are not empty.
    auto pick = [&random](size_t count) { return static_cast<size_t>(random() % count); };
    // Few values of each key, so that most lists hold several members and grow out of place.
    const std::vector<Base::String> channelNames = {L"Z.Forward", L"Z.Backward", L"I", L""};
    // 0 is the id that getNewestOfRun passes over. 0x100000001 has the same low 32 bits as 1, so a
    // key cut to 32 bits would mix up the two.
    const std::vector<int64_t> channelDataIds = {0, 1, 5, -1, 0x100000001LL};
    // Five ids with three sequence numbers give 15 identities, so more than 15 members cannot all
    // differ.
    auto anyIdentity = [&] { return Identity(channelDataIds[pick(channelDataIds.size())], int32_t(pick(3))); };

    std::vector<std::unique_ptr<BrickletDescriptor>> descriptors;
    for (size_t i = 0; i < 60; ++i) {
        descriptors.push_back(std::make_unique<BrickletDescriptor>());
        descriptors.back()->setChunkBricklet(chunks[i % chunks.size()]);
    }
    BrickletIndex index;
    std::vector<Member> members;
    // Pairs of (from, to). Neither end has to be a member, and a pair added twice stands here
    // twice.
    std::vector<std::pair<const BrickletDescriptor*, const BrickletDescriptor*>> links;
    auto isMember = [&](const BrickletDescriptor* bricklet) {
        return std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.bricklet == bricklet; });
    };
    // The newest member that passes `test`, or null.
    auto newest = [&](auto&& test) -> BrickletDescriptor* {
        for (auto member = members.rbegin(); member != members.rend(); ++member) {
            if (test(*member)) {
                return member->bricklet;
            }
        }
        return nullptr;
    };

    auto check = [&](int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (int64_t id : channelDataIds) {
            for (int32_t sequence = 0; sequence < 3; ++sequence) {
                const Identity identity(id, sequence);
                std::vector<BrickletDescriptor*> same;
                std::vector<BrickletDescriptor*> referring;
                for (const Member& m : members) {
                    if (m.facts.identity == identity) {
                        same.push_back(m.bricklet);
                    }
                    // An empty location equals no identity, so members without a reference drop
                    // out of this comparison.
                    if (m.location == identity) {
                        referring.push_back(m.bricklet);
                    }
                }
                const BrickletIndex::List& byIdentity = index.getByIdentity(identity);
                ASSERT_EQ(std::vector<BrickletDescriptor*>(byIdentity.begin(), byIdentity.end()), same);
                const BrickletIndex::List& byLocation = index.getByLocationReference(identity);
                // The order counts as well as the contents. If A joined before B, but B was
                // pointed at this identity first and A only later, the list must still read A, B.
                ASSERT_EQ(std::vector<BrickletDescriptor*>(byLocation.begin(), byLocation.end()), referring);
            }
        }
        for (const Base::String& name : channelNames) {
            ASSERT_EQ(index.getNewestWithChannelName(name),
                      newest([&](const Member& m) { return *m.facts.channelName == name; }));
        }
        for (int type = -1; type < 3; ++type) {
            ASSERT_EQ(index.getNewestOfType(type), newest([&](const Member& m) { return m.facts.type == type; }));
            for (int run = 0; run < 2; ++run) {
                auto sameRun = [&](const Member& m) { return m.facts.type == type && m.facts.runCount == run; };
                // A member with id 0 does not count for its run here, though getNewestRepetition
                // below must find it when asked for id 0. If the newest of a run has id 0, the
                // answer is the next older one with another id.
                ASSERT_EQ(index.getNewestOfRun(type, run),
                          newest([&](const Member& m) { return sameRun(m) && m.facts.identity.first != 0; }));
                for (int64_t id : channelDataIds) {
                    ASSERT_EQ(index.getNewestRepetition(type, run, id),
                              newest([&](const Member& m) { return sameRun(m) && m.facts.identity.first == id; }));
                }
            }
        }
        // Asked now and then: the table of file specs is made at the first question.
        if (step % 5 == 0) {
            for (const DSPFInChunkBricklet* chunk : {first.bricklet(), second.bricklet()}) {
                const SharedFileSpec& fileSpec = chunk->getSharedFileSpec();
                ASSERT_EQ(index.getNewestWithFileSpec(fileSpec), newest([&](const Member& m) {
                              return m.bricklet->getChunkBricklet()->getSharedFileSpec() == fileSpec;
                          }));
            }
        }
        for (const auto& descriptor : descriptors) {
            ASSERT_EQ(index.contains(descriptor.get()), isMember(descriptor.get()));
            std::vector<const BrickletDescriptor*> linking;
            for (const auto& link : links) {
                if (link.second == descriptor.get()) {
                    linking.push_back(link.first);
                }
            }
            std::vector<const BrickletDescriptor*> found = index.getLinksTo(descriptor.get());
            // Links are compared without regard to their order, but sorting keeps repeats, so a
            // link added twice must also be found twice.
            std::sort(found.begin(), found.end());
            std::sort(linking.begin(), linking.end());
            ASSERT_EQ(found, linking);
        }
        for (size_t a = 0; a < members.size(); a += 3) {
            for (size_t b = 0; b < members.size(); b += 5) {
                // Positions stand for age, since members keeps the order of joining. Equal
                // positions, such as a = b = 15, also check that a bricklet is not newer than
                // itself.
                ASSERT_EQ(index.isNewer(members[a].bricklet, members[b].bricklet), a > b);
            }
        }
    };

    for (int step = 0; step < 1200; ++step) {
        // Of 20 draws, 8 add, 5 remove, 2 change a location, 2 add a link and 2 remove one; the
        // last clears once in eight times, so about 7 times in 1200 steps. With no members, draws
        // 8 to 14 fall through to adding a link; with no links, draws 17 and 18 do nothing.
        const size_t action = pick(20);
        if (action < 8) {
            BrickletDescriptor* bricklet = descriptors[pick(descriptors.size())].get();
            // A descriptor joins at most once at a time. One that was removed earlier may come
            // back, and then counts as the newest, whatever its place was before.
            if (!isMember(bricklet)) {
                Member m{bricklet, {}, std::nullopt};
                m.facts.identity = anyIdentity();
                m.facts.fileSpec = &bricklet->getChunkBricklet()->getSharedFileSpec();
                m.facts.channelName = &channelNames[pick(channelNames.size())];
                m.facts.type = int(pick(4)) - 1;
                m.facts.runCount = int(pick(2));
                if (pick(3) == 0) {
                    m.facts.hasLocation = true;
                    m.facts.location = anyIdentity();
                    m.location = m.facts.location;
                }
                index.add(bricklet, m.facts);
                members.push_back(m);
            }
        } else if (action < 13 && !members.empty()) {
            // Mostly one of the newest, as a duplicate or a held-back bricklet goes.
            const size_t at =
                pick(2) == 0 ? members.size() - 1 - pick(std::min<size_t>(members.size(), 3)) : pick(members.size());
            const BrickletDescriptor* bricklet = members[at].bricklet;
            index.remove(bricklet);
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(at));
            // Removing a bricklet drops the links that lead to it, but those that start from it
            // stay.
            links.erase(std::remove_if(links.begin(), links.end(), [&](const auto& l) { return l.second == bricklet; }),
                        links.end());
        } else if (action < 15 && !members.empty()) {
            Member& m = members[pick(members.size())];
            if (pick(3) == 0) {
                index.setLocationReference(m.bricklet, nullptr);
                m.location.reset();
            } else {
                const Identity location = anyIdentity();
                index.setLocationReference(m.bricklet, &location);
                m.location = location;
            }
        } else if (action < 17) {
            const BrickletDescriptor* from = descriptors[pick(descriptors.size())].get();
            const BrickletDescriptor* to = descriptors[pick(descriptors.size())].get();
            index.addLink(from, to);
            links.emplace_back(from, to);
        } else if (action < 19 && !links.empty()) {
            // A copy, not a reference: the erase below shifts the elements of links.
            const auto link = links[pick(links.size())];
            index.removeLink(link.first, link.second);
            // Only one of several equal pairs goes, as one removeLink is expected to undo one
            // addLink.
            links.erase(std::find(links.begin(), links.end(), link));
        } else if (action == 19 && pick(8) == 0) {
            index.clear();
            members.clear();
            links.clear();
        }
        check(step);
        // A failed ASSERT inside check leaves only that lambda, so the test has to stop here
        // itself.
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
