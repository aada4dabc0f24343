/*
 * Reads one chunk from a result file: a header of four 32-bit fields, then a body whose length the
 * header gives. readChunk drives it: readHeader fills the fields and passes time stamp and cause
 * to the chunk object, then the body is either skipped or read by readBody within a limit. After a
 * successful read the file stands behind the chunk, so chunks can be read one after another.
 * Failures are logged with the header fields known so far and reported as false.
 */
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/BaseChunk.h"
#include "Store/Chunkfile/Model/ResultLog.h"

#include <clocale>
#include <ctime>
#include <locale.h>
#include <sstream>

namespace Store {

namespace {

// The fields of a header as far as they were read, for the warning lines.
Base::String describeHeader(ChunkKinds::KindOfChunk kind, int length, int timeStamp, ChunkCreationCause::Kind cause)
{
    std::wostringstream text;
    text << L"[" << L"ChunkID=" << ChunkKinds::getName(kind) << L", " << L"Length=" << length << L", " << L"TimeStamp="
         << DSPFBaseChunkReader::getTimeStampText(timeStamp) << L", " << L"Cause=" << ChunkCreationCause::getName(cause)
         << L"]";
    return text.str();
}

}  // namespace

DSPFBaseChunkReader::DSPFBaseChunkReader() = default;
DSPFBaseChunkReader::~DSPFBaseChunkReader() = default;

int DSPFBaseChunkReader::getHeaderLength() const
{
    // Kind, length, time stamp and cause. The length field counts the body alone, so this has to
    // be added to get from the start of a chunk to its end.
    return 4 * DSPFResultFile::getLengthInt32();
}

bool DSPFBaseChunkReader::readHeader(DSPFResultInFile& file, ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                                     ChunkCreationCause::Kind& cause)
{
    // The usual case: the four fields lie in the buffer.
    int32_t fields[4];
    int reason = 0;
    if (file.readInt32sInPlace(fields, 4)) {
        kind = ChunkKinds::getKind(fields[0]);
        length = fields[1];
        timeStamp = fields[2];
        reason = fields[3];
    } else {
        // Reads the same four fields in the same order, one by one. The kind is stored at once, so
        // that the warning in readChunk can name it if a later field fails.
        int id = 0;
        if (!file.readInt32(id)) {
            return false;
        }
        kind = ChunkKinds::getKind(id);
        if (!file.readInt32(length) || !file.readInt32(timeStamp) || !file.readInt32(reason)) {
            return false;
        }
    }
    cause = ChunkCreationCause::getKind(reason);
    takeHeaderInformation(static_cast<int64_t>(timeStamp), cause);
    return true;
}

void DSPFBaseChunkReader::takeHeaderInformation(int64_t timeStamp, ChunkCreationCause::Kind cause)
{
    // Takes effect only if the reader object is a BaseChunk as well; for a plain reader the cast
    // gives null and the header values remain with the caller alone.
    if (auto* chunk = dynamic_cast<BaseChunk*>(this)) {
        chunk->setHeaderInformation(timeStamp, cause);
    }
}

bool DSPFBaseChunkReader::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel)
{
    // readChunk has checked this already; the test here covers direct calls.
    if (length < 0) {
        return false;
    }
    if (!file.step(length)) {
        return false;
    }
    STORE_RESULT_TRACE(Base::Info,
                       L"DSPFBaseChunkReader::readChunk: Chunk body >"
                           << ChunkKinds::getName(kind) << L"< skipped in File >" << file.getName() << L"<");
    return true;
}

bool DSPFBaseChunkReader::readChunk(DSPFResultInFile& file, enDetailLevel level)
{
    // A body reader's chunk is measured from where its header starts, whatever readHeader reads.
    const int64_t headerOffset = level != HeaderOnly && !file.isClosed() ? file.whereAmI() : 0;
    // Start values, so that the warning below has something defined to print if the header breaks
    // off early.
    ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_Unknown;
    int length = 0;
    int timeStamp = 0;
    ChunkCreationCause::Kind cause = ChunkCreationCause::cause_Mandatory;
    if (!readHeader(file, kind, length, timeStamp, cause)) {
        STORE_RESULT_ERRLOG(Base::Warning,
                            L"Chunk reader: failed to read chunk header"
                                << describeHeader(kind, length, timeStamp, cause));
        return false;
    }
    if (length < 0) {
        STORE_RESULT_ERRLOG(Base::Warning,
                            L"Chunk reader: unable to read chunk body "
                                << describeHeader(kind, length, timeStamp, cause));
        return false;
    }
    bool bodyRead = false;
    if (level == HeaderOnly) {
        // The qualified call picks the skipping version of this class even if a derived class has
        // its own readBody.
        bodyRead = DSPFBaseChunkReader::readBody(file, kind, length, level);
    } else {
        // A header at 100 with a header length of 16 and a body length of 20 gives 136. The 64-bit
        // offset comes first in the sum, so the addition is not done in int.
        const int64_t bodyEnd = headerOffset + getHeaderLength() + length;
        {
            // The limit lives only as long as the body is being read; the inner block ends it
            // before stepTo moves the file.
            DSPFResultInFile::ReadLimit limit(file, bodyEnd);
            bodyRead = readBody(file, kind, length, level);
        }
        // Whatever the body reader left unread, the next chunk starts behind this one.
        bodyRead = bodyRead && file.stepTo(bodyEnd);
    }
    if (!bodyRead) {
        STORE_RESULT_ERRLOG(Base::Warning,
                            L"Chunk reader: failed to read chunk body "
                                << describeHeader(kind, length, timeStamp, cause));
        return false;
    }
    return true;
}

Base::String DSPFBaseChunkReader::getTimeStampText(int timeStamp)
{
    // Created once, on the first call, and kept for the life of the process. It keeps the month
    // names the same whatever locale the program has set.
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const time_t seconds = static_cast<time_t>(static_cast<int64_t>(timeStamp));
    struct tm local { };
    char text[30];
    // The order matters: the locale is checked before strftime_l uses it, and local is filled
    // before it is formatted. In a UTC time zone, 0 gives 01-Jan-1970 00:00:00; those 20
    // characters and the terminator fit the buffer. A negative stamp is treated as invalid.
    if (timeStamp < 0 || classic == static_cast<locale_t>(0) || ::localtime_r(&seconds, &local) == nullptr ||
        ::strftime_l(text, sizeof text, "%d-%b-%Y %H:%M:%S", &local, classic) == 0) {
        return L"<invalid timestamp>";
    }
    return Base::String(text, true);
}

}  // namespace Store
