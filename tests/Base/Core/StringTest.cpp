/*
 * Checks how String converts between wide text and 8-bit or UTF-16 data, and how it tokenizes,
 * edits, expands environment variables and streams. In the 8-bit conversions a flag selects the
 * encoding: true means the ANSI code page, false means UTF-8. The tests share no objects, so each
 * can run alone.
 */
#include "Base/Core/String.h"

#include <gtest/gtest.h>

#include <cstdlib>

using Base::String;

TEST(StringTest, EightBitConstructionUsesTheSelectedEncoding)
{
    EXPECT_TRUE(String(static_cast<const char*>(nullptr), true).empty());
    EXPECT_TRUE(String(std::string(), false).empty());
    EXPECT_EQ(String().getString(true), "");
    EXPECT_EQ(String().getString(false), "");

    // These two bytes are one character in UTF-8 but two in the ANSI code page.
    const char umlaut[] = "\xC3\xA4";
    EXPECT_EQ(String(umlaut, false), std::wstring(L"\u00E4"));
    EXPECT_EQ(String(umlaut, true), std::wstring(L"\u00C3\u00A4"));
    // In Latin-1 these bytes would be control characters; the expected euro sign and U+0178 pin
    // Windows-1252.
    EXPECT_EQ(String("\x80\x9F", true), std::wstring(L"\u20AC\u0178"));
    // U+4E2D has no place in the code page and becomes a question mark instead of failing.
    EXPECT_EQ(String(L"\u20AC\u4E2D").getString(true), "\x80?");
    EXPECT_EQ(String(L"\u20AC\U0001F600").getString(false), "\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// Plain ASCII takes a shorter way than other texts: both encodings give the same bytes on either way,
// a text ends at its first zero unit, and one character beyond ASCII anywhere converts the whole text.
TEST(StringTest, NarrowingOfPlainAndOtherTexts)
{
    struct Row {
        std::wstring text;
        std::string ansi;
        std::string utf8;
    };
    // The explicit length 12 (6 + 1 + 5) carries the zero into the wstring; without it the
    // constructor itself would stop there. U+0080 fits into one byte, yet the code page has no
    // such character, so ANSI gives a question mark.
    const Row rows[] = {
        {L"ExpResult >Sample_0001.zelb<: Data object >I(V)<", "ExpResult >Sample_0001.zelb<: Data object >I(V)<",
         "ExpResult >Sample_0001.zelb<: Data object >I(V)<"},
        {L"\x01 tab\t del\x7f", "\x01 tab\t del\x7f", "\x01 tab\t del\x7f"},
        {std::wstring(L"before\0after", 12), "before", "before"},
        {L"plain up to the end: \u00B5", "plain up to the end: \xB5", "plain up to the end: \xC2\xB5"},
        {L"\u00E4 first, then plain", "\xE4 first, then plain", "\xC3\xA4 first, then plain"},
        {L"\u0080", "?", "\xC2\x80"},
    };
    // Into a string that held another text before: the same bytes, nothing of the earlier text left.
    std::string reused = "a longer text held before, beyond ASCII: \xC3\xA4";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ansi);
        EXPECT_EQ(String(row.text).getString(true), row.ansi);
        EXPECT_EQ(String(row.text).getString(false), row.utf8);
        String(row.text).getString(reused, true);
        EXPECT_EQ(reused, row.ansi);
        String(row.text).getString(reused, false);
        EXPECT_EQ(reused, row.utf8);
    }
    String().getString(reused, false);
    EXPECT_EQ(reused, "");
}

TEST(StringTest, Utf16BoundaryRoundTrips)
{
    // 0xD83D and 0xDE00 are a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The final
    // zero ends the text, as no length is passed.
    const unsigned short units[] = {0x0041, 0xD83D, 0xDE00, 0x00E9, 0};
    const String text(units);
    EXPECT_EQ(text, std::wstring(L"A\U0001F600\u00E9"));

    short out[8];
    text.toUCS2(out, 8);
    // short is signed, so without the cast the unit would be negative and never equal 0xD83D.
    EXPECT_EQ(static_cast<unsigned short>(out[1]), 0xD83D);
    EXPECT_EQ(static_cast<unsigned short>(out[2]), 0xDE00);
    EXPECT_EQ(out[4], 0);

    String back;
    // The full buffer size is passed although only five units were needed, so reading has to stop
    // at the zero in out[4].
    back.fromUCS2(out, 8);
    EXPECT_EQ(back, text);
}

TEST(StringTest, TokenizeFollowsTheKeepEmptyFlag)
{
    // Four separators make five pieces, three of them empty: before the first comma, between the
    // middle two and after the last.
    const String text(L",a,,b,");
    const std::vector<String> kept = text.tokenize(L',', true);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept[0], L"");
    EXPECT_EQ(kept[1], L"a");
    EXPECT_EQ(kept[2], L"");
    EXPECT_EQ(kept[3], L"b");
    EXPECT_EQ(kept[4], L"");

    const std::vector<String> dropped = text.tokenize(L',', false);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0], L"a");
    EXPECT_EQ(dropped[1], L"b");

    EXPECT_EQ(String(L"whole").tokenize(L',', false), std::vector<String>{String(L"whole")});
    // An empty text gives no token at all, not one empty token, even when empty ones are kept.
    EXPECT_TRUE(String().tokenize(L',', true).empty());
}

TEST(StringTest, EditingOperations)
{
    EXPECT_EQ(String(L" \t\n").trim(), L"");
    EXPECT_EQ(String(L"\r x y \n").trim(), L"x y");
    // A count of 0 means no limit, and the search also finds matches that a removal creates: aabb
    // becomes ab, then nothing.
    EXPECT_EQ(String(L"aabb").remove(L"ab", 0), L"");
    EXPECT_EQ(String(L"abab").remove(L"ab", 1), L"ab");
    EXPECT_EQ(String(L"abc").remove(L"", 0), L"abc");
    EXPECT_EQ(String(L"abc").remove(L"a", 10), L"abc");
    // One match is replaced per call, even for 0, unlike remove. An argument of 5, beyond the
    // text, changes nothing.
    EXPECT_EQ(String(L"xx").findAndReplace(L"x", L"y", 0), L"yx");
    EXPECT_EQ(String(L"xx").findAndReplace(L"x", L"y", 1), L"xy");
    EXPECT_EQ(String(L"xx").findAndReplace(L"x", L"y", 5), L"xx");
    EXPECT_EQ(String(L"Gr\u00FC\u00DFe ABC").toLower(), L"gr\u00FC\u00DFe abc");
    EXPECT_EQ(String(L"\u00E4bc").toUpper(), L"\u00C4BC");
}

TEST(StringTest, ReplaceEnvironment)
{
    ::unsetenv("KESTRELLE_UNSET");
    ::setenv("KESTRELLE_HOME", "/h", 1);
    ::setenv("KESTRELLE_EMPTY", "", 1);
    // An unknown name stays as written, and its closing percent sign may open the next name: in
    // the third case KESTRELLE_HOME is still found. A variable that is set but empty is replaced
    // by nothing.
    const struct {
        const wchar_t* input;
        const wchar_t* expected;
    } cases[] = {
        {L"%KESTRELLE_UNSET%rest", L"%KESTRELLE_UNSET%rest"},
        {L"a%KESTRELLE_HOME%b", L"a/hb"},
        {L"%KESTRELLE_UNSET%KESTRELLE_HOME%", L"%KESTRELLE_UNSET/h"},
        {L"100%% sure", L"100%% sure"},
        {L"x%KESTRELLE_EMPTY%y", L"xy"},
        {L"50% off", L"50% off"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.input).replaceEnvironment(), c.expected) << c.input;
    }
}

TEST(StringTest, OStringWritesWithoutFlush)
{
    Base::OString text;
    text << 42 << L"abc";
    EXPECT_EQ(static_cast<const String&>(text), L"42abc");

    Base::OString copy(text);
    // The copy has to continue behind the copied text instead of writing over its start.
    copy << L'!';
    EXPECT_EQ(static_cast<const String&>(copy), L"42abc!");

    copy = String(L"ignored");
    EXPECT_EQ(static_cast<const String&>(copy), L"42abc!");
}

TEST(StringTest, NarrowStreamsUseAnsiOutAndUtf8In)
{
    // The two directions differ: one ANSI byte goes out, but two UTF-8 bytes come in for the same
    // letter, so output beyond ASCII cannot simply be read back.
    std::ostringstream out;
    out << String(L"\u00E4");
    EXPECT_EQ(out.str(), "\xE4");

    std::istringstream in("\xC3\xA4x rest");
    String word;
    in >> word;
    EXPECT_EQ(word, L"\u00E4x");
}
