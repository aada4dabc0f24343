#ifndef TESTS_BASE_SMOOTHING_THROWNTEXT_H
#define TESTS_BASE_SMOOTHING_THROWNTEXT_H

#include "Base/Exception.h"

#include <string>

// The message of the ExceptionType that `action` throws, or a marker when it throws nothing
// (another exception type escapes and fails the test).
template <class ExceptionType, class Action>
std::wstring thrownText(Action&& action) {
    try {
        action();
    } catch (const ExceptionType& e) {
        return e.getMessage();
    }
    return L"<nothing thrown>";
}

#endif
