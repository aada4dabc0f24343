// The chunk format descriptions: field records and their count marks, the registry of every kind,
// and the printed descriptions.
#include "Store/Chunkfile/Bodies/DSPFChunkCCSWriter.h"
#include "Store/Chunkfile/File/DSPFFormatInformation.h"
#include "Store/Chunkfile/Output/ChunkFormatDescription.h"
#include "Store/Chunkfile/Output/ChunkFormatRegistry.h"
#include "Store/Chunkfile/Output/DSPFResultOutFile.h"

#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestChunks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using Store::ChunkFieldDescription;
using Store::ChunkFormatDescription;
using Store::ChunkKinds;

// Gives the narrow form of a text, so that it can be compared with string literals and used with
// the gmock string matchers.
std::string utf8(const Base::String& text)
{
    return text.getString(false);
}

std::string expectedText(const std::string& name)
{
    // The environment variable takes precedence over the folder compiled in, so the tests can run
    // against data at another place.
    const char* data = std::getenv("KESTRELLE_TEST_DATA");
    const std::string folder = data != nullptr ? data : KESTRELLE_SOURCE_TEST_DATA;
    const std::string text = readTextFile(folder + "/StoreChunkfile/" + name);
    // An empty result fails the test but is still returned, because ASSERT macros need a function
    // that returns void. The message names the folder that was searched.
    EXPECT_FALSE(text.empty()) << "no text in " << folder << "/StoreChunkfile/" << name;
    return text;
}

TEST(FormatDescriptionTest, FieldRecords)
{
    const ChunkFieldDescription unknown;
    EXPECT_EQ(unknown.getType(), 0);
    EXPECT_EQ(unknown.getName(), Base::String(L"Unknown"));
    EXPECT_FALSE(unknown.isRepeated());
    EXPECT_EQ(unknown.getCountField(), -1);
    EXPECT_FALSE(unknown.isCount());
    ChunkFieldDescription text(ChunkFieldDescription::String, L"Name");
    // Marking is silently ignored for a String field, whereas the same call on the Int32 field
    // below takes effect.
    text.markAsCount();
    EXPECT_FALSE(text.isCount());
    ChunkFieldDescription count(ChunkFieldDescription::Int32, L"Count");
    count.markAsCount();
    EXPECT_TRUE(count.isCount());
}

TEST(FormatDescriptionTest, CountMarks)
{
    ChunkFormatDescription description;
    // Each add call returns the index of the new body field. That index is what a repeated field
    // passes as its third argument to name the field holding its count.
    EXPECT_EQ(description.addBodyField(ChunkFieldDescription::Int32, L"Count"), 0);
    EXPECT_EQ(description.addBodyField(ChunkFieldDescription::String, L"Text"), 1);
    // Count field 0 is the Int32 "Count", so this call also marks that earlier field as a count;
    // body[0] shows it below.
    EXPECT_EQ(description.addRepeatedBodyField(ChunkFieldDescription::Int64, L"Item", 0, true), 2);
    // Its own index, a later one, a negative one and a String mark nothing.
    description.addRepeatedBodyField(ChunkFieldDescription::Int32, L"Self", 3, true);
    // Only three fields are certain to exist before "Self", which itself becomes index 3, so 9
    // lies beyond the end of the list even after all the additions.
    description.addRepeatedBodyField(ChunkFieldDescription::Int32, L"Later", 9, true);
    description.addRepeatedBodyField(ChunkFieldDescription::Int32, L"None", -1, true);
    // This index is in range, but field 1 is a String and so cannot become a count.
    description.addRepeatedBodyField(ChunkFieldDescription::Int32, L"ByText", 1, false);
    const ChunkFormatDescription::Fields& body = description.getBodyFields();
    // Three fields from the first calls and four from the later ones make 7. The assertion stops
    // the test here, since the indexing below would otherwise run past the end.
    ASSERT_EQ(body.size(), 7u);
    EXPECT_TRUE(body[0].isCount());
    EXPECT_FALSE(body[1].isCount());
    // The repeated fields start at index 2. None of them may carry a mark, which also shows that
    // "Self" did not mark itself.
    for (size_t i = 2; i < body.size(); ++i) {
        EXPECT_FALSE(body[i].isCount()) << i;
        EXPECT_TRUE(body[i].isRepeated()) << i;
    }
    // The reference to the count field is kept even though the field it names refused the mark.
    EXPECT_EQ(body[6].getCountField(), 1);
    EXPECT_FALSE(body[6].isPerEntry());
    // The per-entry flag picks the wording: "Item" was added with true and prints as "n times",
    // while "ByText" was added with false and prints as "1 to n".
    EXPECT_THAT(utf8(ChunkFormatDescription::renderSection(body)),
                ::testing::StartsWith("( 1 time  ) Int32        : Count\n( 1 time  ) String       : Text\n"
                                      "( n times ) Int64        : Item\n"));
    // A repeated field without the per-entry flag.
    EXPECT_THAT(utf8(description.getBodyText()), ::testing::HasSubstr("( 1 to n  ) Int32        : ByText\n"));
}

TEST(FormatDescriptionTest, NewDescriptionHasTheHeaderOnly)
{
    const ChunkFormatDescription description;
    // The whole output equals the four header lines, so a new description must print nothing for
    // its empty body and footer, not even a blank line.
    EXPECT_EQ(utf8(description.toString()),
              "( 1 time  ) Int32        : ChunkID\n"
              "( 1 time  ) Int32        : ChunkLength\n"
              "( 1 time  ) Int32        : TimeStamp\n"
              "( 1 time  ) Int32        : CreationalReason\n");
    EXPECT_TRUE(description.getBodyText().empty());
    EXPECT_TRUE(description.getFooterText().empty());
}

TEST(FormatDescriptionTest, RegistryHoldsEveryKindButMagic)
{
    const Store::ChunkFormatRegistry& registry = Store::ChunkFormatRegistry::getInstance();
    // A kind without a description yields null, so callers have to check before they dereference.
    // The cast value below shows that this also holds for a number that is no known kind.
    EXPECT_EQ(registry.getDescription(ChunkKinds::chnk_Magic), nullptr);
    EXPECT_EQ(registry.getDescription(ChunkKinds::chnk_Unknown), nullptr);
    EXPECT_EQ(registry.getDescription(static_cast<ChunkKinds::KindOfChunk>(0x41414141)), nullptr);
    for (ChunkKinds::KindOfChunk kind : ChunkKinds::getKinds()) {
        // Magic is in the list of kinds but has no entry in the registry, so it is left out here.
        if (kind == ChunkKinds::chnk_Magic) {
            continue;
        }
        SCOPED_TRACE(utf8(ChunkKinds::getName(kind)));
        const ChunkFormatDescription* description = Store::getChunkFormatDescription(kind);
        // Ends the test at the first kind without a description, because the pointer is
        // dereferenced right after.
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->getHeaderFields().size(), 4u);
        EXPECT_TRUE(description->getFooterFields().empty());
        // Start and end blocks pair up.
        int depth = 0;
        for (const ChunkFieldDescription& field : description->getBodyFields()) {
            // The comparisons count as 1 or 0. Start, Int32, End takes the depth through 1, 1, 0.
            // A negative depth means an end block came before its start, and a rest above 0 after
            // the loop means a block was left open.
            depth += field.getType() == ChunkFieldDescription::StartBlock;
            depth -= field.getType() == ChunkFieldDescription::EndBlock;
            EXPECT_GE(depth, 0);
        }
        EXPECT_EQ(depth, 0);
    }
    EXPECT_TRUE(Store::getChunkFormatDescription(ChunkKinds::chnk_ExpStructMod)->getBodyFields().empty());
    EXPECT_TRUE(Store::getChunkFormatDescription(ChunkKinds::chnk_EOED)->getBodyFields().empty());
    // The bricklet's data items are counted by "Number of Data in this Bricklet".
    const ChunkFormatDescription::Fields& bricklet =
        Store::getChunkFormatDescription(ChunkKinds::chnk_Bricklet)->getBodyFields();
    // The index is part of the check: adding or removing a body field ahead of this one shifts it
    // and fails the test.
    EXPECT_EQ(bricklet[8].getName(), Base::String(L"Number of Data in this Bricklet"));
    EXPECT_TRUE(bricklet[8].isCount());
}

// Writer threads may make their first writers at the same moment.
TEST(FormatDescriptionTest, RegistryIsBuiltOnceForConcurrentFirstUse)
{
    // The vector gets its full size before the threads start and is not resized afterwards. Each
    // thread writes only its own element, so no lock is needed.
    std::vector<const Store::ChunkFormatRegistry*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs; the vector is captured by reference so that the result arrives in it.
        threads.emplace_back([&seen, i] { seen[i] = &Store::ChunkFormatRegistry::getInstance(); });
    }
    for (std::thread& thread : threads) {
        // Joining comes before the comparison below, both to have every element written and to
        // make the writes visible to this thread.
        thread.join();
    }
    for (const Store::ChunkFormatRegistry* registry : seen) {
        EXPECT_EQ(registry, seen[0]);
    }
}

TEST(FormatInformationTest, BrickletAndCCSDescriptionsAsPrinted)
{
    const Store::DSPFFormatInformation information;
    // The printed text is compared as a whole with a stored file, so a change of spacing, order or
    // wording in the description needs the same change in that file.
    EXPECT_EQ(utf8(information.getDSPFChunkFormat(ChunkKinds::chnk_Bricklet)), expectedText("FormatBricklet.txt"));
    EXPECT_EQ(utf8(information.getDSPFChunkFormat(ChunkKinds::chnk_CCS)), expectedText("FormatCCS.txt"));
}

TEST(FormatInformationTest, MagicArraysAndTheWholeFormat)
{
    const Store::DSPFFormatInformation information;
    // The rulers are 68 characters wide, the double one around the title and the single one around
    // the sections.
    const std::string doubleRule(68, '='), rule(68, '-');
    // Magic has no description in the registry, yet asking for its format still gives the title
    // and an empty header section instead of failing.
    EXPECT_EQ(utf8(information.getDSPFChunkFormat(ChunkKinds::chnk_Magic)),
              doubleRule + "\nDSPF Format Description for: chnk_Magic\n" + doubleRule + "\n" + rule +
                  "\n-- Header --\n" + rule + "\n");
    // The key of the Meta body is an array: a block of its length and its bytes.
    EXPECT_THAT(utf8(information.getDSPFChunkFormat(ChunkKinds::chnk_Meta)),
                ::testing::HasSubstr("( 1 time  ) String       : FileAccountName\n"
                                     "( 1 time  ) Start Block  : (Array: Public Key ) \n"
                                     "  ( 1 time  ) Int32        : (ArrayLength)\n"
                                     "  ( 1 time  ) ByteArray    : Public Key\n"
                                     "( 1 time  ) End Block    : (Array: Public Key ) \n"));
    // The header part is taken from a new description, since the header fields are the same for
    // each kind. Body and footer are empty here, so three rulers follow one another at the end.
    EXPECT_EQ(utf8(information.getDSPFChunkFormat(ChunkKinds::chnk_EOED)),
              doubleRule + "\nDSPF Format Description for: chnk_EOED\n" + doubleRule + "\n" + rule + "\n" +
                  utf8(Store::ChunkFormatDescription().toString()) + rule + "\n" + rule + "\n" + rule + "\n");
    // The complete text has to be the single texts joined in the order of getKinds() with nothing
    // between them. The format info then puts the base format in front of it.
    std::string all;
    for (ChunkKinds::KindOfChunk kind : ChunkKinds::getKinds()) {
        all += utf8(information.getDSPFChunkFormat(kind));
    }
    EXPECT_EQ(utf8(information.getAllDSPFChunkFormat()), all);
    EXPECT_EQ(utf8(information.getFormatInfo()), utf8(information.getAllDSPFBaseFormat()) + all);
}

TEST(FormatInformationTest, CCSWriterTracesItsBodyFormat)
{
    LogCapture capture;
    // The body format is written at trace level only, so the capture has to be set up before the
    // writer runs.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    TemporaryFolder folder;
    // The writer is given pointers to the chunk and to the out file, so both are declared before
    // it and are destroyed after it.
    TestChunks::CCS chunk;
    {
        Store::DSPFResultOutFile out(Base::String(folder.file("out_0001.zelb"), false), 1 << 20);
        Store::DSPFChunkCCSWriter writer(&chunk, false, &out);
        EXPECT_TRUE(writer.writeChunk());
        // The writer has to report the registry's body text, so that the traced format and the
        // printed documentation cannot drift apart.
        EXPECT_EQ(utf8(writer.getBodyFormat()),
                  utf8(Store::getChunkFormatDescription(ChunkKinds::chnk_CCS)->getBodyText()));
    }
    // Contains is used because the out file traces lines of its own into the same capture.
    EXPECT_THAT(capture.getTraceMessages(Base::Info),
                ::testing::Contains("Store (Result) : DSPFChunkCCSWriter: writeBody with format: \n" +
                                    utf8(Store::getChunkFormatDescription(ChunkKinds::chnk_CCS)->getBodyText())));
}

}  // namespace
