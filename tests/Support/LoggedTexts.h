#ifndef TESTS_SUPPORT_LOGGEDTEXTS_H
#define TESTS_SUPPORT_LOGGEDTEXTS_H

#include "Support/LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace LogTexts {

// The messages of one category that the capture holds, in the order written, each as
// "<Level>: <text>", so that one comparison checks the level and the text together.
inline std::vector<std::string> levelled(const LogCapture& capture, Base::LogCategory category)
{
    static const char* const names[5] = {"Failure", "Error", "Warning", "Info", "Success"};
    const bool trace = category == Base::Trace;
    std::vector<std::string> ofLevel[5];
    size_t next[5] = {};
    for (int level = 0; level < 5; ++level) {
        ofLevel[level] = trace ? capture.getTraceMessages(static_cast<Base::LogLevel>(level))
                               : capture.getErrlogMessages(static_cast<Base::LogLevel>(level));
    }
    std::vector<std::string> result;
    for (const std::string& message : trace ? capture.getTraceMessages() : capture.getErrlogMessages()) {
        std::string name = "?";
        for (int level = 0; level < 5; ++level) {
            if (next[level] < ofLevel[level].size() && ofLevel[level][next[level]] == message) {
                name = names[level];
                ++next[level];
                break;
            }
        }
        result.push_back(name + ": " + message);
    }
    return result;
}

inline std::vector<std::string> traced(const LogCapture& capture)
{
    return levelled(capture, Base::Trace);
}

inline std::vector<std::string> errlogged(const LogCapture& capture)
{
    return levelled(capture, Base::Errlog);
}

// The error-log messages without the heartbeat's: its thread writes its lines at moments of its
// own, which may fall inside any step of a test.
inline std::vector<std::string> errloggedWithoutHeartbeat(const LogCapture& capture)
{
    std::vector<std::string> messages = errlogged(capture);
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                                  [](const std::string& message) { return message.rfind("Info: Heartbeat ", 0) == 0; }),
                   messages.end());
    return messages;
}

}  // namespace LogTexts

#endif
