#include "Base/Numeric/StringNumberLess.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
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
        {L"", L"0", true, false},  // an empty text has no leading digit: plain text
        {L"", L"00a", true, false},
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

// Keys that plain order puts between the empty text and "0" must not make the two one key.
TEST(StringNumberLessTest, EmptyNameIsAKeyOfItsOwn)
{
    std::map<String, int, Base::stringNumberLess> names;
    for (const wchar_t* name : {L"0", L"-1", L""}) {
        names.emplace(name, 0);
    }
    std::vector<String> order;
    for (const auto& entry : names) {
        order.push_back(entry.first);
    }
    EXPECT_EQ(order, (std::vector<String>{L"", L"-1", L"0"}));
}

// A map comparator must be a strict weak ordering: irreflexive, transitive, and with
// transitive equivalence. Checked over every triple of short generated names.
TEST(StringNumberLessTest, IsAStrictWeakOrdering)
{
    std::mt19937 generator(20240611);
    const std::wstring alphabet = L"0129 -a:";
    std::vector<String> names{String(), String(L"0"), String(L"00"), String(L"-1")};
    while (names.size() < 60) {
        std::wstring name;
        for (unsigned length = generator() % 4; length > 0; --length) {
            name += alphabet[generator() % alphabet.size()];
        }
        names.push_back(String(name));
    }
    const Base::stringNumberLess less;
    const auto equivalent = [&less](const String& x, const String& y) { return !less(x, y) && !less(y, x); };
    for (const String& a : names) {
        ASSERT_FALSE(less(a, a)) << a;
        for (const String& b : names) {
            for (const String& c : names) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c)) << L"'" << a << L"' < '" << b << L"' < '" << c << L"'";
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    ASSERT_TRUE(equivalent(a, c)) << L"'" << a << L"' ~ '" << b << L"' ~ '" << c << L"'";
                }
            }
        }
    }
}
