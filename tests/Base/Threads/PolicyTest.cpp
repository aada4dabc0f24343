/*
 * Checks that a policy set holds at most one policy per class, falls back to defaults for the
 * rest, and shares nothing with its copies. The tests look into a set through one helper that
 * yields a plain number, so they store values unlike the defaults to tell the two apart. The
 * thread limit is checked apart from the sets, against a table.
 */
#include "Base/Threads/ThreadPolicies.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Base;

// The policy starts with its default value and getPolicy works on it in place, so a class absent
// from the set reads the same as one stored with its default.
template <class P, class Set> int32_t read(const Set& set)
{
    P policy;
    set.getPolicy(policy);
    return policy.getValue();
}

TEST(PolicyTest, EmptySetsYieldTheDefaults)
{
    const ThreadLanePolicies lane;
    EXPECT_EQ(read<ThreadLaneActivationPolicy>(lane), 1);
    EXPECT_EQ(read<ThreadLaneExitPolicy>(lane), 0);
    EXPECT_EQ(read<ThreadLaneDimensionPolicy>(lane), 10);
    EXPECT_EQ(read<ThreadLanePriorityPolicy>(lane), 3);
    EXPECT_EQ(read<ThreadLaneStackSizePolicy>(lane), 0);
    EXPECT_EQ(read<ThreadLaneExtensibilityPolicy>(lane), 4);
    EXPECT_EQ(read<ThreadLaneDischargePolicy>(lane), 1);
    EXPECT_EQ(read<ThreadPoolThreadLaneCreationPolicy>(ThreadPoolPolicies()), 0);
}

TEST(PolicyTest, FirstPolicyOfAClassWinsAndClassesAreSeparateKeys)
{
    ThreadLanePolicies set;
    EXPECT_TRUE(set.addPolicy(ThreadLaneDimensionPolicy(ThreadLaneDimension(4))));
    EXPECT_FALSE(set.addPolicy(ThreadLaneDimensionPolicy(ThreadLaneDimension(8))));
    // 0 differs from the default 4, so reading 0 back shows that the policy was stored.
    EXPECT_TRUE(set.addPolicy(ThreadLaneExtensibilityPolicy(ThreadLaneExtensibility(0))));
    EXPECT_EQ(read<ThreadLaneDimensionPolicy>(set), 4);
    EXPECT_EQ(read<ThreadLaneExtensibilityPolicy>(set), 0);
    EXPECT_EQ(read<ThreadLanePriorityPolicy>(set), 3);
}

TEST(PolicyTest, CopiesAreIndependent)
{
    auto original = std::make_unique<ThreadLanePolicies>();
    original->addPolicy(ThreadLaneDimensionPolicy(ThreadLaneDimension(4)));
    ThreadLanePolicies copy(*original);
    ThreadLanePolicies assigned;
    // Not the default 1: if the assignment merged instead of replacing, the last check would read
    // 0.
    assigned.addPolicy(ThreadLaneDischargePolicy(ThreadLaneDischarge(0)));
    assigned = *original;
    // The source goes first, so the copies must own their policies to be read below.
    original.reset();

    EXPECT_EQ(read<ThreadLaneDimensionPolicy>(copy), 4);
    EXPECT_EQ(read<ThreadLaneDimensionPolicy>(assigned), 4);
    EXPECT_EQ(read<ThreadLaneDischargePolicy>(assigned), 1) << "assignment drops the old policies";

    copy.addPolicy(ThreadLaneExitPolicy(ThreadLaneExit(1)));
    EXPECT_EQ(read<ThreadLaneExitPolicy>(assigned), 0);
}

TEST(PolicyTest, AssignTakesOnlyTheSameClass)
{
    ThreadLaneDimensionPolicy dimension(ThreadLaneDimension(4));
    dimension.assign(ThreadLanePriorityPolicy(RawThread::Priority(6)));
    EXPECT_EQ(dimension.getValue(), 4);
    dimension.assign(ThreadLaneDimensionPolicy(ThreadLaneDimension(7)));
    EXPECT_EQ(dimension.getValue(), 7);

    // The caller owns the duplicate; assign sees only the base type and must still recognise the
    // class.
    std::unique_ptr<ThreadLanePolicy> duplicate(dimension.duplicate());
    ThreadLaneDimensionPolicy target;
    target.assign(*duplicate);
    EXPECT_EQ(target.getValue(), 7);
}

TEST(PolicyTest, ExtensibilityRuleGivesTheMostThreads)
{
    struct Case {
        int32_t dimension;
        int32_t expected[6];  // extensibility 0..4 and an unknown value
    };
    // Rules 3 and 4 give 10 and 40 times the dimension, so 4 becomes 40 and 160; rule 0 and
    // unknown rules leave it unchanged.
    const Case cases[] = {{10, {10, 12, 16, 100, 400, 10}}, {4, {4, 5, 7, 40, 160, 4}}, {1, {1, 2, 2, 10, 40, 1}}};
    for (const Case& c : cases) {
        for (int32_t rule = 0; rule < 5; ++rule) {
            EXPECT_EQ(getMostThreads(c.dimension, rule), c.expected[rule]) << c.dimension << "/" << rule;
        }
        EXPECT_EQ(getMostThreads(c.dimension, 9), c.expected[5]);
    }
}

}  // namespace
