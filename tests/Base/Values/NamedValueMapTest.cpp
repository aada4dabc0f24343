/*
 * Exercises a map from names to values of mixed kinds, which stores copies and keeps its entries
 * sorted by name. It has two text forms: the stream operator writes a short form for reading, and
 * toString writes tags that fromString can read back. The first tests cover storage, copying and
 * comparison. The later ones take the tag form through round trips, awkward characters, merging
 * into a filled map and failures partway through a text.
 */
#include "Base/Values/NamedValueMap.h"
#include "Base/Values/ValueKinds.h"
#include "Base/Values/XYPair.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

using Base::NamedValueMap;
using Base::String;

// Gives the short form, such as {a: 1, b: 2}. It is unlike the tag form even for an empty map,
// where the stream writes a placeholder and toString gives an empty text.
String streamed(const NamedValueMap& map)
{
    std::wostringstream stream;
    stream << map;
    return stream.str();
}

TEST(NamedValueMapTest, KeepsCopiesOrderedByName)
{
    NamedValueMap map;
    EXPECT_EQ(streamed(map), L"<empty NamedValueMap>");
    EXPECT_EQ(map.toString(), L"");
    Base::Integer two(2);
    map.set(L"b", two);
    map.set(L"a", Base::Integer(1));
    // Changes the original after it was stored; the map still shows b as 2 because it holds its
    // own copy.
    two = Base::Integer(20);
    EXPECT_EQ(streamed(map), L"{a: 1, b: 2}");
    map.set(L"B", Base::Boolean(true));
    EXPECT_EQ(map.begin()->first, L"B") << "upper case sorts first";
    EXPECT_EQ(map.rbegin()->first, L"b");
    // Setting an existing name replaces the value, even with one of another kind, so the size
    // stays at 3 for B, a and b.
    map.set(L"a", Base::VString(L"text"));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.get(L"a").toString(), L"text");
    EXPECT_TRUE(map.has(L"B"));
    EXPECT_FALSE(map.has(L"c"));
    // For an absent name, find returns null while get throws, so find suits callers that expect
    // gaps.
    EXPECT_EQ(map.find(L"c"), nullptr);
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { map.get(L"c"); }), L"Invalid access to name value pair.");
    map.erase(map.begin());
    EXPECT_EQ(streamed(map), L"{a: text, b: 2}");
}

// Equality asks whether each entry on the left is also on the right and ignores extras on the
// right. With {a} and {a, z} the comparison holds from the small side and fails from the large
// one, so testing for equal contents takes both directions, as done for the clone.
TEST(NamedValueMapTest, CopiesAreDeepAndEqualityLooksOneWay)
{
    NamedValueMap small;
    small.set(L"a", Base::Integer(1));
    NamedValueMap large(small);
    large.set(L"z", Base::Double(2.5));
    EXPECT_TRUE(small == large);
    EXPECT_FALSE(large == small);
    EXPECT_TRUE(large != small);

    // Writes through the pointer from find, which changes the stored value in place. The map this
    // one was copied from must keep its 1.
    large.find(L"a")->assign(Base::Integer(5));
    EXPECT_EQ(small.get(L"a").toInt(), 1);
    small = large;
    large.find(L"z")->assign(Base::Double(0));
    EXPECT_EQ(small.get(L"z").toDouble(), 2.5);
    // Self-assignment must leave both entries in place; clearing the target before copying would
    // empty the source too.
    small = std::as_const(small);  // assignment to itself
    EXPECT_EQ(small.size(), 2u);
    const auto clone = small.clone();
    EXPECT_TRUE(*clone == small);
    EXPECT_TRUE(small == *clone);
}

TEST(NamedValueMapTest, TagFormRoundTrip)
{
    NamedValueMap map;
    map.set(L"count", Base::Integer(-3));
    map.set(L"flag", Base::Boolean(false));
    // Mixes a non-ASCII letter, angle brackets and quotes, which would collide with the tag syntax
    // if written as they are.
    map.set(L"label", Base::VString(L"Zone \u00C5 <1> \"q\""));
    map.set(L"ratio", Base::Double(0.1));
    map.set(L"raw", Base::VRawValue(Base::RawValue(123456789012LL)));
    map.set(L"empty", Base::VString(L""));
    map.set(L"none", Base::Void());
    map.set(L"mode", Base::Enum(std::vector<String>{L"fast"}));

    const String text = map.toString();
    EXPECT_NE(text.find(L"<name=\"count\" type=\"Integer\" value=\"-3\">"), String::npos);
    EXPECT_NE(text.find(L"<name=\"flag\" type=\"Boolean\" value=\"false\">"), String::npos);
    EXPECT_NE(text.find(L"<name=\"empty\" type=\"String\" value=\"\">"), String::npos);
    EXPECT_EQ(text.find(L"Zone"), String::npos) << "texts are written in base64";

    NamedValueMap back;
    back.fromString(text);
    // Comparing the rewritten text covers order and encoding at once. The loop below then checks
    // type and content entry by entry, which names the entry that differs.
    EXPECT_EQ(back.toString(), text);
    for (auto it = map.begin(); it != map.end(); ++it) {
        const Base::Value* read = back.find(it->first);
        ASSERT_NE(read, nullptr) << it->first.getString(false);
        EXPECT_EQ(read->getType(), it->second->getType());
        EXPECT_EQ(read->toString(), it->second->toString());
    }
    EXPECT_EQ(back.get(L"ratio").toDouble(), 0.1);
}

TEST(NamedValueMapTest, TagFormExactText)
{
    NamedValueMap map;
    map.set(L"b", Base::VString(L"hi"));
    map.set(L"a", Base::Integer(1));
    // The entries come out sorted although b was set first. The two bytes of "hi", 68 69 in
    // hexadecimal, encode to "aGk=", with one padding character because the last group is a byte
    // short.
    EXPECT_EQ(map.toString(), L"<name=\"a\" type=\"Integer\" value=\"1\"><name=\"b\" type=\"String\" value=\"aGk=\">");
}

// Names may contain the characters and words that the tag syntax itself uses, so the reader must
// find the real end of each attribute. The name starting with "&amp;" proves that the ampersand is
// escaped as well; otherwise it would come back as a bare "&".
TEST(NamedValueMapTest, DelimitersInNamesAndTextsReadBackAsWritten)
{
    NamedValueMap map;
    // A name (or value text) that ends like the next attribute's word is not taken for it.
    const String awkward[] = {L"a\"b", L"x<y>z",       L"type",   L"value=\"1\"",   L"x type=",
                              L"name", L"&amp; stays", L"tail\"", L"subtype value", L"value="};
    for (const String& name : awkward) {
        // The added mark makes the value differ from its name, so mixing up the two attributes
        // would be noticed.
        map.set(name, Base::Enum(std::vector<String>{name + L"!"}));
    }
    map.set(L"ends in", Base::Enum(std::vector<String>{L"a value="}));
    NamedValueMap back;
    back.fromString(map.toString());
    ASSERT_EQ(back.size(), map.size());
    for (const String& name : awkward) {
        ASSERT_TRUE(back.has(name)) << name.getString(false);
        EXPECT_EQ(back.get(name).toString(), name + L"!");
    }
    EXPECT_EQ(back.get(L"ends in").toString(), L"a value=");
    NamedValueMap plain;
    plain.set(L"a&b", Base::Integer(1));
    EXPECT_EQ(plain.toString(), L"<name=\"a&amp;b\" type=\"Integer\" value=\"1\">");
}

// Reading merges into the map: an empty text changes nothing, a name already present takes the new
// value and kind, and other entries stay.
TEST(NamedValueMapTest, ReadingAddsToWhatIsThere)
{
    NamedValueMap map;
    map.set(L"keep", Base::Integer(1));
    map.set(L"replace", Base::Integer(1));
    map.fromString(L"");
    EXPECT_EQ(map.size(), 2u);
    map.fromString(L"<name=\"replace\" type=\"Double\" value=\"2.5\"><name=\"new\" type=\"Void\" value=\"\">");
    EXPECT_EQ(streamed(map), L"{keep: 1, new: void, replace: 2.5}");
}

// Entries are stored as they are read, so a failure doesn't undo earlier ones. The exception type
// depends on the cause: a tag without its type gives the plain internal error, and an unreadable
// number gives a ValueException.
TEST(NamedValueMapTest, ReadingFailures)
{
    NamedValueMap map;
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { map.fromString(L"<name=\"ok\" type=\"Integer\" value=\"1\"><name=\"x\" value=\"2\">"); }),
              L"Internal Error.");
    EXPECT_TRUE(map.has(L"ok")) << "entries read before the failing tag stay";
    EXPECT_THROW(map.fromString(L"<name=\"w\" type=\"Window\" value=\"1;2\">"), Base::Exception);
    EXPECT_THROW(map.fromString(L"<name=\"i\" type=\"Integer\" value=\"abc\">"), Base::ValueException);
    // A single base64 character carries six bits, too few for one byte, so decoding fails with a
    // standard exception and not one of the library's own.
    EXPECT_THROW(map.fromString(L"<name=\"s\" type=\"String\" value=\"a\">"), std::runtime_error);
    // An unknown type name throws here, although Value::factory answers such a name with null.
    EXPECT_THROW(map.fromString(L"<name=\"u\" type=\"Unknown\" value=\"1\">"), Base::ValueException);
    EXPECT_FALSE(map.has(L"u"));
    EXPECT_EQ(map.size(), 1u);
}

}  // namespace
