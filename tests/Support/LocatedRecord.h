#ifndef TESTS_SUPPORT_LOCATEDRECORD_H
#define TESTS_SUPPORT_LOCATEDRECORD_H

// Checks of the located records ("text - line N in File.cpp") that the measurement algorithms
// write when a check fails. The line number is compared with the source itself: the named line
// (or, for a call wrapped over two lines, the one before or after it: GCC names a wrapped macro
// call by its first line, clang by its last) must hold the check's text, so a record that names a
// wrong line or a wrong file fails. The folder holding the algorithms'
// sources comes from the build (KESTRELLE_UTILITIES_SOURCE_DIR).

#include "Support/LogCapture.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace LocatedRecord {

// The source line `number` (counted from 1) of a file of the algorithms' folder, or "" when
// there is no such line.
inline std::string sourceLine(const std::string& file, int number)
{
    std::ifstream in(std::string(KESTRELLE_UTILITIES_SOURCE_DIR) + "/" + file);
    std::string line;
    for (int n = 1; n <= number && std::getline(in, line); ++n) {
        if (n == number) {
            return line;
        }
    }
    return std::string();
}

// The line number of a record "text - line N in file"; -1 when the record has another form.
inline int lineOf(const std::string& record, const std::string& text, const std::string& file)
{
    const std::string head = text + " - line ";
    const std::string tail = " in " + file;
    if (record.size() <= head.size() + tail.size() || record.compare(0, head.size(), head) != 0 ||
        record.compare(record.size() - tail.size(), tail.size(), tail) != 0) {
        return -1;
    }
    const std::string digits = record.substr(head.size(), record.size() - head.size() - tail.size());
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos ||
        digits[0] == '0') {
        return -1;
    }
    return std::stoi(digits);
}

// Whether `record` is the located form of `text` in `file` and names the line of the check:
// that line or a neighbour holds `needle` (by default the text up to its first ">", at most
// 40 characters, which is how the check spells it).
inline ::testing::AssertionResult isLocated(const std::string& record, const std::string& text, const std::string& file,
                                            std::string needle = std::string())
{
    const int line = lineOf(record, text, file);
    if (line < 0) {
        return ::testing::AssertionFailure()
            << "record >" << record << "< is not >" << text << " - line N in " << file << "<";
    }
    if (needle.empty()) {
        needle = text.substr(0, std::min<std::size_t>(text.find('>'), 40));
    }
    if (sourceLine(file, line).find(needle) == std::string::npos &&
        sourceLine(file, line + 1).find(needle) == std::string::npos &&
        sourceLine(file, line - 1).find(needle) == std::string::npos) {
        return ::testing::AssertionFailure()
            << "line " << line << " of " << file << " does not hold >" << needle << "<: " << sourceLine(file, line);
    }
    return ::testing::AssertionSuccess();
}

// A capture that writes the base library's trace and error-log records of level Error (and
// Warning, when asked) while it lives.
class BaseCapture : public LogCapture {
public:
    explicit BaseCapture(Base::LogLevel level = Base::Error)
    {
        setLevel(Base::Trace, L"Base", level);
        setLevel(Base::Errlog, L"Base", level);
    }
};

// Runs `action`, which must fail a check, and expects the three steps of the report: the trace
// record "check - line N in file" of level Error, then the error-log record `message` of level
// Error (which the trace repeats), then ExceptionType with `message`. Returns N, or -1 when
// the records were not as expected.
template <class ExceptionType, class Action>
int expectFailure(Action&& action, const std::string& check, const std::string& file, const std::string& message,
                  const std::string& needle = std::string())
{
    BaseCapture capture;
    EXPECT_EQ(thrownMessage<ExceptionType>(action), std::wstring(message.begin(), message.end()));
    const std::vector<std::string> trace = capture.getTraceMessages();
    EXPECT_EQ(capture.getTraceMessages(Base::Error), trace);
    EXPECT_THAT(capture.getErrlogMessages(), ::testing::ElementsAre(message));
    EXPECT_THAT(capture.getErrlogMessages(Base::Error), ::testing::ElementsAre(message));
    if (trace.size() != 2) {
        ADD_FAILURE() << "expected the located record and the message, got " << ::testing::PrintToString(trace);
        return -1;
    }
    EXPECT_EQ(trace[1], message);
    EXPECT_TRUE(isLocated(trace[0], check, file, needle));
    return lineOf(trace[0], check, file);
}

}  // namespace LocatedRecord

#endif
