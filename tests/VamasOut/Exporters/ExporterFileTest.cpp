// Output file names and the saving of an experiment: created by the session, never overwritten
// unasked, read back by an outside reader, and never left behind half written.
#include "ExporterTestSupport.h"

#include "Base/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"
#include "Support/VamasRead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Holds one bricklet whose fields determine the output name: file Sample_0001, cycles 3 and 2 and
// channel group I.Spec give Sample--3_2-I.vms, the name the tests below expect.
class ExporterFileTest : public testing::Test {
protected:
    ExporterFileTest()
    {
        loginForLogCapture();
        FakeSession::Bricklet bricklet;
        bricklet.file = L"/data/Sample_0001.zelb";
        bricklet.runCycle = 3;
        bricklet.scanCycle = 2;
        bricklet.channelGroup = L"I.Spec";
        m_bricklet = session.add(bricklet);
    }

    PlugIn::BrickletInfo record() const { return recordWithTechnique(L"xps", m_bricklet); }
    std::wstring target() const { return folder.path().wstring(); }
    std::wstring fileIn(const std::wstring& name) const { return (folder.path() / name).wstring(); }

    // Exports one unit as the plug-in's dispatch does: the export, then the file when there is one.
    std::wstring exportUnit(std::vector<VamasFormat::Block> blocks, bool overwrite)
    {
        // A new exporter for each call, so the blocks of one unit cannot carry over into the next
        // when a test exports twice.
        TestExporter exporter(&session, record());
        // The lambda refers to the parameter, which is enough because the exporter does not
        // outlive this call.
        exporter.fill = [&](VamasFormat::Experiment& experiment) { fillSpectra(experiment, blocks); };
        if (!exporter.exportData()) {
            // An empty name tells the caller that there was nothing to write; a refused or failed
            // write shows as an exception instead.
            return std::wstring();
        }
        return exporter.writeOutputFile(record(), target(), Base::String(), overwrite);
    }

    FakeSession session;
    TemporaryFolder folder;

private:
    void* m_bricklet = nullptr;
};

TEST_F(ExporterFileTest, OutputFileNames)
{
    // The suffix comes first and the number after it, so _B with 12 ends in _B_12. A number counts
    // from 0 upwards: 0 adds _0, while -1 and -7 add nothing. Of the channel group I.Spec only the
    // part before the dot is used.
    const struct {
        std::wstring suffix;
        int number;
        std::wstring name;
    } cases[] = {
        {L"", -1, L"Sample--3_2-I.vms"},  {L"_P", -1, L"Sample--3_2-I_P.vms"},    {L"", 0, L"Sample--3_2-I_0.vms"},
        {L"", 3, L"Sample--3_2-I_3.vms"}, {L"_B", 12, L"Sample--3_2-I_B_12.vms"}, {L"", -7, L"Sample--3_2-I.vms"},
    };
    TestExporter exporter(&session, record());
    for (const auto& entry : cases) {
        EXPECT_EQ(exporter.makeOutputFileName(record(), target(), entry.suffix, entry.number), fileIn(entry.name));
    }
    // writeOutputFile never adds a running number.
    exporter.fill = [](VamasFormat::Experiment& experiment) { fillSpectra(experiment, {spectrumBlock({1})}); };
    // The names above need no exported data, but the file does: the experiment has to be filled
    // before writeOutputFile is called.
    ASSERT_TRUE(exporter.exportData());
    EXPECT_EQ(exporter.writeOutputFile(record(), target(), L"_S", false), fileIn(L"Sample--3_2-I_S.vms"));
    const VamasRead read = readVamasFile(folder.file("Sample--3_2-I_S.vms"));
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_THAT(read.blocks[0].y, ElementsAre(1));
}

TEST_F(ExporterFileTest, AWrittenFileIsReadBack)
{
    const std::wstring name = exportUnit({spectrumBlock({10, 20, 30}), spectrumBlock({1, 2}, L"O 1s")}, false);
    ASSERT_EQ(name, fileIn(L"Sample--3_2-I.vms"));
    const std::string content = readTextFile(Base::String(name).getString(false));
    // The tail is 21 bytes: 17 for the closing words and 2 for the line end on each side. Nothing
    // may follow it.
    EXPECT_EQ(content.substr(content.size() - 21), "\r\nend of experiment\r\n");
    const VamasRead read = readVamasFile(Base::String(name).getString(false));
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 2u);
    // The abscissa is not given to the block maker: it starts at 100 and rises by 0.5 for each
    // value, so three values end at 101 and the two of the second block at 100.5.
    EXPECT_THAT(read.blocks[0].x, ElementsAre(100, 100.5, 101));
    EXPECT_THAT(read.blocks[0].y, ElementsAre(10, 20, 30));
    EXPECT_EQ(read.blocks[1].identifier, "O 1s");
    EXPECT_THAT(read.blocks[1].x, ElementsAre(100, 100.5));
    EXPECT_THAT(read.blocks[1].y, ElementsAre(1, 2));
}

TEST_F(ExporterFileTest, AnExistingFileIsReplacedOnlyWithOverwrite)
{
    const std::wstring name = exportUnit({spectrumBlock({1, 2, 3})}, false);
    const std::string path = Base::String(name).getString(false);
    const std::string first = readTextFile(path);
    // Without this, the later check that the file is unchanged could pass by comparing two empty
    // texts.
    ASSERT_FALSE(first.empty());

    EXPECT_EQ(thrownMessage([&] {
                  exportUnit({spectrumBlock({4, 5, 6})}, false);
              }),
              L"Unable to create output file >" + name + L"<: File does already exist");
    EXPECT_EQ(readTextFile(path), first);

    // Four values replace three, so the new content differs in length as well and a mixture of
    // both files would not read back like this.
    EXPECT_EQ(exportUnit({spectrumBlock({4, 5, 6, 7})}, true), name);
    const VamasRead read = readVamasFile(path);
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_THAT(read.blocks[0].y, ElementsAre(4, 5, 6, 7));
}

TEST_F(ExporterFileTest, RefusedFilesNameTheReason)
{
    TestExporter exporter(&session, record());
    // Overwrite is allowed here, so the refusal can only come from the folder that does not exist,
    // and the exporter must not create that folder.
    const std::wstring missing = fileIn(L"missing/x.vms");
    EXPECT_EQ(thrownMessage([&] { exporter.saveExperiment(missing, true); }),
              L"Unable to create output file >" + missing + L"<: No such directory");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

TEST_F(ExporterFileTest, ABlockWithoutTechniqueLeavesNoFile)
{
    // The faulty block stands between two good ones, so the check also covers a failure that comes
    // after a valid block. Even with overwrite allowed, no part of the first block may remain on
    // disk.
    VamasFormat::Block unset = spectrumBlock({1});
    unset.technique = VamasFormat::TechniqueNotSet;
    EXPECT_EQ(thrownMessage<PlugIn::VAMASFormat_Exception>([&] {
                  exportUnit({spectrumBlock({1}), unset, spectrumBlock({2})}, true);
              }),
              L"Invalid block technique.");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Takes `capacity` bytes and refuses the rest, as a full disk does.
class FullDiskBuffer : public std::streambuf {
public:
    explicit FullDiskBuffer(size_t capacity) : m_capacity(capacity) { }

protected:
    // The buffer sets up no put area, so blocks of data arrive here and single characters in
    // overflow, and both draw on the same capacity.
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        // What is taken stays within the capacity, so the subtraction cannot wrap. With a capacity
        // of 100 and 90 bytes taken, a request for 25 takes 10 and returns 10, which the writer
        // must recognise as a short write.
        const size_t taken = std::min(m_capacity - m_taken, static_cast<size_t>(count));
        m_taken += taken;
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type ch) override
    {
        const char c = traits_type::to_char_type(ch);
        // An end-of-file argument carries no character and succeeds without using capacity.
        // Otherwise success means that the one byte was taken; not_eof keeps the returned value
        // distinct from the failure value.
        return traits_type::eq_int_type(ch, traits_type::eof()) || xsputn(&c, 1) == 1 ? traits_type::not_eof(ch)
                                                                                      : traits_type::eof();
    }

private:
    size_t m_capacity;
    size_t m_taken = 0;
};

TEST_F(ExporterFileTest, AFailedWriteIsReported)
{
    VamasFormat::Experiment experiment;
    fillSpectra(experiment, {spectrumBlock(std::vector<double>(10000, 1.25))});
    // A first run into memory gives the full size, from which the capacities are derived.
    std::stringbuf whole;
    PlugIn::ExporterBase::writeExperiment(experiment, whole);
    const size_t size = whole.str().size();
    // Failure at the first byte, early, halfway and at the very last byte. The last case, size -
    // 1, shows that a loss at the end is noticed too, when all but one byte has been accepted.
    for (const size_t capacity : {size_t(0), size_t(100), size / 2, size - 1}) {
        SCOPED_TRACE(capacity);
        // A new capture for each capacity, so each round sees its own messages only.
        LogCapture capture;
        FullDiskBuffer disk(capacity);
        EXPECT_EQ(thrownMessage([&] { PlugIn::ExporterBase::writeExperiment(experiment, disk); }),
                  L"Error accessing the output file.");
        // The first traced text contains a position in the ExporterBase source, so moving the
        // throwing statement there changes this expectation.
        EXPECT_THAT(LogTexts::traced(capture),
                    ElementsAre("Error: Error accessing the output file. - line 91 in ExporterBase",
                                "Error: Error accessing the output file."));
        EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture),
                    ElementsAre("Error: Error accessing the output file."));
    }
}

// The file system refuses to let the file grow past a limit: the short file goes again.
TEST_F(ExporterFileTest, AFileThatCannotBeWrittenWhollyIsRemoved)
{
    const std::wstring name = fileIn(L"Sample--3_2-I.vms");
    TestExporter exporter(&session, record());
    // Each value takes at least one digit and a two-byte line end, so 200000 of them need 600000
    // bytes or more, well above the limit of 262144 set below.
    fillSpectra(exporter.getExperiment(), {spectrumBlock(std::vector<double>(200000, 1234.5))});
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a file outgrows the limit. Ignored, it lets the
    // write fail with an error that the exporter can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again without special rights.
    limited.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The exception is caught inside the call, so the limit and the handler, which apply to the
    // whole process, are restored before anything is checked.
    const Base::String thrown = thrownMessage([&] { exporter.saveExperiment(name, false); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so no write meets the small limit with the default action in
    // force.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(thrown, L"Error accessing the output file.");
    // The second save depends on this: it does not allow overwriting and would be refused if the
    // short file were still there.
    EXPECT_FALSE(std::filesystem::exists(Base::String(name).getString(false)));

    // Without the limit the same experiment is saved whole.
    exporter.saveExperiment(name, false);
    const VamasRead read = readVamasFile(Base::String(name).getString(false));
    ASSERT_TRUE(read.converted);
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_EQ(read.blocks[0].y.size(), 200000u);
}

// A session whose file is replaced by a link between its creation and the exporter's reopening.
class LinkingSession : public FakeSession {
public:
    explicit LinkingSession(std::string linkTarget) : m_linkTarget(std::move(linkTarget)) { }
    void closeOutputFile(FILE** file) override
    {
        // The real close comes first; the exchange then falls in the gap before the exporter opens
        // the path again.
        FakeSession::closeOutputFile(file);
        // Empty until a file has been requested through createOutputFile, in which case there is
        // no path to exchange.
        if (!m_created.empty()) {
            std::filesystem::remove(m_created);
            std::filesystem::create_symlink(m_linkTarget, m_created);
        }
    }
    bool createOutputFile(std::wstring path, bool binary, bool overwrite, FILE** file, bool throwOnError) override
    {
        // Remembered before the call is passed on, because closeOutputFile receives only the
        // stream and not the path.
        m_created = Base::String(path).getString(false);
        return FakeSession::createOutputFile(path, binary, overwrite, file, throwOnError);
    }

private:
    std::string m_linkTarget;
    std::string m_created;
};

// Its own session: a process holds one session at a time.
TEST(ExporterLinkTest, TheReopenDoesNotFollowALink)
{
    TemporaryFolder folder;
    const std::string victim = folder.file("victim.txt");
    writeTextFile(victim, "keep me");
    LinkingSession linking(victim);
    TestExporter exporter(&linking, recordWithTechnique(L"xps"));
    // Fills the experiment directly, as saveExperiment needs no preceding exportData.
    fillSpectra(exporter.getExperiment(), {spectrumBlock({1, 2})});
    const std::wstring name = folder.wfile("linked.vms");
    EXPECT_EQ(thrownMessage([&] { exporter.saveExperiment(name, false); }), L"Error accessing the output file.");
    EXPECT_EQ(readTextFile(victim), "keep me");
    // Looks at the name itself without following it, so a link left behind would be found. The
    // clean-up has to remove the link and leave its target alone, as the check above confirms.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Base::String(name).getString(false))));
}

TEST_F(ExporterFileTest, ValuesThatAreNotFiniteAreWrittenAsTheMarkerWithAWarning)
{
    LogCapture capture;
    // Set before the export, so that warnings reach the captured log as well as errors.
    capture.setLevel(Base::Errlog, ::getPackageName(), Base::Warning);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    VamasFormat::Block block = spectrumBlock({1, nan, -inf, 4});
    // A header value of the block, which shows that the replacement is not limited to the measured
    // values.
    block.analysisSourceCharacteristicEnergy = inf;
    const std::wstring name = exportUnit({block}, false);
    const std::string content = readTextFile(Base::String(name).getString(false));
    EXPECT_THAT(content, Not(HasSubstr("nan")));
    EXPECT_THAT(content, Not(HasSubstr("inf")));
    // The count 4 is followed by the smallest and the largest value and then by the values
    // themselves. The marker takes part in that range: negative infinity also becomes +1e+037, so
    // the smallest is 1 and the largest 1e+037.
    EXPECT_THAT(content, HasSubstr("\r\n4\r\n1\r\n1e+037\r\n1\r\n1e+037\r\n1e+037\r\n4\r\nend of experiment\r\n"));
    // One warning for the whole file with the total: two of the four values and the source energy
    // make 3.
    EXPECT_THAT(LogTexts::errloggedWithoutHeartbeat(capture),
                ElementsAre("Warning: 3 value(s) that are not finite numbers written as 1e+037."));
    const VamasRead read = readVamasFile(Base::String(name).getString(false));
    ASSERT_TRUE(read.converted) << read.output;
    ASSERT_EQ(read.blocks.size(), 1u);
    EXPECT_THAT(read.blocks[0].y, ElementsAre(1, 1e37, 1e37, 4));
}

// Result files may carry very long comments: the file is complete, one comment line a line.
TEST_F(ExporterFileTest, LongCommentsAreWrittenWhole)
{
    VamasFormat::Block block = spectrumBlock({1, 2});
    // Covers both extremes, very many lines and one very long line; together they give the count
    // of 100001 expected in the file.
    block.commentLines.assign(100000, Base::String(L"c"));
    block.commentLines.push_back(Base::String(10000, L'x'));
    const std::wstring name = exportUnit({block}, false);
    const std::string content = readTextFile(Base::String(name).getString(false));
    EXPECT_THAT(content, HasSubstr("\r\n100001\r\nc\r\nc\r\n"));
    // The technique follows directly after the long line, so the line was neither cut nor wrapped.
    EXPECT_THAT(content, HasSubstr("\r\n" + std::string(10000, 'x') + "\r\nXPS\r\n"));
    const VamasRead read = readVamasFile(Base::String(name).getString(false));
    ASSERT_TRUE(read.converted);
    ASSERT_EQ(read.blocks.size(), 1u);
    // The values come after the comment in the file, so reading them back shows that the reader
    // kept its place through all 100001 lines.
    EXPECT_THAT(read.blocks[0].y, ElementsAre(1, 2));
}

}  // namespace
