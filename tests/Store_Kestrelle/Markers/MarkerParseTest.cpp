/*
 * Builds marker chunks from wide texts and checks what DSPFInChunkMarker reads from them: first
 * the kind, which the prefix decides, then the fields, the return value and the error-log line of
 * the parses. The tables kindCases and wellFormed supply the texts, and allParses wraps the parse
 * methods in a common form, so that they can be run in a loop on markers of foreign kinds and on a
 * null output. The tests behind that take one group of markers at a time and pin down its text
 * format, including what a record holds after a refusal. Where log lines are checked, an ErrorLog
 * must be alive before the parse runs.
 */
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"

#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/WriterTestChunks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Store;
using LogTexts::errlogged;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The time a marker gets when a test names none. The gallery tests expect to find it again in the
// actions, since the entries' text carries no time.
const int64_t markerTime = 1325376000;

// Passes the text through the writer's test marker and the reader's constructor, so that the
// parses work on a marker made from a chunk.
std::unique_ptr<DSPFInChunkMarker> makeMarker(const std::wstring& text, int64_t timeStamp = markerTime)
{
    WriterTest::Marker source(text, timeStamp);
    return std::make_unique<DSPFInChunkMarker>(source);
}

// Captures the store's error-log lines while it lives.
struct ErrorLog {
    // The level is set on construction, so a parse that ran earlier is not covered. The loops make
    // a new ErrorLog for each case, which keeps the lines of one case out of the next.
    ErrorLog() { capture.setLevel(Base::Errlog, getPackageName(), Base::Error); }
    std::vector<std::string> lines() const { return errlogged(capture); }
    LogCapture capture;
};

// ---------------------------------------------------------------------------------------------
// Kinds

struct KindCase {
    // A text and the number getKind() must give for it, with -1 for a text of no kind.
    const wchar_t* text;
    int kind;
};

// The numbers from 0 up also index expectedTests below, so a new kind needs a row in both tables.
// Many texts end right behind the prefix, because the kind does not depend on the data:
// "ZELB$STS_LOCATION-" is already kind 6, but without its dash it is no kind at all.
const KindCase kindCases[] = {
    {L"Instrument information: Instrument >X<", 0},
    {L"ZELB$ENABLE_RECORDING-", 1},
    {L"ZELB$DISABLE_RECORDING-x", 2},
    {L"ZELB$ENABLE_SINGLE_SHOT_RECORDING-", 3},
    {L"ZELB$DISABLE_SINGLE_SHOT_RECORDING-", 4},
    {L"ZELB$PROFILE_LOCATIONS-1,2;3,4;0,0;0,0%%", 5},
    {L"ZELB$STS_LOCATION-", 6},
    {L"ZELB$GALLERY_ADDITION-", 7},
    {L"ZELB$GALLERY_ERASED%%", 8},
    {L"ZELB$GALLERY_REMOVAL-", 9},
    {L"ZELB$GALLERY_RATING_CHANGE-", 10},
    {L"ZELB$CREATION_COMMENT-", 11},
    {L"ZELB$IMAGE_COMMENT-", 12},
    {L"ZELB$DATA_SET_NAME-", 13},
    {L"ZELB$SAMPLE_NAME-", 14},
    {L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-", 15},
    {L"ZELB$ESP_BRICKLETS_PER_POINT-", 16},
    {L"ZELB$ESP_REGION_INDEX-", 17},
    {L"ZELB$FOREIGN_PARAM_ADDITION-", 18},
    {L"ZELB$FOREIGN_PARAM_VALUE-", 19},
    {L"ZELB$FOREIGN_PARAM_REMOVAL-", 20},
    {L"ZELB$PALD_NODE-", 21},
    {L"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-", 22},
    {L"ZELB$PARAMETER_ARRAY_RESIZE_END-", 23},
    {L"ZELB$AXIS_META_INFORMATION-Z", 24},
    {L"ZELB$AXIS_META_INFO-Z", 25},
    // Only an exact, case-sensitive prefix counts.
    {L"", -1},
    {L"ZELB$", -1},
    {L"ZELB$STS_LOCATION", -1},
    {L"zelb$STS_LOCATION-1,2", -1},
    {L" ZELB$STS_LOCATION-1,2", -1},
    {L"Instrument information:", -1},
    {L"ZELB$GALLERY_ERASED%", -1},
    {L"ZELB$GALLERY_ERASED-", -1},
    {L"ZELB$UNKNOWN-", -1},
};

// The kind tests that hold for each kind.
std::vector<std::string> kindTests(const DSPFInChunkMarker& m)
{
    std::vector<std::string> held;
    // The names are collected in the order of this table, and the expected lists are compared in
    // order too. A family test such as "Foreign" therefore has to stay in front of its members
    // such as "ForeignAddition".
    const std::pair<const char*, bool> tests[] = {
        {"Gallery", m.isGalleryMarker()},
        {"STS", m.isSTSMarker()},
        {"ProfileLocations", m.isProfileLocationsMarker()},
        {"CreationComment", m.isCreationCommentMarker()},
        {"ImageComment", m.isImageCommentMarker()},
        {"DataSetName", m.isDataSetNameMarker()},
        {"SampleName", m.isSampleNameMarker()},
        {"PallidorNode", m.isPallidorNodeMarker()},
        {"MultiPoint", m.isMultiPointSupplementaryDataMarker()},
        {"EspBrickletsPerPoint", m.isEspBrickletsPerPointMarker()},
        {"InstrumentInformation", m.isInstrumentInformationMarker()},
        {"ESpRegionIndex", m.isESpRegionIndexMarker()},
        {"Foreign", m.isForeignParameterMarker()},
        {"ForeignAddition", m.isForeignParameterAdditionMarker()},
        {"ForeignValue", m.isForeignParameterValueMarker()},
        {"ForeignRemoval", m.isForeignParameterRemovalMarker()},
        {"ParameterArray", m.isParameterArrayMarker()},
        {"ResizeBegin", m.isParameterArrayResizeBeginMarker()},
        {"ResizeEnd", m.isParameterArrayResizeEndMarker()},
        {"AxisMeta", m.isAxisMetaInformationMarker()},
        {"DeprecatedAxisMeta", m.isDeprecatedAxisMetaInformationMarker()},
    };
    for (const auto& test : tests) {
        if (test.second) {
            held.push_back(test.first);
        }
    }
    return held;
}

TEST(MarkerKindTest, PrefixDecidesTheKind)
{
    // The position in this list is the kind number. The four empty entries are kinds 1 to 4, the
    // recording markers: they have a kind, but none of the tests listed in kindTests holds for
    // them.
    const std::vector<std::vector<std::string>> expectedTests = {
        {"InstrumentInformation"},
        {},
        {},
        {},
        {},
        {"ProfileLocations"},
        {"STS"},
        {"Gallery"},
        {"Gallery"},
        {"Gallery"},
        {"Gallery"},
        {"CreationComment"},
        {"ImageComment"},
        {"DataSetName"},
        {"SampleName"},
        {"MultiPoint"},
        {"EspBrickletsPerPoint"},
        {"ESpRegionIndex"},
        {"Foreign", "ForeignAddition"},
        {"Foreign", "ForeignValue"},
        {"Foreign", "ForeignRemoval"},
        {"PallidorNode"},
        {"ParameterArray", "ResizeBegin"},
        {"ParameterArray", "ResizeEnd"},
        {"AxisMeta"},
        {"DeprecatedAxisMeta"},
    };
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(c.text);
        const auto marker = makeMarker(c.text);
        EXPECT_EQ(marker->getKind(), c.kind);
        // The check for a negative kind has to come before the lookup, as -1 would index outside
        // the list. For such texts no kind test may hold.
        EXPECT_EQ(kindTests(*marker), c.kind < 0 ? std::vector<std::string>() : expectedTests[c.kind]);
    }
}

// ---------------------------------------------------------------------------------------------
// Every parse against markers of other kinds

// Runs one parse on a marker into a record that starts with recognisable content, and tells
// whether the parse succeeded and whether the record changed.
struct ParseProbe {
    const char* name;
    // Three parses serve a whole family and appear under one number: 7 stands for the gallery
    // kinds 7 to 10, 18 for the foreign parameters 18 to 20, and 22 for the array kinds 22 and 23.
    int kind;  // the parse's own kind (one of them)
    // Returns the parse's own result and sets changed in every run. With nullOutput the parse gets
    // no record, so changed comes out false.
    std::function<bool(const DSPFInChunkMarker&, bool nullOutput, bool& changed)> run;
};

// Hides the record type behind one signature, so that parses with different outputs fit into one
// vector. The lambda keeps its own copy of the initial record and of the method pointer, so a
// probe may outlive the function that made it.
template <class Record, class Parse> ParseProbe probe(const char* name, int kind, Record initial, Parse parse)
{
    return {name, kind, [initial, parse](const DSPFInChunkMarker& m, bool nullOutput, bool& changed) {
                // Starting from a new copy in each run keeps one run from influencing the next.
                Record record = initial;
                const bool result = (m.*parse)(nullOutput ? nullptr : &record);
                // The comparison depends on the template argument and is looked up when the
                // template is instantiated. That is how the operators in namespace Store are found
                // although they are declared further down.
                changed = !(record == initial);
                return result;
            }};
}

}  // namespace

namespace Store {
// Field-by-field comparisons for the probe: the records' own equality compares coordinates only.
bool operator==(const DataIdInfo& a, const DataIdInfo& b)
{
    // This operator has to stay in front of those that compare an id or a dataIdInfo: they are
    // ordinary functions and look it up at the place where they are written.
    return a.dataId == b.dataId && a.sequenceNumber == b.sequenceNumber && a.runCount == b.runCount &&
        a.cycleCount == b.cycleCount && a.label1 == b.label1 && a.label2 == b.label2 && a.itemIndex == b.itemIndex &&
        a.itemSubIndex == b.itemSubIndex;
}
// A field left out of one of these comparisons could be altered by a refused parse without the
// probe noticing, so a new member of a record has to be added here as well.
bool operator==(const GalleryAction& a, const GalleryAction& b)
{
    return a.action == b.action && a.timeStamp == b.timeStamp && a.rating == b.rating && a.id == b.id &&
        a.entryText == b.entryText;
}
bool operator==(const ImageComment& a, const ImageComment& b)
{
    return a.channelName == b.channelName && a.text == b.text && a.dataIdInfo == b.dataIdInfo;
}
// The floating-point members are compared exactly on purpose: an untouched record is a copy of the
// initial one, and a tolerance would only hide small changes.
bool operator==(const MultiPointSupplementaryData& a, const MultiPointSupplementaryData& b)
{
    return a.pixelX == b.pixelX && a.pixelY == b.pixelY && a.physicalX == b.physicalX && a.physicalY == b.physicalY &&
        a.rasterX == b.rasterX && a.rasterY == b.rasterY && a.fieldOfViewX == b.fieldOfViewX &&
        a.fieldOfViewY == b.fieldOfViewY && a.brickletsPerPoint == b.brickletsPerPoint &&
        a.pointIndex == b.pointIndex && a.kind == b.kind && a.dataIdInfo == b.dataIdInfo;
}
bool operator==(const InstrumentInformation& a, const InstrumentInformation& b)
{
    return a.instrumentName == b.instrumentName && a.calibrationDataSet == b.calibrationDataSet &&
        a.calibrationDataSetVariant == b.calibrationDataSetVariant && a.parameterSet == b.parameterSet &&
        a.parameterSetVariant == b.parameterSetVariant;
}
bool operator==(const ForeignParameterAction& a, const ForeignParameterAction& b)
{
    return a.action == b.action && a.name == b.name && a.typeName == b.typeName && a.valueText == b.valueText &&
        a.unit == b.unit;
}
bool operator==(const ParameterArrayAction& a, const ParameterArrayAction& b)
{
    return a.action == b.action && a.text == b.text && a.instanceName == b.instanceName &&
        a.parameterName == b.parameterName && a.number == b.number && a.oldSize == b.oldSize && a.newSize == b.newSize;
}
}  // namespace Store

namespace {

// The marks 99 and "kept" do not occur in the wellFormed texts. A successful parse therefore has
// to replace the mark and shows up as a change, while a refused one has to leave it.
std::vector<ParseProbe> allParses()
{
    // The mark sits in a coordinate because the equality used for this record, like that of
    // ProfileLocations, looks at coordinates only. A mark in dataIdInfo would go unseen.
    SpsPosition sps;
    sps.x = 99;
    ProfileLocations profile;
    profile.x1 = 99;
    ImageComment comment;
    comment.text = L"kept";
    MultiPointSupplementaryData multiPoint;
    multiPoint.rasterX = 99;
    InstrumentInformation instrument;
    instrument.instrumentName = L"kept";
    ForeignParameterAction foreign;
    foreign.name = L"kept";
    ParameterArrayAction array;
    array.text = L"kept";
    // The gallery parse adds to its vector, so it starts with one entry: both clearing the vector
    // and adding to it would count as a change.
    GalleryAction earlier;
    earlier.entryText = L"kept";
    return {
        probe("Gallery", 7, std::vector<GalleryAction>{earlier}, &DSPFInChunkMarker::parseGalleryActions),
        probe("SpsPosition", 6, sps, &DSPFInChunkMarker::parseSpsPosition),
        probe("ProfileLocations", 5, profile, &DSPFInChunkMarker::parseProfileLocations),
        probe("CreationComment", 11, Base::String(L"kept"), &DSPFInChunkMarker::parseCreationComment),
        probe("DataSetName", 13, Base::String(L"kept"), &DSPFInChunkMarker::parseDataSetName),
        probe("SampleName", 14, Base::String(L"kept"), &DSPFInChunkMarker::parseSampleName),
        probe("PallidorNode", 21, Base::String(L"kept"), &DSPFInChunkMarker::parsePallidorNode),
        probe("ImageComment", 12, comment, &DSPFInChunkMarker::parseImageComment),
        probe("MultiPoint", 15, multiPoint, &DSPFInChunkMarker::parseMultiPointSupplementaryData),
        probe("EspBrickletsPerPoint", 16, 99, &DSPFInChunkMarker::parseEspBrickletsPerPoint),
        probe("ESpRegionIndex", 17, 99, &DSPFInChunkMarker::parseESpRegionIndex),
        probe("InstrumentInformation", 0, instrument, &DSPFInChunkMarker::parseInstrumentInformation),
        probe("Foreign", 18, foreign, &DSPFInChunkMarker::parseForeignParameterAction),
        probe("ParameterArray", 22, array, &DSPFInChunkMarker::parseParameterArrayAction),
    };
}

// A well-formed text of each kind that has a parse.
const std::map<int, std::wstring> wellFormed = {
    {0, L"Instrument information: Instrument >N<"},
    {5, L"ZELB$PROFILE_LOCATIONS-1,2;3,4;0.1,0.2;0.3,0.4%%"},
    {6, L"ZELB$STS_LOCATION-1,2;0.5,0.5%%"},
    {7, L"ZELB$GALLERY_ADDITION-1-2-l-3-4%%"},
    {11, L"ZELB$CREATION_COMMENT-c"},
    {12, L"ZELB$IMAGE_COMMENT-Z.%c"},
    {13, L"ZELB$DATA_SET_NAME-d"},
    {14, L"ZELB$SAMPLE_NAME-s"},
    {15, L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(2;2)|P(1;1)"},
    {16, L"ZELB$ESP_BRICKLETS_PER_POINT-3"},
    {17, L"ZELB$ESP_REGION_INDEX-2"},
    {18, L"ZELB$FOREIGN_PARAM_ADDITION-V;Double;1.5;Bias"},
    {21, L"ZELB$PALD_NODE-n"},
    {22, L"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%Amp%t%1%5%2"},
};

// Goes through each pair of a parse and a foreign kind, then gives the parse its own text, first
// with a null output and then with a record. Both kinds of refusal must return false and leave the
// record as it was.
TEST(MarkerParseTest, EachParseTakesOnlyItsOwnKindAndANonNullOutput)
{
    for (const ParseProbe& parse : allParses()) {
        for (const KindCase& kindCase : kindCases) {
            if (kindCase.kind == parse.kind) {
                continue;
            }
            // A text of another kind that would parse well under its own parse.
            const auto own = wellFormed.find(kindCase.kind);
            // Using the well-formed text makes the check strict: the parse has to refuse because
            // of the kind and not because the data is poor. Kinds without an entry, such as 1 or
            // -1, fall back to the text of kindCases.
            const std::wstring text = own != wellFormed.end() ? own->second : std::wstring(kindCase.text);
            const auto marker = makeMarker(text);
            // The number check above passes over one member of a family only. A removal marker,
            // kind 9, gets past it for the gallery parse of kind 7, although that parse rightly
            // accepts it.
            if ((parse.kind == 7 && marker->isGalleryMarker()) ||
                (parse.kind == 18 && marker->isForeignParameterMarker()) ||
                (parse.kind == 22 && marker->isParameterArrayMarker())) {
                continue;
            }
            SCOPED_TRACE(std::string(parse.name) + " on kind " + std::to_string(marker->getKind()));
            // Starts as true so that the false expected below must have come from the run itself.
            bool changed = true;
            EXPECT_FALSE(parse.run(*marker, false, changed));
            EXPECT_FALSE(changed);
        }
        const auto own = makeMarker(wellFormed.at(parse.kind));
        bool changed = false;
        // The null output is tried first. The last check reads the value of changed that the run
        // with a record has set.
        EXPECT_FALSE(parse.run(*own, true, changed)) << parse.name;
        EXPECT_TRUE(parse.run(*own, false, changed)) << parse.name;
        EXPECT_TRUE(changed) << parse.name;
    }
}

// ---------------------------------------------------------------------------------------------
// STS locations and profile locations

TEST(MarkerParseTest, StsLocationShortAndLongForms)
{
    // The short form is a pixel pair, a semicolon, a physical pair and two percent signs, which
    // are literal characters here and no format escapes. It carries no reference, so dataIdInfo
    // must equal a default one.
    SpsPosition position;
    ASSERT_TRUE(makeMarker(L"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%")->parseSpsPosition(&position));
    EXPECT_EQ(position.x, 12);
    EXPECT_EQ(position.y, 34);
    EXPECT_EQ(position.physicalX, 1.5e-9);
    EXPECT_EQ(position.physicalY, 2e-9);
    EXPECT_EQ(position.dataIdInfo, DataIdInfo());

    SpsPosition referenced;
    // The long form adds a reference behind the first "%%". Its id is hexadecimal even without a
    // 0x in front, and the rest is sequence number, run count and item index. Cycle count and item
    // sub-index have no place in this text and are 0.
    ASSERT_TRUE(makeMarker(L"ZELB$STS_LOCATION-12,34;1.5e-9,2e-9%%1a2b-3-4-0%%")->parseSpsPosition(&referenced));
    // The records count as equal although only one of them has a reference, because this equality
    // compares coordinates only.
    EXPECT_EQ(referenced, position);
    EXPECT_EQ(referenced.dataIdInfo.dataId, 0x1a2b);
    EXPECT_EQ(referenced.dataIdInfo.sequenceNumber, 3);
    EXPECT_EQ(referenced.dataIdInfo.runCount, 4);
    EXPECT_EQ(referenced.dataIdInfo.itemIndex, 0);
    EXPECT_EQ(referenced.dataIdInfo.cycleCount, 0);
    EXPECT_EQ(referenced.dataIdInfo.itemSubIndex, 0);
}

TEST(MarkerParseTest, StsFieldsThatDoNotScanKeepTheRecordsValues)
{
    // The fields are read from left to right up to the first one that does not scan. In
    // "5,x;1,1%%" x becomes 5, the second number fails, and the physical pair behind it is not
    // reached although it is well formed.
    struct Case {
        const wchar_t* text;
        int x, y;
        double physicalX;
        int64_t dataId;
    };
    const Case cases[] = {
        // Stops at the bad second number.
        {L"ZELB$STS_LOCATION-5,x;1,1%%", 5, -1, -1.0, -1},
        // Out of the Int32 range: nothing assigned.
        {L"ZELB$STS_LOCATION-2147483648,1;1,1%%", -1, -1, -1.0, -1},
        // Long form whose reference is cut after the id.
        {L"ZELB$STS_LOCATION-1,2;3.5,4%%ff-%%", 1, 2, 3.5, 0xff},
        {L"ZELB$STS_LOCATION-", -1, -1, -1.0, -1},
        {L"ZELB$STS_LOCATION-7", 7, -1, -1.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpsPosition position;
        // The values are set to -1 beforehand so that a field the parse did not assign can be told
        // from one it set to 0.
        position.x = position.y = -1;
        position.physicalX = position.physicalY = -1.0;
        position.dataIdInfo.dataId = -1;
        // The parse reports success for a marker of its kind even if no number could be read, so a
        // caller cannot take true as a sign that the record was filled.
        EXPECT_TRUE(makeMarker(c.text)->parseSpsPosition(&position));
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.physicalX, c.physicalX);
        EXPECT_EQ(position.dataIdInfo.dataId, c.dataId);
    }
}

TEST(MarkerParseTest, ProfileLocationsShortAndLongForms)
{
    // Both pixel points come before both physical points, in the order x1,y1;x2,y2, so the third
    // and fourth numbers belong to the second point.
    ProfileLocations locations;
    ASSERT_TRUE(
        makeMarker(L"ZELB$PROFILE_LOCATIONS-1,2;3,4;1e-9,2e-9;3e-9,4.5e-9%%")->parseProfileLocations(&locations));
    EXPECT_EQ(std::vector<int>({locations.x1, locations.y1, locations.x2, locations.y2}),
              std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(
        std::vector<double>({locations.physicalX1, locations.physicalY1, locations.physicalX2, locations.physicalY2}),
        std::vector<double>({1e-9, 2e-9, 3e-9, 4.5e-9}));
    EXPECT_EQ(locations.dataIdInfo, DataIdInfo());

    ProfileLocations referenced;
    // The id may also be written with 0x in front. This one needs more than 32 bits, so it would
    // be cut if it were read into a 32-bit integer.
    ASSERT_TRUE(makeMarker(L"ZELB$PROFILE_LOCATIONS-1,2;3,4;1e-9,2e-9;3e-9,4.5e-9%%0x500200049-7-2-1%%")
                    ->parseProfileLocations(&referenced));
    EXPECT_EQ(referenced, locations);
    EXPECT_EQ(referenced.dataIdInfo.dataId, 0x500200049);
    EXPECT_EQ(referenced.dataIdInfo.sequenceNumber, 7);
    EXPECT_EQ(referenced.dataIdInfo.runCount, 2);
    EXPECT_EQ(referenced.dataIdInfo.itemIndex, 1);
}

// ---------------------------------------------------------------------------------------------
// Gallery

TEST(MarkerParseTest, GalleryEntriesOfFiveOrSixFieldsBecomeActions)
{
    // The vector starts with an entry because the parse has to append and leave what earlier
    // markers brought.
    std::vector<GalleryAction> actions(1);
    actions[0].entryText = L"earlier";
    // The entries are separated by '%' and their fields by '-'. The first has six fields and the
    // second five; the third, "1-2-3-4", has four and is dropped, so the vector grows from one to
    // three.
    ASSERT_TRUE(
        makeMarker(L"ZELB$GALLERY_ADDITION-100-2-lbl-1-0-3%200-5-x-0-2%1-2-3-4%%")->parseGalleryActions(&actions));
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].entryText, L"earlier");

    const GalleryAction& six = actions[1];
    EXPECT_EQ(six.action, GalleryAction::Addition);
    EXPECT_EQ(six.timeStamp, markerTime);
    EXPECT_EQ(six.entryText, L"100-2-lbl-1-0-3");
    // The order of the fields is id, sequence number, label, item sub-index, item index and
    // rating. The id is decimal here, unlike the hexadecimal ids of the location markers.
    EXPECT_EQ(six.id.dataId, 100);
    EXPECT_EQ(six.id.sequenceNumber, 2);
    EXPECT_EQ(six.id.label2, L"lbl");
    EXPECT_EQ(six.id.itemSubIndex, 1);
    EXPECT_EQ(six.id.itemIndex, 0);
    EXPECT_EQ(six.rating, 3);
    // The key is made of id, sequence number, sub-index and index. Label and rating are not part
    // of it, so a change of rating leads to the same key.
    EXPECT_EQ(six.getKey(), L"[100-2-1-0]");

    const GalleryAction& five = actions[2];
    EXPECT_EQ(five.entryText, L"200-5-x-0-2");
    // An entry of five fields has no rating, which is then 0.
    EXPECT_EQ(five.rating, 0);
    EXPECT_EQ(five.id.itemIndex, 2);
    EXPECT_EQ(five.getKey(), L"[200-5-0-2]");
}

TEST(MarkerParseTest, GalleryActionsByName)
{
    // The expected action numbers are 1 for a removal, 2 for erasing the gallery and 3 for a
    // changed rating.
    struct Case {
        const wchar_t* text;
        std::vector<int> actions;
        std::vector<std::wstring> entries;
    };
    const Case cases[] = {
        {L"ZELB$GALLERY_REMOVAL-1-2-a-3-4%%", {1}, {L"1-2-a-3-4"}},
        {L"ZELB$GALLERY_RATING_CHANGE-1-2-a-3-4-5%%", {3}, {L"1-2-a-3-4-5"}},
        // Empty pieces are dropped, both between entries and between fields.
        {L"ZELB$GALLERY_REMOVAL-%%1--2-a-3-4%%%%", {1}, {L"1--2-a-3-4"}},
        // Seven fields or four: skipped without a message.
        {L"ZELB$GALLERY_ADDITION-1-2-a-3-4-5-6%1-2-3-4%%", {}, {}},
        {L"ZELB$GALLERY_ADDITION-%%", {}, {}},
        {L"ZELB$GALLERY_ERASED%%", {2}, {L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ErrorLog log;
        std::vector<GalleryAction> actions;
        // Succeeds even if no entry was usable, as for "ZELB$GALLERY_ADDITION-%%", so an empty
        // vector is a valid outcome.
        EXPECT_TRUE(makeMarker(c.text)->parseGalleryActions(&actions));
        std::vector<int> kinds;
        std::vector<std::wstring> entries;
        for (const GalleryAction& action : actions) {
            kinds.push_back(action.action);
            // The entry text stays as it was written: "1--2-a-3-4" keeps its double dash although
            // the empty field between the dashes is not counted.
            entries.push_back(action.entryText);
            EXPECT_EQ(action.timeStamp, markerTime);
        }
        EXPECT_EQ(kinds, c.actions);
        EXPECT_EQ(entries, c.entries);
        EXPECT_THAT(log.lines(), IsEmpty());
    }
    // Erasing concerns the whole gallery. It still yields one action, but with an empty entry text
    // and a default id.
    std::vector<GalleryAction> erased;
    makeMarker(L"ZELB$GALLERY_ERASED%%")->parseGalleryActions(&erased);
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_EQ(erased[0].id, DataIdInfo());
}

TEST(MarkerParseTest, GalleryNumbersReadLikeCIntegers)
{
    std::vector<GalleryAction> actions;
    // The six fields are " 12x", "+3", "l", "abc", "99999999999" and "7". Leading blanks, a sign
    // and trailing letters are tolerated, while "abc" holds no number and counts as 0 without
    // refusing the entry.
    ASSERT_TRUE(makeMarker(L"ZELB$GALLERY_ADDITION- 12x-+3-l-abc-99999999999-7%%")->parseGalleryActions(&actions));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id.dataId, 12);
    EXPECT_EQ(actions[0].id.sequenceNumber, 3);
    EXPECT_EQ(actions[0].id.itemSubIndex, 0);
    // Beyond Int32: no number.
    EXPECT_EQ(actions[0].id.itemIndex, 0);
    EXPECT_EQ(actions[0].rating, 7);
}

TEST(MarkerParseTest, UnknownGalleryNameIsReportedAndRefused)
{
    ErrorLog log;
    std::vector<GalleryAction> actions;
    // The prefix alone makes this a gallery marker, but the parse does not accept the 'x' behind
    // it. The name in the message ends after the first percent sign, so it is shorter than the
    // marker's text.
    const auto marker = makeMarker(L"ZELB$GALLERY_ERASED%%x");
    ASSERT_TRUE(marker->isGalleryMarker());
    EXPECT_FALSE(marker->parseGalleryActions(&actions));
    EXPECT_THAT(actions, IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre("Error: Unknown gallery action >ZELB$GALLERY_ERASED%<"));
}

// ---------------------------------------------------------------------------------------------
// Image comments

TEST(MarkerParseTest, ImageCommentWithAndWithoutReference)
{
    ImageComment plain;
    // The channel name ends at ".%" and the comment is what follows.
    ASSERT_TRUE(makeMarker(L"ZELB$IMAGE_COMMENT-Z.%nice tip")->parseImageComment(&plain));
    EXPECT_EQ(plain.channelName, L"Z");
    EXPECT_EQ(plain.text, L"nice tip");
    EXPECT_EQ(plain.dataIdInfo, DataIdInfo());

    ImageComment referenced;
    // With ".-" a reference stands between channel and comment, ordered as id, sequence number,
    // sub-index and index. It ends at the first '%', so the one in "50%" stays in the comment. The
    // id is decimal.
    ASSERT_TRUE(makeMarker(L"ZELB$IMAGE_COMMENT-I(V).-123-4-5-6%a 50% comment")->parseImageComment(&referenced));
    EXPECT_EQ(referenced.channelName, L"I(V)");
    EXPECT_EQ(referenced.text, L"a 50% comment");
    EXPECT_EQ(referenced.dataIdInfo.dataId, 123);
    EXPECT_EQ(referenced.dataIdInfo.sequenceNumber, 4);
    EXPECT_EQ(referenced.dataIdInfo.itemSubIndex, 5);
    EXPECT_EQ(referenced.dataIdInfo.itemIndex, 6);

    // Any ".-" means a reference, even inside the comment: the channel then ends there.
    ImageComment odd;
    // Here ".-" is found in "a.-b", so the channel becomes "Z.%a". The reference is just "b",
    // which leaves dataIdInfo at its defaults, and the text starts behind the next '%'.
    ASSERT_TRUE(makeMarker(L"ZELB$IMAGE_COMMENT-Z.%a.-b%c")->parseImageComment(&odd));
    EXPECT_EQ(odd.channelName, L"Z.%a");
    EXPECT_EQ(odd.text, L"c");
    EXPECT_EQ(odd.dataIdInfo, DataIdInfo());

    ImageComment empty;
    ASSERT_TRUE(makeMarker(L"ZELB$IMAGE_COMMENT-.%")->parseImageComment(&empty));
    EXPECT_EQ(empty.channelName, L"");
    EXPECT_EQ(empty.text, L"");
}

TEST(MarkerParseTest, ImageCommentWithoutSeparatorIsReportedAndRefused)
{
    // The three texts fail in different ways: a channel without any separator, a reference that no
    // '%' closes, and no data at all.
    for (const wchar_t* text : {L"ZELB$IMAGE_COMMENT-Z", L"ZELB$IMAGE_COMMENT-Z.-12-1-0-0", L"ZELB$IMAGE_COMMENT-"}) {
        SCOPED_TRACE(text);
        ErrorLog log;
        ImageComment comment;
        comment.text = L"kept";
        EXPECT_FALSE(makeMarker(text)->parseImageComment(&comment));
        // On refusal the record keeps its old content, unlike the foreign-parameter and array
        // records below, which are reset.
        EXPECT_EQ(comment.text, L"kept");
        EXPECT_THAT(log.lines(),
                    ElementsAre("Error: Error in image comment string >" + Base::String(text).getString(false) + "<"));
    }
}

// ---------------------------------------------------------------------------------------------
// Texts, integers and instruments

TEST(MarkerParseTest, TextsAfterThePrefix)
{
    // One string serves all four parses, so the empty data set name also shows that an earlier
    // text is replaced and not kept.
    Base::String text;
    EXPECT_TRUE(makeMarker(L"ZELB$CREATION_COMMENT-A tip; fine")->parseCreationComment(&text));
    EXPECT_EQ(text, L"A tip; fine");
    EXPECT_TRUE(makeMarker(L"ZELB$DATA_SET_NAME-")->parseDataSetName(&text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(makeMarker(L"ZELB$SAMPLE_NAME-Au(111)")->parseSampleName(&text));
    EXPECT_EQ(text, L"Au(111)");
    // Only the dash that closes the prefix separates; the one in "Node-1" belongs to the text.
    EXPECT_TRUE(makeMarker(L"ZELB$PALD_NODE-Node-1")->parsePallidorNode(&text));
    EXPECT_EQ(text, L"Node-1");
}

TEST(MarkerParseTest, IntegerMarkersGoThroughTheIntegerValue)
{
    // No data at all counts as a success with the value 0, while "x" and 4294967296, which is
    // beyond Int32, are refused and leave the 99. The gallery fields differ: there an unreadable
    // number silently becomes 0.
    struct Case {
        const wchar_t* data;
        bool parsed;
        int value;
    };
    const Case cases[] = {
        {L"4", true, 4}, {L" -3x", true, -3}, {L"", true, 0}, {L"x", false, 99}, {L"4294967296", false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Both integer markers must behave alike, so the same data runs under both prefixes, and
        // the marker's own kind test then picks the parse that fits.
        for (const std::wstring prefix : {L"ZELB$ESP_BRICKLETS_PER_POINT-", L"ZELB$ESP_REGION_INDEX-"}) {
            ErrorLog log;
            const std::wstring text = prefix + c.data;
            const auto marker = makeMarker(text);
            int value = 99;
            EXPECT_EQ(marker->isESpRegionIndexMarker() ? marker->parseESpRegionIndex(&value)
                                                       : marker->parseEspBrickletsPerPoint(&value),
                      c.parsed);
            EXPECT_EQ(value, c.value);
            if (c.parsed) {
                EXPECT_THAT(log.lines(), IsEmpty());
            } else {
                EXPECT_THAT(
                    log.lines(),
                    ElementsAre("Error: Failed to parse marker chunk >" + Base::String(text).getString(false) + "<"));
            }
        }
    }
}

TEST(MarkerParseTest, InstrumentInformationAndItsVariants)
{
    InstrumentInformation full;
    ASSERT_TRUE(makeMarker(L"Instrument information: Instrument >Nano-X< calibration data set >Cal1< (variant: >A< "
                           L"parameter set >PS< (variant: >B<")
                    ->parseInstrumentInformation(&full));
    EXPECT_EQ(full.instrumentName, L"Nano-X");
    EXPECT_EQ(full.calibrationDataSet, L"Cal1");
    EXPECT_EQ(full.calibrationDataSetVariant, L"A");
    EXPECT_EQ(full.parameterSet, L"PS");
    EXPECT_EQ(full.parameterSetVariant, L"B");

    // The text names no parameter set, so its one variant goes into both variant fields. The
    // closing '<' is absent too, and the value then runs to the end of the text.
    InstrumentInformation single;
    ASSERT_TRUE(makeMarker(L"Instrument information: Instrument >N< calibration data set >C< (variant: >V")
                    ->parseInstrumentInformation(&single));
    EXPECT_EQ(single.calibrationDataSet, L"C");
    EXPECT_EQ(single.calibrationDataSetVariant, L"V");
    EXPECT_EQ(single.parameterSetVariant, L"V");
    EXPECT_EQ(single.parameterSet, L"");

    // A variant only behind the parameter set belongs to it; the calibration's stays as it was.
    InstrumentInformation behind;
    behind.calibrationDataSetVariant = L"kept";
    behind.instrumentName = L"kept";
    ASSERT_TRUE(
        makeMarker(L"Instrument information: parameter set >P< (variant: >W<")->parseInstrumentInformation(&behind));
    // The word "Instrument" at the start belongs to the prefix and is not taken for an instrument
    // name, so the old name stays.
    EXPECT_EQ(behind.instrumentName, L"kept");
    EXPECT_EQ(behind.calibrationDataSetVariant, L"kept");
    EXPECT_EQ(behind.parameterSet, L"P");
    EXPECT_EQ(behind.parameterSetVariant, L"W");

    // A variant only in front of the parameter set belongs to the calibration.
    InstrumentInformation before;
    ASSERT_TRUE(makeMarker(L"Instrument information: calibration data set >C< (variant: >A< parameter set >P<")
                    ->parseInstrumentInformation(&before));
    EXPECT_EQ(before.calibrationDataSetVariant, L"A");
    EXPECT_EQ(before.parameterSetVariant, L"");
}

// ---------------------------------------------------------------------------------------------
// Multipoint supplementary data

TEST(MarkerParseTest, MultiPointInPixelsGetsPhysicalPositions)
{
    MultiPointSupplementaryData data;
    // S gives the raster, FoV the field of view, which is scaled by 1e-6 (1000 becomes 0.001), and
    // P the points.
    ASSERT_TRUE(makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(256;256)|FoV(1000;1000)|P(10;20),P(30;40)")
                    ->parseMultiPointSupplementaryData(&data));
    EXPECT_EQ(data.pixelX, std::vector<int32_t>({10, 30}));
    EXPECT_EQ(data.pixelY, std::vector<int32_t>({20, 40}));
    EXPECT_EQ(data.rasterX, 256);
    EXPECT_DOUBLE_EQ(data.fieldOfViewX, 0.001);
    // The position is the pixel's centre plus half the field of view, plus half a pixel because
    // the raster is even. For x = 10 the pixel size is 3.90625e-6, which gives 41.015625e-6 +
    // 500e-6 + 1.953125e-6 = 542.96875e-6.
    const double px = 0.001 / 256;
    ASSERT_EQ(data.physicalX.size(), 2u);
    EXPECT_DOUBLE_EQ(data.physicalX[0], (10 + 0.5) * px + 0.0005 + px / 2);
    EXPECT_DOUBLE_EQ(data.physicalY[1], (40 + 0.5) * px + 0.0005 + px / 2);
    EXPECT_EQ(data.kind, -1);
    EXPECT_EQ(data.pointIndex, -1);

    // An odd raster has no half-pixel shift.
    MultiPointSupplementaryData odd;
    ASSERT_TRUE(makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(3;3)|FoV(3;3)|P(1;1)")
                    ->parseMultiPointSupplementaryData(&odd));
    // With three pixels over 3e-6 the pixel size is 1e-6, so pixel 1 gives 1.5e-6 for its centre
    // plus 1.5e-6 for half the field, 3e-6 in all.
    EXPECT_DOUBLE_EQ(odd.physicalX[0], 1e-6 + 1.5e-6 + 0.5e-6);
}

TEST(MarkerParseTest, MultiPointUnitSwitchesOnTheFirstPoint)
{
    // A fraction makes metres; raster 0 makes the pixel size 1.
    MultiPointSupplementaryData metres;
    ASSERT_TRUE(makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-P(0.5;0.25),P(0.75;0.5)|Type:multipoint")
                    ->parseMultiPointSupplementaryData(&metres));
    // The pixels are derived from the metres by rounding at a pixel size of 1: 0.5 and 0.75 become
    // 1, and 0.25 becomes 0.
    EXPECT_EQ(metres.pixelX, std::vector<int32_t>({1, 1}));
    EXPECT_EQ(metres.pixelY, std::vector<int32_t>({0, 1}));
    // The 0.5 added to each coordinate is the half-pixel shift, which the raster 0 gets as an even
    // number.
    EXPECT_EQ(metres.physicalX, std::vector<double>({0.5 + 0.5, 0.5 + 0.75}));
    EXPECT_EQ(metres.kind, 1);

    // A named metre unit with a magnitude above 1 falls back to pixels.
    MultiPointSupplementaryData back;
    ASSERT_TRUE(makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Unit:m|P(3;4)|Type:linescan")
                    ->parseMultiPointSupplementaryData(&back));
    EXPECT_EQ(back.pixelX, std::vector<int32_t>({3}));
    // Read as a pixel, 3 gives 3.5 for its centre plus the shift of 0.5, so 4. There is no FoV
    // part, so half a field of view adds nothing.
    EXPECT_EQ(back.physicalX, std::vector<double>({(3 + 0.5) * 1 + 0.5}));
    EXPECT_EQ(back.kind, 0);

    // A unit of neither kind stores no point.
    MultiPointSupplementaryData other;
    ASSERT_TRUE(makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-Unit:nm|P(3;4)|Type:x")
                    ->parseMultiPointSupplementaryData(&other));
    // The lists still have a place for the point, filled with zeros, so their length does not tell
    // whether the unit was understood.
    EXPECT_EQ(other.pixelX, std::vector<int32_t>({0}));
    EXPECT_EQ(other.physicalX, std::vector<double>({0.0}));
    // The kind is 1 for "multipoint" and 0 for "linescan"; an unknown type leaves -1.
    EXPECT_EQ(other.kind, -1);

    // A point that does not scan is (-1, -1).
    MultiPointSupplementaryData unscanned;
    ASSERT_TRUE(
        makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(1;1)|P(x)")->parseMultiPointSupplementaryData(&unscanned));
    EXPECT_EQ(unscanned.pixelX, std::vector<int32_t>({-1}));
    EXPECT_EQ(unscanned.pixelY, std::vector<int32_t>({-1}));
}

TEST(MarkerParseTest, MultiPointReference)
{
    MultiPointSupplementaryData data;
    // The id behind 'I' is hexadecimal, followed by sequence number, sub-index and index. The
    // later part "I99" does not replace the reference that was read first.
    ASSERT_TRUE(
        makeMarker(L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-I1a-2-3-4|I99")->parseMultiPointSupplementaryData(&data));
    EXPECT_EQ(data.dataIdInfo.dataId, 0x1a);
    EXPECT_EQ(data.dataIdInfo.sequenceNumber, 2);
    EXPECT_EQ(data.dataIdInfo.itemSubIndex, 3);
    EXPECT_EQ(data.dataIdInfo.itemIndex, 4);
    EXPECT_TRUE(data.pixelX.empty());
}

TEST(MarkerParseTest, MultiPointCoordinatesNotANumberOrBeyondInt32FailThroughTheGuard)
{
    // The last text fails in the conversion to pixels: the field of view becomes 1e-12 for a
    // raster of 1, so 0.9 divided by that pixel size is 9e11, far beyond Int32. In the second text
    // a good point comes before the bad one.
    const wchar_t* const texts[] = {
        L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-P(nan;1)",
        L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-P(1;2),P(3;nan)",
        L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-P(3e9;1)",
        L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-P(inf;1)",
        L"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(1;1)|FoV(0.000001;1)|Unit:m|P(0.9;0.9)",
    };
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(text);
        ErrorLog log;
        MultiPointSupplementaryData data;
        data.rasterX = 99;
        EXPECT_FALSE(makeMarker(text)->parseMultiPointSupplementaryData(&data));
        // Nothing of a failed parse may reach the caller, neither a raster read before the
        // failure, as in the last text, nor the good first point of the second.
        EXPECT_EQ(data.rasterX, 99);
        EXPECT_TRUE(data.pixelX.empty());
        EXPECT_THAT(log.lines(),
                    ElementsAre("Error: Failed to parse marker chunk >" + Base::String(text).getString(false) + "<"));
    }
}

// ---------------------------------------------------------------------------------------------
// Foreign parameters and parameter arrays

TEST(MarkerParseTest, ForeignParameterFieldCounts)
{
    // Addition and value markers need exactly four fields in the order unit, type, value and name.
    // Empty pieces are dropped before counting, so ";;V;Double;;1.5;Bias;" still has four. A
    // removal does not split its data: "a;b" is one name.
    struct Case {
        const wchar_t* text;
        bool parsed;
        int action;
        const wchar_t *unit, *type, *value, *name;
    };
    const Case cases[] = {
        {L"ZELB$FOREIGN_PARAM_ADDITION-V;Double;1.5;Bias", true, 0, L"V", L"Double", L"1.5", L"Bias"},
        {L"ZELB$FOREIGN_PARAM_VALUE-;;V;Double;;1.5;Bias;", true, 1, L"V", L"Double", L"1.5", L"Bias"},
        {L"ZELB$FOREIGN_PARAM_ADDITION-Double;1.5;Bias", false, -1, L"", L"", L"", L""},
        {L"ZELB$FOREIGN_PARAM_VALUE-a;b;c;d;e", false, -1, L"", L"", L"", L""},
        {L"ZELB$FOREIGN_PARAM_REMOVAL-a;b", true, 2, L"", L"", L"", L"a;b"},
        {L"ZELB$FOREIGN_PARAM_REMOVAL-", true, 2, L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ForeignParameterAction action;
        // The old texts show that the record is reset before the fields are filled. With three or
        // five fields it ends up empty with action -1, and a removal leaves unit, type and value
        // empty.
        action.unit = action.typeName = action.valueText = action.name = L"old";
        EXPECT_EQ(makeMarker(c.text)->parseForeignParameterAction(&action), c.parsed);
        EXPECT_EQ(action.action, c.action);
        EXPECT_EQ(action.unit, c.unit);
        EXPECT_EQ(action.typeName, c.type);
        EXPECT_EQ(action.valueText, c.value);
        EXPECT_EQ(action.name, c.name);
    }
}

TEST(MarkerParseTest, ParameterArrayActions)
{
    // The six fields are parameter name, instance name, text, number, old size and new size. The
    // doubled '%' behind "txt" makes an empty piece, which is dropped and does not shift the
    // numbers.
    ParameterArrayAction begin;
    ASSERT_TRUE(
        makeMarker(L"ZELB$PARAMETER_ARRAY_RESIZE_BEGIN-Gain%Amp%txt%%1%5%2")->parseParameterArrayAction(&begin));
    EXPECT_EQ(begin.action, ParameterArrayAction::ResizeBegin);
    EXPECT_EQ(begin.parameterName, L"Gain");
    EXPECT_EQ(begin.instanceName, L"Amp");
    EXPECT_EQ(begin.text, L"txt");
    EXPECT_EQ(begin.number, 1);
    EXPECT_EQ(begin.oldSize, 5);
    EXPECT_EQ(begin.newSize, 2);

    ParameterArrayAction end;
    ASSERT_TRUE(makeMarker(L"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Amp%txt%1%5%2")->parseParameterArrayAction(&end));
    EXPECT_EQ(end.action, ParameterArrayAction::ResizeEnd);

    // This text lacks the text field, so the count is wrong. The next one has six fields but
    // "five" is no number, and the two refusals log different messages.
    const std::wstring fiveFields = L"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Amp%1%5%2";
    const std::wstring notNumber = L"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Amp%t%1%five%2";
    const std::pair<std::wstring, std::string> refused[] = {
        {fiveFields, "Error: Invalid parameter array action >"},
        {notNumber, "Error: Failed to parse marker chunk >"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.first);
        ErrorLog log;
        ParameterArrayAction action;
        action.text = L"old";
        action.number = 7;
        EXPECT_FALSE(makeMarker(c.first)->parseParameterArrayAction(&action));
        // Both refusals leave a reset record. In the second text the number 1 stands in front of
        // the bad field, yet it does not show up: number is -1 and not 1.
        EXPECT_EQ(action.action, ParameterArrayAction::Invalid);
        EXPECT_EQ(action.text, L"");
        EXPECT_EQ(action.number, -1);
        EXPECT_THAT(log.lines(), ElementsAre(c.second + Base::String(c.first).getString(false) + "<"));
    }
}

// Kinds 1 to 4 are recognised but carry no data that a parse here would take, so the probes must
// refuse them and leave their records alone.
TEST(MarkerParseTest, RecordingMarkersAreNeverParsed)
{
    for (const wchar_t* text : {L"ZELB$ENABLE_RECORDING-", L"ZELB$DISABLE_RECORDING-",
                                L"ZELB$ENABLE_SINGLE_SHOT_RECORDING-", L"ZELB$DISABLE_SINGLE_SHOT_RECORDING-"}) {
        const auto marker = makeMarker(text);
        for (const ParseProbe& parse : allParses()) {
            bool changed = true;
            EXPECT_FALSE(parse.run(*marker, false, changed)) << parse.name;
            EXPECT_FALSE(changed) << parse.name;
        }
    }
}

}  // namespace
