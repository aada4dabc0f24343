// The MultiPak file record written into memory: the text header's lines and order, the binary header,
// the 96-byte descriptors byte for byte and the blocks, checked also by the independent reader.
#include "PlugIns/MultiPakOut/Format/MultiPakFile.h"

#include "Support/MultiPakRead.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PlugIn::MultiPakFile;
using PlugIn::MultiPakRegionDescriptor;
using testing::ElementsAre;

const wchar_t* const mandatoryKeys[] = {L"Platform", L"Technique",     L"FileType",
                                        L"FileDate", L"NoSpectralReg", L"NoSpatialArea"};

MultiPakFile mandatoryOnly()
{
    MultiPakFile file;
    file.header[L"Platform"] = L"PC";
    file.header[L"Technique"] = L"XPS";
    file.header[L"FileType"] = L"SPECTRUM";
    file.header[L"FileDate"] = L"2026 01 15";
    file.header[L"NoSpectralReg"] = L"1";
    file.header[L"NoSpatialArea"] = L"1";
    return file;
}

std::string written(const MultiPakFile& file)
{
    std::ostringstream stream(std::ios::binary);
    file.write(stream);
    return stream.str();
}

std::string headerText(const MultiPakFile& file)
{
    std::ostringstream stream(std::ios::binary);
    file.writeHeader(stream);
    return stream.str();
}

TEST(MultiPakFileTest, MandatoryFieldsAloneGiveEightLinesAndAZeroBinaryHeader)
{
    const std::string text = written(mandatoryOnly());
    const std::string header =
        "SOFH\r\nPlatform: PC\r\nTechnique: XPS\r\nFileType: SPECTRUM\r\nFileDate: 2026 01 15\r\n"
        "NoSpectralReg: 1\r\nNoSpatialArea: 1\r\nEOFH\r\n";
    EXPECT_EQ(text, header + std::string(16, '\0'));
}

TEST(MultiPakFileTest, EveryKeyInFileOrder)
{
    MultiPakFile file;
    const std::vector<std::wstring> lists = {L"Comment", L"SpectralRegDef", L"DepthCalDef", L"SpatialAreaDef",
                                             L"SpatialAreaDesc"};
    const std::vector<std::string> order = {
        "Platform",         "Technique",         "FileType",           "FileDesc",
        "Comment",          "SoftwareVersion",   "InstrumentModel",    "Institution",
        "FileDate",         "AcqFileDate",       "AcqFilename",        "Operator",
        "ExperimentID",     "StagePosition",     "SampleID",           "SampleDesc",
        "ScanMode",         "EBeamEnergy",       "EBeamCurrent",       "EBeamDiameter",
        "PhotoFilename",    "SXIFilename",       "XraySource",         "XrayPower",
        "XrayBeamDiameter", "NeutralizerEnergy", "NeutralizerCurrent", "SourceAnalyzerAngle",
        "AnalyzerMode",     "AnalyzerWorkFcn",   "IntensityRecal",     "IntensityCalCoeff",
        "EnergyRecal",      "EnergyReference",   "SputterIon",         "SputterEnergy",
        "SputterCurrent",   "SputterRaster",     "PreAcqSputterTime",  "PreAcqSputterRate",
        "NoSpectralReg",    "SpectralRegDef",    "NoDpDataCyc",        "NoPreSputterCyc",
        "SputterInterval",  "SputterMode",       "SampleRotation",     "DepthRecal",
        "NoDepthReg",       "DepthCalDef",       "NoPolarAngles",      "PolarIncrement",
        "PolarMode",        "NoLinePts",         "NoMapPixelsXY",      "EBeamScanIncXY",
        "Magnification",    "XrayScanIncXY",     "NoSpatialArea",      "SpatialAreaDef",
        "SpatialAreaDesc"};
    ASSERT_EQ(order.size(), PlugIn::MultiPakHeader::fieldCount);
    // Filled in reverse: the written order is the header's, not the order of filling.
    for (auto key = order.rbegin(); key != order.rend(); ++key) {
        const std::wstring wide(key->begin(), key->end());
        if (std::find(lists.begin(), lists.end(), wide) != lists.end()) {
            file.header.getList(wide.c_str()).values = {L"x"};
        } else {
            file.header[wide.c_str()] = L"x";
        }
    }
    const MultiPakRead read = parseMultiPak(written(file));
    ASSERT_TRUE(read.valid);
    std::vector<std::string> keys;
    for (const std::string& line : read.headerLines) {
        keys.push_back(line.substr(0, line.find(": ")));
        EXPECT_EQ(line.substr(line.find(": ")), ": x");
    }
    EXPECT_EQ(keys, order);
    EXPECT_THROW(file.header[L"NoSuchKey"], std::out_of_range);
    EXPECT_THROW(file.header.getList(L"Platform"), std::out_of_range);
}

TEST(MultiPakFileTest, EmptyValuesAreLeftOutAndEachMandatoryFieldIsNeeded)
{
    MultiPakFile file = mandatoryOnly();
    file.header[L"FileDesc"] = L"";
    file.header.getList(L"Comment").values = {L"first", L"", L"third"};
    file.header.getList(L"SpatialAreaDesc").values = {L"", L""};
    EXPECT_EQ(headerText(file),
              "SOFH\r\nPlatform: PC\r\nTechnique: XPS\r\nFileType: SPECTRUM\r\nComment: first\r\n"
              "Comment: third\r\nFileDate: 2026 01 15\r\nNoSpectralReg: 1\r\nNoSpatialArea: 1\r\n"
              "EOFH\r\n");
    EXPECT_TRUE(file.hasMandatoryFields());
    for (const wchar_t* key : mandatoryKeys) {
        SCOPED_TRACE(Base::String(key).getString(false));
        MultiPakFile lacking = mandatoryOnly();
        lacking.header[key] = L"";
        EXPECT_FALSE(lacking.hasMandatoryFields());
        const std::string text = headerText(lacking);
        EXPECT_EQ(text.find(Base::String(key).getString(false) + ":"), std::string::npos);
    }
}

TEST(MultiPakFileTest, LineBreaksInsideValuesCannotForgeHeaderLines)
{
    struct Case {
        const wchar_t* value;
        const char* line;
    };
    const Case cases[] = {
        {L"a: b", "Operator: a: b"},
        {L"x\r\nEOFH\r\nforged", "Operator: x  EOFH  forged"},
        {L"one\ntwo", "Operator: one two"},
        {L"one\rtwo", "Operator: one two"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.line);
        MultiPakFile file = mandatoryOnly();
        file.header[L"Operator"] = entry.value;
        file.header.getList(L"Comment").values = {entry.value};
        const MultiPakRead read = parseMultiPak(written(file));
        ASSERT_TRUE(read.valid);
        EXPECT_EQ(read.headerLines.size(), 8u);
        EXPECT_THAT(read.values("Operator"), ElementsAre(std::string(entry.line).substr(10)));
        EXPECT_EQ(read.binary, std::string(16, '\0'));
    }
}

TEST(MultiPakFileTest, ValuesAreWrittenInTheAnsiCodePage)
{
    MultiPakFile file = mandatoryOnly();
    file.header[L"SampleDesc"] = L"Au 5 \u00b5m, \u00e9tch\u00e9";
    file.header.getList(L"Comment").values = {L"\u00c5ngstr\u00f6m"};
    const MultiPakRead read = parseMultiPak(written(file));
    EXPECT_EQ(read.value("SampleDesc"), "Au 5 \xb5m, \xe9tch\xe9");
    EXPECT_EQ(read.value("Comment"), "\xc5ngstr\xf6m");
    EXPECT_EQ(file.header.getField(L"SampleDesc").key, L"SampleDesc");
}

TEST(MultiPakFileTest, GoldenDescriptorBytes)
{
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = 3;
    descriptor.firstFormatCode = 1;
    descriptor.secondFormatCode = 0;
    descriptor.layoutFlag = 1;
    descriptor.blockCode = 0x01020304;
    descriptor.extents = {201, 5, 1};
    descriptor.axisLabels = {"chn", "reg", ""};
    descriptor.unitLabel = "c/s";
    descriptor.byteCount = 8040;
    descriptor.dataOffset = 384;
    descriptor.trailingCode = 2;
    const unsigned char expected[96] = {
        3,    0,    0,   0, 1,   0, 0, 0, 0,   0,   0,   0, 1,    0,    0, 0,  // number, codes, layout
        4,    3,    2,   1, 201, 0, 0, 0, 5,   0,   0,   0, 1,    0,    0, 0,  // block code, extents
        'c',  'h',  'n', 0, 0,   0, 0, 0, 'r', 'e', 'g', 0, 0,    0,    0, 0,  // axis labels
        0,    0,    0,   0, 0,   0, 0, 0, 'c', '/', 's', 0, 0,    0,    0, 0,  // third label, unit
        0,    0,    0,   0, 0,   0, 0, 0, 'f', '8', 0,   0, 0x68, 0x1f, 0, 0,  // unit, "f8", bytes
        0x80, 0x01, 0,   0, 2,   0, 0, 0, 0,   0,   0,   0, 0,    0,    0, 0};  // offset, trailing, zeros
    const auto bytes = descriptor.toBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(reinterpret_cast<const char*>(expected), 96));

    // Labels longer than their fields are cut, never spilling into the next field.
    descriptor.axisLabels = {"123456789", "", ""};
    descriptor.unitLabel = "0123456789abcdefXYZ";
    const auto cut = descriptor.toBytes();
    EXPECT_EQ(std::string(&cut[32], 8), "12345678");
    EXPECT_EQ(cut[40], '\0');
    EXPECT_EQ(std::string(&cut[56], 16), "0123456789abcdef");
    EXPECT_EQ(std::string(&cut[72], 2), "f8");
}

TEST(MultiPakFileTest, OneDescriptorPutsItsBlockAtByte112AndTheReaderAgrees)
{
    MultiPakFile file = mandatoryOnly();
    file.binaryHeader.words = {1, 1, 96, 16};
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = 1;
    descriptor.extents = {3, 1, 1};
    descriptor.axisLabels = {"pts", "sar", ""};
    descriptor.unitLabel = "c/s";
    descriptor.byteCount = 24;
    descriptor.dataOffset = 112;
    file.regionDescriptors.push_back(descriptor);
    const std::vector<double> values = {1.0, -2.5, 1e300};
    file.dataBlocks.push_back(MultiPakFile::toBlock(values));

    const MultiPakRead read = parseMultiPak(written(file));
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.word(0), 1u);
    EXPECT_EQ(read.word(4), 1u);
    EXPECT_EQ(read.word(8), 96u);
    EXPECT_EQ(read.word(12), 16u);
    ASSERT_EQ(read.binary.size(), 112u + 24u);
    // 1.0 little-endian: 00 00 00 00 00 00 F0 3F.
    EXPECT_EQ(read.binary.substr(112, 8), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
    EXPECT_EQ(read.block(0), values);

    TemporaryFolder folder;
    writeTextFile(folder.file("one.spe"), written(file));
    expectReaderAccepts(folder.file("one.spe"), {values});
}

TEST(MultiPakFileTest, TheReaderRefusesFilesThatDoNotTile)
{
    MultiPakFile file = mandatoryOnly();
    file.binaryHeader.words = {1, 1, 96, 16};
    MultiPakRegionDescriptor descriptor;
    descriptor.blockNumber = 1;
    descriptor.extents = {2, 1, 1};
    descriptor.byteCount = 16;
    descriptor.dataOffset = 112;
    file.regionDescriptors.push_back(descriptor);
    file.dataBlocks.push_back(MultiPakFile::toBlock(std::vector<double>{1.0, 2.0, 3.0}));
    TemporaryFolder folder;
    writeTextFile(folder.file("long.spe"), written(file));
    const ProgramRun run =
        runProgram("python3", {testDataPath("../Support/multipak_check.py"), folder.file("long.spe")});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("blocks end at 128, the binary part at 136"), std::string::npos) << run.output;
}

}  // namespace
