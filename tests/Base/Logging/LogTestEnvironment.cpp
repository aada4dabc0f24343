/*
 * Gives the logging tests a private temporary folder and the helpers to read, block and measure
 * log files in it. A static object creates the environment before main, which sets the variables
 * and writes the configuration file that the manager later finds, and removes the folder at normal
 * exit. ensureLogging then starts the manager once for the tests that share it. Helpers that read
 * or list treat a missing file or folder as empty instead of failing.
 */
#include "LogTestEnvironment.h"

#include "Base/Logging/LogManager.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

std::atomic<int64_t> FakeClock::now{0};

// The object is deliberately not destroyed, so it can still be used while static objects are taken
// down, as the Sandbox destructor does.
LogTestEnvironment& LogTestEnvironment::get()
{
    static LogTestEnvironment* environment = new LogTestEnvironment();
    return *environment;
}

LogTestEnvironment::LogTestEnvironment()
{
    // The temporary folder is looked up before TMP is changed below. A child process inherits the
    // changed TMP, so unless TMPDIR is set its root lies inside the parent's and disappears with
    // it.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-logging-XXXXXX").string();
    // mkdtemp writes the final name into the string's own buffer. Without the folder there is no
    // point in going on, as the tests would work on the user's real folders.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    m_root = pattern;
    ::setenv("TMP", (m_root + "/tmp").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The two folder names repeat CompanyName and ProductName of the tests' version record and
    // have to change with them.
    const std::string configFolder = m_root + "/config/Log Test Company/LogTests";
    std::filesystem::create_directories(configFolder);
    std::filesystem::create_directories(m_root + "/tmp");
    std::ofstream config(configFolder + "/LogTests.cfg", std::ios::binary);
    config << "Monitoring.HeartBeat.Start = false\n"
              "Monitoring.HeartBeat.Interval = 1\n"
              "Monitoring.FileRotate.Start = false\n"
              "Monitoring.FileRotate.Interval = 150\n"
              "Monitoring.FileRotate.Size = 100000000\n"
              "Monitoring.Trace.Level.Configured = 4\n"
              "Monitoring.Trace.Level.Store = 0\n"
              "Monitoring.Errlog.Level.Main = -3\n"
              "Monitoring.Errlog.Level.Loud = 5\n";
}

std::string LogTestEnvironment::getLogFolder() const
{
    return m_root + "/tmp/Temporary LogTests Files/3.1";
}

std::string LogTestEnvironment::createFolder(const std::string& name) const
{
    const std::string path = m_root + "/" + name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void LogTestEnvironment::removeAll() const
{
    // With an error code, remove_all reports failures without throwing. An exception would end the
    // process, since this is called from a destructor.
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
}

namespace {
// Made before main, so that no configuration read can come first; removed at the end.
struct Sandbox {
    Sandbox() { LogTestEnvironment::get(); }
    // Not reached when a process leaves through std::_Exit, which is why runInFreshProcess calls
    // removeAll itself.
    ~Sandbox() { LogTestEnvironment::get().removeAll(); }
} sandbox;
}  // namespace

void ensureLogging()
{
    // finalizeInit already sets the flag, so set-up runs at most once even if postInit throws.
    if (!Base::LogManager::_success) {
        Base::LogManager::getInstance().finalizeInit();
        Base::LogManager::getInstance().postInit();
    }
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string readFile(const Base::String& path)
{
    return readFile(path.getString(false));
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Only "\r\n" ends a line, so a lone "\n" stays inside it. "a\r\n\r\nb" gives a, an empty line
    // and b; a final "\r\n" adds no empty line.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

size_t countOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Continues behind each hit, so overlapping hits count once: "aa" occurs twice in "aaaa". The
    // part must not be empty, or the search would not move on.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    // Looks at the name itself and does not follow links, so a link whose target is gone still
    // counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// For LogTests_00042.trc this gives Backup/LogTests_00042-20260101_000000.trc in the same folder.
std::string getBlockedBackup(const std::string& path)
{
    const std::filesystem::path file(path);
    return (file.parent_path() / "Backup" / (file.stem().string() + "-20260101_000000" + file.extension().string()))
        .string();
}
}  // namespace

void blockLogFile(const std::string& path)
{
    // The inner folder keeps the outer one from being removed as an empty folder. It is made
    // before the time is set, because creating an entry changes the folder's modification time.
    std::filesystem::create_directories(path + "/keep");
    std::filesystem::create_directories(getBlockedBackup(path) + "/keep");
    // 01-Jan-2026 00:00:00 (UTC, the tests' time zone) names the backup.
    const timespec times[2] = {{1767225600, 0}, {1767225600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void unblockLogFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    std::filesystem::remove_all(getBlockedBackup(path), error);
}

std::vector<std::string> getMessagesSince(const Base::String& path, size_t offset, const std::string& level)
{
    const std::string text = readFile(path);
    std::vector<std::string> messages;
    // An offset past the end, as after the file was replaced by a shorter one, yields no messages,
    // where substr would throw.
    for (const std::string& line : splitLines(offset < text.size() ? text.substr(offset) : std::string())) {
        const size_t open = line.find("](");
        // Skips banners and other lines without the usual head. From "](" on there are 2
        // characters, 7 for the level and 2 for ") ", so with "](" at 32 the level starts at 34
        // and the text at 43.
        if (line.empty() || line[0] != '[' || open == std::string::npos || line.size() < open + 11) {
            continue;
        }
        if (level.empty() || line.compare(open + 2, 7, level) == 0) {
            messages.push_back(line.substr(open + 11));
        }
    }
    return messages;
}

size_t getFileSize(const Base::String& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path.getString(false), error);
    // A missing file counts as size 0, so used as an offset it makes everything written later
    // count as new.
    return error ? 0 : static_cast<size_t>(size);
}
