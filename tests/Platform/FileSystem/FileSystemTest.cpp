/*
 * Exercises the file functions against a real scratch folder that the fixture makes before each
 * test and deletes after it. Tests prepare files through narrow paths and plain system calls, call
 * the function under test with the wide form of the same path, and check the outcome on disk as
 * well as the returned value. Where a refusal or a missing kernel feature is needed, the calls run
 * in a child process, which reports its number of failed checks as exit status. Process-wide
 * settings such as the umask, the locale and the working directory are put back by the test that
 * changes them.
 */
#include "Platform/FileSystem/FileSystem.h"

#include "Support/ScopedVariable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Widens byte by byte, which is right for ASCII only: the two UTF-8 bytes of one letter would
// become two characters. Names beyond ASCII are therefore written out as wide literals in the
// tests.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// A scratch folder, removed with everything in it afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/platform-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        // The mode is reset before the command runs, since rm needs write and search permission on
        // the folder to empty it.
        const std::string command = "rm -rf '" + m_root + "'";
        ::chmod(m_root.c_str(), 0700);
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string path(const std::string& name) const { return m_root + "/" + name; }
    std::wstring wpath(const std::string& name) const { return wide(path(name)); }
    void write(const std::string& name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void setTimes(const std::string& name, time_t modified, time_t accessed) const
    {
        // utimensat expects the access time first and the modification time second, the reverse of
        // this method's parameters.
        const timespec times[2] = {{accessed, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
    }
    // Collects what searchDirectory returns until it sets the handle back to null. The closing
    // value is kept in the result, so an expected list ends in "." after a listing, or is just "-"
    // when nothing was found.
    std::vector<std::wstring> list(const std::wstring& pattern, const std::string& folder = "") const
    {
        std::vector<std::wstring> names;
        void* handle = nullptr;
        do {
            // The handle carries the position from call to call: null starts a search, and the
            // same variable must be passed again to continue it. The limit of 1000 names ends the
            // loop if the handle is never cleared.
            names.push_back(searchDirectory(wide(folder.empty() ? m_root : folder), pattern, &handle));
        } while (handle != nullptr && names.size() < 1000);
        return names;
    }
    // Root passes permission checks regardless of mode bits, so tests of refused access have to
    // switch to another user when this is true.
    static bool isRoot() { return ::geteuid() == 0; }

    std::string m_root;
};

}  // namespace

TEST_F(FileSystemTest, ObjectFacts)
{
    write("data.zelb", "12345");
    ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("missing-target", path("dangling").c_str()), 0);
    // The dangling link counts as existing although its target does not, and its size is 0, not
    // the 14 characters of "missing-target" that lstat would report for the link itself.
    const struct {
        std::string name;
        bool exists, directory;
        int64_t size;
    } cases[] = {
        {"data.zelb", true, false, 5},  {"sub", true, true, 0},         {"sub/", true, true, 0},
        {"missing", false, false, 0},   {"DATA.ZELB", false, false, 0},  // exact names keep their case
        {"*.ZELB", true, false, 5},  // patterns do not
        {"d?ta.*", true, false, 5},     {"*.txt", false, false, 0},     {"dangling", true, false, 0},
        {"missing/*", false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doesObjectExist(wpath(c.name)), c.exists) << c.name;
        EXPECT_EQ(isObjectDirectory(wpath(c.name)), c.directory) << c.name;
        EXPECT_EQ(getObjectSize(wpath(c.name)), c.size) << c.name;
        EXPECT_FALSE(isObjectBusy(wpath(c.name)));
        // All in one call, as the single calls give them.
        int64_t size = -1;
        // Both outputs start at -1 so that a call that leaves them alone is noticed: for a missing
        // name the size must come back as 0.
        tm modified{};
        modified.tm_year = -1;
        EXPECT_EQ(getObjectSizeAndModificationTime(wpath(c.name), size, modified), c.exists) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        const tm single = getObjectModificationTime(wpath(c.name));
        EXPECT_EQ(std::mktime(&modified), std::mktime(const_cast<tm*>(&single))) << c.name;
    }
    EXPECT_FALSE(doesObjectExist(L""));
    EXPECT_TRUE(doesObjectExist(L"/"));

    // Sizes beyond 32 bits.
    const int fd = ::open(path("big").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data. Cut to 32 bits, 5000000000 would read as
    // 705032704. Where the file system refuses such a length, the check is left out.
    const bool sparse = ::ftruncate(fd, 5000000000LL) == 0;
    ::close(fd);
    if (sparse) {
        EXPECT_EQ(getObjectSize(wpath("big")), 5000000000LL);
    }
}

TEST_F(FileSystemTest, AbsolutePaths)
{
    // A drive letter does not make a path absolute here; a leading slash does, and the empty path
    // is relative.
    const struct {
        const wchar_t* path;
        bool absolute;
    } cases[] = {{L"/x", true}, {L"/", true}, {L"x/y", false}, {L"./x", false}, {L"", false}, {L"C:\\x", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isAbsoluteObjectPath(c.path), c.absolute);
    }
}

TEST_F(FileSystemTest, TimesAreTrueLocalTimes)
{
    write("file", "x");
    const time_t noonUtc = 1719835200;  // 2024-07-01 12:00:00 UTC
    // The access time lies one hour after the modification time, so a function that returns the
    // wrong one of the two is caught.
    setTimes("file", noonUtc, noonUtc + 3600);
    // In a POSIX zone string the sign counts westward: XST-1 is one hour ahead of UTC and turns 12
    // into 13, YST+5 is five behind and gives 7. The last zone has summer time from the last
    // Sunday of March to the last Sunday of October, so in July it is two hours ahead, 14.
    const struct {
        const char* zone;
        int hour;
    } cases[] = {{"UTC0", 12}, {"XST-1", 13}, {"YST+5", 7}, {"CET-1CEST,M3.5.0,M10.5.0/3", 14}};
    for (const auto& c : cases) {
        ScopedVariable zone("TZ", c.zone);
        // The seconds do not depend on the zone: they compare with currentTime().
        EXPECT_EQ(getObjectModificationTime2(wpath("file")), static_cast<double>(noonUtc)) << c.zone;
        EXPECT_EQ(getObjectLastAccessTime2(wpath("file")), static_cast<double>(noonUtc + 3600)) << c.zone;
        const tm modified = getObjectModificationTime(wpath("file"));
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 6 mean July 2024.
        EXPECT_EQ(modified.tm_year, 124);
        EXPECT_EQ(modified.tm_mon, 6);
        EXPECT_EQ(modified.tm_mday, 1);
        EXPECT_EQ(modified.tm_hour, c.hour) << c.zone;
        EXPECT_EQ(modified.tm_min, 0);
        EXPECT_EQ(getObjectLastAccessTime(wpath("file")).tm_hour, (c.hour + 1) % 24) << c.zone;
        int64_t size = 0;
        tm both{};
        ASSERT_TRUE(getObjectSizeAndModificationTime(wpath("file"), size, both));
        EXPECT_EQ(both.tm_hour, c.hour) << c.zone;
        EXPECT_EQ(both.tm_mday, 1);
    }
    // Birth time where the file system keeps one, else the modification time; never in the future.
    // The future is told by the fine clock: the file system may stamp a new file from it, while time()
    // reads a coarse one that can lag behind it by a tick, into the second before.
    const double created = getObjectCreationTime2(wpath("file"));
    EXPECT_GT(created, 0.0);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    EXPECT_LE(created, static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
    // A missing file has no error code here: the seconds are 0.0 and the year field of the
    // broken-down time is 0.
    EXPECT_EQ(getObjectModificationTime2(wpath("missing")), 0.0);
    EXPECT_EQ(getObjectCreationTime(wpath("missing")).tm_year, 0);
}

TEST_F(FileSystemTest, CreatedFilesHaveTheUsersPermissions)
{
    // The expected modes depend on the mask, so it is fixed: 022 takes the write bit from group
    // and others, which turns 0666 into 0644.
    const mode_t oldMask = ::umask(022);
    // The last row casts the number 17 to the enumeration and expects the same mode as
    // SysAllUsers.
    const struct {
        int right;
        mode_t mode;
    } cases[] = {{SysAllUsers, 0644},      {SysCreatorOwner, 0600},   {SysCreatorGroup, 0640},
                 {SysPrincipalSelf, 0600}, {SysAdministrators, 0600}, {17, 0644}};
    for (const auto& c : cases) {
        const std::string name = "created" + std::to_string(c.right);
        ASSERT_TRUE(createFile(wpath(name), static_cast<SysObjectAccessRight>(c.right), "data", 4));
        struct stat info;
        ASSERT_EQ(::stat(path(name).c_str(), &info), 0);
        // The mask 07777 also covers the set-user, set-group and sticky bits, which must therefore
        // be clear.
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.right;
        EXPECT_EQ(read(name), "data");
    }
    ::umask(oldMask);

    // An existing file is replaced; no data gives an empty file.
    ASSERT_TRUE(createFile(wpath("created0"), SysAllUsers, nullptr, 99));
    // The length of 99 passed with the null pointer must not be used; nothing may be read through
    // it.
    EXPECT_EQ(read("created0"), "");
    EXPECT_FALSE(createFile(wpath("missing/file"), SysAllUsers, "x", 1));
    // A write that cannot complete is a failure, not a success.
    if (::access("/dev/full", W_OK) == 0) {
        // The device can be opened, but writes to it fail with ENOSPC. With buffered output that
        // may show only at the flush or close, so those results count too.
        EXPECT_FALSE(createFile(L"/dev/full", SysAllUsers, "data", 4));
    }
}

TEST_F(FileSystemTest, DirectoryCreation)
{
    int code = -7;
    // An address that is not null and must not be dereferenced: the check below proves that the
    // call itself stores null when it has no message.
    char* message = reinterpret_cast<char*>(1);
    EXPECT_EQ(createDirectory(wpath("new"), code, &message), SysDirectoryCreated);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(code, -7);  // untouched on success
    EXPECT_TRUE(isObjectDirectory(wpath("new")));

    // An existing folder is a result of its own, not a failure: the code is set to 0 and the
    // message is the system's text for error 0.
    EXPECT_EQ(createDirectory(wpath("new"), code, &message), SysDirectoryExisted);
    EXPECT_EQ(code, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "Success");
    // The message is an array that belongs to the caller, to be released with delete[] after each
    // call that returns one.
    delete[] message;

    EXPECT_EQ(createDirectory(wpath("no/parent"), code, &message), SysDirectoryFailed);
    EXPECT_EQ(code, ENOENT);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "No such file or directory");
    delete[] message;

    // Null is accepted for the message when the caller does not want the text.
    EXPECT_EQ(createDirectory(wpath("no/parent"), code, nullptr), SysDirectoryFailed);
}

TEST_F(FileSystemTest, RemoveMoveAndCopyResults)
{
    write("a", "alpha");
    write("b", "beta");
    // A time far in the past shows that the copy takes over the modification time; a newly written
    // file would carry the present one.
    setTimes("a", 1000000000, 1000000000);
    ASSERT_EQ(::mkdir(path("dir").c_str(), 0755), 0);

    // The results tested here and under refused access are 0 for done, 2 for a missing source, 13
    // for denied access and -1 for other failures; 2 and 13 equal ENOENT and EACCES on Linux.
    EXPECT_EQ(copyObject(wpath("a"), wpath("b")), -1);  // never replaces
    EXPECT_EQ(read("b"), "beta");
    EXPECT_EQ(copyObject(wpath("a"), wpath("c")), 0);
    EXPECT_EQ(read("c"), "alpha");
    EXPECT_EQ(getObjectModificationTime2(wpath("c")), 1000000000.0);
    EXPECT_EQ(copyObject(wpath("missing"), wpath("d")), 2);
    EXPECT_FALSE(doesObjectExist(wpath("d")));
    // A folder as source is refused before anything appears under the target name.
    EXPECT_EQ(copyObject(wpath("dir"), wpath("d")), -1);
    EXPECT_FALSE(doesObjectExist(wpath("d")));

    EXPECT_EQ(moveObject(wpath("a"), wpath("b")), -1);  // never replaces
    EXPECT_EQ(read("a"), "alpha");
    EXPECT_EQ(read("b"), "beta");
    EXPECT_EQ(moveObject(wpath("a"), wpath("dir/a")), 0);
    EXPECT_FALSE(doesObjectExist(wpath("a")));
    EXPECT_EQ(read("dir/a"), "alpha");
    EXPECT_EQ(moveObject(wpath("missing"), wpath("e")), 2);
    EXPECT_EQ(moveObject(wpath("dir"), wpath("moved")), 0);  // folders move too
    EXPECT_TRUE(isObjectDirectory(wpath("moved")));

    EXPECT_EQ(removeObject(wpath("c")), 0);
    EXPECT_FALSE(doesObjectExist(wpath("c")));
    EXPECT_EQ(removeObject(wpath("c")), 2);
    EXPECT_EQ(removeObject(wpath("moved")), -1);  // folders are not removed
}

// Runs `body` in a child process whose renames without replacing fail with EINVAL and whose hard
// links fail with `linkError` (0: links work), as on volumes that know neither; the child's exit
// status is the number of failed checks (126 when the filter could not be set up).
int runWithoutLinks(int linkError, const std::function<int()>& body)
{
    // A system-call filter cannot be taken off again, so it is installed in a child and the test
    // process keeps its links and renames. The child leaves through _exit, which runs no exit
    // handlers and does not write out the stream buffers inherited from the parent a second time.
    const pid_t child = ::fork();
    if (child == 0) {
        // The lower 16 bits of the filter's return value carry the errno that the refused call
        // reports.
        const auto refuse = [](int error) {
            return SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA);
        };
        // The two jump numbers tell how many instructions to skip on a match and otherwise.
        // renameat2 falls into the EINVAL return; link skips one instruction and linkat none, so
        // both reach the return for linkError; other calls, plain rename among them, end at the
        // final allow.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, refuse(EINVAL)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_link, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_linkat, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, linkError == 0 ? SECCOMP_RET_ALLOW : refuse(linkError)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        // Without the no-new-privileges flag the kernel refuses a filter from an unprivileged
        // process, so the flag has to be set first.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
            ::_exit(126);
        }
        ::_exit(body());
    }
    // A failed fork or wait, or a child ended by a signal, gives -1, which no exit status can
    // equal, so callers that expect 0 fail as well.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(FileSystemTest, MovesOntoVolumesWithoutHardLinks)
{
    // Both error codes are tried because file systems without hard links differ in which of them
    // they report.
    for (const int linkError : {EPERM, EOPNOTSUPP}) {
        SCOPED_TRACE(linkError);
        write("a", "alpha");
        write("b", "beta");
        // 0640 differs from the usual 0644 of a new file, so the check of the mode shows that the
        // move kept the permissions.
        ASSERT_EQ(::chmod(path("a").c_str(), 0640), 0);
        // Failed expectations recorded in the child would be lost with its memory, so the checks
        // are added up and returned as its exit status.
        const int failed = runWithoutLinks(linkError, [&] {
            int failures = 0;
            failures += moveObject(wpath("a"), wpath("b")) != -1;  // still never replaces
            failures += read("a") != "alpha" || read("b") != "beta";
            failures += moveObject(wpath("a"), wpath("c")) != 0;
            failures += doesObjectExist(wpath("a")) || read("c") != "alpha";
            return failures;
        });
        if (failed == 126) {
            GTEST_SKIP() << "no system-call filter in this environment";
        }
        EXPECT_EQ(failed, 0);
        struct stat info { };
        ASSERT_EQ(::stat(path("c").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        // The next pass writes its own files and needs the name c to be free again, because a move
        // does not replace a target.
        ASSERT_EQ(::unlink(path("b").c_str()), 0);
        ASSERT_EQ(::unlink(path("c").c_str()), 0);
    }
}

TEST_F(FileSystemTest, FailedMoveThroughAHardLinkLeavesNoSecondName)
{
    // The source's folder refuses the removal of the source once its hard link is made.
    ASSERT_EQ(::chmod(m_root.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(path("fixed").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(path("open").c_str(), 0755), 0);
    write("fixed/a", "alpha");
    if (isRoot()) {
        // The file goes to the unprivileged user because Linux can refuse hard links to files of
        // others. The folder "fixed" stays with root, so that user can link the file into "open"
        // but cannot remove it from "fixed".
        ASSERT_EQ(::chown(path("fixed/a").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(path("open").c_str(), 65534, 65534), 0);
    } else {
        // Without its write bit the folder refuses the removal of entries, even to its owner. The
        // mode is set back after the child has ended, so that the clean-up can empty the folder.
        ASSERT_EQ(::chmod(path("fixed").c_str(), 0555), 0);
    }
    const int failed = runWithoutLinks(0, [&] {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        // A failed switch returns 100 and so fails the test.
        if (isRoot() && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 100;
        }
        int failures = 0;
        // The link succeeds and the removal of the source fails, so the move must report 13, keep
        // the source and take back the new name.
        failures += moveObject(wpath("fixed/a"), wpath("open/a")) != 13;
        failures += read("fixed/a") != "alpha";
        failures += doesObjectExist(wpath("open/a"));
        return failures;
    });
    ::chmod(path("fixed").c_str(), 0755);
    if (failed == 126) {
        GTEST_SKIP() << "no system-call filter in this environment";
    }
    EXPECT_EQ(failed, 0);
}

TEST_F(FileSystemTest, RefusedAccess)
{
    write("readable", "x");
    write("locked", "x");
    ASSERT_EQ(::chmod(path("locked").c_str(), 0), 0);
    ASSERT_EQ(::mkdir(path("closed").c_str(), 0755), 0);
    write("closed/a", "alpha");
    // 0555 still lets the folder be listed and entered, but no entry can be made or removed in it.
    ASSERT_EQ(::chmod(path("closed").c_str(), 0555), 0);
    // mkdtemp makes the folder with mode 0700, which would stop the other user before the paths
    // under test are reached.
    ASSERT_EQ(::chmod(m_root.c_str(), 0755), 0);

    EXPECT_TRUE(checkObjectAccess(wpath("readable"), SysReadAccess));
    EXPECT_FALSE(checkObjectAccess(wpath("missing"), SysReadAccess));
    EXPECT_FALSE(checkObjectAccess(L"", SysReadAccess));

    // Every check of refused access, counted as failures; run as an ordinary user.
    const auto refusals = [this] {
        // A bool adds 0 or 1: checks that must be refused are added as they are, and those that
        // must be granted are negated.
        int failures = 0;
        failures += removeObject(wpath("closed/a")) != 13;
        failures += moveObject(wpath("closed/a"), wpath("closed/b")) != 13;
        failures += copyObject(wpath("readable"), wpath("closed/g")) != 13;
        failures += copyObject(wpath("locked"), wpath("closed/h")) != 13;
        failures += checkObjectAccess(wpath("locked"), SysReadAccess);
        failures += checkObjectAccess(wpath("locked"), SysWriteAccess);
        failures += checkObjectAccess(wpath("closed"), SysWriteAccess);
        failures += !checkObjectAccess(wpath("closed"), SysReadAccess);
        failures += !checkObjectAccess(wpath("readable"), SysReadAccess);
        failures += checkObjectAccess(wpath("readable"), SysWriteAccess);
        return failures;
    };
    if (isRoot()) {
        // The statement runs in a child process, because the change of user cannot be undone and
        // would affect the tests that follow. Its exit status is the number of failures, so 0
        // passes.
        EXPECT_EXIT(
            {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                    std::_Exit(100);
                }
                std::_Exit(refusals());
            },
            ::testing::ExitedWithCode(0), "");
    } else {
        // An owner who is not root could write to the file, while the last check expects write
        // access to be refused.
        ASSERT_EQ(::chmod(path("readable").c_str(), 0444), 0);
        EXPECT_EQ(refusals(), 0);
    }
    ::chmod(path("closed").c_str(), 0755);
}

TEST_F(FileSystemTest, DirectoryListing)
{
    ASSERT_EQ(::mkdir(path("empty").c_str(), 0755), 0);
    // The first two names are the folder's own entries; the third value is the closing mark.
    EXPECT_EQ(list(L"", path("empty")), (std::vector<std::wstring>{L".", L"..", L"."}));
    EXPECT_EQ(list(L"*.*", path("empty")), (std::vector<std::wstring>{L".", L"..", L"."}));

    // Also a name beyond ASCII, and one whose brackets differ from another's only in the bit that
    // tells the case of a letter.
    // A name that is a pattern's plain end, and one a character shorter than it.
    for (const char* name : {"b_0002.zelb", "A_0001.ZELB", "a_0001.zelb.bak", "noext", "c--d.Izelb", "x[1].txt",
                             "x{1}.txt", "gr\xC3\xBCn_0001.zelb", "_0001.zelb", "0001.zelb"}) {
        write(name, "");
    }
    // Names come in the order of their upper-case forms: '_' (0x5F) follows 'Z' (0x5A), so
    // "_0001.zelb" is last, where lower case would put it before 'a' (0x61). A star also matches
    // nothing, a question mark stands for one character, brackets are plain characters, and "*.*"
    // includes names without a dot.
    const struct {
        const wchar_t* pattern;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"*.zelb", {L"0001.zelb", L"A_0001.ZELB", L"b_0002.zelb", L"gr\u00FCn_0001.zelb", L"_0001.zelb", L"."}},
        {L"*_0001.zelb", {L"A_0001.ZELB", L"gr\u00FCn_0001.zelb", L"_0001.zelb", L"."}},
        {L"*N_0001.ZELB", {L"gr\u00FCn_0001.zelb", L"."}},
        {L"*_????.zelb", {L"A_0001.ZELB", L"b_0002.zelb", L"gr\u00FCn_0001.zelb", L"_0001.zelb", L"."}},
        {L"*--*.*zelb", {L"c--d.Izelb", L"."}},
        {L"*.*",
         {L".", L"..", L"0001.zelb", L"A_0001.ZELB", L"a_0001.zelb.bak", L"b_0002.zelb", L"c--d.Izelb", L"empty",
          L"gr\u00FCn_0001.zelb", L"noext", L"x[1].txt", L"x{1}.txt", L"_0001.zelb", L"."}},
        {L"x[1]*", {L"x[1].txt", L"."}},
        {L"X{1}.TXT", {L"x{1}.txt", L"."}},
        {L"NOEXT", {L"noext", L"."}},
        {L"*.none", {L"-"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list(c.pattern), c.names);
        // The early answer agrees with the whole listing.
        EXPECT_EQ(hasMatchingName(wide(m_root), c.pattern), c.names != std::vector<std::wstring>{L"-"}) << c.pattern;
    }
    EXPECT_EQ(list(L"*", path("missing")), (std::vector<std::wstring>{L"-"}));
    EXPECT_FALSE(hasMatchingName(wide(path("missing")), L"*"));
    EXPECT_FALSE(hasMatchingName(wide(path("empty")), L"*.zelb"));
    EXPECT_TRUE(hasMatchingName(wide(path("empty")), L""));
    // Without a place to keep the handle no search can be continued, so the answer is the one for
    // no match.
    EXPECT_EQ(searchDirectory(wide(m_root), L"*", nullptr), L"-");

    // Letters beyond ASCII match in either case also where the process runs in the "C" locale, as a
    // program started without LANG does.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(list(L"GR\u00DCN_0001.ZELB"), (std::vector<std::wstring>{L"gr\u00FCn_0001.zelb", L"."}));
    EXPECT_EQ(list(L"*\u00DCN_????.zelb"), (std::vector<std::wstring>{L"gr\u00FCn_0001.zelb", L"."}));
    EXPECT_TRUE(doesObjectExist(wide(m_root) + L"/GR\u00DCN_*"));
    std::setlocale(LC_CTYPE, locale.c_str());
}

TEST_F(FileSystemTest, AdaptedNamesAreSingleFileNames)
{
    // Forbidden characters are replaced one for one, so nine of them give nine underscores. Dots
    // are replaced when the name is nothing but "." or "..". A reserved device name gets "_1"
    // before its first dot, in either case of letters: "Com1.tar.gz" becomes "Com1_1.tar.gz",
    // while "console" merely begins like one and stays.
    const struct {
        const wchar_t* name;
        const wchar_t* adapted;
    } cases[] = {
        {L"a:b:c", L"a_b_c"},
        {L"../../etc/passwd", L".._.._etc_passwd"},
        {L"<>:\"/\\|?*", L"_________"},
        {L"..", L"__"},
        {L".", L"_"},
        {L"con.txt", L"con_1.txt"},
        {L"Com1.tar.gz", L"Com1_1.tar.gz"},
        {L"nul", L"nul_1"},
        {L"LPT7", L"LPT7_1"},
        {L"LPT8.txt", L"LPT8.txt"},
        {L"console", L"console"},
        {L"", L""},
        {L"Sample \u00C4rger 1", L"Sample \u00C4rger 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adaptFileName(c.name), c.adapted);
    }
}

TEST_F(FileSystemTest, WorkingDirectoryAndVolume)
{
    const std::wstring before = getCurrentWorkingDirectory();
    ASSERT_TRUE(changeWorkingDirectory(wide(m_root)));
    // The system reports the working directory with links resolved, so the expected path is
    // resolved too, in case the temporary folder is reached through a link. realpath allocates the
    // result, which has to be freed.
    char* real = ::realpath(m_root.c_str(), nullptr);
    EXPECT_EQ(getCurrentWorkingDirectory(), wide(real));
    std::free(real);
    EXPECT_FALSE(changeWorkingDirectory(wpath("missing")));
    ASSERT_TRUE(changeWorkingDirectory(before));

    int64_t total = -1, available = -1;
    getFileSystemSize(wide(m_root), total, available);
    EXPECT_GT(total, 0);
    EXPECT_GE(total, available);
    EXPECT_GE(available, 0);
    // The totals from the call before are still in the variables, so the zeros show that a failed
    // query overwrites them.
    getFileSystemSize(wpath("missing"), total, available);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(available, 0);
}

TEST_F(FileSystemTest, LogFilesRefuseASecondWriter)
{
    std::wstring name = wpath("log.txt");
    // The flag chooses between emptying an existing file (true) and appending to it (false).
    FILE* first = pwfscreate(&name[0], true);
    ASSERT_NE(first, nullptr);
    std::fputs("first\r\n", first);
    std::fflush(first);

    // A second writer is refused and truncates nothing.
    EXPECT_EQ(pwfscreate(&name[0], true), nullptr);
    EXPECT_EQ(pwfscreate(&name[0], false), nullptr);
    // Reading stays possible while the writer is open. The flush above is needed for the text to
    // be in the file by now.
    EXPECT_EQ(read("log.txt"), "first\r\n");
    std::fclose(first);

    // Closing the first stream gives up its claim, so the same name can be opened for writing
    // again.
    FILE* append = pwfscreate(&name[0], false);
    ASSERT_NE(append, nullptr);
    std::fputs("second\r\n", append);
    std::fclose(append);
    EXPECT_EQ(read("log.txt"), "first\r\nsecond\r\n");

    FILE* truncate = pwfscreate(&name[0], true);
    ASSERT_NE(truncate, nullptr);
    std::fclose(truncate);
    EXPECT_EQ(read("log.txt"), "");

    std::wstring missingFolder = wpath("missing/log.txt");
    EXPECT_EQ(pwfscreate(&missingFolder[0], true), nullptr);
    EXPECT_EQ(pwfscreate(nullptr, true), nullptr);

    pwdelfile(&name[0]);
    EXPECT_FALSE(doesObjectExist(name));
    pwdelfile(&name[0]);  // a missing file is no error
    pwdelfile(nullptr);
}
