#include "LUTTestSupport.h"

#include "Base/LookUpTables/ZCLUTData.h"
#include "Base/Values/Value.h"

#include <gtest/gtest.h>

#include <random>

using Base::ILUTData;
using Base::ILUTListener;
using Base::LUTData;
using Base::String;
using Base::ZCLUTData;
using LUTTest::dump;
using LUTTest::fill;
using LUTTest::RecordingListener;

namespace {

using Events = std::vector<ILUTListener::LUTEvents>;

// A set with two sources and two complete LUTs.
void fillSet(ZCLUTData& set)
{
    set.setNumApertures(1);
    set.addSource(L"beam");
    set.addSource(L"2");
    set.assignment(L"beam") = {1, 2, 2};
    set.assignment(L"2") = {2, 1, 1};
    set.addLUT(L"front");
    set.addLUT(L"back");
    fill(set.lut(L"front"), {L"1.5", L"3"},
         {{L"mv2", L"10", L"11"}, {L"cv2", L"12", L"13"}, {L"mv3", L"14", L"15"}, {L"cv3", L"16", L"17"}});
    fill(set.lut(L"back"), {L"0"}, {{L"mv2", L"-1"}, {L"cv2", L"-2"}, {L"mv3", L"-3"}, {L"cv3", L"-4"}});
}

const wchar_t* const setText = L"-2000,200,-2000,2000\n"
                               L"2\n"
                               L"2\n"
                               L"2,1,1\n"
                               L"BEAM\n"
                               L"1,2,2\n"
                               L"2\n"
                               L"1: front\n"
                               L" ,1.5,3\nmv2,10,11\ncv2,12,13\nmv3,14,15\ncv3,16,17\n\n"
                               L"2: back\n"
                               L" ,0\nmv2,-1\ncv2,-2\nmv3,-3\ncv3,-4\n\n";

TEST(ZCLUTTextTest, WritesAndReadsTheSetTextForm)
{
    ZCLUTData set;
    fillSet(set);
    EXPECT_EQ(String(setText), set.data2String());

    ZCLUTData read;
    read.addSource(L"gone");
    read.addLUT(L"gone");
    RecordingListener listener;
    read.addListener(listener);
    read.string2Data(setText);
    EXPECT_EQ(String(setText), read.data2String());
    EXPECT_FALSE(read.hasSource(L"gone"));
    EXPECT_EQ(dump(set.lut(L"front")), dump(read.lut(L"front")));

    // One change for every LUT created and every table read, then the whole.
    Events expected(4, ILUTListener::LUTsChanged);
    expected.push_back(ILUTListener::AllChanged);
    EXPECT_EQ(expected, listener.events);

    // The tables read report to the set that holds them.
    listener.events.clear();
    read.lut(2).setData(0, 0, L"7");
    EXPECT_EQ(Events{ILUTListener::LUTsChanged}, listener.events);
    read.removeListener(listener);

    // Windows line ends read the same.
    String crlf(setText);
    for (size_t at = crlf.find(L'\n'); at != String::npos; at = crlf.find(L'\n', at + 2)) {
        crlf.insert(at, 1, L'\r');
    }
    ZCLUTData fromCrlf;
    fromCrlf.string2Data(crlf);
    EXPECT_EQ(String(setText), fromCrlf.data2String());
}

TEST(ZCLUTTextTest, LimitsReadBackAsTheNumbersWritten)
{
    ZCLUTData set;
    set.setMinV2(2000.75);
    set.setMaxV2(1.5e6);
    set.setMinV3(-0.25);
    set.setMaxV3(1e-7);
    set.addSource(L"s");
    set.addLUT(L"p");
    const String text = set.data2String();
    EXPECT_EQ(0u, text.find(L"2000.75,1.5e+06,-0.25,1e-07\n"));

    ZCLUTData read;
    read.string2Data(text);
    EXPECT_EQ(2000.75, read.minV2());
    EXPECT_EQ(1.5e6, read.maxV2());
    EXPECT_EQ(-0.25, read.minV3());
    EXPECT_EQ(1e-7, read.maxV3());
}

TEST(ZCLUTTextTest, SetsWithoutSourcesOrLUTsReadBack)
{
    ZCLUTData set;
    set.addSource(L"abc");
    const String text = set.data2String();
    EXPECT_EQ(String(L"-2000,200,-2000,2000\n1\nABC\n\n0\n"), text);

    ZCLUTData read;
    read.addLUT(L"gone");
    read.string2Data(text);
    EXPECT_EQ((std::vector<String>{L"ABC"}), read.sourceNames());
    EXPECT_TRUE(read.assignment(L"abc").empty());
    EXPECT_TRUE(read.lutNames().empty());

    ZCLUTData empty;
    read.string2Data(empty.data2String());
    EXPECT_TRUE(read.sourceNames().empty());
}

// Reading numbers the LUTs anew in the order read; assignments follow the numbers the LUTs were
// written with, so that they still name the same tables.
TEST(ZCLUTTextTest, AssignmentsFollowTheLUTsWhenTheyAreNumberedAnew)
{
    ZCLUTData set;
    fillSet(set);
    set.addLUT(L"side");
    fill(set.lut(L"side"), {L"1"}, {{L"mv2", L"1"}, {L"cv2", L"2"}, {L"mv3", L"3"}, {L"cv3", L"4"}});
    set.renameLUT(L"2: back", L"4: back");
    set.renameLUT(L"3: side", L"3: side");
    set.assignment(L"beam") = {1, 3, 4};
    set.assignment(L"2") = {4, 9, 0};

    ZCLUTData read;
    read.string2Data(set.data2String());
    EXPECT_EQ((std::vector<String>{L"1: front", L"2: side", L"3: back"}), read.lutNames());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), read.assignment(L"beam"));
    EXPECT_EQ((std::vector<int>{3, 9, 0}), read.assignment(L"2"));
    EXPECT_EQ(dump(set.lut(L"back")), dump(read.lut(3)));
}

TEST(ZCLUTTextTest, AnEmptyLUTReadsBackWithoutRows)
{
    ZCLUTData set;
    set.addSource(L"s");
    set.addLUT(L"fresh");
    const String text = set.data2String();
    EXPECT_EQ(String(L"-2000,200,-2000,2000\n1\nS\n\n1\n1: fresh\n\n"), text);

    ZCLUTData read;
    read.string2Data(text);
    EXPECT_EQ(0, read.lut(1).getCount(ILUTData::Vertical));
    String report;
    EXPECT_EQ(String(L"Internal error. "), thrownMessage([&] { read.verify(report); }));
}

// A text that cannot be read throws and leaves the set as it was, without any event.
TEST(ZCLUTTextTest, AFailedReadingLeavesTheSetUnchanged)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* message;
    };
    const String lut = L"1: p\n ,1\nmv2,1\ncv2,2\nmv3,3\ncv3,4\n\n";
    const String goodStart = String(L"1,2,3,4\n1\nS\n1\n");
    const Case cases[] = {
        {L"", L"Invalid voltages."},
        {L"1,2,3\n1\nS\n\n1\n1: p\n\n", L"Invalid voltages."},
        {L"1,2,3,4,5\n", L"Invalid voltages."},
        {L"1,x,3,4\n", L"Failed to initialise Double value object: >x< is not a floating point value representation"},
        {L"1,2,3,4\n", L"Internal Error."},
        {L"1,2,3,4\n-1\n", L"Internal Error."},
        {L"1,2,3,4\nmany\n",
         L"Failed to initialise Integer value object: >many< is not an integer value representation"},
        {L"1,2,3,4\n2\nS\n1\n\n", L"Internal Error."},
        {L"1,2,3,4\n1\nS\n1,a\n",
         L"Failed to initialise Integer value object: >a< is not an integer value representation"},
        {L"1,2,3,4\n1\nS\n1\n", L"Internal Error."},
        {L"1,2,3,4\n1\nS\n1\n-3\n", L"Internal Error."},
        {L"1,2,3,4\n1\nS\n1\n2\n1: p\n ,1\nmv2,1\ncv2,2\nmv3,3\ncv3,4\n\n\n", L"Internal Error."},
        {L"1,2,3,4\n1\nS\n1\n1\n1: p\n ,1,2\nmv2,1\n\n", L"Invalid LUT data."},
        // The first name becomes the key "2*: x", whose number reads as 2; the second finds it by its
        // plane part "x" and is told the full name "2: x", which no LUT has.
        {L"1,2,3,4\n1\nS\n1\n2\n1: q: 2*: x\n\n1: r: x\n\n", L"Internal Error."},
        // The plane part of "1: a:  4: c" is "a:  4: c", and adding it keeps " 4: c" as the key (its
        // number reads as 4): a name beginning with a blank, which no set text can hold.
        {L"1,2,3,4\n1\nS\n1\n1\n1: a:  4: c\n ,1\nmv2,1\ncv2,2\nmv3,3\ncv3,4\n\n", L"Internal Error."},
        // Stray commas that leave a blank at a line's end: such a table could not be saved.
        {L"1,2,3,4\n1\nS\n1\n1\n1: p\n ,c ,\nh,x\n\n",
         L"Column header >0< cannot be written as LUT text: a field must not be empty or hold a comma or a "
         L"line feed, and a line must not begin or end with a blank."},
        {L"1,2,3,4\n1\nS\n1\n1\n1: p\n ,c\nh,x ,\n\n",
         L"Cell >0<, >0< cannot be written as LUT text: a field must not be empty or hold a comma or a line "
         L"feed, and a line must not begin or end with a blank."},
    };
    for (const Case& c : cases) {
        ZCLUTData set;
        fillSet(set);
        const String before = set.data2String();
        RecordingListener listener;
        set.addListener(listener);
        EXPECT_EQ(String(c.message), thrownMessage([&] { set.string2Data(c.text); })) << c.text;
        EXPECT_EQ(before, set.data2String()) << c.text;
        EXPECT_TRUE(listener.events.empty()) << c.text;
        set.removeListener(listener);
    }
    // A number that cannot be read keeps the kind of its error.
    ZCLUTData typed;
    EXPECT_THROW(typed.string2Data(L"1,2,3,4\nmany\n"), Base::ValueException);

    // The start used above is fine on its own with its LUT.
    ZCLUTData set;
    set.string2Data(goodStart + L"1\n" + lut);
    EXPECT_EQ((std::vector<String>{L"1: p"}), set.lutNames());
}

TEST(ZCLUTTextTest, ARepeatedPlaneNameReplacesTheTableReadBefore)
{
    ZCLUTData set;
    set.string2Data(L"0,0,0,0\n1\nS\n1,2\n2\n"
                    L"1: p\n ,1\nmv2,1\ncv2,2\nmv3,3\ncv3,4\n\n"
                    L"2: p\n ,9\nmv2,5\ncv2,6\nmv3,7\ncv3,8\n\n");
    EXPECT_EQ((std::vector<String>{L"1: p"}), set.lutNames());
    EXPECT_EQ(String(L"5"), set.lut(1).getData(0, 0));
    EXPECT_EQ((std::vector<int>{1, 1}), set.assignment(L"s"));
}

// Names are stored as Windows-1252 bytes, one character each, and read back from them.
TEST(ZCLUTTextTest, NamesTravelAsWindows1252)
{
    ZCLUTData set;
    set.addSource(L"caf\u00e9 \u20ac");
    set.addLUT(L"\u20ac plane \u2126");
    const String text = set.data2String();
    EXPECT_NE(String::npos, text.find(L"\nCAF\u00c9 \u0080\n"));
    EXPECT_NE(String::npos, text.find(L"\n1: \u0080 plane ?\n"));

    ZCLUTData read;
    read.string2Data(text);
    EXPECT_EQ((std::vector<String>{L"CAF\u00c9 \u20ac"}), read.sourceNames());
    EXPECT_EQ((std::vector<String>{L"1: \u20ac plane ?"}), read.lutNames());
}

// Anything the reader would trim away or split is refused on writing, with a message saying so.
TEST(ZCLUTTextTest, NamesAndCellsThatWouldNotReadBackAreRefusedOnWriting)
{
    ZCLUTData emptySource;
    emptySource.addSource(L"");
    EXPECT_EQ(0u, thrownMessage([&] { emptySource.data2String(); }).find(L"Source name ><"));

    ZCLUTData blankLUT;
    blankLUT.addLUT(L"p ");
    EXPECT_EQ(0u, thrownMessage([&] { blankLUT.data2String(); }).find(L"LUT name >1: p < cannot be written"));

    ZCLUTData splitLUT;
    splitLUT.addLUT(L"a\nb");
    EXPECT_EQ(0u, thrownMessage([&] { splitLUT.data2String(); }).find(L"LUT name >"));

    ZCLUTData emptyCell;
    emptyCell.addLUT(L"p");
    emptyCell.lut(1).addHeader(ILUTData::Horizontal, L"1", 0, false, ILUTData::Ascending);
    EXPECT_EQ(0u, thrownMessage([&] { emptyCell.data2String(); }).find(L"Cell >0<, >0< cannot be written"));
}

// The report holds, in this order: the first bad limit value, the assignment findings (which end
// with a blank, not a line feed) and the tables' own findings.
TEST(ZCLUTTextTest, VerifyReportsInItsOrder)
{
    ZCLUTData set;
    set.setNumApertures(1);
    set.addSource(L"s");
    set.assignment(L"s") = {0, 1, 1};
    set.addLUT(L"x");
    fill(set.lut(L"x"), {L"1", L"2"},
         {{L"mv2", L"1", L"2"}, {L"cv2", L"3", L"4"}, {L"mv3", L"5", L""}, {L"cv3", L"7", L"8"}});

    String report = L"old";
    EXPECT_FALSE(set.verify(report));
    EXPECT_EQ(String(L"Value #2 in row #3 of LUT '1: x' must not be empty. "
                     L"Assignment numbers for LUTs must not be smaller than 1 and greater than 1. "
                     L"1: x: At least one cell is empty.\n"),
              report);

    // Only the first bad value is reported; a text cell and a blank cell are not numbers, while
    // a cell that begins with a number is one.
    set.lut(L"x").setData(2, 1, L"6 V");
    set.lut(L"x").setData(1, 1, L"  ");
    set.lut(L"x").setData(3, 0, L"abc");
    set.assignment(L"s") = {1, 1, 2};
    set.addSource(L"t");
    set.assignment(L"t") = {1, 1, 1};
    EXPECT_FALSE(set.verify(report));
    EXPECT_EQ(String(L"Value #1 in row #4 of LUT '1: x' is not a number. "
                     L"Assignment numbers for LUTs must not be smaller than 1 and greater than 1. "
                     L"1: x: At least one cell is empty.\n"),
              report);

    set.lut(L"x").setData(3, 0, L"7");
    set.lut(L"x").setData(1, 1, L"4");
    set.assignment(L"s") = {1, 1, 1};
    EXPECT_TRUE(set.verify(report));
    EXPECT_EQ(String(), report);
}

// Mangled texts, made by shuffling, dropping and doubling the lines of a good one and by
// splicing in stray fragments: reading either succeeds or throws a Base::Exception and leaves the
// set unchanged, and whatever it reads writes back to a text that reads the same again.
TEST(ZCLUTTextTest, MangledTextsAreReadSafely)
{
    std::vector<String> lines = String(setText).tokenize(L'\n', true);
    const wchar_t* const fragments[] = {
        L"",        L"0",  L"-1", L"2147483648",  L"99999",  L"x",    L",",  L" ,1,2", L"1: p",
        L"mv2,1,2", L": ", L"\r", L"1e999,0,0,0", L"\u20ac", L"1,,2", L" ,", L", h"};
    std::mt19937 random(20261217);
    int readings = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<String> mangled = lines;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % mangled.size();
            switch (random() % 4) {
            case 0: mangled.erase(mangled.begin() + at); break;
            case 1: mangled.insert(mangled.begin() + at, mangled[random() % mangled.size()]); break;
            case 2: mangled[at] = fragments[random() % (sizeof(fragments) / sizeof(fragments[0]))]; break;
            default: mangled[at] += fragments[random() % (sizeof(fragments) / sizeof(fragments[0]))]; break;
            }
            if (mangled.empty()) {
                mangled.push_back(L"");
            }
        }
        String text;
        for (const String& line : mangled) {
            text += line + L"\n";
        }

        ZCLUTData set;
        fillSet(set);
        const String before = set.data2String();
        try {
            set.string2Data(text);
        } catch (const Base::Exception&) {
            ASSERT_EQ(before, set.data2String()) << text;
            continue;
        }
        ++readings;
        // What reads also saves.
        String written;
        ASSERT_NO_THROW(written = set.data2String()) << text;
        ZCLUTData again;
        again.string2Data(written);
        ASSERT_EQ(written, again.data2String()) << text;
    }
    EXPECT_GT(readings, 100);
}

}  // namespace
