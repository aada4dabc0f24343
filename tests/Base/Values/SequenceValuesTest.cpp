/*
 * Checks the values that hold several elements: vectors of doubles and bytes, arrays with
 * dimensions, and a selector that picks one of several ranges. Vectors and arrays write a summary
 * of their size as text, not their elements, and setting them from a text throws. Copies, clones
 * and assignments must own their elements, which the tests show by changing one side afterwards.
 * The selector behaves like an enumeration when assigned an Integer and like the selected point
 * when a point is compared with it.
 */
#include "Base/Values/ValueKinds.h"
#include "Base/Values/XYPair.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace {

using Base::String;

TEST(SequenceValuesTest, DoubleVector)
{
    Base::DoubleVector values(std::vector<double>{1.5, 2.5, 3.5});
    // The text is the number of elements, so it cannot be used to restore the vector.
    EXPECT_EQ(values.toString(), L"3");
    EXPECT_EQ(Base::DoubleVector().toString(), L"0");
    EXPECT_FALSE(values == Base::DoubleVector(std::vector<double>{3.5, 2.5, 1.5}));
    EXPECT_TRUE(values == Base::DoubleVector(std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(thrownMessage<Base::NotImplementedException>([&] { values.setValue(String(L"1")); }),
              L"DoubleVector: Set the value by String unsupported");
    // The returned reference leads to the stored elements, so the vector now holds four.
    values.toDoubleVector().push_back(4.5);
    Base::DoubleVector copy(values);
    values.setValue(std::vector<double>{});
    EXPECT_EQ(copy.toString(), L"4");
    values = copy;
    EXPECT_EQ(values.toDoubleVector().back(), 4.5);
}

TEST(SequenceValuesTest, Uchar8VectorBytes)
{
    const Base::Uchar8Vector word(305419896u);
    // The lowest byte comes first: 120 + 86 * 256 + 52 * 65536 + 18 * 16777216 is 305419896.
    EXPECT_EQ(word.toUchar8Vector(), (std::vector<unsigned char>{120, 86, 52, 18}));
    EXPECT_EQ(word.toUint32(), 305419896u);
    EXPECT_EQ(Base::Uchar8Vector(0xFFFFFFFFu).toUint32(), 0xFFFFFFFFu);
    // One byte or three give 0 and no error. Two bytes are combined like four: 52 + 18 * 256 is
    // 4660.
    EXPECT_EQ(Base::Uchar8Vector(static_cast<unsigned char>(171)).toUint32(), 0u);
    EXPECT_EQ(Base::Uchar8Vector(std::vector<unsigned char>{1, 2, 3}).toUint32(), 0u);
    EXPECT_EQ(Base::Uchar8Vector(std::vector<unsigned char>{52, 18}).toUint32(), 4660u);
    EXPECT_EQ(word.toString(), L"4");
    EXPECT_THROW(Base::Uchar8Vector().setValue(String(L"x")), Base::NotImplementedException);

    Base::Uchar8Vector bytes;
    bytes.push_back(1);
    // The content grows from 1 to 1 7 7, then to 8 9 1 7 7, and inserting 5 at the second place
    // gives 8 5 9 1 7 7.
    bytes.insert(bytes.end(), 2, 7);
    const unsigned char more[] = {8, 9};
    bytes.insert(bytes.begin(), more, more + 2);
    EXPECT_EQ(*bytes.insert(bytes.begin() + 1, 5), 5);
    EXPECT_EQ(bytes.toUchar8Vector(), (std::vector<unsigned char>{8, 5, 9, 1, 7, 7}));
    // Removing the first two and then one more leaves 1 7 7.
    bytes.erase(bytes.begin(), bytes.begin() + 2);
    bytes.erase(bytes.begin());
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_THROW(bytes.at(3), std::out_of_range);
    // The two added places are filled with 2, and the existing three bytes stay.
    bytes.resize(5, 2);
    EXPECT_EQ(bytes.at(4), 2);
    bytes.clear();
    EXPECT_EQ(bytes.size(), 0u);
}

TEST(SequenceValuesTest, ArraysOfDoublesAndTexts)
{
    // The total is the product of the dimensions. No dimensions give the empty product 1, so such
    // an array has one element, while a single zero dimension makes the array empty.
    const struct {
        std::vector<unsigned int> dimensions;
        size_t total;
        const wchar_t* doubles;
        const wchar_t* texts;
    } rows[] = {
        {{2, 3}, 6, L"14: 6 total size, 2 dimensions (2,3)", L"15: 6 total size, 2 dimensions (2,3)"},
        {{}, 1, L"14: 1 total size, 0 dimensions ()", L"15: 1 total size, 0 dimensions ()"},
        {{4, 0}, 0, L"14: 0 total size, 2 dimensions (4,0)", L"15: 0 total size, 2 dimensions (4,0)"},
        {{4, 5, 6}, 120, L"14: 120 total size, 3 dimensions (4,5,6)", L"15: 120 total size, 3 dimensions (4,5,6)"},
    };
    for (const auto& row : rows) {
        const Base::DoubleArray doubles(row.dimensions);
        EXPECT_EQ(doubles.getTotalSize(), row.total);
        EXPECT_EQ(doubles.getDataVector(), std::vector<double>(row.total, 0.0));
        EXPECT_EQ(doubles.toString(), row.doubles);
        const Base::StringArray texts(row.dimensions);
        EXPECT_EQ(texts.getDataVector(), std::vector<String>(row.total));
        EXPECT_EQ(texts.toString(), row.texts);
        EXPECT_EQ(texts.getDimensions(), row.dimensions);
    }
    // An empty array gives a null pointer, so callers must check the size before using it.
    EXPECT_EQ(Base::DoubleArray({4, 0}).getDataPointer(), nullptr);
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32-bit arithmetic and pass for an empty
    // array.
    EXPECT_THROW(Base::DoubleArray({65536, 65536}), Base::ValueException) << "a size beyond 32 bits is refused";
    // 65536 * 32768 is 2^31, which would still fit an unsigned 32-bit count, yet a text array
    // refuses it.
    EXPECT_THROW(Base::StringArray({65536, 32768}), Base::ValueException);
}

TEST(SequenceValuesTest, ArrayEqualityNeedsTheSameShape)
{
    Base::DoubleArray wide({2, 3});
    Base::DoubleArray tall({3, 2});
    // Both hold six zeros, so it is the shape alone that makes them differ.
    EXPECT_FALSE(wide == tall);
    wide.getDataPointer()[5] = 1.0;
    Base::DoubleArray copy(wide);
    EXPECT_TRUE(copy == wide);
    copy.getDataVector()[0] = 2.0;
    EXPECT_FALSE(copy == wide);
    // Assignment replaces the dimensions along with the data, so tall takes the shape 2 by 3.
    tall = wide;
    EXPECT_TRUE(tall == wide);
    EXPECT_EQ(tall.getDimensions(), (std::vector<unsigned int>{2, 3}));
    // A vector with the same elements is not equal, since it has no dimensions to compare.
    EXPECT_FALSE(wide == Base::DoubleVector(wide.getDataVector()));
    EXPECT_THROW(tall = Base::Integer(1), Base::ValueException);

    Base::StringArray texts({2, 3});
    Base::StringArray other({3, 2});
    texts.getDataPointer()[0] = L"a";
    other.getDataVector()[0] = L"a";
    EXPECT_FALSE(texts == other);
    other = texts;
    EXPECT_TRUE(other == texts);
    EXPECT_EQ(other.getTypeCode(), Base::ValueStringArray);
    EXPECT_FALSE(texts == Base::VString(L"a"));
    const auto clone = texts.clone();
    texts.getDataVector()[0] = L"b";
    EXPECT_EQ(static_cast<const Base::StringArray&>(*clone).getDataVector()[0], L"a");
    EXPECT_EQ(thrownMessage<Base::NotImplementedException>([&] { texts.setValue(String(L"a")); }),
              L"StringArray: Set the value by string is unsupported");
}

TEST(SequenceValuesTest, StringArrayRefusesAssignmentFromOtherKinds)
{
    Base::StringArray texts({2});
    texts.getDataVector()[1] = L"kept";
    // Even a double array of the same shape is refused. EXPECT_THROW lets the loop continue after
    // a failure, so each object is still deleted.
    for (const Base::Value* other : std::initializer_list<const Base::Value*>{
             new Base::VString(L"x"), new Base::DoubleArray({2}), new Base::Integer(1)}) {
        EXPECT_THROW(texts.assign(*other), Base::ValueException);
        delete other;
    }
    EXPECT_EQ(texts.getDataVector()[1], L"kept");
}

// Builds a selector that starts on its first range; the third one differs from whole numbers to
// make its text recognisable.
Base::RangeSelector threeRanges()
{
    return Base::RangeSelector(
        {Base::VXYPair(Base::XYPair(0, 1)), Base::VXYPair(Base::XYPair(2, 3)), Base::VXYPair(Base::XYPair(4.5, 5))});
}

TEST(SequenceValuesTest, RangeSelectorSelection)
{
    Base::RangeSelector selector = threeRanges();
    EXPECT_EQ(selector.toInt(), 0);
    for (int index : {0, 1, 2}) {
        selector.setValue(index);
        EXPECT_EQ(selector.toInt(), index);
    }
    EXPECT_EQ(selector.toString(), L"4.5;5");
    // Valid positions run from 0 to 2, so these are the nearest ones outside on either side.
    for (int index : {3, -1}) {
        EXPECT_EQ(thrownMessage<Base::ValueException>([&] { selector.setValue(index); }),
                  L"Invalid range selector enumeration value: " + String(std::to_wstring(index)));
    }
    selector = Base::Integer(1);
    // The cast to const selects the const toXYPair, which returns the chosen point; the other
    // overload throws, as checked below.
    EXPECT_EQ(static_cast<const Base::RangeSelector&>(selector).toXYPair().getX(), 2.0);
    const struct {
        const Base::Value* value;
        const wchar_t* message;
    } refusals[] = {{new Base::Integer(3), L"New range selector enumeration value is out of range"},
                    {new Base::Double(1.0), L"Invalid assignment of unknown value to range selector enumeration"}};
    // The Double is refused for its kind although 1.0 would be a valid position, and the selection
    // stays on 1.
    for (const auto& row : refusals) {
        EXPECT_EQ(thrownMessage<Base::ValueException>([&] { selector.assign(*row.value); }), row.message);
        delete row.value;
    }
    EXPECT_EQ(selector.toInt(), 1);
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { selector.setValue(String(L"1")); }),
              L"RangeSelector values cannot be set by string");
    EXPECT_THROW(selector.toXYPair(), Base::NotImplementedException) << "only the const point is offered";
    EXPECT_EQ(selector.getPairList().size(), 3u);
}

TEST(SequenceValuesTest, RangeSelectorComparisonsAndCopies)
{
    Base::RangeSelector first = threeRanges();
    Base::RangeSelector second = threeRanges();
    EXPECT_TRUE(first == second);
    // The ranges are still the same, so the position takes part in equality.
    second.setValue(2);
    EXPECT_FALSE(first == second);
    first = second;
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.clone()->toInt(), 2);
    // A selector on the left does not equal a point, even though its selected range has the same
    // coordinates; with the sides swapped the comparison succeeds.
    EXPECT_FALSE(first == Base::VXYPair(Base::XYPair(4.5, 5)));

    // A point compares with the selected range.
    EXPECT_TRUE(Base::VXYPair(Base::XYPair(4.5, 5)) == first);
    // Both coordinates must be smaller: 4 is below 4.5 and 4 is below 5.
    EXPECT_TRUE(Base::VXYPair(Base::XYPair(4, 4)) < first);
    EXPECT_TRUE(Base::VXYPair(Base::XYPair(5, 6)) > first);

    // A selector without ranges can be built, but reading its point or text looks up a range that
    // does not exist and throws.
    const Base::RangeSelector empty(std::vector<Base::VXYPair>{});
    EXPECT_THROW(empty.toXYPair(), std::out_of_range);
    EXPECT_THROW(empty.toString(), std::out_of_range);
}

}  // namespace
