// The pooled tables of the bricklet index: the same contents as a plain table through inserts,
// erases, rehashes and the swaps that clear them, for node sizes of both kinds the index uses.
#include "Store/Kestrelle/Descriptor/IndexNodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

using Store::IndexNodeAllocator;

template <class Value> Value makeValue(uint64_t number)
{
    return Value(number);
}

template <> std::wstring makeValue<std::wstring>(uint64_t number)
{
    // Long enough to live on the heap: its own memory must survive the node's moves.
    return L"value of a key that needs memory of its own " + std::to_wstring(number);
}

template <class Value> void checkAgainstAPlainTable(unsigned int seed)
{
    using Pooled = std::unordered_map<int64_t, Value, std::hash<int64_t>, std::equal_to<int64_t>,
                                      IndexNodeAllocator<std::pair<const int64_t, Value>>>;
    Pooled table;
    std::map<int64_t, Value> expected;
    std::mt19937_64 random(seed);
    for (int step = 0; step < 20000; ++step) {
        const uint64_t draw = random();
        const int64_t key = static_cast<int64_t>(draw % 3000);
        switch (draw % 10) {
        case 0:
        case 1:
        case 2:
            table.erase(key);
            expected.erase(key);
            break;
        case 3:
            if (draw % 400 == 3) {
                // As the index clears a table: the tables swap their pools with their nodes.
                Pooled().swap(table);
                expected.clear();
            } else if (draw % 400 == 13) {
                table.rehash(table.size() * 3 + 1);
            }
            break;
        default:
            table[key] = makeValue<Value>(draw);
            expected[key] = makeValue<Value>(draw);
            break;
        }
        if (step % 997 == 0 || step == 19999) {
            ASSERT_EQ(table.size(), expected.size()) << "step " << step;
            for (const auto& entry : expected) {
                const auto found = table.find(entry.first);
                ASSERT_NE(found, table.end()) << entry.first;
                ASSERT_EQ(found->second, entry.second) << entry.first;
            }
        }
    }
    // A table moved to another keeps its nodes, and the emptied one still works.
    Pooled moved(std::move(table));
    EXPECT_EQ(moved.size(), expected.size());
    table = Pooled();
    table[1] = makeValue<Value>(1);
    EXPECT_EQ(table.at(1), makeValue<Value>(1));
}

TEST(IndexNodePoolTest, PooledTablesHoldWhatPlainTablesHold)
{
    for (unsigned int seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        checkAgainstAPlainTable<int>(seed);
        checkAgainstAPlainTable<std::wstring>(seed);
    }
}

TEST(IndexNodePoolTest, CopiesShareThePoolAndArraysComeFromTheHeap)
{
    IndexNodeAllocator<int64_t> first;
    const IndexNodeAllocator<double> rebound(first);
    EXPECT_TRUE(first == rebound);
    EXPECT_FALSE(first == IndexNodeAllocator<int64_t>());

    // Single nodes of the pool's size, given back and taken again; arrays and other sizes apart.
    int64_t* node = first.allocate(1);
    *node = 7;
    first.deallocate(node, 1);
    int64_t* again = first.allocate(1);
    EXPECT_EQ(again, node);
    int64_t* array = first.allocate(3);
    array[0] = array[1] = array[2] = 1;
    first.deallocate(array, 3);
    IndexNodeAllocator<std::pair<int64_t, int64_t>> wider(first);
    auto* other = wider.allocate(1);
    other->first = 2;
    wider.deallocate(other, 1);
    first.deallocate(again, 1);

    // A type that needs more alignment than the pool keeps gets it from the heap.
    struct alignas(64) Wide {
        char bytes[64];
    };
    IndexNodeAllocator<Wide> wide;
    Wide* wides[4];
    for (Wide*& each : wides) {
        each = wide.allocate(1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(each) % alignof(Wide), 0U);
    }
    for (Wide* each : wides) {
        wide.deallocate(each, 1);
    }
}

}  // namespace
