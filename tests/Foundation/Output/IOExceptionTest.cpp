/*
 * Pins the number and the exact wording behind each I/O error, including the fallback text that
 * names an unlisted number, and shows that the exception can be caught, assigned and read as a
 * plain value.
 */
#include "Foundation/Output/IOException.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

using Kestrelle::IOException;

// The plug-ins show these texts to the user and compare the codes: both are part of the contract.
struct IOErrorCase {
    int code;
    const wchar_t* text;
};

const IOErrorCase ioErrorCases[] = {
    {0, L"No such directory"},
    {1, L"No write permission for directory"},
    {2, L"No write permission for (existing) file"},
    {3, L"No such file"},
    {4, L"File does already exist"},
    {5, L"Directory does already exist"},
    {6, L"Cannot create file or directory"},
    {7, L"Unable to read file"},
    {8, L"Unknown I/O error code: 8"},
    {9, L"Unknown I/O error code: 9"},
    {-1, L"Unknown I/O error code: -1"},
};

}  // namespace

TEST(IOExceptionTest, EveryCodeCarriesItsText)
{
    for (const IOErrorCase& c : ioErrorCases) {
        // The cast lets bare table numbers, -1 included, reach the constructor; the code must come
        // back unchanged.
        const IOException exception(static_cast<IOException::IOError>(c.code));
        EXPECT_EQ(exception.getMessageCode(), c.code);
        EXPECT_EQ(exception.getMessageText(), c.text);
    }
    // The loop knows only numbers, so it would not notice if an enumerator moved to another one.
    EXPECT_EQ(IOException::FileAlreadyExists, 4);
    EXPECT_EQ(IOException::UnableToRead, 7);
}

TEST(IOExceptionTest, TravelsByValue)
{
    static_assert(!std::is_polymorphic_v<IOException>, "a plain class without virtual operations");
    try {
        throw IOException(IOException::NoSuchFile);
    } catch (IOException caught) {
        // Starts with a different code on purpose: an assignment that did nothing would leave
        // CannotCreate here and be caught.
        IOException copy(IOException::CannotCreate);
        copy = caught;
        EXPECT_EQ(copy.getMessageCode(), IOException::NoSuchFile);
        EXPECT_EQ(copy.getMessageText(), L"No such file");
        // getMessageText hands out a copy: changing it leaves the exception's text alone.
        std::wstring text = copy.getMessageText();
        text += L"!";
        EXPECT_EQ(copy.getMessageText(), L"No such file");
    }
}
