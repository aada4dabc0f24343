#include "LUTTestSupport.h"

#include "Base/LookUpTables/LUTData.h"

#include <gtest/gtest.h>

#include <sstream>

using Base::ILUTData;
using Base::ILUTListener;
using Base::LUTData;
using Base::String;
using LUTTest::dump;
using LUTTest::fill;
using LUTTest::RecordingListener;

namespace {

String write(const LUTData& table)
{
    std::wostringstream stream;
    table.lut2Stream(stream);
    return String(stream.str());
}

// Reads one table from `text`, starting from a table that already holds something.
LUTData read(const String& text)
{
    LUTData table;
    fill(table, {L"old"}, {{L"o", L"1"}});
    std::wistringstream stream(text);
    table.stream2lut(stream);
    return table;
}

TEST(LUTTextTest, WritesTheCommaSeparatedFormAndReadsItBack)
{
    LUTData table;
    fill(table, {L"c1", L"c2"}, {{L"h1", L"a", L"b"}});
    const String text = write(table);
    EXPECT_EQ(String(L" ,c1,c2\nh1,a,b\n\n"), text);

    RecordingListener listener;
    LUTData copy;
    copy.addListener(listener);
    std::wistringstream stream(text);
    copy.stream2lut(stream);
    EXPECT_EQ(dump(table), dump(copy));
    EXPECT_EQ(std::vector<ILUTListener::LUTEvents>{ILUTListener::TableChanged}, listener.events);
    copy.removeListener(listener);

    // Blanks inside a field are kept; only the ends of a line are trimmed.
    LUTData inner;
    fill(inner, {L"1 V", L"2"}, {{L"row one", L"a b", L"c\td"}, {L"r2", L"3", L"4"}});
    EXPECT_EQ(dump(inner), dump(read(write(inner))));
}

TEST(LUTTextTest, TablesWithoutRowsOrColumnsAreOneEmptyLine)
{
    LUTData rowsOnly;
    rowsOnly.init(0, 4);
    EXPECT_EQ(String(L"\n"), write(rowsOnly));
    EXPECT_EQ(String(), dump(read(write(rowsOnly))));

    LUTData columnsOnly;
    columnsOnly.init(2, 0);
    EXPECT_EQ(String(L"\n"), write(columnsOnly));

    // A header line alone is not a table either.
    EXPECT_EQ(String(), dump(read(L" ,a,b\n\nh,1,2\n")));
}

TEST(LUTTextTest, ReaderAcceptsCarriageReturnsBlanksAndStrayCommas)
{
    EXPECT_EQ(String(L"|c1|c2/h1|a|b"), dump(read(L" ,c1,c2\r\nh1,a,b\r\n\r\n")));
    EXPECT_EQ(String(L"|c1|c2/h1|a|b"), dump(read(L"\t ,c1,,c2,\n  h1,a,b  \n")));
    // The end of the stream ends the table as an empty line does.
    EXPECT_EQ(String(L"|c1/h1|a/h2|b"), dump(read(L",c1\nh1,a\nh2,b")));
}

TEST(LUTTextTest, SeveralTablesFollowOneAnother)
{
    LUTData first;
    fill(first, {L"1"}, {{L"a", L"x"}});
    LUTData second;
    fill(second, {L"2", L"3"}, {{L"b", L"y", L"z"}, {L"c", L"u", L"v"}});
    std::wostringstream out;
    first.lut2Stream(out);
    second.lut2Stream(out);

    std::wistringstream in(out.str());
    LUTData readFirst;
    LUTData readSecond;
    readFirst.stream2lut(in);
    readSecond.stream2lut(in);
    EXPECT_EQ(dump(first), dump(readFirst));
    EXPECT_EQ(dump(second), dump(readSecond));

    // Nothing left, but the end has not been seen yet: the table is emptied.
    RecordingListener listener;
    readFirst.addListener(listener);
    ASSERT_FALSE(in.eof());
    readFirst.stream2lut(in);
    EXPECT_EQ(String(), dump(readFirst));
    EXPECT_EQ(1u, listener.events.size());

    // Once the end has been seen, the table is left alone, and listeners still hear of it.
    ASSERT_TRUE(in.eof());
    readSecond.addListener(listener);
    readSecond.stream2lut(in);
    EXPECT_EQ(dump(second), dump(readSecond));
    EXPECT_EQ(2u, listener.events.size());
    readFirst.removeListener(listener);
    readSecond.removeListener(listener);
}

// A row whose field count does not match the header line is refused, and the table keeps what it
// held before; the stream is still moved past the bad table so that the next one can be read.
TEST(LUTTextTest, BadRowCountsAreRefusedAndLeaveTheTableUnchanged)
{
    const wchar_t* const texts[] = {
        L" ,c1,c2\nh1,a,b\nh2,c\n\n",
        L" ,c1,c2\nh1,a,,b\nh2,c,d,e\n\n",
        L" ,c1\nh1,a\nh2\n\n",
        L",,,\nh1,a\n\n",
    };
    for (const wchar_t* text : texts) {
        LUTData table;
        fill(table, {L"old"}, {{L"o", L"1"}});
        RecordingListener listener;
        table.addListener(listener);
        std::wistringstream stream(String(text) + L" ,n\nr,v\n\n");
        EXPECT_EQ(String(L"Invalid LUT data."), thrownMessage([&] { table.stream2lut(stream); })) << text;
        EXPECT_EQ(String(L"|old/o|1"), dump(table)) << text;
        EXPECT_TRUE(listener.events.empty()) << text;
        table.stream2lut(stream);
        EXPECT_EQ(String(L"|n/r|v"), dump(table)) << text;
        table.removeListener(listener);
    }
}

// A table with rows but no columns is written as one empty line, so reading one would lose its
// row headers on the next save and read: the reader refuses it and keeps the table as it was.
TEST(LUTTextTest, RowHeadersWithoutColumnsAreRefusedOnReading)
{
    const wchar_t* const texts[] = {
        L" ,\nh\n\n",
        L" \t,\r\nmv2\ncv2\n\n",
        L",\nh1,\n,h2\n\n",
    };
    for (const wchar_t* text : texts) {
        LUTData table;
        fill(table, {L"old"}, {{L"o", L"1"}});
        RecordingListener listener;
        table.addListener(listener);
        std::wistringstream stream(String(text) + L" ,n\nr,v\n\n");
        EXPECT_EQ(String(L"Invalid LUT data."), thrownMessage([&] { table.stream2lut(stream); })) << text;
        EXPECT_EQ(String(L"|old/o|1"), dump(table)) << text;
        EXPECT_TRUE(listener.events.empty()) << text;
        table.stream2lut(stream);
        EXPECT_EQ(String(L"|n/r|v"), dump(table)) << text;
        table.removeListener(listener);
    }
}

// Stray commas or blanks can make the reader keep a blank where a line ends or begins; such a
// table could not be written back, so the reader refuses it with the writer's message, leaves the
// table as it was and still moves past it.
TEST(LUTTextTest, TablesThatCouldNotBeWrittenBackAreRefusedOnReading)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {L" ,c ,\nh,x\n\n", L"Column header >0< cannot be written as LUT text"},
        {L" ,c\nh,x ,\n\n", L"Cell >0<, >0< cannot be written as LUT text"},
        {L" ,c,d\t,\nh,x,y\n\n", L"Column header >1<"},
        {L" ,c\n, h,x\n\n", L"Row header >0<"},
    };
    for (const Case& c : cases) {
        LUTData table;
        fill(table, {L"old"}, {{L"o", L"1"}});
        RecordingListener listener;
        table.addListener(listener);
        std::wistringstream stream(String(c.text) + L" ,n\nr,v\n\n");
        const String message = thrownMessage([&] { table.stream2lut(stream); });
        EXPECT_EQ(0u, message.find(c.refusal)) << message;
        EXPECT_EQ(String(L"|old/o|1"), dump(table)) << c.text;
        EXPECT_TRUE(listener.events.empty()) << c.text;
        table.stream2lut(stream);
        EXPECT_EQ(String(L"|n/r|v"), dump(table)) << c.text;
        EXPECT_EQ(String(L" ,n\nr,v\n\n"), write(table));
        table.removeListener(listener);
    }
}

// The form has no quoting, so a field that the reader would split, drop or trim cannot be
// written; the writer says which one and writes nothing at all. Blanks matter only where the
// reader trims: at the start and the end of a line.
TEST(LUTTextTest, FieldsThatWouldNotReadBackAreRefusedOnWriting)
{
    enum Place { FirstColumnHeader, LastColumnHeader, RowHeader, MiddleCell, LastCell };
    struct Case {
        const wchar_t* field;
        Place place;
        const wchar_t* refusal;  // null: written and read back unchanged
    };
    const Case cases[] = {
        {L"", MiddleCell, L"Cell >1<, >0< cannot be written as LUT text"},
        {L"", FirstColumnHeader, L"Column header >0< cannot be written"},
        {L"", RowHeader, L"Row header >1< cannot be written"},
        {L"a,b", MiddleCell, L"Cell >1<, >0<"},
        {L",", LastCell, L"Cell >1<, >1<"},
        {L"a,b", FirstColumnHeader, L"Column header >0<"},
        {L"x,", RowHeader, L"Row header >1<"},
        {L"a\nb", MiddleCell, L"Cell >1<, >0<"},
        {L"\n", LastColumnHeader, L"Column header >1<"},
        {L"a ", LastCell, L"Cell >1<, >1<"},
        {L"a\r", LastCell, L"Cell >1<, >1<"},
        {L"a\t", LastColumnHeader, L"Column header >1<"},
        {L" a", RowHeader, L"Row header >1<"},
        {L"\ta", RowHeader, L"Row header >1<"},
        {L" a", MiddleCell, nullptr},
        {L"a ", MiddleCell, nullptr},
        {L" ", MiddleCell, nullptr},
        {L" a", LastCell, nullptr},
        {L"a\rb", LastCell, nullptr},
        {L" c", FirstColumnHeader, nullptr},
        {L"c ", FirstColumnHeader, nullptr},
        {L" c", LastColumnHeader, nullptr},
        {L"r ", RowHeader, nullptr},
    };
    for (const Case& c : cases) {
        LUTData table;
        fill(table, {L"1", L"2"}, {{L"r1", L"a", L"b"}, {L"r2", L"c", L"d"}});
        switch (c.place) {
        case FirstColumnHeader: table.setHeaderData(ILUTData::Horizontal, 0, c.field); break;
        case LastColumnHeader: table.setHeaderData(ILUTData::Horizontal, 1, c.field); break;
        case RowHeader: table.setHeaderData(ILUTData::Vertical, 1, c.field); break;
        case MiddleCell: table.setData(1, 0, c.field); break;
        case LastCell: table.setData(1, 1, c.field); break;
        }
        std::wostringstream stream;
        if (c.refusal != nullptr) {
            const String message = thrownMessage([&] { table.lut2Stream(stream); });
            EXPECT_EQ(0u, message.find(c.refusal)) << message;
            EXPECT_TRUE(stream.str().empty()) << message;
        } else {
            table.lut2Stream(stream);
            EXPECT_EQ(dump(table), dump(read(stream.str()))) << stream.str();
        }
    }
}

TEST(LUTTextTest, VerifyReportsEmptyCellsOnce)
{
    LUTData table;
    fill(table, {L"1", L"2"}, {{L"r1", L"a", L" "}, {L"r2", L"\r\n", L"d"}});
    std::wostringstream report;
    report << L"before\n";
    EXPECT_FALSE(table.verify(L"T", report));
    EXPECT_EQ(std::wstring(L"before\nT: At least one cell is empty.\n"), report.str());

    LUTData full;
    fill(full, {L"1"}, {{L"r1", L"x"}});
    std::wostringstream clean;
    EXPECT_TRUE(full.verify(L"T", clean));
    EXPECT_TRUE(LUTData().verify(L"T", clean));
    EXPECT_TRUE(clean.str().empty());
}

}  // namespace
