/*
 * Writes a document to a temporary file beside its target and renames it over the target on
 * commit. The constructor creates the temporary file, the stream and the text both fill m_text,
 * and writeAhead and commit send that text to the descriptor. An open descriptor means that
 * writing is still possible. Every failure after creation goes through fail, which removes the
 * temporary file before it throws; the destructor does the same for a document never committed.
 */
#include "Store/Markup/DocumentFiles/XmlOutputFile.h"

#include "Store/Markup/Core/StoreException.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Store {

namespace {

// Shared by all threads, so two files open at once in one process get different temporary names.
std::atomic<unsigned> temporaryCounter{0};

// Keeps the trailing slash, and is empty for a bare name, so the result can be put straight before
// a file name.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The buffer has no put area, so single characters arrive here. An end-of-file argument appends
// nothing and still reports success.
XmlOutputFile::TextAppender::int_type XmlOutputFile::TextAppender::overflow(int_type character)
{
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        m_text.push_back(traits_type::to_char_type(character));
    }
    return traits_type::not_eof(character);
}

std::streamsize XmlOutputFile::TextAppender::xsputn(const char* characters, std::streamsize count)
{
    m_text.append(characters, static_cast<size_t>(count));
    return count;
}

XmlOutputFile::XmlOutputFile(const Base::String& fileName) : m_fileName(fileName), m_target(fileName.getString(false))
{
    // The classic locale keeps numbers free of grouping and with a decimal point, whatever the
    // global locale is.
    m_stream.imbue(std::locale::classic());
    if (m_target.empty() || m_target.back() == '/') {
        throw StoreException(L"Cannot create file >" + m_fileName + L"<: no file name");
    }
    // A hidden name beside the target: rename only replaces within one file system.
    const std::string stem = folderOf(m_target) + "." + nameOf(m_target) + ".";
    // For target out/a.xml, process 42 and counter 0 the name is out/.a.xml.42-0.tmp. O_EXCL
    // refuses an existing file, and only that refusal leads to another try with the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++) + ".tmp";
        m_descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor >= 0) {
            m_temporary = std::move(candidate);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    fail(L"Cannot create file", errno);
}

XmlOutputFile::~XmlOutputFile()
{
    removeTemporary();
}

// Resets both members, so a second call, as from the destructor after fail, does nothing.
void XmlOutputFile::removeTemporary()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

// The error number comes by value, so the close and unlink calls cannot change the reason
// reported.
void XmlOutputFile::fail(const wchar_t* what, int error)
{
    const Base::String reason(std::string(std::strerror(error)), false);
    removeTemporary();
    throw StoreException(Base::String(what) + L" >" + m_fileName + L"<: " + reason);
}

void XmlOutputFile::startWriting()
{
    if (m_descriptor < 0) {
        throw StoreException(L"Cannot write file >" + m_fileName + L"<: already written");
    }
    // A private document is unreadable by others before its first byte is written.
    if (m_ownerOnly && !m_madeOwnerOnly) {
        if (::fchmod(m_descriptor, S_IRUSR | S_IWUSR) != 0) {
            fail(L"Cannot write file", errno);
        }
        m_madeOwnerOnly = true;
    }
}

void XmlOutputFile::writeBytes(const char* bytes, size_t count)
{
    size_t written = 0;
    // A write may take fewer bytes than asked, so the rest is sent again from where it stopped; an
    // interrupted call is repeated.
    while (written < count) {
        const ssize_t result = ::write(m_descriptor, bytes + written, count - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(L"Cannot write file", errno);
        }
        written += static_cast<size_t>(result);
    }
}

void XmlOutputFile::writeAhead(const char* bytes, size_t count)
{
    startWriting();
    writeBytes(m_text.data(), m_text.size());
    // Counted before the text is cleared: 10 collected bytes and 100 passed in make getSize 110.
    // Clearing keeps commit from writing them again.
    m_writtenAhead += m_text.size();
    m_text.clear();
    writeBytes(bytes, count);
    m_writtenAhead += count;
}

void XmlOutputFile::commit()
{
    startWriting();
    writeBytes(m_text.data(), m_text.size());
    struct stat existing { };
    // Takes over the permission bits of a regular file being replaced, unless the owner-only mode
    // is asked for.
    if (!m_ownerOnly && ::stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(m_descriptor, existing.st_mode & 07777);
    }
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(m_descriptor) != 0) {
        fail(L"Cannot write file", errno);
    }
    const int descriptor = m_descriptor;
    // Given up before the close, so that fail does not close the same number twice.
    m_descriptor = -1;
    if (::close(descriptor) != 0) {
        fail(L"Cannot write file", errno);
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        fail(L"Cannot write file", errno);
    }
    m_temporary.clear();
}

}  // namespace Store
