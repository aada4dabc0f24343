/*
 * Runs the chunkwalk tool as a separate program on files built in a temporary folder, then
 * compares its exit code and its listing with expected text. makeRecording builds a four-chunk
 * result file and recordingLines holds the listing of just that file, so neither can change
 * without the other. runChunkwalk starts the tool and splitLines cuts its output into whole lines
 * for the comparisons. Three exit codes divide the cases: 0 when the walk reaches the end of the
 * file, even past bodies that do not decode; 1 when the file is damaged or not readable; 2 when
 * the command line is wrong or the listing cannot be written.
 */
#include "Support/GoldenChunkImages.h"
#include "Support/ResultFileImage.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ResultImage::Fields;
using ResultImage::fourLetters;
using ResultImage::newYear2012;
using ResultImage::ResultFile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// What one run leaves behind. The exit code starts at -1, which no test here expects, so a result
// that was never filled in cannot pass.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs chunkwalk with the arguments in the time zone UTC; its standard error is dropped. With a shell
// command, the tool runs in it as "$0", the arguments as "$@".
ToolRun runChunkwalkIn(const std::string& shellCommand, const std::vector<std::string>& arguments)
{
    ProgramOptions options;
    // The expected listings spell dates out, as in 1325376000 (01-Jan-2012 00:00:00). That is the
    // UTC reading, so the zone is set and not left to the machine that runs the test.
    options.variables = {{"TZ", "UTC"}};
    options.keepErrors = false;
    // With -c, sh takes the first word behind the command as $0 and the rest as $@. The program
    // must therefore come before the arguments, or the first argument would be lost from "$@".
    std::vector<std::string> shellArguments{"-c", shellCommand, CHUNKWALK_PROGRAM};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    // An empty command means no shell at all: the tool is started directly and shellArguments goes
    // unused.
    const ProgramRun program = shellCommand.empty() ? runProgram(CHUNKWALK_PROGRAM, arguments, options)
                                                    : runProgram("/bin/sh", shellArguments, options);
    ToolRun run;
    run.exitCode = program.exitCode;
    run.out = program.output;
    return run;
}

// The plain way to run the tool. The empty command makes runChunkwalkIn leave out the shell.
ToolRun runChunkwalk(const std::vector<std::string>& arguments)
{
    return runChunkwalkIn(std::string(), arguments);
}

// Cuts the text at each lineEnd and drops the line ends. With "\n", the text "a\nb\n" gives "a"
// and "b"; an empty text gives no lines and passes the check at the end.
std::vector<std::string> splitLines(const std::string& text, const std::string& lineEnd)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(lineEnd, start)) != std::string::npos; start = end + lineEnd.size()) {
        lines.push_back(text.substr(start, end - start));
    }
    // After the loop, start stands behind the last line end. Text left over there, such as "b" in
    // "a\nb", is not returned, so it has to fail here or it would go unnoticed.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// The offsets in the expected texts follow from the sizes here. The magic word takes 12 bytes and
// each chunk header 16. The string of 7 characters takes 4 + 14 = 18 bytes, so the second chunk
// starts at 12 + 16 + 18 = 46, the third at 46 + 16 + 4 = 66, the fourth at 82, and the file ends
// at 98.
ResultFile makeRecording()
{
    ResultFile image;
    image.addChunk(fourLetters("META"), Fields().addString(u"Creator"))
        .addChunk(fourLetters("ATEM"), Fields().addInt32(1), 1330956239, 1)
        .addChunk(0x12345678, Fields(), -1, 7)
        .addChunk(fourLetters("EOED"));
    return image;
}

// Five lines for four chunks, since the META body holds one string only and gets an error line of
// its own. The third chunk shows the fallbacks: an id that is not four letters is printed in
// hexadecimal, cause 7 reads as cause_Mandatory, and time stamp -1 has no date.
const std::vector<std::string> recordingLines = {
    "12          META        chnk_Meta               cause_Mandatory      1325376000 (01-Jan-2012 00:00:00)  18",
    "    Body error: the body does not read as a chnk_Meta body",
    "46          ATEM        chnk_Unknown            cause_UserInitiated  1330956239 (05-Mar-2012 14:03:59)  4",
    "66          0x12345678  chnk_Unknown            cause_Mandatory      -1 (<invalid timestamp>)           0",
    "82          EOED        chnk_EOED               cause_Mandatory      1325376000 (01-Jan-2012 00:00:00)  0",
};

// Third line of a brief listing, but fourteenth of a full one, where the base format stands before
// it.
const char* const caption =
    "Offset      Id          Kind                    Cause                TimeStamp                          Length";

TEST(ChunkwalkTest, BriefListingOnStandardOutput)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    makeRecording().writeTo(path);
    const ToolRun run = runChunkwalk({path, "-brief"});
    EXPECT_EQ(run.exitCode, 0);
    // Three heading lines, the five recordingLines and the closing line make nine.
    // ElementsAreArray also compares number and order, so a surplus line fails the test.
    std::vector<std::string> expected{"Result file >" + path + "<", "Magic word: TAVOZELB0101", caption};
    expected.insert(expected.end(), recordingLines.begin(), recordingLines.end());
    expected.push_back("End of file at offset 98 after 4 chunks");
    EXPECT_THAT(splitLines(run.out, "\n"), ElementsAreArray(expected));
}

// The form in which the main program starts the tool: the result file, "-d" and the listing file
// beside it, "-brief". The listing file has Windows line ends.
TEST(ChunkwalkTest, ListingFileAsTheDumpActionsAskForIt)
{
    TemporaryFolder folder;
    // The blank in the name is deliberate input: the path must reach the tool as one argument and
    // also work as part of the listing file's name.
    const std::string path = folder.file("run 0001.zelb");
    makeRecording().writeTo(path);
    const ToolRun run = runChunkwalk({path, "-d", path + ".txt", "-brief"});
    EXPECT_EQ(run.exitCode, 0);
    // With -d the listing goes to the file alone, and nothing may be left on the standard output.
    EXPECT_EQ(run.out, "");
    // Splitting at "\r\n" checks the line ends as well. A line ending in a bare "\n" would stay
    // joined to the next one, and the count of nine below would be missed.
    const std::vector<std::string> lines = splitLines(readTextFile(path + ".txt"), "\r\n");
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Result file >" + path + "<");
    EXPECT_EQ(lines[3], recordingLines[0]);
    EXPECT_EQ(lines[8], "End of file at offset 98 after 4 chunks");
}

TEST(ChunkwalkTest, FullListingBeginsWithTheBaseFormat)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    makeRecording().writeTo(path);
    const ToolRun run = runChunkwalk({path});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = splitLines(run.out, "\n");
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[2], std::string(68, '-'));
    EXPECT_EQ(lines[3], "Base Format definitions:");
    EXPECT_EQ(lines[5], "Int32     : 4 bytes with ENDI=LTTI");
    EXPECT_EQ(lines[12], std::string(68, '-'));
    EXPECT_EQ(lines[13], caption);
    EXPECT_EQ(lines.back(), "End of file at offset 98 after 4 chunks");
}

// A damaged file is listed as far as it reads, then the error with its offset; the exit code says so.
TEST(ChunkwalkTest, DamagedFilesEndWithTheirError)
{
    const ResultFile recording = makeRecording();
    // The cuts use the offsets of makeRecording. At 40 bytes the first header, from 12 to 28, is
    // whole and 12 of its 18 body bytes are left. At 66 + 5 two chunks are whole and the third has
    // 5 of its 16 header bytes. In the last row an empty chunk fills 12 to 28, so the negative
    // length stands in the header at 28.
    const struct {
        const char* name;
        std::string bytes;
        // Number of recordingLines expected before the error, counted in lines and not in chunks:
        // two whole chunks give 3, because the first has a body error line. With 0 the lines in
        // between are not compared.
        size_t listed;
        std::string error;
    } rows[] = {
        {"cut inside a body", recording.getData().substr(0, 40), 0,
         "Error at offset 12: chunk body of 18 bytes runs past the end of the file (12 bytes left)"},
        {"cut inside a header", recording.getData().substr(0, 66 + 5), 3,
         "Error at offset 66: chunk header cut off after 5 of 16 bytes"},
        {"negative length",
         ResultFile().addChunk(fourLetters("EOED")).addChunkHeader(fourLetters("MARK"), -1).getData(), 0,
         "Error at offset 28: negative chunk length -1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const std::string path = folder.file("damaged.zelb");
        ResultFile::writeBytes(path, row.bytes);
        const ToolRun run = runChunkwalk({path, "-brief"});
        EXPECT_EQ(run.exitCode, 1);
        const std::vector<std::string> lines = splitLines(run.out, "\n");
        // Needed for the iterators below, which skip three lines at the front and one at the back.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.back(), row.error);
        if (row.listed > 0) {
            // What is left without the three heading lines and the closing error.
            const std::vector<std::string> chunkLines(lines.begin() + 3, lines.end() - 1);
            EXPECT_EQ(chunkLines,
                      std::vector<std::string>(recordingLines.begin(), recordingLines.begin() + row.listed));
        }
    }
    // A listed chunk whose body runs past the end is listed before its error.
    TemporaryFolder folder;
    const std::string path = folder.file("damaged.zelb");
    // The second header runs from 28 to 44, where the file ends, so none of its 9 announced body
    // bytes is there.
    ResultFile::writeBytes(path,
                           ResultFile().addChunk(fourLetters("EOED")).addChunkHeader(fourLetters("MARK"), 9).getData());
    const ToolRun run = runChunkwalk({path, "-brief"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("28          MARK        chnk_Marker"));
    EXPECT_THAT(run.out,
                HasSubstr("Error at offset 28: chunk body of 9 bytes runs past the end of the file (0 bytes left)"));
}

TEST(ChunkwalkTest, NotAResultFile)
{
    TemporaryFolder folder;
    const std::string path = folder.file("notes.txt");
    // Ten bytes, fewer than the 12 of the magic word.
    writeTextFile(path, "some notes");
    const ToolRun run = runChunkwalk({path, "-brief"});
    EXPECT_EQ(run.exitCode, 1);
    // The error comes right behind the file name: neither a magic word line nor the caption is
    // printed.
    EXPECT_THAT(splitLines(run.out, "\n"),
                ElementsAre("Result file >" + path + "<", "Error at offset 0: not a readable result file"));
    const ToolRun missing = runChunkwalk({folder.file("missing.zelb")});
    EXPECT_EQ(missing.exitCode, 1);
}

// What stands in a result file's place and is no file: refused at once, never waited on. The tool
// runs under a time limit, so that a wait shows as a failure and not as a test that never ends.
TEST(ChunkwalkTest, WhatIsNoRegularFileIsRefused)
{
    TemporaryFolder folder;
    const std::string fifo = folder.file("run_0001.zelb");
    // Opening a FIFO for reading normally blocks until a writer opens it, and no writer ever comes
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = folder.file("loop_0001.zelb");
    // A link to itself: following it never arrives at a file, and the system gives up with an
    // error.
    std::filesystem::create_symlink(loop, loop);
    for (const std::string& path : {fifo, loop, folder.path().string()}) {
        SCOPED_TRACE(path);
        // When the limit runs out, timeout ends with 124, which fails the check for 1. Both exec
        // and timeout pass the tool's own exit code on.
        const ToolRun run = runChunkwalkIn("exec timeout 20 \"$0\" \"$@\"", {path, "-brief"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(splitLines(run.out, "\n"),
                    ElementsAre("Result file >" + path + "<", "Error at offset 0: not a readable result file"));
    }
}

// A listing that cannot be written fails as a wrong command line does, on the standard output too.
TEST(ChunkwalkTest, ListingThatCannotBeWrittenFails)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    makeRecording().writeTo(path);
    // Every write to /dev/full fails as if the disk were full, although opening it succeeds. The
    // recording is sound, so the 2 comes from the listing alone.
    EXPECT_EQ(runChunkwalk({path, "-d", "/dev/full"}).exitCode, 2);
    // The redirection needs the shell, since runChunkwalk captures the standard output.
    EXPECT_EQ(runChunkwalkIn("exec \"$0\" \"$@\" >/dev/full", {path, "-brief"}).exitCode, 2);
}

TEST(ChunkwalkTest, WrongCommandLines)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    makeRecording().writeTo(path);
    // In turn: no arguments, an option without a file, an unknown option, -d without its file, two
    // result files, and a listing file in a folder that does not exist.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"-brief"},
                                               {path, "-x"},
                                               {path, "-d"},
                                               {path, path},
                                               {path, "-d", folder.file("no/such/folder.txt")}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(runChunkwalk(arguments).exitCode, 2);
    }
}

// Below each chunk the fields of its body; a brief listing counts bricklet data and scan values.
TEST(ChunkwalkTest, DecodedFieldsOfEveryKind)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    // The chunk bodies are joined as raw bytes behind the magic word, so the order here fixes the
    // offsets.
    ResultFile::writeBytes(path,
                           "TAVOZELB0101" + Golden::meta() + Golden::experiment() + Golden::expStruct() +
                               Golden::ccs() + Golden::eeParams() + Golden::eeParamMod() + Golden::view() +
                               Golden::processor() + Golden::bricklet() + Golden::brickletReference() +
                               Golden::incident() + Golden::marker() + Golden::chain() + Golden::fileSeq() +
                               Golden::expStructMod() + Golden::eoed());
    // Lines that both forms of the listing must contain. The end offset adds the magic word,
    // sixteen headers and fourteen body lengths, 12 + 256 + 1156 = 1424; the other two chunks
    // consist of a header only. A change to the size of a chunk image has to be followed in that
    // sum.
    const std::vector<std::string> common = {
        "    FileCreatorName = \"K\"",
        "    TimeStamp = 1325376000",
        "    ProjectPath = \"q\"",
        "    Name = \"S\"",
        "    Instance \"A\" of type \"T\" from catalog \"\"",
        "      p = \"v\"",
        "    Connection A.out -> B.in",
        "    Connection A.out -> C.in",
        "    RootAxisID = 1",
        "    Axis 2: master 1, name \"S::X\", scan function \"linear\", clocks 3, iterations 1",
        "      TableSet triggered by axis 1: [0,9,1]",
        "    Channel 5: master axis 2, name \"I\", unit \"A\", filter factor 2, transfer function \"TFF_Linear1D\" "
        "(Factor=6, Offset=1)",
        "    ChannelData 9: master channel 5, name \"I.fwd\", dimensions 2, item length 4",
        "    Instance \"I\"",
        "      nA = String \"nA\" [A]",
        "    Value = Boolean \"true\"",
        "      Axis 2 at 9",
        "    ViewType = 2DSIMPLE",
        "      Processor = \"p\"",
        "      a = \"b\"",
        "    ProcessorTypeName = \"T\"",
        "    ItemCode = \"SI32\"",
        "      Domain from 0, 2 items",
        "    Data: 3 items",
        "    FileName = \"run--3_12.I(V)_zelb\"",
        "    Cause = inct_DataSaveEnabled",
        "    MarkerData = \"ab\"",
        "    SequenceNumber = 2",
        "End of file at offset " +
            std::to_string(12 + 16 * 16 + 32 + 44 + 132 + 546 + 48 + 68 + 64 + 44 + 96 + 46 + 8 + 8 + 12 + 8) +
            " after 16 chunks",
    };
    const ToolRun brief = runChunkwalk({path, "-brief"});
    EXPECT_EQ(brief.exitCode, 0);
    const std::vector<std::string> briefLines = splitLines(brief.out, "\n");
    // Contains finds a whole line anywhere, so the order of the lines is not checked here.
    for (const std::string& line : common) {
        EXPECT_THAT(briefLines, ::testing::Contains(line));
    }
    EXPECT_THAT(briefLines, ::testing::Contains("    Scan of axis 2 in \"m\": 4 values, channels 5"));
    // Contains alone would accept a brief listing that prints too much, so the data line must be
    // shown to be absent. The full listing below must have it.
    EXPECT_THAT(briefLines, ::testing::Not(::testing::Contains("      -1 65535 5")));

    const ToolRun full = runChunkwalk({path});
    EXPECT_EQ(full.exitCode, 0);
    const std::vector<std::string> fullLines = splitLines(full.out, "\n");
    for (const std::string& line : common) {
        EXPECT_THAT(fullLines, ::testing::Contains(line));
    }
    // The full form adds start and step, raw and physical, to the same scan line.
    EXPECT_THAT(fullLines,
                ::testing::Contains("    Scan of axis 2 in \"m\": 4 values, raw 0 step 13, physical 0 step "
                                    "1.33333333333333e-09, channels 5"));
    EXPECT_THAT(fullLines, ::testing::Contains("      -1 65535 5"));
}

TEST(ChunkwalkTest, BodiesThatDoNotReadAreNamed)
{
    TemporaryFolder folder;
    const std::string path = folder.file("run_0001.zelb");
    ResultFile image;
    // Two bodies that break off early: the first has a zero where its description should follow,
    // the second ends behind the signature with no sequence number.
    image.addChunk(fourLetters("BKLT"), Fields().addSignature().addInt32(0x44455343).addInt32(0))
        .addChunk(fourLetters("FSEQ"), Fields().addSignature());
    image.writeTo(path);
    const ToolRun run = runChunkwalk({path, "-brief"});
    // The walk itself ends cleanly.
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = splitLines(run.out, "\n");
    // Three heading lines, two lines for each chunk and the closing line. The error lines are thus
    // 4 and 6, and the second chunk is still listed after the first one failed.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4],
              "    Body error: Failed to read Bricklet chunk in file >" + path + "< - description part is empty.");
    EXPECT_EQ(lines[6], "    Body error: the body does not read as a chnk_FileSeq body");
}

}  // namespace
