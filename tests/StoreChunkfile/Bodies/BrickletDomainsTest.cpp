// The domains of a bricklet body behave as the map of a start to its length that they replace: the
// same entries in the same order after any sequence of look-ups, additions and fills.
#include "Store/Chunkfile/Bodies/BrickletDomains.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using Store::BrickletDomains;
using DomainPair = std::pair<int32_t, int32_t>;

std::vector<DomainPair> entriesOf(const BrickletDomains& domains)
{
    return std::vector<DomainPair>(domains.begin(), domains.end());
}

// Turns the map's entries, whose key is const, into the same pair type as the overload above, so
// that comparing the vectors also compares the order.
std::vector<DomainPair> entriesOf(const std::map<int32_t, int32_t>& domains)
{
    return std::vector<DomainPair>(domains.begin(), domains.end());
}

TEST(BrickletDomainsTest, BehavesAsAMapOfStartToLength)
{
    // A fixed seed, and remainders instead of library distributions, give the same sequence on
    // every platform, so a failing round can be repeated.
    std::mt19937 random(30);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        BrickletDomains domains;
        std::map<int32_t, int32_t> model;
        // Few distinct starts, so that starts repeat; up to a dozen domains.
        const int steps = static_cast<int>(random() % 12);
        for (int step = 0; step < steps; ++step) {
            // Gives starts from -4 to 4. The cast comes before the subtraction because the
            // generator's numbers are unsigned.
            const auto start = static_cast<int32_t>(random() % 9) - 4;
            const auto length = static_cast<int32_t>(random() % 100);
            switch (random() % 4) {
            case 0:
                domains[start] = length;
                model[start] = length;
                break;
            case 1: {
                const auto added = domains.insert({start, length});
                const auto expected = model.insert({start, length});
                EXPECT_EQ(added.second, expected.second);
                // When the start is already there, insert has to point to the old entry with its
                // old length, not to the refused one.
                EXPECT_EQ(*added.first, DomainPair(*expected.first));
                break;
            }
            // Looking up a missing start adds it with length 0 on both sides, which the comparison
            // of entries below then sees.
            case 2: EXPECT_EQ(domains[start], model[start]); break;
            default: {
                // The domains are compared only after the filler has gone out of scope. It gets
                // starts in any order and with repeats, and the last one counts: the same start at
                // k = 0 and k = 2 ends with length + 2.
                BrickletDomains::Filler filler(domains);
                for (int k = 0; k < 3; ++k) {
                    const auto filled = static_cast<int32_t>(random() % 9) - 4;
                    filler.add(filled, length + k);
                    model[filled] = length + k;
                }
                break;
            }
            }
            ASSERT_EQ(entriesOf(domains), entriesOf(model));
            ASSERT_EQ(domains.size(), model.size());
            ASSERT_EQ(domains.empty(), model.empty());
            // Reaches one past the possible starts on each side, so -5 and 5 are always looked up
            // in vain.
            for (int32_t probe = -5; probe <= 5; ++probe) {
                const auto found = domains.find(probe);
                ASSERT_EQ(found != domains.end(), model.count(probe) == 1);
                ASSERT_EQ(domains.count(probe), model.count(probe));
                if (found != domains.end()) {
                    ASSERT_EQ(found->second, model.at(probe));
                }
            }
        }
        const BrickletDomains copy = domains;
        EXPECT_EQ(copy, domains);
        EXPECT_EQ(entriesOf(copy), entriesOf(model));
        domains.clear();
        EXPECT_TRUE(domains.empty());
        EXPECT_EQ(domains.begin(), domains.end());
        // Shows that clearing did not reach the copy: the two are equal only in rounds whose model
        // was empty to begin with.
        EXPECT_EQ(copy == domains, model.empty());
        // After clear the domains have to take new entries without any trace of the old ones.
        domains[7] = 1;
        EXPECT_EQ(entriesOf(domains), (std::vector<DomainPair>{{7, 1}}));
    }
}

TEST(BrickletDomainsTest, ListsAndComparisons)
{
    // Of equal starts in a list the first counts, as in a map built from it.
    const BrickletDomains listed = {{2, 1}, {0, 2}, {2, 9}};
    EXPECT_EQ(entriesOf(listed), (std::vector<DomainPair>{{0, 2}, {2, 1}}));
    BrickletDomains assigned;
    assigned = {{5, 5}, {1, 1}, {3, 3}};
    // The second list replaces the three entries of the first instead of adding to them.
    assigned = {{4, 2}};
    EXPECT_EQ(entriesOf(assigned), (std::vector<DomainPair>{{4, 2}}));
    EXPECT_EQ(assigned, (BrickletDomains{{4, 2}}));
    EXPECT_NE(assigned, (BrickletDomains{{4, 3}}));
    // The shared first entry must not be enough for equality; the number of entries counts as
    // well.
    EXPECT_NE(assigned, (BrickletDomains{{4, 2}, {5, 0}}));
    EXPECT_NE(assigned, BrickletDomains());
    EXPECT_EQ(BrickletDomains(), BrickletDomains{});
}

}  // namespace
