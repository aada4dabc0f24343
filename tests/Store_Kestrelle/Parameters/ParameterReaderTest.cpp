// The parameter reader over every tag, at both structure levels, with truncated and hostile payloads.
#include "Store/Kestrelle/Parameters/DSPFParameterReader.h"
#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/XYPair.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using ResultImage::Fields;

// The magic opens the file and takes 12 bytes. Its last four digits name the structure level, and
// the x/y pair rows show the reader choosing its number format by them: doubles at 0101, 32-bit
// integers at 0100.
const char* const level0101 = "TAVOZELB0101";
const char* const level0100 = "TAVOZELB0100";

// One payload and the outcome it must have. For a row with type -1 the check and the byte count
// are not looked at, so such rows pass none and 0.
struct Row {
    const char* what;
    const char* magic;
    Fields payload;
    // -1: the read fails; otherwise the type code given.
    int type;
    std::function<void(const Base::Value&)> check;
    // Bytes the read takes, tag included (successful reads only).
    int64_t consumed;
};

// A payload starts with its 32-bit tag. The rows append the value's own fields to the result, so
// the order of the chained calls is the order of the bytes in the file.
Fields tagged(int32_t tag)
{
    Fields fields;
    fields.addInt32(tag);
    return fields;
}

std::vector<Row> rows()
{
    // Placeholder for rows whose read fails; the test leaves the round before it would call it.
    const auto none = [](const Base::Value&) {};
    // Tag 0 takes its type code from the value that follows, the other tags have a fixed one. The
    // byte counts add up from the fields: the table set is tag 4, set count 4, triplet count 4 and
    // two triplets of 12, which makes 36. The count 0x40000000 times 12 bytes would wrap to 0 in
    // 32 bits, so a size check done in that width would let it through.
    return {
        {"integer value", level0101, tagged(0).addLongValue(7), 1,
         [](const Base::Value& v) { EXPECT_EQ(v.toInt(), 7); }, 12},
        {"string value", level0101, tagged(0).addStringValue(u"ab"), 5,
         [](const Base::Value& v) { EXPECT_EQ(v.toString(), L"ab"); }, 16},
        {"boolean 2 is false", level0101, tagged(0).addBoolValue(2), 3,
         [](const Base::Value& v) { EXPECT_FALSE(v.toBoolean()); }, 12},
        {"unknown value identifier", level0101, tagged(0).addInt32(0x58585858).addInt32(1), -1, none, 0},
        {"empty table set", level0101, tagged(1).addInt32(0), 9,
         [](const Base::Value& v) { EXPECT_EQ(v.toTableset().getElementCount(), 0); }, 8},
        {"table set", level0101,
         tagged(1).addInt32(1).addInt32(2).addInt32(1).addInt32(2).addInt32(3).addInt32(-4).addInt32(-5).addInt32(-6),
         9,
         [](const Base::Value& v) {
             // The triplet is read by index in the next check, so a wrong count has to stop here.
             ASSERT_EQ(v.toTableset().getElementTripletCount(0), 2);
             EXPECT_EQ(v.toTableset().getElementTriplet(0, 1).getStep(), -6);
         },
         36},
        {"table set count -1", level0101, tagged(1).addInt32(-1), -1, none, 0},
        {"table set count beyond the file", level0101, tagged(1).addInt32(0x7FFFFFFF).addInt32(0), -1, none, 0},
        {"triplet count beyond the file", level0101, tagged(1).addInt32(1).addInt32(0x40000000).addInt32(1), -1, none,
         0},
        {"x/y pair at level 0101", level0101, tagged(2).addDouble(1.5).addDouble(-2.5), 10,
         [](const Base::Value& v) {
             // Two doubles after the tag give 4 + 16 = 20 bytes.
             EXPECT_DOUBLE_EQ(v.toXYPair().getX(), 1.5);
             EXPECT_DOUBLE_EQ(v.toXYPair().getY(), -2.5);
         },
         20},
        {"x/y pair at level 0100", level0100, tagged(2).addInt32(3).addInt32(-4).addInt32(99).addInt32(99), 10,
         [](const Base::Value& v) {
             // At level 0100 only two 32-bit integers belong to the pair. The two 99s behind them
             // must stay unread, which the count of 12 shows.
             EXPECT_DOUBLE_EQ(v.toXYPair().getX(), 3.0);
             EXPECT_DOUBLE_EQ(v.toXYPair().getY(), -4.0);
         },
         12},
        {"x/y pair at another level", "TAVOZELB0102", tagged(2).addInt32(3).addInt32(-4), 10,
         [](const Base::Value& v) { EXPECT_DOUBLE_EQ(v.toXYPair().getX(), 0.0); }, 4},
        {"move vector", level0101, tagged(4).addDouble(-7.9).addInt32(10), 6,
         [](const Base::Value& v) {
             // The increment is stored as a double and cut towards zero, so -7.9 becomes -7 and
             // not -8.
             EXPECT_EQ(v.toMoveVector().getIncrement().toInt64(), -7);
             EXPECT_EQ(v.toMoveVector().getTimeBase(), 10);
         },
         16},
        {"move vector 2.9", level0101, tagged(4).addDouble(2.9).addInt32(0), 6,
         [](const Base::Value& v) { EXPECT_EQ(v.toMoveVector().getIncrement().toInt64(), 2); }, 16},
        {"move vector of NaN", level0101, tagged(4).addDouble(std::nan("")).addInt32(0), -1, none, 0},
        {"move vector beyond 64 bits", level0101, tagged(4).addDouble(1e300).addInt32(0), -1, none, 0},
        {"move vector pair", level0101, tagged(5).addDouble(2.9).addInt32(1).addDouble(-2.9).addInt32(2), 7,
         [](const Base::Value& v) {
             // Both halves are cut towards zero by themselves, 2.9 to 2 and -2.9 to -2.
             EXPECT_EQ(v.toMoveVectorPair().getFirstMoveVector().getIncrement().toInt64(), 2);
             EXPECT_EQ(v.toMoveVectorPair().getSecondMoveVector().getIncrement().toInt64(), -2);
             EXPECT_EQ(v.toMoveVectorPair().getSecondMoveVector().getTimeBase(), 2);
         },
         28},
        {"move vector pair cut short", level0101, tagged(5).addDouble(2.9).addInt32(1).addDouble(-2.9), -1, none, 0},
        {"no tag", level0101, Fields().addBytes("ab"), -1, none, 0},
    };
}

TEST(ParameterReaderTest, TagsAndLevels)
{
    TemporaryFolder folder;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        // The same file name is written again in each round; the reader's file object ends with
        // the round, before the next write.
        const std::string path = folder.file("p_0001.zelb");
        ResultImage::ResultFile(row.magic).addBytes(row.payload.getData()).writeTo(path);
        Store::DSPFResultInFile file(Base::String(path, false));
        ASSERT_TRUE(file.open());
        Store::DSPFParameterReader reader;
        // Both start values are the opposite of what a failed read must show: the type has to keep
        // -99 and the flag has to turn false.
        int type = -99;
        bool ok = true;
        const std::unique_ptr<Base::Value> value = reader.readParameterValue(file, type, ok);
        if (row.type < 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(value, nullptr);
            EXPECT_EQ(type, -99);
            continue;
        }
        // These two stop the test, because the value is dereferenced below.
        ASSERT_TRUE(ok);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(value->getTypeCode(), row.type);
        row.check(*value);
        // The position counts from the start of the file, so the 12 bytes of the magic are added
        // to what the read took.
        EXPECT_EQ(file.whereAmI(), 12 + row.consumed);
    }
}

// Tag 3 is known but has no reading code, 6 and -1 are unknown, and the two kinds have different
// texts. Unlike a truncated payload, such a tag raises an exception instead of clearing the flag.
TEST(ParameterReaderTest, UnsupportedTagsThrow)
{
    TemporaryFolder folder;
    struct Throwing {
        int32_t tag;
        const wchar_t* text;
    };
    for (const Throwing& row :
         {Throwing{3, L"Unhandled parameter data type >3< encountered during parameter chunk read operation"},
          Throwing{6, L"Unknown parameter data type >6< encountered during parameter chunk read operation"},
          Throwing{-1, L"Unknown parameter data type >-1< encountered during parameter chunk read operation"}}) {
        const std::string path = folder.file("t_0001.zelb");
        // The extra integer after the tag makes sure that the exception comes from the tag and not
        // from the end of the file.
        ResultImage::ResultFile().addBytes(tagged(row.tag).addInt32(0).getData()).writeTo(path);
        Store::DSPFResultInFile file(Base::String(path, false));
        ASSERT_TRUE(file.open());
        Store::DSPFParameterReader reader;
        int type = 0;
        bool ok = false;
        EXPECT_EQ(thrownMessage<Store::ResultStoreException>([&] { reader.readParameterValue(file, type, ok); }),
                  row.text);
    }
}

}  // namespace
