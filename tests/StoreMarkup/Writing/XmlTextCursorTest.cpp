// Writing long documents through a pointer: the text cursor and the escaping that narrows runs of plain
// characters several at a time.
#include "Store/Markup/Writing/XmlTextCursor.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"
#include "Store/Markup/Writing/XmlEscape.h"
#include "Store/Markup/Writing/XmlNumberText.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Base::String;

// Each special character at every place of runs of plain characters before and after it, so that it falls
// on every lane of a block of several characters and on the characters after the last whole block.
TEST(XmlTextCursorTest, EscapingIsTheSameAtEveryPlaceInALongText)
{
    const struct {
        const wchar_t* text;
        const char* attribute;
        const char* element;
        const char* quotedElement;
    } cases[] = {
        {L"&", "&amp;", "&amp;", "&amp;"},
        {L"<", "&lt;", "&lt;", "&lt;"},
        {L">", ">", ">", ">"},
        {L"\"", "&quot;", "\"", "&quot;"},
        {L"\t", "&#9;", "\t", "\t"},
        {L"\n", "&#10;", "\n", "\n"},
        {L"\r", "&#13;", "&#13;", "&#13;"},
        {L"]]>", "]]>", "]]&gt;", "]]&gt;"},
        {L"\x7F", "\x7F", "\x7F", "\x7F"},
        {L"\u00E9", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9"},
        {L"\u20AC", "\xE2\x82\xAC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {L"\U0001D11E", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
    };
    for (const auto& c : cases) {
        for (size_t before = 0; before <= 17; ++before) {
            for (size_t after : {0, 1, 7, 8, 9}) {
                const std::string head(before, 'a');
                const std::string tail(after, 'z');
                const String text = String(std::wstring(before, L'a')) + c.text + String(std::wstring(after, L'z'));
                const std::string where = "at " + std::to_string(before) + " of " + text.getString(false);
                EXPECT_EQ(Store::escapeXmlAttribute(text), head + c.attribute + tail) << where;
                EXPECT_EQ(Store::escapeXmlText(text), head + c.element + tail) << where;
                std::vector<char> room(text.size() * Store::xmlEscapedCharacterRoom);
                EXPECT_EQ(std::string(room.data(), Store::writeXmlText(room.data(), text, true)),
                          head + c.quotedElement + tail)
                    << where;
                EXPECT_EQ(std::string(room.data(), Store::writeXmlAttribute(room.data(), text)),
                          head + c.attribute + tail)
                    << where;
            }
        }
    }
}

TEST(XmlTextCursorTest, ARefusedCharacterAnywhereLeavesTheTextAsItWas)
{
    for (const wchar_t refused :
         {L'\x01', L'\x1F', L'\xFFFE', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(-1)}) {
        for (size_t at = 0; at < 20; ++at) {
            String text(20, L'b');
            text[at] = refused;
            std::string out = "kept";
            EXPECT_THROW(Store::appendXmlAttribute(out, text), Store::StoreException) << at;
            EXPECT_THROW(Store::appendXmlText(out, text), Store::StoreException) << at;
            EXPECT_EQ(out, "kept");
        }
    }
}

// The parts of a document far longer than the cursor's buffer come out as the same parts appended one after
// another; a length given back drops what came after it, a part never ended adds nothing.
TEST(XmlTextCursorTest, PartsComeOutAsAppendedAcrossGrowth)
{
    std::string text = "head\r\n";
    std::string expected = text;
    {
        Store::XmlTextCursor out(text);
        for (int i = 0; i < 5000; ++i) {
            const std::string part = "<Part n=\"" + std::to_string(i) + "\"/>\r\n";
            if (i % 3 == 0) {
                out.append(part);
            } else {
                char* at = out.getRoom(part.size() + 100);
                out.endPart(Store::XmlTextCursor::copyBytes(at, part.data(), part.size()));
            }
            expected += part;
        }
        const size_t mark = out.getSize();
        out.append("dropped");
        out.setSize(mark);
        char* at = out.getRoom(1000);
        Store::XmlTextCursor::copyMarkup(at, "never ended");
        at = out.getRoom(64);
        at = Store::XmlTextCursor::writeBlanks(at, 3);
        out.endPart(Store::writeXmlDouble(at, 0.1));
        expected += "   0.1";
        out.finish();
        EXPECT_TRUE(text == expected) << text.size() << " bytes instead of " << expected.size();
        // A part larger than the cursor's own buffer.
        const std::string large(200000, 'x');
        out.append(large);
        expected += large;
        // Back into what went to the text already.
        out.setSize(expected.size() - 10);
        expected.resize(expected.size() - 10);
        out.append("end", 3);
        expected += "end";
        out.finish();
        // Without finish the last parts stay out.
        out.append("given up", 8);
    }
    EXPECT_TRUE(text == expected) << text.size() << " bytes instead of " << expected.size();

    std::string empty;
    {
        Store::XmlTextCursor out(empty);
        out.finish();
    }
    EXPECT_EQ(empty, "");
}

// A cursor on an output file hands its full buffers to the new file: a document of several buffers comes
// out whole after the file's own text, a length within the buffer can still be given back, one already
// handed to the file cannot, and a document given up leaves the target as it was.
TEST(XmlTextCursorTest, ACursorOnAFileWritesTheSamePartsAhead)
{
    TemporaryFolder folder;
    const std::string target = folder.file("long.xml");
    std::string expected = "head\r\n";
    {
        Store::XmlOutputFile file(Base::String(target, false));
        file.getText() = expected;
        Store::XmlTextCursor out(file);
        std::string part;
        for (int i = 0; part.size() * i < 3 * 1024 * 1024; ++i) {
            part = "<Part n=\"" + std::to_string(i) + "\"/>\r\n";
            out.append(part);
            expected += part;
        }
        const size_t mark = out.getSize();
        EXPECT_EQ(mark, expected.size());
        out.append("dropped");
        out.setSize(mark);
        const std::string large(3 * 1024 * 1024, 'x');
        out.append(large);
        expected += large;
        // The large part goes to the file once the next part needs room.
        out.append("end", 3);
        expected += "end";
        EXPECT_THROW(out.setSize(mark), std::logic_error);
        out.finish();
        EXPECT_FALSE(std::filesystem::exists(target));
        file.commit();
    }
    EXPECT_TRUE(readTextFile(target) == expected)
        << readTextFile(target).size() << " bytes instead of " << expected.size();
    {
        Store::XmlOutputFile file(Base::String(target, false));
        Store::XmlTextCursor out(file);
        out.append(std::string(3 * 1024 * 1024, 'y'));
        out.finish();
    }
    EXPECT_TRUE(readTextFile(target) == expected);
}

}  // namespace
