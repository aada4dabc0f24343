#include "Base/Logging/DefaultLogHandler.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/Runnable.h"
#include "Base/Threads/Thread.h"
#include "Base/Threads/ThreadPool.h"
#include "Base/Threads/ThreadPoolThread.h"
#include "Platform/FileSystem/FileSystem.h"

#include "LogTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <regex>
#include <thread>
#include <utility>

namespace {

using Base::DefaultLogHandler;
using Base::LogMessage;
using Base::String;

const std::string separator(67, '=');
// 17-Dec-2026 09:05:03 UTC
const int64_t someSecond = 1797498303;

class DefaultLogHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeClock::now = someSecond;
        DefaultLogHandler::setTimeSource(&FakeClock::read);
        m_folder = LogTestEnvironment::get().createFolder("handler");
    }
    void TearDown() override { DefaultLogHandler::setTimeSource(nullptr); }

    static void write(DefaultLogHandler& handler, const String& module, Base::LogLevel level, const String& text)
    {
        LogMessage message(module, level, Base::Trace);
        message.getStream() << text;
        handler.handleMessage(&message);
    }

    static std::string threadIdText()
    {
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(Base::Thread::currentThread()));
        return text;
    }

    std::string m_folder;
};

TEST_F(DefaultLogHandlerTest, TimeTextUsesEnglishMonthNamesWhateverTheLocale)
{
    // A user's locale must not change the file format.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        int64_t seconds;
        const wchar_t* text;
    } cases[] = {
        {0, L"01-Jan-1970 00:00:00"},          {someSecond, L"17-Dec-2026 09:05:03"},
        {1709164799, L"28-Feb-2024 23:59:59"}, {1709251200, L"01-Mar-2024 00:00:00"},
        {1150000000, L"11-Jun-2006 04:26:40"},
    };
    for (const auto& c : cases) {
        FakeClock::now = c.seconds;
        EXPECT_EQ(DefaultLogHandler::getTimeText(), String(c.text)) << c.seconds;
    }
    std::setlocale(LC_ALL, "C");
}

TEST_F(DefaultLogHandlerTest, BackupPatternReplacesTheStretchOfDigits)
{
    const struct {
        const wchar_t* fileName;
        const wchar_t* pattern;
    } cases[] = {
        {L"/logs/Name_01234.log", L"Name_?????*.log"},
        {L"/logs/default.log", L"default*.log"},
        {L"/logs/u1x2.log", L"u???*.log"},
        {L"/logs/7.trc", L"?*.trc"},
        {L"relative/K2_00042.trc", L"K???????*.trc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultLogHandler::getBackupPattern(c.fileName), String(c.pattern))
            << String(c.fileName).getString(false);
    }
}

TEST_F(DefaultLogHandlerTest, WritesHeaderEventTimesAndBothLineFormsByteForByte)
{
    const std::string path = m_folder + "/plain.log";
    {
        DefaultLogHandler handler(String(path, false), L"B A N N E R", false, true);
        ASSERT_TRUE(handler.isOk());
        EXPECT_EQ(handler.getInitialDate(), String(L"17-Dec-2026 09:05:03"));
        // Same second as the header: no event-time line.
        write(handler, L"Base", Base::Info, L"first");
        write(handler, L"AVeryLongPackage", Base::Error, L"two\nlines");
        FakeClock::now = someSecond + 1;
        write(handler, L"Base", Base::Success, L"second");
        write(handler, L"Base", Base::Failure, L"same second");

        // A thread that the pool knows by name gets its name right-aligned in 18 columns.
        struct Writer : Base::Runnable {
            DefaultLogHandler* handler;
            void run() override
            {
                // The pool names a thread once it has started it.
                for (int i = 0;
                     i < 1000 && Base::ThreadPool::getInstance().getThreadName(Base::Thread::currentThread()).empty();
                     ++i) {
                    Base::Thread::usleep(1);
                }
                write(*handler, L"Store", Base::Warning, L"from a named thread");
            }
        } writer;
        writer.handler = &handler;
        FakeClock::now = someSecond + 61;
        std::unique_ptr<Base::ThreadPoolThreadWrapper> thread(
            Base::ThreadPool::getInstance().getThread(0, L"Heartbeat", &writer, true));
        ASSERT_TRUE(thread);
        thread->wait();
        EXPECT_EQ(handler.size(), static_cast<long>(std::filesystem::file_size(path)));
    }
    const std::string id = threadIdText();
    const std::string expected = "\r\n" + separator +
        "\r\n"
        "B A N N E R\r\n"
        "Session started on  17-Dec-2026 09:05:03\r\n" +
        separator +
        "\r\n"
        "[Base       ][" +
        id +
        "](Info   ) first\r\n"
        "[AVeryLongPackage][" +
        id +
        "](Error  ) two\nlines\r\n"
        "\r\n------ Event time 17-Dec-2026 09:05:04 ---------------\r\n"
        "[Base       ][" +
        id +
        "](Success) second\r\n"
        "[Base       ][" +
        id +
        "](Failure) same second\r\n"
        "\r\n------ Event time 17-Dec-2026 09:06:04 ---------------\r\n"
        "[Store      ][         Heartbeat](Warning) from a named thread\r\n";
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(DefaultLogHandlerTest, LinesHoldTheMessageTextHoweverItWasPutIntoTheStream)
{
    const std::string path = m_folder + "/texts.log";
    const std::string longText(20000, 'x');
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        // Texts beyond ASCII in the ANSI code page, a character it lacks as '?', and a text cut at a zero.
        write(handler, L"Caf\u00e9", Base::Info, L"M\u00fcller \u20ac \u4e2d");
        write(handler, L"Base", Base::Info, String(L"before\0after", 12));
        // A message kept and set again, as a load hands its lines over: a shorter text after a longer one,
        // and a text set and then partly written over.
        LogMessage kept(L"Store", Base::Error, Base::Errlog);
        kept.getStream().str(L"a longer first text");
        handler.handleMessage(&kept);
        kept.getStream().str(L"short");
        handler.handleMessage(&kept);
        kept.getStream().str(L"abc");
        kept.getStream() << L"de";
        handler.handleMessage(&kept);
        kept.getStream().str(String());
        handler.handleMessage(&kept);
        // A line far longer than the usual ones, then a short one again.
        write(handler, L"Base", Base::Warning, String(longText, false));
        write(handler, L"Base", Base::Warning, L"after");
    }
    const std::string id = threadIdText();
    const std::string header =
        "\r\n" + separator + "\r\nSession started on  17-Dec-2026 09:05:03\r\n" + separator + "\r\n";
    const std::string expected = header + "[Caf\xE9       ][" + id + "](Info   ) M\xFCller \x80 ?\r\n" +
        "[Base       ][" + id + "](Info   ) before\r\n" + "[Store      ][" + id + "](Error  ) a longer first text\r\n" +
        "[Store      ][" + id + "](Error  ) short\r\n" + "[Store      ][" + id + "](Error  ) dec\r\n" +
        "[Store      ][" + id + "](Error  ) \r\n" + "[Base       ][" + id + "](Warning) " + longText + "\r\n" +
        "[Base       ][" + id + "](Warning) after\r\n";
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(DefaultLogHandlerTest, ACharacterBeyondAsciiOrAZeroCountsWhereverItStands)
{
    // Around the blocks in which plain text is copied, and in texts shorter than one.
    const std::string path = m_folder + "/places.log";
    const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    const std::vector<size_t> places{0, 1, 14, 15, 16, 17, 31, 32, 33, 45};
    const std::string id = threadIdText();
    std::string expected = "\r\n" + separator + "\r\nSession started on  17-Dec-2026 09:05:03\r\n" + separator + "\r\n";
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        for (const size_t length : {size_t{5}, size_t{16}, plain.size()}) {
            for (const size_t place : places) {
                if (place >= length) {
                    continue;
                }
                std::wstring text(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(length));
                text[place] = L'\u00fc';
                write(handler, L"Base", Base::Info, String(text));
                std::string line = plain.substr(0, length);
                line[place] = '\xFC';
                expected += "[Base       ][" + id + "](Info   ) " + line + "\r\n";
                text[place] = L'\0';
                write(handler, L"Base", Base::Info, String(text.data(), text.size()));
                expected += "[Base       ][" + id + "](Info   ) " + plain.substr(0, place) + "\r\n";
            }
        }
    }
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(DefaultLogHandlerTest, EmptyBannerLeavesOutTheBannerLineOfBothHeaders)
{
    const std::string path = m_folder + "/nobanner.log";
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        FakeClock::now = someSecond + 3600;
        handler.createDateEntry();
    }
    EXPECT_EQ(readFile(path),
              "\r\n" + separator + "\r\nSession started on  17-Dec-2026 09:05:03\r\n" + separator + "\r\n\r\n" +
                  separator +
                  "\r\nLogfile continued on  17-Dec-2026 10:05:03\r\n"
                  "Session started on  17-Dec-2026 09:05:03\r\n" +
                  separator + "\r\n");
}

TEST_F(DefaultLogHandlerTest, TruncatesOrAppendsAsAsked)
{
    const std::string path = m_folder + "/existing.log";
    std::ofstream(path, std::ios::binary) << "old content\r\n";
    {
        DefaultLogHandler handler(String(path, false), L"", false, false);
    }
    EXPECT_EQ(readFile(path).rfind("old content\r\n\r\n=====", 0), 0u);
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        write(handler, L"Base", Base::Error, L"after the truncation");
        // The size follows the lines, which the handler appends past the descriptor's position.
        EXPECT_EQ(handler.size(), static_cast<long>(std::filesystem::file_size(path)));
    }
    const std::string truncated = readFile(path);
    EXPECT_EQ(truncated.find("old content"), std::string::npos);
    EXPECT_EQ(truncated.rfind("\r\n=====", 0), 0u);
    EXPECT_NE(truncated.find("after the truncation\r\n"), std::string::npos);
    EXPECT_EQ(truncated.find('\0'), std::string::npos);
}

TEST_F(DefaultLogHandlerTest, APipeAsTheLogFileGetsTheHeaderAndEveryLine)
{
    const std::string path = m_folder + "/pipe.log";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opened for reading first, so that the handler's open does not wait for a reader.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        DefaultLogHandler handler(String(path, false), L"", false, false);
        ASSERT_TRUE(handler.isOk());
        write(handler, L"Base", Base::Error, L"through the pipe");
    }
    std::string received;
    char buffer[4096];
    for (ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) > 0;) {
        received.append(buffer, static_cast<size_t>(count));
    }
    ::close(reader);
    EXPECT_EQ(received.rfind("\r\n=====", 0), 0u);
    EXPECT_NE(received.find("through the pipe\r\n"), std::string::npos);
}

TEST_F(DefaultLogHandlerTest, WithoutAFileNothingIsWrittenAndSizeIsMinusOne)
{
    DefaultLogHandler handler(String(m_folder + "/missing/folder/x.log", false), L"", false, true);
    EXPECT_FALSE(handler.isOk());
    EXPECT_EQ(handler.size(), -1);
    write(handler, L"Base", Base::Error, L"dropped");
    handler.createDateEntry();
    EXPECT_FALSE(fileExists(m_folder + "/missing"));
}

TEST_F(DefaultLogHandlerTest, RotationBacksUpEarlierFilesAndContinuesWithAHeader)
{
    // Files of earlier processes, one of them still written by a running instance.
    std::ofstream(m_folder + "/App_00001.log", std::ios::binary) << "dead process\r\n";
    std::ofstream(m_folder + "/app_00017.LOG", std::ios::binary) << "other case\r\n";
    std::ofstream(m_folder + "/Other_00001.log", std::ios::binary) << "not ours\r\n";
    const std::wstring live = String(m_folder + "/App_00003.log", false);
    FILE* liveFile = pwfscreate(const_cast<wchar_t*>(live.c_str()), true);
    ASSERT_NE(liveFile, nullptr);

    const std::string path = m_folder + "/App_00002.log";
    {
        DefaultLogHandler handler(String(path, false), L"BANNER", false, true);
        write(handler, L"Base", Base::Error, L"before");
        FakeClock::now = someSecond + 10;
        handler.rotate();
        write(handler, L"Base", Base::Error, L"after, same second as the continuation");
        FakeClock::now = someSecond + 11;
        write(handler, L"Base", Base::Error, L"after, a second later");
    }
    std::fclose(liveFile);

    EXPECT_THAT(listFolder(m_folder),
                ::testing::ElementsAre("App_00002.log", "App_00003.log", "Backup", "Other_00001.log"));
    const std::vector<std::string> backups = listFolder(m_folder + "/Backup");
    ASSERT_EQ(backups.size(), 3u);
    std::string backedUp;
    for (const std::string& name : backups) {
        backedUp += readFile(m_folder + "/Backup/" + name);
    }
    EXPECT_NE(backedUp.find("dead process"), std::string::npos);
    EXPECT_NE(backedUp.find("other case"), std::string::npos);
    EXPECT_NE(backedUp.find("before"), std::string::npos);

    const std::string id = threadIdText();
    EXPECT_EQ(readFile(path),
              "\r\n" + separator +
                  "\r\nBANNER\r\n"
                  "Logfile continued on  17-Dec-2026 09:05:13\r\n"
                  "Session started on  17-Dec-2026 09:05:03\r\n" +
                  separator + "\r\n[Base       ][" + id +
                  "](Error  ) after, same second as the continuation\r\n"
                  "\r\n------ Event time 17-Dec-2026 09:05:14 ---------------\r\n"
                  "[Base       ][" +
                  id + "](Error  ) after, a second later\r\n");
}

TEST_F(DefaultLogHandlerTest, BackupsArePurgedByCountAndKeptWithBothLimitsZero)
{
    const int savedDays = DefaultLogHandler::_keepDays;
    const int savedCount = DefaultLogHandler::_keepCount;
    std::filesystem::create_directories(m_folder + "/Backup");
    for (int i = 0; i < 4; ++i) {
        const std::string name = m_folder + "/Backup/Log-2026010" + std::to_string(i + 1) + "_000000.log";
        std::ofstream(name, std::ios::binary) << i;
        const timespec times[2] = {{1767225600 + i * 86400, 0}, {1767225600 + i * 86400, 0}};
        ::utimensat(AT_FDCWD, name.c_str(), times, 0);
    }
    const std::string path = m_folder + "/Log.log";
    // A backup is named by the second its file was last written: both rotations back up a file
    // last written at the same second, so that the second copy replaces the first.
    const auto lastWrittenAtSomeSecond = [&path] {
        const timespec times[2] = {{someSecond, 0}, {someSecond, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    {
        // The first handler of the process reads the configured limits: set them afterwards.
        DefaultLogHandler handler(String(path, false), L"", false, true);
        DefaultLogHandler::_keepDays = 0;
        DefaultLogHandler::_keepCount = 0;
        lastWrittenAtSomeSecond();
        handler.rotate();
        EXPECT_EQ(listFolder(m_folder + "/Backup").size(), 5u);
        // No age limit (0 days would take every backup older than this second), two at most.
        DefaultLogHandler::_keepDays = -1;
        DefaultLogHandler::_keepCount = 2;
        lastWrittenAtSomeSecond();
        handler.rotate();
    }
    DefaultLogHandler::_keepDays = savedDays;
    DefaultLogHandler::_keepCount = savedCount;
    // The two newest remain: the newest of January and the copy of this file, named in local time.
    const time_t written = someSecond;
    tm local{};
    ::localtime_r(&written, &local);
    char copy[32];
    std::strftime(copy, sizeof copy, "Log-%Y%m%d_%H%M%S.log", &local);
    EXPECT_THAT(listFolder(m_folder + "/Backup"), ::testing::ElementsAre("Log-20260104_000000.log", copy));
}

TEST_F(DefaultLogHandlerTest, BackupsOlderThanTheKeptDaysArePurged)
{
    const int savedDays = DefaultLogHandler::_keepDays;
    const int savedCount = DefaultLogHandler::_keepCount;
    std::filesystem::create_directories(m_folder + "/Backup");
    // Two backups last changed in January 2026, one changed just now.
    const int64_t now = static_cast<int64_t>(::time(nullptr));
    const std::pair<const char*, int64_t> stamps[] = {{"Log-20260101_000000.log", 1767225600},
                                                      {"Log-20260102_000000.log", 1767312000},
                                                      {"Log-20260103_000000.log", now}};
    for (const auto& stamp : stamps) {
        const std::string name = m_folder + "/Backup/" + stamp.first;
        std::ofstream(name, std::ios::binary) << stamp.first;
        const timespec times[2] = {{stamp.second, 0}, {stamp.second, 0}};
        ::utimensat(AT_FDCWD, name.c_str(), times, 0);
    }
    const std::string path = m_folder + "/Log.log";
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        DefaultLogHandler::_keepDays = 7;
        DefaultLogHandler::_keepCount = 10;
        handler.rotate();
    }
    DefaultLogHandler::_keepDays = savedDays;
    DefaultLogHandler::_keepCount = savedCount;
    // The recent backup and the copy of this file remain; the count limit is not reached.
    const std::vector<std::string> backups = listFolder(m_folder + "/Backup");
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0], "Log-20260103_000000.log");
    EXPECT_EQ(backups[1].rfind("Log-", 0), 0u);
    EXPECT_NE(backups[1], backups[0]);
}

TEST_F(DefaultLogHandlerTest, ManyThreadsLoseAndInterleaveNoLine)
{
    DefaultLogHandler::setTimeSource(nullptr);
    const std::string path = m_folder + "/busy.log";
    const int threads = 8;
    const int messages = 400;
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&handler, t] {
                for (int i = 0; i < messages; ++i) {
                    write(handler, L"Base", Base::Warning,
                          L"writer " + std::to_wstring(t) + L" message " + std::to_wstring(i) + L" end");
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
    }
    const std::regex line(R"(\[Base       \]\[0x[0-9A-F]{16}\]\(Warning\) writer (\d) message (\d+) end)");
    std::vector<int> next(threads, 0);
    int count = 0;
    for (const std::string& text : splitLines(readFile(path))) {
        if (text.empty() || text[0] != '[') {
            continue;
        }
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        const int writer = std::stoi(match[1]);
        // Each writer's lines appear in the order it wrote them.
        EXPECT_EQ(std::stoi(match[2]), next[writer]++);
        ++count;
    }
    EXPECT_EQ(count, threads * messages);
}

TEST_F(DefaultLogHandlerTest, RotationWhileThreadsLogLosesNoLine)
{
    // Lines are written outside the handler's lock: a rotation must wait for those in flight, or
    // they would go to a closed (or meanwhile reused) descriptor.
    const std::string path = m_folder + "/rotating.log";
    const int threads = 4;
    std::atomic<bool> stop{false};
    std::vector<int> written(threads, 0);
    long size = 0;
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&, t] {
                while (!stop.load()) {
                    write(handler, L"Base", Base::Warning,
                          L"writer " + std::to_wstring(t) + L" line " + std::to_wstring(written[t]) + L" end");
                    ++written[t];
                }
            });
        }
        // A backup is named after the second its file was last written in.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        handler.rotate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        handler.rotate();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
        for (std::thread& writer : writers) {
            writer.join();
        }
        size = handler.size();
    }
    EXPECT_EQ(size, static_cast<long>(std::filesystem::file_size(path)));

    const std::vector<std::string> backups = listFolder(m_folder + "/Backup");
    ASSERT_EQ(backups.size(), 2u);
    std::vector<std::string> files{path};
    for (const std::string& name : backups) {
        files.push_back(m_folder + "/Backup/" + name);
    }
    std::vector<std::vector<int>> seen(threads);
    for (const std::string& file : files) {
        for (const std::string& text : splitLines(readFile(file))) {
            const size_t at = text.find("(Warning) writer ");
            if (at == std::string::npos) {
                continue;
            }
            int writer = -1;
            int line = -1;
            char end[4] = {};
            ASSERT_EQ(std::sscanf(text.c_str() + at, "(Warning) writer %d line %d %3s", &writer, &line, end), 3)
                << text;
            ASSERT_TRUE(writer >= 0 && writer < threads && std::string(end) == "end") << text;
            seen[writer].push_back(line);
        }
    }
    for (int t = 0; t < threads; ++t) {
        std::sort(seen[t].begin(), seen[t].end());
        std::vector<int> expected(written[t]);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(seen[t], expected) << "writer " << t;
    }
}

// The second each writer of the test below is at: the handler reads its clock on the writer's thread.
thread_local int64_t writerSecond = 0;

int64_t readWriterSecond()
{
    return writerSecond;
}

TEST_F(DefaultLogHandlerTest, EveryLineStandsUnderTheEventTimeOfItsOwnSecond)
{
    // The writers step through the seconds at their own pace, so that the file's second changes back
    // and forth between lines written at once.
    DefaultLogHandler::setTimeSource(&readWriterSecond);
    const std::string path = m_folder + "/seconds.log";
    const int threads = 6;
    const int messages = 3000;
    {
        DefaultLogHandler handler(String(path, false), L"", false, true);
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([&handler, t] {
                for (int i = 0; i < messages; ++i) {
                    writerSecond = someSecond + (i + t * 7) / (40 + 5 * t);
                    write(handler, L"Base", Base::Info, L"second " + std::to_wstring(writerSecond));
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
    }
    std::map<std::string, int64_t> secondOfText;
    for (int64_t second = someSecond; second < someSecond + 200; ++second) {
        writerSecond = second;
        secondOfText[DefaultLogHandler::getTimeText().getString(false)] = second;
    }
    const std::regex event(R"(------ Event time (.+) ---------------)");
    const std::regex line(R"(\[Base       \]\[0x[0-9A-F]{16}\]\(Info   \) second (\d+))");
    int64_t current = 0;
    int count = 0;
    for (const std::string& text : splitLines(readFile(path))) {
        std::smatch match;
        if (std::regex_match(text, match, event)) {
            ASSERT_EQ(secondOfText.count(match[1]), 1U) << text;
            current = secondOfText[match[1]];
        } else if (std::regex_match(text, match, line)) {
            ASSERT_EQ(std::stoll(match[1]), current) << "line " << count;
            ++count;
        }
    }
    EXPECT_EQ(count, threads * messages);
}

}  // namespace
