// The result out file: its header, the encodings of its typed writes, refusals on a closed file and
// the room left before the maximum length.
#include "Store/Chunkfile/File/Signature.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"
#include "Store/Markup/Core/StoreException.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Enum.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Base/Values/VXYPair.h"
#include "Base/Values/XYPair.h"

#include "Support/ChunkBodyTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using BodyTest::toHex;
using Store::DSPFResultOutFile;

// What a write appends to a new file, as hex.
std::string appended(const std::function<void(DSPFResultOutFile&)>& write, uint64_t maximum = 1000)
{
    // The folder is new for each call, so the cases cannot see one another's files.
    TemporaryFolder folder;
    const std::string path = folder.file("out_0001.zelb");
    {
        // The inner scope destroys the out file before it is read back, so nothing can still be
        // waiting in a buffer.
        DSPFResultOutFile out(Base::String(path, false), maximum);
        write(out);
    }
    const std::string bytes = readTextFile(path);
    // Each file starts with these 12 characters. They are checked here and then cut off, so the
    // callers compare only what their own write added.
    EXPECT_EQ(bytes.substr(0, 12), "TAVOZELB0101");
    return toHex(bytes.substr(12));
}

TEST(OutFileTest, NewFileHoldsTheHeaderOnly)
{
    TemporaryFolder folder;
    const std::string path = folder.file("out_0001.zelb");
    {
        DSPFResultOutFile out(Base::String(path, false), 100);
        // The file is read while it is still open, so the constructor itself has to bring the
        // header to disk, without a flush or close by the caller.
        EXPECT_EQ(readTextFile(path), "TAVOZELB0101");
        // The header counts against the maximum: 100 - 12 = 88.
        EXPECT_EQ(out.getRemainingLength(), 88u);
    }
    // An existing file is emptied.
    writeTextFile(path, "old content that is longer than a header");
    // The old content is longer than the header, so anything that was merely overwritten and not
    // cut off would show up behind it.
    DSPFResultOutFile again(Base::String(path, false), 100);
    EXPECT_EQ(readTextFile(path), "TAVOZELB0101");
}

TEST(OutFileTest, TypedWrites)
{
    // A null in bytes stands for the notDefined text below, which the missing value case expects.
    struct Case {
        const char* name;
        std::function<bool(DSPFResultOutFile&)> write;
        const char* bytes;
    };
    // A missing value is not skipped: it is stored as a text value, with the same leading four
    // bytes as the "text value" case.
    const Base::String notDefined =
        L"47 52 54 53 0B 00 00 00 6E 00 6F 00 74 00 20 00 64 00 65 00 66 00 69 00 6E 00 65 00 64 00";
    // Numbers are stored lowest byte first. A string starts with its length in 16-bit units, not
    // in characters, so the one character beyond the BMP has the length 2. writeValue puts four
    // bytes in front that depend on the type of the value, while the plain writes have no such
    // prefix.
    const Case cases[] = {
        {"Int32 1", [](DSPFResultOutFile& out) { return out.writeInt32(1); }, "01 00 00 00"},
        {"Int64 -2", [](DSPFResultOutFile& out) { return out.writeInt64(-2); }, "FE FF FF FF FF FF FF FF"},
        {"Double -1.25", [](DSPFResultOutFile& out) { return out.writeDouble(-1.25); }, "00 00 00 00 00 00 F4 BF"},
        {"String abc", [](DSPFResultOutFile& out) { return out.writeString(L"abc"); }, "03 00 00 00 61 00 62 00 63 00"},
        {"empty String", [](DSPFResultOutFile& out) { return out.writeString(L""); }, "00 00 00 00"},
        {"String beyond the BMP", [](DSPFResultOutFile& out) { return out.writeString(L"\U0001F600"); },
         "02 00 00 00 3D D8 00 DE"},
        {"Boolean", [](DSPFResultOutFile& out) { return out.writeValue(Base::Boolean(true)); },
         "4C 4F 4F 42 01 00 00 00"},
        {"Integer", [](DSPFResultOutFile& out) { return out.writeValue(Base::Integer(-3)); },
         "47 4E 4F 4C FD FF FF FF"},
        {"raw value", [](DSPFResultOutFile& out) { return out.writeValue(Base::VRawValue(Base::RawValue(5))); },
         "44 41 55 51 05 00 00 00 00 00 00 00"},
        {"Double value", [](DSPFResultOutFile& out) { return out.writeValue(Base::Double(2.0)); },
         "42 55 4F 44 00 00 00 00 00 00 00 40"},
        {"text value", [](DSPFResultOutFile& out) { return out.writeValue(Base::VString(L"x")); },
         "47 52 54 53 01 00 00 00 78 00"},
        {"Enum as its number",
         [](DSPFResultOutFile& out) {
             // "b" is the second choice, so its number is 1, and the bytes are those an Integer of
             // 1 would give. The text of the choice is not stored.
             Base::Enum value(std::vector<Base::String>{L"a", L"b"});
             value.setValue(L"b");
             return out.writeValue(value);
         },
         "47 4E 4F 4C 01 00 00 00"},
        {"any other value as its text",
         [](DSPFResultOutFile& out) { return out.writeValue(Base::VXYPair(Base::XYPair(1.0, 2.0))); },
         "47 52 54 53 03 00 00 00 31 00 3B 00 32 00"},
        {"missing value",
         [](DSPFResultOutFile& out) { return out.writeValue(static_cast<const Base::Value*>(nullptr)); }, nullptr},
        {"Array with count", [](DSPFResultOutFile& out) { return out.writeArray("ab", 2, true); }, "02 00 00 00 61 62"},
        {"Array without count", [](DSPFResultOutFile& out) { return out.writeArray("ab", 2, false); }, "61 62"},
        {"Array of a negative count", [](DSPFResultOutFile& out) { return out.writeArray("ab", -1, true); }, ""},
        {"placeholder signature",
         [](DSPFResultOutFile& out) { return out.writeSignature(Store::TemporarySignature()); }, "00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as false, so the expectation also fails if the lambda does not run.
        bool result = false;
        const std::string bytes = appended([&](DSPFResultOutFile& out) { result = c.write(out); });
        EXPECT_TRUE(result);
        EXPECT_EQ(bytes, c.bytes != nullptr ? std::string(c.bytes) : notDefined.getString(false));
    }
}

TEST(OutFileTest, ClosedFileRefusesWrites)
{
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Info);
    TemporaryFolder folder;
    const std::string path = folder.file("out_0001.zelb");
    DSPFResultOutFile out(Base::String(path, false), 1000);
    // From here on the object still exists but its file is closed, and each later write has to
    // report this by returning false, not by throwing.
    EXPECT_TRUE(out.close());
    EXPECT_TRUE(out.isClosed());
    EXPECT_FALSE(out.writeInt32(1));
    EXPECT_FALSE(out.writeValue(static_cast<const Base::Value*>(nullptr)));
    EXPECT_FALSE(out.flush());
    // Without the close this would be 1000 - 12 = 988. A closed file reports no room at all.
    EXPECT_EQ(out.getRemainingLength(), 0u);
    // Closing twice is allowed and succeeds again.
    EXPECT_TRUE(out.close());
    EXPECT_EQ(readTextFile(path), "TAVOZELB0101");
    // Exactly three lines, one for each refused call. Asking for the remaining length and closing
    // again log nothing.
    EXPECT_THAT(LogTexts::levelled(capture, Base::Errlog),
                ::testing::ElementsAre("Error: Store (Result) : Can't write to closed file >" + path + "<",
                                       "Error: Store (Result) : Can't write to a closed file: " + path,
                                       "Error: Store (Result) : Can't flush closed file >" + path + "<"));
}

TEST(OutFileTest, RemainingLengthGoesNegativePastTheMaximum)
{
    TemporaryFolder folder;
    DSPFResultOutFile out(Base::String(folder.file("out_0001.zelb"), false), 100);
    const std::string bytes(100, 'x');
    // The write succeeds although only 88 bytes were left: the maximum is no hard limit here, so a
    // caller has to ask for the remaining length before it writes.
    EXPECT_TRUE(out.writeArray(bytes.data(), 100, false));
    // 100 - 12 - 100 = -12. The getter returns an unsigned number, in which this appears as a huge
    // value, so it has to be cast before it is compared with 0.
    EXPECT_EQ(static_cast<int64_t>(out.getRemainingLength()), -12);
}

TEST(OutFileTest, FileThatCannotBeCreated)
{
    TemporaryFolder folder;
    const std::string path = folder.file("missing/out_0001.zelb");
    // The parent folder does not exist and is not created, so the constructor throws and no object
    // comes into being.
    EXPECT_EQ(Base::String(thrownMessage<Store::ResultStoreException>([&] {
                  DSPFResultOutFile out(Base::String(path, false), 100);
              })).getString(false),
              "Unable to create result file >" + path + "<");
}

TEST(OutFileTest, TracesItsLife)
{
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    TemporaryFolder folder;
    const std::string path = folder.file("out_0001.zelb");
    {
        DSPFResultOutFile out(Base::String(path, false), 100);
        out.writeInt32(7);
        out.flush();
    }
    // 16 is the 12 bytes of the header plus the 4 bytes of the Int32. The last line comes from the
    // destructor, which is why the capture is read only after the inner scope.
    EXPECT_THAT(LogTexts::levelled(capture, Base::Trace),
                ::testing::ElementsAre("Info: Store (Result) : DSPFResultOutFile::DSPFResultOutFile(" + path + ")",
                                       "Info: Store (Result) : DSPFResultOutFile: " + path + " flushed at 16",
                                       "Info: Store (Result) : DSPFResultOutFile::~DSPFResultOutFile(" + path + ")"));
}

}  // namespace

// The document library's two exceptions are siblings: a StoreException raised by this library (a
// header that cannot be written to a full device) is caught as StoreException and as Base::Exception,
// never by a handler of XmlReadException.
TEST(OutFileExceptionTest, WriteFailureIsAStoreExceptionOnly)
{
    bool asXml = false, asStore = false;
    Base::String message;
    try {
        try {
            // The device can be opened but refuses each write. The constructor writes the header,
            // so it fails at that point and not with the message for a file that cannot be
            // created.
            DSPFResultOutFile file(L"/dev/full", 1000);
        } catch (const Store::XmlReadException&) {
            // Reached only if the exception could be caught as an XmlReadException; the flag then
            // fails the test below.
            asXml = true;
        }
    } catch (const Store::StoreException& e) {
        asStore = true;
        message = e.getMessage();
    }
    EXPECT_FALSE(asXml);
    EXPECT_TRUE(asStore);
    // Only the start of the message is compared, since the part after the colon is left open.
    EXPECT_EQ(message.find(L"Error writing to file >/dev/full<: "), 0u);
}
