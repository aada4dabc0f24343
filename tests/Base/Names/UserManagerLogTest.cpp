// The trace lines of logins and logouts, and the password that never reaches any file.
#include "Support/LoggedTexts.h"

#include "Base/Logging/LogManager.h"
#include "Base/Names/UserManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Every file below the folder of the log files, read whole, one after another.
std::string allLogFileContents()
{
    const std::filesystem::path folder =
        std::filesystem::path(Base::LogManager::getInstance().getTraceFileName().getString(false)).parent_path();
    std::string contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            contents += text.str();
        }
    }
    return contents;
}

TEST(UserManagerLogTest, LoginsAreTracedByNameAndThePasswordIsWrittenNowhere)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Base", Base::Success);
    Base::UserManager& users = Base::UserManager::getInstance();
    users.logout();

    users.login(L"alice", L"pw-Alice-7781");
    // Written before the log manager moves to the user's own files.
    const std::vector<std::string> before = LogTexts::traced(capture);
    EXPECT_THAT(before, Contains("Success: Trying to log in as alice"));
    EXPECT_THAT(before, Contains("Success: Successfully logged in as alice"));

    EXPECT_THROW(users.login(L"mallory", L"pw-Mallory-4412"), Base::AlreadyLoggedInException);
    users.logout();

    const std::string everything = allLogFileContents();
    EXPECT_THAT(everything, HasSubstr("Trying to log in as mallory"));
    EXPECT_THAT(everything, Not(HasSubstr("Successfully logged in as mallory")));
    EXPECT_THAT(everything, HasSubstr("Logging out alice"));
    EXPECT_THAT(everything, Not(HasSubstr("pw-Alice-7781")));
    EXPECT_THAT(everything, Not(HasSubstr("pw-Mallory-4412")));
}

}  // namespace
