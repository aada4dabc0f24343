// The image, volume, curve and spectrum waves that an export run writes for fake-session bricklets:
// which files, under which names, holding which values in which order, and what stays behind when a
// file cannot be made or the run is cancelled.
#include "IgorOut/IgorOutExportSupport.h"
#include "PlugIns/IgorOut/Layout/WaveLayout.h"
#include "PlugIns/IgorOut/PlugIn/IgorOut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using IgorOutTests::ExportSession;
using IgorOutTests::listFiles;
using IgorOutTests::physicalOf;
using IgorOutTests::readWrittenWave;
using IgorOutTests::ScopedSetting;
using IgorOutTests::WrittenWave;
using PlugIn::IgorOut;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// One run over a session of its own. Only one session may live at a time: they share the
// session library's state.
template <class Session = ExportSession> struct ExportRun {
    // Hands back the export's own result. Tests of a refused or truncated run may ignore it and
    // judge by the files and the messages instead.
    bool run() { return plugIn->runExport(&session, folder.path().wstring(), session.selection()); }

    // The written files by the part of their name after the stem.
    std::map<std::string, WrittenWave> readAll(const std::string& stem) const
    {
        // Keys are what remains after the stem: with the stem "Sample--1_1-Z", the file
        // "Sample--1_1-Z_Forward_Up.ibw" is found under "_Forward_Up.ibw". A file with another
        // stem fails the expectation but does not end the loop, so the remaining files are still
        // read.
        std::map<std::string, WrittenWave> waves;
        for (const std::string& name : listFiles(folder.path())) {
            EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
            waves[name.substr(stem.size())] = readWrittenWave(folder.path() / name);
        }
        return waves;
    }

    // Every load given back and every file closed.
    void expectReleased(const std::string& what = std::string()) const
    {
        // Checked after failed writes as well as good ones, because a load or file handle kept on
        // an error path would not show in the written files.
        EXPECT_EQ(session.getOutstandingLoads(), 0) << what;
        EXPECT_EQ(session.getOpenFiles(), 0) << what;
    }

    // Members are destroyed from the last to the first, so the plug-in goes before the session it
    // ran over. Keep the session declared ahead of it.
    Session session;
    std::unique_ptr<IgorOut> plugIn = std::make_unique<IgorOut>();
    TemporaryFolder folder;
};

// The 24 values are 3 points by 2 directions by 2 lines by 2 frames. The upward frame is recorded
// as 1-3 forward, 4-6 backward, 7-9 forward, 10-12 backward, and the downward frame follows with
// 13-24 in the same pattern. A backward row is turned point by point, so 4-6 becomes 6, 5, 4. A
// downward frame has its rows exchanged, so its second line, 19-21, comes first.
TEST(WaveWriters, AnImageOfBothFramesGivesFourDirectionsWithBackwardAndDownwardRowsTurned)
{
    ExportRun<> r;
    r.session.add(IgorOutTests::makeImage(3, true, 2, true, 24));
    EXPECT_TRUE(r.run());
    EXPECT_THAT(r.session.getRecordedMessages(), IsEmpty());
    const auto waves = r.readAll("Sample--1_1-Z");
    ASSERT_EQ(waves.size(), 4u);
    const struct {
        const char* suffix;
        const char* name;
        std::vector<int> positions;
    } expected[] = {
        {"_Forward_Up.ibw", "Z 1-1 Forward Up", {1, 2, 3, 7, 8, 9}},
        {"_Backward_Up.ibw", "Z 1-1 Backward Up", {6, 5, 4, 12, 11, 10}},
        {"_Forward_Down.ibw", "Z 1-1 Forward Down", {19, 20, 21, 13, 14, 15}},
        {"_Backward_Down.ibw", "Z 1-1 Backward Down", {24, 23, 22, 18, 17, 16}},
    };
    // The ASSERT on the suffix has to come before at(), which would throw for a missing file and
    // hide which direction was absent.
    for (const auto& e : expected) {
        ASSERT_EQ(waves.count(e.suffix), 1u) << e.suffix;
        const WrittenWave& wave = waves.at(e.suffix);
        ASSERT_TRUE(wave.valid) << e.suffix;
        EXPECT_EQ(wave.name, e.name);
        EXPECT_EQ(wave.type, 4);
        EXPECT_EQ(wave.size[0], 3);
        EXPECT_EQ(wave.size[1], 2);
        // Positions count from 1 in the order of recording, and physicalOf gives the values
        // expected for them. The table can thus speak of order alone.
        EXPECT_THAT(wave.values, ElementsAreArray(physicalOf(e.positions))) << e.suffix;
        EXPECT_THAT(wave.note, testing::Not(HasSubstr("Stripped"))) << e.suffix;
        // Lines of a note end in a carriage return, as the texts expected in the other tests show,
        // so a line feed anywhere would be a stray one.
        EXPECT_EQ(wave.note.find('\n'), std::string::npos);
    }
    // Two loads, each given back: the note's and the writer's.
    EXPECT_EQ(r.session.getLoadCount(), 2);
    r.expectReleased();
}

// A line takes 4 values, 2 forward and 2 backward. With 5 * 4 = 20 values, 5 of the 8 lines are
// complete, so each direction keeps 5 rows and its note speaks of 3 stripped lines.
TEST(WaveWriters, AnUpwardFrameStoppedAfterFiveOfEightLinesIsStripped)
{
    WrittenWave full;
    {
        // The complete run sits in a block of its own because its session must be gone before the
        // second one is made. Only the copied wave outlives it, as the reference for offset and
        // scale.
        ExportRun<> complete;
        complete.session.add(IgorOutTests::makeImage(2, true, 8, false, 8 * 4));
        EXPECT_TRUE(complete.run());
        full = complete.readAll("Sample--1_1-Z").at("_Forward_Up.ibw");
        EXPECT_EQ(full.size[1], 8);
    }
    ExportRun<> r;
    r.session.add(IgorOutTests::makeImage(2, true, 8, false, 5 * 4));
    EXPECT_TRUE(r.run());
    const auto waves = r.readAll("Sample--1_1-Z");
    ASSERT_EQ(waves.size(), 2u);
    const WrittenWave& forward = waves.at("_Forward_Up.ibw");
    const WrittenWave& backward = waves.at("_Backward_Up.ibw");
    EXPECT_EQ(forward.size[1], 5);
    EXPECT_EQ(backward.size[1], 5);
    // Forward takes the first two values of each group of four and backward the last two, turned:
    // line one gives 1, 2 and 4, 3, and line five gives 17, 18 and 20, 19.
    EXPECT_THAT(forward.values, ElementsAreArray(physicalOf({1, 2, 5, 6, 9, 10, 13, 14, 17, 18})));
    EXPECT_THAT(backward.values, ElementsAreArray(physicalOf({4, 3, 8, 7, 12, 11, 16, 15, 20, 19})));
    EXPECT_THAT(forward.note, HasSubstr("\rStripped 3 incomplete line(s) from forward up output!\rExport created by"));
    EXPECT_THAT(backward.note, HasSubstr("\rStripped 3 incomplete line(s) from backward up output!\r"));
    // The offset of an upward frame is that of its first line, recorded or not.
    EXPECT_EQ(forward.offset[1], full.offset[1]);
    // The step between lines must come from the planned 8 lines too. Derived from the 5 recorded
    // ones, it would stretch the stripped image over the full height.
    EXPECT_EQ(forward.delta[1], full.delta[1]);
    r.expectReleased();
}

// Worked through: 2 values of a 4-point line make no row and so no file, while 6 values make one
// row. In the pair case a frame takes 2 * 4 = 8 values, and the 2 left over are only the forward
// line of the downward frame, so no "_Backward_Down.ibw" appears. In the last case a frame takes
// 18 of the 25 values, and the remaining 7 hold one full line of both directions plus a value that
// is dropped.
TEST(WaveWriters, ImagesBeyondOrShortOfTheirLinesWriteOnlyLoadedRows)
{
    const struct {
        const char* what;
        int points, lines, values;
        bool mirrored, bothFrames;
        std::vector<std::string> files;
    } cases[] = {
        {"half a line", 4, 4, 2, false, false, {}},
        {"a line and a half", 4, 4, 6, false, false, {"_Forward_Up.ibw"}},
        {"frames beyond the lines", 2, 2, 40, false, true, {"_Forward_Down.ibw", "_Forward_Up.ibw"}},
        {"forward line of a pair only",
         2,
         2,
         2 * 4 + 2,
         true,
         true,
         {"_Backward_Up.ibw", "_Forward_Down.ibw", "_Forward_Up.ibw"}},
        {"not a multiple of a line",
         3,
         3,
         3 * 6 + 7,
         true,
         true,
         {"_Backward_Down.ibw", "_Backward_Up.ibw", "_Forward_Down.ibw", "_Forward_Up.ibw"}},
    };
    // Session, folder and plug-in are made anew for each case, so that no file or load count
    // carries over and the old session is gone before the next one starts.
    for (const auto& c : cases) {
        ExportSession session;
        session.add(IgorOutTests::makeImage(c.points, c.mirrored, c.lines, c.bothFrames, c.values));
        TemporaryFolder folder;
        IgorOut plugIn;
        plugIn.runExport(&session, folder.path().wstring(), session.selection());
        std::vector<std::string> files;
        for (const std::string& name : listFiles(folder.path())) {
            files.push_back(name.substr(std::string("Sample--1_1-Z").size()));
            const WrittenWave wave = readWrittenWave(folder.path() / name);
            EXPECT_TRUE(wave.valid) << c.what << name;
            // The sizes in the header must agree with the data that follows, also for a shortened
            // wave. One factor is widened first so that the product is computed in 64 bits.
            EXPECT_EQ(static_cast<int64_t>(wave.values.size()), int64_t(wave.size[0]) * wave.size[1]) << c.what;
            // For the case with 40 values, two frames of 4 values are planned. The surplus must
            // not lengthen a wave beyond its 2 lines.
            EXPECT_LE(wave.size[1], c.lines) << c.what;
        }
        // The comparison is ordered, so the lists in the table stand in name order: Backward
        // before Forward, Down before Up. Keep to that when adding a case.
        EXPECT_THAT(files, ElementsAreArray(c.files)) << c.what;
        EXPECT_EQ(session.getOutstandingLoads(), 0) << c.what;
        EXPECT_EQ(session.getOpenFiles(), 0) << c.what;
    }
}

TEST(WaveWriters, RawExportWritesIntegersAndSaysSo)
{
    ExportRun<> r;
    // The plug-in already exists when the setting changes, so the test passes only if the key
    // takes effect on an existing plug-in.
    const ScopedSetting raw(IgorOut::rawExportKey, true, false);
    r.session.add(IgorOutTests::makeImage(2, false, 2, false, 4));
    // The image and the curve go through in one run, one file each, so both kinds of wave are held
    // to the same type code and the same closing line.
    r.session.add(IgorOutTests::makeCurve(Kestrelle::Session::BTC_1DCurve, 3, false, 3));
    EXPECT_TRUE(r.run());
    const std::vector<std::string> files = listFiles(r.folder.path());
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& name : files) {
        const WrittenWave wave = readWrittenWave(r.folder.path() / name);
        EXPECT_EQ(wave.type, 0x20) << name;
        // The recorded number 1 has to turn up as it is, not converted to its physical value.
        EXPECT_THAT(wave.values, testing::Contains(1.0)) << name;
        const std::string ending = "ATTENTION: raw export mode enabled!\r";
        // Guards the subtraction below: both sizes are unsigned, and a note shorter than the
        // ending would make the start position wrap round to a huge number.
        ASSERT_GE(wave.note.size(), ending.size());
        EXPECT_EQ(wave.note.substr(wave.note.size() - ending.size()), ending) << name;
    }
}

// Cancels the run once the given number of values has been converted.
class CancellingSession : public ExportSession {
public:
    // The cancel arrives from inside the run, in the middle of a wave, and the value at hand is
    // still converted. The count is raised before the comparison, so 1 means the first value and 0
    // never cancels. Testing for equality makes the cancel happen once only.
    double toPhysical(int rawValue, void* bricklet) override
    {
        if (++m_conversions == m_cancelAfter && m_plugIn != nullptr) {
            m_plugIn->cancel();
        }
        return ExportSession::toPhysical(rawValue, bricklet);
    }
    IgorOut* m_plugIn = nullptr;
    int m_cancelAfter = 0;
    int m_conversions = 0;
};

// Four waves of six values are due. Counting one conversion per value, the chosen numbers hit the
// start of the first wave, the start and the end of the second, the start of the third and the
// inside of the fourth. Even the latest must leave fewer than four files.
TEST(WaveWriters, ACancelledImageLeavesOnlyCompleteFiles)
{
    for (const int cancelAfter : {1, 7, 12, 13, 20}) {
        CancellingSession session;
        IgorOut plugIn;
        session.m_plugIn = &plugIn;
        session.m_cancelAfter = cancelAfter;
        session.add(IgorOutTests::makeImage(3, true, 2, true, 24));
        TemporaryFolder folder;
        // A cancelled run still reports success, so a caller cannot tell it from a complete one by
        // the result.
        EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection())) << cancelAfter;
        EXPECT_LT(listFiles(folder.path()).size(), 4u) << cancelAfter;
        for (const std::string& name : listFiles(folder.path())) {
            const WrittenWave wave = readWrittenWave(folder.path() / name);
            EXPECT_TRUE(wave.valid) << cancelAfter << name;
            // Every file left must hold all 3 * 2 values; a wave interrupted halfway may not stay
            // behind as a shorter file.
            EXPECT_EQ(wave.values.size(), 6u) << cancelAfter << name;
        }
        EXPECT_FALSE(plugIn.isRunning());
        EXPECT_EQ(session.getOutstandingLoads(), 0);
        EXPECT_EQ(session.getOpenFiles(), 0);
    }
}

// Each grid point is recorded as one curve, while the file is written plane by plane. Four points
// of 3 values give the curves 1-3, 4-6, 7-9 and 10-12, and the first plane collects their first
// values: 1, 4, 7, 10. The block ends the first session before the mirrored one is made.
TEST(WaveWriters, AVolumeWritesItsPlanesPerDirectionAndTraceAndRetraceWhenMirrored)
{
    {
        ExportRun<> r;
        r.session.add(IgorOutTests::makeVolume(2, 2, 3, false, 12));
        EXPECT_TRUE(r.run());
        auto waves = r.readAll("Sample--1_1-I(V)");
        ASSERT_EQ(waves.size(), 1u);
        const WrittenWave& trace = waves.at("_Forward_Up_Trace.ibw");
        EXPECT_EQ(trace.name, "I(V) 1-1 Forward Up Trace");
        EXPECT_THAT(std::vector<int>(trace.size, trace.size + 3), ElementsAre(2, 2, 3));
        EXPECT_THAT(trace.values, ElementsAreArray(physicalOf({1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12})));
        // The third dimension carries the scale of the curves' own axis; offset and step describe
        // the planes, not the image points.
        EXPECT_DOUBLE_EQ(trace.offset[2], -1.0);
        EXPECT_DOUBLE_EQ(trace.delta[2], 0.25);
        r.expectReleased();
    }

    ExportSession mirrored;
    mirrored.add(IgorOutTests::makeVolume(2, 2, 3, true, 24));
    TemporaryFolder folder;
    IgorOut plugIn;
    EXPECT_TRUE(plugIn.runExport(&mirrored, folder.path().wstring(), mirrored.selection()));
    EXPECT_THAT(listFiles(folder.path()),
                ElementsAre("Sample--1_1-I(V)_Forward_Up_Retrace.ibw", "Sample--1_1-I(V)_Forward_Up_Trace.ibw"));
    const WrittenWave mirroredTrace = readWrittenWave(folder.path() / "Sample--1_1-I(V)_Forward_Up_Trace.ibw");
    const WrittenWave retrace = readWrittenWave(folder.path() / "Sample--1_1-I(V)_Forward_Up_Retrace.ibw");
    // When mirrored, each grid point records 3 trace values and then 3 retrace values, so
    // neighbouring points lie 6 apart. The first trace plane is 1, 7, 13, 19 and the first retrace
    // plane 4, 10, 16, 22. Retrace planes follow the recorded order, unlike the retrace of a
    // single curve, which is turned.
    EXPECT_THAT(mirroredTrace.values, ElementsAreArray(physicalOf({1, 7, 13, 19, 2, 8, 14, 20, 3, 9, 15, 21})));
    EXPECT_THAT(retrace.values, ElementsAreArray(physicalOf({4, 10, 16, 22, 5, 11, 17, 23, 6, 12, 18, 24})));
    EXPECT_EQ(mirrored.getOutstandingLoads(), 0);
}

// Grid tables whose forward sub-grid does not start at clock 1 (a sub-grid from the second clock,
// a table counted from 0, offset sub-grids of a mirrored x axis): every recorded row still reaches
// its file, named by the direction it was scanned in.
TEST(WaveWriters, VolumeSubGridsStartingAfterTheFirstClockAreWritten)
{
    using Interval = Kestrelle::Session::IntervalDescriptor;
    // An x interval begins with its first and last clock. The axis may have more clocks than the
    // table uses: {2, 3, 1} on 3 clocks still gives 2 points per line. On the mirrored axis, 2-3
    // is the forward sub-grid and 5-6 the backward one.
    const struct {
        const char* what;
        int xClocks;
        bool xMirrored;
        std::vector<Interval> xTable;
        int values;
        std::map<std::string, std::vector<int>> files;
    } cases[] = {
        {"sub-grid from clock 2",
         3,
         false,
         {{2, 3, 1}},
         12,
         {{"_Forward_Up_Trace.ibw", {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}}}},
        {"table counted from 0",
         2,
         false,
         {{0, 1, 1}},
         12,
         {{"_Forward_Up_Trace.ibw", {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}}}},
        // Per line two forward curves, then two backward ones, of three values each.
        {"offset sub-grids of a mirrored x axis",
         6,
         true,
         {{2, 3, 1}, {5, 6, 1}},
         24,
         {{"_Backward_Up_Trace.ibw", {7, 10, 19, 22, 8, 11, 20, 23, 9, 12, 21, 24}},
          {"_Forward_Up_Trace.ibw", {1, 4, 13, 16, 2, 5, 14, 17, 3, 6, 15, 18}}}},
    };
    for (const auto& c : cases) {
        ExportRun<> r;
        FakeSession::Bricklet volume = IgorOutTests::makeVolume(2, 2, 3, false, c.values);
        // The axis and its table are replaced together, before the bricklet is added, since the
        // table's clocks only make sense against the axis they count on.
        volume.axes[L"X"] = IgorOutTests::makeAxis(c.xClocks, c.xMirrored, L"Y", 0.0, 1e-9, L"m");
        volume.tableSets[L"V"][L"X"] = c.xTable;
        r.session.add(volume);
        EXPECT_TRUE(r.run()) << c.what;
        EXPECT_THAT(r.session.getRecordedMessages(), IsEmpty()) << c.what;
        const auto waves = r.readAll("Sample--1_1-I(V)");
        // The number of files is compared as well, so that a sub-grid written a second time under
        // the wrong direction would be noticed.
        ASSERT_EQ(waves.size(), c.files.size()) << c.what;
        for (const auto& expected : c.files) {
            ASSERT_EQ(waves.count(expected.first), 1u) << c.what << " " << expected.first;
            const WrittenWave& wave = waves.at(expected.first);
            EXPECT_THAT(std::vector<int>(wave.size, wave.size + 3), ElementsAre(2, 2, 3)) << c.what;
            // In the mirrored case a line holds 12 values, so the second line starts at 13. The
            // first forward plane is then 1, 4, 13, 16, and the first backward plane 7, 10, 19,
            // 22.
            EXPECT_THAT(wave.values, ElementsAreArray(physicalOf(expected.second))) << c.what << " " << expected.first;
            EXPECT_THAT(wave.note, testing::Not(HasSubstr("Stripped"))) << c.what;
        }
        r.expectReleased(c.what);
    }
}

// A line takes 2 * 4 = 8 values. 23 values hold two whole lines and 15 hold one, while 7, 3 and 0
// hold none.
TEST(WaveWriters, TruncatedVolumesWriteWholeLinesOnly)
{
    // 2 x 3 grid points of 4 values: a value short of the last line, then of the last two lines.
    for (const int values : {23, 15, 7, 3, 0}) {
        ExportSession session;
        session.add(IgorOutTests::makeVolume(2, 3, 4, false, values));
        TemporaryFolder folder;
        IgorOut plugIn;
        plugIn.runExport(&session, folder.path().wstring(), session.selection());
        for (const std::string& name : listFiles(folder.path())) {
            const WrittenWave wave = readWrittenWave(folder.path() / name);
            ASSERT_TRUE(wave.valid) << values;
            EXPECT_EQ(static_cast<int64_t>(wave.values.size()), int64_t(wave.size[0]) * wave.size[1] * wave.size[2]);
            // The lines written may not need more values than were recorded: two lines take 16 of
            // 23, whereas three would take 24. Where no file is written, the loop has nothing to
            // check and only the load count remains.
            EXPECT_LE(wave.size[1] * 8, values) << values;
            EXPECT_THAT(wave.note, HasSubstr("incomplete line(s) from forward up trace output!")) << values;
        }
        EXPECT_EQ(session.getOutstandingLoads(), 0);
    }
}

TEST(WaveWriters, AnExistingFileWithoutOverwriteStopsTheBricklet)
{
    ExportRun<> r;
    const ScopedSetting overwrite(IgorOut::overwriteKey, false, true);
    r.session.add(IgorOutTests::makeImage(3, true, 2, true, 24));
    // The file has to be there before the run, under the very name the first direction would get.
    writeTextFile(r.folder.file("Sample--1_1-Z_Forward_Up.ibw"), "kept");
    r.run();
    const std::vector<std::wstring> messages = r.session.getRecordedMessages();
    // Exactly one message and no further file show that the bricklet is given up at the first
    // refusal. Had the other three directions been tried, they would have left files of their own.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(L"Unable to create output file >", 0), 0u);
    EXPECT_THAT(listFiles(r.folder.path()), ElementsAre("Sample--1_1-Z_Forward_Up.ibw"));
}

// A mirrored curve records its retrace from the far end back, so values 5-8 are written as 8, 7,
// 6, 5. If only 5 and 6 were recorded, they belong to the last two of the four points. The wave is
// then 6, 5, its first point has index 2, and its offset is -2.0 + 0.5 * 2 = -1.0.
TEST(WaveWriters, CurvesGiveATraceAndARetraceWhenMirrored)
{
    const struct {
        const char* what;
        int points;
        bool mirrored;
        int values;
        std::vector<int> trace, retrace;
        int retraceFirstPoint;
    } cases[] = {
        {"mirrored", 4, true, 8, {1, 2, 3, 4}, {8, 7, 6, 5}, 0},
        {"retrace recorded in part", 4, true, 6, {1, 2, 3, 4}, {6, 5}, 2},
        {"retrace not recorded", 4, true, 4, {1, 2, 3, 4}, {}, 0},
        {"trace recorded in part", 4, true, 3, {1, 2, 3}, {}, 0},
        {"not mirrored", 4, false, 4, {1, 2, 3, 4}, {}, 0},
    };
    for (const auto& c : cases) {
        ExportSession session;
        session.add(IgorOutTests::makeCurve(Kestrelle::Session::BTC_1DCurve, c.points, c.mirrored, c.values));
        TemporaryFolder folder;
        IgorOut plugIn;
        EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection())) << c.what;
        EXPECT_THAT(session.getRecordedMessages(), IsEmpty()) << c.what;
        const std::string stem = "Sample--2_3-I";
        // The "_Trace" suffix depends on the axis being mirrored, not on a retrace having been
        // recorded.
        std::vector<std::string> expectedFiles{stem + (c.mirrored ? "_Trace.ibw" : ".ibw")};
        if (!c.retrace.empty()) {
            // Goes in front because "_Retrace" sorts before "_Trace". The trace is therefore at
            // the back of the list in every case, which the reads below rely on.
            expectedFiles.insert(expectedFiles.begin(), stem + "_Retrace.ibw");
        }
        EXPECT_THAT(listFiles(folder.path()), ElementsAreArray(expectedFiles)) << c.what;
        const WrittenWave trace = readWrittenWave(folder.path() / expectedFiles.back());
        // The name inside the wave ends in "Trace" even for an unmirrored curve, whose file name
        // has no such suffix.
        EXPECT_EQ(trace.name, "arbitrary curve I 2-3 Trace") << c.what;
        EXPECT_THAT(trace.values, ElementsAreArray(physicalOf(c.trace))) << c.what;
        EXPECT_DOUBLE_EQ(trace.offset[0], -2.0);
        if (!c.retrace.empty()) {
            const WrittenWave retrace = readWrittenWave(folder.path() / expectedFiles.front());
            EXPECT_EQ(retrace.name, "arbitrary curve I 2-3 Retrace") << c.what;
            EXPECT_THAT(retrace.values, ElementsAreArray(physicalOf(c.retrace))) << c.what;
            EXPECT_DOUBLE_EQ(retrace.offset[0], -2.0 + 0.5 * c.retraceFirstPoint) << c.what;
        }
        // The note's load and the writer's, nothing more.
        EXPECT_EQ(session.getLoadCount(), 2) << c.what;
        EXPECT_EQ(session.getOutstandingLoads(), 0) << c.what;
    }
}

TEST(WaveWriters, DecibelCurvesAreDelogarithmisedAndSignalOverTimeNamesItsKind)
{
    ExportRun<> r;
    const ScopedSetting deLog(PlugIn::WaveLayout::deLogKey, true, false);
    // Concatenation is turned off so that the signal over time is written as a plain curve; with
    // it, the file would be named and built as in the next test.
    const ScopedSetting sections(IgorOut::sotConcatenateKey, false, true);
    FakeSession::Bricklet decibel = IgorOutTests::makeCurve(Kestrelle::Session::BTC_ForceCurve, 2, false, 2);
    decibel.channelUnit = L"dB_V";
    // A channel group of its own keeps the two files apart: both curves would otherwise be called
    // "Sample--2_3-I.ibw".
    decibel.channelGroup = L"L";
    r.session.add(decibel);
    r.session.add(IgorOutTests::makeCurve(Kestrelle::Session::BTC_SignalOverTime, 2, false, 2));
    EXPECT_TRUE(r.run());
    const WrittenWave force = readWrittenWave(r.folder.path() / "Sample--2_3-L.ibw");
    EXPECT_EQ(force.name, "Force Curve L 2-3 Trace");
    ASSERT_EQ(force.values.size(), 2u);
    // The raw value is converted to its physical one first, and that is taken as decibels of an
    // amplitude: 10 to the power of x / 20, so 20 dB would become 10.
    EXPECT_DOUBLE_EQ(force.values[0], std::pow(10.0, IgorOutTests::linearPhysical(1) / 20.0));
    EXPECT_DOUBLE_EQ(force.values[1], std::pow(10.0, IgorOutTests::linearPhysical(2) / 20.0));
    const WrittenWave sot = readWrittenWave(r.folder.path() / "Sample--2_3-I.ibw");
    EXPECT_EQ(sot.name, "SOT I 2-3 Trace");
}

// The raw setting is on, yet the wave must hold physical values under type code 4 rather than the
// 0x20 of a raw export, and the note must close with the warning in place of the raw notice. The
// file also gets a number, "_1", after the channel.
TEST(WaveWriters, ConcatenatedSignalOverTimeIsASpectrumOfDoublesAlsoInRawMode)
{
    ExportRun<> r;
    const ScopedSetting raw(IgorOut::rawExportKey, true, false);
    r.session.add(IgorOutTests::makeCurve(Kestrelle::Session::BTC_SignalOverTime, 3, false, 3));
    EXPECT_TRUE(r.run());
    const std::vector<std::string> files = listFiles(r.folder.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "Sample--2_3-I_1.ibw");
    const WrittenWave wave = readWrittenWave(r.folder.path() / files[0]);
    EXPECT_EQ(wave.type, 4);
    EXPECT_EQ(wave.name.rfind("SOT ", 0), 0u) << wave.name;
    EXPECT_THAT(wave.values, ElementsAreArray(physicalOf({1, 2, 3})));
    const std::string ending = "WARNING: raw export not supported for this data type!\r";
    ASSERT_GE(wave.note.size(), ending.size());
    EXPECT_EQ(wave.note.substr(wave.note.size() - ending.size()), ending);
}

TEST(WaveWriters, ACurveWithoutAWaveLeavesNoFileAndSaysWhy)
{
    ExportRun<> r;
    FakeSession::Bricklet curve = IgorOutTests::makeCurve(Kestrelle::Session::BTC_1DCurve, 4, false, 4);
    // The values are there but the axis claims no points, so the wave has no valid size. The
    // failure thus comes from building the wave, not from missing data.
    curve.axes[L"V"].valueCount = 0;
    r.session.add(curve);
    // One wave that cannot be written does not make the whole export fail; the messages are the
    // only sign of it.
    EXPECT_TRUE(r.run());
    EXPECT_THAT(
        r.session.getRecordedMessages(),
        ElementsAre(L"Invalid wave type >4<: ",
                    L"Failed to write output file >" + (r.folder.path() / "Sample--2_3-I.ibw").wstring() + L"< "));
    EXPECT_THAT(listFiles(r.folder.path()), IsEmpty());
    // The load was taken and the file may have been opened before the wave was refused, so both
    // must be given back on this path too.
    r.expectReleased();
}

}  // namespace
