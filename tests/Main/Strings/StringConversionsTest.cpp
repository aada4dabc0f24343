/*
 * Converts strings between Base and Qt types in both directions and checks that characters,
 * lengths and list order survive.
 */
#include "Main/Strings/StringConversions.h"

#include <gtest/gtest.h>

namespace {

TEST(StringConversions, RoundTripKeepsEveryCharacter)
{
    const Base::String texts[] = {
        Base::String(L""),
        Base::String(L"plain"),
        Base::String(L"\u00b5m"),  // micro sign
        Base::String(L"\u03a9 and \u03bc"),  // Greek letters
        Base::String(L"\U0001D4AF\U0001F600"),  // beyond 16 bits: surrogate pairs in the QString
    };
    for (const Base::String& text : texts) {
        const QString converted = Main::toQString(text);
        EXPECT_EQ(Main::toBaseString(converted), text);
    }
    // Compared with fixed UTF-8 bytes, since two conversions with matching errors would still pass
    // a round trip.
    EXPECT_EQ(Main::toQString(Base::String(L"\u00b5m")), QString::fromUtf8("\xc2\xb5m"));
    // QString counts 16-bit units, so this single character has size 2.
    EXPECT_EQ(Main::toQString(Base::String(L"\U0001F600")).size(), 2);
}

TEST(StringConversions, ListsKeepTheirOrder)
{
    EXPECT_TRUE(Main::toQStringList({}).isEmpty());
    const QStringList list = Main::toQStringList({Base::String(L"b"), Base::String(L"a")});
    EXPECT_EQ(list, (QStringList{"b", "a"}));
}

}  // namespace
