// The multipoint marker of electron-spectroscopy bricklets read into its record.
#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Bricklets/SupplementaryData.h"

#include "Base/Values/Value.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlugIn::DoublePair;
using PlugIn::SupplementaryData;

// Payloads below are written behind this text. The parser finds it anywhere in the marker, as the
// case with "xx" in front shows, and leaves the record alone when it is missing.
const std::wstring prefix = L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-";

// What a record holds, as one comparable text.
std::string describe(const SupplementaryData& data)
{
    std::string text = std::string("valid=") + (data.isValid() ? "1" : "0") + " type=" + std::to_string(data.getScanType()) +
                       " cycle=" + std::to_string(data.getCycle()) + " s=(" + std::to_string(data.getSPair().first) +
                       "," + std::to_string(data.getSPair().second) + ")";
    // std::to_string writes six decimals, and the zeros at the end are cut: 0.5 goes from
    // "0.500000" to "0.5", and 4 from "4.000000" over "4." to "4". The point stops the cut, so 10
    // keeps its own zero.
    auto number = [](double value) {
        std::string formatted = std::to_string(value);
        formatted.erase(formatted.find_last_not_of('0') + 1);
        if (formatted.back() == '.') {
            formatted.pop_back();
        }
        return formatted;
    };
    text += " fov=(" + number(data.getFieldOfView().first) + "," + number(data.getFieldOfView().second) + ")";
    const PlugIn::ReducedRaster& raster = data.getReducedRaster();
    text += " redr=(" + number(raster.first) + "," + number(raster.second) + "," + number(raster.third) + "," +
            number(raster.fourth) + ")";
    text += " p=";
    for (const DoublePair& point : data.getPoints()) {
        text += "(" + number(point.first) + "," + number(point.second) + ")";
    }
    text += " i=" + Base::String(data.getIText()).getString(false);
    text += std::string(" pointSet=") + (data.isPointSet() ? "1" : "0");
    return text;
}

// The state of a fresh record. It is expected wherever a parse stores nothing: when the prefix is
// missing, or when the first entry fails.
const std::string constructed = "valid=0 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=0";

struct MarkerCase {
    const char* name;
    std::wstring text;
    std::string expected;
};

// Entries are separated by '|', and empty or unknown ones are passed over. Key and type name are
// matched without regard to case, and the character between them may be '=', ':' or '_'. A
// repeated entry overwrites the earlier value, except that the points of several p entries add up.
TEST(SupplementaryDataTest, MarkersGiveTheirRecords)
{
    // The raster stores the last two numbers of redr first: redr(10;20;1;2) becomes (1,2,10,20).
    // In the valid records pointSet is 0 only for a raster with an extent: 10 by 20 clears it,
    // while 0 by 20 counts as empty and leaves it at 1.
    const std::vector<MarkerCase> cases = {
        {"multipoint", prefix + L"type=multipoint|mcycle2|fov(4;4)|p(0.5;1.5),(2.5;1.5)",
         "valid=1 type=2 cycle=2 s=(0,0) fov=(4,4) redr=(0,0,0,0) p=(0.5,1.5)(2.5,1.5) i= pointSet=1"},
        {"reduced raster", prefix + L"redr(10;20;1;2)",
         "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(1,2,10,20) p= i= pointSet=0"},
        {"empty reduced raster", prefix + L"redr(0;20;1;2)",
         "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(1,2,0,20) p= i= pointSet=1"},
        {"line scan in capitals", prefix + L"TYPE:LineScan",
         "valid=1 type=1 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"reduced raster type", prefix + L"type_reducedraster|redr(10;20;1;2)",
         "valid=1 type=3 cycle=0 s=(0,0) fov=(0,0) redr=(1,2,10,20) p= i= pointSet=0"},
        {"no parentheses", prefix + L"fov4", "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"closing before opening", prefix + L"fov)4;4(",
         "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"s truncated toward zero", prefix + L"s(2.9;-2.9)",
         "valid=1 type=0 cycle=0 s=(2,-2) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"empty text", L"", "valid=0 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i=0-0-0-0 pointSet=0"},
        {"no prefix", L"type=multipoint|mcycle2", constructed},
        {"prefix alone", prefix, "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"prefix later in the text", L"xx" + prefix + L"mcycle7",
         "valid=1 type=0 cycle=7 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"points accumulate, later entries overwrite", prefix + L"p(1;2)|fov(1;1)|p(3;4),(5;6)|fov(2;3)|mcycle1|mcycle4",
         "valid=1 type=0 cycle=4 s=(0,0) fov=(2,3) redr=(0,0,0,0) p=(1,2)(3,4)(5,6) i= pointSet=1"},
        {"number followed by letters", prefix + L"mcycle3a",
         "valid=1 type=0 cycle=3 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"empty cycle", prefix + L"mcycle", "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"short and unknown type entries leave the type", prefix + L"type=linescan|type|type=|type=raster",
         "valid=1 type=1 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=1"},
        {"i text and unknown entries", prefix + L"Unit:pixel|I12-3-4-5||zzz|",
         "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i=12-3-4-5 pointSet=1"},
        {"pieces without a pair add no point", prefix + L"p,x,(7;8),(9",
         "valid=1 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p=(7,8) i= pointSet=1"},
    };
    for (const MarkerCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new record for each case, because parse() can leave earlier values standing and points
        // accumulate.
        SupplementaryData data;
        data.parse(entry.text);
        EXPECT_EQ(describe(data), entry.expected);
    }
}

TEST(SupplementaryDataTest, AnEmptyTextResetsAndATextWithoutPrefixKeeps)
{
    // One record goes through all three parses, so each expectation depends on the one before. The
    // reset after an empty text is not the constructed state: the i text becomes "0-0-0-0" instead
    // of staying empty.
    SupplementaryData data;
    data.parse(prefix + L"type=multipoint|mcycle2|p(1;2)");
    const std::string filled = describe(data);
    data.parse(L"no marker at all");
    EXPECT_EQ(describe(data), filled);
    data.parse(L"");
    EXPECT_EQ(describe(data), "valid=0 type=0 cycle=0 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i=0-0-0-0 pointSet=0");
}

// A malformed number list stops the parse with the plug-in error; what came before stays.
TEST(SupplementaryDataTest, MalformedEntriesFailAndKeepWhatCameBefore)
{
    struct FailingCase {
        std::wstring payload;
        std::string keptBefore;
    };
    // Entries are stored one at a time, and a record becomes valid only when the whole parse
    // succeeds: mcycle5 stays although fov(4) fails after it, with valid still 0. Within one p
    // entry nothing is kept unless all its pairs are good, so (1;2) and (3;4) are lost with (5).
    const std::vector<FailingCase> cases = {
        {L"mcycle5|fov(4)", "valid=0 type=0 cycle=5 s=(0,0) fov=(0,0) redr=(0,0,0,0) p= i= pointSet=0"},
        {L"fov(1;2;3)", constructed},
        {L"redr(1;2;3)", constructed},
        {L"s(;)", constructed},
        {L"p(1;2),(3;4),(5)", constructed},
    };
    for (const FailingCase& entry : cases) {
        SCOPED_TRACE(Base::String(entry.payload).getString(false));
        SupplementaryData data;
        EXPECT_EQ(thrownMessage<PlugIn::BrickletProcException>([&] { data.parse(prefix + entry.payload); }),
                  L"Invalid supplementary data.");
        EXPECT_EQ(describe(data), entry.keptBefore);
    }
}

TEST(SupplementaryDataTest, UnreadableNumbersRaiseTheValueError)
{
    SupplementaryData data;
    // Everything behind "mcycle" is read as the number, so the '=' is part of the rejected text. A
    // type entry, in contrast, skips one separator character.
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { data.parse(prefix + L"mcycle=3"); }),
              L"Failed to initialise Integer value object: >=3< is not an integer value representation");
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { data.parse(prefix + L"fov(a;1)"); }),
              L"Failed to initialise Double value object: >a< is not a floating point value representation");
    // An s pair beyond the int range has no integer to truncate to.
    EXPECT_NE(thrownMessage<Base::ValueException>([&] { data.parse(prefix + L"s(1e30;1)"); }), nothingThrown);
}

TEST(SupplementaryDataTest, PairReaders)
{
    // The text in front of the parenthesis does not matter to the reader: "x(", and below a bare
    // "(", are both accepted.
    EXPECT_EQ(SupplementaryData::parsePair(L"x(1.5;-2)").first, 1.5);
    EXPECT_EQ(SupplementaryData::parsePair(L"x(1.5;-2)").second, -2.0);
    // Empty pieces are dropped: ";;" separators still give two numbers.
    EXPECT_EQ(SupplementaryData::parsePair(L"(;1;;2;)").second, 2.0);
    const PlugIn::ReducedRaster raster = SupplementaryData::parseReducedRaster(L"redr(10;20;1;2)");
    EXPECT_FALSE(raster.isEmpty());
    // A negative extent counts as empty just as a missing list does, and neither raises an error.
    EXPECT_TRUE(SupplementaryData::parseReducedRaster(L"redr(10;-1;1;2)").isEmpty());
    EXPECT_TRUE(SupplementaryData::parseReducedRaster(L"redr").isEmpty());
}

// The marker's size bounds what the record holds: a point takes five characters at least.
TEST(SupplementaryDataTest, LargeMarkersStayBoundedByTheirText)
{
    std::wstring points = prefix + L"p";
    for (int i = 0; i < 100000; ++i) {
        // Six characters for each point, the comma included, so this marker has about 600,000
        // characters.
        points += L"(1;2),";
    }
    SupplementaryData data;
    // The bars end the p entry and add 100,000 empty entries. The last entry, ",x,y", has no known
    // key, so the count stays at exactly the points written above.
    data.parse(points + L"," + std::wstring(100000, L'|') + L",x,y");
    EXPECT_EQ(data.getPoints().size(), 100000u);
    SupplementaryData separators;
    // Nothing but separators is still a valid marker, as the prefix alone is.
    separators.parse(prefix + std::wstring(100000, L'|'));
    EXPECT_TRUE(separators.isValid());
}

}  // namespace
