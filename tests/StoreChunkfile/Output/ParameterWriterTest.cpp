// The parameter writer: the encoding of each value type and its length, and the types it refuses.
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/DSPFParameterWriter.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/VMoveVector.h"
#include "Base/Values/VMoveVectorPair.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Base/Values/VTableset.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/XYPair.h"

#include "Support/ChunkBodyTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using BodyTest::toHex;

// The outcome of one write: the bytes after the file header as hex, and the message of the
// exception, or "<nothing thrown>" if there was none.
struct Written {
    std::string bytes;
    std::wstring thrown;
};

// Writes one value to a new file and reads it back. The exception is caught inside, so the bytes
// are available for a refused value too, and a test can show that nothing was left behind.
Written write(int valueType, const Base::Value* value)
{
    TemporaryFolder folder;
    const std::string path = folder.file("out_0001.zelb");
    Written written;
    {
        Store::DSPFResultOutFile out(Base::String(path, false), 1 << 20);
        const Store::DSPFParameterWriter writer;
        written.thrown =
            thrownMessage<Store::ResultStoreException>([&] { writer.writeParameterValue(valueType, value, out); });
    }
    // Skips the 12 characters of the file header. The out file is already destroyed here, so all
    // of its output is on disk.
    written.bytes = toHex(readTextFile(path).substr(12));
    return written;
}

TEST(ParameterWriterTest, EncodingsAndLengths)
{
    Base::Tableset tableset;
    // The two elements hold one and three triplets, so that a wrong triplet count or a length that
    // assumes equal elements would be noticed.
    tableset.addElement(Base::TablesetElement(1, 2, 3));
    tableset.addElement(Base::TablesetElement(std::vector<Base::TablesetTriplet>{{0, 1, 1}, {2, 3, 1}, {4, 5, 1}}));
    Base::Enum choice(std::vector<Base::String>{L"a", L"b", L"c"});
    // "c" is the third choice and is therefore stored as the number 2.
    choice.setValue(L"c");
    struct Case {
        const char* name;
        int valueType;
        std::unique_ptr<Base::Value> value;
        const char* bytes;
        int length;
    };
    // The first four bytes of each row belong to the parameter, and the value follows. For the
    // text "nA" that makes 4 + 4 + 4 for the length + 2 * 2 for the characters = 16. The Integer
    // given as text type keeps the bytes of an Integer: the value's own class decides the
    // encoding, not the type passed in.
    Case cases[] = {
        {"text", Base::ValueString, std::make_unique<Base::VString>(L"nA"),
         "00 00 00 00 47 52 54 53 02 00 00 00 6E 00 41 00", 16},
        {"Boolean true", Base::ValueBoolean, std::make_unique<Base::Boolean>(true),
         "00 00 00 00 4C 4F 4F 42 01 00 00 00", 12},
        {"Enum as its number", Base::ValueEnumeration, choice.clone(), "00 00 00 00 47 4E 4F 4C 02 00 00 00", 12},
        {"Integer given as text type", Base::ValueString, std::make_unique<Base::Integer>(1),
         "00 00 00 00 47 4E 4F 4C 01 00 00 00", 12},
        {"move vector", Base::ValueMoveVector,
         std::make_unique<Base::VMoveVector>(Base::MoveVector(Base::RawValue(3), 7)),
         "04 00 00 00 00 00 00 00 00 00 08 40 07 00 00 00", 16},
        {"move vector pair", Base::ValueMoveVectorPair,
         std::make_unique<Base::VMoveVectorPair>(
             Base::MoveVectorPair(Base::MoveVector(Base::RawValue(1), 2), Base::MoveVector(Base::RawValue(-1), 3))),
         "05 00 00 00 00 00 00 00 00 00 F0 3F 02 00 00 00 00 00 00 00 00 00 F0 BF 03 00 00 00", 28},
        {"x/y pair", Base::ValueXYPair, std::make_unique<Base::VXYPair>(Base::XYPair(0.5, 2.0)),
         "02 00 00 00 00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 00 40", 20},
        // Two elements of one and three triplets: 8 + (4 + 12) + (4 + 36).
        {"table set", Base::ValueTableset, std::make_unique<Base::VTableset>(tableset),
         "01 00 00 00 02 00 00 00 01 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 03 00 00 00 00 00 00 00 01 00 00 00"
         " 01 00 00 00 02 00 00 00 03 00 00 00 01 00 00 00 04 00 00 00 05 00 00 00 01 00 00 00",
         64},
    };
    const Store::DSPFParameterWriter writer;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written written = write(c.valueType, c.value.get());
        EXPECT_EQ(written.thrown, L"<nothing thrown>");
        EXPECT_EQ(written.bytes, c.bytes);
        // The length is worked out without writing anything, so it has to be kept in step by hand
        // with the encoding. A change to one of them needs the same change to the other.
        EXPECT_EQ(writer.getParameterValueLength(c.valueType, *c.value), c.length);
    }
}

TEST(ParameterWriterTest, RefusedTypesWriteNothing)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Info);
    const Store::DSPFParameterWriter writer;
    const Base::VRawValue raw(Base::RawValue(5));
    // The raw value stays the same throughout, so the refusal depends on the type number alone.
    // The list includes 0 and a negative number.
    for (int valueType : {0, 8, 11, -1}) {
        SCOPED_TRACE(valueType);
        const Written written = write(valueType, &raw);
        EXPECT_EQ(written.thrown,
                  L"Unknown parameter data type >" + std::to_wstring(valueType) +
                      L"< encountered during parameter chunk write operation");
        // The refusal has to come before the first byte, otherwise the file would keep a torn
        // parameter.
        EXPECT_EQ(written.bytes, "");
        // The length query does not throw for such a type but answers 0.
        EXPECT_EQ(writer.getParameterValueLength(valueType, raw), 0);
    }
    // Each type is both written and measured above, yet there is just one warning for each.
    EXPECT_THAT(LogTexts::levelled(capture, Base::Errlog),
                ::testing::ElementsAre("Warning: Parameters of type >0< cannot be stored in a DSPF file",
                                       "Warning: Parameters of type >8< cannot be stored in a DSPF file",
                                       "Warning: Parameters of type >11< cannot be stored in a DSPF file",
                                       "Warning: Parameters of type >-1< cannot be stored in a DSPF file"));
    // A raw value given as a plain value: counted as its Value, but refused.
    const Written plain = write(Base::ValueInteger, &raw);
    // This message differs from the one above: the type passed in is accepted, and it is the type
    // of the value itself that is refused.
    EXPECT_EQ(plain.thrown, L"Unsupported value type >1364541764< encountered during parameter chunk write operation");
    EXPECT_EQ(plain.bytes, "");
    // 4 bytes for the parameter plus 12 for a raw value make 16, although nothing is written. A
    // length above 0 is therefore no sign that the value will be accepted.
    EXPECT_EQ(writer.getParameterValueLength(Base::ValueInteger, raw), 16);
}

}  // namespace
