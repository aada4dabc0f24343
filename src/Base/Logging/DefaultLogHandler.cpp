#include "Base/Logging/DefaultLogHandler.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"
#include "Base/Core/PackageName.h"
#include "Base/Files/Directory.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogFileWatchDog.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"
#include "Platform/FileSystem/FileSystem.h"
#include "Platform/System/Process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Base {

int DefaultLogHandler::_keepDays = ConfigurationKeys::backupKeepMaxDays.defaultValue;
int DefaultLogHandler::_keepCount = ConfigurationKeys::backupKeepMaxCount.defaultValue;

namespace {

const char* const separatorLine = "===================================================================\r\n";
const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::atomic<DefaultLogHandler::TimeSource> timeSource{nullptr};

int64_t getNow()
{
    const DefaultLogHandler::TimeSource source = timeSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : static_cast<int64_t>(::time(nullptr));
}

String formatTime(int64_t seconds)
{
    tm local{};
    plocaltime(&local, &seconds);
    char text[30];
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d:%02d", local.tm_mday,
                  monthNames[local.tm_mon >= 0 && local.tm_mon < 12 ? local.tm_mon : 0], local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return String(text, true);
}

// The log files hold 8-bit text in the ANSI code page; a character it lacks becomes '?'.
std::string toFileText(const String& text)
{
    return text.getString(true);
}

// Appends text as toFileText converts it, up to its first zero: plain ASCII (the usual case) is copied in
// one pass, anything else goes through the conversion.
void appendFileText(std::string& line, const wchar_t* text, size_t length)
{
    const size_t start = line.size();
    line.resize(start + length);
    char* out = &line[start];
    // Whole blocks of ASCII without a zero first, tested and copied by loops without an exit that
    // the compiler turns into vector instructions; the rest, from the first other block on, below.
    constexpr size_t block = 16;
    size_t index = 0;
    for (; index + block <= length; index += block) {
        bool plain = true;
        for (size_t offset = 0; offset < block; ++offset) {
            // 1 to 0x7F: a zero wraps round to the largest value.
            plain &= static_cast<uint32_t>(text[index + offset]) - 1U < 0x7FU;
        }
        if (!plain) {
            break;
        }
        for (size_t offset = 0; offset < block; ++offset) {
            out[index + offset] = static_cast<char>(text[index + offset]);
        }
    }
    for (; index < length; ++index) {
        const uint32_t ch = static_cast<uint32_t>(text[index]);
        if (ch >= 0x80) {
            line.resize(start);
            line += toFileText(String(text, length));
            return;
        }
        if (ch == 0) {
            line.resize(start + index);
            return;
        }
        out[index] = static_cast<char>(ch);
    }
}

void appendFileText(std::string& line, const String& text)
{
    appendFileText(line, text.data(), text.size());
}

// Pads the field that starts at start in line to width, after it or before it.
void padField(std::string& line, size_t start, size_t width, bool leftAligned)
{
    const size_t length = line.size() - start;
    if (length >= width) {
        return;
    }
    if (leftAligned) {
        line.append(width - length, ' ');
    } else {
        line.insert(start, width - length, ' ');
    }
}

// "0x" and the 16 upper-case hex digits of the id, as "0x%016llX" formats it (snprintf took a fifth of a line).
void appendThreadId(std::string& line, uint64_t id)
{
    static const char digits[] = "0123456789ABCDEF";
    char text[18] = {'0', 'x'};
    for (int index = 0; index < 16; ++index) {
        text[2 + index] = digits[(id >> (60 - 4 * index)) & 0xF];
    }
    line.append(text, sizeof text);
}

// Backups are limited once per process, from the configuration; read at the first handler
// rather than while the library is loaded, so the configuration is not fixed before the
// program has set up its environment.
void loadBackupLimits()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Configuration& configuration = Configuration::getInstance();
        DefaultLogHandler::_keepDays = configuration.getIntegerValue(ConfigurationKeys::backupKeepMaxDays.key,
                                                                     ConfigurationKeys::backupKeepMaxDays.defaultValue);
        DefaultLogHandler::_keepCount = configuration.getIntegerValue(
            ConfigurationKeys::backupKeepMaxCount.key, ConfigurationKeys::backupKeepMaxCount.defaultValue);
    });
}

// One rotation at a time in the process: a rotating handler logs through the other handlers
// while it holds its own lock, and two rotations doing so crosswise would deadlock.
std::mutex& getRotationLock()
{
    static std::mutex lock;
    return lock;
}

// True when a running log handler (of this or another process) holds the file open: such a
// file is another instance's live log and must not be moved away under it.
bool isHeldByWriter(const String& path)
{
    const int fd = ::open(path.getString(false).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

DefaultLogHandler::DefaultLogHandler(const String& fileName, const String& banner, bool rotateAtStart, bool truncate)
    : m_mutex(true), m_fileName(fileName), m_banner(banner)
{
    loadBackupLimits();
    if (rotateAtStart) {
        try {
            String failure;
            {
                std::lock_guard<std::mutex> rotation(getRotationLock());
                MutexWrapper lock(m_mutex);
                failure = rotateInternal();
            }
            if (!failure.empty()) {
                reportRotationFailure(failure);
            }
            createInitialDateEntry();
            m_watchDog = std::make_unique<LogFileWatchDog>(*this);
        } catch (const Exception& exception) {
            BASE_ERRLOG(getPackageName(), Error,
                        L"Cannot start file rotation for " << m_fileName << L": " << exception.getMessage());
        }
    } else {
        openFile(truncate);
        createInitialDateEntry();
    }
}

DefaultLogHandler::~DefaultLogHandler()
{
    if (m_watchDog) {
        m_watchDog->exit();
        m_watchDog.reset();
    }
    MutexWrapper lock(m_mutex);
    closeFile();
}

void DefaultLogHandler::setTimeSource(TimeSource source)
{
    timeSource.store(source, std::memory_order_release);
}

String DefaultLogHandler::getTimeText()
{
    return formatTime(getNow());
}

String DefaultLogHandler::getBackupPattern(const String& fileName)
{
    const FileSpec fileSpec(fileName);
    String pattern = fileSpec.getFileNameWithoutPathExt() + L"*." + fileSpec.getExtension();
    const auto isDigit = [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; };
    const auto first = std::find_if(pattern.begin(), pattern.end(), isDigit);
    if (first != pattern.end()) {
        const auto last = std::find_if(pattern.rbegin(), pattern.rend(), isDigit).base();
        std::fill(first, last, L'?');
    }
    return pattern;
}

void DefaultLogHandler::openFile(bool truncate)
{
    String path(m_fileName);
    m_file = pwfscreate(path.data(), truncate);
    m_appending = false;
    if (m_file == nullptr) {
        return;
    }
    // The handler only appends, also to a file it has just emptied. Anything but a regular file (a
    // pipe, a terminal) keeps write(), since pwrite refuses it.
    const int fd = ::fileno(m_file);
    struct stat status { };
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const int flags = ::fcntl(fd, F_GETFL);
        m_appending = flags >= 0 && ((flags & O_APPEND) != 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) == 0);
    }
}

void DefaultLogHandler::closeFile()
{
    if (m_file != nullptr) {
        awaitWritesInFlight();
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void DefaultLogHandler::awaitWritesInFlight()
{
    // Both flags are sequentially consistent: a writer that ends sees the wait, or the wait sees
    // the writer gone.
    m_writesAwaited.store(true);
    {
        std::unique_lock<std::mutex> gate(m_flightMutex);
        m_flightCondition.wait(gate, [this] { return m_writesInFlight.load() == 0; });
    }
    m_writesAwaited.store(false);
}

void DefaultLogHandler::write(const std::string& bytes)
{
    awaitWritesInFlight();
    writeAll(::fileno(m_file), m_appending, bytes);
}

void DefaultLogHandler::writeAll(int fd, bool atEnd, const std::string& bytes)
{
    // Straight to the file, each line in one call where the system takes it whole: concurrent
    // appends to one file never overlap, and every line is in the file when the call returns.
    // A descriptor that appends takes pwrite, which Linux writes at the end of such a file whatever
    // the offset: a write() of a descriptor that threads share first takes the lock of its position,
    // so that threads logging at once would queue twice, and sleep in the first queue.
    size_t written = 0;
    while (written < bytes.size()) {
        const char* const from = bytes.data() + written;
        const size_t left = bytes.size() - written;
        const ssize_t count = atEnd ? ::pwrite(fd, from, left, 0) : ::write(fd, from, left);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        written += static_cast<size_t>(count);
    }
}

void DefaultLogHandler::handleMessage(LogMessage* message)
{
    if (message == nullptr) {
        return;
    }
    const int64_t now = getNow();
    // Built before the lock: the thread name asks the pool, and the conversions need no lock.
    const uint64_t threadId = Thread::currentThread();
    const String threadName = ThreadPool::getInstance().getThreadName(threadId);
    const LogLevel level = message->getLevel();
    const wchar_t* levelText = level >= Failure && level <= Success ? logLevelString[level] : L"       ";

    const std::wstring_view text = message->getMessageView();
    std::string line;
    line.reserve(96 + text.size());
    line += '[';
    size_t start = line.size();
    appendFileText(line, message->getModule());
    padField(line, start, 11, true);
    line += "][";
    start = line.size();
    appendFileText(line, threadName);
    if (line.size() > start) {
        padField(line, start, 18, false);
    } else {
        appendThreadId(line, threadId);
    }
    line += "](";
    appendFileText(line, levelText, std::wcslen(levelText));
    line += ") ";
    appendFileText(line, text.data(), text.size());
    line += "\r\n";

    // Every thread that logs comes here. The lock decides where the line goes; the write itself is
    // made after it is given up, so that threads logging at once do not queue for each other's
    // writes, unless the line opens a new second: then the lines still in flight, all of the
    // second before, land first, and this one is written with the lock held.
    int fd = -1;
    bool atEnd = false;
    {
        MutexWrapper lock(m_mutex, LockTaking::Spinning);
        if (m_file == nullptr) {
            return;
        }
        if (now != m_lastSecond) {
            m_lastSecond = now;
            m_lastSecondText = formatTime(now);
        }
        if (m_lastSecondText != m_lastTimeText) {
            m_lastTimeText = m_lastSecondText;
            line.insert(0, "\r\n------ Event time " + toFileText(m_lastTimeText) + " ---------------\r\n");
            write(line);
            return;
        }
        fd = ::fileno(m_file);
        atEnd = m_appending;
        m_writesInFlight.fetch_add(1);
    }
    writeAll(fd, atEnd, line);
    if (m_writesInFlight.fetch_sub(1) == 1 && m_writesAwaited.load()) {
        std::lock_guard<std::mutex> gate(m_flightMutex);
        m_flightCondition.notify_all();
    }
}

bool DefaultLogHandler::isOk() const
{
    MutexWrapper lock(m_mutex);
    return m_file != nullptr;
}

String DefaultLogHandler::getFileName() const
{
    return m_fileName;
}

String DefaultLogHandler::getInitialDate() const
{
    MutexWrapper lock(m_mutex);
    return m_initialDate;
}

long DefaultLogHandler::size() const
{
    MutexWrapper lock(m_mutex);
    // The lines go past the stream and, appended at the end, leave the descriptor's position
    // behind: only the file's size follows them.
    if (m_file == nullptr) {
        return -1;
    }
    struct stat status { };
    return ::fstat(::fileno(m_file), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

void DefaultLogHandler::rotate()
{
    String failure;
    {
        std::lock_guard<std::mutex> rotation(getRotationLock());
        MutexWrapper lock(m_mutex);
        failure = rotateInternal();
        if (failure.empty()) {
            createDateEntry();
        }
    }
    if (!failure.empty()) {
        reportRotationFailure(failure);
    }
}

String DefaultLogHandler::rotateInternal()
{
    closeFile();
    const String pattern = getBackupPattern(m_fileName);
    String failure;
    try {
        backupOldFiles(pattern);
    } catch (const Exception& exception) {
        failure = L"Failed to backup old files " + pattern + L": " + exception.getMessage();
    }
    openFile(false);
    if (m_file == nullptr) {
        throw IOException(L"Can't create log file >" + m_fileName + L"<");
    }
    return failure;
}

void DefaultLogHandler::reportRotationFailure(const String& failure)
{
    BASE_ERRLOG(getPackageName(), Error, L"Failed to rotate logfile >" << m_fileName << L"<: " << failure);
    throw IOException(failure);
}

void DefaultLogHandler::backupOldFiles(const String& pattern)
{
    const String folderPath = FileSpec(m_fileName).getAbsolutePathName();
    Directory folder(folderPath);
    const std::vector<String> entries = folder.getEntryList(pattern);
    // Newest first, as the folder's own backup does.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // On this system a file can be renamed while another process writes it: a log that a
        // running instance holds open stays where it is.
        if (isHeldByWriter(FileSpec(folderPath, *entry).getFileName())) {
            continue;
        }
        if (folder.backupFile(*entry)) {
            BASE_TRACE(getPackageName(), Info, L"Backup: Made backup of file >" << *entry << L"<");
        } else {
            BASE_ERRLOG(getPackageName(), Error, L"Backup: Failed to backup file >" << *entry << L"<");
        }
    }
    Directory backup(folder.getBackupPath());
    if (backup.exists() && (_keepDays > 0 || _keepCount > 0)) {
        backup.purge(pattern, _keepDays, _keepCount);
    }
}

void DefaultLogHandler::writeHeader(bool continued)
{
    const String now = getTimeText();
    std::string header = "\r\n";
    header += separatorLine;
    if (!m_banner.empty()) {
        header += toFileText(m_banner) + "\r\n";
    }
    if (continued) {
        header += "Logfile continued on  " + toFileText(now) + "\r\n";
        header += "Session started on  " + toFileText(m_initialDate) + "\r\n";
    } else {
        header += "Session started on  " + toFileText(now) + "\r\n";
    }
    header += separatorLine;
    write(header);
    m_lastTimeText = now;
    if (!continued) {
        m_initialDate = now;
    }
}

void DefaultLogHandler::createInitialDateEntry()
{
    MutexWrapper lock(m_mutex);
    if (m_file != nullptr) {
        writeHeader(false);
    }
}

void DefaultLogHandler::createDateEntry()
{
    MutexWrapper lock(m_mutex);
    if (m_file != nullptr) {
        writeHeader(true);
    }
}

}  // namespace Base
