#include "Base/Numeric/StringNumberLess.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Base::String;

TEST(StringNumberLessTest, PairsOrderAsSpecified)
{
    const Base::stringNumberLess less;
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool aBeforeB;
        bool bBeforeA;
    } cases[] = {
        {L"2", L"10", true, false},
        {L"9x", L"10x", true, false},
        {L"a", L"b", true, false},
        {L"10", L"10a", true, false},
        {L"007", L"7", false, false},
        {L"b", L"10", false, true},  // plain text: '1' < 'b'
        {L" 5", L"3", true, false},  // plain text: ' ' < '3'
        {L"", L"1", true, false},
        {L"99999999999", L"99999999998", false, false},  // both beyond int: the largest int
        {L"99999999999a", L"99999999998b", true, false},
        {L"2147483647", L"2147483648", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(less(c.a, c.b), c.aBeforeB) << c.a << L" < " << c.b;
        EXPECT_EQ(less(c.b, c.a), c.bBeforeA) << c.b << L" < " << c.a;
    }
}

TEST(StringNumberLessTest, SortsMapKeysByLeadingNumber)
{
    std::map<String, int, Base::stringNumberLess> names;
    for (const wchar_t* name : {L"10", L"lut", L"2", L"10x", L"9x", L"1", L"007"}) {
        names.emplace(name, 0);
    }
    names.emplace(L"7", 1);  // equivalent to "007": no new key
    std::vector<String> order;
    for (const auto& entry : names) {
        order.push_back(entry.first);
    }
    EXPECT_EQ(order, (std::vector<String>{L"1", L"2", L"007", L"9x", L"10", L"10x", L"lut"}));
}
