// The attribute words of the enumerations written into documents.
#include "Store/Markup/Writing/AttributeNameResolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Base::String;
using Store::AttributeNameResolver;

// One enumeration: its words by value, its default, and the two conversions.
struct Table {
    const char* name;
    // The position of a word is its enumeration value, so the order must follow the enumeration. A
    // word inserted in the middle shifts all later ones.
    std::vector<const wchar_t*> words;
    // An index into `words`, used in both directions: it is the value that unknown text converts
    // to, and it picks the word for a value out of range. For the size policy, 4 stands for
    // minimumExpanding.
    int defaultValue;
    std::function<String(const AttributeNameResolver&, int)> word;
    std::function<int(const AttributeNameResolver&, const String&)> value;
};

// The cast selects the overload of `getAttributeName`, so the same number gives different words: 1
// is box as a border style and left as an alignment. The enumeration has to be named by the
// caller, since no argument reveals it.
template <class Enumeration> std::function<String(const AttributeNameResolver&, int)> wordOf()
{
    return [](const AttributeNameResolver& resolver, int value) {
        return resolver.getAttributeName(static_cast<Enumeration>(value));
    };
}

std::vector<Table> tables()
{
    return {
        {"border style",
         {L"noFrame", L"box", L"panel"},
         0,
         wordOf<Store::GuiContainer::BorderStyle>(),
         [](const AttributeNameResolver& r, const String& w) { return r.getBorderStyle(w); }},
        {"alignment",
         {L"auto", L"left", L"center", L"right", L"top", L"middle", L"bottom"},
         0,
         wordOf<Store::BasicGuiElement::Alignment>(),
         [](const AttributeNameResolver& r, const String& w) { return r.getAlignment(w); }},
        {"direction",
         {L"horizontal", L"vertical"},
         1,
         wordOf<Store::BasicGuiElement::Direction>(),
         [](const AttributeNameResolver& r, const String& w) { return r.getDirection(w); }},
        {"size policy",
         {L"fixed", L"minimum", L"maximum", L"preferred", L"minimumExpanding", L"expanding"},
         4,
         wordOf<Store::BasicGuiElement::SizePolicy>(),
         [](const AttributeNameResolver& r, const String& w) { return r.getSizePolicy(w); }},
        {"instrument value",
         {L"boolean",   L"double",     L"integer2",  L"uinteger2",  L"integer3",   L"uinteger3", L"integer4",
          L"uinteger4", L"integer8",   L"uinteger8", L"integer16",  L"uinteger16", L"integer20", L"uinteger20",
          L"integer32", L"uinteger32", L"integer64", L"uinteger64", L"string",     L"ref"},
         14,
         wordOf<Store::Instrument::Value>(),
         [](const AttributeNameResolver& r, const String& w) { return r.getInstrumentValue(w); }},
        {"instrument direction",
         {L"input", L"output", L"output_no_read", L"none"},
         3,
         wordOf<Store::Instrument::Direction>(),
         [](const AttributeNameResolver& r, const String& w) { return r.getInstrumentDirection(w); }},
    };
}

TEST(AttributeNameResolverTest, EveryValueConvertsToItsWordAndBack)
{
    const AttributeNameResolver resolver;
    for (const Table& table : tables()) {
        // The table sets the bound, so a new enumeration value is covered here only once its word
        // is added.
        for (int value = 0; value < static_cast<int>(table.words.size()); ++value) {
            EXPECT_EQ(table.word(resolver, value), String(table.words[value])) << table.name << " " << value;
            EXPECT_EQ(table.value(resolver, table.words[value]), value) << table.name << " " << value;
        }
    }
}

TEST(AttributeNameResolverTest, OtherTextGivesTheDefaultAndOtherValuesItsWord)
{
    const AttributeNameResolver original;
    // The checks run on a copy, which must convert just as a newly made resolver does.
    const AttributeNameResolver resolver(original);
    for (const Table& table : tables()) {
        const String first = table.words[0];
        String upper = first;
        // Only the first letter changes, which is enough to show that case matters: Horizontal
        // must give the default 1, whereas horizontal is 0. Blanks before or after a word are not
        // trimmed either.
        upper[0] = static_cast<wchar_t>(towupper(upper[0]));
        for (const String& text : {String(), upper, L" " + first, first + L" ", String(L"unknown")}) {
            EXPECT_EQ(table.value(resolver, text), table.defaultValue) << table.name << " >" << text.getString(false);
        }
        // The middle number is the first one past the table: for border styles 3 must give
        // noFrame. The resolver falls back quietly here, while the match writer throws for such
        // values.
        for (const int outside : {-1, static_cast<int>(table.words.size()), 1000}) {
            EXPECT_EQ(table.word(resolver, outside), String(table.words[table.defaultValue]))
                << table.name << " " << outside;
        }
    }
}

}  // namespace
