#ifndef TESTS_BASE_PARAMETERS_MESSAGEOF_H
#define TESTS_BASE_PARAMETERS_MESSAGEOF_H

#include "Base/Core/Exception.h"

#include <functional>
#include <string>

namespace ParameterTests {

// The message of the Base::Exception that `action` throws, or "<no exception>" when it throws none.
inline std::wstring messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Base::Exception& exception) {
        return exception.getMessage();
    }
    return L"<no exception>";
}

}  // namespace ParameterTests

#endif
