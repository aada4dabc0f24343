#ifndef TESTS_BASE_RUNTIMELOG_RUNTIMELOGTEXTS_H
#define TESTS_BASE_RUNTIMELOG_RUNTIMELOGTEXTS_H

#include "Support/LoggedTexts.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace RuntimeLog {

using LogTexts::errlogged;
using LogTexts::levelled;
using LogTexts::traced;

inline bool contains(const std::vector<std::string>& messages, const std::string& message)
{
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

// Waits up to ten seconds for the condition; true when it became true.
template <class Condition> bool waitFor(Condition condition)
{
    for (int i = 0; i < 200; ++i) {
        if (condition()) {
            return true;
        }
        ::usleep(50000);
    }
    return condition();
}

}  // namespace RuntimeLog

#endif
