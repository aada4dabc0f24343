/*
 * Turns the bytes of a result file into numbers, texts, arrays and values, working from one read
 * position that lives either in a stream over a read buffer or in an offset and address into a
 * mapping. openFile chooses between the two, drops any read limit and has readHeader check the
 * start of the file; until that succeeds, reads are refused. A field read first tries the bytes
 * that already lie in memory; if that fails, readBytes goes through the checks one by one, logs a
 * closed file or a passed limit, and lets the stream fetch more. Strings and arrays first read a
 * count, which checkCount holds against the read limit and the file's end. The NoStep forms run
 * the ordinary read under a Position object, and ReadLimit narrows m_readLimit for a scope.
 */
#include "Store/Chunkfile/File/DSPFResultInFile.h"

#include "Base/System/MemoryMappedFile.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/File/FileReadBuffer.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultLog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <limits>
#include <type_traits>
#include <vector>

namespace Store {

namespace {

// Stands in for a missing read limit wherever the nearer of limit and file end is taken with
// std::min.
const int64_t noLimit = std::numeric_limits<int64_t>::max();

}  // namespace

// Remembers the read position and puts it back at its end: the NoStep reads. A stream that failed
// meanwhile stays failed and does not move.
class DSPFResultInFile::Position {
public:
    // m_closed has to be declared before m_position, because the position is only asked for when
    // the file is open. In stream mode a stream that has already failed gives -1, and the
    // destructor then leaves it alone.
    explicit Position(DSPFResultInFile& file)
        : m_file(file), m_closed(file.isClosed()), m_position(m_closed ? 0 : file.getPosition()),
          m_address(file.m_currentAddress)
    {
    }
    ~Position()
    {
        if (m_closed || m_file.isClosed()) {
            return;
        }
        // Offset and address describe the same place in the mapping and have to be put back
        // together; reads copy from the address but check their range by the offset.
        if (m_file.m_memoryMapped) {
            m_file.m_readPosition = m_position;
            m_file.m_currentAddress = m_address;
        } else if (m_position >= 0 && !m_file.m_stream.fail()) {
            // A seek would clear the end-of-file mark that moreToRead reports.
            m_file.seekStream(m_position);
        }
    }
    Position(const Position&) = delete;
    Position& operator=(const Position&) = delete;

private:
    DSPFResultInFile& m_file;
    bool m_closed;
    int64_t m_position;
    const unsigned char* m_address;
};

// The limit can only become narrower: with 100 set, an end of 150 leaves 100, and an end of 60
// makes it 60. Without a limit (-1) the new end is taken as it is.
DSPFResultInFile::ReadLimit::ReadLimit(DSPFResultInFile& file, int64_t end) : m_file(file), m_previous(file.m_readLimit)
{
    // A negative end would read as "no limit" and open the whole file to the body reader, so it
    // becomes 0, which refuses every read of at least one byte.
    end = std::max<int64_t>(end, 0);
    if (m_previous < 0 || end < m_previous) {
        m_file.m_readLimit = end;
    }
}

// Puts back what was found, even when the constructor changed nothing. Limits on one file
// therefore have to end in the reverse order of their creation, as nested scopes do.
DSPFResultInFile::ReadLimit::~ReadLimit()
{
    m_file.m_readLimit = m_previous;
}

DSPFResultInFile::DSPFResultInFile(const Base::String& path) : DSPFResultInFile(path, false)
{
}

// The stream is built on the buffer, so m_buffer has to stay declared before m_stream, and the
// buffer object is kept for the life of the reader: close only closes the file in it.
DSPFResultInFile::DSPFResultInFile(const Base::String& path, bool memoryMapped)
    : DSPFResultFile(path), m_memoryMapped(memoryMapped), m_buffer(std::make_unique<FileReadBuffer>()),
      m_stream(m_buffer.get()), m_mappedBase(nullptr), m_currentAddress(nullptr), m_mappedLength(0), m_readPosition(0),
      m_readLimit(-1), m_knownFileSize(0)
{
}

DSPFResultInFile::~DSPFResultInFile()
{
    close();
}

bool DSPFResultInFile::open()
{
    return openFile(false) == Opened;
}

DSPFResultInFile::OpenResult DSPFResultInFile::openRegularFile()
{
    return openFile(true);
}

DSPFResultInFile::OpenResult DSPFResultInFile::openRegularFile(const FolderHandle& folder, const std::string& name)
{
    return openFile(true, &folder, &name);
}

// Common to all the open forms. The folder and name count only in stream mode and together with
// regularOnly; otherwise the path in m_name is used. NotRegular is returned without a log line and
// before the header is looked at.
DSPFResultInFile::OpenResult DSPFResultInFile::openFile(bool regularOnly, const FolderHandle* folder,
                                                        const std::string* name)
{
    if (m_memoryMapped) {
        if (regularOnly) {
            struct stat status { };
            // stat follows symbolic links, so a link to a regular file passes. A path that cannot
            // be queried, such as one that does not exist, also ends here as NotRegular.
            if (::stat(m_name.getString(false).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
                return NotRegular;
            }
        }
        // A mapping from an earlier open is used again and only rewound. Its length stays that of
        // the first open, so bytes appended since are seen only after a close and a new open.
        if (!m_mapping) {
            try {
                m_mapping = std::make_unique<Base::MemoryMappedFile>(m_name);
            } catch (const Base::Exception&) {
                STORE_RESULT_ERRLOG(Base::Error, L"Can't open file >" << m_name << L"<");
                return Failed;
            }
            void* address = nullptr;
            uint64_t length = 0;
            m_mapping->getAccessInfo(&address, &length);
            m_mappedBase = static_cast<const unsigned char*>(address);
            // Without an address the length counts as 0, so the range checks refuse before the
            // null pointer could be read.
            m_mappedLength = m_mappedBase != nullptr ? length : 0;
        }
        m_currentAddress = m_mappedBase;
        m_readPosition = 0;
    } else {
        if (m_buffer->isOpen()) {
            // seekg drops an end-of-file mark but does not revive a failed stream. In that case
            // the header read below fails too, and the file is closed.
            m_stream.seekg(0);
            m_knownFileSize = m_buffer->getFileSize();
        } else {
            FileReadBuffer::OpenResult opened;
            if (regularOnly && folder != nullptr && name != nullptr) {
                opened = m_buffer->openRegularFile(*folder, *name);
            } else {
                const std::string path = m_name.getString(false);
                opened = regularOnly ? m_buffer->openRegularFile(path)
                                     : (m_buffer->open(path) ? FileReadBuffer::Opened : FileReadBuffer::Failed);
            }
            if (opened == FileReadBuffer::NotRegular) {
                return NotRegular;
            }
            if (opened != FileReadBuffer::Opened) {
                STORE_RESULT_ERRLOG(Base::Error, L"Can't open file >" << m_name << L"<");
                return Failed;
            }
            m_stream.clear();
            // As the file was when opened: one status call for both.
            m_knownFileSize = m_buffer->getOpenedFileSize();
        }
    }
    // A limit belongs to a chunk body of the previous pass and must not restrict a file that
    // starts again from its beginning.
    m_readLimit = -1;
    if (!readHeader()) {
        close();
        return Failed;
    }
    return Opened;
}

// On false both outputs keep their values, so the caller has to test the result before using them.
bool DSPFResultInFile::getOpenedFileStatus(int64_t& size, int64_t& writeTime) const
{
    if (m_memoryMapped || !m_buffer->isOpen()) {
        return false;
    }
    size = m_buffer->getOpenedFileSize();
    writeTime = m_buffer->getOpenedWriteTime();
    return true;
}

// Can be called on a file that is not open, as the destructor and resetTo may do. The magic word
// stays readable afterwards, until the next accepted header or resetTo replaces it. Clearing the
// stream removes a failure, so that the next open starts with a good one.
bool DSPFResultInFile::close()
{
    m_buffer->close();
    m_stream.clear();
    m_mapping.reset();
    m_mappedBase = nullptr;
    m_currentAddress = nullptr;
    m_mappedLength = 0;
    m_readPosition = 0;
    m_readLimit = -1;
    return true;
}

// The choice between stream and mapping stays as constructed. The rename also gives a new name
// serial, so anything remembered under the old serial no longer matches this object.
void DSPFResultInFile::resetTo(const Base::String& path)
{
    close();
    rename(path);
    m_magicWord.clear();
    m_knownFileSize = 0;
}

bool DSPFResultInFile::isClosed() const
{
    return m_memoryMapped ? !m_mapping : !m_buffer->isOpen();
}

void DSPFResultInFile::logClosed() const
{
    STORE_RESULT_ERRLOG(Base::Error, L"Can't read from closed file >" << m_name << L"<");
}

// Reads straight from the mapping or the stream instead of through readBytes, because the number
// of bytes obtained is needed: a file of 5 bytes gives a count of 5, is refused, and has just
// those 5 traced.
bool DSPFResultInFile::readHeader()
{
    const int length = getDSPFHeaderLength();
    char header[16] = {};
    int64_t count = 0;
    if (m_memoryMapped) {
        count = static_cast<int64_t>(std::min<uint64_t>(m_mappedLength, length));
        if (count > 0) {
            std::memcpy(header, m_mappedBase, static_cast<size_t>(count));
        }
        if (count == length) {
            setPosition(length);
        }
    } else {
        m_stream.read(header, length);
        count = m_stream.gcount();
    }
    // All 12 bytes must be there, but only the magic word is compared. The structure level is not
    // checked here; it is kept in m_magicWord for callers to look at.
    if (count == length && isDSPFHeader(header)) {
        // Plain ASCII, as every file written has it, reads the same widened as converted; anything else
        // (bytes above 127, a zero that ends the text) is converted.
        if (std::all_of(header, header + length, [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte > 0 && byte < 128;
            })) {
            m_magicWord.assign(header, header + length);
        } else {
            m_magicWord = Base::String(std::string(header, length), true);
        }
        return true;
    }
    STORE_RESULT_ERRLOG(Base::Error, L"Not a QUORVEX result file: >" << m_name << L"<");
    STORE_RESULT_TRACE(Base::Info,
                       L"Read magic: " << Base::String(std::string(header, static_cast<size_t>(count)), true));
    STORE_RESULT_TRACE(Base::Info, L"Expected magic: " << Base::String(getDSPFHeader(), true));
    return false;
}

int64_t DSPFResultInFile::getPosition()
{
    if (m_memoryMapped) {
        return m_readPosition;
    }
    // What tellg gives, without its sentry: -1 for a failed stream or a closed file.
    if (m_stream.fail() || !m_buffer->isOpen()) {
        return -1;
    }
    return m_buffer->getReadPosition();
}

// Does no range check of its own: step, stepTo and readHeader make sure that the target lies
// within the file first.
bool DSPFResultInFile::setPosition(int64_t target)
{
    if (m_memoryMapped) {
        m_readPosition = target;
        m_currentAddress = m_mappedBase + target;
        return true;
    }
    seekStream(target);
    return m_stream.good();
}

void DSPFResultInFile::seekStream(int64_t target)
{
    // A good stream seeks its buffer directly, as seekg would, without the sentry; in any other
    // state seekg decides (it clears the end-of-file mark, and a failed stream does not move).
    if (m_stream.rdstate() == std::ios_base::goodbit) {
        if (m_buffer->pubseekpos(target, std::ios_base::in) == std::streampos(std::streamoff(-1))) {
            // The buffer reports a refused seek only by its return value. The failure is put into
            // the stream state here, as seekg would do, so that setPosition and later reads notice
            // it.
            m_stream.setstate(std::ios_base::failbit);
        }
        return;
    }
    m_stream.seekg(target);
}

// The wanted argument is the offset the caller hopes to reach. With a known size of 1000, a wish
// for 900 is answered without asking the system, while 1200 asks for the size again. The result
// may still be below the wish, so callers have to compare.
int64_t DSPFResultInFile::getFileEnd(int64_t wanted)
{
    if (m_memoryMapped) {
        return static_cast<int64_t>(m_mappedLength);
    }
    // Only asked again when what was known does not reach: the file only grows while it is read.
    if (m_knownFileSize < wanted) {
        m_knownFileSize = std::max(m_knownFileSize, m_buffer->getFileSize());
    }
    return m_knownFileSize;
}

// The two failures look different: 0 for a closed file, which is also logged, and -1 for a failed
// stream.
int64_t DSPFResultInFile::whereAmI()
{
    if (isClosed()) {
        logClosed();
        return 0;
    }
    return getPosition();
}

bool DSPFResultInFile::step(int64_t n)
{
    if (isClosed()) {
        logClosed();
        return false;
    }
    const int64_t position = getPosition();
    // The order matters: a failed stream (-1) is refused first, then the sum is tested by
    // subtraction so that it cannot overflow. A negative n cannot overflow once the position is
    // known to be at least 0; it only must not lead before the start.
    if (position < 0 || (n > 0 && position > noLimit - n) || position + n < 0) {
        return false;
    }
    const int64_t target = position + n;
    // Stepping exactly onto the limit is allowed, since that is where a body that was read
    // completely ends. Passing it is logged as a fault of the chunk, whereas passing the file's
    // end below is refused silently.
    if (m_readLimit >= 0 && target > m_readLimit) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Step of " << n << L" bytes at position " << position
                                        << L" passes the end of the chunk body at " << m_readLimit << L" in file >"
                                        << m_name << L"<");
        return false;
    }
    if (target > getFileEnd(target)) {
        return false;
    }
    STORE_RESULT_TRACE(Base::Info,
                       L"DSPFResultInFile[" << m_name << L"] Wandering to " << target << L" (stepping " << n
                                            << L" bytes)");
    return setPosition(target);
}

bool DSPFResultInFile::stepTo(int64_t offset)
{
    if (isClosed()) {
        logClosed();
        return false;
    }
    // step notices a failed stream through the position of -1; here no position is asked for, so
    // the stream state has to be tested directly.
    if (offset < 0 || (!m_memoryMapped && m_stream.fail())) {
        return false;
    }
    if (m_readLimit >= 0 && offset > m_readLimit) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Jump to position " << offset << L" passes the end of the chunk body at " << m_readLimit
                                                 << L" in file >" << m_name << L"<");
        return false;
    }
    if (offset > getFileEnd(offset)) {
        return false;
    }
    return setPosition(offset);
}

bool DSPFResultInFile::moreToRead()
{
    if (isClosed()) {
        logClosed();
        return false;
    }
    if (m_memoryMapped) {
        return static_cast<uint64_t>(m_readPosition) < m_mappedLength;
    }
    return !m_stream.eof();
}

int64_t DSPFResultInFile::getBytesLeft()
{
    if (isClosed()) {
        logClosed();
        return 0;
    }
    const int64_t position = getPosition();
    if (position < 0) {
        return 0;
    }
    const int64_t limit = m_readLimit >= 0 ? m_readLimit : noLimit;
    // With a limit the file must reach that limit; without one, asking for position + 1 fetches
    // the size anew only when no known byte is left. At position 500 with limit 620 and a file of
    // 1000 bytes, the result is 120; in a file of 560 bytes it is 60.
    const int64_t end = std::min(limit, getFileEnd(limit != noLimit ? limit : position + 1));
    // A limit may be set that lies before the current position; the difference is then negative
    // and counts as nothing left.
    return std::max<int64_t>(end - position, 0);
}

// Subtracts the position from the limit instead of adding k to the position, so a huge k cannot
// overflow. A position of -1 passes, because readBytes has refused a failed stream before it asks.
bool DSPFResultInFile::isWithinReadLimit(int64_t k)
{
    if (m_readLimit < 0) {
        return true;
    }
    const int64_t position = getPosition();
    if (position >= 0 && k > m_readLimit - position) {
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Read of " << k << L" bytes at position " << position
                                        << L" passes the end of the chunk body at " << m_readLimit << L" in file >"
                                        << m_name << L"<");
        return false;
    }
    return true;
}

// Called straight after the count was read and before memory is reserved, so a damaged count
// cannot cause a huge allocation. Take a String count of 50 stored at 200: the units start at 204
// and need 100 bytes, so with a limit of 300 only 96 are left and the field is refused, reported
// at position 200. A count of 48 just fits. After a refusal the position stays behind the count.
bool DSPFResultInFile::checkCount(int count, int64_t bytes, const wchar_t* field)
{
    // The count itself has just been read.
    const int64_t position = getPosition();
    if (count < 0) {
        STORE_RESULT_ERRLOG(Base::Error,
                            field << L" length " << count << L" at position " << position - 4
                                  << L" is negative in file >" << m_name << L"<");
        return false;
    }
    const int64_t limit = m_readLimit >= 0 ? m_readLimit : noLimit;
    const int64_t end = std::min(limit, getFileEnd(position + bytes));
    if (position < 0 || bytes > end - position) {
        // When limit and file end coincide, the message names the chunk body.
        STORE_RESULT_ERRLOG(Base::Error,
                            field << L" length " << count << L" at position " << position - 4
                                  << L" runs past the end of the " << (end == limit ? L"chunk body" : L"file")
                                  << L" at " << end << L" in file >" << m_name << L"<");
        return false;
    }
    return true;
}

// The quick attempt covers bytes already in memory. When it fails, the steps below find out why,
// in an order that keeps the stream from being touched for a closed file or a passed limit: such a
// refusal does not put the stream into its failed state.
bool DSPFResultInFile::readBytes(void* target, int64_t k)
{
    if (k >= 0 && readBytesQuickly(target, k)) {
        return true;
    }
    if (isClosed()) {
        logClosed();
        return false;
    }
    if (!m_memoryMapped && m_stream.fail()) {
        return false;
    }
    if (!isWithinReadLimit(k)) {
        return false;
    }
    if (m_memoryMapped) {
        // Compared unsigned and by subtraction, so neither a large k nor a negative one, which
        // becomes huge, gets past the end of the mapping.
        if (m_readPosition < 0 || static_cast<uint64_t>(m_readPosition) > m_mappedLength ||
            static_cast<uint64_t>(k) > m_mappedLength - static_cast<uint64_t>(m_readPosition)) {
            return false;
        }
        if (k > 0) {
            std::memcpy(target, m_currentAddress, static_cast<size_t>(k));
        }
        m_currentAddress += k;
        m_readPosition += k;
        return true;
    }
    // Fetches bytes that the buffer does not hold yet. Meeting the end of the file before k bytes
    // sets the failure mark, and the stream then refuses all later reads until it is closed and
    // opened again.
    m_stream.read(static_cast<char*>(target), static_cast<std::streamsize>(k));
    return m_stream.good();
}

// The result is complete before the Position object is destroyed, so moving back cannot affect it.
template <typename Read> auto DSPFResultInFile::keepingPosition(Read read) -> decltype(read())
{
    Position keep(*this);
    return read();
}

// On failure the value keeps what it held. A number cut off by the file's end, say 2 bytes left
// for an Int32, leaves a stream failed even though this is only a peek; peekBytes avoids that by
// asking for the bytes left first.
template <typename T> bool DSPFResultInFile::readNoStep(T& value)
{
    // A number in the buffer is copied where it stands: a chain reader peeks at every chunk's kind.
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t> || std::is_same_v<T, double>) {
        T field{};
        if (peekBytesQuickly(&field, sizeof field)) {
            // This shortcut does not pass through readNumber, so integers need their byte reversal
            // here. Doubles are left as stored, as in read.
            if (!std::is_same_v<T, double> && !m_endiOk) {
                auto* bytes = reinterpret_cast<unsigned char*>(&field);
                std::reverse(bytes, bytes + sizeof field);
            }
            value = field;
            return true;
        }
    }
    return keepingPosition([&] { return read(value); });
}

template bool DSPFResultInFile::read<int>(int&);
template bool DSPFResultInFile::read<int64_t>(int64_t&);
template bool DSPFResultInFile::read<double>(double&);
template bool DSPFResultInFile::read<Base::String>(Base::String&);
template bool DSPFResultInFile::read<std::string>(std::string&);
// The body of readNoStep stands here and not in the header, so other sources can link only to the
// types instantiated in this list. A further field type needs its own line.
template bool DSPFResultInFile::readNoStep<int>(int&);
template bool DSPFResultInFile::readNoStep<int64_t>(int64_t&);
template bool DSPFResultInFile::readNoStep<double>(double&);
template bool DSPFResultInFile::readNoStep<Base::String>(Base::String&);
template bool DSPFResultInFile::readNoStep<std::string>(std::string&);

bool DSPFResultInFile::peekBytes(std::string& bytes, int64_t k)
{
    // getBytesLeft comes last because it logs on a closed file, and this function is meant to
    // refuse silently.
    if (k < 0 || isClosed() || (!m_memoryMapped && m_stream.fail()) || getBytesLeft() < k) {
        return false;
    }
    bytes.resize(static_cast<size_t>(k));
    return keepingPosition([&] { return readBytes(bytes.data(), k); });
}

// Scans first and writes second, so that a refusal leaves the target alone. Only units before the
// first zero count: A, B, 0 and then a surrogate still give the plain text "AB".
bool DSPFResultInFile::takePlainText(const char* units, int count, Base::String& value)
{
    size_t length = 0;
    bool plain = true;
    for (; length < static_cast<size_t>(count); ++length) {
        unsigned short unit = 0;
        // The units lie wherever the field happens to start in the buffer, possibly at an odd
        // address, so each is copied out instead of being read through a short pointer.
        std::memcpy(&unit, units + 2 * length, sizeof unit);
        if (unit == 0) {
            break;
        }
        plain = plain && (unit < 0xD800 || unit > 0xDFFF);
    }
    if (!plain) {
        return false;
    }
    // Filled in place: a text that held as many characters before keeps its buffer.
    value.resize(length);
    for (size_t index = 0; index < length; ++index) {
        unsigned short unit = 0;
        std::memcpy(&unit, units + 2 * index, sizeof unit);
        value[index] = static_cast<wchar_t>(unit);
    }
    return true;
}

// A field takes 4 bytes plus 2 for each counted unit, and all of them are consumed even when the
// text ends early: a count of 5 with a zero as fourth unit gives 3 characters and moves on by 14
// bytes.
bool DSPFResultInFile::readStringField(Base::String& value)
{
    int count = 0;
    if (!readInt32(count)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    // Widened before doubling, as a count above 1073741823 would overflow an int.
    const int64_t bytes = 2 * static_cast<int64_t>(count);
    if (!checkCount(count, bytes, L"String")) {
        return false;
    }
    // The usual case: the units are in the buffer, and plain. They are taken from where they lie.
    if (const char* inPlace = peekBytesInPlace(bytes); inPlace != nullptr && takePlainText(inPlace, count, value)) {
        // Moves past all counted units, not just those taken into the text, so that the next field
        // is found. When the units were refused as not plain, nothing has been skipped and the
        // slower way below reads them again from the same place.
        skipPeekedBytes(bytes);
        return true;
    }
    // The text ends at the first zero unit; the one behind the last unit is always there. Short
    // texts, the usual case, need no heap buffer.
    unsigned short shortUnits[64];
    std::vector<unsigned short> longUnits;
    unsigned short* units = shortUnits;
    // One place is needed for the closing zero: 63 units still fit into the local array, 64 go to
    // the heap.
    if (static_cast<size_t>(count) + 1 > sizeof shortUnits / sizeof shortUnits[0]) {
        longUnits.resize(static_cast<size_t>(count) + 1);
        units = longUnits.data();
    }
    // The loop below and the conversion both stop only at a zero, and the stored units need not
    // contain one.
    units[count] = 0;
    if (!readBytes(units, bytes)) {
        return false;
    }
    // Without surrogates every unit is its own character: no conversion needed.
    size_t length = 0;
    // Tested again because plain text also comes this way when its units were not all in the
    // buffer.
    bool plain = true;
    for (; units[length] != 0; ++length) {
        plain = plain && (units[length] < 0xD800 || units[length] > 0xDFFF);
    }
    if (plain) {
        // Filled in place: a text that held as many characters before keeps its buffer.
        value.resize(length);
        std::copy(units, units + length, value.begin());
    } else {
        value = Base::String(units);
    }
    return true;
}

// The bytes go into a local string first, so a read that fails halfway leaves the target as it
// was. A count of 8 with a zero as fourth byte gives 3 characters, while the position moves on by
// all 12 bytes of the field.
bool DSPFResultInFile::readArrayField(std::string& value)
{
    int count = 0;
    if (!readInt32(count)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    if (!checkCount(count, count, L"Array")) {
        return false;
    }
    std::string bytes(static_cast<size_t>(count), '\0');
    if (!readBytes(bytes.data(), count)) {
        return false;
    }
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) {
        bytes.resize(zero);
    }
    value = std::move(bytes);
    return true;
}

// On entry n is the room in the buffer, on success the stored count, which may be larger. With n =
// 10 and 25 stored bytes, 10 are copied, n becomes 25 and the position is 15 bytes before the
// array's end. No closing zero is added, and an empty array leaves both buffer and n unchanged.
bool DSPFResultInFile::readArray(char* buffer, int& n)
{
    int count = 0;
    if (!readInt32(count)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    if (!checkCount(count, count, L"Array")) {
        return false;
    }
    // A negative n counts as no room: nothing is copied, but the stored count is still reported.
    const int taken = std::min(std::max(n, 0), count);
    if (taken > 0 && !readBytes(buffer, taken)) {
        return false;
    }
    n = count;
    return true;
}

// Called with n = 0 it tells the size without moving, so the caller can provide a large enough
// buffer and then read the array.
bool DSPFResultInFile::readArrayNoStep(char* buffer, int& n)
{
    return keepingPosition([&] { return readArray(buffer, n); });
}

// The identifier decides how many bytes follow, so it is consumed before the payload. When either
// part fails the result is null and ok is false, and the position is not put back to the start of
// the field.
std::unique_ptr<Base::Value> DSPFResultInFile::readValue(bool& ok)
{
    ok = false;
    if (isClosed()) {
        logClosed();
        return nullptr;
    }
    int id = 0;
    if (!readInt32(id)) {
        return nullptr;
    }
    switch (id) {
    case ValueIdBool: {
        int payload = 0;
        ok = readInt32(payload);
        // Payloads other than 1, including 2 or -1, read successfully as false.
        return ok ? std::make_unique<Base::Boolean>(payload == 1) : nullptr;
    }
    case ValueIdLong: {
        int payload = 0;
        ok = readInt32(payload);
        return ok ? std::make_unique<Base::Integer>(payload) : nullptr;
    }
    case ValueIdQuad: {
        int64_t payload = 0;
        ok = readInt64(payload);
        return ok ? std::make_unique<Base::VRawValue>(Base::RawValue(payload)) : nullptr;
    }
    case ValueIdDouble: {
        double payload = 0.0;
        ok = readDouble(payload);
        return ok ? std::make_unique<Base::Double>(payload) : nullptr;
    }
    case ValueIdString: {
        Base::String payload;
        ok = readString(payload);
        return ok ? std::make_unique<Base::VString>(payload) : nullptr;
    }
    // The payload's length follows from the type, so an unknown one cannot be skipped and the
    // caller cannot simply go on with the next field. The identifier is logged as eight
    // hexadecimal digits, 0x0000001A for 26, and std::dec returns to decimal for the position.
    default:
        STORE_RESULT_ERRLOG(Base::Error,
                            L"Unknown value type identifier 0x" << std::hex << std::uppercase << std::setw(8)
                                                                << std::setfill(L'0') << static_cast<uint32_t>(id)
                                                                << std::dec << L" at position " << getPosition() - 4
                                                                << L" in file >" << m_name << L"<");
        return nullptr;
    }
}

std::unique_ptr<Base::Value> DSPFResultInFile::readValueNoStep(bool& ok)
{
    return keepingPosition([&] { return readValue(ok); });
}

// On an open file the result is not null even when the array could not be read, so success has to
// be judged by ok and not by the pointer. The content is read only to move the position past the
// field.
std::unique_ptr<Signature> DSPFResultInFile::readSignature(bool& ok)
{
    if (isClosed()) {
        logClosed();
        ok = false;
        return nullptr;
    }
    std::string content;
    ok = readArray(content);
    return std::make_unique<TemporarySignature>();
}

std::unique_ptr<Signature> DSPFResultInFile::readSignatureNoStep(bool& ok)
{
    return keepingPosition([&] { return readSignature(ok); });
}

}  // namespace Store
