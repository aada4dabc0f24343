/*
 * Checks what the lookup table classes leave in the error log and the trace when they refuse a
 * call, next to the exception that the caller gets. Nearly every case starts from a newly filled
 * table or set, so an action that changes it before failing cannot affect the next case. Where a
 * capture is opened, the expected records are compared as a whole list, so an extra or missing
 * record fails the test just as a wrong text does. Tables report their own text, while a set puts
 * a general message in front and leaves the detail to the trace.
 */
#include "Support/LocatedRecord.h"

#include "Base/LookUpTables/LUTData.h"
#include "Base/LookUpTables/ZCLUTData.h"
#include "Base/Values/Value.h"

#include <functional>
#include <sstream>
#include <vector>

namespace {

using Base::ILUTData;
using Base::LUTData;
using Base::ZCLUTData;
using LocatedRecord::BaseCapture;
using LocatedRecord::expectFailure;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Widens each char by itself, which is right for the plain ASCII texts used here but would not
// decode a multi-byte character.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// A table of 2 columns and 3 rows, every header and cell set.
LUTData makeTable()
{
    LUTData table;
    // init takes the column count first, while setData and getData take the row first. Valid rows
    // are therefore 0 to 2 and valid columns 0 and 1, which the refused indexes in the cases rely
    // on.
    table.init(2, 3);
    for (int c = 0; c < 2; ++c) {
        table.setHeaderData(ILUTData::Horizontal, c, L"h" + Base::String(std::to_wstring(c)));
    }
    for (int r = 0; r < 3; ++r) {
        table.setHeaderData(ILUTData::Vertical, r, L"r" + Base::String(std::to_wstring(r)));
        for (int c = 0; c < 2; ++c) {
            // The value tells the position: row 2, column 1 holds 21.
            table.setData(r, c, Base::String(std::to_wstring(r * 10 + c)));
        }
    }
    return table;
}

// A table refuses a call with one error-log record and no trace record of its own; the logged
// text and the exception's text differ in three places.
TEST(LookUpTableLog, TableRefusalsLogTheirTextAndThrowTheirOwn)
{
    // Both texts are matched exactly, so the case of a letter or a single bracket counts. The
    // thrown text is widened before the comparison because exceptions carry wide strings.
    struct Case {
        const char* logged;
        const char* thrown;
        std::function<void(LUTData&)> action;
    };
    // Being constexpr, it can be passed by the lambdas below although their capture lists are
    // empty.
    constexpr auto bad = static_cast<ILUTData::Orientation>(2);
    // Two cases pass a bad orientation together with a bad number, setHeaderData(bad, -1) and
    // removeHeader(bad, -2). Both must complain about the number, which fixes the order of the
    // checks; with the valid index 0, getHeaderData(bad, 0) gets as far as the orientation.
    const std::vector<Case> cases = {
        {"Invalid Orientation.", "Invalid Orientation.", [](LUTData& t) { t.getCount(bad); }},
        {"Invalid Orientation.", "Invalid Orientation.", [](LUTData& t) { t.getHeaderData(bad, 0); }},
        {"Invalid Orientation.", "Invalid Orientation.", [](LUTData& t) { t.clearHeader(bad); }},
        {"Invalid Row Index >3<", "Invalid Row Index >3<", [](LUTData& t) { t.getData(3, 0); }},
        {"Invalid Row Index >-1<", "Invalid Row Index >-1<", [](LUTData& t) { t.setData(-1, 0, L"x"); }},
        {"Invalid Column Index >2<", "Invalid Column INdex >2<", [](LUTData& t) { t.getData(0, 2); }},
        {"Invalid Column Index >-4<", "Invalid Column INdex >-4<", [](LUTData& t) { t.setData(2, -4, L"x"); }},
        {"Invalid index >2<", "Invalid Index >2<", [](LUTData& t) { t.getHeaderData(ILUTData::Horizontal, 2); }},
        {"Invalid index >-1<", "Invalid Index >-1<", [](LUTData& t) { t.setHeaderData(bad, -1, L"x"); }},
        {"Invalid Insert Position >4<", "Invalid Insert Position 4<",
         [](LUTData& t) { t.addHeader(ILUTData::Vertical, L"x", 4, false, ILUTData::Ascending); }},
        {"Invalid Insert Position >-1<", "Invalid Insert Position -1<",
         [](LUTData& t) { t.addHeader(ILUTData::Horizontal, L"x", -1, false, ILUTData::Ascending); }},
        {"Invalid Sort Order.", "Invalid Sort Order.",
         [](LUTData& t) { t.addHeader(ILUTData::Horizontal, L"1", 0, true, static_cast<ILUTData::SortOrder>(7)); }},
        {"Invalid Position Value >3<", "Invalid Position Value >3<",
         [](LUTData& t) { t.removeHeader(ILUTData::Vertical, 3); }},
        {"Invalid Position Value >-2<", "Invalid Position Value >-2<", [](LUTData& t) { t.removeHeader(bad, -2); }},
        {"Invalid Header Count >-1<, >2<", "Invalid Header Count >-1<, >2<", [](LUTData& t) { t.init(-1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LUTData table = makeTable();
        // The capture starts after the table is filled, so the lists below hold only what the
        // refused call recorded.
        BaseCapture capture;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { c.action(table); }), wide(c.thrown));
        EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(c.logged));
        // Asking again without a level shows that no record of another level stands beside the
        // error.
        EXPECT_THAT(capture.getErrlogMessages(), ElementsAre(c.logged));
        // The error-log record also shows up in the trace. A trace record written by the table
        // itself would make this list two long.
        EXPECT_THAT(capture.getTraceMessages(), ElementsAre(c.logged));
    }

    // Text that cannot be written is refused with one text; text that cannot be read throws
    // "Invalid LUT data." without any record.
    const char* const unwritable =
        "< cannot be written as LUT text: a field must not be empty or hold a comma or a line feed, and a line must "
        "not begin or end with a blank.";
    // Each pair holds the full expected text and the action that plants the bad field. The shared
    // tail starts with the bracket that closes the number, and it is turned into a std::string
    // because a literal and a char pointer cannot be joined with a plus.
    const std::vector<std::pair<std::string, std::function<void(LUTData&)>>> unwritables = {
        {"Column header >1" + std::string(unwritable),
         [](LUTData& t) { t.setHeaderData(ILUTData::Horizontal, 1, L"a,b"); }},
        {"Row header >0" + std::string(unwritable), [](LUTData& t) { t.setHeaderData(ILUTData::Vertical, 0, L""); }},
        {"Cell >2<, >0" + std::string(unwritable), [](LUTData& t) { t.setData(2, 0, L"x\ny"); }},
    };
    for (const auto& c : unwritables) {
        SCOPED_TRACE(c.first);
        LUTData table = makeTable();
        // The setters accept these texts; only writing refuses them. The action therefore runs
        // before the capture opens, and the failure is expected from lut2Stream.
        c.second(table);
        BaseCapture capture;
        std::wostringstream stream;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { table.lut2Stream(stream); }), wide(c.first));
        EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(c.first));
        EXPECT_THAT(capture.getTraceMessages(), ElementsAre(c.first));
    }
    BaseCapture capture;
    LUTData table = makeTable();
    // The first line has three fields and the second only two, and the text is refused.
    std::wistringstream stream(L" ,1,2\nmv2,1\n\n");
    EXPECT_EQ(thrownMessage<Base::Exception>([&] { table.stream2lut(stream); }), L"Invalid LUT data.");
    std::wostringstream written;
    // A good table is written under the same capture, so the empty trace covers both the failed
    // reading and a successful writing.
    makeTable().lut2Stream(written);
    EXPECT_THAT(capture.getTraceMessages(), IsEmpty());
}

// The order of the two tables matters: they are added by bare name and get the numbers 1 and 2, so
// the cases can address them as "1: front" and "2: back" and expect 3 and 0 to be unknown.
void fillSet(ZCLUTData& set)
{
    set.setNumApertures(1);
    set.addSource(L"beam");
    set.addLUT(L"front");
    set.addLUT(L"back");
}

// The set's refusals trace their detail from the line of their check and report "Internal
// Error." in the error log and the exception.
TEST(LookUpTableLog, SetRefusalsTraceTheirDetail)
{
    // The detail is expected in the trace only; what the caller sees is the same general message
    // for every case.
    struct Case {
        const char* detail;
        std::function<void(ZCLUTData&)> action;
    };
    // The casts to const select the const overloads of assignment and lut, which have to refuse by
    // themselves. A lookup by number has no name to print, so lut(3) and lut(0) leave the brackets
    // empty.
    const std::vector<Case> cases = {
        {"Invalid old source name >nobody<", [](ZCLUTData& s) { s.renameSource(L"nobody", L"x"); }},
        {"Source with new name already exists >Beam<",
         [](ZCLUTData& s) {
             // The source to be renamed must exist first, or the call would be refused for its old
             // name. "Beam" then collides with the stored "beam", so source names that differ only
             // in case count as the same.
             s.addSource(L"other");
             s.renameSource(L"other", L"Beam");
         }},
        {"Invalid Source Name >nobody<", [](ZCLUTData& s) { s.assignment(L"nobody"); }},
        {"Invalid Source Name >gone<", [](ZCLUTData& s) { static_cast<const ZCLUTData&>(s).assignment(L"gone"); }},
        {"To remove a LUT a full LUT name has to be specified.", [](ZCLUTData& s) { s.removeLUT(L"front"); }},
        {"Either the old or the new name is not a full LUT name.",
         [](ZCLUTData& s) { s.renameLUT(L"1: front", L"front2"); }},
        {"Invalid LUT Name >7: none<", [](ZCLUTData& s) { s.renameLUT(L"7: none", L"8: none"); }},
        {"New LUT name already exists >2: back<", [](ZCLUTData& s) { s.renameLUT(L"1: front", L"2: back"); }},
        {"Invalid LUT name >side<", [](ZCLUTData& s) { s.lut(L"side"); }},
        {"Invalid LUT name >3: back<", [](ZCLUTData& s) { static_cast<const ZCLUTData&>(s).lut(L"3: back"); }},
        {"Invalid LUT name ><", [](ZCLUTData& s) { s.lut(3); }},
        {"Invalid LUT name ><", [](ZCLUTData& s) { static_cast<const ZCLUTData&>(s).lut(0); }},
        {"No LUT number left after >2147483647<",
         [](ZCLUTData& s) {
             // With the largest int taken, the next table gets no number although 2 has just
             // become free: gaps are not filled.
             s.renameLUT(L"2: back", L"2147483647: back");
             s.addLUT(L"more");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        ZCLUTData set;
        fillSet(set);
        expectFailure<Base::Exception>([&] { c.action(set); }, c.detail, "ZCLUTData.cpp", "Internal Error.");
    }

    // A name that the text form cannot hold is refused when the set is written, with one text.
    const std::string rest =
        "< cannot be written as LUT set text: a name must not be empty, hold a line feed, or begin or end with a "
        "blank.";
    {
        ZCLUTData set;
        fillSet(set);
        // Adding the name with its trailing blank succeeds; data2String is what refuses it. The
        // message shows the name in capitals, as "A B ".
        set.addSource(L"a b ");
        BaseCapture capture;
        const std::string text = "Source name >A B " + rest;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { set.data2String(); }), wide(text));
        EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(text));
        EXPECT_THAT(capture.getTraceMessages(), ElementsAre(text));
    }
    {
        ZCLUTData set;
        fillSet(set);
        // Old and new name are both full and share the number 2, so the rename passes, and the
        // trailing blank is noticed only on writing.
        set.renameLUT(L"2: back", L"2: back ");
        BaseCapture capture;
        const std::string text = "LUT name >2: back " + rest;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { set.data2String(); }), wide(text));
        EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(text));
        EXPECT_THAT(capture.getTraceMessages(), ElementsAre(text));
    }
}

// Every failed reading of a set's text is logged once more as "Error while extracting LUT data: "
// with the message, after whatever the failing step reported itself, and the same exception
// reaches the caller.
TEST(LookUpTableLog, AFailedReadingIsLoggedWithItsMessage)
{
    const std::string prefix = "Error while extracting LUT data: ";
    struct Case {
        const wchar_t* text;
        const char* message;
        const char* detail;  // the traced detail of an internal error, or null
    };
    // The texts fail at successive steps. Three numbers in the first line are refused as voltages;
    // with four, reading goes on to the number of sources, given as -1 or left out, then to an
    // empty source name, a table count of -3, an empty table name and finally a table with a short
    // row.
    const std::vector<Case> cases = {
        {L"1,2,3\n", "Invalid voltages.", nullptr},
        {L"1,2,3,4\n-1\n", "Internal Error.", "Invalid number of sources."},
        {L"1,2,3,4\n", "Internal Error.", "Invalid number of sources."},
        {L"1,2,3,4\n1\n\n", "Internal Error.", "Invalid source name."},
        {L"1,2,3,4\n1\nS\n1\n-3\n", "Internal Error.", "Invalid number of LUTs."},
        {L"1,2,3,4\n1\nS\n1\n1\n\n", "Internal Error.", "Invalid LUT name."},
        {L"1,2,3,4\n1\nS\n1\n1\n1: p\n ,1,2\nmv2,1\n\n", "Invalid LUT data.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ZCLUTData set;
        BaseCapture capture;
        EXPECT_EQ(thrownMessage<Base::Exception>([&] { set.string2Data(c.text); }), wide(c.message));
        const std::vector<std::string> trace = capture.getTraceMessages();
        // Without a detail the failing step has recorded nothing itself, so the prefixed record
        // stands alone in both places.
        if (c.detail == nullptr) {
            EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(prefix + c.message));
            EXPECT_THAT(trace, ElementsAre(prefix + c.message));
            continue;
        }
        // An internal error has already logged its general message when the reading adds the
        // prefixed one, hence two records in this order.
        EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(c.message, prefix + c.message));
        // The trace holds one record more than the error log, the located detail, and it comes
        // first. The size is asserted because the lines below index into the list.
        ASSERT_EQ(trace.size(), 3u);
        EXPECT_TRUE(LocatedRecord::isLocated(trace[0], c.detail, "ZCLUTData.cpp"));
        EXPECT_EQ(trace[1], c.message);
        EXPECT_EQ(trace[2], prefix + c.message);
    }

    // A number that cannot be read keeps its kind and its message.
    BaseCapture capture;
    ZCLUTData set;
    // "many" stands where the number of sources is read. The exception keeps its type
    // ValueException instead of turning into an internal error.
    EXPECT_THROW(set.string2Data(L"1,2,3,4\nmany\n"), Base::ValueException);
    const std::string refused =
        "Failed to initialise Integer value object: >many< is not an integer value representation";
    EXPECT_THAT(capture.getErrlogMessages(Base::Error), ElementsAre(prefix + refused));
}

// Verifying a set whose table has not four rows is an internal error of its own kind.
TEST(LookUpTableLog, VerifyingATableWithoutFourRowsIsAnInternalError)
{
    ZCLUTData set;
    set.addLUT(L"fresh");
    // The arguments give one column and three rows, one row short of what verify needs. The bare
    // name is enough to find the table.
    set.lut(L"fresh").init(1, 3);
    Base::String report;
    // Both texts end in a blank, and the general one has a small e, unlike the "Internal Error."
    // of the refusals above.
    expectFailure<Base::Exception>([&] { set.verify(report); }, "Vector of size 4 is expected. ", "ZCLUTData.cpp",
                                   "Internal error. ");
}

}  // namespace
