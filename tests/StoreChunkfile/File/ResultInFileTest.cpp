/*
 * Checks how DSPFResultInFile reads result files, through a stream and through a memory mapping,
 * and expects the same outcome unless a check asks for the mode. Bytes are composed with
 * ResultFile and Fields, written into a temporary folder and read back field by field, comparing
 * values, positions and log lines. The file header takes twelve bytes, so the first field lies at
 * offset 12 and expected positions count from there. Captured log lines are compared as whole
 * lists, so where a capture begins decides what a test sees. The byte-order flag is static, so the
 * test that changes it must put it back.
 */
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/File/Signature.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using ResultImage::Fields;
using ResultImage::fourLetters;
using ResultImage::ResultFile;
using Store::DSPFResultInFile;
using ::testing::ElementsAre;

// Names the mode in traces and failure messages, since the same checks run twice and a failure
// would otherwise not tell which run it came from.
const char* modeName(bool mapped)
{
    return mapped ? "memory-mapped" : "stream";
}

// A result file written into a temporary folder, and an input file on it.
class InFileFixture {
public:
    // Writes the bytes before the input file object is made, but does not open it. A test can
    // therefore start its log capture before open, or look at the state of a file whose open
    // failed.
    InFileFixture(const std::string& bytes, bool mapped) : m_path(m_folder.file("run_0001.zelb"))
    {
        ResultFile::writeBytes(m_path, bytes);
        m_file = std::make_unique<DSPFResultInFile>(Base::String(m_path, false), mapped);
    }
    DSPFResultInFile& file() { return *m_file; }
    const std::string& path() const { return m_path; }

private:
    // The order of these members matters: m_path is computed from m_folder, so the folder must be
    // constructed first. Destruction runs the other way, so the input file is gone before the
    // folder is.
    TemporaryFolder m_folder;
    std::string m_path;
    std::unique_ptr<DSPFResultInFile> m_file;
};

// The captured error-log and trace lines of the package "Store", as "<Level>: <text>".
class StoreCapture : public LogCapture {
public:
    StoreCapture()
    {
        // Both channels are set to Info because they carry different lines: a refused header puts
        // one error into the error log, while the trace holds that error and two Info lines after
        // it.
        setLevel(Base::Errlog, L"Store", Base::Info);
        setLevel(Base::Trace, L"Store", Base::Info);
    }
};

// A file header and size bytes in all, the byte at offset i made from i, so that each offset reads
// its own values.
std::string patternedFile(size_t size, size_t factor, size_t period)
{
    std::string bytes = "TAVOZELB0101";
    // The quotient i / period shifts the pattern as the offset grows. With factor 7 and period
    // 256, offset 12 gives 84 and offset 268 gives (1876 + 1) & 0xFF = 85, where the product alone
    // would repeat 84. A size of 12 or less yields the bare header.
    for (size_t i = bytes.size(); i < size; ++i) {
        bytes += static_cast<char>((i * factor + i / period) & 0xFF);
    }
    return bytes;
}

// The body that follows the file header in most cases below.
std::string withBody(const Fields& body)
{
    return ResultFile().addBytes(body.getData()).getData();
}

// The edge cases of reading, each run in both modes. A case opens the file itself when it needs to.
TEST(ResultInFileTest, EdgeCasesInBothModes)
{
    // The check receives a file that is not open yet, and the mode for those cases in which stream
    // and mapping differ. The bytes are a std::string with explicit lengths where needed, so zero
    // bytes inside them survive.
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(DSPFResultInFile&, bool mapped)> check;
    };
    const Case cases[] = {
        {"level digits are not checked", ResultFile("TAVOZELB9999").getData(),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             // The last four of the twelve header bytes are reported as read, not compared with
             // the expected 0101; a wrong letter among the first eight is refused, as
             // NotAResultFile shows.
             EXPECT_EQ(file.getMagicWord(), Base::String(L"TAVOZELB9999"));
             EXPECT_EQ(file.whereAmI(), 12);
             EXPECT_FALSE(file.isClosed());
         }},
        // Level bytes that are not plain ASCII take the text conversion: a zero ends the word.
        {"a zero among the level bytes",
         ResultFile(std::string("TAVOZELB01\0"
                                "1",
                                12))
             .getData(),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             // The word ends at the zero after ten characters, yet the position is 12: the whole
             // header is consumed whatever the text conversion keeps. The literal above is split
             // because "\01" would be one octal escape, and its length of 12 keeps the bytes from
             // the zero on.
             EXPECT_EQ(file.getMagicWord(), Base::String(L"TAVOZELB01"));
             EXPECT_EQ(file.whereAmI(), 12);
         }},
        {"a byte above 127 among the level bytes",
         ResultFile("TAVOZELB01\xE9"
                    "1")
             .getData(),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             // The expected word is converted from the same bytes, so the check does not fix which
             // character 0xE9 turns into. The literal is split here too, as a hexadecimal escape
             // would take the following digit into itself.
             EXPECT_EQ(file.getMagicWord(),
                       Base::String(std::string("TAVOZELB01\xE9"
                                                "1"),
                                    true));
             EXPECT_EQ(file.whereAmI(), 12);
         }},
        {"Int32, Int64 and Double little-endian",
         withBody(Fields()
                      .addBytes(std::string("\x00\xA2\xFF\x4E", 4))
                      .addInt32(-2)
                      .addInt64(-5000000000LL)
                      .addDouble(-1.25)),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             int stamp = 0;
             EXPECT_TRUE(file.readInt32(stamp));
             // The lowest byte comes first: 00 A2 FF 4E is 0x4EFFA200, which is 1325376000.
             EXPECT_EQ(stamp, 1325376000);
             bool ok = false;
             EXPECT_EQ(file.readInt32(ok), -2);
             EXPECT_TRUE(ok);
             // This value does not fit into 32 bits, so both halves of the Int64 must be put
             // together correctly, sign included.
             EXPECT_EQ(file.readInt64(ok), -5000000000LL);
             EXPECT_TRUE(ok);
             EXPECT_EQ(file.readDouble(ok), -1.25);
             EXPECT_TRUE(ok);
             EXPECT_EQ(file.whereAmI(), 12 + 24);
         }},
        {"a peek leaves the position", ResultFile().addChunk(fourLetters("EOED")).getData(),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             int id = 0;
             EXPECT_TRUE(file.readInt32NoStep(id));
             EXPECT_EQ(id, fourLetters("EOED"));
             EXPECT_EQ(file.whereAmI(), 12);
             bool ok = false;
             // The four bytes after the identifier are zero, so the eight bytes read as one
             // little-endian number equal the identifier alone.
             EXPECT_EQ(file.readInt64NoStep(ok), static_cast<int64_t>(fourLetters("EOED")));
             EXPECT_TRUE(ok);
             EXPECT_EQ(file.whereAmI(), 12);
         }},
        {"String with the count 0 leaves the target", withBody(Fields().addString(u"")),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             Base::String text(L"kept");
             // Success does not mean that the target was written: with a count of 0 the old text
             // stays, and only the four count bytes are consumed. A caller that reuses one string
             // over several fields has to clear it itself if an empty field should give an empty
             // text.
             EXPECT_TRUE(file.readString(text));
             EXPECT_EQ(text, Base::String(L"kept"));
             EXPECT_EQ(file.whereAmI(), 16);
         }},
        {"String ends at its first zero unit", withBody(Fields().addString(std::u16string(u"a\0b", 3)).addInt32(9)),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             bool ok = false;
             EXPECT_EQ(file.readStringNoStep(ok), Base::String(L"a"));
             EXPECT_EQ(file.whereAmI(), 12);
             Base::String text;
             EXPECT_TRUE(file.readString(text));
             EXPECT_EQ(text, Base::String(L"a"));
             // The text is cut at the zero, but the position moves by the count in the file: 12 +
             // 4 count bytes + 3 units of 2 bytes = 22. Moving by the length of the text would
             // make the next field start inside this one.
             EXPECT_EQ(file.whereAmI(), 22);
         }},
        {"String read over a text: shorter, longer and beyond the short room (64 units), in its buffer",
         withBody(Fields()
                      .addString(u"SI32")
                      .addString(std::u16string(100, u'x') + u"y")
                      .addString(u"UI16")
                      .addString(u"\u00E9\U0001F600")),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             Base::String text(L"a text longer than the field");
             // The pointer is kept to show that a shorter text is written into the buffer the
             // string already has, without a new allocation.
             const wchar_t* buffer = text.data();
             EXPECT_TRUE(file.readString(text));
             EXPECT_EQ(text, Base::String(L"SI32"));
             EXPECT_EQ(text.data(), buffer);
             EXPECT_TRUE(file.readString(text));
             EXPECT_EQ(text, Base::String(std::wstring(100, L'x') + L"y"));
             // The 101 units may have needed a larger buffer, so the pointer is taken again before
             // the next shorter text is checked against it.
             buffer = text.data();
             EXPECT_TRUE(file.readString(text));
             EXPECT_EQ(text, Base::String(L"UI16"));
             EXPECT_EQ(text.data(), buffer);
             EXPECT_TRUE(file.readString(text));
             EXPECT_EQ(text, Base::String(L"\u00E9\U0001F600"));
             // Four counts of 4 bytes, then 4 + 101 + 4 + 3 units of 2 bytes: 12 + 16 + 224 = 252.
             // The last text counts three units because the character beyond U+FFFF takes two.
             EXPECT_EQ(file.whereAmI(), 12 + 4 * 4 + 2 * (4 + 101 + 4 + 3));
         }},
        {"String of UTF-16 units with a surrogate pair", withBody(Fields().addString(u"\u00E9\U0001F600")),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             bool ok = false;
             // U+1F600 is stored as the units D83D DE00. Where wchar_t has 32 bits, the pair has
             // to become one character; copying unit by unit would give two.
             EXPECT_EQ(file.readString(ok), Base::String(L"\u00E9\U0001F600"));
             EXPECT_TRUE(ok);
         }},
        {"Array into a short buffer stops inside the field", withBody(Fields().addArray("abcdef").addInt32(7)),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             char buffer[4] = {};
             // n goes in as the room in the buffer and comes back as the length of the field,
             // which is why it is set anew before the second call.
             int n = 4;
             EXPECT_TRUE(file.readArrayNoStep(buffer, n));
             EXPECT_EQ(file.whereAmI(), 12);
             n = 4;
             EXPECT_TRUE(file.readArray(buffer, n));
             EXPECT_EQ(std::string(buffer, 4), "abcd");
             EXPECT_EQ(n, 6);
             // The position is behind the four bytes copied, not behind the field: 12 + 4 + 4 =
             // 20. Two bytes of the field are still ahead, the returned 6 less the room of 4, and
             // a caller must step over them before reading the next field.
             EXPECT_EQ(file.whereAmI(), 12 + 4 + 6 - 2);
         }},
        {"Array into bytes stops at the first zero byte",
         withBody(Fields().addArray(std::string("ab\0d", 4)).addArray("")),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             bool ok = false;
             EXPECT_EQ(file.readArray(ok), "ab");
             EXPECT_TRUE(ok);
             // As with a String, the whole field is consumed although the text ends early: 12 + 4
             // count bytes + 4 data bytes.
             EXPECT_EQ(file.whereAmI(), 20);
             std::string kept("kept");
             EXPECT_TRUE(file.readArray(kept));
             // An Array with the count 0 succeeds and leaves its target alone, like an empty
             // String.
             EXPECT_EQ(kept, "kept");
         }},
        {"Values of every identifier",
         withBody(Fields()
                      .addBoolValue(1)
                      .addBoolValue(2)
                      .addLongValue(-7)
                      .addQuadValue(1LL << 40)
                      .addDoubleValue(2.5)
                      .addStringValue(u"volt")
                      .addStringValue(u"")),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             bool ok = false;
             // A peek at a value covers the identifier and the data behind it, and the position
             // still returns to the start of the identifier. The full read below must therefore
             // find the same value again.
             auto value = file.readValueNoStep(ok);
             EXPECT_EQ(file.whereAmI(), 12);
             ASSERT_TRUE(ok);
             value = file.readValue(ok);
             // The cast pins the class made for the identifier. Comparing the converted value
             // alone would not, since the conversions are called through the common base class.
             ASSERT_TRUE(ok && dynamic_cast<Base::Boolean*>(value.get()));
             EXPECT_TRUE(value->toBoolean());
             // Only 1 is true.
             value = file.readValue(ok);
             ASSERT_TRUE(ok && dynamic_cast<Base::Boolean*>(value.get()));
             EXPECT_FALSE(value->toBoolean());
             value = file.readValue(ok);
             ASSERT_TRUE(ok && dynamic_cast<Base::Integer*>(value.get()));
             EXPECT_EQ(value->toInt(), -7);
             value = file.readValue(ok);
             ASSERT_TRUE(ok && dynamic_cast<Base::VRawValue*>(value.get()));
             // The value 1 << 40 has its single set bit above the lower 32, so a read that kept
             // four bytes would give 0.
             EXPECT_EQ(value->toRawValue().toInt64(), 1LL << 40);
             value = file.readValue(ok);
             ASSERT_TRUE(ok && dynamic_cast<Base::Double*>(value.get()));
             EXPECT_EQ(value->toDouble(), 2.5);
             value = file.readValue(ok);
             ASSERT_TRUE(ok && dynamic_cast<Base::VString*>(value.get()));
             EXPECT_EQ(value->toString(), Base::String(L"volt"));
             value = file.readValue(ok);
             // An empty text still yields a VString object holding an empty string, so a null
             // result stays a sign of failure.
             ASSERT_TRUE(ok && dynamic_cast<Base::VString*>(value.get()));
             EXPECT_EQ(value->toString(), Base::String());
         }},
        {"Signature is read as an Array and not looked at",
         withBody(Fields().addArray("xyz").addSignature().addInt32(5)),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             bool ok = false;
             auto signature = file.readSignatureNoStep(ok);
             EXPECT_EQ(file.whereAmI(), 12);
             signature = file.readSignature(ok);
             ASSERT_TRUE(ok);
             ASSERT_NE(signature, nullptr);
             // The bytes "xyz" are consumed but do not influence the object: its kind is 1 and its
             // text is empty. The position moves over the count and the three bytes, 12 + 4 + 3 =
             // 19.
             EXPECT_EQ(signature->getKind(), 1);
             EXPECT_TRUE(signature->getText().empty());
             EXPECT_EQ(file.whereAmI(), 19);
             signature = file.readSignature(ok);
             EXPECT_TRUE(ok);
             EXPECT_EQ(file.whereAmI(), 23);
         }},
        {"open again rewinds", ResultFile().addChunk(fourLetters("EOED")).getData(),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             ASSERT_TRUE(file.step(8));
             // No close is needed before the second open; it succeeds on an open file and returns
             // from position 20 to the first field behind the header.
             EXPECT_TRUE(file.open());
             EXPECT_EQ(file.whereAmI(), 12);
         }},
        {"steps and jumps stay within the file", ResultFile().addChunk(fourLetters("EOED")).getData(),
         [](DSPFResultInFile& file, bool) {
             ASSERT_TRUE(file.open());
             // From 12 a step of -13 would lead to -1 and is refused without moving. A step of -12
             // is allowed, so the header itself can be reached again.
             EXPECT_FALSE(file.step(-13));
             EXPECT_EQ(file.whereAmI(), 12);
             EXPECT_TRUE(file.step(-12));
             EXPECT_EQ(file.whereAmI(), 0);
             EXPECT_FALSE(file.stepTo(29));
             EXPECT_FALSE(file.stepTo(-1));
             EXPECT_EQ(file.whereAmI(), 0);
             // The file has 12 + 16 = 28 bytes. Position 28, right behind the last byte, is a
             // valid target, whereas 29 was refused above.
             EXPECT_TRUE(file.stepTo(28));
             EXPECT_EQ(file.getBytesLeft(), 0);
             // At the end: a step by 0 succeeds, by 1 fails and leaves the position.
             EXPECT_TRUE(file.step(0));
             EXPECT_FALSE(file.step(1));
             EXPECT_EQ(file.whereAmI(), 28);
             EXPECT_TRUE(file.stepTo(20));
             EXPECT_EQ(file.getBytesLeft(), 8);
         }},
        {"end of the file: the stream notices only when a read fails",
         ResultFile().addChunk(fourLetters("EOED")).getData(),
         [](DSPFResultInFile& file, bool mapped) {
             ASSERT_TRUE(file.open());
             ASSERT_TRUE(file.step(16));
             // Standing at the end is not yet the end for the stream: moreToRead stays true until
             // a read has failed. The mapping knows its size and answers false at once, so a loop
             // over moreToRead must also check the result of its reads.
             EXPECT_EQ(file.moreToRead(), !mapped);
             int value = 0;
             EXPECT_FALSE(file.readInt32NoStep(value));
             EXPECT_FALSE(file.moreToRead());
             EXPECT_FALSE(file.readInt32(value));
             if (mapped) {
                 // A failed mapped read leaves the position; the file reads on from anywhere.
                 EXPECT_EQ(file.whereAmI(), 28);
                 EXPECT_TRUE(file.stepTo(12));
                 EXPECT_TRUE(file.readInt32(value));
             } else {
                 // A failed stream stays failed: jumps, reads and even a rewinding open fail.
                 EXPECT_FALSE(file.stepTo(12));
                 EXPECT_FALSE(file.readInt32(value));
                 // Opening again does not clear the failure, and the file counts as closed
                 // afterwards. Code that expects to read on must therefore avoid the failing read,
                 // for example by asking getBytesLeft first.
                 EXPECT_FALSE(file.open());
                 EXPECT_TRUE(file.isClosed());
             }
         }},
        {"a mapped read that would pass the end copies nothing",
         ResultFile().addBytes(std::string("\x01\x02", 2)).getData(),
         [](DSPFResultInFile& file, bool mapped) {
             ASSERT_TRUE(file.open());
             int value = 77;
             EXPECT_FALSE(file.readInt32(value));
             // Two bytes are left where four are needed. The target keeps its 77 in both modes;
             // the unchanged position is promised for the mapping alone.
             EXPECT_EQ(value, 77);
             if (mapped) {
                 EXPECT_EQ(file.whereAmI(), 12);
             }
         }},
    };
    for (bool mapped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " (" + modeName(mapped) + ")");
            // Each case gets a fixture of its own, as a stream that has failed in one case could
            // not be used for the next.
            InFileFixture fixture(c.bytes, mapped);
            // A failed ASSERT inside a check returns from that lambda only, so the remaining cases
            // still run.
            c.check(fixture.file(), mapped);
        }
    }
}

// Files that are too short or carry another magic word are refused by open, which leaves the
// object closed and its magic word empty, even though the bytes read are named in the trace.
TEST(ResultInFileTest, NotAResultFile)
{
    const struct {
        const char* name;
        std::string bytes;
        // The text the trace reports as read. A file shorter than the header shows the bytes it
        // has: eleven in the first row, none in the last.
        std::string readMagic;
    } rows[] = {
        {"11 bytes", "TAVOZELB010", "TAVOZELB010"},
        {"wrong magic", "TAVOZELC0101", "TAVOZELC0101"},
        {"empty", "", ""},
    };
    for (bool mapped : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " (" + modeName(mapped) + ")");
            InFileFixture fixture(row.bytes, mapped);
            // Started before open because the lines of the refusal itself are what is checked
            // here.
            StoreCapture capture;
            EXPECT_FALSE(fixture.file().open());
            EXPECT_TRUE(fixture.file().isClosed());
            EXPECT_EQ(fixture.file().getMagicWord(), Base::String());
            const std::string message = "Store (Result) : Not a QUORVEX result file: >" + fixture.path() + "<";
            // The error log gets the one line with the path; the words read and expected go to the
            // trace, behind a copy of that error.
            EXPECT_THAT(LogTexts::errlogged(capture), ElementsAre("Error: " + message));
            EXPECT_THAT(LogTexts::traced(capture),
                        ElementsAre("Error: " + message, "Info: Store (Result) : Read magic: " + row.readMagic,
                                    "Info: Store (Result) : Expected magic: TAVOZELB0101"));
        }
    }
}

// A missing path and a folder given to the mapped mode fail alike: open returns false and logs one
// line with the name, which differs from the line for a file with a wrong header.
TEST(ResultInFileTest, FileThatCannotBeOpened)
{
    TemporaryFolder folder;
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        const std::string path = folder.file("missing.zelb");
        // Making the object for a missing file succeeds without complaint; the failure appears at
        // open.
        DSPFResultInFile file(Base::String(path, false), mapped);
        StoreCapture capture;
        EXPECT_FALSE(file.open());
        EXPECT_TRUE(file.isClosed());
        EXPECT_THAT(LogTexts::errlogged(capture),
                    ElementsAre("Error: Store (Result) : Can't open file >" + path + "<"));
    }
    // A folder cannot be mapped.
    DSPFResultInFile mappedFolder(Base::String(folder.path().string(), false), true);
    // A capture of its own, so that the lines of the loop above cannot mix into the exact list
    // expected here.
    StoreCapture capture;
    EXPECT_FALSE(mappedFolder.open());
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : Can't open file >" + folder.path().string() + "<"));
}

// One object read file after file, as a reader of many small files does: each file is read as by a
// new object of its own, whatever the one before left behind (a failure, a read in the middle, a limit).
TEST(ResultInFileTest, ResetToAnotherFile)
{
    TemporaryFolder folder;
    const std::string first = folder.file("first_0001.zelb");
    const std::string second = folder.file("second_0001.zelb");
    const std::string other = folder.file("other_0001.zelb");
    const std::string missing = folder.file("missing_0001.zelb");
    ResultFile::writeBytes(first, withBody(Fields().addInt32(7).addInt32(8)));
    ResultFile::writeBytes(second, withBody(Fields().addInt32(9)));
    ResultFile::writeBytes(other, "TAVOZELC0101");
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        DSPFResultInFile file(Base::String(first, false), mapped);
        ASSERT_TRUE(file.open());
        int value = 0;
        {
            // The limit ends with this block, before the file is given another name. Position 16
            // is just behind the first Int32, so the read fits exactly.
            const DSPFResultInFile::ReadLimit limit(file, 16);
            ASSERT_TRUE(file.readInt32(value));
            EXPECT_EQ(value, 7);
        }
        // Each name has a number of its own, also a name given again.
        const uint64_t firstSerial = file.getNameSerial();
        // resetTo closes the file, takes the new name and empties the magic word, but does not
        // open: the caller has to call open before reading.
        file.resetTo(Base::String(second, false));
        EXPECT_TRUE(file.isClosed());
        EXPECT_EQ(file.getName(), Base::String(second, false));
        EXPECT_NE(file.getNameSerial(), firstSerial);
        EXPECT_EQ(file.getMagicWord(), Base::String());
        ASSERT_TRUE(file.open());
        EXPECT_EQ(file.whereAmI(), 12);
        ASSERT_TRUE(file.readInt32(value));
        EXPECT_EQ(value, 9);
        // The new object serves as the measure. At the end of the file moreToRead differs between
        // the modes, so comparing with a fresh object holds for both without naming the mode.
        DSPFResultInFile fresh(Base::String(second, false), mapped);
        ASSERT_TRUE(fresh.open());
        ASSERT_TRUE(fresh.readInt32(value));
        EXPECT_EQ(file.moreToRead(), fresh.moreToRead());
        EXPECT_EQ(file.whereAmI(), fresh.whereAmI());
        // The number belongs to one naming of one object, not to the path: two objects on the same
        // file differ, and so does the same object after the same name is set again.
        EXPECT_NE(fresh.getNameSerial(), file.getNameSerial());
        const uint64_t secondSerial = file.getNameSerial();
        file.resetTo(Base::String(second, false));
        EXPECT_NE(file.getNameSerial(), secondSerial);

        file.resetTo(Base::String(other, false));
        {
            // Takes up the error line of the expected refusal; its text is checked in
            // NotAResultFile, so it is not looked at here.
            StoreCapture capture;
            EXPECT_FALSE(file.open());
        }
        EXPECT_EQ(file.getMagicWord(), Base::String());
        file.resetTo(Base::String(missing, false));
        {
            StoreCapture capture;
            EXPECT_FALSE(file.open());
            EXPECT_THAT(LogTexts::errlogged(capture),
                        ElementsAre("Error: Store (Result) : Can't open file >" + missing + "<"));
        }
        // After a refused header and a missing file, the first file reads from its start again.
        // The second Int32 lies at 16 to 20, beyond the earlier limit of 16, so reading 8 also
        // shows that no limit has remained.
        file.resetTo(Base::String(first, false));
        ASSERT_TRUE(file.open());
        EXPECT_EQ(file.getMagicWord(), L"TAVOZELB0101");
        ASSERT_TRUE(file.readInt32(value));
        ASSERT_TRUE(file.readInt32(value));
        EXPECT_EQ(value, 8);
    }
}

// Every operation on a closed file fails with the same error line; open and close do not log.
TEST(ResultInFileTest, ClosedFile)
{
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        InFileFixture fixture(ResultFile().addChunk(fourLetters("EOED")).getData(), mapped);
        DSPFResultInFile& file = fixture.file();
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(file.close());
        EXPECT_TRUE(file.isClosed());
        // Closing a closed file succeeds, so callers need not ask isClosed first.
        EXPECT_TRUE(file.close());
        StoreCapture capture;
        int value = 0;
        // Starts as true, and is set to true again below, so that a false afterwards must come
        // from the call.
        bool ok = true;
        Base::String text;
        EXPECT_FALSE(file.readInt32(value));
        EXPECT_FALSE(file.readString(text));
        EXPECT_EQ(file.readValue(ok), nullptr);
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(file.readSignature(ok), nullptr);
        EXPECT_FALSE(ok);
        // Even a step by 0 fails here, though it succeeds at the end of an open file.
        EXPECT_FALSE(file.step(0));
        EXPECT_FALSE(file.stepTo(12));
        EXPECT_FALSE(file.moreToRead());
        // 0 is a valid position of an open file too, so the return value alone does not tell that
        // the file is closed; the logged line does.
        EXPECT_EQ(file.whereAmI(), 0);
        const std::string line = "Error: Store (Result) : Can't read from closed file >" + fixture.path() + "<";
        // Eight lines for eight calls: four reads, two steps, moreToRead and whereAmI. Asking for
        // the position counts as an operation that logs, unlike isClosed.
        EXPECT_EQ(LogTexts::errlogged(capture), std::vector<std::string>(8, line));
    }
}

// Faults of a field: a count that is negative or larger than what is left, an unknown value type.
// Each read fails with its own line and allocates nothing for the count.
TEST(ResultInFileTest, DamagedFieldsFailWithTheirLine)
{
    const struct {
        const char* name;
        Fields body;
        // Returns true if the read missed its failure in some way, so the loop can expect false
        // from each row, whether the read reports by return value, by flag or by a null pointer.
        std::function<bool(DSPFResultInFile&)> read;
        // The middle part of the message; the loop adds the prefix before it and the file name
        // behind it.
        std::string line;
    } rows[] = {
        {"String count beyond the file", Fields().addInt32(0x7FFFFFFF).addInt32(0),
         [](DSPFResultInFile& file) {
             // Twice this count is more than a 32-bit int can hold, so the comparison with the
             // file size has to be done in a wider type or on the count itself.
             Base::String text;
             return file.readString(text);
         },
         "String length 2147483647 at position 12 runs past the end of the file at 20"},
        {"negative String count", Fields().addInt32(-1),
         [](DSPFResultInFile& file) {
             Base::String text;
             return file.readString(text);
         },
         "String length -1 at position 12 is negative"},
        {"Array count beyond the file", Fields().addInt32(5).addBytes("abcd"),
         [](DSPFResultInFile& file) {
             // One byte too many: the data would run from 16 to 21 in a file of 20 bytes. The
             // message names position 12, where the count stands, not where the data begins.
             std::string bytes;
             return file.readArray(bytes);
         },
         "Array length 5 at position 12 runs past the end of the file at 20"},
        {"negative Array count into a buffer", Fields().addInt32(-1),
         [](DSPFResultInFile& file) {
             // The sign has to be tested before the count is compared with the room of 4, since -1
             // would pass as small enough.
             char buffer[4];
             int n = 4;
             return file.readArray(buffer, n);
         },
         "Array length -1 at position 12 is negative"},
        {"Signature beyond the file", Fields().addInt32(0x7FFFFFFF),
         [](DSPFResultInFile& file) {
             // A signature goes through the reading of Arrays, so its fault is reported as an
             // Array length.
             bool ok = true;
             file.readSignature(ok);
             return ok;
         },
         "Array length 2147483647 at position 12 runs past the end of the file at 16"},
        {"unknown value type", Fields().addInt32(0x58585858).addInt32(1),
         [](DSPFResultInFile& file) {
             bool ok = true;
             const bool isNull = file.readValue(ok) == nullptr;
             // The identifier has been consumed when the fault is found, so the position is 16
             // while the message names 12, where the identifier began. The read does not go back.
             EXPECT_EQ(file.whereAmI(), 16);
             return ok || !isNull;
         },
         "Unknown value type identifier 0x58585858 at position 12"},
        {"String value with a count beyond the file", Fields().addInt32(ResultImage::idString).addInt32(100),
         [](DSPFResultInFile& file) {
             bool ok = true;
             // The left side of || is evaluated first, so ok is looked at after readValue has set
             // it. The count stands behind the identifier, hence the position 16 in the message.
             return file.readValue(ok) != nullptr || ok;
         },
         "String length 100 at position 16 runs past the end of the file at 20"},
    };
    for (bool mapped : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " (" + modeName(mapped) + ")");
            InFileFixture fixture(withBody(row.body), mapped);
            ASSERT_TRUE(fixture.file().open());
            // Begins after the successful open, so the list holds nothing but the line of the
            // damaged field.
            StoreCapture capture;
            EXPECT_FALSE(row.read(fixture.file()));
            EXPECT_THAT(LogTexts::errlogged(capture),
                        ElementsAre("Error: Store (Result) : " + row.line + " in file >" + fixture.path() + "<"));
        }
    }
}

// While a read limit is set, nothing reads or steps past it; limits nest and never widen.
TEST(ResultInFileTest, ReadLimitBoundsReadsAndSteps)
{
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        // The layout behind the numbers below: Int32 at 12 and 16, the String's count at 20, its
        // three units from 24 to 30, the last Int32 from 30 to 34.
        InFileFixture fixture(withBody(Fields().addInt32(1).addInt32(2).addString(u"abc").addInt32(3)), mapped);
        DSPFResultInFile& file = fixture.file();
        ASSERT_TRUE(file.open());
        // -1 stands for no limit.
        EXPECT_EQ(file.getReadLimit(), -1);
        {
            DSPFResultInFile::ReadLimit limit(file, 20);
            EXPECT_EQ(file.getReadLimit(), 20);
            // The limit is a position in the file, not a length. With it set, the bytes left are
            // counted up to it, 20 - 12 = 8, instead of the 22 up to the end of the file.
            EXPECT_EQ(file.getBytesLeft(), 8);
            {
                DSPFResultInFile::ReadLimit wider(file, 100);
                EXPECT_EQ(file.getReadLimit(), 20);
            }
            int value = 0;
            EXPECT_TRUE(file.readInt32(value));
            EXPECT_TRUE(file.readInt32(value));
            StoreCapture capture;
            // The bytes exist in the file, but the limit forbids them. The refusal happens without
            // a failed stream read: later reads on this object still succeed in both modes.
            EXPECT_FALSE(file.readInt32NoStep(value));
            Base::String text(L"kept");
            // The String fails at its count, so it logs the same line about 4 bytes as the Int32
            // before it.
            EXPECT_FALSE(file.readString(text));
            EXPECT_EQ(text, Base::String(L"kept"));
            EXPECT_FALSE(file.stepTo(21));
            EXPECT_FALSE(file.step(1));
            // Standing exactly at the limit is allowed, and this step logs nothing: the list below
            // has four lines, for the two reads, the jump and the step by 1.
            EXPECT_TRUE(file.step(0));
            const std::string in = " in file >" + fixture.path() + "<";
            EXPECT_THAT(
                LogTexts::errlogged(capture),
                ElementsAre("Error: Store (Result) : Read of 4 bytes at position 20 passes the end of the chunk "
                            "body at 20" +
                                in,
                            "Error: Store (Result) : Read of 4 bytes at position 20 passes the end of the chunk "
                            "body at 20" +
                                in,
                            "Error: Store (Result) : Jump to position 21 passes the end of the chunk body at 20" + in,
                            "Error: Store (Result) : Step of 1 bytes at position 20 passes the end of the chunk "
                            "body at 20" +
                                in));
        }
        EXPECT_EQ(file.getReadLimit(), -1);
        {
            // A count that the rest of the body cannot hold is refused before anything is read.
            DSPFResultInFile::ReadLimit limit(file, 26);
            ASSERT_TRUE(file.stepTo(20));
            StoreCapture capture;
            Base::String text(L"kept");
            EXPECT_FALSE(file.readString(text));
            EXPECT_EQ(text, Base::String(L"kept"));
            EXPECT_THAT(LogTexts::errlogged(capture),
                        ElementsAre("Error: Store (Result) : String length 3 at position 20 runs past the end of the "
                                    "chunk body at 26 in file >" +
                                    fixture.path() + "<"));
        }
        EXPECT_EQ(file.getReadLimit(), -1);
        // Sets the position afresh instead of relying on where the refused read left it. Without
        // the limit, the same field now reads in full.
        ASSERT_TRUE(file.stepTo(20));
        Base::String text;
        EXPECT_TRUE(file.readString(text));
        EXPECT_EQ(text, Base::String(L"abc"));
    }
}

// A recording that is still being written: the stream sees what was added since it was opened.
TEST(ResultInFileTest, StreamReadsOnWhileTheFileGrows)
{
    TemporaryFolder folder;
    const std::string path = folder.file("growing.zelb");
    ResultFile first;
    first.addChunk(fourLetters("EOED"));
    first.writeTo(path);
    DSPFResultInFile stream(Base::String(path, false), false);
    // Both objects are opened before the file grows; opening the mapping later would show it the
    // new bytes as well.
    DSPFResultInFile mapped(Base::String(path, false), true);
    ASSERT_TRUE(stream.open());
    ASSERT_TRUE(mapped.open());
    for (DSPFResultInFile* file : {&stream, &mapped}) {
        // Stepping to the end is not a failed read, so the stream stays usable there. A read
        // attempted at this point would have failed it for good.
        ASSERT_TRUE(file->step(16));
        EXPECT_EQ(file->getBytesLeft(), 0);
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes it,
    // so the eight bytes are in the file before the next check.
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(ResultImage::Fields().addInt32(fourLetters("EOED")).addInt32(0).getData().data(), 8);
    // The size is looked up anew, not remembered from open.
    EXPECT_EQ(stream.getBytesLeft(), 8);
    EXPECT_TRUE(stream.step(4));
    // Starts at -1 so that the expected 0 has to come from the file.
    int length = -1;
    EXPECT_TRUE(stream.readInt32(length));
    EXPECT_EQ(length, 0);
    // The mapping shows the file as it was when it was made.
    EXPECT_EQ(mapped.getBytesLeft(), 0);
    EXPECT_FALSE(mapped.step(4));
}

// Files around the sizes where the stream's buffer changes (its smallest block, its largest, and a file
// larger than that) read the same in both modes: the mapped mode reads no buffer at all. Every Int32 after
// the header, then an Int64 across the end of the first 64 KiB where the file reaches that far.
TEST(ResultInFileTest, FilesAroundTheBufferSizesReadTheSameInBothModes)
{
    TemporaryFolder folder;
    for (const size_t size : {size_t{12}, size_t{13}, size_t{511}, size_t{512}, size_t{513}, size_t{65535},
                              size_t{65536}, size_t{65537}, size_t{65540}, size_t{2 * 65536 + 5}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::string bytes = patternedFile(size, 7, 256);
        const std::string path = folder.file("sized.zelb");
        ResultFile::writeBytes(path, bytes);
        // Indexed by the mode: false is 0 for the stream, true is 1 for the mapping.
        std::vector<int> values[2];
        int64_t across[2] = {0, 0};
        for (const bool mapped : {false, true}) {
            // Lives for one round only, so no object is left on the file when the next size
            // overwrites the same path.
            DSPFResultInFile file(Base::String(path, false), mapped);
            ASSERT_TRUE(file.open()) << modeName(mapped);
            int value = 0;
            // Ends at the first read with fewer than four bytes left. With size 513, 125 numbers
            // are read and one byte remains.
            while (file.readInt32(value)) {
                values[mapped].push_back(value);
            }
            if (size >= 65540) {
                // The loop above ended with a failed read, after which a stream no longer jumps or
                // reads, so a second object is needed.
                DSPFResultInFile again(Base::String(path, false), mapped);
                ASSERT_TRUE(again.open()) << modeName(mapped);
                // The eight bytes from 65532 to 65540 lie half before and half behind 65536. Size
                // 65540 is the smallest that holds them.
                ASSERT_TRUE(again.stepTo(65532)) << modeName(mapped);
                EXPECT_TRUE(again.readInt64(across[mapped])) << modeName(mapped);
            }
        }
        // Checked against the size first, because two lists that were both empty or both cut short
        // would still be equal to each other.
        EXPECT_EQ(values[0].size(), (size - 12) / 4);
        EXPECT_EQ(values[0], values[1]);
        EXPECT_EQ(across[0], across[1]);
    }
}

// Steps back and forth, as a chain reader's peeks and resumes do, read the bytes at their offsets in
// both modes: in a file the stream reads whole at once, one just too large for that, and one larger.
TEST(ResultInFileTest, StepsBackAndForthReadTheBytesAtTheirOffsets)
{
    TemporaryFolder folder;
    for (const size_t size : {size_t{600}, size_t{65536}, size_t{65537}, size_t{3 * 65536}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        // With period 251 the pattern also differs between places 64 KiB apart: the quotient grows
        // by 261 or 262 there, which moves the byte by 5 or 6. A block read from the wrong place
        // would show.
        const std::string bytes = patternedFile(size, 13, 251);
        const std::string path = folder.file("steps.zelb");
        ResultFile::writeBytes(path, bytes);
        // Takes the four bytes from the string in memory, independent of the file object. memcpy
        // is used because the offset may be unaligned, for example 65533 for the size 65537.
        const auto expected = [&](int64_t offset) {
            int value = 0;
            std::memcpy(&value, bytes.data() + offset, 4);
            return value;
        };
        // The last offset at which four bytes still fit, 596 for a file of 600 bytes.
        const int64_t end = static_cast<int64_t>(size) - 4;
        for (const bool mapped : {false, true}) {
            DSPFResultInFile file(Base::String(path, false), mapped);
            ASSERT_TRUE(file.open()) << modeName(mapped);
            for (const int64_t offset : {int64_t{400}, int64_t{16}, end, int64_t{12}, end / 2, end / 2 - 300,
                                         end - 70000, int64_t{520}, end}) {
                // Some derived offsets fall before the first field in smaller files: with size
                // 600, end / 2 - 300 is -2 and end - 70000 is far below zero. In the largest file
                // the latter is 126604.
                if (offset < 12) {
                    continue;
                }
                ASSERT_TRUE(file.stepTo(offset)) << modeName(mapped) << " " << offset;
                int value = 0;
                ASSERT_TRUE(file.readInt32NoStep(value)) << modeName(mapped) << " " << offset;
                EXPECT_EQ(value, expected(offset)) << modeName(mapped) << " " << offset;
                // Reading after the peek must give the same number again, which it would not if
                // the peek had moved the position.
                ASSERT_TRUE(file.readInt32(value)) << modeName(mapped) << " " << offset;
                EXPECT_EQ(value, expected(offset)) << modeName(mapped) << " " << offset;
                EXPECT_EQ(file.whereAmI(), offset + 4) << modeName(mapped);
            }
            // A jump past the end is refused without spoiling the stream, as the jump and read
            // after it show.
            EXPECT_FALSE(file.stepTo(static_cast<int64_t>(size) + 1)) << modeName(mapped);
            int value = 0;
            ASSERT_TRUE(file.stepTo(end));
            ASSERT_TRUE(file.readInt32(value));
            // Kept for last, because this failed read leaves the stream unusable.
            EXPECT_FALSE(file.readInt32(value)) << modeName(mapped);
        }
    }
}

// A file that was small when opened and grows while it is read, beyond what the stream's buffer held at
// first: every byte is read.
TEST(ResultInFileTest, StreamReadsAFileThatGrowsPastItsFirstBuffer)
{
    TemporaryFolder folder;
    const std::string path = folder.file("growing.zelb");
    ResultFile::writeBytes(path, "TAVOZELB0101" + ResultImage::Fields().addInt32(-1).getData());
    DSPFResultInFile stream(Base::String(path, false), false);
    // Opened while the file has 16 bytes; the 160000 bytes added below come after this, so they
    // cannot be in what open has read.
    ASSERT_TRUE(stream.open());
    ResultImage::Fields added;
    for (int i = 0; i < 40000; ++i) {
        added.addInt32(i);
    }
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(added.getData().data(), static_cast<std::streamsize>(added.getData().size()));
    int value = 0;
    ASSERT_TRUE(stream.readInt32(value));
    EXPECT_EQ(value, -1);
    for (int i = 0; i < 40000; ++i) {
        // ASSERT instead of EXPECT stops at the first wrong number; otherwise one lost byte could
        // report tens of thousands of failures.
        ASSERT_TRUE(stream.readInt32(value)) << i;
        ASSERT_EQ(value, i);
    }
    EXPECT_FALSE(stream.readInt32(value));
}

// On a host that stores the most significant byte first, Int32 and Int64 are reversed on their
// way from the file, Doubles and String units are not.
TEST(ResultInFileTest, ByteOrderFlagReversesIntegersOnly)
{
    // Puts the flag back in its destructor, so it is restored even when an ASSERT leaves the test
    // early. The saved value is read when the object is made, before the flag is changed.
    struct Restore {
        ~Restore() { DSPFResultInFile::m_endiOk = saved; }
        bool saved = DSPFResultInFile::m_endiOk;
    } restore;
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(modeName(mapped));
        InFileFixture fixture(withBody(Fields().addInt32(1).addInt64(1).addDouble(1.5).addString(u"A")), mapped);
        // The file is opened before the flag is turned, so the header is read under the host's
        // real setting.
        ASSERT_TRUE(fixture.file().open());
        DSPFResultInFile::m_endiOk = false;
        bool ok = false;
        // A peek turns the bytes as the read after it does.
        EXPECT_EQ(fixture.file().readInt32NoStep(ok), 0x01000000);
        EXPECT_EQ(fixture.file().readInt32(ok), 0x01000000);
        EXPECT_EQ(fixture.file().readInt64NoStep(ok), int64_t(1) << 56);
        EXPECT_EQ(fixture.file().readInt64(ok), int64_t(1) << 56);
        EXPECT_EQ(fixture.file().readDoubleNoStep(ok), 1.5);
        EXPECT_EQ(fixture.file().readDouble(ok), 1.5);
        // Restored at the end of each round as well, so that the second mode also opens its file
        // under the real setting.
        DSPFResultInFile::m_endiOk = restore.saved;
    }
}

}  // namespace
