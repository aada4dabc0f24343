/*
 * Builds output paths, creates folders and opens files for the exporters. Paths get forward
 * slashes and are converted to UTF-8 before the system sees them; checks then choose an error
 * code, which the public functions turn into false or a thrown IOException at their end. Text
 * files are written through a custom stdio stream that expands line ends on the way to the
 * descriptor. Since the disk can change between a check and the creation, the creating calls
 * report conflicts of their own.
 */
#include "Foundation/Output/OutputFiles.h"

#include "Base/Core/String.h"
#include "Foundation/Output/IOException.h"
#include "Foundation/Output/OutputLocation.h"
#include "Platform/Conversion/NativeText.h"
#include "Platform/FileSystem/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Kestrelle {

namespace {

using OutputError = std::optional<IOException::IOError>;

std::wstring withOutputSlashes(std::wstring path)
{
    // To the system a backslash is an ordinary character of a name: without this, "out\a.txt"
    // would be one file in the current folder.
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

// The system cannot hold a zero in a name; UTF-8 would cut the name there, so such a path is
// refused instead of being shortened into another one.
bool toOutputSystemPath(const std::wstring& path, std::string& native)
{
    if (path.find(L'\0') != std::wstring::npos) {
        return false;
    }
    native = PlatformText::toUtf8(path);
    return true;
}

bool isOutputFolder(const std::string& native)
{
    struct stat facts { };
    // stat() follows links, so a link to a folder counts as a folder. A path that cannot be
    // examined counts as none.
    return ::stat(native.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// Anything at the path counts, a link to nothing included: opening through it would create its
// target, wherever that lies.
bool isOutputObjectPresent(const std::string& native)
{
    struct stat facts { };
    return ::lstat(native.c_str(), &facts) == 0;
}

bool isOutputWritable(const std::string& native)
{
    // AT_EACCESS asks for the effective user, the one open() is judged by; the default would be
    // the real user.
    return ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0;
}

bool writeAllOutput(int fd, const char* data, size_t size)
{
    // write() may take less than it was given: if 5000 of 8192 bytes go out, the next round sends
    // the other 3192. A call interrupted by a signal before writing anything is repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Text files are written as the exporters' file formats were defined on the original system:
// every "\n" reaches the file as CR LF, whatever else the stream carries.
struct CrLfOutput {
    int fd;
};

ssize_t crLfWrite(void* cookie, const char* data, size_t size)
{
    const int fd = static_cast<CrLfOutput*>(cookie)->fd;
    char buffer[8192];
    size_t used = 0;
    for (size_t i = 0; i < size; ++i) {
        // One input character can need two bytes, so the buffer is flushed as soon as fewer than
        // two are free, that is from 8191 used bytes on.
        if (used + 2 > sizeof buffer) {
            if (!writeAllOutput(fd, buffer, used)) {
                // A stream's write function reports failure as 0; a negative value is not allowed.
                return 0;
            }
            used = 0;
        }
        if (data[i] == '\n') {
            buffer[used++] = '\r';
        }
        buffer[used++] = data[i];
    }
    if (used > 0 && !writeAllOutput(fd, buffer, used)) {
        return 0;
    }
    // Counts the bytes taken in, not those written: "a\n" puts three bytes in the file but must
    // return 2, or stdio would see a wrong count.
    return static_cast<ssize_t>(size);
}

// Positions are those of the file, CR bytes included, as a text stream's were.
int crLfSeek(void* cookie, off64_t* offset, int whence)
{
    const off64_t position = ::lseek64(static_cast<CrLfOutput*>(cookie)->fd, *offset, whence);
    if (position < 0) {
        return -1;
    }
    *offset = position;
    return 0;
}

int crLfClose(void* cookie)
{
    // Called by fclose() for a text stream. The cookie is freed whether or not close() succeeds,
    // and the result goes back to fclose().
    auto* output = static_cast<CrLfOutput*>(cookie);
    const int result = ::close(output->fd);
    delete output;
    return result;
}

FILE* openOutputStream(const std::string& native, bool binary, bool overwrite, OutputError& error)
{
    // Without overwrite the file is created exclusively: a file or link that appeared since the
    // checks is not replaced.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    const int fd = ::open(native.c_str(), flags, 0666);
    if (fd < 0) {
        // EEXIST comes from O_EXCL, when something took the name after the caller had found it
        // free.
        error = errno == EEXIST ? IOException::FileAlreadyExists : IOException::CannotCreate;
        return nullptr;
    }
    FILE* stream = nullptr;
    if (binary) {
        stream = ::fdopen(fd, "wb");
    } else {
        auto* output = new CrLfOutput{fd};
        // On success the stream owns both the cookie and the descriptor, and crLfClose releases
        // them. On failure it owns neither, so the cookie is deleted here and the descriptor
        // closed below, as for a failed fdopen().
        stream = ::fopencookie(output, "w", cookie_io_functions_t{nullptr, crLfWrite, crLfSeek, crLfClose});
        if (stream == nullptr) {
            delete output;
        }
    }
    if (stream == nullptr) {
        ::close(fd);
        error = IOException::CannotCreate;
    }
    return stream;
}

// Creates the missing parents one after the other, then the folder itself.
OutputError makeOutputFolders(std::wstring path)
{
    // Trailing slashes go, so that the last step creates the folder itself and not a parent; a
    // lone "/" stays.
    while (path.size() > 1 && path.back() == L'/') {
        path.pop_back();
    }
    int code = 0;
    // The search starts at 1 to pass over a leading root slash. "/a/b/c" makes "/a" and "/a/b"
    // here and leaves the full path to the switch below. In "a//b" the second slash is skipped, as
    // it would name "a" again.
    for (size_t end = path.find(L'/', 1); end != std::wstring::npos; end = path.find(L'/', end + 1)) {
        if (path[end - 1] == L'/') {
            continue;
        }
        // The leading :: is needed, as Kestrelle has a createDirectory of its own. A parent that
        // already exists is no error here.
        if (::createDirectory(path.substr(0, end), code, nullptr) == SysDirectoryFailed) {
            return IOException::CannotCreate;
        }
    }
    switch (::createDirectory(path, code, nullptr)) {
    case SysDirectoryCreated: return std::nullopt;
    case SysDirectoryFailed: return IOException::CannotCreate;
    case SysDirectoryExisted: break;
    }
    // Made by someone else since the checks: not created here.
    std::string native;
    // The result needs no check: createDirectory() has already refused a path holding a zero.
    toOutputSystemPath(path, native);
    return isOutputFolder(native) ? IOException::DirectoryAlreadyExists : IOException::FileAlreadyExists;
}

}  // namespace

OutputLocation locateOutputFile(const std::wstring& path)
{
    OutputLocation location;
    location.path = withOutputSlashes(path);
    // "out/a.txt" gives "out" and "a.txt", "/a.txt" gives "/" and "a.txt", and a bare "a.txt" gets
    // "." so that the folder checks have something to test. A path ending in a slash gets an empty
    // name.
    const size_t last = location.path.rfind(L'/');
    if (last == std::wstring::npos) {
        location.folder = L".";
        location.name = location.path;
    } else {
        location.folder = last == 0 ? std::wstring(L"/") : location.path.substr(0, last);
        location.name = location.path.substr(last + 1);
    }
    return location;
}

std::wstring makePath(const std::wstring& folder, const std::wstring& name)
{
    const std::wstring file = adaptFileName(name);
    if (folder.empty()) {
        return file;
    }
    const wchar_t last = folder.back();
    return last == L'/' || last == L'\\' ? folder + file : folder + L'/' + file;
}

std::vector<std::wstring> splitPath(const std::wstring& path)
{
    // Just one kind of separator splits a path: "a\b/c" gives "a" and "b/c".
    const wchar_t separator = path.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
    const std::vector<Base::String> parts = Base::String(path).tokenize(separator, false);
    return std::vector<std::wstring>(parts.begin(), parts.end());
}

std::wstring getExportNameSource(const std::wstring& dataFile, const std::wstring& parentFile)
{
    // A chain's files differ only in the number after the last "_" before the extension: at least
    // four digits, more beyond 9999.
    const size_t dot = parentFile.rfind(L'.');
    const std::wstring first = L"_0001";
    // The length test comes before the subtraction, which would otherwise wrap around for a short
    // name.
    if (dataFile == parentFile || dot == std::wstring::npos || dot < first.size() ||
        parentFile.compare(dot - first.size(), first.size(), first) != 0) {
        return dataFile;
    }
    // For "B_0001.zelb" the dot is at 6, so stem is 2 ("B_") and extension is 5 (".zelb"). A later
    // file then needs at least 2 + 4 + 5 = 11 characters: "B_12345.zelb" has 12 and passes,
    // "B_002.zelb" has 10 and keeps its own name.
    const size_t stem = dot - first.size() + 1;
    const size_t extension = parentFile.size() - dot;
    if (dataFile.size() < stem + 4 + extension || dataFile.compare(0, stem, parentFile, 0, stem) != 0 ||
        dataFile.compare(dataFile.size() - extension, extension, parentFile, dot, extension) != 0) {
        return dataFile;
    }
    const auto digits = dataFile.begin() + static_cast<std::ptrdiff_t>(stem);
    const auto digitsEnd = dataFile.end() - static_cast<std::ptrdiff_t>(extension);
    const bool number = std::all_of(digits, digitsEnd, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    return number ? parentFile : dataFile;
}

bool directoryExists(const std::wstring& path)
{
    std::string native;
    return toOutputSystemPath(withOutputSlashes(path), native) && isOutputFolder(native);
}

bool createDirectory(const std::wstring& path, bool throwOnError)
{
    const std::wstring systemPath = withOutputSlashes(path);
    std::string native;
    OutputError error;
    if (!toOutputSystemPath(systemPath, native)) {
        error = IOException::CannotCreate;
    } else if (isOutputFolder(native)) {
        // The folder test must come first, since the presence test below is true for folders too.
        error = IOException::DirectoryAlreadyExists;
    } else if (isOutputObjectPresent(native)) {
        error = IOException::FileAlreadyExists;
    } else {
        error = makeOutputFolders(systemPath);
    }
    if (error && throwOnError) {
        throw IOException(*error);
    }
    return !error;
}

bool createOutputFile(const std::wstring& path, bool binary, bool overwrite, FILE** file, bool throwOnError)
{
    const OutputLocation location = locateOutputFile(path);
    std::string native;
    std::string folder;
    OutputError error;
    FILE* stream = nullptr;
    // The checks go from the outside in, and the first that fails decides the code: a missing
    // folder is reported as such, not as a missing permission.
    if (file == nullptr || !toOutputSystemPath(location.path, native) || !toOutputSystemPath(location.folder, folder)) {
        error = IOException::CannotCreate;
    } else if (!isOutputFolder(folder)) {
        error = IOException::NoSuchDirectory;
    } else if (!isOutputWritable(folder)) {
        error = IOException::NoWritePermissionForDirectory;
    } else {
        // One look at the path serves both checks.
        const bool present = isOutputObjectPresent(native);
        if (present && !overwrite) {
            // A link to nothing is present as well. With overwrite it fails the next check, which
            // follows the link and finds no target, so it gives code 2 and the target is not
            // created.
            error = IOException::FileAlreadyExists;
        } else if (present && !isOutputWritable(native)) {
            error = IOException::NoWritePermissionForFile;
        } else {
            // What the checks let through can still fail here: an existing folder at the path with
            // overwrite passes them when writable, but open() refuses it, which gives code 6.
            stream = openOutputStream(native, binary, overwrite, error);
        }
    }
    if (stream == nullptr && throwOnError) {
        throw IOException(error.value_or(IOException::CannotCreate));
    }
    if (file != nullptr) {
        *file = stream;
    }
    return stream != nullptr;
}

void closeOutputFile(FILE** file)
{
    if (file != nullptr && *file != nullptr) {
        std::fclose(*file);
        *file = nullptr;
    }
}

// Texts are converted piece by piece between zero characters, which the conversions would take
// for the end of the text: the result keeps every character.
std::string unicodeToAnsi(const std::wstring& text)
{
    std::string result;
    for (size_t start = 0;;) {
        // For "a", zero, "b" the first round converts "a", appends the zero and moves start to 2;
        // the second finds no zero, converts "b" and returns. An empty text takes one round with
        // an empty piece.
        const size_t zero = text.find(L'\0', start);
        result += Base::String(text.substr(start, zero == std::wstring::npos ? zero : zero - start)).getString(true);
        if (zero == std::wstring::npos) {
            return result;
        }
        result += '\0';
        start = zero + 1;
    }
}

std::wstring ansiToUnicode(const std::string& text)
{
    std::wstring result;
    for (size_t start = 0;;) {
        // Splitting at zero bytes cannot cut a character in two, as UTF-8 uses no zero byte inside
        // a longer sequence.
        const size_t zero = text.find('\0', start);
        result += Base::String(text.substr(start, zero == std::string::npos ? zero : zero - start), false);
        if (zero == std::string::npos) {
            return result;
        }
        result += L'\0';
        start = zero + 1;
    }
}

}  // namespace Kestrelle
