#include "Store/Chunkfile/File/DSPFFormatInformation.h"
#include "Store/Chunkfile/File/DSPFResultFile.h"
#include "Store/Chunkfile/File/Signature.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Base/Values/VXYPair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Store::DSPFResultFile;

TEST(ResultFileFormatTest, HeaderTextAndMagicCheck)
{
    EXPECT_EQ(std::string(DSPFResultFile::getDSPFHeader()), "TAVOZELB0101");
    EXPECT_EQ(DSPFResultFile::getDSPFHeaderLength(), 12);
    EXPECT_EQ(DSPFResultFile::getDSPFVersionMajor(), 1);
    EXPECT_EQ(DSPFResultFile::getDSPFVersionMinor(), 1);
    EXPECT_EQ(DSPFResultFile::getStructureLevelMajorId(), Base::String(L"01"));
    EXPECT_EQ(DSPFResultFile::getStructureLevelMinorId(), Base::String(L"01"));
    // Only the eight letters count; the level is the chain reader's business.
    EXPECT_TRUE(DSPFResultFile::isDSPFHeader("TAVOZELB0100"));
    EXPECT_TRUE(DSPFResultFile::isDSPFHeader("TAVOZELB9999"));
    EXPECT_FALSE(DSPFResultFile::isDSPFHeader("TAVOZELC0101"));
    EXPECT_FALSE(DSPFResultFile::isDSPFHeader("tavozelb0101"));
    EXPECT_FALSE(DSPFResultFile::isDSPFHeader("TAVOZEL"));
    EXPECT_FALSE(DSPFResultFile::isDSPFHeader(nullptr));
}

TEST(ResultFileFormatTest, LengthOfEveryField)
{
    const std::vector<Base::String> names{L"Red", L"Green"};
    const struct {
        const char* what;
        int length;
        int expected;
    } rows[] = {
        {"Int32", DSPFResultFile::getLength(int32_t(7)), 4},
        {"Int64", DSPFResultFile::getLength(int64_t(7)), 8},
        {"Double", DSPFResultFile::getLength(7.5), 8},
        {"empty String", DSPFResultFile::getLength(Base::String()), 4},
        {"String of 3", DSPFResultFile::getLength(Base::String(L"abc")), 10},
        // A character beyond the basic plane takes two UTF-16 units.
        {"String with a surrogate pair", DSPFResultFile::getLength(Base::String(L"a\U0001F600")), 10},
        {"Boolean", DSPFResultFile::getLength(Base::Boolean(true)), 8},
        {"Integer", DSPFResultFile::getLength(Base::Integer(5)), 8},
        {"VRawValue", DSPFResultFile::getLength(Base::VRawValue(Base::RawValue(5))), 12},
        {"Double value", DSPFResultFile::getLength(Base::Double(0.5)), 12},
        {"VString", DSPFResultFile::getLength(Base::VString(L"abcd")), 16},
        {"Enum as its number", DSPFResultFile::getLength(Base::Enum(names)), 8},
        // Any other kind is written as the text of its value.
        {"XY pair as text", DSPFResultFile::getLength(Base::VXYPair(Base::XYPair(1, 2))),
         4 + DSPFResultFile::getLength(Base::VXYPair(Base::XYPair(1, 2)).toString())},
        {"null value as \"not defined\"", DSPFResultFile::getLength(static_cast<const Base::Value*>(nullptr)), 30},
        {"placeholder signature", DSPFResultFile::getLength(Store::TemporarySignature()), 4},
        {"bytes with count", DSPFResultFile::getLength("abc", 3, true), 7},
        {"bytes without count", DSPFResultFile::getLength("abc", 3, false), 3},
        {"negative byte count", DSPFResultFile::getLength("abc", -1, true), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.length, row.expected);
    }
    const Base::Integer integer(3);
    EXPECT_EQ(DSPFResultFile::getLength(static_cast<const Base::Value*>(&integer)), 8);
}

TEST(FormatInformationTest, BaseFormatLines)
{
    const std::wstring rule(68, L'-');
    const std::wstring expected = rule + L"\n" + L"Base Format definitions:\n" + rule + L"\n" +
        L"Int32     : 4 bytes with ENDI=LTTI\n"
        L"Int64     : 8 bytes with ENDI=LTTI\n"
        L"Double    : 8 bytes \n"
        L"String    : length as Int32 and n 2 bytes widecharactes\n"
        L"Array     : length as Int32 and n bytes data \n"
        L"Value     : 4 bytes Identifier and then a double or string or int64 or int32 as defined by the identifier\n"
        L"Signature : as Array (might be changed to as String)\n" +
        rule + L"\n";
    const Store::DSPFFormatInformation information;
    std::wostringstream stream;
    EXPECT_EQ(&information.writeAllDSPFBaseFormat(stream), &stream);
    EXPECT_EQ(stream.str(), expected);
    EXPECT_EQ(information.getAllDSPFBaseFormat(), Base::String(expected));
}

}  // namespace
