// Texts of result files are outside input: whatever they hold, reading them either gives a
// value or a clean error, and whatever is read writes back to the same value.
#include "Base/Values/MoveVector.h"
#include "Base/Values/NamedValueMap.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/ValueKinds.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

using Base::String;

// Builds a text of 0 to 24 characters, so the empty text is among the inputs.
String randomText(std::mt19937& random)
{
    // Signs, digits, separators, brackets and blanks are drawn often enough to form near-valid
    // numbers and records, while the last letter lies outside ASCII.
    static const wchar_t alphabet[] = L"0123456789+-.eE;,[]()<>\"= \t\nxA\u00C5";
    std::uniform_int_distribution<size_t> length(0, 24);
    // The bounds are inclusive and std::size counts the terminating null, so subtracting 2 ends
    // the range on the last visible character.
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 2);
    String text;
    for (size_t n = length(random); n > 0; --n) {
        text += alphabet[pick(random)];
    }
    return text;
}

TEST(RandomTextTest, ReadingNeverFailsUncleanlyAndReadValuesRoundTrip)
{
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random(20260517);
    const wchar_t* const types[] = {L"Boolean", L"Double", L"Integer", L"RawValue", L"String", L"Enumeration"};
    int readBack = 0;
    for (int round = 0; round < 10000; ++round) {
        const String text = randomText(random);
        for (const wchar_t* type : types) {
            std::unique_ptr<Base::Value> value;
            try {
                value = Base::Value::factory(type, text);
            } catch (const Base::ValueException&) {
                // A ValueException is the one accepted refusal here; an exception of another type
                // leaves the test body and fails the test.
                continue;
            }
            ASSERT_NE(value, nullptr);
            const auto again = Base::Value::factory(type, value->toString());
            ASSERT_TRUE(value->isEqual(*again) || value->getTypeCode() == Base::ValueDouble)
                << String(type).getString(false) << " " << text.getString(false);
            if (value->getTypeCode() == Base::ValueDouble) {
                ASSERT_EQ(value->toDouble(), again->toDouble()) << text.getString(false);
            }
            ++readBack;
        }
        // No try block surrounds this part, because an unreadable text must leave the tableset as
        // it was instead of throwing. The comparison uses texts since a VTableset does not even
        // equal itself.
        Base::VTableset tableset{Base::Tableset()};
        tableset.setValue(text);
        Base::VTableset reread{Base::Tableset()};
        reread.setValue(tableset.toString());
        ASSERT_EQ(reread.toString(), tableset.toString()) << text.getString(false);

        for (Base::Value* record : std::initializer_list<Base::Value*>{
                 new Base::VXYPair(Base::XYPair()), new Base::VWindow(Base::Window()),
                 new Base::VMoveVector(Base::MoveVector()), new Base::VMoveVectorPair(Base::MoveVectorPair())}) {
            try {
                record->setValue(text);
                const String written = record->toString();
                std::unique_ptr<Base::Value> copy = record->clone();
                copy->setValue(written);
                // Points are written with six significant digits, so 1234567 comes back as 1234570
                // and equality cannot be demanded of them.
                if (record->getTypeCode() != Base::ValueXYPair) {
                    EXPECT_TRUE(copy->isEqual(*record)) << text.getString(false);
                }
            } catch (const Base::Exception&) {
            }
            delete record;
        }

        Base::NamedValueMap map;
        try {
            map.fromString(text);
        } catch (const Base::Exception&) {
        } catch (const std::runtime_error&) {
        }
    }
    // One type can add at most one value per round, 10000 in total, so passing this bound needs
    // successful reads from at least two types.
    EXPECT_GT(readBack, 10000);
}

}  // namespace
