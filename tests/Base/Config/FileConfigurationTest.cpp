#include "Base/Config/FileConfiguration.h"
#include "Base/Files/FileException.h"

#include "CommaLocale.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace {

using Base::FileConfiguration;
using Base::String;

String wide(const std::string& text)
{
    return String(text, false);
}

class FileConfigurationTest : public ::testing::Test {
protected:
    FileConfiguration& load(const std::string& content)
    {
        writeTextFile(m_folder.file("P.cfg"), content);
        m_configuration = std::make_unique<FileConfiguration>(wide(m_folder.file("P.cfg")));
        return *m_configuration;
    }

    TemporaryFolder m_folder;
    std::unique_ptr<FileConfiguration> m_configuration;
};

TEST_F(FileConfigurationTest, LineRules)
{
    const std::string longValue(1500, 'v');
    FileConfiguration& file = load("# Main.CmdPort = 1\n"
                                   "  Main.CmdPort =  7781  \r\n"
                                   "\tDebug.AutoLogin.Username\t= \"Alice\"\n"
                                   "a=b=c\n"
                                   "=ignored\n"
                                   "no equals sign\n"
                                   "Twice = 1\n"
                                   "Twice = 2\n"
                                   "Empty = \"\"\n"
                                   "Quote = \"\n"
                                   "Inner = \"a\"b\"\n"
                                   "Long = " +
                                   longValue +
                                   "\n"
                                   "Latin = caf\xe9\n"
                                   "Last = no line end");
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
    };
    const Case held[] = {
        {L"Main.CmdPort", L"7781"},
        {L"Debug.AutoLogin.Username", L"Alice"},
        {L"a", L"b=c"},
        {L"Twice", L"2"},
        {L"Empty", L""},
        {L"Quote", L"\""},
        {L"Inner", L"a\"b"},
        {L"Latin", L"caf\u00e9"},
        {L"Last", L"no line end"},
    };
    for (const Case& c : held) {
        bool found = false;
        EXPECT_EQ(file.getStringValue(c.key, &found, L"none"), c.value) << String(c.key).getString(false);
        EXPECT_TRUE(found) << String(c.key).getString(false);
    }
    EXPECT_EQ(file.getStringValue(L"Long", nullptr, L""), wide(longValue));
    for (const wchar_t* absent : {L"main.cmdport", L"# Main.CmdPort", L"", L"no equals sign", L"=ignored"}) {
        bool found = true;
        EXPECT_EQ(file.getStringValue(absent, &found, L"none"), L"none");
        EXPECT_FALSE(found);
    }
    EXPECT_EQ(file.getName(), L"FileConfiguration (" + wide(m_folder.file("P.cfg")) + L")");
}

TEST_F(FileConfigurationTest, TypedValues)
{
    FileConfiguration& file =
        load("T1 = True\nT2 = true\nT3 = TRUE\nF1 = 1\nF2 = yes\n"
             "I1 = 12abc\nI2 = abc\nI3 =   -42\nI4 = +7\nI5 = 99999999999\nI6 = +-1\nI7 = -2147483648\n"
             "D1 = 0.5\nD2 = -2.5e3x\nD3 = .25\nD4 = +4\nD5 = x1\nD6 = 1e999\n"
             "L1 = a;;b; c\n");
    struct BoolCase {
        const wchar_t* key;
        bool value;
    };
    for (const BoolCase& c : {BoolCase{L"T1", true}, BoolCase{L"T2", true}, BoolCase{L"T3", true},
                              BoolCase{L"F1", false}, BoolCase{L"F2", false}}) {
        bool found = false;
        EXPECT_EQ(file.getBoolValue(c.key, &found, !c.value), c.value) << String(c.key).getString(false);
        EXPECT_TRUE(found);
    }

    // A text without a leading number is no number: the next source (or the default) answers.
    struct IntegerCase {
        const wchar_t* key;
        bool found;
        int value;
    };
    const IntegerCase integers[] = {
        {L"I1", true, 12},    {L"I2", false, 7780}, {L"I3", true, -42},       {L"I4", true, 7},
        {L"I5", false, 7780}, {L"I6", false, 7780}, {L"I7", true, INT32_MIN}, {L"None", false, 7780},
    };
    for (const IntegerCase& c : integers) {
        bool found = !c.found;
        EXPECT_EQ(file.getIntegerValue(c.key, &found, 7780), c.value) << String(c.key).getString(false);
        EXPECT_EQ(found, c.found) << String(c.key).getString(false);
        EXPECT_EQ(file.getLongValue(c.key, &found, 7780), c.value) << String(c.key).getString(false);
    }

    struct DoubleCase {
        const wchar_t* key;
        bool found;
        double value;
    };
    const DoubleCase doubles[] = {
        {L"D1", true, 0.5}, {L"D2", true, -2500.0}, {L"D3", true, 0.25},
        {L"D4", true, 4.0}, {L"D5", false, 9.0},    {L"D6", false, 9.0},
    };
    for (const DoubleCase& c : doubles) {
        bool found = !c.found;
        EXPECT_DOUBLE_EQ(file.getDoubleValue(c.key, &found, 9.0), c.value) << String(c.key).getString(false);
        EXPECT_EQ(found, c.found) << String(c.key).getString(false);
    }

    EXPECT_EQ(file.getStringList(L"L1", L';', nullptr, L"x"), (std::vector<String>{L"a", L"b", L" c"}));
    bool found = true;
    EXPECT_EQ(file.getStringList(L"None", L';', &found, L"a;;b"), (std::vector<String>{L"a", L"b"}));
    EXPECT_FALSE(found);
}

TEST_F(FileConfigurationTest, UnreadableFiles)
{
    const String missing = wide(m_folder.file("missing.cfg"));
    EXPECT_EQ(thrownMessage<Base::FileNotFoundException>([&] { FileConfiguration file(missing); }),
              L"No such file or directory: " + missing);
    ASSERT_EQ(::mkfifo(m_folder.file("pipe.cfg").c_str(), 0600), 0);
    for (const String& path : {wide(m_folder.path().string()), wide(m_folder.file("pipe.cfg"))}) {
        EXPECT_EQ(thrownMessage<Base::IOException>([&] { FileConfiguration file(path); }),
                  L"Cannot access regular file: " + path);
    }
}

TEST_F(FileConfigurationTest, SyncWritesTheMapInKeyOrder)
{
    FileConfiguration& file = load("# a comment\nZeta = \"quoted\"\nAlpha=1\n");
    file.setValue(L"X", 0.5);
    file.setValue(L"Big", 1234567.0);
    file.setValue(L"Flag", true);
    file.setValue(L"Count", 42);
    file.setValue(L"Wide", String(L"a\u20acb\u00e9"));
    EXPECT_DOUBLE_EQ(file.getDoubleValue(L"X", nullptr, 0.0), 0.5);
    EXPECT_EQ(readTextFile(m_folder.file("P.cfg")), "# a comment\nZeta = \"quoted\"\nAlpha=1\n");

    file.sync();
    EXPECT_EQ(readTextFile(m_folder.file("P.cfg")),
              "Alpha = 1\r\nBig = 1.23457e+06\r\nCount = 42\r\nFlag = true\r\nWide = a?b\xe9\r\nX = 0.5\r\n"
              "Zeta = quoted\r\n");

    // What was written reads back the same.
    FileConfiguration copy(wide(m_folder.file("P.cfg")));
    EXPECT_DOUBLE_EQ(copy.getDoubleValue(L"X", nullptr, 0.0), 0.5);
    EXPECT_TRUE(copy.getBoolValue(L"Flag", nullptr, false));
    EXPECT_EQ(copy.getStringValue(L"Wide", nullptr, L""), L"a?b\u00e9");

    std::filesystem::remove(m_folder.file("P.cfg"));
    EXPECT_THROW(file.sync(), Base::FileNotFoundException);
}

TEST_F(FileConfigurationTest, FailedSyncLeavesTheOldFileWhole)
{
    const std::string old = "Alpha = 1\r\nBeta = 2\r\n";
    FileConfiguration& file = load(old);
    file.setValue(L"Gamma", String(std::wstring(4096, L'g')));

    // A child process may write only a few bytes per file (as on a full disk): the new content
    // cannot be written, and the file keeps what it held.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int outcome = 2;
        try {
            file.sync();
        } catch (const Base::SystemIOException&) {
            outcome = 0;
        } catch (...) {
            outcome = 3;
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: sync reported success, 3: another exception";
    EXPECT_EQ(readTextFile(m_folder.file("P.cfg")), old);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        EXPECT_EQ(entry.path().filename(), "P.cfg");
        ++files;
    }
    EXPECT_EQ(files, 1u);

    // Written whole, the file keeps its permissions.
    ::chmod(m_folder.file("P.cfg").c_str(), 0640);
    file.sync();
    struct stat info { };
    ASSERT_EQ(::stat(m_folder.file("P.cfg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(readTextFile(m_folder.file("P.cfg")).size(), old.size() + 8 + 4096 + 2);
}

TEST_F(FileConfigurationTest, WrittenTextsReadBackAsTheyWere)
{
    struct Case {
        std::wstring key;
        std::wstring written;
        std::wstring read;  // what a fresh reader of the synced file answers
    };
    const std::vector<Case> cases = {
        {L"Plain", L"a b=c;d#e \\x", L"a b=c;d#e \\x"},
        {L"Empty", L"", L""},
        {L"Blanks", L"  padded\t", L"  padded\t"},
        {L"Quoted", L"\"Alice\"", L"\"Alice\""},
        {L"TwoQuotes", L"\"\"", L"\"\""},
        {L"OneQuote", L"\"", L"\""},
        {L"OpenQuote", L"\"open", L"\"open"},
        {L"Latin", L"caf\u00e9", L"caf\u00e9"},
        {L"Wide", L"\u20ac\U0001F600", L"??"},
        // A line feed must not end the line: what follows it would be read as a setting.
        {L"Broken", L"a\nInjected = 1", L"a?Injected = 1"},
        {L"case", L"lower", L"lower"},
        {L"CASE", L"upper", L"upper"},
        {std::wstring(3000, L'k'), std::wstring(5000, L'v'), std::wstring(5000, L'v')},
    };
    FileConfiguration& file = load("");
    for (const Case& c : cases) {
        file.setValue(String(c.key), String(c.written));
    }
    file.sync();
    FileConfiguration copy(wide(m_folder.file("P.cfg")));
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(copy.getStringValue(String(c.key), &found, L"default"), c.read) << String(c.key).getString(false);
        EXPECT_TRUE(found);
    }
    bool found = true;
    copy.getStringValue(L"Injected", &found, L"");
    EXPECT_FALSE(found);

    // A configuration that reading would refuse for its size is not written either.
    file.setValue(L"Huge", String(std::wstring(17u * 1024u * 1024u, L'h')));
    const std::string before = readTextFile(m_folder.file("P.cfg"));
    EXPECT_THROW(file.sync(), Base::IOException);
    EXPECT_TRUE(readTextFile(m_folder.file("P.cfg")) == before);
}

TEST_F(FileConfigurationTest, NumbersIgnoreTheUserLocale)
{
    const CommaLocale german;
    FileConfiguration& file = load("Half = 0.5\nComma = 0,5\nThousands = 1234567\n");
    EXPECT_DOUBLE_EQ(file.getDoubleValue(L"Half", nullptr, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(file.getDoubleValue(L"Comma", nullptr, 9.0), 0.0);
    EXPECT_EQ(file.getIntegerValue(L"Thousands", nullptr, 0), 1234567);
    file.setValue(L"Quarter", 0.25);
    file.setValue(L"Count", 1234567);
    file.setValue(L"Wide", 1234567L);
    file.sync();
    EXPECT_EQ(readTextFile(m_folder.file("P.cfg")),
              "Comma = 0,5\r\nCount = 1234567\r\nHalf = 0.5\r\nQuarter = 0.25\r\nThousands = 1234567\r\n"
              "Wide = 1234567\r\n");
}

}  // namespace
