/*
 * Checks how chunk headers and bodies are read back from small result files that the tests build
 * themselves. A ResultFile image is put together in memory, OpenFile writes it to a temporary
 * folder and opens it, and a plain DSPFBaseChunkReader or a MarkerReader reads from it, in most
 * tests once as a stream and once memory-mapped. StoreCapture is created after the file is open
 * and collects the log lines of the read. Many expectations are file positions: the first chunk
 * starts at 12 and its header takes 16 bytes, so its body starts at 28.
 */
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ResultFileImage.h"
#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>

namespace {

using ResultImage::Fields;
using ResultImage::fourLetters;
using ResultImage::newYear2012;
using ResultImage::ResultFile;
using Store::ChunkCreationCause;
using Store::ChunkKinds;
using Store::DSPFBaseChunkReader;
using Store::DSPFResultInFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* modeName(bool mapped)
{
    return mapped ? "memory-mapped" : "stream";
}

// Warnings and errors of the error log, Info lines of the trace, package "Store".
class StoreCapture : public LogCapture {
public:
    StoreCapture()
    {
        setLevel(Base::Errlog, L"Store", Base::Warning);
        setLevel(Base::Trace, L"Store", Base::Info);
    }
    std::vector<std::string> errlogged() const { return LogTexts::errlogged(*this); }
    // The trace without the error-log lines it repeats.
    std::vector<std::string> infoTraced() const { return getTraceMessages(Base::Info); }
};

// Owns the file on disk and the open reader on it, each instance in a temporary folder of its own.
class OpenFile {
public:
    OpenFile(const ResultFile& image, bool mapped) : m_path(m_folder.file("run_0001.zelb"))
    {
        image.writeTo(m_path);
        m_file = std::make_unique<DSPFResultInFile>(Base::String(m_path, false), mapped);
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_file->open());
    }
    DSPFResultInFile& file() { return *m_file; }
    const std::string& path() const { return m_path; }
    // The ending that some log lines carry; tests strip it, since the path differs from one folder
    // to the next.
    std::string in() const { return " in file >" + m_path + "<"; }

private:
    // The order of the members matters: the path is made from the folder, and the file, declared
    // last, is destroyed before its folder is.
    TemporaryFolder m_folder;
    std::string m_path;
    std::unique_ptr<DSPFResultInFile> m_file;
};

// A reader of a marker body as the result store builds its readers: a chunk of a kind and a reader
// at once. What readBody does is up to each test.
class MarkerReader : public Store::ChunkMarker, public DSPFBaseChunkReader {
public:
    MarkerReader() : ChunkMarker(ChunkCreationCause::cause_Mandatory) { }
    Base::String getMarkerData() const override { return m_text; }

    bool readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk kind, int length, enDetailLevel level) override
    {
        // Counted before the body is read, so a call shows even when m_body fails or throws.
        ++m_bodyReads;
        m_level = level;
        // Without a function set by the test, the body is taken as a single string.
        return m_body ? m_body(file, kind, length) : file.readString(m_text);
    }

    std::function<bool(DSPFResultInFile&, ChunkKinds::KindOfChunk, int)> m_body;
    Base::String m_text;
    int m_bodyReads = 0;
    // No detail level has this value, so -1 means that readBody was not called.
    int m_level = -1;
};

TEST(ChunkReaderTest, HeaderLengthIsFourInt32)
{
    // Id, length, time stamp and cause, 4 bytes each.
    EXPECT_EQ(DSPFBaseChunkReader().getHeaderLength(), 16);
}

TEST(ChunkReaderTest, TimeStampTextIsLocalTimeInTheCLocale)
{
    // A desktop in another language must not change the month names.
    const char* const saved = std::setlocale(LC_TIME, nullptr);
    // Copied because a later setlocale call may overwrite the string the returned pointer refers
    // to.
    const std::string previous = saved != nullptr ? saved : "C";
    // Where this locale is not installed, the call returns null and leaves the current one in
    // place.
    std::setlocale(LC_TIME, "de_DE.UTF-8");
    // In a POSIX zone text the offset counts westward, so CET-1 lies one hour east of UTC and
    // midnight there reads 01:00. 0x7FFFFFFF is the largest signed 32-bit stamp; one more sets the
    // sign bit and gives the refused row.
    const struct {
        const char* zone;
        int stamp;
        const char* text;
    } rows[] = {
        {"UTC", newYear2012, "01-Jan-2012 00:00:00"},
        {"UTC", 1330956239, "05-Mar-2012 14:03:59"},
        {"CET-1", newYear2012, "01-Jan-2012 01:00:00"},
        {"UTC", 0, "01-Jan-1970 00:00:00"},
        {"UTC", 0x7FFFFFFF, "19-Jan-2038 03:14:07"},
        // Read signed: the high bit makes a time before 1970, which is refused.
        {"UTC", static_cast<int>(0x80000000u), "<invalid timestamp>"},
        {"UTC", -1, "<invalid timestamp>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.stamp));
        // Set anew for each row, as the text depends on the zone in force at the time of the call.
        ScopedVariable zone("TZ", row.zone);
        EXPECT_EQ(DSPFBaseChunkReader::getTimeStampText(row.stamp).getString(false), row.text);
    }
    std::setlocale(LC_TIME, previous.c_str());
}

TEST(ChunkReaderTest, HeaderFieldsAsTheFileHoldsThem)
{
    // The second id is META with its bytes reversed, which must not be taken for META. The causes
    // 7 and -1 stand for values outside the known ones, and the last chunk has a header but no
    // body.
    ResultFile image;
    image.addChunk(fourLetters("META"), Fields().addString(u"x"), newYear2012, 1)
        .addChunk(fourLetters("ATEM"), Fields().addInt32(3), static_cast<int>(0x80000000u), 7)
        .addChunkHeader(0x12345678, 0, 5, -1);
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        OpenFile open(image, mapped);
        // The string body is 6 bytes long: 4 for the string itself and 2 for its one UTF-16
        // character. The smallest int is written as a difference because 2147483648 does not fit
        // into an int.
        const struct {
            ChunkKinds::KindOfChunk kind;
            int length;
            int stamp;
            ChunkCreationCause::Kind cause;
        } expected[] = {
            {ChunkKinds::chnk_Meta, 6, newYear2012, ChunkCreationCause::cause_UserInitiated},
            // Unknown ids read as kind 0; a cause other than 1 reads as Mandatory.
            {ChunkKinds::chnk_Unknown, 4, -2147483647 - 1, ChunkCreationCause::cause_Mandatory},
            {ChunkKinds::chnk_Unknown, 0, 5, ChunkCreationCause::cause_Mandatory},
        };
        DSPFBaseChunkReader reader;
        for (const auto& chunk : expected) {
            // Kind, length and stamp start with values that no row expects, so a field which
            // readHeader leaves untouched is noticed.
            ChunkKinds::KindOfChunk kind = ChunkKinds::chnk_EOED;
            int length = -5, stamp = -5;
            ChunkCreationCause::Kind cause = ChunkCreationCause::cause_UserInitiated;
            ASSERT_TRUE(reader.readHeader(open.file(), kind, length, stamp, cause));
            EXPECT_EQ(kind, chunk.kind);
            EXPECT_EQ(length, chunk.length);
            EXPECT_EQ(stamp, chunk.stamp);
            EXPECT_EQ(cause, chunk.cause);
            // readHeader stops at the body. The test steps over it to reach the next header; for
            // the last chunk that is a step of 0 bytes.
            ASSERT_TRUE(open.file().step(length));
        }
    }
}

TEST(ChunkReaderTest, UnknownKindIsSkippedAtLevelZero)
{
    ResultFile image;
    image.addChunk(fourLetters("ATEM"), Fields().addInt32(3).addInt32(4)).addChunk(fourLetters("EOED"));
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        ScopedVariable zone("TZ", "UTC");
        OpenFile open(image, mapped);
        StoreCapture capture;
        EXPECT_TRUE(DSPFBaseChunkReader().readChunk(open.file(), DSPFBaseChunkReader::HeaderOnly));
        // 12 bytes before the first chunk, 16 of header and 8 of body give 36, where the next
        // header starts.
        EXPECT_EQ(open.file().whereAmI(), 12 + 16 + 8);
        EXPECT_THAT(capture.errlogged(), IsEmpty());
        EXPECT_THAT(
            capture.infoTraced(),
            ElementsAre("Store (Result) : DSPFResultInFile[" + open.path() + "] Wandering to 36 (stepping 8 bytes)",
                        "Store (Result) : DSPFBaseChunkReader::readChunk: Chunk body >chnk_Unknown< skipped in "
                        "File >" +
                            open.path() + "<"));
    }
}

// The three failures of a chunk read, each a warning that names the header's fields as read.
TEST(ChunkReaderTest, FailuresAreWarningsNamingTheHeader)
{
    const std::string stamp2012 = "TimeStamp=01-Jan-2012 00:00:00";
    // The cut header holds the id, the length and 2 bytes of the stamp, so its warning shows the
    // first two fields as read and the rest as stamp 0 and cause_Mandatory. The negative length
    // has a wording of its own, unable instead of failed, although 40 bytes follow it.
    const struct {
        const char* name;
        ResultFile image;
        // Where the file stands after the failure; 28 is the start of the first body, and -1 marks
        // the row that is treated separately below.
        int64_t position;
        std::string warning;
    } rows[] = {
        {"negative length", ResultFile().addChunkHeader(fourLetters("META"), -1).addBytes(std::string(40, 'x')), 28,
         "Chunk reader: unable to read chunk body [ChunkID=chnk_Meta, Length=-1, " + stamp2012 +
             ", Cause=cause_Mandatory]"},
        {"header cut after 10 bytes",
         ResultFile().addBytes(Fields().addInt32(fourLetters("META")).addInt32(5).getData() + "\x01\x02"), -1,
         "Chunk reader: failed to read chunk header[ChunkID=chnk_Meta, Length=5, TimeStamp=01-Jan-1970 00:00:00, "
         "Cause=cause_Mandatory]"},
        {"body past the end of the file",
         ResultFile().addChunkHeader(fourLetters("MARK"), 9, newYear2012, 1).addBytes("abcd"), 28,
         "Chunk reader: failed to read chunk body [ChunkID=chnk_Marker, Length=9, " + stamp2012 +
             ", Cause=cause_UserInitiated]"},
        {"unknown kind past the end of the file",
         ResultFile().addChunkHeader(0x01020304, 100, static_cast<int>(0x80000000u), 3), 28,
         "Chunk reader: failed to read chunk body [ChunkID=chnk_Unknown, Length=100, TimeStamp=<invalid timestamp>, "
         "Cause=cause_Mandatory]"},
    };
    for (bool mapped : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " (" + modeName(mapped) + ")");
            ScopedVariable zone("TZ", "UTC");
            OpenFile open(row.image, mapped);
            StoreCapture capture;
            // Even at the level that skips bodies, the length is checked against the file: the
            // MARK chunk claims 9 bytes and 4 are there.
            EXPECT_FALSE(DSPFBaseChunkReader().readChunk(open.file(), DSPFBaseChunkReader::HeaderOnly));
            EXPECT_THAT(capture.errlogged(), ElementsAre("Warning: Store (Result) : " + row.warning));
            if (row.position >= 0) {
                // The position stays behind the header: nothing of the body was taken.
                EXPECT_EQ(open.file().whereAmI(), row.position);
            } else if (mapped) {
                // Two whole int32 were taken, 12 + 8 = 20, and the incomplete third one moved
                // nothing. For the stream no position is laid down here.
                EXPECT_EQ(open.file().whereAmI(), 20);
            }
        }
    }
}

// A reader that is also a chunk takes the file's time stamp and cause; the body is its own business
// at any level but 0, where it is stepped over whatever the reader's class.
TEST(ChunkReaderTest, ChunkObjectTakesHeaderAndLevelZeroSkipsItsBody)
{
    ResultFile image;
    image.addChunk(fourLetters("MARK"), Fields().addString(u"Marker"), 1330956239, 1)
        .addChunk(fourLetters("MARK"), Fields().addString(u"Second"), newYear2012, 0);
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        OpenFile open(image, mapped);
        MarkerReader marker;
        // Reads the first chunk; the second reader below goes on in the same file from where this
        // one stopped.
        ASSERT_TRUE(marker.readChunk(open.file(), DSPFBaseChunkReader::Body));
        EXPECT_EQ(marker.getMarkerData(), Base::String(L"Marker"));
        EXPECT_EQ(marker.m_level, DSPFBaseChunkReader::Body);
        EXPECT_EQ(marker.getHeaderInformation().getTimeStamp(), 1330956239);
        EXPECT_EQ(marker.getChunkCreationCause(), ChunkCreationCause::cause_UserInitiated);
        // The header information keeps the cause as the number found in the file.
        EXPECT_EQ(marker.getHeaderInformation().getReason(), 1);

        MarkerReader skipping;
        ASSERT_TRUE(skipping.readChunk(open.file(), DSPFBaseChunkReader::HeaderOnly));
        // The body was passed over by readChunk itself, without asking the derived class, so the
        // text stays empty as well.
        EXPECT_EQ(skipping.m_bodyReads, 0);
        EXPECT_EQ(skipping.getMarkerData(), Base::String());
        EXPECT_EQ(skipping.getHeaderInformation().getTimeStamp(), newYear2012);
        EXPECT_EQ(skipping.getChunkCreationCause(), ChunkCreationCause::cause_Mandatory);
        // The second chunk is the last one, so stepping over its body ends exactly at the end of
        // the file.
        EXPECT_EQ(open.file().whereAmI(), static_cast<int64_t>(image.getSize()));
    }
}

// The body reader gets the body's end as the read limit: it cannot read into the next chunk, and
// whatever it leaves unread, the next chunk is read from its start.
TEST(ChunkReaderTest, BodyReaderIsBoundToItsChunk)
{
    using Body = std::function<bool(DSPFResultInFile&, ChunkKinds::KindOfChunk, int)>;
    // The string takes 4 + 2 * 2 = 8 bytes and the number 4, which gives the length 12 seen in the
    // warnings.
    const Fields body = Fields().addString(u"ab").addInt32(7);
    ResultFile image;
    // The two chunks differ in their cause, which is how the end of this test tells that it has
    // really reached the second one.
    image.addChunk(fourLetters("MARK"), body).addChunk(fourLetters("EOED"), newYear2012, 1);
    // 12 + 16 + 12 = 40, which is also the read limit while the first body is being read.
    const int64_t next = image.getChunks()[1].offset;
    const struct {
        const char* name;
        Body read;
        bool result;
        int64_t position;
        std::vector<std::string> errors;
    } rows[] = {
        {"reads all",
         [](DSPFResultInFile& f, ChunkKinds::KindOfChunk, int) {
             Base::String text;
             int value = 0;
             return f.readString(text) && f.readInt32(value) && value == 7;
         },
         true,
         next,
         {}},
        {"reads less",
         [](DSPFResultInFile& f, ChunkKinds::KindOfChunk, int) {
             Base::String text;
             // Stops at 36 with the number unread; readChunk has to move on to 40 by itself.
             return f.readString(text);
         },
         true,
         next,
         {}},
        {"reads nothing", [](DSPFResultInFile&, ChunkKinds::KindOfChunk, int) { return true; }, true, next, {}},
        {"reads past the body",
         [](DSPFResultInFile& f, ChunkKinds::KindOfChunk, int) {
             Base::String text;
             int value = 0;
             // The second readInt32 starts at 40, the limit, and is refused although the next
             // chunk has bytes there. The position stays at 40.
             return f.readString(text) && f.readInt32(value) && f.readInt32(value);
         },
         false,
         next,
         {"Error: Store (Result) : Read of 4 bytes at position " + std::to_string(next) +
              " passes the end of the chunk body at " + std::to_string(next),
          "Warning: Store (Result) : Chunk reader: failed to read chunk body [ChunkID=chnk_Marker, Length=12, "
          "TimeStamp=01-Jan-2012 00:00:00, Cause=cause_Mandatory]"}},
        {"steps past the body",
         [](DSPFResultInFile& f, ChunkKinds::KindOfChunk, int length) { return f.step(length + 1); },
         false,
         28,
         {"Error: Store (Result) : Step of 13 bytes at position 28 passes the end of the chunk body at " +
              std::to_string(next),
          "Warning: Store (Result) : Chunk reader: failed to read chunk body [ChunkID=chnk_Marker, Length=12, "
          "TimeStamp=01-Jan-2012 00:00:00, Cause=cause_Mandatory]"}},
    };
    for (bool mapped : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " (" + modeName(mapped) + ")");
            ScopedVariable zone("TZ", "UTC");
            OpenFile open(image, mapped);
            MarkerReader marker;
            marker.m_body = row.read;
            StoreCapture capture;
            EXPECT_EQ(marker.readChunk(open.file(), DSPFBaseChunkReader::BodyAndData), row.result);
            EXPECT_EQ(marker.m_level, DSPFBaseChunkReader::BodyAndData);
            // -1 means no limit. It must be gone after success and failure alike, or the next
            // header could not be read.
            EXPECT_EQ(open.file().getReadLimit(), -1);
            std::vector<std::string> errors = capture.errlogged();
            for (std::string& line : errors) {
                const std::string in = open.in();
                // The length is compared first, because the subtraction is unsigned and would wrap
                // around for a line shorter than the ending.
                if (line.size() > in.size() && line.compare(line.size() - in.size(), in.size(), in) == 0) {
                    line.resize(line.size() - in.size());
                }
            }
            EXPECT_EQ(errors, row.errors);
            EXPECT_EQ(open.file().whereAmI(), row.position);
            // After a failure the position may lie inside the body, as in the row that stops at
            // 28, so there is no next chunk to expect.
            if (row.result) {
                // The next chunk reads from its start.
                MarkerReader end;
                end.m_body = [](DSPFResultInFile&, ChunkKinds::KindOfChunk, int) { return true; };
                EXPECT_TRUE(end.readChunk(open.file(), DSPFBaseChunkReader::Body));
                // The first chunk would give cause_Mandatory here.
                EXPECT_EQ(end.getChunkCreationCause(), ChunkCreationCause::cause_UserInitiated);
            }
        }
    }
}

// A body that runs past the end of its file fails at every level, even when the body reader
// stops before the end.
TEST(ChunkReaderTest, BodyPastTheEndOfTheFileFailsAtEveryLevel)
{
    ResultFile image;
    // The header claims 40 bytes from position 28, up to 68, but the file ends after 8 of them at
    // 36.
    image.addChunkHeader(fourLetters("MARK"), 40).addBytes(Fields().addString(u"ab").getData());
    for (bool mapped : {false, true}) {
        for (auto level : {DSPFBaseChunkReader::HeaderOnly, DSPFBaseChunkReader::Body}) {
            SCOPED_TRACE(std::string(modeName(mapped)) + " level " + std::to_string(level));
            OpenFile open(image, mapped);
            MarkerReader marker;
            marker.m_body = [](DSPFResultInFile& f, ChunkKinds::KindOfChunk, int) {
                Base::String text;
                // This would succeed by itself, since the 8 bytes are there; the failure has to
                // come from readChunk comparing the length with the file.
                return f.readString(text);
            };
            StoreCapture capture;
            EXPECT_FALSE(marker.readChunk(open.file(), level));
            // ASSERT, because the next check takes the first element and must not run on an empty
            // list.
            ASSERT_EQ(capture.errlogged().size(), 1u);
            // rfind with start position 0 can match at the beginning alone, so 0 means that the
            // line starts with this text. The header fields behind it are left open.
            EXPECT_EQ(
                capture.errlogged()[0].rfind("Warning: Store (Result) : Chunk reader: failed to read chunk body ", 0),
                0u);
        }
    }
}

// A body reader may throw for a body it cannot make sense of; the exception reaches the caller and
// the read limit is gone afterwards.
TEST(ChunkReaderTest, ExceptionOfABodyReaderPassesThrough)
{
    ResultFile image;
    image.addChunk(fourLetters("MARK"), Fields().addInt32(0));
    OpenFile open(image, false);
    MarkerReader marker;
    // The return type has to be spelled out: the body just throws, so it would be deduced as void
    // and would not fit the function type.
    marker.m_body = [](DSPFResultInFile&, ChunkKinds::KindOfChunk, int) -> bool {
        throw Store::ResultStoreException(L"Failed to read Marker chunk");
    };
    EXPECT_EQ(
        thrownMessage<Store::ResultStoreException>([&] { marker.readChunk(open.file(), DSPFBaseChunkReader::Body); }),
        L"Failed to read Marker chunk");
    // The exception leaves readChunk early, so the limit must be taken back on that path too and
    // not just after a normal return.
    EXPECT_EQ(open.file().getReadLimit(), -1);
}

TEST(ChunkReaderTest, ClosedFile)
{
    ResultFile image;
    image.addChunk(fourLetters("EOED"));
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        ScopedVariable zone("TZ", "UTC");
        OpenFile open(image, mapped);
        // Closed before the capture starts, so that the log lines compared below come from the
        // read alone.
        open.file().close();
        StoreCapture capture;
        EXPECT_FALSE(DSPFBaseChunkReader().readChunk(open.file(), DSPFBaseChunkReader::Body));
        // The file reports first that it is closed, then the reader adds its warning. No field was
        // read, so the header appears with its starting values: unknown kind, length 0, stamp 0
        // and cause_Mandatory.
        EXPECT_THAT(
            capture.errlogged(),
            ElementsAre("Error: Store (Result) : Can't read from closed file >" + open.path() + "<",
                        "Warning: Store (Result) : Chunk reader: failed to read chunk header[ChunkID=chnk_Unknown, "
                        "Length=0, TimeStamp=01-Jan-1970 00:00:00, Cause=cause_Mandatory]"));
    }
}

}  // namespace
