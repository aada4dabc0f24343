#include "Support/LogCapture.h"

#include "Base/Logging/LogManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string& getCaptureRoot()
{
    static std::string root;
    return root;
}

void removeCaptureRoot()
{
    std::error_code error;
    std::filesystem::remove_all(getCaptureRoot(), error);
}

uintmax_t getFolderSize(const std::string& folder)
{
    uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            total += entry.file_size(error);
        }
    }
    return total;
}

// Waits until nothing has been written below the folder for 100 ms, two seconds at most.
void waitUntilQuiet(const std::string& folder)
{
    uintmax_t size = getFolderSize(folder);
    int quietFor = 0;
    for (int waited = 0; waited < 2000 && quietFor < 100; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const uintmax_t now = getFolderSize(folder);
        quietFor = now == size ? quietFor + 10 : 0;
        size = now;
    }
}

void setUpLogging()
{
    if (Base::LogManager::_success) {
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelle-logcapture-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    getCaptureRoot() = pattern;
    // Registered before the manager's own end, so it runs after the files are closed.
    std::atexit(&removeCaptureRoot);
    ::setenv("TMP", pattern.c_str(), 1);
    Base::LogManager& manager = Base::LogManager::getInstance();
    manager.finalizeInit();
    // The manager's own threads (heartbeat, watch-dog) announce their start at Info at a moment
    // of their own; let them do so now, before any test enables Info and captures.
    manager.isTracingEnabled(L"Base", Base::Success);
    const Base::LogLevel configured = manager.getLogLevel(Base::Trace, L"Base");
    manager.setLogLevel(Base::Trace, L"Base", Base::Info);
    manager.postInit();
    waitUntilQuiet(pattern);
    manager.setLogLevel(Base::Trace, L"Base", configured);
}

size_t getSize(const Base::String& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path.getString(false), error);
    return error ? 0 : static_cast<size_t>(size);
}

}  // namespace

LogCapture::LogCapture()
{
    setUpLogging();
    m_files[Base::Trace] = Base::LogManager::getInstance().getTraceFileName();
    m_files[Base::Errlog] = Base::LogManager::getInstance().getErrlogFileName();
    m_offsets[Base::Trace] = getSize(m_files[Base::Trace]);
    m_offsets[Base::Errlog] = getSize(m_files[Base::Errlog]);
}

LogCapture::~LogCapture()
{
    for (const auto& saved : m_savedLevels) {
        Base::LogManager::getInstance().setLogLevel(static_cast<Base::LogCategory>(saved.first.first),
                                                    saved.first.second, saved.second);
    }
}

void LogCapture::setLevel(Base::LogCategory category, const Base::String& package, Base::LogLevel level)
{
    Base::LogManager& manager = Base::LogManager::getInstance();
    const auto key = std::make_pair(static_cast<int>(category), package);
    if (m_savedLevels.count(key) == 0) {
        // Asking the enabled test first makes the package's configured level known.
        if (category == Base::Trace) {
            manager.isTracingEnabled(package, Base::Success);
        } else {
            manager.isLoggingEnabled(package, Base::Success);
        }
        m_savedLevels[key] = manager.getLogLevel(category, package);
    }
    manager.setLogLevel(category, package, level);
}

std::vector<std::string> LogCapture::getLines(Base::LogCategory category) const
{
    std::ifstream in(m_files[category].getString(false), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    std::vector<std::string> lines;
    size_t start = m_offsets[category] < text.size() ? m_offsets[category] : text.size();
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
    }
    return lines;
}

std::vector<std::string> LogCapture::getMessages(Base::LogCategory category, int level) const
{
    std::vector<std::string> messages;
    for (const std::string& line : getLines(category)) {
        const size_t open = line.find("](");
        if (line[0] != '[' || open == std::string::npos || line.size() < open + 11) {
            continue;
        }
        if (level < 0 || line.compare(open + 2, 7, Base::String(Base::logLevelString[level]).getString(false)) == 0) {
            messages.push_back(line.substr(open + 11));
        }
    }
    return messages;
}

std::vector<std::string> LogCapture::getTraceMessages() const
{
    return getMessages(Base::Trace, -1);
}

std::vector<std::string> LogCapture::getErrlogMessages() const
{
    return getMessages(Base::Errlog, -1);
}

std::vector<std::string> LogCapture::getTraceMessages(Base::LogLevel level) const
{
    return getMessages(Base::Trace, level);
}

std::vector<std::string> LogCapture::getErrlogMessages(Base::LogLevel level) const
{
    return getMessages(Base::Errlog, level);
}

std::vector<std::string> LogCapture::getTraceLines() const
{
    return getLines(Base::Trace);
}
