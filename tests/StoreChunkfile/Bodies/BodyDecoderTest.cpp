// A body decoder reads each kind of field as the file reads it under the body's limit: the same
// value, the same refusal with the same log line at the body's end, and the read position left at
// the same place, whether the body lies whole in the stream's buffer, runs past the end of the
// buffer's block, or is mapped.
#include "Store/Chunkfile/Bodies/DSPFBodyDecoder.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ResultImage::Fields;
using Store::DSPFBodyDecoder;
using Store::DSPFResultInFile;

class DecoderCapture : public LogCapture {
public:
    DecoderCapture()
    {
        setLevel(Base::Errlog, L"Store", Base::Info);
        setLevel(Base::Trace, L"Store", Base::Info);
    }
};

// A failed read drops the value, so what a reader leaves in its output after a failure is not
// compared.
std::string readOutcome(bool read, const std::string& value)
{
    return read ? "read " + value : "failed";
}

// Lists the units as numbers, so that zero units and surrogates can be compared and show up in a
// failure message: "ab", a zero and "cd" give "97 98 0 99 100 ".
std::string unitsOf(const Base::String& text)
{
    std::string units;
    for (wchar_t unit : text) {
        units += std::to_string(static_cast<long>(unit)) + " ";
    }
    return units;
}

// One kind of field: its bytes, and its read by the decoder and by the file.
struct DecoderFieldCase {
    std::string name;
    Fields bytes;
    // Both functions return the text of readOutcome, so one comparison covers success and value
    // alike. Each has to leave the read position where its read ended, since that is compared too.
    std::function<std::string(DSPFBodyDecoder&)> decode;
    std::function<std::string(DSPFResultInFile&)> read;
    // Whether the whole field reads.
    bool reads = true;
};

std::vector<DecoderFieldCase> makeDecoderFieldCases()
{
    // The generic lambdas serve the decoder and the file alike, because both have read methods of
    // the same names. One lambda stands in both places of a case, which rules out a difference in
    // the test itself.
    const auto int32 = [](auto& reader) {
        int32_t value = -1;
        const bool read = reader.readInt32(value);
        return readOutcome(read, std::to_string(value));
    };
    const auto int64 = [](auto& reader) {
        int64_t value = -1;
        const bool read = reader.readInt64(value);
        return readOutcome(read, std::to_string(value));
    };
    const auto real = [](auto& reader) {
        double value = -1;
        const bool read = reader.readDouble(value);
        return readOutcome(read, std::to_string(value));
    };
    const auto text = [](auto& reader) {
        // Starts with a text so that a reader which reports success on an empty String without
        // clearing the output differs from one that clears it.
        Base::String value(L"kept");
        const bool read = reader.readString(value);
        return readOutcome(read, unitsOf(value));
    };
    std::vector<DecoderFieldCase> cases;
    cases.push_back({"Int32", Fields().addInt32(-123456), int32, int32});
    cases.push_back({"Int64", Fields().addInt64(0x123456789ABCDEF0), int64, int64});
    cases.push_back({"Double", Fields().addDouble(-2.5e-3), real, real});
    // The two sides name this read differently, so each needs its own lambda. Whether a peek moves
    // the read position shows only in the position compared afterwards.
    cases.push_back({"peeked Int32", Fields().addInt32(77),
                     [](DSPFBodyDecoder& decoder) {
                         int32_t value = -1;
                         const bool read = decoder.peekInt32(value);
                         return readOutcome(read, std::to_string(value));
                     },
                     [](DSPFResultInFile& file) {
                         int32_t value = -1;
                         const bool read = file.readInt32NoStep(value);
                         return readOutcome(read, std::to_string(value));
                     }});
    cases.push_back({"plain String", Fields().addString(u"abc"), text, text});
    cases.push_back({"empty String", Fields().addString(u""), text, text});
    // The length 5 is given explicitly, since a string built from the pointer alone would end at
    // the zero after "ab".
    cases.push_back({"String with a zero unit", Fields().addString(std::u16string(u"ab\0cd", 5)), text, text});
    cases.push_back({"String with a surrogate pair", Fields().addString(u"a\U0001F600b"), text, text});
    cases.push_back(
        {"String with a lone surrogate", Fields().addString(std::u16string(1, char16_t(0xD800))), text, text});
    // Four more bytes follow the count, so in the uncut body the refusal comes from the negative
    // count and not from a lack of bytes.
    cases.push_back({"negative String count", Fields().addInt32(-2).addInt32(0), text, text, false});
    // The decoder reports only success here, so the array's content is not compared; the outcome,
    // the position and the logged lines are.
    cases.push_back({"signature", Fields().addArray("sig"),
                     [](DSPFBodyDecoder& decoder) { return readOutcome(decoder.readSignature(), ""); },
                     [](DSPFResultInFile& file) {
                         std::string content;
                         return readOutcome(file.readArray(content), "");
                     }});
    cases.push_back({"negative signature count", Fields().addInt32(-1).addInt32(0),
                     [](DSPFBodyDecoder& decoder) { return readOutcome(decoder.readSignature(), ""); },
                     [](DSPFResultInFile& file) {
                         std::string content;
                         return readOutcome(file.readArray(content), "");
                     },
                     false});
    // The file's side asks for the bytes left before it steps, and a refused step then leaves the
    // position alone. The decoder's skip has to give the same outcome without such a check by its
    // caller.
    cases.push_back({"step", Fields().addInt32(1).addInt32(2),
                     [](DSPFBodyDecoder& decoder) { return readOutcome(decoder.skip(8), ""); },
                     [](DSPFResultInFile& file) { return readOutcome(file.getBytesLeft() >= 8 && file.step(8), ""); }});
    return cases;
}

// Where the body lies: at the start of a small file read whole, or at the end of a large one whose
// stream buffer holds a block of 512 bytes from `before` bytes ahead of the body, and mapped.
struct BodyPlacement {
    bool large;
    // Used only for a large file read as a stream; the other placements do not position the buffer
    // and pass 0.
    int64_t before;
    bool mapped;
};

// More than the stream's buffer of 64 KiB (65536 bytes), so the body, which starts at 12 + 70000 =
// 70012, lies beyond what one filling from the start of the file could hold.
const int64_t fillerBytes = 70000;

struct PlacedRead {
    std::string first;
    std::string field;
    int64_t position = 0;
    std::vector<std::string> logged;
};

// Opens the file anew for each read, so that no buffer or position carries over from the read it
// is compared with. The read function gets the file standing at the body's start, together with
// the body's length, and fills in the outcomes; position and log are added here.
template <typename Read>
PlacedRead readPlaced(const std::string& path, const BodyPlacement& placement, int64_t bodyLength, Read read)
{
    DSPFResultInFile file(Base::String(path, false), placement.mapped);
    EXPECT_TRUE(file.open());
    const int64_t start = placement.large ? 12 + fillerBytes : 12;
    if (placement.large && !placement.mapped) {
        std::string byte;
        // Peeking one byte makes the stream load its block from this place, and the step to the
        // body afterwards finds that block in the buffer. Without the peek the block would not
        // start the wanted distance ahead.
        EXPECT_TRUE(file.stepTo(start - placement.before) && file.peekBytes(byte, 1));
    }
    EXPECT_TRUE(file.stepTo(start));
    PlacedRead result;
    // Listens only from here on, so lines from opening and positioning the file do not mix with
    // those of the read.
    DecoderCapture capture;
    read(file, bodyLength, result);
    // Taken after the read function has returned. A decoder or read limit made inside it is gone
    // by then, so this is the place from which the file itself would go on.
    const int64_t position = file.whereAmI();
    // Counted from the body's start, so that 4 means behind the leading Int32. A negative position
    // is no place in the file and is passed on unchanged.
    result.position = position < 0 ? position : position - start;
    result.logged = LogTexts::errlogged(capture);
    return result;
}

TEST(BodyDecoderTest, FieldsReadAsTheFileReadsThemUpToTheBodysEnd)
{
    // Also with the flag that has integers stored in the other byte order.
    struct Restore {
        // The flag is static and shared by all files, so it is put back however the test is left;
        // otherwise later tests would read in the wrong order.
        ~Restore() { DSPFResultInFile::m_endiOk = saved; }
        bool saved = DSPFResultInFile::m_endiOk;
    } restore;
    TemporaryFolder folder;
    // A block of 512 bytes that starts 500 bytes ahead holds the first 12 bytes of the body, and
    // one that starts 506 ahead only 6: the leading Int32 and two bytes of the field, so that the
    // field is split.
    const std::vector<BodyPlacement> placements = {{false, 0, false},  {false, 0, true},   {true, 0, false},
                                                   {true, 500, false}, {true, 506, false}, {true, 0, true}};
    for (const DecoderFieldCase& c : makeDecoderFieldCases()) {
        // An Int32 ahead of the field, so that the field is not the body's first.
        const std::string body = Fields().addInt32(5).addBytes(c.bytes.getData()).getData();
        // A byte behind the body, so that a cut body ends at its limit and not at the file's end.
        const std::string tail(1, '\x7F');
        const std::string small = folder.file("small_0001.zelb");
        const std::string large = folder.file("large_0001.zelb");
        ResultImage::ResultFile::writeBytes(small, "TAVOZELB0101" + body + tail);
        ResultImage::ResultFile::writeBytes(large, "TAVOZELB0101" + std::string(fillerBytes, '\0') + body + tail);
        // Cuts are taken from the end of the body. The Int32 case has 8 bytes: a cut of 1 or 3
        // leaves part of the field, and a cut of 4 leaves none of it while the leading Int32 still
        // reads.
        const std::pair<int64_t, bool> cutsAndOrders[] = {{0, true}, {1, true},  {3, true},
                                                          {4, true}, {0, false}, {3, false}};
        for (const auto& [cut, hostOrder] : cutsAndOrders) {
            // Set after the files are written, so the same bytes are read in either order.
            DSPFResultInFile::m_endiOk = hostOrder ? restore.saved : !restore.saved;
            const int64_t length = static_cast<int64_t>(body.size()) - cut;
            for (const BodyPlacement& placement : placements) {
                SCOPED_TRACE(c.name + ", " + std::to_string(cut) + " bytes cut, " + (hostOrder ? "" : "other order, ") +
                             (placement.large ? "large" : "small") +
                             (placement.mapped ? ", mapped"
                                               : ", block from " + std::to_string(placement.before) + " bytes before"));
                const std::string& path = placement.large ? large : small;
                const PlacedRead expected =
                    readPlaced(path, placement, length, [&](DSPFResultInFile& file, int64_t limit, PlacedRead& result) {
                        // The limit is an absolute position, whereas the decoder below takes the
                        // length. It has to stay in scope over both reads, or the field could run
                        // on into the byte behind the body.
                        DSPFResultInFile::ReadLimit bodyLimit(file, file.whereAmI() + limit);
                        int32_t first = 0;
                        result.first = readOutcome(file.readInt32(first), std::to_string(first));
                        result.field = c.read(file);
                    });
                const PlacedRead decoded =
                    readPlaced(path, placement, length, [&](DSPFResultInFile& file, int64_t limit, PlacedRead& result) {
                        DSPFBodyDecoder decoder(file, limit);
                        int32_t first = 0;
                        result.first = readOutcome(decoder.readInt32(first), std::to_string(first));
                        result.field = c.decode(decoder);
                    });
                EXPECT_EQ(decoded.first, expected.first);
                EXPECT_EQ(decoded.field, expected.field);
                EXPECT_EQ(decoded.position, expected.position);
                EXPECT_EQ(decoded.logged, expected.logged);
                if (hostOrder) {
                    // Without this, two readers that both failed would agree and pass. It holds
                    // only for the host's order: in the other one a count of 3 becomes 0x03000000,
                    // so an uncut field may rightly fail.
                    EXPECT_EQ(decoded.field != "failed", cut == 0 && c.reads);
                }
            }
        }
    }
}

// A count refused by the decoder itself names where it was read, wherever the body lies.
TEST(BodyDecoderTest, CountThatDoesNotFitNamesItsPosition)
{
    TemporaryFolder folder;
    // Twelve bytes: an Int32, the count 3 and four bytes behind it. Three entries of 8 bytes need
    // 24, so the count is refused although it is positive and was itself read whole.
    const std::string body = Fields().addInt32(5).addInt32(3).addInt32(0).getData();
    const std::string small = folder.file("small_0001.zelb");
    const std::string large = folder.file("large_0001.zelb");
    ResultImage::ResultFile::writeBytes(small, "TAVOZELB0101" + body);
    ResultImage::ResultFile::writeBytes(large, "TAVOZELB0101" + std::string(fillerBytes, '\0') + body);
    // The last placement leaves 6 bytes of the body in the block, so the count, at bytes 4 to 7,
    // lies across the block's end.
    for (const BodyPlacement& placement : {BodyPlacement{false, 0, false}, BodyPlacement{false, 0, true},
                                           BodyPlacement{true, 0, false}, BodyPlacement{true, 506, false}}) {
        SCOPED_TRACE(std::string(placement.large ? "large" : "small") + (placement.mapped ? ", mapped" : ""));
        const std::string& path = placement.large ? large : small;
        const PlacedRead read = readPlaced(path, placement, static_cast<int64_t>(body.size()),
                                           [](DSPFResultInFile& file, int64_t limit, PlacedRead& result) {
                                               DSPFBodyDecoder decoder(file, limit);
                                               int32_t value = 0;
                                               result.first = readOutcome(decoder.readInt32(value), "");
                                               result.field = readOutcome(decoder.readCount(value, 8), "");
                                           });
        EXPECT_EQ(read.field, "failed");
        // The refused count has been consumed: 4 bytes of the Int32 and 4 of the count.
        EXPECT_EQ(read.position, 8);
        // The message names where the count starts, not where reading stopped: 16 in the small
        // file and 70016 in the large one.
        const int64_t at = (placement.large ? 12 + fillerBytes : 12) + 4;
        // Stops the test here if the number of lines is wrong, because the next check reads the
        // first one.
        ASSERT_EQ(read.logged.size(), 1u);
        EXPECT_EQ(read.logged[0],
                  "Error: Store (Result) : Count 3 at position " + std::to_string(at) +
                      " does not fit into the 4 bytes left of the chunk body in file >" + path + "<");
    }
}

}  // namespace
