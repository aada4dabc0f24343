#include "Base/Bus/MessageHandler.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const wchar_t* text;
    const wchar_t* type;
    bool matches;
};

TEST(MatchingTest, SubscriptionTextsMatchTypesFromTheLastWordBackwards)
{
    const MatchCase cases[] = {
        {L"A.B.C", L"A.B.C", true},
        {L"A.B.C", L"A.B.D", false},
        {L"a.b.c", L"A.B.C", false},  // case matters
        {L"*", L"A.B.C", true},
        {L"*", L"", true},
        {L"", L"A.B.C", true},
        {L"A.*.D", L"A.D", true},
        {L"A.*.D", L"A.B.C.D", true},
        {L"A.*.D", L"X.B.D", false},
        {L"A.*.D", L"A.B.C.E", false},
        {L"A.*", L"A.B.C", true},
        {L"A.*", L"X.B.C", false},
        {L"*.C", L"A.B.C", true},
        {L"*.C", L"A.B.D", false},
        // The comparison stops when either side runs out of words.
        {L"B.C", L"A.B.C", true},
        {L"A.B.C", L"B.C", true},
        {L"X.B.C", L"B.C", true},
        // Words in front of "*" beyond the type's length cannot be placed.
        {L"A.B.C.*.D", L"X.D", false},
        // Empty words are dropped on both sides.
        {L"A..B", L"A.B", true},
        {L".A.B.", L"A.B", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(Base::MessageHandler::matches(c.text, c.type), c.matches)
            << "text \"" << Base::String(c.text) << "\" type \"" << Base::String(c.type) << "\"";
    }
}

}  // namespace
