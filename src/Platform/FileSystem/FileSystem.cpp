/*
 * Answers questions about files and folders and creates, moves, copies, lists and removes them,
 * taking wide paths and passing them to the system as UTF-8. The queries for existence, type, size
 * and times go through findObject, which also resolves wildcards in the last part of a path by way
 * of listFolder. Each query looks the object up afresh, so two calls in a row may see different
 * states. Moves and copies work with errno values inside and reduce them to a few result codes at
 * the end. searchDirectory is the one operation that keeps state between calls, behind the
 * caller's handle.
 */
#include "Platform/FileSystem/FileSystem.h"

#include "Platform/Conversion/Conversion.h"
#include "Platform/Conversion/NativeText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// The defaults are the answer for a missing object: not a directory, size 0, times 0. Times are
// whole seconds since the epoch.
struct ObjectFacts {
    bool found = false;
    bool directory = false;
    int64_t size = 0;
    int64_t birthTime = 0;
    int64_t modificationTime = 0;
    int64_t accessTime = 0;
};

// A listing taken at the first searchDirectory call, with the index of the next name to return.
// Later changes in the folder do not show up in it.
struct DirectorySearch {
    std::vector<std::wstring> names;
    size_t next = 0;
};

// Narrows errno to four results: 0 for success, 2 for a missing object, 13 for refused access and
// -1 for the rest. An existing destination (EEXIST) therefore gives -1.
int toErrorResult(int error)
{
    switch (error) {
    case 0: return 0;
    case ENOENT: return 2;
    case EACCES:
    case EPERM: return 13;
    default: return -1;
    }
}

bool isWildcard(wchar_t c)
{
    return c == L'*' || c == L'?';
}

bool sameLetter(wchar_t a, wchar_t b)
{
    if (a == b) {
        return true;
    }
    // Two ASCII characters that differ in more than the case bit are never one letter in any locale
    // (a locale may lower an ASCII letter to a non-ASCII one, never to another ASCII one): a pattern is
    // tried at every place of every name of a folder, and this spares most of the look-ups.
    if (static_cast<uint32_t>(a) < 0x80 && static_cast<uint32_t>(b) < 0x80 && (a | 0x20) != (b | 0x20)) {
        return false;
    }
    // The listing's order (pwcsupr) folds with the same mapping, whatever the process locale.
    const locale_t locale = PlatformText::getCaseLocale();
    return ::towlower_l(static_cast<wint_t>(a), locale) == ::towlower_l(static_cast<wint_t>(b), locale);
}

// '*' matches any run of characters, '?' any one; nothing else is special.
class NamePattern {
public:
    // m_plainEnd is computed from m_pattern, not from the moved-from argument, so m_pattern must
    // stay declared first. "*.txt" has a plain end; "*" alone, "a*.txt" and "*.t?t" do not.
    explicit NamePattern(std::wstring pattern)
        : m_pattern(std::move(pattern)), m_plainEnd(m_pattern.size() > 1 && m_pattern[0] == L'*' &&
                                                    m_pattern.find_first_of(L"*?", 1) == std::wstring::npos)
    {
    }

    bool matches(const std::wstring& name) const { return m_plainEnd ? endsWithTheTail(name) : matchesAnywhere(name); }

    // Whether a name, as its UTF-8 bytes, cannot match: its last bytes are ASCII and one of them is
    // no letter of the tail in any case. Those bytes are then the last characters of the name, and
    // the name need not be converted to be refused.
    bool isRefusedAsBytes(const char* name) const
    {
        // False means undecided, not matched: the caller still has to convert the name and call
        // matches.
        if (!m_plainEnd) {
            return false;
        }
        const size_t tail = m_pattern.size() - 1;
        const size_t length = std::strlen(name);
        if (length < tail) {
            // Fewer bytes than characters in the tail: fewer characters too.
            return true;
        }
        const char* start = name + (length - tail);
        // With a non-ASCII byte in the range, bytes and characters no longer line up, so the
        // decision is left to the converted name.
        if (std::any_of(start, name + length, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            return false;
        }
        for (size_t i = 0; i < tail; ++i) {
            const auto letter = static_cast<uint32_t>(m_pattern[1 + i]);
            const auto byte = static_cast<uint32_t>(static_cast<unsigned char>(start[i]));
            // For "*.txt", "a.doc" is refused at 'd' against 't', while "a.TXT" passes. Setting
            // the case bit also makes some signs equal, such as '@' and '`', which only leaves the
            // name undecided. A non-ASCII letter in the tail is passed over, since the locale may
            // fold it to an ASCII one.
            if (letter < 0x80 && (letter | 0x20) != (byte | 0x20)) {
                return true;
            }
        }
        return false;
    }

private:
    bool endsWithTheTail(const std::wstring& name) const
    {
        const size_t tail = m_pattern.size() - 1;
        // Keeps the subtraction below from wrapping around for names shorter than the tail.
        if (name.size() < tail) {
            return false;
        }
        const size_t start = name.size() - tail;
        for (size_t i = 0; i < tail; ++i) {
            if (!sameLetter(m_pattern[1 + i], name[start + i])) {
                return false;
            }
        }
        return true;
    }

    // Greedy with one backtrack point, so the cost stays linear in practice.
    bool matchesAnywhere(const std::wstring& name) const
    {
        const std::wstring& pattern = m_pattern;
        // starPattern is the place of the last '*' seen and starName the first character of the
        // name not yet given to it. For "a*b" and "acb", the star is met at name index 1; 'b'
        // fails against 'c', the star takes 'c', and 'b' then matches at index 2.
        size_t n = 0, p = 0, starPattern = std::wstring::npos, starName = 0;
        while (n < name.size()) {
            // Tested before the letters, because a name may itself contain '*' and the star would
            // otherwise be used up as a plain character.
            if (p < pattern.size() && pattern[p] == L'*') {
                starPattern = p++;
                starName = n;
            } else if (p < pattern.size() && (pattern[p] == L'?' || sameLetter(pattern[p], name[n]))) {
                ++p;
                ++n;
            } else if (starPattern != std::wstring::npos) {
                // Gives the star one more character and tries the rest of the pattern again from
                // there. Returning to an earlier star is not needed, as the latest one can absorb
                // whatever that one could.
                p = starPattern + 1;
                n = ++starName;
            } else {
                return false;
            }
        }
        // The name is used up; stars left over match the empty run, and anything else left in the
        // pattern is a mismatch.
        while (p < pattern.size() && pattern[p] == L'*') {
            ++p;
        }
        return p == pattern.size();
    }

    std::wstring m_pattern;
    // A star and a plain end ("*_0001.zelb"), the usual pattern: the name's end is compared once,
    // rather than the pattern tried at every place of the name.
    bool m_plainEnd;
};

std::wstring upper(std::wstring text)
{
    pwcsupr(&text[0], text.size());
    return text;
}

// The names of a folder that match the pattern: "." and ".." first, then by name without
// regard to case. False when the folder cannot be read.
bool listFolder(const std::string& folder, std::wstring pattern, std::vector<std::wstring>& names)
{
    // A dot is an ordinary character to NamePattern, so "*.*" taken literally would leave out
    // names without one.
    if (pattern.empty() || pattern == L"*.*") {
        pattern = L"*";
    }
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) {
        return false;
    }
    const NamePattern matcher(pattern);
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    bool complete = true;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            complete = errno == 0;
            break;
        }
        if (matcher.isRefusedAsBytes(entry->d_name)) {
            continue;
        }
        const std::wstring name = PlatformText::fromUtf8(entry->d_name);
        if (name != L"." && name != L".." && matcher.matches(name)) {
            // The upper-case form is the sort key and the name itself the tie-breaker, so "a" and
            // "A" have a fixed order whatever order the folder yields.
            entries.emplace_back(upper(name), name);
        }
    }
    ::closedir(directory);
    // A listing broken off by an error is dropped whole, and names is left as the caller passed
    // it.
    if (!complete) {
        return false;
    }
    std::sort(entries.begin(), entries.end());
    names.clear();
    // These two are kept out of the sort and added only when the pattern covers them: "*" gives
    // both, "*.txt" neither.
    for (const wchar_t* special : {L".", L".."}) {
        if (matcher.matches(special)) {
            names.push_back(special);
        }
    }
    for (const auto& entry : entries) {
        names.push_back(entry.second);
    }
    return true;
}

bool readFacts(const std::string& path, ObjectFacts& facts)
{
    struct statx info;
    const unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    // A link whose target is missing still exists, as an object without contents.
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, wanted, &info) != 0 &&
        ::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, wanted, &info) != 0) {
        return false;
    }
    // After the second call the mode is that of the link itself, so a dangling link counts as
    // found, is no directory and has size 0.
    facts.found = true;
    facts.directory = S_ISDIR(info.stx_mode);
    facts.size = S_ISREG(info.stx_mode) ? static_cast<int64_t>(info.stx_size) : 0;
    facts.modificationTime = info.stx_mtime.tv_sec;
    facts.accessTime = info.stx_atime.tv_sec;
    // Not every file system records a birth time; the mask says whether it was filled in, and the
    // modification time stands in otherwise.
    facts.birthTime = (info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    return true;
}

ObjectFacts findObject(const std::wstring& path)
{
    ObjectFacts facts;
    if (path.empty()) {
        return facts;
    }
    const size_t slash = path.rfind(L'/');
    const std::wstring last = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // A path without wildcards, or one ending in a slash, is looked up directly. A name that
    // really contains '*' or '?' is still treated as a pattern.
    if (std::find_if(last.begin(), last.end(), isWildcard) == last.end()) {
        readFacts(PlatformText::toUtf8(path), facts);
        return facts;
    }
    const std::string folder = slash == std::wstring::npos
        ? std::string(".")
        : (slash == 0 ? std::string("/") : PlatformText::toUtf8(path.substr(0, slash)));
    std::vector<std::wstring> names;
    if (listFolder(folder, last, names) && !names.empty()) {
        readFacts(folder + "/" + PlatformText::toUtf8(names.front()), facts);
    }
    return facts;
}

tm toLocalCalendar(int64_t seconds)
{
    tm result;
    // Zeroed first, so that a time localtime_r cannot represent does not leave indeterminate
    // fields.
    std::memset(&result, 0, sizeof(result));
    const time_t value = static_cast<time_t>(seconds);
    ::localtime_r(&value, &result);
    return result;
}

tm zeroCalendar()
{
    tm result;
    std::memset(&result, 0, sizeof(result));
    return result;
}

// Permissions asked for at creation; the process umask may still take bits away.
mode_t toMode(SysObjectAccessRight right)
{
    switch (right) {
    case SysCreatorOwner:
    case SysPrincipalSelf:
    case SysAdministrators: return 0600;
    case SysCreatorGroup: return 0660;
    default: return 0666;
    }
}

// write may accept only part of the data, so it is repeated from where it stopped; a call
// interrupted by a signal is simply tried again.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies a regular file to a destination that must not exist yet; returns 0 or an errno.
int copyFileExclusive(const std::string& source, const std::string& destination)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno;
    }
    // Zeroed so that the type test after a failed fstat sees no directory and the result is
    // EINVAL.
    struct stat info { };
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        return error;
    }
    // O_EXCL makes the check for an existing destination and the creation one step. The mask keeps
    // the permission bits and drops set-user-ID and the like. On failure the destination is not
    // removed, since it may belong to someone else.
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        if (!writeAll(out, buffer.data(), static_cast<size_t>(got))) {
            error = errno != 0 ? errno : EIO;
            break;
        }
    }
    // The copy keeps the modification time, so age-based purging treats it like its source.
    const timespec times[2] = {{0, UTIME_NOW}, info.st_mtim};
    ::futimens(out, times);
    // Some file systems report a write error only on closing, so this result counts too, but an
    // earlier error is the one kept.
    if (::close(out) != 0 && error == 0) {
        error = errno;
    }
    ::close(in);
    // From here on the destination is known to be created by this call, so an incomplete copy can
    // be removed.
    if (error != 0) {
        ::unlink(destination.c_str());
    }
    return error;
}

// Renames without ever replacing the destination; returns 0 or an errno.
int renameNoReplace(const std::string& source, const std::string& destination)
{
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    int error = errno;
    bool copy = error == EXDEV;
    if (error == EINVAL || error == ENOSYS) {
        // File systems without RENAME_NOREPLACE: a hard link fails atomically on an existing name.
        struct stat info;
        // lstat looks at the link rather than its target, since it is the link itself that would
        // be moved.
        if (::lstat(source.c_str(), &info) != 0) {
            return errno;
        }
        // Directories cannot be hard-linked, so the error of the rename is returned.
        if (S_ISDIR(info.st_mode)) {
            return error;
        }
        if (::link(source.c_str(), destination.c_str()) == 0) {
            // For a moment the file has both names; removing the old one completes the move. An
            // existing destination makes link fail with EEXIST, which does not lead to the copy
            // below.
            if (::unlink(source.c_str()) == 0) {
                return 0;
            }
            // A move that failed leaves the file under its old name only, as the rename would.
            error = errno;
            ::unlink(destination.c_str());
            return error;
        }
        error = errno;
        // Nor hard links (FAT volumes, most network shares): copied, as to another volume.
        copy = error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
    }
    if (copy) {
        // Another volume: files are copied and the source removed, as the system move does.
        error = copyFileExclusive(source, destination);
        // If the source cannot be removed, the copy is taken back, so a failed move does not leave
        // two files.
        if (error == 0 && ::unlink(source.c_str()) != 0) {
            error = errno;
            ::unlink(destination.c_str());
        }
    }
    return error;
}

// Created once and kept for the life of the process. It may be null if the creation failed, so its
// user tests it first.
locale_t classicLocale()
{
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

}  // namespace

bool doesObjectExist(std::wstring path)
{
    return findObject(path).found;
}

bool isObjectDirectory(std::wstring path)
{
    return findObject(path).directory;
}

int64_t getObjectSize(std::wstring path)
{
    return findObject(path).size;
}

tm getObjectCreationTime(std::wstring path)
{
    const ObjectFacts facts = findObject(path);
    return facts.found ? toLocalCalendar(facts.birthTime) : zeroCalendar();
}

tm getObjectModificationTime(std::wstring path)
{
    const ObjectFacts facts = findObject(path);
    return facts.found ? toLocalCalendar(facts.modificationTime) : zeroCalendar();
}

bool getObjectSizeAndModificationTime(std::wstring path, int64_t& size, tm& modificationTime)
{
    const ObjectFacts facts = findObject(path);
    // Both values come from a single lookup, so they describe the same moment. They are set even
    // when nothing is found: size 0 and a zeroed calendar.
    size = facts.size;
    modificationTime = facts.found ? toLocalCalendar(facts.modificationTime) : zeroCalendar();
    return facts.found;
}

tm getObjectLastAccessTime(std::wstring path)
{
    const ObjectFacts facts = findObject(path);
    return facts.found ? toLocalCalendar(facts.accessTime) : zeroCalendar();
}

double getObjectCreationTime2(std::wstring path)
{
    // Seconds since the epoch, independent of the time zone, unlike the calendar variants. A
    // missing object gives 0.
    return static_cast<double>(findObject(path).birthTime);
}

double getObjectModificationTime2(std::wstring path)
{
    return static_cast<double>(findObject(path).modificationTime);
}

double getObjectLastAccessTime2(std::wstring path)
{
    return static_cast<double>(findObject(path).accessTime);
}

bool isObjectBusy(std::wstring)
{
    return false;
}

bool isAbsoluteObjectPath(std::wstring path)
{
    return !path.empty() && path[0] == L'/';
}

bool checkObjectAccess(std::wstring path, SysObjectAccessType type)
{
    const std::string native = PlatformText::toUtf8(path);
    // AT_EACCESS checks with the effective user and group, the ones an open would use. Any type
    // other than SysReadAccess is tested as write access. Wildcards are not resolved here.
    return !native.empty() &&
        ::faccessat(AT_FDCWD, native.c_str(), type == SysReadAccess ? R_OK : W_OK, AT_EACCESS) == 0;
}

void getFileSystemSize(std::wstring path, int64_t& total, int64_t& available)
{
    total = 0;
    available = 0;
    struct statvfs info;
    if (::statvfs(PlatformText::toUtf8(path).c_str(), &info) != 0) {
        return;
    }
    // Both block counts are in units of f_frsize: 1000 blocks of 4096 bytes give 4096000. f_bavail
    // leaves out the blocks reserved for privileged users. Both results stay 0 when the query
    // fails.
    total = static_cast<int64_t>(info.f_blocks) * static_cast<int64_t>(info.f_frsize);
    available = static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

bool createFile(std::wstring path, SysObjectAccessRight right, const char* data, unsigned size)
{
    const std::string native = PlatformText::toUtf8(path);
    // An existing file is emptied and keeps its permissions; the right counts only for a file
    // created here.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, toMode(right));
    if (fd < 0) {
        return false;
    }
    // Null data creates an empty file, whatever size says. After a failed write the file stays
    // behind with what was written.
    bool written = data == nullptr || writeAll(fd, data, size);
    if (::close(fd) != 0) {
        written = false;
    }
    return written;
}

// errorCode is set only when the folder was not created. A text returned through message is
// allocated with new[] and belongs to the caller, who must release it with delete[].
SysDirectoryCreationResult createDirectory(std::wstring path, int& errorCode, char** message)
{
    const std::string native = PlatformText::toUtf8(path);
    if (!native.empty() && ::mkdir(native.c_str(), 0777) == 0) {
        if (message != nullptr) {
            *message = nullptr;
        }
        return SysDirectoryCreated;
    }
    // errno is taken at once, before the calls below can change it. An empty path did not reach
    // mkdir, so it gets its code here.
    errorCode = native.empty() ? ENOENT : errno;
    SysDirectoryCreationResult result = SysDirectoryFailed;
    // An existing name is its own result with error code 0, so a caller can treat it as success;
    // mkdir reports it whatever kind of object has that name.
    if (errorCode == EEXIST) {
        result = SysDirectoryExisted;
        errorCode = 0;
    }
    if (message != nullptr) {
        *message = nullptr;
        // The classic locale keeps the message text the same whatever language the process runs
        // in.
        const locale_t classic = classicLocale();
        const char* text = classic != static_cast<locale_t>(0) ? ::strerror_l(errorCode, classic) : nullptr;
        if (text != nullptr) {
            *message = new char[std::strlen(text) + 1];
            std::strcpy(*message, text);
        }
    }
    return result;
}

int removeObject(std::wstring path)
{
    // unlink removes files and links, not folders, and a link is removed rather than its target.
    return ::unlink(PlatformText::toUtf8(path).c_str()) == 0 ? 0 : toErrorResult(errno);
}

int moveObject(std::wstring source, std::wstring destination)
{
    return toErrorResult(renameNoReplace(PlatformText::toUtf8(source), PlatformText::toUtf8(destination)));
}

int copyObject(std::wstring source, std::wstring destination)
{
    return toErrorResult(copyFileExclusive(PlatformText::toUtf8(source), PlatformText::toUtf8(destination)));
}

bool changeWorkingDirectory(std::wstring path)
{
    return ::chdir(PlatformText::toUtf8(path).c_str()) == 0;
}

std::wstring getCurrentWorkingDirectory()
{
    // With a null buffer getcwd allocates the memory itself by malloc, hence the free below. "--"
    // marks a failure.
    char* folder = ::getcwd(nullptr, 0);
    if (folder == nullptr) {
        return L"--";
    }
    const std::wstring result = PlatformText::fromUtf8(folder);
    std::free(folder);
    return result;
}

// Called repeatedly with the same handle, which must point to null at first. The first call takes
// the listing and returns its first name; folder and pattern are ignored afterwards. "-" means an
// unreadable folder or no match. At the end the result is "." and the handle is null again, which
// tells it from a "." that is a listed name.
std::wstring searchDirectory(std::wstring folder, std::wstring pattern, void** handle)
{
    if (handle == nullptr) {
        return L"-";
    }
    auto* search = static_cast<DirectorySearch*>(*handle);
    if (search == nullptr) {
        std::vector<std::wstring> names;
        if (!listFolder(PlatformText::toUtf8(folder), pattern, names) || names.empty()) {
            return L"-";
        }
        search = new DirectorySearch;
        search->names.swap(names);
        *handle = search;
    }
    if (search->next >= search->names.size()) {
        // The search is released only here, so a caller has to go on until the end is reported.
        delete search;
        *handle = nullptr;
        return L".";
    }
    return search->names[search->next++];
}

// Tells whether searchDirectory would find anything, without collecting or sorting: it stops at
// the first hit. Pattern and empty folder are treated as in listFolder.
bool hasMatchingName(std::wstring folder, std::wstring pattern)
{
    if (pattern.empty() || pattern == L"*.*") {
        pattern = L"*";
    }
    const std::string path = PlatformText::toUtf8(folder);
    DIR* directory = ::opendir(path.empty() ? "." : path.c_str());
    if (directory == nullptr) {
        return false;
    }
    const NamePattern matcher(pattern);
    // "." and ".." count as matches, as in the listing, so "*" is true for any folder that can be
    // opened, even an empty one.
    bool found = matcher.matches(L".") || matcher.matches(L"..");
    while (!found) {
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            break;
        }
        if (matcher.isRefusedAsBytes(entry->d_name)) {
            continue;
        }
        const std::wstring name = PlatformText::fromUtf8(entry->d_name);
        found = name != L"." && name != L".." && matcher.matches(name);
    }
    ::closedir(directory);
    return found;
}

std::wstring adaptFileName(std::wstring name)
{
    for (wchar_t& c : name) {
        // wcschr also finds the terminator of its own string, so a null character would count as
        // forbidden without the second test.
        if (std::wcschr(L"<>:\"/\\|?*", c) != nullptr && c != L'\0') {
            c = L'_';
        }
    }
    if (name == L"." || name == L"..") {
        return std::wstring(name.size(), L'_');
    }
    // Split at the first dot, because a device name is reserved whatever follows it: "nul.tar.gz"
    // becomes "nul_1.tar.gz". The comparison ignores case, and the original spelling is kept in
    // the result.
    const size_t dot = name.find(L'.');
    const std::wstring base = name.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    static const wchar_t* const devices[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3",
                                             L"COM4", L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1",
                                             L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7"};
    const std::wstring upperBase = upper(base);
    for (const wchar_t* device : devices) {
        if (upperBase == device) {
            return base + L"_1" + extension;
        }
    }
    return name;
}

FILE* pwfscreate(wchar_t* path, bool overwrite)
{
    if (path == nullptr) {
        return nullptr;
    }
    const std::string native = PlatformText::toUtf8(path);
    // Opened without O_TRUNC, as the file may be in use by another writer until the lock below is
    // held. For appending, O_APPEND puts each write at the current end.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? 0 : O_APPEND), 0666);
    if (fd < 0) {
        return nullptr;
    }
    // Other writers are refused before anything is truncated.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (overwrite && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    // From here the stream owns the descriptor; closing it also gives up the lock. If no stream
    // could be made, the descriptor is still ours to close.
    FILE* file = ::fdopen(fd, overwrite ? "wb" : "ab");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

// The outcome is not reported: a missing file or a refused removal passes silently.
void pwdelfile(wchar_t* path)
{
    if (path != nullptr) {
        ::unlink(PlatformText::toUtf8(path).c_str());
    }
}
