/*
 * Feeds damaged result file images to the chunk reader and checks what each one logs, how large an
 * allocation it causes and that reading ends. makeRows pairs every image with two lists of
 * expected lines, one for reading bodies and one for stepping over them. The test writes each
 * image to the same path and reads it as a stream and memory-mapped, at both levels, through
 * FieldReader, which turns the bodies of a few kinds into single field reads. Positions in the
 * expected lines follow from a file header of 12 bytes and a chunk header of 16, so the first body
 * starts at 28.
 */
#include "AllocationProbe.h"

#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Base/Values/Value.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ResultFileImage.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using ResultImage::Fields;
using ResultImage::fourLetters;
using ResultImage::ResultFile;
using Store::ChunkKinds;
using Store::DSPFBaseChunkReader;
using Store::DSPFResultInFile;

// Reads the body of a few kinds as one field each: Marker a String, View an Array, Processor an
// Array into a buffer, EEParamMod a Value, Chain a Signature.
class FieldReader : public DSPFBaseChunkReader {
public:
    // The length is not used for the kinds handled here: the file itself knows where the chunk
    // body ends and refuses a field that runs past it. Returning false fails the whole chunk,
    // which is why a field's error is followed by a warning about the body. Kinds without a case
    // go to the base class.
    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override
    {
        bool ok = false;
        switch (kind) {
        case ChunkKinds::chnk_Marker: {
            Base::String text;
            return file.readString(text);
        }
        case ChunkKinds::chnk_View: {
            std::string bytes;
            return file.readArray(bytes);
        }
        case ChunkKinds::chnk_Processor: {
            char buffer[8];
            // n starts as the size of the buffer. The damaged Processor row puts 8 bytes behind
            // its count, as many as fit here, so its refusal comes from the count and not from an
            // empty rest of the body.
            int n = sizeof buffer;
            return file.readArray(buffer, n);
        }
        // Both signs of failure are tested, here and for the signature: the returned object has to
        // exist and the flag has to be set.
        case ChunkKinds::chnk_EEParamMod: return file.readValue(ok) != nullptr && ok;
        case ChunkKinds::chnk_Chain: return file.readSignature(ok) != nullptr && ok;
        default: return DSPFBaseChunkReader::readBody(file, kind, length, level);
        }
    }
};

// Builds the warning that names the chunk's header. The length is printed as a signed decimal, so
// 0x7FFFFFFF appears as 2147483647 and a negative length keeps its sign. The time stamp is fixed
// text, so this suits only headers with that stamp; the cut headers in makeRows put together their
// own line.
std::string headerLine(const char* message, const char* kind, int length, const char* cause = "cause_Mandatory")
{
    return std::string("Warning: Store (Result) : ") + message + "[ChunkID=" + kind +
        ", Length=" + std::to_string(length) + ", TimeStamp=01-Jan-2012 00:00:00, Cause=" + cause + "]";
}

struct Row {
    std::string name;
    std::string bytes;
    // Every Error and Warning line of the error log, without the file name's " in file >...<".
    std::vector<std::string> lines;
    // The lines when bodies are stepped over: a damaged field then goes unnoticed.
    std::vector<std::string> headerOnlyLines;
};

// Damage that shows whether bodies are read or stepped over.
Row fileDamage(const std::string& name, const std::string& bytes, const std::string& line)
{
    // Both lists get the same line, because damage to the file header, a chunk header or a chunk's
    // length is met before any field is read.
    return Row{name, bytes, {line}, {line}};
}

// Damage of a field inside a body of the right length: stepped over, it goes unnoticed.
Row fieldDamage(const std::string& name, const std::string& bytes, const std::string& error, const std::string& warning)
{
    // The error comes first because the field is refused before the chunk that holds it is given
    // up. Its prefix is added here, whereas the warning arrives complete from headerLine. The
    // empty second list means that a read at header level has to succeed.
    return Row{name, bytes, {"Error: Store (Result) : " + error, warning}, {}};
}

std::vector<Row> makeRows()
{
    const char* bodyFailed = "Chunk reader: failed to read chunk body ";
    // The >FILE< mark stands for a path that is not known yet; the test replaces it once it has
    // the temporary folder.
    const std::string notAResultFile = "Error: Store (Result) : Not a QUORVEX result file: >FILE<";
    std::vector<Row> rows = {
        fileDamage("11 bytes", "TAVOZELB010", notAResultFile),
        fileDamage("wrong magic", ResultFile("TAVOZELX0101").addChunk(fourLetters("EOED")).getData(), notAResultFile),
        fileDamage("negative length", ResultFile().addChunkHeader(fourLetters("MARK"), -1).getData(),
                   headerLine("Chunk reader: unable to read chunk body ", "chnk_Marker", -1)),
        fileDamage("length past the end",
                   ResultFile().addChunkHeader(fourLetters("MARK"), 100).addBytes("abc").getData(),
                   headerLine(bodyFailed, "chnk_Marker", 100)),
        fileDamage("unknown kind's length past the end",
                   ResultFile().addChunkHeader(0x01020304, 0x7FFFFFFF, ResultImage::newYear2012, 1).getData(),
                   headerLine(bodyFailed, "chnk_Unknown", 0x7FFFFFFF, "cause_UserInitiated")),
        fieldDamage("String count 0x7FFFFFFF",
                    ResultFile().addChunk(fourLetters("MARK"), Fields().addInt32(0x7FFFFFFF)).getData(),
                    "String length 2147483647 at position 28 runs past the end of the chunk body at 32",
                    headerLine(bodyFailed, "chnk_Marker", 4)),
        fieldDamage("String count -1", ResultFile().addChunk(fourLetters("MARK"), Fields().addInt32(-1)).getData(),
                    "String length -1 at position 28 is negative", headerLine(bodyFailed, "chnk_Marker", 4)),
        fieldDamage("Array count 0x7FFFFFFF",
                    ResultFile().addChunk(fourLetters("VIEW"), Fields().addInt32(0x7FFFFFFF)).getData(),
                    "Array length 2147483647 at position 28 runs past the end of the chunk body at 32",
                    headerLine(bodyFailed, "chnk_View", 4)),
        fieldDamage("Array count -1", ResultFile().addChunk(fourLetters("VIEW"), Fields().addInt32(-1)).getData(),
                    "Array length -1 at position 28 is negative", headerLine(bodyFailed, "chnk_View", 4)),
        fieldDamage(
            "Array count 0x7FFFFFFF into a buffer",
            ResultFile().addChunk(fourLetters("PROC"), Fields().addInt32(0x7FFFFFFF).addBytes("12345678")).getData(),
            "Array length 2147483647 at position 28 runs past the end of the chunk body at 40",
            headerLine(bodyFailed, "chnk_Processor", 12)),
        fieldDamage("Signature count -1", ResultFile().addChunk(fourLetters("CHAI"), Fields().addInt32(-1)).getData(),
                    "Array length -1 at position 28 is negative", headerLine(bodyFailed, "chnk_Chain", 4)),
        fieldDamage("unknown Value id",
                    ResultFile().addChunk(fourLetters("PMOD"), Fields().addInt32(0x58585858).addInt32(1)).getData(),
                    "Unknown value type identifier 0x58585858 at position 28",
                    headerLine(bodyFailed, "chnk_EEParamMod", 8)),
    };
    // A body that claims more than the file holds: when it is read, the count is measured by the file.
    Row claimsMore = fieldDamage("String count past the file in a chunk that claims more",
                                 ResultFile()
                                     .addChunkHeader(fourLetters("MARK"), 0x7FFFFFFF)
                                     .addBytes(Fields().addInt32(0x7FFFFFFF).getData())
                                     .getData(),
                                 "String length 2147483647 at position 28 runs past the end of the file at 32",
                                 headerLine(bodyFailed, "chnk_Marker", 0x7FFFFFFF));
    // Stepping over this body fails too, since 0x7FFFFFFF bytes are not there. The String count is
    // then never looked at, so only the warning, the last of the two lines, remains.
    claimsMore.headerOnlyLines = {claimsMore.lines.back()};
    rows.push_back(claimsMore);

    // One complete header of 16 bytes, four for each field, from which the loop takes ever longer
    // beginnings. The cause is 1, but no cut lets it be read whole, so the expected lines keep
    // cause_Mandatory.
    const std::string header =
        Fields().addInt32(fourLetters("META")).addInt32(8).addInt32(ResultImage::newYear2012).addInt32(1).getData();
    // A cut of 0 would leave no damaged header and one of 16 a whole one, so both are left out. A
    // field counts as read only when all its four bytes are there: after 9 bytes the kind and the
    // length 8 are known, while the stamp is still 0 and prints as the first second of 1970.
    for (size_t cut = 1; cut < 16; ++cut) {
        // The fields as far as they were read before the cut.
        const std::string kind = cut >= 4 ? "chnk_Meta" : "chnk_Unknown";
        const std::string length = cut >= 8 ? "8" : "0";
        const std::string stamp = cut >= 12 ? "01-Jan-2012 00:00:00" : "01-Jan-1970 00:00:00";
        rows.push_back(
            fileDamage("header cut after " + std::to_string(cut) + " bytes",
                       ResultFile().addBytes(header.substr(0, cut)).getData(),
                       "Warning: Store (Result) : Chunk reader: failed to read chunk header[ChunkID=" + kind +
                           ", Length=" + length + ", TimeStamp=" + stamp + ", Cause=cause_Mandatory]"));
    }
    return rows;
}

// Each damaged image: the open or the first chunk read fails with its lines, nothing is allocated
// beyond the size of the file (or a small fixed buffer), and the read ends.
TEST(DamagedFileTest, EachDamageFailsWithItsLines)
{
    // The expected lines hold time stamps as text, so the zone has to be fixed before anything is
    // logged; elsewhere 01-Jan-2012 00:00:00 would print as another hour.
    ScopedVariable zone("TZ", "UTC");
    TemporaryFolder folder;
    const std::string path = folder.file("damaged.zelb");
    const std::string in = " in file >" + path + "<";
    for (const Row& row : makeRows()) {
        for (bool mapped : {false, true}) {
            for (auto level : {DSPFBaseChunkReader::HeaderOnly, DSPFBaseChunkReader::Body}) {
                SCOPED_TRACE(row.name + (mapped ? " (memory-mapped" : " (stream") + ", level " + std::to_string(level) +
                             ")");
                // Written anew for every combination. The file object of the round before has gone
                // out of scope by then, so the path is not rewritten under an open mapping.
                ResultFile::writeBytes(path, row.bytes);
                std::vector<std::string> expected;
                // Each line is taken as a copy because it is changed below, and the row serves
                // four combinations.
                for (std::string line : level == DSPFBaseChunkReader::HeaderOnly ? row.headerOnlyLines : row.lines) {
                    const size_t marker = line.find(">FILE<");
                    if (marker != std::string::npos) {
                        line.replace(marker, 6, ">" + path + "<");
                    } else if (line.rfind("Error: ", 0) == 0) {
                        // Only Error lines end with the file's name. Warnings stay as they are,
                        // and the line with the mark already has the path inside it.
                        line += in;
                    }
                    expected.push_back(line);
                }
                LogCapture capture;
                capture.setLevel(Base::Errlog, L"Store", Base::Warning);
                // Created after the expected lines and the capture, so that building those does
                // not come before the probe's eyes, and before the file, so that opening it does.
                AllocationProbe probe;
                DSPFResultInFile file(Base::String(path, false), mapped);
                bool clean = false;
                if (file.open()) {
                    FieldReader reader;
                    // Two ways lead out: a chunk that fails, or a chunk after which no bytes are
                    // left. Only the second sets clean, so a file that does not open also counts
                    // as failed.
                    while (reader.readChunk(file, level)) {
                        if (file.getBytesLeft() == 0) {
                            clean = true;
                            break;
                        }
                    }
                }
                // Beside the file's size: the stream's buffer of 64 KiB, the mapping's own bookkeeping.
                EXPECT_LE(probe.getLargest(), std::max<size_t>(row.bytes.size(), 65536));
                // Ties the result to the log: a read that fails without a line is as wrong as one
                // that logs and still reaches the end.
                EXPECT_EQ(clean, expected.empty());
                EXPECT_EQ(LogTexts::errlogged(capture), expected);
            }
        }
    }
}

}  // namespace
