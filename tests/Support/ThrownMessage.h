#ifndef TESTS_SUPPORT_THROWNMESSAGE_H
#define TESTS_SUPPORT_THROWNMESSAGE_H

#include "Base/Core/Exception.h"

#include <stdexcept>
#include <string>

// The message of the ExceptionType that `action` throws, or a marker when it throws nothing
// (another exception type escapes and fails the test).
template <class ExceptionType, class Action> std::wstring thrownMessage(Action&& action)
{
    try {
        action();
    } catch (const ExceptionType& e) {
        return e.getMessage();
    }
    return L"<nothing thrown>";
}

// The what() of the std::runtime_error that `action` throws, or a marker when it throws nothing.
template <class Action> std::string thrownWhat(Action&& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

#endif
