// Hostile and damaged chunk bodies for every reader class: each read fails, or throws the format's
// exception, without crashing and without allocating more than the body's bytes justify; the chunk
// behind is still found.
#include "../ChunkReaders/ChunkFixtures.h"
#include "StoreChunkfile/BadInput/AllocationProbe.h"
#include "Support/ThrownMessage.h"

#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBrickletReference.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkChain.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExpStruct.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkFileSeq.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkIncident.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkProcessor.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ChunkFixtures;
using Store::DSPFBaseChunkReader;

// What readChunk does with a body: returns true, returns false without an exception, or throws a
// ResultStoreException whose message ends with the row's text.
enum Outcome { Reads, Fails, Throws };

// One body with one thing wrong or extreme in it, and what the reader has to make of it. The same
// outcome is expected at both detail levels.
struct Row {
    std::string name;
    // The chunk's identifier as text. idOf reads four characters from it without checking the
    // length, so it must have at least four.
    const char* letters;
    Fields body;
    // Makes a new reader on each call, because a row is read once for each level. The caller takes
    // ownership of the raw pointer.
    std::function<DSPFBaseChunkReader*()> make;
    Outcome outcome;
    // The exception's text, without the file name where it names one.
    std::wstring text = std::wstring();
};

// Hides the reader's class behind the common base, so that rows for different classes fit into one
// table.
template <class T> std::function<DSPFBaseChunkReader*()> maker()
{
    return [] { return new T(); };
}

// The largest 32-bit count. A reader that reserved room for so many items before looking at the
// bytes left would ask for gigabytes, nearly 8 GiB with items of four bytes, and the allocation
// check would show it.
const int32_t huge = 0x7FFFFFFF;

// Puts the first letter into the highest byte: "META" gives 0x4D455441. The step through unsigned
// char keeps a letter above 0x7F from being extended with sign bits, and the unsigned 32-bit type
// lets the first letter be shifted by 24 without overflowing an int.
int32_t idOf(const char* letters)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) << 24 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(letters[3])));
}

Fields signature()
{
    Fields fields;
    return fields.addSignature();
}

// A structure body whose first word is not the general part's identifier: the next word is taken
// as the instances part's.
Fields withoutGeneralPart()
{
    return signature().addInt32(0);
}

// Writes the three counts as given, but entries only where an axis or channel count is exactly 1.
// A huge or negative count therefore has no entries behind it, which is what a reader has to
// notice. The channel-data count never has entries, whatever its value.
Fields dictionary(int32_t axes, int32_t channels, int32_t channelData)
{
    Fields content;
    content.addInt64(1).addInt32(axes);
    if (axes == 1) {
        // The axis gets the id 10, which the rows use to refer to it. An id such as 11 in a later
        // part therefore names an axis that does not exist.
        content.addInt64(10).addInt64(1).addString(u"X").addString(u"linear");
    }
    content.addInt32(channels);
    if (channels == 1) {
        // The channel has the id 20 and names the axis 10. The transfer function row uses 21 to
        // miss it.
        content.addInt64(20).addInt64(10).addString(u"Z").addString(u"m");
    }
    content.addInt32(channelData);
    return part(idDICT, content);
}

// Joins the parts behind one signature. The rest is added as raw bytes, so it may be empty, hold
// one part or hold several already joined.
Fields ccs(const Fields& dictionaryPart, const Fields& rest)
{
    Fields body = signature();
    return body.addBytes(dictionaryPart.getData()).addBytes(rest.getData());
}

Fields characteristics(const Fields& content)
{
    return part(idCHCS, content);
}

Fields scanValues(const Fields& content)
{
    return part(idSCAN, content);
}

// The count is written twice in the description and each item is said to take 4 bytes, while the
// data length is a separate argument, so the two can be made to contradict each other. The domain
// count has no domains behind it: any value but 0 announces more than the description holds.
Fields bricklet(int32_t count, int32_t domains, int32_t dataLength, bool withData = true)
{
    Fields description;
    description.addInt64(7).addInt32(1).addInt64(0).addInt32(count).addInt32(count).addString(u"SI32").addInt32(4);
    description.addInt32(domains);
    Fields body = signature();
    body.addBytes(part(idDESC, description).getData()).addInt32(idDATA).addInt32(dataLength);
    if (withData) {
        // One item of four bytes is written whatever the count says. Only a count of 1 with a data
        // length of 4 is therefore true to the bytes, and a larger one announces data that are not
        // there.
        body.addInt32(1);
    }
    return body;
}

std::vector<Row> rows()
{
    // Just the end of the message, since the file's name stands in front of it and differs from
    // row to row.
    const std::wstring dataLength = L"< - wrong chunk length in data part.";
    // An identifier followed by the length 0 is a part that is there but has nothing in it. The
    // readers tell this from a missing part and throw, where most other damage makes them return
    // false.
    Fields emptyDescription = signature();
    emptyDescription.addInt32(idDESC).addInt32(0);
    Fields emptyDictionary = signature();
    emptyDictionary.addInt32(idDICT).addInt32(0);
    // The dictionary and the characteristics are well formed with all their counts 0, so the
    // reader gets past them and meets the empty scan values part.
    Fields emptyScanValues = ccs(dictionary(0, 0, 0), characteristics(Fields().addInt32(0).addInt32(0).addInt32(0)));
    emptyScanValues.addInt32(idSCAN).addInt32(0);

    // In each row the fields ahead of the damaged one are well formed, so that the reader really
    // gets to it. The bricklet rows turn on count times item size: 0x40000001 items of 4 bytes are
    // 0x100000004 bytes, which cut to 32 bits would be 4 and seem to match the data length 4, yet
    // the row expects the exception. 0x10000000 items do match their length 0x40000000, so that
    // row gets past the length check and fails for want of bytes.
    return {
        // Strings, keys and lists of the small bodies.
        {"meta string count huge", "META", Fields().addInt32(huge).addInt32(0), maker<Store::DSPFInChunkMeta>(), Fails},
        {"meta string count negative", "META", Fields().addInt32(-1).addInt32(0), maker<Store::DSPFInChunkMeta>(),
         Fails},
        {"meta key length huge", "META",
         Fields().addString(u"a").addString(u"b").addInt32(0).addString(u"c").addString(u"d").addInt32(huge).addInt32(
             1),
         maker<Store::DSPFInChunkMeta>(), Fails},
        {"experiment cut short", "EXPD", signature().addString(u"name").addInt32(2),
         maker<Store::DSPFInChunkExperiment>(), Fails},
        {"marker text into the next chunk", "MARK", Fields().addInt32(40), maker<Store::DSPFInChunkMarker>(), Fails},
        {"chain without file name", "CHAI", signature().addInt32(2), maker<Store::DSPFInChunkChain>(), Fails},
        {"file sequence of two bytes", "FSEQ", Fields().addBytes("ab"), maker<Store::DSPFInChunkFileSeq>(), Fails},
        {"incident longer than its fields", "INCI", signature().addInt32(6).addBytes(std::string(100, 'x')),
         maker<Store::DSPFInChunkIncident>(), Reads},
        {"reference name count negative", "BREF", signature().addInt32(-7),
         maker<Store::DSPFInChunkBrickletReference>(), Fails},
        {"processor parameter count huge", "PROC",
         signature().addString(u"t").addString(u"n").addString(u"c").addInt32(0).addInt32(huge),
         maker<Store::DSPFInChunkProcessor>(), Fails},
        {"view processor count huge", "VIEW",
         signature().addInt64(1).addInt64(2).addString(u"v").addString(u"c").addInt32(huge),
         maker<Store::DSPFInChunkView>(), Fails},
        {"view parameter count negative", "VIEW",
         signature().addInt64(1).addInt64(2).addString(u"v").addString(u"c").addInt32(0).addInt32(0).addInt32(-1),
         maker<Store::DSPFInChunkView>(), Fails},
        // Experiment structure.
        {"structure instance count huge", "EXPS",
         signature()
             .addBytes(part(idGENL, Fields().addString(u"n").addString(u"v").addString(u"d")).getData())
             .addBytes(part(idINST, Fields().addInt32(huge)).getData()),
         maker<Store::DSPFInChunkExpStruct>(), Fails},
        {"structure deployment count negative", "EXPS",
         withoutGeneralPart().addBytes(
             part(idINST, Fields().addInt32(1).addString(u"I").addString(u"T").addString(u"C").addInt32(-3)).getData()),
         maker<Store::DSPFInChunkExpStruct>(), Fails},
        {"structure target count huge", "EXPS",
         withoutGeneralPart()
             .addBytes(part(idINST, Fields().addInt32(0)).getData())
             .addBytes(part(idCNXS, Fields().addInt32(1).addString(u"A").addString(u"o").addInt32(huge)).getData()),
         maker<Store::DSPFInChunkExpStruct>(), Fails},
        {"structure instances part empty", "EXPS", withoutGeneralPart().addInt32(idINST).addInt32(0),
         maker<Store::DSPFInChunkExpStruct>(), Throws, L"Failed to read ExpStruct chunk - instances part is empty."},
        {"structure ending after its instances", "EXPS",
         withoutGeneralPart().addBytes(part(idINST, Fields().addInt32(0)).getData()).addInt32(7),
         maker<Store::DSPFInChunkExpStruct>(), Reads},
        // Parameters.
        {"parameter instance count huge", "EEPA", signature().addInt32(huge), maker<Store::DSPFInChunkEEParams>(),
         Fails},
        {"parameter count huge", "EEPA", signature().addInt32(1).addString(u"S").addInt32(huge),
         maker<Store::DSPFInChunkEEParams>(), Fails},
        {"table set element count huge", "EEPA",
         signature().addInt32(1).addString(u"S").addInt32(1).addString(u"T").addString(u"").addInt32(1).addInt32(huge),
         maker<Store::DSPFInChunkEEParams>(), Fails},
        {"parameter tag 6", "EEPA",
         signature().addInt32(1).addString(u"S").addInt32(1).addString(u"T").addString(u"").addInt32(6),
         maker<Store::DSPFInChunkEEParams>(), Throws,
         L"Unknown parameter data type >6< encountered during parameter chunk read operation"},
        {"axis position count huge", "PMOD",
         signature().addString(u"S").addString(u"P").addString(u"").addInt32(0).addLongValue(1).addInt32(huge),
         maker<Store::DSPFInChunkEEParamMod>(), Fails},
        {"parameter value of unknown identifier", "PMOD",
         signature().addString(u"S").addString(u"P").addString(u"").addInt32(0).addInt32(0x58585858).addInt32(0),
         maker<Store::DSPFInChunkEEParamMod>(), Fails},
        // CCS.
        {"dictionary part empty", "CCSY", emptyDictionary, maker<Store::DSPFInChunkCCS>(), Throws,
         L"Failed to read CCS chunk - dictionary part is empty."},
        {"scan values part empty", "CCSY", emptyScanValues, maker<Store::DSPFInChunkCCS>(), Throws,
         L"Failed to read CCS chunk - scan values part is empty."},
        {"axis count huge", "CCSY", ccs(dictionary(huge, 0, 0), Fields()), maker<Store::DSPFInChunkCCS>(), Fails},
        {"channel count negative", "CCSY", ccs(dictionary(0, -1, 0), Fields()), maker<Store::DSPFInChunkCCS>(), Fails},
        {"channel-data count huge", "CCSY", ccs(dictionary(0, 0, huge), Fields()), maker<Store::DSPFInChunkCCS>(),
         Fails},
        {"table-set count huge", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(Fields().addInt32(1).addInt64(10).addInt32(1).addInt32(1).addInt32(huge))),
         maker<Store::DSPFInChunkCCS>(), Fails},
        {"triplet count huge", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(
                 Fields().addInt32(1).addInt64(10).addInt32(1).addInt32(1).addInt32(1).addInt64(10).addInt32(huge))),
         maker<Store::DSPFInChunkCCS>(), Fails},
        {"characteristics of an unknown axis", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(
                 Fields().addInt32(1).addInt64(11).addInt32(1).addInt32(1).addInt32(0).addInt32(0).addInt32(0))),
         maker<Store::DSPFInChunkCCS>(), Fails},
        {"scan axis count huge", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(Fields().addInt32(0).addInt32(0).addInt32(0))
                 .addBytes(scanValues(Fields().addInt32(huge)).getData())),
         maker<Store::DSPFInChunkCCS>(), Fails},
        {"raw values past 32 bits", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(Fields().addInt32(0).addInt32(0).addInt32(0))
                 .addBytes(scanValues(
                               Fields().addInt32(1).addInt64(10).addString(u"m").addInt32(huge).addInt64(0).addInt64(1))
                               .getData())),
         maker<Store::DSPFInChunkCCS>(), Fails},
        {"raw values at the 64-bit extremes", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(Fields().addInt32(0).addInt32(0).addInt32(0))
                 .addBytes(scanValues(Fields()
                                          .addInt32(1)
                                          .addInt64(10)
                                          .addString(u"m")
                                          .addInt32(2)
                                          .addInt64(INT64_MIN)
                                          .addInt64(INT64_MAX)
                                          .addDoubleValue(0.0)
                                          .addDoubleValue(1.0)
                                          .addInt32(0))
                               .getData())),
         maker<Store::DSPFInChunkCCS>(), Reads},
        {"channel values past 32 bits", "CCSY",
         ccs(dictionary(1, 0, 0),
             characteristics(Fields().addInt32(0).addInt32(0).addInt32(0))
                 .addBytes(scanValues(Fields()
                                          .addInt32(1)
                                          .addInt64(10)
                                          .addString(u"m")
                                          .addInt32(1)
                                          .addInt64(0)
                                          .addDoubleValue(0.0)
                                          .addInt32(1)
                                          .addInt64(20)
                                          .addInt32(huge))
                               .getData())),
         maker<Store::DSPFInChunkCCS>(), Fails},
        {"transfer function of an unknown channel", "CCSY",
         ccs(dictionary(1, 1, 0),
             characteristics(Fields().addInt32(0).addInt32(0).addInt32(0))
                 .addBytes(scanValues(Fields().addInt32(0)).getData())
                 .addBytes(part(idXFER, Fields().addInt64(21).addString(u"T").addString(u"u").addInt32(0)).getData())),
         maker<Store::DSPFInChunkCCS>(), Fails},
        // Bricklets.
        {"description part empty", "BKLT", emptyDescription, maker<Store::DSPFInChunkBricklet>(), Throws,
         L"< - description part is empty."},
        {"domain count huge", "BKLT", bricklet(1, huge, 4), maker<Store::DSPFInChunkBricklet>(), Fails},
        {"domain count negative", "BKLT", bricklet(1, -2, 4), maker<Store::DSPFInChunkBricklet>(), Fails},
        {"data count 0x40000001 with data length 4", "BKLT", bricklet(0x40000001, 0, 4),
         maker<Store::DSPFInChunkBricklet>(), Throws, dataLength},
        {"data count beyond the body", "BKLT", bricklet(0x10000000, 0, 0x40000000), maker<Store::DSPFInChunkBricklet>(),
         Fails},
        {"data count negative", "BKLT", bricklet(-1, 0, -4), maker<Store::DSPFInChunkBricklet>(), Throws, dataLength},
        {"data cut short", "BKLT", bricklet(2, 0, 8), maker<Store::DSPFInChunkBricklet>(), Fails},
    };
}

// Reads each body at both levels and checks four things in turn: the largest allocation, the
// result, the exception's text, and that the same open file can still be used to read the chunk
// behind.
TEST(HostileBodyTest, FailsWithinTheBodyAndTheNextChunkIsFound)
{
    for (const Row& row : rows()) {
        // The file is written once for a row and read at both levels, so a difference between the
        // levels cannot come from the bytes.
        const ChunkFile image("h_0001.zelb", idOf(row.letters), row.body);
        // The level without data must refuse the same bodies. A bricklet's wrong data length, for
        // one, is reported even when the data are not asked for.
        for (const auto level : {DSPFBaseChunkReader::Body, DSPFBaseChunkReader::BodyAndData}) {
            SCOPED_TRACE(row.name + " level " + std::to_string(level));
            Store::DSPFResultInFile file(Base::String(image.path, false));
            ASSERT_TRUE(file.open());
            // A new reader for each level, so that nothing left over from the first read can help
            // or disturb the second.
            std::unique_ptr<DSPFBaseChunkReader> reader(row.make());
            std::wstring thrown;
            // Stays false when readChunk throws, since the assignment is then never made. The
            // check of the result below relies on this for the throwing rows.
            bool read = false;
            size_t largest = 0;
            {
                // The probe covers the read alone. Its block ends before the checks, whose
                // messages allocate memory of their own.
                AllocationProbe probe;
                try {
                    // Only the format's own exception is caught. Another one, such as
                    // std::bad_alloc from an oversized request, leaves the loop and fails the
                    // test.
                    read = reader->readChunk(file, level);
                } catch (const Store::ResultStoreException& e) {
                    thrown = e.getMessage();
                }
                // Taken while the probe still exists, then compared outside its block. The limit
                // grows with the body: the 8 bytes of "meta string count huge" allow a single
                // allocation of at most 2 * 8 + 1024 = 1040 bytes.
                largest = probe.getLargest();
            }
            // A String of n units takes 2n bytes in the file and 4n in memory.
            EXPECT_LE(largest, 2 * row.body.getSize() + 1024);
            // False is expected for the failing and for the throwing rows alike. The text checked
            // next tells the two apart.
            EXPECT_EQ(read, row.outcome == Reads);
            if (row.outcome == Throws) {
                // Must stop the test when it fails: with a message shorter than the expected text
                // the unsigned subtraction below would wrap round, and substr would throw
                // std::out_of_range.
                ASSERT_GE(thrown.size(), row.text.size()) << Base::String(thrown).getString(false);
                // Compares the end of the message only, because the bricklet messages carry the
                // file's name in front.
                EXPECT_EQ(thrown.substr(thrown.size() - row.text.size()), row.text);
            } else {
                // A row that reads or fails must not have thrown. A thrown message would otherwise
                // go unnoticed, as the result is false in both cases.
                EXPECT_EQ(thrown, L"");
            }

            // A refused body can leave the file at any place within it, so the position is set to
            // the chunk's end explicitly and not taken from where the reader stopped.
            ASSERT_TRUE(file.stepTo(image.chunkEnd));
            Store::DSPFInChunkFileSeq next;
            ASSERT_TRUE(next.readChunk(file, DSPFBaseChunkReader::Body));
            // The number of the chunk behind shows that the read began at that chunk and not
            // somewhere in the damaged body.
            EXPECT_EQ(next.getSequenceNumber(), 77);
        }
    }
}

}  // namespace
