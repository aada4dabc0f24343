// The chain reader on recordings of the sample-data tool, whole and damaged: how each run ends, the
// texts it leaves, what it refuses, and how it goes on where an earlier run stopped.
#include "ChainReading.h"
#include "LoadingFixtures.h"
#include "Support/LoggedTexts.h"

#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

using namespace LoadingFixtures;
using ChainReading::ending;
using ChainReading::Outcome;
using ::testing::Contains;
using ::testing::Each;
using ::testing::StartsWith;

// The small file length is what spreads the recording over several result files, so that the tests
// have links between files to damage.
const std::vector<std::string> smallRecording{
    "--chains", "1", "--bricklets", "6", "--kinds", "images,spectra", "--max-file-length", "4096"};

// In the order in which the chain visits them. The tests damage the files by name, so these must
// agree with what the tool writes.
const std::string firstFile = "Sample-Chain1_0001.zelb";
const std::string secondFile = "Sample-Chain1_0002.zelb";
const std::string thirdFile = "Sample-Chain1_0003.zelb";

// Reads the chain from its first file. By default nothing is filtered and processor chunks are
// skipped unread; every run also gets the check that the bound bricklet files lie in the
// recording's folder.
Outcome readRecording(const Recording& recording, const std::set<Base::String>& filter = {}, bool processors = false)
{
    Store::ExpResult result(Base::String(recording.path(recording.first()), false));
    Outcome outcome = ChainReading::readChain(result, recording.path(recording.first()), filter, processors);
    // Nothing outside the folder is ever bound.
    EXPECT_THAT(ChainReading::brickletFiles(result), Each(StartsWith(recording.folder + "/")));
    return outcome;
}

// Replaces a result file by its chunks up to the first of the kind, then the given bytes.
void rewriteBefore(const Recording& recording, const std::string& file, const char (&kind)[5], const std::string& tail)
{
    // The chunks are read before the file is overwritten. The named chunk and all that follow it
    // are dropped: "EOED" with an empty tail leaves a file that simply stops after its last data
    // chunk. A caller that wants to keep the named chunk has to pass it in again as part of the
    // tail.
    const std::vector<Chunk> chunks = readChunks(recording.path(file));
    writeBytes(recording.path(file), fileHeader + chunksBefore(chunks, fourLetters(kind)) + tail);
}

// The first chunk of the kind in a file.
Chunk findChunk(const Recording& recording, const std::string& file, const char (&kind)[5])
{
    for (const Chunk& chunk : readChunks(recording.path(file))) {
        if (chunk.id == fourLetters(kind)) {
            return chunk;
        }
    }
    // This marks the test as failed without ending it, so the function still has to return
    // something; the empty chunk serves for that.
    ADD_FAILURE() << "no chunk " << kind << " in " << file;
    return Chunk{0, 0, ""};
}

TEST(ChainReaderTest, EndingsOfWholeAndDamagedChains)
{
    struct Row {
        const char* name;
        // Gets a copy of the recording to itself and may change it freely.
        std::function<void(const Recording&)> damage;
        std::set<Base::String> filter;
        // In these rows 3 stands for a chain read to its end, 4 for one from which the filter left
        // bricklets out, and 5 for an end by error.
        int status;
        const char* end;
        // Texts that must be among the messages; others may be there as well.
        std::vector<std::string> texts;
        // The number of bricklets expected, or -1 where the row does not check it.
        int bricklets;
    };
    // Holds one of the six bricklets, so the rows in which it cannot be used expect five. The
    // lambdas below capture it by reference, so it has to be declared before them and outlive the
    // loop.
    const std::string dataFile = "Sample-Chain1--1_2.Z_zelb";
    const Row rows[] = {
        {"whole chain",
         [](const Recording&) {},
         {},
         3,
         " successfully read",
         {"Result file >" + firstFile + "< successfully read", "Result file >" + secondFile + "< successfully read",
          "Result file >" + thirdFile + "< successfully read"},
         6},
        {"filter of one data file",
         [](const Recording&) {},
         {L"Sample-Chain1--1_1.Z_zelb"},
         4,
         " sucessfully read (but incomplete)",
         {},
         1},
        {"structure level 0100 (of a file without parameters)",
         [](const Recording& r) {
             std::string bytes = readBytes(r.path(secondFile));
             // The level is the four digits behind the eight bytes that name the format, as in
             // "NOTAZELB0101" further down.
             bytes.replace(8, 4, "0100");
             writeBytes(r.path(secondFile), bytes);
         },
         {},
         3,
         " successfully read",
         {},
         6},
        {"structure level 0102",
         [](const Recording& r) {
             std::string bytes = readBytes(r.path(firstFile));
             // The first file is refused for its level, so the chain ends before any bricklet is
             // found.
             bytes.replace(8, 4, "0102");
             writeBytes(r.path(firstFile), bytes);
         },
         {},
         5,
         " - reading finished with error status",
         {"Unsupported file structure level >V01.02<"},
         0},
        {"open recording ending between chunks",
         [](const Recording& r) { rewriteBefore(r, thirdFile, "EOED", ""); },
         {},
         3,
         " successfully read",
         {"Result file >" + thirdFile + "<: Premature end of file found"},
         6},
        {"last chunk cut off",
         [](const Recording& r) {
             const std::string bytes = readBytes(r.path(thirdFile));
             // The cut goes through a chunk, which is an error, whereas the row above ends cleanly
             // between two chunks and still counts as successfully read.
             writeBytes(r.path(thirdFile), bytes.substr(0, bytes.size() - 20));
         },
         {},
         5,
         " - reading finished with error status",
         {},
         -1},
        {"missing next file",
         [](const Recording& r) { std::filesystem::remove(r.path(secondFile)); },
         {},
         5,
         " - reading finished with error status",
         {"Unable to access result file >" + secondFile + "<", "Error while processing chnk_Chain"},
         -1},
        {"missing data file",
         [&](const Recording& r) { std::filesystem::remove(r.path(dataFile)); },
         {},
         3,
         " successfully read",
         {"Failed to open >" + dataFile + "<"},
         5},
        {"data file that is a FIFO",
         [&](const Recording& r) {
             std::filesystem::remove(r.path(dataFile));
             // Opening a FIFO for reading normally blocks until somebody writes to it, so a reader
             // that does not look at the kind of file would hang here. A failing assertion leaves
             // only this lambda, not the test.
             ASSERT_EQ(::mkfifo(r.path(dataFile).c_str(), 0600), 0);
         },
         {},
         3,
         " successfully read",
         {"Failed to open >" + dataFile + "<"},
         5},
        {"data file that is a folder",
         [&](const Recording& r) {
             std::filesystem::remove(r.path(dataFile));
             // On POSIX systems a folder can be opened for reading, and only reading from it
             // fails, so a successful open does not yet prove that there is a data file.
             std::filesystem::create_directory(r.path(dataFile));
         },
         {},
         3,
         " successfully read",
         {"Failed to open >" + dataFile + "<"},
         5},
        {"data file that is a link to a copy",
         [&](const Recording& r) {
             std::filesystem::rename(r.path(dataFile), r.path("copy"));
             // The target is relative and is resolved from the link's own folder, so the link
             // stays within this row's copy. Links as such are followed, and no bricklet is lost.
             std::filesystem::create_symlink("copy", r.path(dataFile));
         },
         {},
         3,
         " successfully read",
         {},
         6},
        {"data file of another format",
         [&](const Recording& r) { writeBytes(r.path(dataFile), "NOTAZELB0101" + std::string(300, '\0')); },
         {},
         3,
         " successfully read",
         {"Failed to open >" + dataFile + "<"},
         5},
        {"data file without a chunk",
         [&](const Recording& r) { writeBytes(r.path(dataFile), fileHeader); },
         {},
         3,
         " successfully read",
         {"Data file >" + dataFile + "< holds no bricklet"},
         5},
        {"data file whose first chunk is no bricklet",
         [&](const Recording& r) { writeBytes(r.path(dataFile), fileHeader + endChunk()); },
         {},
         3,
         " successfully read",
         {"Data file >" + dataFile + "< holds no bricklet"},
         5},
        {"bricklet of a data file cut off",
         [&](const Recording& r) {
             const std::string bytes = readBytes(r.path(dataFile));
             // A data file that opens but breaks off inside its bricklet ends the whole run with
             // an error, while one that is missing or holds no bricklet only costs that bricklet.
             writeBytes(r.path(dataFile), bytes.substr(0, bytes.size() - 8));
         },
         {},
         5,
         " - reading finished with error status",
         {"Error while processing chnk_BrickletReference"},
         -1},
    };
    TemporaryFolder scratch;
    const Recording master(scratch, "master", smallRecording);
    // The file names and bricklet counts in the rows rest on this shape of the recording, so the
    // test stops here if the tool delivers another one.
    ASSERT_EQ(master.files, (std::vector<std::string>{firstFile, secondFile, thirdFile}));
    ASSERT_EQ(master.bricklets, 6u);
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recording recording = master;
        // Only the folder changes. The names in the recording stay valid because files of a chain
        // refer to each other by name, without a folder.
        recording.folder = scratch.file("row" + std::to_string(++number));
        std::filesystem::copy(master.folder, recording.folder);
        row.damage(recording);
        const Outcome outcome = readRecording(recording, row.filter);
        EXPECT_EQ(outcome.status, row.status);
        // The text names the first file even where the damage lies in a later one or in a data
        // file.
        EXPECT_EQ(outcome.statusText, ending(firstFile, row.end));
        for (const std::string& text : row.texts) {
            EXPECT_THAT(outcome.messages, Contains(text));
        }
        if (row.bricklets >= 0) {
            EXPECT_EQ(outcome.bricklets, row.bricklets);
        }
        // The same two states are reported however the run ends, with an error as well.
        EXPECT_EQ(outcome.states, (std::vector<int>{0, 1}));
    }
}

// Names read from files must name files of the chain's folder; bait files outside it are never read.
TEST(ChainReaderTest, RefusedNamesAndChainsThatComeBack)
{
    TemporaryFolder scratch;
    const Recording master(scratch, "master", smallRecording);
    // Bait: a valid next file and a valid data file beside and above the folder.
    std::filesystem::copy_file(master.path(secondFile), scratch.file("x"));
    std::filesystem::copy_file(master.path("Sample-Chain1--1_1.Z_zelb"), scratch.file("bait--1_1.Z_zelb"));
    // From a copy's folder "../x" leads to the bait file x, a valid next file, so a reader that
    // followed it would not stop with the expected refusal. The others include an absolute path, a
    // backslash, a drive prefix and the folder itself.
    const std::u16string refused[] = {u"../x", u"/abs", u"a\\b", u"C:x", u".", u""};
    int number = 0;
    const auto copyOf = [&] {
        Recording recording = master;
        recording.folder = scratch.file("row" + std::to_string(++number));
        std::filesystem::copy(master.folder, recording.folder);
        return recording;
    };
    // Cuts each unit down to one byte, which is right only for ASCII text such as these names.
    const auto narrow = [](const std::u16string& text) { return std::string(text.begin(), text.end()); };
    for (const std::u16string& name : refused) {
        SCOPED_TRACE(narrow(name));
        {
            const Recording recording = copyOf();
            // As the name of the next file, a refused name ends the run with status 5, since the
            // chain cannot be followed any further.
            rewriteBefore(recording, firstFile, "CHAI", chainChunk(name));
            const Outcome outcome = readRecording(recording);
            EXPECT_EQ(outcome.status, 5);
            EXPECT_EQ(outcome.statusText, ending(firstFile, " - reading finished with error status"));
            EXPECT_THAT(outcome.messages,
                        Contains("Result file >" + firstFile + "<: the next file of the chain >" + narrow(name) +
                                 "< is no file of the chain's folder"));
        }
        {
            // In place of a reference to a data file: like a missing data file, and the chain goes on.
            const Recording recording = copyOf();
            const Chunk reference = findChunk(recording, thirdFile, "BREF");
            std::string bytes = readBytes(recording.path(thirdFile));
            // The new chunk may differ in length from the old one, and whatever follows it moves
            // along. That is why the offset is taken from the file while it is still unchanged.
            bytes.replace(static_cast<size_t>(reference.offset), reference.bytes.size(), referenceChunk(name));
            writeBytes(recording.path(thirdFile), bytes);
            const Outcome outcome = readRecording(recording);
            EXPECT_EQ(outcome.status, 3);
            EXPECT_THAT(outcome.messages, Contains("Failed to open >" + narrow(name) + "<"));
            // Six bricklets less the one whose reference was replaced.
            EXPECT_EQ(outcome.bricklets, 5);
        }
    }
    struct Cycle {
        const char* name;
        std::string file;
        std::string next;
    };
    // The second case needs a reader that remembers all the files it has been through: comparing
    // the next name with the current file would catch only the first case.
    const Cycle cycles[] = {{"file naming itself", firstFile, firstFile},
                            {"second naming the first", secondFile, firstFile}};
    for (const Cycle& cycle : cycles) {
        SCOPED_TRACE(cycle.name);
        const Recording recording = copyOf();
        rewriteBefore(recording, cycle.file, "CHAI", chainChunk(std::u16string(cycle.next.begin(), cycle.next.end())));
        const Outcome outcome = readRecording(recording);
        EXPECT_EQ(outcome.status, 5);
        EXPECT_THAT(
            outcome.messages,
            Contains("Result file >" + cycle.file + "<: the chain returns to >" + cycle.next + "<, which it has read"));
    }
}

// A data file is opened by its name as the file system spells it, also where the name goes beyond
// ASCII.
TEST(ChainReaderTest, DataFilesNamedBeyondAscii)
{
    TemporaryFolder scratch;
    const Recording recording(scratch, "beyond", smallRecording);
    // The untouched recording is read first, so that the run after renaming can be compared with
    // it.
    const Outcome before = readRecording(recording);
    ASSERT_EQ(before.bricklets, 6);
    const Chunk reference = findChunk(recording, thirdFile, "BREF");
    std::string referenced;
    for (const auto& entry : std::filesystem::directory_iterator(recording.folder)) {
        const std::string name = entry.path().filename().string();
        std::string units;
        for (const char c : name) {
            // The reference holds its file name as UTF-16 in little-endian order, so an ASCII
            // letter is followed by a zero byte: "S" becomes 'S', '\0'. The name from the folder
            // is spread out in the same way to be found among the chunk's bytes.
            units += c;
            units += '\0';
        }
        // The double hyphen picks out data files; the names of result files do not contain it.
        if (name.find("--") != std::string::npos && reference.bytes.find(units) != std::string::npos) {
            referenced = name;
        }
    }
    ASSERT_FALSE(referenced.empty());
    // The reference gets the name as UTF-16, the file system as UTF-8 bytes: U+00E4 becomes C3 A4,
    // U+00DF becomes C3 9F and U+4E2D becomes E4 B8 AD. Both spellings have to be changed
    // together.
    const std::u16string renamed = u"Probe-\u00e4\u00df\u4e2d--1_9.Z_zelb";
    std::filesystem::rename(recording.path(referenced),
                            recording.path("Probe-\xc3\xa4\xc3\x9f\xe4\xb8\xad--1_9.Z_zelb"));
    std::string bytes = readBytes(recording.path(thirdFile));
    bytes.replace(static_cast<size_t>(reference.offset), reference.bytes.size(), referenceChunk(renamed));
    writeBytes(recording.path(thirdFile), bytes);
    const Outcome outcome = readRecording(recording);
    EXPECT_EQ(outcome.bricklets, before.bricklets);
    EXPECT_EQ(outcome.status, before.status);
    for (const std::string& message : outcome.messages) {
        EXPECT_EQ(message.find("Failed to open"), std::string::npos) << message;
    }
}

// Chunks that claim more than their file holds are errors, however they are read; a file may end on
// 1 to 15 bytes of a chunk header.
TEST(ChainReaderTest, ChunksBeyondTheEndOfTheirFile)
{
    TemporaryFolder scratch;
    const Recording master(scratch, "master", smallRecording);
    int number = 0;
    const auto copyOf = [&] {
        Recording recording = master;
        recording.folder = scratch.file("row" + std::to_string(++number));
        std::filesystem::copy(master.folder, recording.folder);
        return recording;
    };
    struct Row {
        const char* name;
        int32_t id;
        const char* kindName;
    };
    // An unknown kind and a processor are not parsed, but their length has to be checked all the
    // same, since moving the read position past the end of a file usually succeeds without
    // complaint.
    const Row huge[] = {{"unknown kind", 0x12345678, "chnk_Unknown"},
                        {"processor (skipped unread)", fourLetters("PROC"), "chnk_Processor"},
                        {"view", fourLetters("VIEW"), "chnk_View"}};
    for (const Row& row : huge) {
        SCOPED_TRACE(row.name);
        const Recording recording = copyOf();
        Fields header;
        // The header claims 2147483647 bytes, the largest value of the field, but only 64 follow
        // it.
        header.addInt32(row.id).addInt32(0x7FFFFFFF).addInt32(ResultImage::newYear2012).addInt32(0);
        rewriteBefore(recording, secondFile, "CHAI", header.getData() + std::string(64, 'x'));
        const Outcome outcome = readRecording(recording);
        EXPECT_EQ(outcome.status, 5);
        EXPECT_THAT(outcome.messages, Contains(std::string("Error while processing ") + row.kindName));
    }
    for (int trailing = 1; trailing <= 15; ++trailing) {
        SCOPED_TRACE(trailing);
        const Recording recording = copyOf();
        // The zero bytes take the place of the end chunk, behind all the bricklets, which is why
        // the count stays at six in both branches.
        rewriteBefore(recording, thirdFile, "EOED", std::string(static_cast<size_t>(trailing), '\0'));
        const Outcome outcome = readRecording(recording);
        // Three bytes are too few for the four-byte id, so nothing has been started. With four
        // bytes an id of 0 can be read, which is no known kind, and the rest of its 16-byte header
        // is missing.
        if (trailing < 4) {
            // Not even a chunk id: the file ends early, as an open recording does.
            EXPECT_EQ(outcome.status, 3);
            EXPECT_THAT(outcome.messages, Contains("Result file >" + thirdFile + "<: Premature end of file found"));
        } else {
            EXPECT_EQ(outcome.status, 5);
            EXPECT_THAT(outcome.messages, Contains("Error while processing chnk_Unknown"));
        }
        EXPECT_EQ(outcome.bricklets, 6);
    }
}

// What each kind's chunk is read with: a body that no reader can parse shows which chunks are parsed,
// which are stepped over, and the name in the error text.
TEST(ChainReaderTest, KindTable)
{
    struct Row {
        int32_t id;
        bool readProcessors;
        int status;
        // Null where the chunk is stepped over or ends the chain, so that no error text is
        // expected.
        const char* kindName;
    };
    // PROC stands here twice: when processors are asked for, its body is parsed and fails;
    // otherwise the same chunk is passed over. The last two ids belong to no known kind and are
    // passed over too, because here, unlike in the test above, their length is true.
    const Row rows[] = {
        {fourLetters("META"), false, 5, "chnk_Meta"},
        {fourLetters("EXPD"), false, 5, "chnk_Experiment"},
        {fourLetters("EXPS"), false, 5, "chnk_ExpStruct"},
        // A structure modification's body is not looked at.
        {fourLetters("SMOD"), false, 3, nullptr},
        {fourLetters("CCSY"), false, 5, "chnk_CCS"},
        {fourLetters("EEPA"), false, 5, "chnk_EEParams"},
        {fourLetters("PMOD"), false, 5, "chnk_EEParamMod"},
        {fourLetters("PROC"), true, 5, "chnk_Processor"},
        {fourLetters("PROC"), false, 3, nullptr},
        {fourLetters("VIEW"), false, 5, "chnk_View"},
        {fourLetters("BKLT"), false, 5, "chnk_Bricklet"},
        {fourLetters("BREF"), false, 5, "chnk_BrickletReference"},
        {fourLetters("INCI"), false, 5, "chnk_Incident"},
        {fourLetters("MARK"), false, 5, "chnk_Marker"},
        {fourLetters("CHAI"), false, 5, "chnk_Chain"},
        {fourLetters("FSEQ"), false, 5, "chnk_FileSeq"},
        // An end chunk's body is not looked at: it ends the chain.
        {fourLetters("EOED"), false, 3, nullptr},
        {1, false, 3, nullptr},
        {0x12345678, false, 3, nullptr},
    };
    TemporaryFolder scratch;
    const Recording master(scratch, "master", smallRecording);
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kindName ? row.kindName : "skipped");
        Recording recording = master;
        recording.folder = scratch.file("row" + std::to_string(++number));
        std::filesystem::copy(master.folder, recording.folder);
        // Taken before the rewrite, which drops this chunk from the file.
        const Chunk chain = findChunk(recording, firstFile, "CHAI");
        // The test chunk goes in front of the original link to the next file, so a reader that
        // gets past it can follow the chain to the end. Its body of two bytes is too short for the
        // kinds that are parsed.
        rewriteBefore(recording, firstFile, "CHAI", makeChunk(row.id, Fields().addBytes("ab")) + chain.bytes);
        const Outcome outcome = readRecording(recording, {}, row.readProcessors);
        EXPECT_EQ(outcome.status, row.status);
        if (row.kindName != nullptr) {
            EXPECT_THAT(outcome.messages, Contains(std::string("Error while processing ") + row.kindName));
        } else if (row.id == fourLetters("EOED")) {
            // The chain ends in its first file, before any bricklet.
            EXPECT_EQ(outcome.bricklets, 0);
        } else {
            // All six bricklets are found only if the reader stood exactly at the next chunk after
            // stepping over this one.
            EXPECT_EQ(outcome.bricklets, 6);
        }
    }
}

}  // namespace
