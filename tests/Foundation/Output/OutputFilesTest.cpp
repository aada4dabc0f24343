/*
 * Exercises the output functions against a real temporary folder, with permissions, links and odd
 * names that make them fail in chosen ways. Most of the checks sit in one table: its rows go
 * through outcomeOf, which turns each result, stream or exception into a short text to compare,
 * while guard objects switch the user and the current folder for a single row. File operations
 * that fail are run twice, without and with throwing. Separate tests then cover line ends,
 * replacing, character sets, name cleaning and the choice of the name source, where reading the
 * finished file or listing the folder is the proof.
 */
#include "Foundation/Output/OutputFiles.h"

#include "Foundation/Output/IOException.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kestrelle::IOException;
using namespace std::string_literals;
namespace fs = std::filesystem;

// One number serves as both user id and group id in the switch below.
const uid_t nobodyId = 65534;

// Root ignores file modes, so a check of write permissions would pass by accident. While the tests
// run as root, this switches the process's effective ids to the unprivileged "nobody" for its
// lifetime; for any other user it changes nothing.
class AsUnprivilegedUser {
public:
    // The constructor cannot return a result, so ready() must be asked before relying on the
    // switch; it stays false when either id could not be changed.
    AsUnprivilegedUser()
    {
        if (::geteuid() != 0) {
            m_ready = true;
            return;
        }
        // The group has to go first: once the effective user is no longer root, the process may
        // not change its group to this one.
        if (::setegid(nobodyId) != 0) {
            return;
        }
        if (::seteuid(nobodyId) != 0) {
            // The user is still root here, so the group can be put back and a failed switch leaves
            // no half-changed process behind.
            EXPECT_EQ(::setegid(0), 0);
            return;
        }
        m_switched = true;
        m_ready = true;
    }
    ~AsUnprivilegedUser()
    {
        // Undone in the reverse order, because only root may set the group back to 0. seteuid
        // changed just the effective user id, which is why the return to root is possible at all.
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    // A second object would restore the ids a second time, possibly in the middle of the other
    // one's lifetime.
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

    bool ready() const { return m_ready; }

private:
    bool m_ready = false;
    bool m_switched = false;
};

// Changes the current folder for its lifetime. That folder belongs to the whole process, so
// without the way back each later relative path would resolve somewhere else. The old folder is
// read in the initializer list, before the body changes it.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path m_previous;
};

// Lists the direct entries only. directory_iterator promises no order, so the sorting is what lets
// callers compare with a fixed list.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Test folder: dir/ (empty folder), file and readonly (files holding "old content"), lockedDir/
// (a folder nobody may write to), outside/ (empty) and dangling (a link to outside/target, which
// does not exist). Everything but the locked objects is open to every user.
class OutputFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The modes are set explicitly because those of newly made entries depend on the process's
        // umask. The test folder itself must be open too, or the unprivileged user could not reach
        // what lies in it.
        fs::permissions(root(), fs::perms::all);
        for (const char* folder : {"dir", "outside", "lockedDir"}) {
            fs::create_directory(root() / folder);
            fs::permissions(root() / folder, fs::perms::all);
        }
        // Both files are written while they are still writable; the modes follow afterwards.
        writeTextFile(m_folder.file("file"), "old content");
        writeTextFile(m_folder.file("readonly"), "old content");
        fs::permissions(root() / "file", fs::perms::all);
        fs::permissions(root() / "readonly", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Mode 0555: anyone may list and enter the folder, but adding an entry needs the missing
        // write bit. A refusal in it is therefore about writing, not about reaching the folder.
        fs::permissions(root() / "lockedDir",
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        // The target is never created here. If a call followed the link and created something,
        // outside/target would appear, which is what the table's notMade column looks for.
        fs::create_symlink(root() / "outside" / "target", root() / "dangling");
    }

    const fs::path& root() const { return m_folder.path(); }

    // "{tmp}" stands for the test folder.
    std::wstring at(std::wstring path) const
    {
        // Only the first mark is replaced, and 5 is its length. With a test folder /t/a,
        // "{tmp}/dir" becomes "/t/a/dir"; a path without the mark, such as "bare.txt", passes
        // through unchanged. Backslashes after the mark stay, so the functions under test get to
        // see them.
        const size_t mark = path.find(L"{tmp}");
        if (mark != std::wstring::npos) {
            path.replace(mark, 5, root().wstring());
        }
        return path;
    }

    std::string contentOf(const std::string& name) const { return readTextFile(m_folder.file(name)); }

    TemporaryFolder m_folder;
};

// CreateFile and ReplaceFile make the same call and differ only in whether an existing file may be
// overwritten.
enum class Operation { MakePath, SplitPath, CreateDirectory, CreateFile, ReplaceFile, CloseTwice };

struct EdgeCase {
    const char* what;
    Operation operation;
    std::wstring path;  // the folder for makePath
    std::wstring name;  // makePath only
    // makePath's result; splitPath's parts as "[a|b]"; "created", "closed twice" or "code <n>".
    std::wstring expected;
    bool unprivileged = false;  // run without root's privileges
    const char* workingFolder = nullptr;  // below the test folder
    const char* made = nullptr;  // below the test folder: exists afterwards
    const char* notMade = nullptr;  // below the test folder: does not exist afterwards
};

// The rows run in this order on one shared test folder, so each sees what earlier ones created. A
// row that expects "created" without overwriting needs a name no earlier row has used, and a new
// row must not remove or change an object that a later one relies on.
const EdgeCase edgeCases[] = {
    {"makePath adds a separator", Operation::MakePath, L"/data", L"a.txt", L"/data/a.txt"},
    {"makePath keeps a final slash", Operation::MakePath, L"/data/", L"a.txt", L"/data/a.txt"},
    {"makePath keeps a final backslash", Operation::MakePath, L"C:\\data\\", L"a.txt", L"C:\\data\\a.txt"},
    {"makePath of an empty folder is the name", Operation::MakePath, L"", L"a.txt", L"a.txt"},
    {"makePath of an empty folder adapts the name", Operation::MakePath, L"", L"..", L"__"},
    {"splitPath at backslashes", Operation::SplitPath, L"C:\\data\\x.vms", L"", L"[C:|data|x.vms]"},
    {"splitPath at slashes", Operation::SplitPath, L"/home/u/f", L"", L"[home|u|f]"},
    {"splitPath of a mixed path at backslashes only", Operation::SplitPath, L"a/b\\c", L"", L"[a/b|c]"},
    {"splitPath drops empty parts", Operation::SplitPath, L"C:\\\\data\\", L"", L"[C:|data]"},
    {"splitPath drops empty parts between slashes", Operation::SplitPath, L"//home//u/", L"", L"[home|u]"},
    {"splitPath of nothing", Operation::SplitPath, L"", L"", L"[]"},

    {"createDirectory on a folder", Operation::CreateDirectory, L"{tmp}/dir", L"", L"code 5"},
    {"createDirectory on a file", Operation::CreateDirectory, L"{tmp}/file", L"", L"code 4"},
    {"createDirectory on a link to nothing", Operation::CreateDirectory, L"{tmp}/dangling", L"", L"code 4", false,
     nullptr, nullptr, "outside/target"},
    {"createDirectory below a file", Operation::CreateDirectory, L"{tmp}/file/sub", L"", L"code 6"},
    {"createDirectory in a locked folder", Operation::CreateDirectory, L"{tmp}/lockedDir/sub", L"", L"code 6", true,
     nullptr, nullptr, "lockedDir/sub"},
    {"createDirectory of nothing", Operation::CreateDirectory, L"", L"", L"code 6"},
    {"createDirectory with its parents", Operation::CreateDirectory, L"{tmp}/new/deeper/", L"", L"created", false,
     nullptr, "new/deeper"},
    {"createDirectory with backslashes", Operation::CreateDirectory, L"{tmp}\\dir\\sub", L"", L"created", false,
     nullptr, "dir/sub"},

    {"createOutputFile in a missing folder", Operation::CreateFile, L"{tmp}/missing/x.txt", L"", L"code 0"},
    {"createOutputFile below a file", Operation::CreateFile, L"{tmp}/file/x.txt", L"", L"code 0"},
    {"createOutputFile in a locked folder", Operation::CreateFile, L"{tmp}/lockedDir/x.txt", L"", L"code 1", true},
    {"createOutputFile bare name checks the current folder", Operation::CreateFile, L"bare.txt", L"", L"code 1", true,
     "lockedDir"},
    {"createOutputFile in the root checks the root", Operation::CreateFile, L"/kestrelle-output-test.txt", L"",
     L"code 1", true},
    {"createOutputFile on a file without overwrite", Operation::CreateFile, L"{tmp}/file", L"", L"code 4"},
    {"createOutputFile on a read-only file without overwrite", Operation::CreateFile, L"{tmp}/readonly", L"", L"code 4",
     true},
    {"createOutputFile on a link to nothing", Operation::CreateFile, L"{tmp}/dangling", L"", L"code 4", false, nullptr,
     nullptr, "outside/target"},
    {"createOutputFile on a read-only file with overwrite", Operation::ReplaceFile, L"{tmp}/readonly", L"", L"code 2",
     true},
    {"createOutputFile on a link to nothing with overwrite", Operation::ReplaceFile, L"{tmp}/dangling", L"", L"code 2",
     false, nullptr, nullptr, "outside/target"},
    {"createOutputFile on a folder with overwrite", Operation::ReplaceFile, L"{tmp}/dir", L"", L"code 6"},
    {"createOutputFile of a name too long", Operation::CreateFile, L"{tmp}/" + std::wstring(300, L'x'), L"", L"code 6"},
    {"createOutputFile of a name holding a zero", Operation::CreateFile, L"{tmp}/a\0/../b"s, L"", L"code 6", false,
     nullptr, nullptr, "a"},
    {"createOutputFile of a new file", Operation::CreateFile, L"{tmp}/new.txt", L"", L"created", false, nullptr,
     "new.txt"},
    {"createOutputFile replaces a file", Operation::ReplaceFile, L"{tmp}/file", L"", L"created"},
    {"createOutputFile bare name in the current folder", Operation::CreateFile, L"bare.txt", L"", L"created", false,
     "dir", "dir/bare.txt"},
    {"createOutputFile with backslashes", Operation::CreateFile, L"{tmp}\\dir\\back.txt", L"", L"created", false,
     nullptr, "dir/back.txt"},
    {"closeOutputFile twice", Operation::CloseTwice, L"{tmp}/closed.txt", L"", L"closed twice"},
};

// A file operation's outcome: "created" when it succeeds; else it is run again, asked to throw, and
// gives "code <n>" from what it throws. An operation that opens a stream must leave the caller's
// stream pointer null after a failure without a throw, and untouched after a throw.
template <typename Call> std::wstring fileOutcome(Call call, bool opensStream)
{
    // The address of this int serves as a recognisable mark that is neither null nor an open
    // stream. It is only ever compared, never used as a stream.
    int place = 0;
    FILE* const untouched = reinterpret_cast<FILE*>(&place);
    FILE* file = untouched;
    if (call(&file, false)) {
        if (opensStream) {
            // Success must have replaced the mark with a real stream; only then may it be closed.
            EXPECT_NE(file, nullptr);
            EXPECT_NE(file, untouched);
            Kestrelle::closeOutputFile(&file);
        }
        return L"created";
    }
    if (opensStream) {
        EXPECT_EQ(file, nullptr) << "a failure without a throw hands out a null stream";
    }
    // The first call has set the pointer to null, so the mark is put back to see whether the
    // throwing call leaves it alone. Running the operation again relies on the first failure
    // having changed nothing that alters the outcome.
    file = untouched;
    try {
        call(&file, true);
    } catch (const IOException& exception) {
        EXPECT_EQ(file, untouched) << "a throw leaves the caller's pointer as it was";
        // Building a fresh exception from the code alone must give the same text, so the code and
        // the text that were thrown belong together.
        EXPECT_EQ(exception.getMessageText(), IOException(exception.getMessageCode()).getMessageText());
        return L"code " + std::to_wstring(exception.getMessageCode());
    }
    // Matches no expected text in the table, so a failure that ignores the request to throw makes
    // its row fail.
    return L"false, and nothing thrown";
}

// Reduces every kind of operation to one text, which lets a single comparison serve the whole
// table. The path comes with the test folder already filled in; the two pure text operations use
// the row's own path instead, as they never touch the disk.
std::wstring outcomeOf(const EdgeCase& c, const std::wstring& path)
{
    switch (c.operation) {
    case Operation::MakePath: return Kestrelle::makePath(c.path, c.name);
    case Operation::SplitPath: {
        std::wstring joined;
        for (const std::wstring& part : Kestrelle::splitPath(c.path)) {
            // The bar goes in front of every part but the first: C:, data and x.vms give
            // "[C:|data|x.vms]".
            joined += (joined.empty() ? L"" : L"|") + part;
        }
        return L"[" + joined + L"]";
    }
    case Operation::CreateDirectory:
        // Creating a folder opens no stream, so the pointer is ignored and the false below turns
        // off the checks on it.
        return fileOutcome([&](FILE**, bool throwOnError) { return Kestrelle::createDirectory(path, throwOnError); },
                           false);
    case Operation::CreateFile:
    case Operation::ReplaceFile:
        return fileOutcome(
            [&](FILE** file, bool throwOnError) {
                return Kestrelle::createOutputFile(path, false, c.operation == Operation::ReplaceFile, file,
                                                   throwOnError);
            },
            true);
    case Operation::CloseTwice: {
        FILE* file = nullptr;
        if (!Kestrelle::createOutputFile(path, true, false, &file, false)) {
            return L"not opened";
        }
        Kestrelle::closeOutputFile(&file);
        EXPECT_EQ(file, nullptr);
        // The first close has set the pointer to null, so this one meets a null stream, and the
        // last call gets no pointer at all. Both must simply return.
        Kestrelle::closeOutputFile(&file);
        EXPECT_EQ(file, nullptr);
        Kestrelle::closeOutputFile(nullptr);
        return L"closed twice";
    }
    }
    return L"unknown operation";
}

}  // namespace

TEST_F(OutputFilesTest, EdgeCases)
{
    std::vector<std::string> notRun;
    for (const EdgeCase& c : edgeCases) {
        SCOPED_TRACE(c.what);
        // Declared before the working folder and so destroyed after it: at the end of a row the
        // current folder is restored first, then the ids. The next row starts from the test's own
        // user and folder again.
        std::optional<AsUnprivilegedUser> user;
        // The switch happens only for rows that ask for it. One that cannot be switched is counted
        // and passed over, since as root its expected refusal would not occur.
        if (c.unprivileged && !user.emplace().ready()) {
            notRun.push_back(c.what);
            continue;
        }
        std::optional<WorkingFolder> working;
        if (c.workingFolder != nullptr) {
            working.emplace(root() / c.workingFolder);
        }
        EXPECT_EQ(outcomeOf(c, at(c.path)), c.expected);
        if (c.made != nullptr) {
            EXPECT_TRUE(fs::exists(root() / c.made)) << c.made;
        }
        if (c.notMade != nullptr) {
            // symlink_status looks at the entry itself. Following links would report a dangling
            // link as missing although something had been made there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(root() / c.notMade))) << c.notMade;
        }
    }
    // Checked once after all rows, since several of them tried to create or replace this file and
    // were to be refused.
    EXPECT_EQ(contentOf("readonly"), "old content");
    if (!notRun.empty()) {
        // Skipping ends the test at once, so it has to come last; failures recorded by the rows
        // that did run still count.
        GTEST_SKIP() << notRun.size() << " cases need an unprivileged user, and switching to one failed";
    }
}

namespace {

// Every way a stream is written to, with lines long and short enough to end inside and across
// the stream's buffer.
void writeLines(FILE* file)
{
    std::fputs("first\nsecond\r\n\n", file);
    std::fprintf(file, "%d\n", 42);
    std::fputc('\n', file);
    std::string big;
    for (int i = 0; i < 5000; ++i) {
        // Lengths cycle through 0 to 6 characters plus the line end, so seven lines take 28 bytes
        // and all 5000 take 19995. The line ends thus fall at shifting offsets in a block larger
        // than the usual stdio buffer.
        big += std::string(static_cast<size_t>(i % 7), 'x') + "\n";
    }
    std::fwrite(big.data(), 1, big.size(), file);
    // No line end follows, so closing must not add one.
    std::fputs("tail", file);
}

// Puts a CR before every LF without looking at what precedes it: "second\r\n" becomes
// "second\r\r\n". The text mode is held to exactly that, so a CR already present is not merged.
std::string crLf(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

// The same bytes as writeLines sends, built as one string; a change to either function must be
// made in the other.
std::string writtenLines()
{
    std::string big;
    for (int i = 0; i < 5000; ++i) {
        big += std::string(static_cast<size_t>(i % 7), 'x') + "\n";
    }
    return "first\nsecond\r\n\n42\n\n" + big + "tail";
}

}  // namespace

TEST_F(OutputFilesTest, TextFilesEndEveryLineWithCrLfAndBinaryFilesKeepTheirBytes)
{
    // Both modes get identical writes, so the line ends are the only permitted difference between
    // the two files.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string name = binary ? "data.bin" : "data.txt";
        FILE* file = nullptr;
        ASSERT_TRUE(Kestrelle::createOutputFile(at(L"{tmp}/") + std::wstring(name.begin(), name.end()), binary, false,
                                                &file, true));
        writeLines(file);
        // Asked before closing, which takes the stream away. The flag stays set once a write has
        // failed, so one check covers all writes so far; the comparison after the close covers
        // what was still buffered.
        EXPECT_EQ(std::ferror(file), 0);
        Kestrelle::closeOutputFile(&file);
        EXPECT_EQ(contentOf(name), binary ? writtenLines() : crLf(writtenLines()));
    }
}

TEST_F(OutputFilesTest, ReplacesAFileOnlyWhenAsked)
{
    FILE* file = nullptr;
    EXPECT_FALSE(Kestrelle::createOutputFile(at(L"{tmp}/file"), true, false, &file, false));
    EXPECT_EQ(contentOf("file"), "old content");

    // Opened in text mode, hence the CR in the result. The new 5 bytes are fewer than the 11 old
    // ones, so a file that was not emptied first would show a remainder.
    ASSERT_TRUE(Kestrelle::createOutputFile(at(L"{tmp}/file"), false, true, &file, false));
    std::fputs("new\n", file);
    Kestrelle::closeOutputFile(&file);
    EXPECT_EQ(contentOf("file"), "new\r\n");
}

// A caller without a place for the stream would leave an open file behind: nothing is made.
TEST_F(OutputFilesTest, WithoutAPlaceForTheStreamNothingIsMade)
{
    EXPECT_FALSE(Kestrelle::createOutputFile(at(L"{tmp}/x.txt"), true, false, nullptr, false));
    try {
        Kestrelle::createOutputFile(at(L"{tmp}/x.txt"), true, false, nullptr, true);
        ADD_FAILURE() << "nothing thrown";
    } catch (const IOException& exception) {
        EXPECT_EQ(exception.getMessageCode(), IOException::CannotCreate);
    }
    // Looks after both calls, so neither the one returning false nor the one throwing may have
    // left a file.
    EXPECT_FALSE(fs::exists(root() / "x.txt"));
}

TEST_F(OutputFilesTest, NamesReachTheSystemAsUtf8)
{
    const std::wstring folder = at(L"{tmp}/Gr\u00FC\u00DFe \u20AC");
    // The literal is split because a hex escape takes in all hex digits that follow it: written
    // together, the "e" after \x9F would become part of the number. The tables further down split
    // theirs for the same reason.
    const std::string nativeFolder = m_folder.file("Gr\xC3\xBC\xC3\x9F"
                                                   "e \xE2\x82\xAC");
    // Asked before creating too, so the true answer afterwards is known to come from the new
    // folder.
    EXPECT_FALSE(Kestrelle::directoryExists(folder));
    ASSERT_TRUE(Kestrelle::createDirectory(folder, true));
    EXPECT_TRUE(fs::is_directory(nativeFolder));
    EXPECT_TRUE(Kestrelle::directoryExists(folder));

    FILE* file = nullptr;
    ASSERT_TRUE(Kestrelle::createOutputFile(folder + L"/\u65E5\u672C.vms", true, false, &file, true));
    Kestrelle::closeOutputFile(&file);
    // Listed by raw bytes rather than through the functions under test: U+65E5 must arrive as E6
    // 97 A5 and U+672C as E6 9C AC. The list also shows that nothing else was created.
    EXPECT_EQ(namesIn(nativeFolder), std::vector<std::string>{"\xE6\x97\xA5\xE6\x9C\xAC.vms"});
}

TEST_F(OutputFilesTest, DirectoryExistsOnlyForFolders)
{
    EXPECT_TRUE(Kestrelle::directoryExists(at(L"{tmp}/dir")));
    EXPECT_TRUE(Kestrelle::directoryExists(at(L"{tmp}\\dir\\")));
    EXPECT_FALSE(Kestrelle::directoryExists(at(L"{tmp}/file")));
    EXPECT_FALSE(Kestrelle::directoryExists(at(L"{tmp}/dangling")));
    EXPECT_FALSE(Kestrelle::directoryExists(at(L"{tmp}/missing")));
    // The s suffix keeps the zero in the string. Cut off at the zero, the path would name "dir",
    // which exists, and the answer would wrongly be true.
    EXPECT_FALSE(Kestrelle::directoryExists(at(L"{tmp}/dir\0"s)));
    // Taken literally: no environment variable is expanded, no pattern matched.
    EXPECT_FALSE(Kestrelle::directoryExists(L"%HOME%"));
    EXPECT_FALSE(Kestrelle::directoryExists(at(L"{tmp}/d?r")));
}

// Names that come from result files (bricklet names, sample names) and reach makePath: each stays
// one file or folder directly in the target folder.
TEST_F(OutputFilesTest, NamesFromResultFilesStayOneEntryInTheTargetFolder)
{
    // Slashes, backslashes and colons each become one underscore, so "C:\\x" turns into "C__x".
    // Dots are replaced only where the whole name is "." or "..": "../../x" keeps its dots
    // because, without separators, they no longer lead anywhere.
    const struct {
        std::wstring name;
        std::string entry;
    } names[] = {
        {L"../../x", ".._.._x"},
        {L"a/b", "a_b"},
        {L"a\\b", "a_b"},
        {L"..", "__"},
        {L".", "_"},
        {L"/etc/passwd", "_etc_passwd"},
        {L"C:\\x", "C__x"},
        {L"%HOME%", "%HOME%"},
        {L"a.txt", "a.txt"},
        {L"B--2_7-Z", "B--2_7-Z"},
    };
    const fs::path target = root() / "dir";
    for (const auto& n : names) {
        SCOPED_TRACE(std::string(n.name.begin(), n.name.end()));
        const std::wstring path = Kestrelle::makePath(target.wstring(), n.name);
        EXPECT_EQ(path, target.wstring() + L"/" + std::wstring(n.entry.begin(), n.entry.end()));

        FILE* file = nullptr;
        // The same path is used first for a file and then for a folder, as makePath's result must
        // hold for both.
        ASSERT_TRUE(Kestrelle::createOutputFile(path, false, false, &file, true));
        Kestrelle::closeOutputFile(&file);
        EXPECT_EQ(namesIn(target), std::vector<std::string>{n.entry});
        // Without this the folder could not take the same name, and the next listing would show
        // more than one entry.
        fs::remove(target / n.entry);

        ASSERT_TRUE(Kestrelle::createDirectory(path, true));
        EXPECT_EQ(namesIn(target), std::vector<std::string>{n.entry});
        EXPECT_TRUE(fs::is_directory(target / n.entry));
        fs::remove(target / n.entry);
    }
    // A name that had climbed out of the target folder would show up as an extra entry here; the
    // second check does the same for the folder the dangling link points into.
    EXPECT_EQ(namesIn(root()),
              (std::vector<std::string>{"dangling", "dir", "file", "lockedDir", "outside", "readonly"}));
    EXPECT_TRUE(namesIn(root() / "outside").empty());
}

TEST(OutputTextTest, AnsiIsWindows1252AndTheWayBackIsUtf8)
{
    const struct {
        std::wstring wide;
        std::string ansi;
    } toAnsi[] = {
        {L"", ""},
        {L"plain ASCII 1.5", "plain ASCII 1.5"},
        {L"Gr\u00FC\u00DFe \u20AC \u2122",
         "Gr\xFC\xDF"
         "e \x80 \x99"},
        {L"\u65E5\u672C \U0001F600", "?? ?"},
        {L"a\0b"s, "a\0b"s},
    };
    for (const auto& c : toAnsi) {
        EXPECT_EQ(Kestrelle::unicodeToAnsi(c.wide), c.ansi);
    }

    const struct {
        std::string utf8;
        std::wstring wide;
    } fromUtf8[] = {
        {"", L""},
        {"plain ASCII 1.5", L"plain ASCII 1.5"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         L"Gr\u00FC\u00DFe \u20AC"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        // Windows-1252 bytes are no UTF-8: only ASCII makes the round trip.
        {"Gr\xFC\xDF"
         "e",
         L"Gr\uFFFD\uFFFDe"},
        {"a\0b"s, L"a\0b"s},
    };
    // Despite its name the function reads UTF-8. Bytes FC and DF form no valid sequence, so each
    // turns into U+FFFD, while the "e" after them survives.
    for (const auto& c : fromUtf8) {
        EXPECT_EQ(Kestrelle::ansiToUnicode(c.utf8), c.wide);
    }
}

// Data inside any file of a chain are named after the chain's first file, by run and scan cycle; a
// data file of its own, or a file of another chain, names its export itself.
TEST(ExportNameSourceTest, LaterFilesOfAChainNameTheirDataAsTheFirstFile)
{
    // Chain membership is read from the path alone; none of these files has to exist.
    const std::wstring parent = L"/data/Sample_0001.zelb";
    // The rows fix the rule: the parent must end in _0001.zelb, and the data file must have the
    // same text before the number, at least four digits and the same ending. So _0002 and _12345
    // take the parent's name, while _002 and _00a2 keep their own. Folder and ending must match as
    // well, and an empty data file gives an empty source.
    const struct {
        std::wstring dataFile, parentFile, source;
    } cases[] = {
        {parent, parent, parent},
        {L"/data/Sample_0002.zelb", parent, parent},
        {L"/data/Sample_9999.zelb", parent, parent},
        {L"/data/Sample_12345.zelb", parent, parent},
        {L"C:\\data\\Sample_0003.zelb", L"C:\\data\\Sample_0001.zelb", L"C:\\data\\Sample_0001.zelb"},
        // Data files of their own and files of other chains or folders.
        {L"/data/Sample--3_1.Z_zelb", parent, L"/data/Sample--3_1.Z_zelb"},
        {L"/data/Sample_0002.part.zelb", parent, L"/data/Sample_0002.part.zelb"},
        {L"/data/Sample_002.zelb", parent, L"/data/Sample_002.zelb"},
        {L"/data/Sample_00a2.zelb", parent, L"/data/Sample_00a2.zelb"},
        {L"/data/Other_0002.zelb", parent, L"/data/Other_0002.zelb"},
        {L"/elsewhere/Sample_0002.zelb", parent, L"/elsewhere/Sample_0002.zelb"},
        {L"/data/Sample_0002.zelc", parent, L"/data/Sample_0002.zelc"},
        {L"", parent, L""},
        // A parent that is no first chain file keeps every data file's own name.
        {L"/data/Sample_0003.zelb", L"/data/Sample_0002.zelb", L"/data/Sample_0003.zelb"},
        {L"/data/x_0002", L"/data/x_0001", L"/data/x_0002"},
        {L"/data/a.zelb", L"/data/b.zelb", L"/data/a.zelb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kestrelle::getExportNameSource(c.dataFile, c.parentFile), c.source)
            << std::string(c.dataFile.begin(), c.dataFile.end());
    }
}
