/*
 * Walks a result file from chunk to chunk and writes a line for each header, followed by the lines
 * of its body. ChunkListing::list drives the loop: HeaderRecorder reads a header and keeps its
 * fields, and BodyListing decodes the body and leaves the file at the next header. The walk ends
 * at the end of the file or at the first header or length that does not fit, and the result of
 * list tells which. A body that cannot be decoded only adds a line and does not stop the walk.
 */
#include "ChunkListing.h"

#include "BodyListing.h"

#include "Store/Chunkfile/File/DSPFFormatInformation.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Steps over every body and remembers the header it read, with the id as it stands in the file.
class HeaderRecorder : public Store::DSPFBaseChunkReader {
public:
    // Offset, remaining bytes and id are taken before the base class reads the header, since that
    // moves the position; the id is read without a step for the same reason. The fields describe
    // the latest header only.
    bool readHeader(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                    Store::ChunkCreationCause::Kind& cause) override
    {
        m_complete = false;
        m_offset = file.whereAmI();
        m_bytesLeft = file.getBytesLeft();
        m_id = 0;
        file.readInt32NoStep(m_id);
        m_complete = DSPFBaseChunkReader::readHeader(file, kind, length, timeStamp, cause);
        m_kind = kind;
        m_length = length;
        m_timeStamp = timeStamp;
        m_cause = cause;
        return m_complete;
    }

    // False if the header was cut off; kind, length, time stamp and cause are then not to be used.
    bool m_complete = false;
    int64_t m_offset = 0;
    // Counted from the start of the header, so it includes the header's own 16 bytes.
    int64_t m_bytesLeft = 0;
    int m_id = 0;
    Store::ChunkKinds::KindOfChunk m_kind = Store::ChunkKinds::chnk_Unknown;
    int m_length = 0;
    int m_timeStamp = 0;
    Store::ChunkCreationCause::Kind m_cause = Store::ChunkCreationCause::cause_Mandatory;
};

std::string utf8(const Base::String& text)
{
    return text.getString(false);
}

// Four printable ASCII letters as the id reads in the format's tables, otherwise hex.
std::string idText(int id)
{
    const uint32_t value = static_cast<uint32_t>(id);
    std::string letters;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char letter = static_cast<char>((value >> shift) & 0xFF);
        // One byte outside the range turns the whole id into hex: 0x41424344 reads ABCD, but
        // 0x41420001 is shown as 0x41420001. A blank counts as outside too.
        if (letter < 0x21 || letter > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", value);
            return hex;
        }
        letters += letter;
    }
    return letters;
}

// A text longer than the column is not cut; it pushes the rest of the line to the right.
std::string padded(const std::string& text, size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

}  // namespace

// Keeps a reference to the stream, which has to outlive this object; the line end is copied.
ChunkListing::ChunkListing(std::ostream& out, const std::string& lineEnd, bool brief)
    : m_out(out), m_lineEnd(lineEnd), m_brief(brief)
{
}

void ChunkListing::writeLine(const std::string& line)
{
    m_out << line << m_lineEnd;
}

bool ChunkListing::list(const Base::String& path)
{
    Store::DSPFResultInFile file(path);
    writeLine("Result file >" + utf8(path) + "<");
    // Only a regular file: a FIFO would hold the open until something writes to it, a device never ends.
    if (file.openRegularFile() != Store::DSPFResultInFile::Opened) {
        writeLine("Error at offset 0: not a readable result file");
        return false;
    }
    writeLine("Magic word: " + utf8(file.getMagicWord()));
    if (!m_brief) {
        for (const Base::String& line : Store::DSPFFormatInformation().getAllDSPFBaseFormat().tokenize(L'\n', false)) {
            writeLine(utf8(line));
        }
    }
    // The heads are spaced to the widths used for the chunk lines below: 12, 12, 24, 21 and 35.
    writeLine(std::string("Offset      Id          Kind                    Cause                ") +
              "TimeStamp                          Length");
    HeaderRecorder reader;
    int64_t chunks = 0;
    while (true) {
        const int64_t offset = file.whereAmI();
        // Tested only between chunks, so this is the one way to a true result. Even a single
        // leftover byte goes on to the header read and is reported as a header cut off.
        if (file.getBytesLeft() == 0) {
            writeLine("End of file at offset " + std::to_string(offset) + " after " + std::to_string(chunks) +
                      " chunks");
            return true;
        }
        const bool read = reader.readChunk(file, Store::DSPFBaseChunkReader::HeaderOnly);
        // A complete header is listed even if its length turns out to be wrong, so the line stands
        // above the error that concerns it.
        if (reader.m_complete) {
            const std::string stamp = std::to_string(reader.m_timeStamp) + " (" +
                utf8(Store::DSPFBaseChunkReader::getTimeStampText(reader.m_timeStamp)) + ")";
            writeLine(padded(std::to_string(offset), 12) + padded(idText(reader.m_id), 12) +
                      padded(utf8(Store::ChunkKinds::getName(reader.m_kind)), 24) +
                      padded(utf8(Store::ChunkCreationCause::getName(reader.m_cause)), 21) + padded(stamp, 35) +
                      std::to_string(reader.m_length));
        }
        if (!read) {
            std::string error;
            // The header is checked first because the length means nothing without it. For the
            // last case the 16 header bytes are taken off: with 100 bytes left and a length of
            // 200, the message gives 84 bytes left.
            if (!reader.m_complete) {
                error = "chunk header cut off after " + std::to_string(reader.m_bytesLeft) + " of 16 bytes";
            } else if (reader.m_length < 0) {
                error = "negative chunk length " + std::to_string(reader.m_length);
            } else {
                error = "chunk body of " + std::to_string(reader.m_length) + " bytes runs past the end of the file (" +
                    std::to_string(reader.m_bytesLeft - 16) + " bytes left)";
            }
            writeLine("Error at offset " + std::to_string(offset) + ": " + error);
            return false;
        }
        // The body starts 16 bytes after the header's offset. The call also moves the file behind
        // the body, which the next turn of the loop relies on: a chunk at 100 with a length of 40
        // has its body at 116 and its successor at 156.
        for (const std::string& line : BodyListing(m_brief).list(file, reader.m_kind, offset + 16, reader.m_length)) {
            writeLine(line);
        }
        ++chunks;
    }
}
