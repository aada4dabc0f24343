#ifndef TESTS_BASE_ESPECTROSCOPY_THROWNMESSAGE_H
#define TESTS_BASE_ESPECTROSCOPY_THROWNMESSAGE_H

#include "Base/Exception.h"

#include <stdexcept>
#include <string>

// The message of the ExceptionType that `action` throws, or a marker when it throws nothing.
template <class ExceptionType, class Action>
std::wstring thrownMessage(Action&& action) {
    try {
        action();
    } catch (const ExceptionType& e) {
        return e.getMessage();
    }
    return L"<nothing thrown>";
}

template <class Action>
std::string thrownWhat(Action&& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

#endif
