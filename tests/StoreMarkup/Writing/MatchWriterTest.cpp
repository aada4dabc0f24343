// The shared writing pieces: script references, escaping, value units, connection info.
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Writing/ValueUnit.h"
#include "Store/Markup/Writing/XmlBaseMatchWriter.h"
#include "Store/Markup/Writing/XmlConnectionInfo.h"
#include "Store/Markup/Writing/XmlEscape.h"

#include "Support/LogCapture.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Base::String;

TEST(MatchWriterTest, ScriptReferencesAreIndentedEscapedUtf8Lines)
{
    LogCapture capture;
    // The level has to be set before the writer runs, as its two Info messages are compared below.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    std::ostringstream out;
    // The indentation is a count of blanks in front of each line. It is passed as a variable, and
    // the check after the call makes sure the writer hands it back at 4.
    int indentation = 4;
    Store::XmlBaseMatchWriter writer;
    // The second name mixes the cases: characters of two, three and four UTF-8 bytes, markup
    // characters and a tab. In an attribute the quote and the tab are replaced, while ">" stays as
    // it is.
    writer.writeScriptUri({L"scripts/init.py", L"Gr\u00FC\u00DFe & <\"more\">\t\u20AC\U0001F600.py"}, out, indentation);
    EXPECT_EQ(indentation, 4);
    EXPECT_EQ(out.str(),
              "    <ScriptURI fileSpec=\"scripts/init.py\"/>\r\n"
              "    <ScriptURI fileSpec=\"Gr\xC3\xBC\xC3\x9F"
              "e &amp; &lt;&quot;more&quot;>&#9;"
              "\xE2\x82\xAC\xF0\x9F\x98\x80.py\"/>\r\n");
    EXPECT_EQ(capture.getTraceMessages(Base::Info),
              (std::vector<std::string>{"XBMW: write <ScriptURI>", "XBMW: write <ScriptURI>"}));

    std::ostringstream nothing;
    // An empty list writes neither an element nor a line end.
    writer.writeScriptUri({}, nothing, indentation);
    EXPECT_EQ(nothing.str(), "");
}

// What is escaped reads back as the text that was written: a parser would make line ends and tabs in
// attributes blanks, carriage returns line feeds, and "]]>" in text breaks a document.
TEST(MatchWriterTest, EscapingKeepsEveryTextAnXmlDocumentCanHold)
{
    // Each text has two expected forms, because quotes, tabs and line feeds need replacing in an
    // attribute but not in element text. A carriage return is replaced in both.
    const struct {
        const wchar_t* text;
        const char* attribute;
        const char* element;
    } cases[] = {
        {L"plain", "plain", "plain"},
        {L"a&b<c>d\"e'f", "a&amp;b&lt;c>d&quot;e'f", "a&amp;b&lt;c>d\"e'f"},
        {L"tab\tline\nreturn\r", "tab&#9;line&#10;return&#13;", "tab\tline\nreturn&#13;"},
        {L"x]]>y]>z]]", "x]]>y]>z]]", "x]]&gt;y]>z]]"},
        {L"\u00E9\U0001D11E", "\xC3\xA9\xF0\x9D\x84\x9E", "\xC3\xA9\xF0\x9D\x84\x9E"},
        {L"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Store::escapeXmlAttribute(c.text), c.attribute) << String(c.text).getString(false);
        EXPECT_EQ(Store::escapeXmlText(c.text), c.element) << String(c.text).getString(false);
    }
    // One character of each refused kind: control characters other than tab and line ends, the two
    // noncharacters U+FFFE and U+FFFF, a lone surrogate, and a value past U+10FFFF, the last code
    // point.
    for (const wchar_t refused :
         {L'\x01', L'\x1F', L'\xFFFE', L'\xFFFF', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}) {
        // The refused character comes after a plain one, so it has to be found beyond the start of
        // the text.
        const String text = String(L"a") + refused;
        EXPECT_THROW(Store::escapeXmlAttribute(text), Store::StoreException);
        EXPECT_THROW(Store::escapeXmlText(text), Store::StoreException);
    }
    EXPECT_EQ(thrownMessage<Store::StoreException>([] { Store::escapeXmlText(String(L"a\x01")); }),
              L"The character U+0001 cannot be written into an XML document");
}

TEST(MatchWriterTest, CopiesOfAValueUnitShareItsValues)
{
    // The record refers to these three objects and does not own them, so they must outlive every
    // ValueUnit made from them.
    Base::Double value(2.5);
    Base::Integer minimum(0);
    Base::Integer maximum(10);
    Store::ValueUnit unit(L"gain", value, minimum, maximum, L"V");
    Store::ValueUnit copy(unit);
    Base::Double otherValue(1.0);
    // It starts out referring to another object, so the assignment has to turn its references to
    // the new objects. Writing through the old references would leave the addresses checked below
    // different.
    Store::ValueUnit assigned(L"other", otherValue, otherValue, otherValue, L"A");
    assigned = unit;
    for (const Store::ValueUnit* record : {&unit, &copy, &assigned}) {
        EXPECT_EQ(record->name, String(L"gain"));
        EXPECT_EQ(record->unit, String(L"V"));
        // The addresses are compared, not the values: equal values would also be found in a record
        // that held copies.
        EXPECT_EQ(&record->value.get(), &value);
        EXPECT_EQ(&record->minimum.get(), &minimum);
        EXPECT_EQ(&record->maximum.get(), &maximum);
    }
    // This changes the object itself, not a record. The assigned record reads 3.5 because it
    // refers to the same object.
    value = Base::Double(3.5);
    EXPECT_EQ(assigned.value.get().toDouble(), 3.5);
}

TEST(MatchWriterTest, ConnectionInfoHoldsTheSourceEnd)
{
    Store::XmlConnectionInfo empty;
    EXPECT_TRUE(empty.sourceName.empty());
    EXPECT_TRUE(empty.sourcePort.empty());
    Store::XmlConnectionInfo source(L"Tip", L"out");
    // The names go through an assignment and then a copy construction, so a field left out by
    // either one would show up empty in the last record.
    empty = source;
    Store::XmlConnectionInfo copy(empty);
    EXPECT_EQ(copy.sourceName, String(L"Tip"));
    EXPECT_EQ(copy.sourcePort, String(L"out"));
}

}  // namespace
