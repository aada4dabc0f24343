#ifndef BASE_DEFAULTLOGHANDLER_H
#define BASE_DEFAULTLOGHANDLER_H

#include "Base/Logging/LogMessage.h"
#include "Base/Threads/Mutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace Base {

class LogFileWatchDog;

// Writes one log file: an opening header, an event-time line whenever the second changes,
// one CR LF line per message. Optionally rotates the file when it opens it and keeps a
// watch-dog that rotates it whenever it grows past the configured size.
class DefaultLogHandler : public LogMessageHandler {
public:
    // truncate applies without rotation at start only (a rotated file is appended to).
    DefaultLogHandler(const String& fileName, const String& banner, bool rotateAtStart, bool truncate);
    ~DefaultLogHandler() override;

    void handleMessage(LogMessage* message) override;
    bool isOk() const override;
    String getFileName() const override;
    String getInitialDate() const override;

    // The bytes written so far; -1 without a file.
    long size() const;
    // Backs up the file and continues in a fresh one; throws IOException when it fails.
    void rotate();
    void createInitialDateEntry();
    void createDateEntry();

    // Age (days) and count limits of the backups, read from the configuration when the first
    // handler is made.
    static int _keepDays;
    static int _keepCount;

    // Seconds since 1970; the time texts and event-time lines follow it. Null restores the
    // system clock. Meant for tests, which need stable time texts.
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);
    // "17-Dec-2026 09:05:03": local time, English month names whatever the user's locale.
    static String getTimeText();
    // The name pattern of the earlier files of this log: folder and extension dropped, the
    // stretch from the first to the last digit replaced by '?', then "*." and the extension.
    static String getBackupPattern(const String& fileName);

private:
    // Closes, backs up and reopens the file; returns the text of a failed backup (empty when
    // it worked) and throws IOException when the file cannot be reopened.
    String rotateInternal();
    void reportRotationFailure(const String& failure);
    void backupOldFiles(const String& pattern);
    void writeHeader(bool continued);
    // Writes with m_mutex held, after the lines in flight.
    void write(const std::string& bytes);
    // `atEnd`: the descriptor appends (O_APPEND), so that the bytes can be written at the end
    // without taking its position.
    static void writeAll(int fd, bool atEnd, const std::string& bytes);
    // Opens the file for appending; m_file stays null when it cannot be opened.
    void openFile(bool truncate);
    // With m_mutex held: returns when no line is being written outside it.
    void awaitWritesInFlight();
    void closeFile();

    mutable Mutex m_mutex;
    FILE* m_file = nullptr;
    bool m_appending = false;
    const String m_fileName;
    String m_lastTimeText;
    String m_initialDate;
    const String m_banner;
    std::unique_ptr<LogFileWatchDog> m_watchDog;
    int64_t m_lastSecond = INT64_MIN;
    String m_lastSecondText;
    // Lines written after m_mutex was given up; the file is closed, and a new second opened, only
    // when none is.
    std::atomic<int> m_writesInFlight{0};
    std::atomic<bool> m_writesAwaited{false};
    std::mutex m_flightMutex;
    std::condition_variable m_flightCondition;
};

}  // namespace Base

#endif
