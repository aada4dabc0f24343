// The sample-data tool: what its default run holds, that the same options give the same bytes,
// and that the library reads back what the manifest says was written.
#include "Base/Threads/ThreadPolicies.h"
#include "Store/Chunkfile/FileWalk/DSPFReader.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/WrittenFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

// What one tool run leaves for a test to check. The output is the tab-separated manifest, or the
// usage text after --help. The files a run writes are not held here, so a test reads them back
// from the folder it passed in.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// openFiles, when not 0, is the most descriptors the tool may hold open at once, fileSize the largest
// file it may write. Its standard error is dropped.
ToolRun runTool(const std::vector<std::string>& arguments, rlim_t openFiles = 0, rlim_t fileSize = 0)
{
    ProgramOptions options;
    // Diagnostics must stay out of the captured text, because tests compare it whole between runs
    // and split it into manifest lines.
    options.keepErrors = false;
    options.openFiles = openFiles;
    options.fileSize = fileSize;
    const ProgramRun program = runProgram(SAMPLEDATA_PROGRAM, arguments, options);
    ToolRun run;
    run.exitCode = program.exitCode;
    run.out = program.output;
    return run;
}

// Returns the manifest lines whose first field is the given type, in manifest order. The type
// stays at index 0, so the data starts at index 1: "creator\t2.0.0" becomes {"creator", "2.0.0"}.
// The tests read a file's name at 1, a marker's kind number at 2 and text at 3, and a bricklet's
// channel at 2, type at 6 and data file at 7. A new field in the middle of a line would shift all
// of these.
std::vector<std::vector<std::string>> manifestLines(const std::string& manifest, const std::string& type)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(manifest);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        // Empty fields between two tabs are kept, so later indexes hold. An empty field after the
        // last tab is not: "a\tb\t" gives two fields, not three.
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        // An empty line yields no fields at all, so the emptiness test must come before front().
        if (!fields.empty() && fields.front() == type) {
            lines.push_back(fields);
        }
    }
    return lines;
}

// Maps each bare file name to the file's bytes. Without the folder in the key, two recordings in
// different folders compare equal when their names and contents match, and the map's sorting
// removes the unspecified order of the directory walk. Only the top level is listed.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents[entry.path().filename().string()] = readTextFile(entry.path().string());
    }
    return contents;
}

// Every chunk the file reader's registry met, in order: "file kind body".
std::vector<std::string>& walked()
{
    // The factories create the readers, so a test has no reader object of its own to ask for
    // results, and this one list is shared by them all. It lasts as long as the process, so a test
    // has to clear it before it starts a walk.
    static std::vector<std::string> list;
    return list;
}

// Lets the base class read the body into m_body and then notes it in walked(), which turns a walk
// through the files into a list that can be compared with the manifest.
class RecordingReader : public WrittenFile::SmallBodyReader {
public:
    bool readBody(Store::DSPFResultInFile& file, Store::ChunkKinds::KindOfChunk kind, int length,
                  enDetailLevel level) override
    {
        // The base call fills m_body, so it has to come before the entry is built. A body that
        // could not be read leaves no entry, and the failure goes back to the caller.
        if (!SmallBodyReader::readBody(file, kind, length, level)) {
            return false;
        }
        const std::string path = file.getName().getString(false);
        // Only the part after the last slash is kept: "/tmp/out/A.zelb" becomes "A.zelb". Without
        // a slash, rfind gives npos, npos + 1 wraps to 0 and the whole name stays. The reader test
        // splits entries at spaces, so the file name and the kind must not contain any.
        walked().push_back(path.substr(path.rfind('/') + 1) + " " + WrittenFile::letters(kind) + " " + m_body);
        return true;
    }
};

class RecordingRegistry : public Store::DSPFChunkReaderFactoryManager {
public:
    RecordingRegistry()
    {
        // Every known kind gets the recording reader, not just those a test looks at, because the
        // reader test compares the number of entries with the number of chunks in the files.
        for (const Store::ChunkKinds::KindOfChunk kind : Store::ChunkKinds::getKinds()) {
            insertFactory(kind, std::make_unique<Store::DSPFChunkReaderFactory<RecordingReader>>());
        }
    }
};

// GoogleTest builds a new fixture for each test, so tests can reuse names such as "out" and
// "plain" without meeting each other's files. scratch.file() only supplies a path here; the tool
// makes the folder.
class SampleDataTest : public ::testing::Test {
protected:
    TemporaryFolder scratch;
};

TEST_F(SampleDataTest, DefaultRunHoldsEveryKindAndMarker)
{
    const std::string folder = scratch.file("out");
    const ToolRun run = runTool({folder});
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::set<std::string> kinds;
    std::set<std::string> resultFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("$$pdstemp"), std::string::npos) << name;
        // Data files have "--" in their names and result files do not. Only the result files
        // appear as "file" lines in the manifest, so only they are collected for the comparison
        // below.
        if (name.find("--") == std::string::npos) {
            resultFiles.insert(name);
        }
        const auto chunks = WrittenFile::readChunks(entry.path().string());
        EXPECT_FALSE(chunks.empty()) << name;
        for (const auto& chunk : chunks) {
            kinds.insert(chunk.id);
        }
    }
    // The sets must be equal, so a chunk kind that turns up unexpectedly fails the test just as a
    // missing one does. A kind added to the default run has to be added here too.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"META", "EXPD", "EXPS", "SMOD", "EEPA", "PMOD", "CCSY", "VIEW", "PROC", "BKLT",
                                     "BREF", "INCI", "MARK", "CHAI", "FSEQ", "EOED"}));
    std::set<std::string> listedFiles;
    for (const auto& line : manifestLines(run.out, "file")) {
        listedFiles.insert(line.at(1));
    }
    EXPECT_EQ(listedFiles, resultFiles);
    EXPECT_GE(resultFiles.size(), 2u);

    std::set<int> markerKinds;
    for (const auto& line : manifestLines(run.out, "marker")) {
        markerKinds.insert(std::stoi(line.at(2)));
    }
    // Each kind from 0 to 24 must occur at least once. Kind 25 must not, since it belongs to the
    // runs with --edge-cases.
    for (int kind = 0; kind <= 24; ++kind) {
        EXPECT_THAT(markerKinds, Contains(kind));
    }
    EXPECT_EQ(markerKinds.count(25), 0u);

    std::set<std::string> types;
    for (const auto& line : manifestLines(run.out, "bricklet")) {
        // This is an assertion that ends the test, so a line with too few fields is reported by
        // its size before at() can throw further down.
        ASSERT_EQ(line.size(), 9u);
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + line.at(7))) << line.at(7);
        // The run is the upper half of the data id, as readers take it for embedded bricklets.
        EXPECT_EQ(std::stoll(line.at(5), nullptr, 16) >> 32, std::stoll(line.at(3)));
        types.insert(line.at(6));
    }
    EXPECT_EQ(types.size(), 15u);
}

// The edge-case option adds the markers readers must put up with, written as MARK chunks like any
// other, and a curve channel on a forward-and-back axis.
TEST_F(SampleDataTest, EdgeCasesAddOddMarkersAndAForwardAndBackCurve)
{
    const std::string folder = scratch.file("edge");
    const ToolRun run = runTool({"--chains", "1", "--points", "16", "--kinds", "curves", "--edge-cases", folder});
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // A multiset keeps repeated bodies apart, so the counts of exactly 1 below catch a marker
    // written twice as well as one not written.
    std::multiset<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        for (const auto& chunk : WrittenFile::readChunks(entry.path().string())) {
            if (chunk.id == "MARK") {
                written.insert(chunk.body);
            }
        }
    }
    std::set<int> kinds;
    for (const auto& line : manifestLines(run.out, "marker")) {
        kinds.insert(std::stoi(line.at(2)));
        EXPECT_EQ(written.count(line.at(3)), 1u) << line.at(3);
    }
    // 25 is the kind the default run leaves out, and -1 lies outside the numbered range
    // altogether; the manifest has to list both.
    EXPECT_THAT(kinds, Contains(25));
    EXPECT_THAT(kinds, Contains(-1));
    // These texts are looked up in the chunks themselves, not in the manifest, so they must have
    // reached the files letter for letter.
    for (const char* text : {"ZELB$AXIS_META_INFO-Scan::X;Offset,1e-6,m,Double", "ZELB$FUTURE_MARKER-not known yet",
                             "Not a marker at all", "ZELB$STS_LOCATION-abc"}) {
        EXPECT_EQ(written.count(text), 1u) << text;
    }
    std::set<std::string> channels;
    for (const auto& line : manifestLines(run.out, "bricklet")) {
        channels.insert(line.at(2));
    }
    EXPECT_THAT(channels, Contains("Sweep"));
}

// The session-case option adds the channels whose answers per bricklet differ from the common ones,
// and the markers of a second calibration; the default run has none of them.
TEST_F(SampleDataTest, SessionCasesAddTheirChannelsAndInstrumentInformation)
{
    const std::string folder = scratch.file("session");
    const ToolRun run = runTool({"--chains", "1", "--points", "16", "--kinds", "curves", "--session-cases", folder});
    ASSERT_EQ(run.exitCode, 0) << run.out;

    std::map<std::string, std::set<std::string>> typesByChannel;
    for (const auto& line : manifestLines(run.out, "bricklet")) {
        typesByChannel[line.at(2)].insert(line.at(6));
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + line.at(7))) << line.at(7);
    }
    for (const char* channel : {"Qualified", "Linear", "MultiLinear", "Empty"}) {
        // Indexing the map with a channel that was never listed adds an empty set, so a missing
        // channel fails this comparison with its name instead of throwing. Equality also rules out
        // a second type on the same channel.
        EXPECT_EQ(typesByChannel[channel], std::set<std::string>{"1D Curve"}) << channel;
    }
    std::vector<std::string> instruments;
    for (const auto& line : manifestLines(run.out, "marker")) {
        if (line.at(2) == "0") {
            // Only the part before the first '<' is compared, which leaves the instrument name as
            // the end of the text. With no '<' in it, the whole text would be kept.
            instruments.push_back(line.at(3).substr(0, line.at(3).find('<')));
        }
    }
    // A vector, because order and repetition count: the first instrument appears twice before the
    // second one follows.
    EXPECT_EQ(instruments,
              (std::vector<std::string>{"Instrument information: Instrument >Nanoprobe",
                                        "Instrument information: Instrument >Nanoprobe",
                                        "Instrument information: Instrument >Spectrometer"}));

    const ToolRun plain = runTool({"--chains", "1", "--points", "16", "--kinds", "curves", scratch.file("plain")});
    ASSERT_EQ(plain.exitCode, 0);
    for (const auto& line : manifestLines(plain.out, "bricklet")) {
        EXPECT_THAT((std::set<std::string>{"Qualified", "Linear", "MultiLinear", "Empty"}),
                    testing::Not(Contains(line.at(2))));
    }
    // The plain run also starts with instrument information, kind 0, but its second marker is of
    // another kind, so the repeated entry seen above comes from the option.
    EXPECT_EQ(manifestLines(plain.out, "marker").front().at(2), "0");
    EXPECT_NE(manifestLines(plain.out, "marker").at(1).at(2), "0");

    const ToolRun again =
        runTool({"--chains", "1", "--points", "16", "--kinds", "curves", "--session-cases", scratch.file("again")});
    // The two runs wrote to different folders, so equal output also means that the manifest must
    // not mention the folder it was made for.
    EXPECT_EQ(again.out, run.out);
    EXPECT_EQ(folderContents(scratch.file("again")), folderContents(folder));

    const ToolRun help = runTool({"--help"});
    EXPECT_NE(help.out.find("--session-cases"), std::string::npos);
}

TEST_F(SampleDataTest, SameOptionsGiveTheSameBytes)
{
    const std::vector<std::string> options{"--chains", "2", "--points", "100", "--seed", "7", "--edge-cases"};
    std::vector<std::string> first = options, second = options;
    first.push_back(scratch.file("one"));
    second.push_back(scratch.file("two"));
    const ToolRun one = runTool(first);
    const ToolRun two = runTool(second);
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(two.exitCode, 0);
    EXPECT_EQ(one.out, two.out);
    const auto oneContents = folderContents(scratch.file("one"));
    EXPECT_EQ(oneContents, folderContents(scratch.file("two")));
    // Two empty folders would compare equal as well; the lower bound on the number of files makes
    // the comparison above mean something.
    EXPECT_GT(oneContents.size(), 100u);

    std::vector<std::string> otherSeed = options;
    // Index 5 is the value after "--seed" in the options above ("--chains", "2", "--points",
    // "100", "--seed", "7"). Putting another option in front of it would change the wrong argument
    // here.
    otherSeed[5] = "8";
    otherSeed.push_back(scratch.file("three"));
    ASSERT_EQ(runTool(otherSeed).exitCode, 0);
    EXPECT_NE(oneContents, folderContents(scratch.file("three")));
}

// Another creator version changes the meta chunk's text only: the same manifest but for its creator
// line, the same files but for the bytes of the first result file, which holds the meta chunk (a
// version of the same length keeps every chunk where it was).
TEST_F(SampleDataTest, CreatorVersionIsWrittenOnlyWhenAskedFor)
{
    const std::vector<std::string> options{"--points", "16", "--kinds", "images,spectra"};
    std::vector<std::string> plain = options, newer = options;
    plain.push_back(scratch.file("plain"));
    newer.insert(newer.end(), {"--creator-version", "2.0.0", scratch.file("newer")});
    const ToolRun plainRun = runTool(plain);
    const ToolRun newerRun = runTool(newer);
    ASSERT_EQ(plainRun.exitCode, 0);
    ASSERT_EQ(newerRun.exitCode, 0);
    EXPECT_THAT(manifestLines(plainRun.out, "creator"), IsEmpty());
    EXPECT_EQ(manifestLines(newerRun.out, "creator"), (std::vector<std::vector<std::string>>{{"creator", "2.0.0"}}));
    // The creator line has to be the very first one, with everything after it identical to the
    // plain manifest.
    EXPECT_EQ(newerRun.out, "creator\t2.0.0\n" + plainRun.out);

    const auto plainContents = folderContents(scratch.file("plain"));
    const auto newerContents = folderContents(scratch.file("newer"));
    // Equal sizes here, together with each plain name being found in the other folder below, show
    // that both runs wrote the same set of names.
    ASSERT_EQ(plainContents.size(), newerContents.size());
    const std::string firstFile = manifestLines(plainRun.out, "file").front()[1];
    for (const auto& [name, bytes] : plainContents) {
        SCOPED_TRACE(name);
        ASSERT_EQ(newerContents.count(name), 1u);
        const std::string& other = newerContents.at(name);
        // Every file but the first result file has to match byte for byte. The first one is only
        // searched for the version texts, since it is meant to differ.
        if (name != firstFile) {
            EXPECT_EQ(other, bytes);
            continue;
        }
        // The creator version as the meta chunk writes its texts: UTF-16, least significant byte first.
        const auto utf16 = [](const std::string& text) {
            // A zero byte after each character is enough for ASCII text: "2.0.0" becomes the ten
            // bytes 32 00 2E 00 30 00 2E 00 30 00. Characters beyond ASCII would need a real
            // conversion.
            std::string units;
            for (char c : text) {
                units += c;
                units += '\0';
            }
            return units;
        };
        EXPECT_NE(other.find(utf16("2.0.0")), std::string::npos);
        EXPECT_EQ(other.find(utf16("1.0.0")), std::string::npos);
        EXPECT_NE(bytes.find(utf16("1.0.0")), std::string::npos);
    }
    const ToolRun help = runTool({"--help"});
    EXPECT_NE(help.out.find("--creator-version"), std::string::npos);
}

// The file reader follows the chain to its end and reads the small bodies as the manifest lists
// what was written: every marker in order, a reference per final bricklet, the files' numbers.
TEST_F(SampleDataTest, ReaderFollowsTheChainAsTheManifestLists)
{
    const std::string folder = scratch.file("out");
    // The small file length forces the chain to continue in further files. The check below wants
    // at least three, so that there is a file in the middle with both a predecessor and a
    // successor.
    const ToolRun run = runTool({"--max-file-length", "4096", "--interims", "2", folder});
    ASSERT_EQ(run.exitCode, 0);
    const auto files = manifestLines(run.out, "file");
    ASSERT_GE(files.size(), 3u);

    // The list is shared by the whole process, so entries of an earlier walk would otherwise be
    // counted with this one.
    walked().clear();
    // The reader is told only the name of the first file. It has to find the others through the
    // chain, and the name it reports after read() must be that of the last file listed.
    Store::DSPFReader reader(std::make_unique<RecordingRegistry>(), Base::String(folder, false),
                             Base::String(files.front().at(1), false), true);
    reader.read();
    EXPECT_EQ(reader.getFileName().getString(false), files.back().at(1));

    std::vector<std::string> markers, references, sequence, chain;
    size_t headers = 0;
    for (const std::string& entry : walked()) {
        std::istringstream fields(entry);
        std::string file, kind;
        fields >> file >> kind;
        std::string body;
        // After the two extractions the rest still begins with the separating space, and substr(1)
        // removes just that one, so spaces inside a body survive: " Not a marker at all" gives
        // "Not a marker at all". The empty check is needed because substr(1) on an empty string
        // throws.
        std::getline(fields, body);
        body = body.empty() ? body : body.substr(1);
        if (kind == "MARK") {
            markers.push_back(body);
        } else if (kind == "BREF") {
            references.push_back(body);
        } else if (kind == "FSEQ") {
            sequence.push_back(body);
        } else if (kind == "CHAI") {
            chain.push_back(body);
        }
        ++headers;
    }
    size_t written = 0;
    for (const auto& file : files) {
        written += WrittenFile::readChunks(folder + "/" + file.at(1)).size();
    }
    // Every chunk of every kind must have been met once over all result files. Data files are not
    // part of the walked chain and are not counted on either side.
    EXPECT_EQ(headers, written);

    std::vector<std::string> listedMarkers, listedReferences;
    for (const auto& line : manifestLines(run.out, "marker")) {
        listedMarkers.push_back(line.at(3));
    }
    for (const auto& line : manifestLines(run.out, "bricklet")) {
        listedReferences.push_back(line.at(7));
    }
    EXPECT_EQ(markers, listedMarkers);
    EXPECT_EQ(references, listedReferences);
    ASSERT_EQ(sequence.size(), files.size());
    // File numbers start at 1 while f starts at 0. For f = 0 the first file must hold number 1 and
    // a chain entry made of "2 " and the second file's name. The last file has no successor, so no
    // chain entry is expected for it.
    for (size_t f = 0; f < files.size(); ++f) {
        EXPECT_EQ(sequence[f], std::to_string(f + 1));
        if (f + 1 < files.size()) {
            EXPECT_EQ(chain.at(f), std::to_string(f + 2) + " " + files[f + 1].at(1));
        }
    }
}

TEST_F(SampleDataTest, WithoutDataFilesTheBrickletsStayInTheResultFiles)
{
    const std::string folder = scratch.file("out");
    const ToolRun run =
        runTool({"--data-files", "off", "--kinds", "images,curves", "--markers", "off", "--bricklets", "10", folder});
    ASSERT_EQ(run.exitCode, 0);
    size_t bricklets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find("--"), std::string::npos);
        for (const auto& chunk : WrittenFile::readChunks(entry.path().string())) {
            EXPECT_NE(chunk.id, "MARK");
            EXPECT_NE(chunk.id, "BREF");
            // The comparison counts as 0 or 1, so this adds up the bricklet chunks over all files.
            bricklets += chunk.id == "BKLT";
        }
    }
    EXPECT_EQ(bricklets, 10u);
    const auto lines = manifestLines(run.out, "bricklet");
    ASSERT_EQ(lines.size(), 10u);
    // A dash takes the place of the data file name when the bricklet lies in the result file
    // itself.
    EXPECT_EQ(lines.front().at(7), "-");
    EXPECT_THAT(manifestLines(run.out, "marker"), IsEmpty());
}

// A chain whose writer fails part-way (its result file may not grow beyond 64 KiB) is no recording:
// the tool fails and lists nothing, where the same run without the limit succeeds.
TEST_F(SampleDataTest, ChainCutShortByAFailedWriteFailsTheRun)
{
    // The options make one result file grow past the limit: bricklets stay inside it, and a
    // maximum length of 1048576 bytes keeps the writer from moving on to a new file before it
    // reaches 65536.
    const std::vector<std::string> options{"--chains",     "1",   "--bricklets",       "40",     "--points", "1024",
                                           "--data-files", "off", "--max-file-length", "1048576"};
    std::vector<std::string> limited = options;
    limited.push_back(scratch.file("limited"));
    // The 0 leaves the number of open files unlimited, so the file size is the only thing that can
    // stop this run.
    const ToolRun failing = runTool(limited, 0, 64 << 10);
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_THAT(manifestLines(failing.out, "bricklet"), IsEmpty());

    std::vector<std::string> whole = options;
    whole.push_back(scratch.file("whole"));
    const ToolRun written = runTool(whole);
    ASSERT_EQ(written.exitCode, 0);
    EXPECT_EQ(manifestLines(written.out, "bricklet").size(), 40u);
}

// A manifest that does not reach its file or the standard output (here a full device) fails the run,
// though the recording itself is written.
TEST_F(SampleDataTest, ManifestThatCannotBeWrittenFailsTheRun)
{
    const std::vector<std::string> options{"--points", "16", "--kinds", "images"};
    std::vector<std::string> toFile = options;
    // Every write to /dev/full fails for lack of space, which makes the manifest fail while the
    // recording goes to an ordinary folder.
    toFile.insert(toFile.end(), {"--manifest", "/dev/full", scratch.file("file")});
    EXPECT_EQ(runTool(toFile).exitCode, 1);
    EXPECT_TRUE(std::filesystem::exists(scratch.file("file")));

    // With sh -c the argument after the script becomes $0 and the rest "$@", so the script starts
    // the tool with its options unchanged. exec replaces the shell, so the exit code seen is the
    // tool's own.
    std::vector<std::string> toOutput{"-c", "exec \"$0\" \"$@\" >/dev/full", SAMPLEDATA_PROGRAM};
    toOutput.insert(toOutput.end(), options.begin(), options.end());
    toOutput.push_back(scratch.file("output"));
    EXPECT_EQ(runProgram("/bin/sh", toOutput, {}, false).exitCode, 1);
}

// More chains than the pool's lane has threads for writers, with room for only a few open files:
// a chain's writer ends and closes its files before many more are under way, and every chain is
// written to its end.
TEST_F(SampleDataTest, ManyChainsKeepFewWritersAndFilesAtOnce)
{
    const int laneThreads = Base::getMostThreads(Base::ThreadLaneDimensionPolicy().getValue(),
                                                 Base::ThreadLaneExtensibilityPolicy().getValue());
    // One more than the lane can ever run at once, so at least one chain has to wait for another
    // to finish. A lane of at most 10 threads gives 11 chains.
    const int chains = laneThreads + 1;
    const std::string folder = scratch.file("many");
    const ToolRun run = runTool({"--chains", std::to_string(chains), "--bricklets", "1", "--points", "4", "--kinds",
                                 "curves", "--data-files", "off", "--markers", "off", folder},
                                64);
    ASSERT_EQ(run.exitCode, 0);

    const auto files = manifestLines(run.out, "file");
    // A single small bricklet per chain and no data files mean exactly one result file for each
    // chain. The first and last names then show that the manifest lists the chains by number.
    ASSERT_EQ(files.size(), static_cast<size_t>(chains));
    EXPECT_EQ(files.front().at(1), "Sample-Chain1_0001.zelb");
    EXPECT_EQ(files.back().at(1), "Sample-Chain" + std::to_string(chains) + "_0001.zelb");
    EXPECT_EQ(manifestLines(run.out, "bricklet").size(), static_cast<size_t>(chains));
    size_t ended = 0;
    for (const auto& file : files) {
        const auto chunks = WrittenFile::readChunks(folder + "/" + file.at(1));
        // The emptiness test must come first, as back() on an empty list is undefined. A chain
        // counts as ended only if EOED is its last chunk, not merely somewhere in the file.
        ended += !chunks.empty() && chunks.back().id == "EOED";
    }
    EXPECT_EQ(ended, files.size());
}

// The spectrometer's parameters are asked for: the same bricklets of the same types, the detector
// channels' dispersion and the snapshot window as axis meta information; without the option the
// same run writes neither, and "off" is the default, byte for byte.
TEST_F(SampleDataTest, SpectrometerParametersAreWrittenOnlyWhenAskedFor)
{
    const std::vector<std::string> common = {"--chains", "1", "--points", "256", "--kinds", "esp,volume"};
    // The folder has to follow the options, so the extra ones are inserted between the common
    // arguments and the folder.
    auto withFolder = [&](std::vector<std::string> extra, const std::string& folder) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(folder);
        return runTool(arguments);
    };
    const ToolRun plain = withFolder({}, scratch.file("plain"));
    const ToolRun off = withFolder({"--esp-parameters", "off"}, scratch.file("off"));
    // The expected texts for this run follow from its numbers. Channel i is (3.5 - i) * 0.02 from
    // the centre, so 0.07 for channel 0 and -0.07 for channel 7. Half of the 1.4 eV width on
    // either side of 1398.4 eV gives 1397.7 and 1399.1.
    const ToolRun on = withFolder({"--esp-parameters", "on"}, scratch.file("on"));
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    ASSERT_EQ(off.exitCode, 0) << off.out;
    ASSERT_EQ(on.exitCode, 0) << on.out;
    EXPECT_EQ(off.out, plain.out);
    EXPECT_EQ(folderContents(scratch.file("off")), folderContents(scratch.file("plain")));

    auto types = [](const ToolRun& run) {
        std::vector<std::string> list;
        for (const auto& line : manifestLines(run.out, "bricklet")) {
            list.push_back(line.at(2) + " " + line.at(6));
        }
        return list;
    };
    // The lists are compared in manifest order, so the option may neither add a bricklet nor move
    // one.
    EXPECT_EQ(types(on), types(plain));
    EXPECT_THAT(types(on), Contains("Channeltron ESp Region"));
    EXPECT_THAT(types(on), Contains("SemSam ESp Image Map"));

    auto axisInformation = [](const ToolRun& run) {
        std::vector<std::string> texts;
        for (const auto& line : manifestLines(run.out, "marker")) {
            if (line.at(2) == "24") {
                texts.push_back(line.at(3));
            }
        }
        return texts;
    };
    EXPECT_THAT(axisInformation(plain),
                testing::ElementsAre("ZELB$AXIS_META_INFORMATION-Scan::X;Offset,1e-6,m,Double;Lines,256,,Integer"));
    // Eight channels 0.02 pass energies apart, handed out from the highest energy down; the
    // snapshot sees the detector's width of 1.4 eV at the pass energy of 10 eV.
    EXPECT_THAT(
        axisInformation(on),
        testing::ElementsAre("ZELB$AXIS_META_INFORMATION-Scan::X;Offset,1e-6,m,Double;Lines,256,,Integer",
                             "ZELB$AXIS_META_INFORMATION-Channel number;Dispersion_Factor.0,0.07,,Double;"
                             "Dispersion_Factor.1,0.05,,Double;Dispersion_Factor.2,0.03,,Double;"
                             "Dispersion_Factor.3,0.01,,Double;Dispersion_Factor.4,-0.01,,Double;"
                             "Dispersion_Factor.5,-0.03,,Double;Dispersion_Factor.6,-0.05,,Double;"
                             "Dispersion_Factor.7,-0.07,,Double",
                             "ZELB$AXIS_META_INFORMATION-Energy_Index;Centre_Energy,1398.4,eV,Double;"
                             "Start_Energy,1397.7,eV,Double;End_Energy,1399.1,eV,Double;Step_Energy,0.25,eV,Double;"
                             "Transmission_Value,10,eV,Double"));
    EXPECT_NE(folderContents(scratch.file("on")), folderContents(scratch.file("plain")));
}

// The multipoint record on the SEM image: 8192 items make the image 128 x 64 pixels, the record names
// it with two points a quarter of the raster from its centre, and the bricklets-per-point count of
// half the twelve multipoint bricklets comes after it; without the option the record names the
// chain's first bricklet, after the count.
TEST_F(SampleDataTest, LinkedImageRecordNamesTheSemImage)
{
    const std::vector<std::string> common = {"--chains", "1", "--points", "8192", "--interims", "0", "--kinds", "esp"};
    // Both kinds are collected into one list because their order is part of the check: the count
    // follows the record with the option and precedes it without.
    auto markers = [](const ToolRun& run) {
        std::vector<std::string> texts;
        for (const auto& line : manifestLines(run.out, "marker")) {
            if (line.at(2) == "15" || line.at(2) == "16") {
                texts.push_back(line.at(3));
            }
        }
        return texts;
    };
    auto marked = [](const ToolRun& run) {
        std::vector<std::string> names;
        for (const auto& line : manifestLines(run.out, "bricklet")) {
            // A plain substring search in the last field. It works because no other marker kind
            // these tests meet, from -1 to 25, contains the digits 15.
            if (line.at(8).find("15") != std::string::npos) {
                names.push_back(line.at(2) + " " + line.at(4));
            }
        }
        return names;
    };
    std::vector<std::string> linked = common;
    // For the 128 x 64 image a quarter of the raster is 32 and 16 pixels, hence the points
    // (-32;-16) and (32;16). The field of view is 0.001 per pixel, 0.128 by 0.064, and half of
    // twelve bricklets gives the count of 6.
    linked.insert(linked.end(), {"--esp-linked-image", "on", scratch.file("linked")});
    std::vector<std::string> plain = common;
    plain.push_back(scratch.file("plain"));
    const ToolRun on = runTool(linked);
    const ToolRun off = runTool(plain);
    ASSERT_EQ(on.exitCode, 0) << on.out;
    ASSERT_EQ(off.exitCode, 0) << off.out;
    EXPECT_THAT(markers(on),
                testing::ElementsAre("ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(128;64)|FoV(0.128000;0.064000)|"
                                     "P(-32;-16),P(32;16)|Unit:pixel|Type:multipoint|I100200042-1-0-0",
                                     "ZELB$ESP_BRICKLETS_PER_POINT-6"));
    EXPECT_THAT(marked(on), testing::ElementsAre("SEM 1"));
    EXPECT_THAT(markers(off),
                testing::ElementsAre("ZELB$ESP_BRICKLETS_PER_POINT-2",
                                     "ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-S(256;256)|FoV(1000;1000)|"
                                     "P(10;20),P(30;40)|Unit:pixel|Type:multipoint|I100200041-1-0-1"));
    EXPECT_THAT(marked(off), testing::ElementsAre("Channeltron 1"));
}

TEST_F(SampleDataTest, OptionsThatAreNotUnderstoodAreRefused)
{
    // The cases cover no arguments at all, values out of range or with characters that are not
    // accepted, options whose value is missing, an unknown option and two folders.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"--chains", "0", scratch.file("x")},
                                               {"--kinds", "pictures", scratch.file("x")},
                                               {"--points"},
                                               {"--esp-parameters", "yes", scratch.file("x")},
                                               {scratch.file("x"), "--esp-parameters"},
                                               {"--esp-technique", "sam aes", scratch.file("x")},
                                               {"--esp-linked-image", "yes", scratch.file("x")},
                                               {"--esp-technique", "../x", scratch.file("x")},
                                               {"--creator-version", "", scratch.file("x")},
                                               {"--creator-version", "2.0 beta", scratch.file("x")},
                                               {"--creator-version", "2.0/../x", scratch.file("x")},
                                               {"--frobnicate", scratch.file("x")},
                                               {scratch.file("x"), scratch.file("y")}}) {
        // Exit code 2 is for arguments that are refused, as opposed to the 1 of a run that started
        // and then failed.
        EXPECT_EQ(runTool(arguments).exitCode, 2);
    }
    // Checked once after all cases: a refusal has to come before the output folder is created, so
    // none of them may have left it behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.file("x")));
}

}  // namespace
