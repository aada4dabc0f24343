// The flat file byte for byte against the format's field table, the comment and file-name rules as
// tables of cases, and what odd session answers do to a file.
#include "PlugIns/Duduvarur/FlatFile/FlatFile.h"
#include "Duduvarur/DuduvarurTestSupport.h"
#include "PlugIns/Duduvarur/PlugIn/Duduvarur.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <ctime>

namespace {

using DuduvarurTests::Bytes;
using DuduvarurTests::FlatSession;
using DuduvarurTests::listFiles;
using DuduvarurTests::readBytes;
using PlugIn::FlatFile;
using Session = Kestrelle::Session;

// Two axes with two table sets, a transfer function, view types, items, positions, an axis and an
// element group and a deployment instance.
FakeSession::Bricklet richBricklet()
{
    FakeSession::Bricklet b;
    b.type = Session::BTC_2DSPM;
    b.runCycle = 3;
    b.scanCycle = 1;
    b.dimensions = 2;
    b.channel = L"Z";
    b.channelGroup = L"Topo";
    b.channelUnit = L"m";
    b.file = L"/data/Sample_0001.zelb";
    b.triggerAxis = L"Ext::X";
    Session::AxisDescriptor x;
    x.rawStart = 0;
    x.rawIncrement = 2;
    x.physicalStart = -1.5;
    x.physicalIncrement = 0.25;
    x.physicalUnit = L"m";
    x.triangular = true;
    x.valueCount = 8;
    x.triggerAxisName = L"Ext::Y";
    Session::AxisDescriptor y;
    y.rawStart = 1;
    y.rawIncrement = 1;
    y.physicalStart = 0.0;
    y.physicalIncrement = 1e-9;
    y.physicalUnit = L"m";
    y.valueCount = 2;
    b.axes = {{L"Ext::X", x}, {L"Ext::Y", y}};
    b.tableSets[L"Ext::X"] = {{L"Ext::Y", {{1, 2, 1}}}, {L"Ext::X", {{1, 4, 1}, {6, 8, 2}}}};
    b.transferFunction = L"TFF_Linear1D";
    b.transferParameters = {{L"Offset", 1.0}, {L"Factor", 2.0}};
    b.timeStamp = 1325376046;
    b.capacity = 16;
    b.creationComment = L"made";
    b.dataComments = {L"x", L"y"};
    b.contents = {5, -1, INT_MAX, INT_MIN};
    b.spatial.xCoordinates = {1.0, 2.0};
    b.spatial.yCoordinates = {3.0, 4.0};
    b.experiment.experimentName = L"Exp";
    b.experiment.experimentVersion = L"1.2";
    b.experiment.experimentDescription = L"Desc";
    b.experiment.experimentFileSpec = L"/e/Exp.xml";
    b.metaData = {L"Quorvex", L"3.1", L"Ann", L"ann"};
    b.axisParameters[L"Ext::Y"] = {{L"Speed", {2, L"m/s", L"1.5"}}};
    b.instances[L""] = {L"Regulator", L"Larkspan"};
    b.parameters[{L"Regulator", L"Setpoint"}] = {2, L"A", L"1e-09"};
    b.parameters[{L"Regulator", L"Loop"}] = {1, L"", L"7"};
    b.deployment[{L"Larkspan", L"b"}] = L"7";
    b.deployment[{L"Larkspan", L"B"}] = L"lab1";
    b.deployment[{L"Larkspan", L"a"}] = L"";
    return b;
}

void* addRich(FlatSession& session)
{
    void* bricklet = session.add(richBricklet());
    session.extra(bricklet).sample = L"Au(111)";
    session.extra(bricklet).viewTypes = {Session::VTC_ForwardBackward2D, Session::VTC_Simple2D};
    return bricklet;
}

// The bytes of one file as the session hands out the bricklet.
std::string composed(FlatSession& session, void* bricklet)
{
    const int* data = nullptr;
    int count = 0;
    session.loadBrickletContents(bricklet, &data, &count);
    FlatFile flat(L"Duduvarur v142101");
    flat.compose(session, bricklet, count);
    const std::string bytes = flat.getBytes(data, count);
    session.unloadBrickletContents(bricklet);
    return bytes;
}

TEST(FlatFileBytes, ARichBricklet)
{
    FlatSession session;
    void* bricklet = addRich(session);
    TemporaryFolder folder;
    PlugIn::Duduvarur plugIn;
    ASSERT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    EXPECT_THAT(session.getMessages(), testing::IsEmpty());
    ASSERT_THAT(listFiles(folder.path()), testing::ElementsAre("Sample--3_1.Z_flat"));

    Bytes expected;
    expected.raw("FLAT0100").i32(2);
    expected.str("Ext::X").str("Ext::Y").str("m").i32(8).i32(0).i32(2).f64(-1.5).f64(0.25).i32(1);
    expected.i32(2).str("Ext::X").i32(2).i32(1).i32(4).i32(1).i32(6).i32(8).i32(2);
    expected.str("Ext::Y").i32(1).i32(1).i32(2).i32(1);
    expected.str("Ext::Y").str("").str("m").i32(2).i32(1).i32(1).f64(0.0).f64(1e-9).i32(0).i32(0);
    expected.str("Z").str("TFF_Linear1D").str("m");
    expected.i32(2).str("Factor").f64(2.0).str("Offset").f64(1.0);
    expected.i32(2).i32(3).i32(1);
    expected.i64(1325376046).str("Sample=Au(111);CreationComment=made;DataComments=x,y");
    expected.i32(16).i32(4).i32(5).i32(-1).i32(INT_MAX).i32(INT_MIN);
    expected.i32(2).f64(1.0).f64(3.0).f64(2.0).f64(4.0);
    expected.str("Exp").str("1.2").str("Desc").str("/e/Exp.xml").str("Duduvarur v142101").str("Quorvex 3.1");
    expected.str("Ann").str("ann").str("/data/Sample_0001.zelb").i32(3).i32(1);
    expected.i32(2).str("Y").i32(1).str("Speed").i32(2).str("m/s").str("1.5");
    expected.str("Regulator").i32(2).str("Loop").i32(1).str("").str("7").str("Setpoint").i32(2).str("A").str("1e-09");
    expected.i32(2)
        .str("Regulator")
        .i32(0)
        .str("Larkspan")
        .i32(3)
        .str("B")
        .str("lab1")
        .str("a")
        .str("")
        .str("b")
        .str("7");

    const std::string written = readBytes(folder.path() / "Sample--3_1.Z_flat");
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected.get()) << "the file differs from the field table";
    for (size_t i = 0; i < std::min(written.size(), expected.size()); ++i) {
        if (written[i] != expected.get()[i]) {
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
    }
    EXPECT_EQ(composed(session, bricklet), expected.get());
}

TEST(FlatFileBytes, StringsAreUtf16CodeUnitsAndKeysSortByThem)
{
    EXPECT_EQ(FlatFile::toUtf16(L"abc").size(), 3u);
    EXPECT_EQ(FlatFile::toUtf16(L"").size(), 0u);
    EXPECT_EQ(FlatFile::toUtf16(L"\U0001F600"), std::u16string(u"\xd83d\xde00"));

    FlatSession session;
    FakeSession::Bricklet b;
    b.file = L"/data/S_0001.zelb";
    b.contents = {1};
    b.channel = L"abc";
    // U+10000 is D800 DC00 in UTF-16 and so comes before U+E000, unlike in wide characters.
    b.instances[L""] = {L"E"};
    b.deployment[{L"E", L"\uE000"}] = L"1";
    b.deployment[{L"E", L"\U00010000"}] = L"2";
    void* bricklet = session.add(b);
    const std::string withAbc = composed(session, bricklet);
    session.at(bricklet).channel = L"";
    const std::string withEmpty = composed(session, bricklet);
    // "abc" takes 4 + 6 bytes, the empty string 4.
    EXPECT_EQ(withAbc.size(), withEmpty.size() + 6);

    Bytes parameters;
    parameters.i32(2).i32(2).raw(std::string("\x00\xd8\x00\xdc", 4)).str("2").i32(1).raw(std::string("\x00\xe0", 2));
    parameters.str("1");
    EXPECT_NE(withAbc.find(parameters.get()), std::string::npos);
}

struct CommentCase {
    std::wstring sample, dataSet, creation;
    std::vector<std::wstring> comments;
    std::wstring node;
    std::wstring expected;
};

TEST(FlatFileComment, Cases)
{
    const std::vector<CommentCase> cases = {
        {L"-", L"-", L"-", {}, L"", L"-"},
        {L"-", L"-", L"-", {L"x"}, L"", L"DataComments=x"},
        {L"Au", L"Set", L"made", {L"x", L"y"}, L"", L"Sample=Au;DataSet=Set;CreationComment=made;DataComments=x,y"},
        {L"-", L"Set", L"-", {}, L"", L"DataSet=Set"},
        {L"-", L"-", L"made", {}, L"", L"CreationComment=made"},
        {L"", L"-", L"-", {}, L"", L"-"},
        {L"-", L"-", L"-", {}, L"<node type=\"Threshold\" x=\"1\">", L"DataComments=This is a threshold scan."},
        {L"-", L"-", L"-", {L"x"}, L"<n TYPE=\"tHrEsHoLd\"", L"DataComments=x,This is a threshold scan."},
        {L"-", L"-", L"-", {}, L"<n type=\"thresholds\">", L"-"},
        {L"-", L"-", L"-", {}, L"<n kind=\"threshold\">", L"-"},
        {L"-", L"-", L"-", {}, L"<n type=\"threshold", L"DataComments=This is a threshold scan."},
        {L"-", L"-", L"-", {}, L" type=", L"-"},
    };
    for (const CommentCase& c : cases) {
        FlatSession session;
        FakeSession::Bricklet b;
        b.creationComment = c.creation;
        b.dataComments = c.comments;
        void* bricklet = session.add(b);
        session.extra(bricklet).sample = c.sample;
        session.extra(bricklet).dataSet = c.dataSet;
        session.extra(bricklet).node = c.node;
        EXPECT_EQ(FlatFile::makeComment(session, bricklet), c.expected) << Base::String(c.node).getString(false);
    }
}

struct NameCase {
    std::wstring parent;
    bool dataFileSet;
    std::wstring dataFile;
    std::wstring expected;
};

TEST(FlatFileName, Cases)
{
    tm created{};
    created.tm_year = 2026 - 1900;
    created.tm_mon = 2;
    created.tm_mday = 5;
    created.tm_hour = 7;
    created.tm_min = 8;
    created.tm_sec = 9;
    const std::vector<NameCase> cases = {
        {L"/data/Sample_0001.zelb", false, L"", L"Sample--3_1.Z_flat"},
        {L"C:\\data\\Sample_0001.zelb", false, L"", L"Sample--3_1.Z_flat"},
        {L"/data/Sample_0001.zelb", true, L"/data/Sample--3_1.Z.part_zelb", L"Sample--3_1.Z_flat"},
        {L"/data/Sample_0001.zelb", true, L"/data/Other_0002.zelb", L"Other_0002.Z_flat"},
        {L"/data/Sample_0001.zelb", true, L"/data/Sample_0002.zelb", L"Sample--3_1.Z_flat"},
        {L"/data/abc.zelb", false, L"", L"--3_1.Z_flat"},
        {L"/data/Sample_0001.zelb", true, L"", L"Exp_2026Mar05-070809--3_1.Topo_flat"},
    };
    for (const NameCase& c : cases) {
        FlatSession session;
        FakeSession::Bricklet b;
        b.file = c.parent;
        b.runCycle = 3;
        b.scanCycle = 1;
        b.channel = L"Z";
        b.channelGroup = L"Topo";
        b.experiment.experimentName = L"Exp";
        b.creationTime = created;
        void* bricklet = session.add(b);
        session.extra(bricklet).dataFileSet = c.dataFileSet;
        session.extra(bricklet).dataFileSpec = c.dataFile;
        EXPECT_EQ(FlatFile::makeFileName(session, bricklet), c.expected) << Base::String(c.expected).getString(false);
    }
}

TEST(FlatFileOddAnswers, NamesFromResultFilesStayInTheTargetFolder)
{
    FlatSession session;
    for (const std::wstring channel : {L"../x", L"a/b", L".."}) {
        FakeSession::Bricklet b;
        b.channel = channel;
        b.contents = {1};
        session.add(b);
    }
    int index = 0;
    for (const std::wstring dataFile : {L"/data/..", L"/data/../x", L"/data/a\\..\\.."}) {
        FakeSession::Bricklet b;
        b.channel = L"C" + std::to_wstring(++index);
        b.dataFile = dataFile;
        b.contents = {1};
        session.add(b);
    }
    TemporaryFolder folder;
    const std::filesystem::path target = folder.path() / "target";
    std::filesystem::create_directories(target);
    PlugIn::Duduvarur plugIn;
    EXPECT_TRUE(plugIn.runExport(&session, target.wstring(), session.selection()));
    for (const std::wstring& message : session.getMessages()) {
        ADD_FAILURE() << Base::String(message).getString(false);
    }
    EXPECT_EQ(listFiles(target).size(), 6u);
    EXPECT_THAT(listFiles(folder.path()), testing::ElementsAre("target"));
    for (const std::string& name : listFiles(target)) {
        EXPECT_TRUE(std::filesystem::is_regular_file(target / name)) << name;
    }
}

TEST(FlatFileOddAnswers, PositionsEmptyDataManyTableSetsAndAnAxisLoop)
{
    FlatSession session;
    FakeSession::Bricklet b;
    b.file = L"/data/S_0001.zelb";
    b.dimensions = 5;
    b.triggerAxis = L"X";
    b.axes = FakeSession::axisChain({{L"X", 4}, {L"Y", 3}});
    b.axes[L"Y"].triggerAxisName = L"X";
    b.axisParameters[L"X"] = {{L"P", {1, L"", L"1"}}};
    b.axisParameters[L"Y"] = {{L"Q", {1, L"", L"2"}}};
    for (int i = 0; i < 10000; ++i) {
        b.tableSets[L"X"][L"S" + std::to_wstring(i)] = {{i, i + 1, 1}};
    }
    b.spatial.xCoordinates = {1.0, 2.0, 3.0};
    b.spatial.yCoordinates = {4.0};
    b.capacity = 9;
    void* bricklet = session.add(b);
    session.extra(bricklet).loadedWhenEmpty = true;

    const std::string bytes = composed(session, bricklet);
    Bytes head;
    head.raw("FLAT0100").i32(2).str("X").str("Y");
    EXPECT_EQ(bytes.compare(0, head.size(), head.get()), 0) << "the loop ends before X comes again";
    Bytes data;
    data.str("-").i32(9).i32(0).i32(1).f64(1.0).f64(4.0).str("");
    EXPECT_NE(bytes.find(data.get()), std::string::npos) << "no items, one position";
    Bytes groups;
    groups.i32(0).i32(0).i32(2).str("X").i32(1).str("P");
    EXPECT_NE(bytes.find(groups.get()), std::string::npos) << "both axes of the loop have their group";
    EXPECT_GT(bytes.size(), 10000u * 24u);

    TemporaryFolder folder;
    PlugIn::Duduvarur plugIn;
    EXPECT_TRUE(plugIn.runExport(&session, folder.path().wstring(), session.selection()));
    EXPECT_EQ(readBytes(folder.path() / "S--0_0._flat"), bytes);
}

}  // namespace
