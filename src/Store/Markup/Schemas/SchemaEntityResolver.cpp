/*
 * Turns the system id of a schema that the XML parser asks for into a file of one folder and hands
 * the parser that file's bytes from memory. A request passes from resolveEntity through the check
 * of its kind and the name lookup to readWholeFile, and ends in a BufferInputSource. The folder is
 * made absolute and closed with '/' in the constructor; the lookup's prefix comparison relies on
 * that form. A read failure travels as errno from readWholeFile to the error report.
 */
#include "Store/Markup/Schemas/SchemaEntityResolver.h"

#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parsing/XmlParseErrorReporter.h"

#include <xercesc/util/BinMemInputStream.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace Store {

namespace {

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    // Negative marks a character that is no hex digit; zero could not, as it is the value of '0'.
    return -1;
}

// "%20" and its kin back to characters; a "%" that starts no escape stays.
Base::String percentDecoded(const Base::String& text)
{
    // Decoding works on the narrow bytes, not on wide characters, because one character may be
    // written as several escapes, one for each of its bytes.
    std::string bytes;
    const std::string utf8 = text.getString(false);
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Both digits must lie inside the text: in "a%2" the '%' has one character after it and is
        // copied as it stands. "%20" gives 2 * 16 + 0 = 32, a blank, and the two digits are
        // skipped.
        if (utf8[i] == '%' && i + 2 < utf8.size() && hexDigit(utf8[i + 1]) >= 0 && hexDigit(utf8[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hexDigit(utf8[i + 1]) * 16 + hexDigit(utf8[i + 2])));
            i += 2;
        } else {
            bytes.push_back(utf8[i]);
        }
    }
    return Base::String(bytes, false);
}

// Puts the current folder before a relative one; an empty folder becomes the current folder
// itself. When the current folder cannot be found, the text comes back unchanged and so may still
// be relative.
Base::String absoluteFolder(const Base::String& folder)
{
    if (!folder.empty() && folder[0] == L'/') {
        return folder;
    }
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means that the buffer is too small, so it is doubled and the call repeated;
        // another error would not go away by repeating.
        if (errno != ERANGE) {
            return folder;
        }
        buffer.resize(buffer.size() * 2);
    }
    Base::String current(buffer.data(), false);
    // The root folder already ends with '/', and a second one would spoil the prefix comparison in
    // findSchemaFileName.
    if (current.empty() || current.back() != L'/') {
        current += L'/';
    }
    return current + folder;
}

}  // namespace

BufferInputSource::BufferInputSource(std::string bytes, const Base::String& systemId)
    : xercesc::InputSource(reinterpret_cast<const XMLCh*>(toXmlText(systemId).c_str())), m_bytes(std::move(bytes))
{
}

BufferInputSource::~BufferInputSource() = default;

xercesc::BinInputStream* BufferInputSource::makeStream() const
{
    // The stream refers to m_bytes without copying them, so this source must outlive the streams
    // it makes. Each call starts a new stream at the first byte.
    return new (getMemoryManager())
        xercesc::BinMemInputStream(reinterpret_cast<const XMLByte*>(m_bytes.data()), m_bytes.size(),
                                   xercesc::BinMemInputStream::BufOpt_Reference, getMemoryManager());
}

bool readWholeFile(const std::string& path, std::string& bytes, bool followLinks)
{
    // Non-blocking, so that a named pipe cannot hold the open; only regular files are read.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (file < 0) {
        return false;
    }
    struct stat status { };
    int error = 0;
    // The open file is examined, not its path, so what is checked is what is read even if the path
    // is given to another file in between.
    if (::fstat(file, &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        error = EINVAL;
    }
    if (error != 0) {
        ::close(file);
        // close may change errno, so the reason found before is put back for the caller.
        errno = error;
        return false;
    }
    // Read straight into the text, sized for the file and one byte more, so that the read that finds the end
    // needs no room of its own; a file that grew since the look is read to its end all the same.
    size_t length = 0;
    // A file of 100 bytes gets 101: one read fills 100, the next has one byte of room and returns
    // 0, which ends the loop. The extra byte also keeps &bytes[length] valid for an empty file.
    bytes.resize(static_cast<size_t>(status.st_size) + 1);
    for (;;) {
        if (length == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t count = ::read(file, &bytes[length], bytes.size() - length);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            ::close(file);
            bytes.clear();
            errno = error;
            return false;
        }
        if (count == 0) {
            break;
        }
        length += static_cast<size_t>(count);
    }
    bytes.resize(length);
    ::close(file);
    return true;
}

SchemaEntityResolver::SchemaEntityResolver(const Base::String& schemaDirectory)
    : m_folder(absoluteFolder(schemaDirectory))
{
    if (!m_folder.empty() && m_folder.back() != L'/') {
        m_folder += L'/';
    }
}

SchemaEntityResolver::~SchemaEntityResolver() = default;

Base::String SchemaEntityResolver::findSchemaFileName(const Base::String& systemId) const
{
    // The id is tried as written, then decoded. With the folder "/s/My Dir/", "/s/My%20Dir/a.xsd"
    // has the folder's prefix only once decoded, and gives "a.xsd".
    for (const Base::String& candidate : {systemId, percentDecoded(systemId)}) {
        Base::String name;
        if (candidate.compare(0, m_folder.size(), m_folder) == 0) {
            name = candidate.substr(m_folder.size());
        } else if (candidate.find(L'/') == Base::String::npos) {
            name = candidate;
        }
        // What is left must be a plain file name: "/s/sub/a.xsd" in the folder "/s/" leaves
        // "sub/a.xsd" and is turned down. The test runs on the decoded text too, so an escaped '/'
        // is seen.
        if (!name.empty() && name.find(L'/') == Base::String::npos && name != L"." && name != L"..") {
            return name;
        }
    }
    return Base::String();
}

Base::String SchemaEntityResolver::findSchemaPath(const Base::String& systemId) const
{
    const Base::String name = findSchemaFileName(systemId);
    return name.empty() ? Base::String() : m_folder + name;
}

bool SchemaEntityResolver::isSchemaResource(const xercesc::XMLResourceIdentifier* resource)
{
    if (resource == nullptr) {
        return false;
    }
    switch (resource->getResourceIdentifierType()) {
    case xercesc::XMLResourceIdentifier::SchemaGrammar:
    case xercesc::XMLResourceIdentifier::SchemaImport:
    case xercesc::XMLResourceIdentifier::SchemaInclude:
    case xercesc::XMLResourceIdentifier::SchemaRedefine: return true;
    default: return false;
    }
}

xercesc::InputSource* SchemaEntityResolver::resolveEntity(xercesc::XMLResourceIdentifier* resource)
{
    if (!isSchemaResource(resource)) {
        return nullptr;
    }
    const Base::String path = findSchemaPath(fromXmlText(resource->getSystemId()));
    if (path.empty()) {
        return nullptr;
    }
    std::string bytes;
    // Links are not followed, so a schema file that is itself a symbolic link fails to open and is
    // reported like an unreadable one.
    if (!readWholeFile(path.getString(false), bytes, false)) {
        // errno is read first, before building the message can change it.
        const Base::String reason(std::error_code(errno, std::generic_category()).message(), false);
        XmlParseErrorReporter::report(path, 0, 0, L"the schema file cannot be read (" + reason + L")");
    }
    // The parser takes ownership of the returned source and deletes it.
    return new BufferInputSource(std::move(bytes), path);
}

}  // namespace Store
