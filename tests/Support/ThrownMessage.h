#ifndef TESTS_SUPPORT_THROWNMESSAGE_H
#define TESTS_SUPPORT_THROWNMESSAGE_H

// "This call throws this exception type with this message", in one assertion:
//
//     EXPECT_EQ(thrownMessage<Base::FileNotFoundException>([&] { spec.getFileSize(); }),
//               L"No such file or directory: none.txt");
//
// The text is the exception's getMessage() (a Base exception) or what() (a standard one). A call
// that throws nothing gives nothingThrown; one that throws another type gives "<other exception> "
// and that exception's text; so the comparison fails with a readable text instead of leaving the
// test through an exception. When a test needs more of the exception than its message,
// throwsWith hands it to a check.

#include "Base/Core/Exception.h"
#include "Base/Core/String.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <type_traits>

inline const wchar_t* const nothingThrown = L"<nothing thrown>";
inline const char* const nothingThrownText = "<nothing thrown>";

namespace ThrownDetail {

// The text of an exception as a wide text (Base::String) or as 8-bit text (std::string): a Base
// exception's message (UTF-8 in 8-bit form), a standard exception's what() (its own bytes).
template <class Text> Text textOf(const Base::Exception& exception)
{
    if constexpr (std::is_same_v<Text, std::string>) {
        return exception.getMessage().getString(false);
    } else {
        return exception.getMessage();
    }
}

template <class Text> Text textOf(const std::exception& exception)
{
    if constexpr (std::is_same_v<Text, std::string>) {
        return exception.what();
    } else {
        return Base::String(std::string(exception.what()), false);
    }
}

template <class Text> Text marker(const char* text)
{
    return Text(text, text + std::char_traits<char>::length(text));
}

// Handles only the expected type, so that the caller's handlers for the others never follow a
// handler that would take them first.
template <class Text, class ExceptionType, class Action> Text expectedText(Action& action)
{
    try {
        action();
    } catch (const ExceptionType& exception) {
        return textOf<Text>(exception);
    }
    return marker<Text>(nothingThrownText);
}

template <class Text, class ExceptionType, class Action> Text thrownText(Action& action)
{
    try {
        return expectedText<Text, ExceptionType>(action);
    } catch (const Base::Exception& other) {
        return marker<Text>("<other exception> ") + textOf<Text>(other);
    } catch (const std::exception& other) {
        return marker<Text>("<other exception> ") + textOf<Text>(other);
    }
}

}  // namespace ThrownDetail

template <class ExceptionType = Base::Exception, class Action> Base::String thrownMessage(Action&& action)
{
    return ThrownDetail::thrownText<Base::String, ExceptionType>(action);
}

// The same as 8-bit text: a Base message as UTF-8, a standard what() as it is; nothingThrownText
// when nothing is thrown.
template <class ExceptionType = Base::Exception, class Action> std::string thrownText(Action&& action)
{
    return ThrownDetail::thrownText<std::string, ExceptionType>(action);
}

// Whether `action` throws an ExceptionType; the exception is handed to `check`, which may add
// its own expectations. Use as EXPECT_TRUE(throwsWith<T>(action, check)).
template <class ExceptionType, class Action, class Check>
::testing::AssertionResult throwsWith(Action&& action, Check&& check)
{
    bool caught = false;
    const Base::String text = thrownMessage<ExceptionType>([&] {
        try {
            action();
        } catch (const ExceptionType& exception) {
            caught = true;
            check(exception);
        }
    });
    if (caught) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected an exception of the checked type, got "
                                         << (text == nothingThrown ? std::string("none") : text.getString(false));
}

#endif
