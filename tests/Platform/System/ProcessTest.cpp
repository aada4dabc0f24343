#include "Platform/System/Process.h"

#include "Support/ScopedVariable.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A scratch folder whose name holds a blank, removed with its files afterwards.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/platform launch XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        if (DIR* folder = ::opendir(m_folder.c_str())) {
            while (dirent* entry = ::readdir(folder)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                    ::unlink((m_folder + "/" + entry->d_name).c_str());
                }
            }
            ::closedir(folder);
        }
        ::rmdir(m_folder.c_str());
    }

    std::string output(const char* name) const { return m_folder + "/" + name; }

    static std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    // The arguments the child received, or nothing when it has not written them yet.
    static bool readArguments(const std::string& path, std::vector<std::string>& arguments)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return false;
        }
        arguments.clear();
        std::string argument;
        while (std::getline(in, argument, '\0')) {
            arguments.push_back(argument);
        }
        return true;
    }

    static bool waitForFile(const std::string& path, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (::access(path.c_str(), F_OK) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Children of this process named PlatformChild, zombies included.
    static int countOwnChildren()
    {
        int count = 0;
        DIR* proc = ::opendir("/proc");
        while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line)) {
                continue;
            }
            const size_t close = line.rfind(')');
            const size_t open = line.find('(');
            if (open == std::string::npos || close == std::string::npos) {
                continue;
            }
            const std::string name = line.substr(open + 1, close - open - 1);
            int parent = 0;
            char state = 0;
            std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
            if (parent == ::getpid() && name == "PlatformChild") {
                ++count;
            }
        }
        if (proc) {
            ::closedir(proc);
        }
        return count;
    }

    std::string m_folder;
    ScopedVariable m_path{
        "PATH",
        (std::string(PLATFORM_CHILD_FOLDER) + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"))
            .c_str()};
};

}  // namespace

TEST(ProcessTest, IdentityAndClock)
{
    EXPECT_EQ(pgetpid(), static_cast<int>(::getpid()));
    const double before = static_cast<double>(::time(nullptr));
    const double now = currentTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2);
    EXPECT_EQ(now, static_cast<double>(static_cast<int64_t>(now)));  // whole seconds

    utsname system;
    ASSERT_EQ(::uname(&system), 0);
    const std::wstring version = getOSVersionIdent();
    EXPECT_TRUE(std::regex_match(version, std::wregex(L"[0-9]+\\.[0-9]+ .+ \\(Build [0-9]+\\)"))) << version.c_str();
    EXPECT_NE(version.find(std::wstring(system.release, system.release + std::strlen(system.release))),
              std::wstring::npos);
    EXPECT_FALSE(getOSName().empty());
    EXPECT_NE(getOSName(), L"---");
}

TEST(ProcessTest, LocalTimeFollowsTheTimeZone)
{
    const struct {
        const char* zone;
        int64_t seconds;
        int year, month, day, hour, minute;
    } cases[] = {
        {"UTC0", 0, 70, 0, 1, 0, 0},
        {"XST-1", 43200, 70, 0, 1, 13, 0},  // one hour east of UTC
        {"YST+5", 0, 69, 11, 31, 19, 0},  // crosses back into 1969
        {"UTC0", 4102444800LL + 90, 200, 0, 1, 0, 1},  // beyond 32-bit seconds
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1719835200, 124, 6, 1, 14, 0},  // summer time
    };
    for (const auto& c : cases) {
        ScopedVariable zone("TZ", c.zone);
        tm result;
        std::memset(&result, 0, sizeof(result));
        int64_t seconds = c.seconds;
        plocaltime(&result, &seconds);
        EXPECT_EQ(result.tm_year, c.year) << c.zone;
        EXPECT_EQ(result.tm_mon, c.month) << c.zone;
        EXPECT_EQ(result.tm_mday, c.day) << c.zone;
        EXPECT_EQ(result.tm_hour, c.hour) << c.zone;
        EXPECT_EQ(result.tm_min, c.minute) << c.zone;
    }
    int64_t seconds = 0;
    plocaltime(nullptr, &seconds);
    tm untouched{};
    plocaltime(&untouched, nullptr);
}

TEST_F(LaunchTest, ArgumentsAreSplitLikeAWindowsCommandLine)
{
    const struct {
        const wchar_t* arguments;
        std::vector<std::string> expected;
    } cases[] = {
        {L"plain", {"plain"}},
        {L"\"with blank\"   second\tthird", {"with blank", "second", "third"}},
        {L"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {L"back\\slash \"end\\\\\" x\\\\\\\"y", {"back\\slash", "end\\", "x\\\"y"}},
        {L"\"\" \"a\"\"b\"", {"", "a\"b"}},
        {L"$HOME;echo x|cat `id` >out *", {"$HOME;echo", "x|cat", "`id`", ">out", "*"}},
        {L"\"\u00E4 \u20AC\"", {"\xC3\xA4 \xE2\x82\xAC"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string file = output(("args" + std::to_string(index++)).c_str());
        EXPECT_EQ(launchExternalTask(L"PlatformChild", L"\"" + wide(file) + L"\" 0 " + c.arguments, true, true),
                  nullptr);
        std::vector<std::string> received;
        ASSERT_TRUE(readArguments(file, received)) << index;
        EXPECT_EQ(received, c.expected) << index;
    }
}

TEST_F(LaunchTest, WaitsOnlyWhenAsked)
{
    const std::string waited = output("waited");
    launchExternalTask(L"PlatformChild", L"\"" + wide(waited) + L"\" 300 done", false, true);
    EXPECT_EQ(::access(waited.c_str(), F_OK), 0);

    // The child runs until it is told to go on; a launch that waited would see it finished.
    const std::string detached = output("detached");
    EXPECT_EQ(launchExternalTask(L"PlatformChild.exe", L"\"" + wide(detached) + L"\" go done", true, false), nullptr);
    EXPECT_NE(::access(detached.c_str(), F_OK), 0);
    EXPECT_EQ(countOwnChildren(), 1);
    std::ofstream(detached + ".go").put('\n');
    ASSERT_TRUE(waitForFile(detached, std::chrono::seconds(30)));

    // The child that nobody waited for is reaped and leaves no zombie behind.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (countOwnChildren() > 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(countOwnChildren(), 0);
}

TEST_F(LaunchTest, FailuresAreReportedWithTheirTexts)
{
    EXPECT_EQ(thrownText<std::runtime_error>([] { launchExternalTask(L"NoSuchProgram_k7", L"a \"b c\"", true, true); }),
              "Command line >NoSuchProgram_k7 a \"b c\"< did not execute: No such file or directory<");

    // The command line is the program, one blank and the arguments; 8192 characters are too many.
    const std::string file = output("long");
    const std::wstring head = L"\"" + wide(file) + L"\" 0 ";
    const std::wstring program = L"PlatformChild";
    const size_t fill = 8191 - program.size() - 1 - head.size();
    launchExternalTask(program, head + std::wstring(fill, L'x'), true, true);
    std::vector<std::string> received;
    ASSERT_TRUE(readArguments(file, received));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].size(), fill);

    const std::wstring tooLong = head + std::wstring(fill + 1, L'\u00E9');
    const std::string text = thrownText<std::runtime_error>([&] { launchExternalTask(program, tooLong, true, true); });
    EXPECT_EQ(text.size(), std::strlen("Command line >< too large for execution") + 8192);
    EXPECT_EQ(text.compare(0, 27, "Command line >PlatformChild"), 0);
    EXPECT_EQ(text.substr(text.size() - 25), "< too large for execution");
    EXPECT_NE(text.find("\xE9\xE9\xE9"), std::string::npos);  // ANSI code page
}

TEST_F(LaunchTest, ProcessEnumerationSeesRunningPrograms)
{
    const std::string file = output("running");
    launchExternalTask(L"PlatformChild", L"\"" + wide(file) + L"\" go", true, false);

    void* handle = nullptr;
    int calls = 0, self = 0, child = 0;
    std::wstring name;
    std::string ownName;
    {
        char path[4096];
        const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
        ASSERT_GT(length, 0);
        path[length] = '\0';
        ownName = std::strrchr(path, '/') + 1;
    }
    do {
        name = getApplicationProcesses(&handle);
        ++calls;
        if (handle != nullptr) {
            self += name == std::wstring(ownName.begin(), ownName.end());
            child += name == L"PlatformChild";
        }
    } while (handle != nullptr && calls < 1000000);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(name, L"-");
    EXPECT_GE(self, 1);
    EXPECT_GE(child, 1);
    std::ofstream(file + ".go").put('\n');
    ASSERT_TRUE(waitForFile(file, std::chrono::seconds(30)));
}
