/*
 * Looks up keys through the process-wide configuration and compares the lines this leaves in the
 * error log. A table pairs a key with a getter call, and each pair runs under its own capture, so
 * lines of one lookup never mix with those of the next. The level set on the capture decides
 * whether the lookup's Info lines appear, which the second test uses to show silence at Warning.
 */
#include "RuntimeLogTexts.h"

#include "Base/Config/Configuration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using LogTexts::errloggedWithoutHeartbeat;
using RuntimeLog::errlogged;

const std::string defaults = "Compiled in DefaultConfiguration";

// Every typed getter but the long one writes, for each backend it asks, an "Accessing" line
// and, for the backend that answers, a "found in" line. A key held nowhere is answered by
// the compiled-in defaults, the last backend.
TEST(ConfigurationLogTest, EachLookupNamesTheBackendsItAsksAndTheOneThatAnswers)
{
    Base::Configuration& configuration = Base::Configuration::getInstance();
    const struct {
        std::string key;
        bool logsAccess;
        // The value read is dropped, since only the log lines matter here.
        std::function<void(const Base::String&)> read;
    } getters[] = {
        {"RuntimeLog.Absent.Bool", true, [&](const Base::String& key) { configuration.getBoolValue(key, true); }},
        {"RuntimeLog.Absent.Integer", true, [&](const Base::String& key) { configuration.getIntegerValue(key, 7780); }},
        {"RuntimeLog.Absent.Double", true, [&](const Base::String& key) { configuration.getDoubleValue(key, 1.5); }},
        {"RuntimeLog.Absent.String", true, [&](const Base::String& key) { configuration.getStringValue(key, L"x"); }},
        {"RuntimeLog.Absent.List", true,
         [&](const Base::String& key) { configuration.getStringList(key, L';', L"a;b"); }},
        {"RuntimeLog.Absent.Long", false, [&](const Base::String& key) { configuration.getLongValue(key, 5); }},
    };
    for (const auto& getter : getters) {
        SCOPED_TRACE(getter.key);
        LogCapture capture;
        // The lookup lines are Info lines, so the level has to be lowered before the read.
        capture.setLevel(Base::Errlog, L"Base", Base::Info);
        getter.read(Base::String(getter.key, false));
        const std::vector<std::string> logged = errloggedWithoutHeartbeat(capture);
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), "Info: Configuration key " + getter.key + " found in " + defaults);
        if (getter.logsAccess) {
            // One line per backend asked, the compiled-in defaults last.
            ASSERT_GE(logged.size(), 2u);
            EXPECT_EQ(logged[logged.size() - 2], "Info: Accessing configuration key " + getter.key + " in " + defaults);
            // The bound leaves out the last line, the "found in" one. With two backends asked
            // there are three lines: 0 and 1 must be "Accessing" lines, 1 also naming the
            // defaults.
            for (size_t i = 0; i + 1 < logged.size(); ++i) {
                EXPECT_EQ(logged[i].rfind("Info: Accessing configuration key " + getter.key + " in ", 0), 0u)
                    << logged[i];
            }
        } else {
            EXPECT_EQ(logged.size(), 1u);
        }
    }
}

// Covers both kinds of getter, the one with "Accessing" lines and the long one without.
TEST(ConfigurationLogTest, LookupsAreSilentBelowTheInfoLevel)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Base", Base::Warning);
    Base::Configuration::getInstance().getIntegerValue(L"RuntimeLog.Absent.Quiet", 1);
    Base::Configuration::getInstance().getLongValue(L"RuntimeLog.Absent.Quiet", 1);
    EXPECT_THAT(errlogged(capture), ::testing::IsEmpty());
}

}  // namespace
