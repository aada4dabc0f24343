// The texts of the bricklet table's cells, from the plain values they are made of.
#include "Main/BrickletBrowser/BrickletTexts.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Support/StoreBrickletFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Main::BrickletTexts;

// Feeds the formatting functions fixed inputs and compares the returned text, converted to
// std::string, with the exact expected characters, spaces included. Most tests run through a table
// of cases in a loop and share no state, so their order does not matter. The axis tool tip is the
// exception in its input: it needs a whole bricklet, so its test builds a descriptor from the
// fixture's chunks instead of passing plain values.
TEST(BrickletTextsTest, FillLevelShowsTheCountAloneOnlyWhenComplete)
{
    struct Case {
        int maxCount;
        int count;
        const char* expected;
    };
    // A value of -1 stands for an unknown number and prints as nothing: with both unknown the text
    // is empty, with only the maximum unknown it is "5 of ". An unknown count with a known maximum
    // gives the maximum alone, "512". A maximum of 0 is a known number and is printed.
    for (const Case& c : std::vector<Case>{{100, 100, "100"},
                                           {100, 37, "37 of 100"},
                                           {-1, -1, ""},
                                           {-1, 5, "5 of "},
                                           {512, -1, "512"},
                                           {0, 3, "3 of 0"}}) {
        EXPECT_EQ(formatFillLevel(c.maxCount, c.count).toStdString(), c.expected) << c.maxCount << " " << c.count;
    }
}

TEST(BrickletTextsTest, ViewTypesSkipRepeatsAndZerosAndBeginWithASpace)
{
    const auto name = [](uint64_t code) { return code == 7 ? QString("X") : QString("Y%1").arg(code); };
    struct Case {
        std::vector<uint64_t> codes;
        const char* expected;
    };
    // Only neighbouring codes count as repeats, so 7, 9, 7 names X twice. The results fit a
    // comparison with the previous code that starts from 0: leading zeros vanish, but in 9, 0, 9
    // the zero differs from the 9 before it and appears as Y0.
    for (const Case& c : std::vector<Case>{{{0, 7, 7, 9}, " X, Y9"},
                                           {{0, 0, 0}, ""},
                                           {{}, ""},
                                           {{7, 9, 7}, " X, Y9, X"},
                                           {{9, 0, 9}, " Y9, Y0, Y9"}}) {
        EXPECT_EQ(formatViewTypes(c.codes, name).toStdString(), c.expected);
    }
}

TEST(BrickletTextsTest, CommentListsShortenToTheFirstEntryAndJoinInFull)
{
    const QStringList comments = {"a\nb", "c"};
    // The short form turns the line break inside an entry into a space, and the dots appear only
    // when further entries follow. The full form keeps line breaks and puts a space and a line
    // break between entries.
    EXPECT_EQ(formatShortList(comments).toStdString(), "a b...");
    EXPECT_EQ(formatFullList(comments).toStdString(), "a\nb \nc");
    EXPECT_EQ(formatShortList({"only\none"}).toStdString(), "only one");
    EXPECT_EQ(formatFullList({"only"}).toStdString(), "only");
    EXPECT_EQ(formatShortList({}).toStdString(), "");
    EXPECT_EQ(formatFullList({}).toStdString(), "");
}

TEST(BrickletTextsTest, CalibrationEntriesLeaveDefaultAndEmptyVariantsOut)
{
    struct Case {
        const wchar_t* dataSetVariant;
        const wchar_t* parameterSetVariant;
        const char* expected;
    };
    // The match with "Default" is case-sensitive: "default" in the last row is shown like any
    // other variant. The two variants are judged separately, so one may appear without the other.
    for (const Case& c : std::vector<Case>{{L"", L"", "STM-1: Piezo / Gains"},
                                           {L"Default", L"Default", "STM-1: Piezo / Gains"},
                                           {L"Cold", L"", "STM-1: Piezo (Cold) / Gains"},
                                           {L"Default", L"Fast", "STM-1: Piezo / Gains (Fast)"},
                                           {L"default", L"B", "STM-1: Piezo (default) / Gains (B)"}}) {
        Store::InstrumentInformation information;
        information.instrumentName = L"STM-1";
        information.calibrationDataSet = L"Piezo";
        information.calibrationDataSetVariant = c.dataSetVariant;
        information.parameterSet = L"Gains";
        information.parameterSetVariant = c.parameterSetVariant;
        EXPECT_EQ(formatCalibrationEntry(information).toStdString(), c.expected);
    }
}

TEST(BrickletTextsTest, AxisSizesAndSubGridSteps)
{
    EXPECT_EQ(formatAxisSizes({{L"X", 512}, {L"Y", 256}}).toStdString(), "512 x 256");
    EXPECT_EQ(formatAxisSizes({{L"V", 64}}).toStdString(), "64");
    EXPECT_EQ(formatAxisSizes({}).toStdString(), "");

    using Triplet = Store::ChunkCCS::Triplet;
    // No triplets give 0, and differing steps give -1. The 4, 2, 4 case shows that -1 stays even
    // when a later step equals the first again. A step of 0 is passed over, so 0 and 3 give 3.
    EXPECT_EQ(getSubGridStep({}), 0);
    EXPECT_EQ(getSubGridStep({Triplet{0, 99, 4}, Triplet{100, 199, 4}}), 4);
    EXPECT_EQ(getSubGridStep({Triplet{0, 99, 4}, Triplet{100, 199, 2}}), -1);
    EXPECT_EQ(getSubGridStep({Triplet{0, 99, 4}, Triplet{100, 199, 2}, Triplet{200, 299, 4}}), -1);
    EXPECT_EQ(getSubGridStep({Triplet{0, 9, 0}, Triplet{10, 19, 3}}), 3);
}

// Axis names come from the file: a "%" in one is text like any other, not a place for the unit.
TEST(BrickletTextsTest, AxisToolTipKeepsPercentSignsOfAxisNames)
{
    struct Case {
        std::u16string x;
        std::u16string y;
        const char* expected;
    };
    // With chained QString::arg calls, a "%1" or "%2" inside an inserted name would be taken as a
    // place marker by the next call. The part up to "::" is dropped from the name, and the
    // brackets stay when there is no unit to put in them.
    const Case cases[] = {
        {u"Scan::X", u"Scan::Y", "X [] - Y []"},
        {u"Scan::X%1", u"Scan::Y", "X%1 [] - Y []"},
        {u"Scan::X%2", u"Scan::Y%1", "X%2 [] - Y%1 []"},
        {u"Scan::100%", u"Scan::%9", "100% [] - %9 []"},
    };
    for (const Case& c : cases) {
        StoreChunks::CcsSpec spec = StoreChunks::imageCcs();
        spec.axes[0].name = c.x;
        spec.axes[1].name = c.y;
        // The descriptor is built from raw pointers to chunks that parts holds, so parts is
        // declared first and is destroyed last.
        StoreChunks::BrickletParts parts(spec);
        Store::BrickletDescriptor bricklet(nullptr, parts.meta.get(), parts.experiment.get(), nullptr, nullptr,
                                           parts.ccs.get(), parts.bricklet());
        bricklet.setBrickletType(Store::BrickletDescriptor::SPM2D);
        EXPECT_EQ(formatAxisToolTip(bricklet).toStdString(), c.expected);
    }
}

}  // namespace
