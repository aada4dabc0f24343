#ifndef TESTS_SUPPORT_GOLDENCHUNKIMAGES_H
#define TESTS_SUPPORT_GOLDENCHUNKIMAGES_H

// Byte images of one chunk of each kind, worked out by hand from the format's tables: the chunk
// header (id, body length, time stamp 1325376000 = 00 A2 FF 4E, cause) and the body, field by field.
// Beside each image stands the body record it holds.

#include "Support/ChunkBodyTestSupport.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/VString.h"

#include <string>

namespace Golden {

using BodyTest::hex;
using ResultImage::Fields;

// 2012-01-01 00:00:00 UTC in the time-stamp field.
const char* const stamp = "00 A2 FF 4E";

inline std::string chunk(const char* idAndLength, const char* cause, const std::string& body)
{
    return hex(idAndLength) + hex(stamp) + hex(cause) + body;
}

inline std::string eoed()
{
    return chunk("44 45 4F 45 | 00 00 00 00", "00 00 00 00", "");
}

inline std::string expStructMod()
{
    return chunk("44 4F 4D 53 | 00 00 00 00", "00 00 00 00", "");
}

// Sequence number 2, empty file name: 12 bytes.
inline std::string chain()
{
    return chunk("49 41 48 43 | 0C 00 00 00", "00 00 00 00", hex("00 00 00 00 | 02 00 00 00 | 00 00 00 00"));
}

inline Store::ChainBody chainBody()
{
    Store::ChainBody body;
    body.sequenceNumber = 2;
    return body;
}

inline std::string fileSeq()
{
    return chunk("51 45 53 46 | 08 00 00 00", "00 00 00 00", hex("00 00 00 00 | 01 00 00 00"));
}

inline Store::FileSeqBody fileSeqBody()
{
    Store::FileSeqBody body;
    body.sequenceNumber = 1;
    return body;
}

// DataSaveEnabled, made by the user: cause 1 in the header, 6 in the body.
inline std::string incident()
{
    return chunk("49 43 4E 49 | 08 00 00 00", "01 00 00 00", hex("00 00 00 00 | 06 00 00 00"));
}

inline Store::IncidentBody incidentBody()
{
    Store::IncidentBody body;
    body.cause = Store::ChunkIncidentCause::inct_DataSaveEnabled;
    return body;
}

// No signature: the String "ab" alone.
inline std::string marker()
{
    return chunk("4B 52 41 4D | 08 00 00 00", "00 00 00 00", hex("02 00 00 00 | 61 00 62 00"));
}

inline Store::MarkerBody markerBody()
{
    Store::MarkerBody body;
    body.markerData = L"ab";
    return body;
}

// "run--3_12.I(V)_zelb", 19 units: 4 + 4 + 38 = 46 bytes.
inline std::string brickletReference()
{
    return chunk("46 45 52 42 | 2E 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 13 00 00 00 | 72 00 75 00 6E 00 2D 00 2D 00 33 00 5F 00 31 00 32 00 2E 00 49 00"
                     "28 00 56 00 29 00 5F 00 7A 00 65 00 6C 00 62 00"));
}

inline Store::BrickletReferenceBody brickletReferenceBody()
{
    Store::BrickletReferenceBody body;
    body.fileName = L"run--3_12.I(V)_zelb";
    return body;
}

// Seven Strings "E", "1", "", "p", "P", "2", "q": 4 + 6 x 6 + 4 = 44 bytes.
inline std::string experiment()
{
    return chunk("44 50 58 45 | 2C 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 01 00 00 00 45 00 | 01 00 00 00 31 00 | 00 00 00 00 | 01 00 00 00 70 00"
                     "| 01 00 00 00 50 00 | 01 00 00 00 32 00 | 01 00 00 00 71 00"));
}

inline Store::ExperimentBody experimentBody()
{
    Store::ExperimentBody body;
    body.experimentName = L"E";
    body.experimentVersion = L"1";
    body.experimentPath = L"p";
    body.projectName = L"P";
    body.projectVersion = L"2";
    body.projectPath = L"q";
    return body;
}

// Creator "K" version "1", stamp, user "u", account "a", no key: 6 + 6 + 4 + 6 + 6 + 4 = 32 bytes.
inline std::string meta()
{
    return chunk("41 54 45 4D | 20 00 00 00", "00 00 00 00",
                 hex("01 00 00 00 4B 00 | 01 00 00 00 31 00 | 00 A2 FF 4E | 01 00 00 00 75 00 | 01 00 00 00 61 00"
                     "| 00 00 00 00"));
}

inline Store::MetaBody metaBody()
{
    Store::MetaBody body;
    body.fileCreatorName = L"K";
    body.fileCreatorVersion = L"1";
    body.timeStamp = 1325376000;
    body.fileUserName = L"u";
    body.fileAccountName = L"a";
    return body;
}

// Type "T", name "P", no caption, one parameter a = b. The list length counts name and value only:
// 12, while the entry takes 16 with its empty type name. 4 + 6 + 6 + 4 + 4 + 4 + 16 = 44 bytes.
inline std::string processor()
{
    return chunk("43 4F 52 50 | 2C 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 01 00 00 00 54 00 | 01 00 00 00 50 00 | 00 00 00 00 | 0C 00 00 00 | 01 00 00 00"
                     "| 01 00 00 00 61 00 | 00 00 00 00 | 01 00 00 00 62 00"));
}

inline Store::ProcessorBody processorBody()
{
    Store::ProcessorBody body;
    body.processorTypeName = L"T";
    body.processorName = L"P";
    body.parameters[L"a"] = L"b";
    return body;
}

// "2DSIMPLE" (on disk reversed: ELPMISD2), channel 7, name "V", no caption, processor "p", a = b with
// the list length 16: 4 + 8 + 8 + 6 + 4 + 4 + 6 + 4 + 4 + 16 = 64 bytes.
inline std::string view()
{
    return chunk("57 45 49 56 | 40 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 45 4C 50 4D 49 53 44 32 | 07 00 00 00 00 00 00 00 | 01 00 00 00 56 00"
                     "| 00 00 00 00 | 01 00 00 00 | 01 00 00 00 70 00 | 10 00 00 00 | 01 00 00 00"
                     "| 01 00 00 00 61 00 | 00 00 00 00 | 01 00 00 00 62 00"));
}

inline Store::ViewBody viewBody()
{
    Store::ViewBody body;
    body.viewType = 0x324453494D504C45;
    body.channelID = 7;
    body.viewName = L"V";
    body.processors.push_back(L"p");
    body.parameters[L"a"] = L"b";
    return body;
}

// Instance "I" with parameter "nA" (type 5, the text "nA", unit "A"):
// 4 + 4 + (6 + 4 + (8 + 6 + 4 + 4 + 8)) = 48 bytes.
inline std::string eeParams()
{
    return chunk("41 50 45 45 | 30 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 01 00 00 00 | 01 00 00 00 49 00 | 01 00 00 00 | 02 00 00 00 6E 00 41 00"
                     "| 01 00 00 00 41 00 | 00 00 00 00 | 47 52 54 53 | 02 00 00 00 6E 00 41 00"));
}

inline Store::EEParamsBody eeParamsBody()
{
    Store::EEParamsBody body;
    body.instances.resize(1);
    body.instances[0].name = L"I";
    body.instances[0].parameters.resize(1);
    Store::EEParamsBody::Parameter& parameter = body.instances[0].parameters[0];
    parameter.name = L"nA";
    parameter.unit = L"A";
    parameter.valueType = Base::ValueString;
    parameter.value = std::make_unique<Base::VString>(L"nA");
    return body;
}

// Instance "I", parameter "p", no unit, Boolean true (type 3), axis positions 5 -> 7 and 2 -> 9
// written in ascending order of the axis: 4 + 6 + 6 + 4 + 12 + 4 + 32 = 68 bytes.
inline std::string eeParamMod()
{
    return chunk(
        "44 4F 4D 50 | 44 00 00 00", "00 00 00 00",
        hex("00 00 00 00 | 01 00 00 00 49 00 | 01 00 00 00 70 00 | 00 00 00 00"
            "| 00 00 00 00 4C 4F 4F 42 01 00 00 00 | 02 00 00 00"
            "| 02 00 00 00 00 00 00 00 09 00 00 00 00 00 00 00 | 05 00 00 00 00 00 00 00 07 00 00 00 00 00 00 00"));
}

inline Store::EEParamModBody eeParamModBody()
{
    Store::EEParamModBody body;
    body.instanceName = L"I";
    body.parameterName = L"p";
    body.valueType = Base::ValueBoolean;
    body.value = std::make_unique<Base::Boolean>(true);
    body.axisPositions = {{5, 7}, {2, 9}};
    return body;
}

// No data items, item code "SI16", no domains: the description part is 40 + 2 x 4 = 48 bytes, the
// body 4 + 8 + 48 + 8 = 68.
inline std::string emptyBricklet()
{
    return chunk("54 4C 4B 42 | 44 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 43 53 45 44 | 30 00 00 00 | 49 00 20 00 05 00 00 00 | 07 00 00 00"
                     "| 00 00 00 00 00 00 00 00 | 64 00 00 00 | 00 00 00 00 | 04 00 00 00 53 00 49 00 31 00 36 00"
                     "| 04 00 00 00 | 00 00 00 00 | 41 54 41 44 | 00 00 00 00"));
}

inline Store::BrickletBody emptyBrickletBody(bool dataRead)
{
    Store::BrickletBody body;
    body.hasDescription = true;
    body.hasDataPart = true;
    body.channelDataID = 0x0000000500200049;
    body.sequenceNumber = 7;
    body.startIndex = 0;
    body.maxNumberOfData = 100;
    body.numberOfData = 0;
    body.itemCode = L"SI16";
    body.itemSize = 4;
    body.hasData = dataRead;
    return body;
}

// Three items -1, 65535, 5 (as Int32), code "SI32", domains (0, 2) and (2, 1): the description part
// is 36 + 12 + 16 = 64, the data part 12, the body 4 + 8 + 64 + 8 + 12 = 96 bytes.
inline std::string bricklet()
{
    return chunk("54 4C 4B 42 | 60 00 00 00", "00 00 00 00",
                 hex("00 00 00 00 | 43 53 45 44 | 40 00 00 00 | 01 00 00 00 00 00 00 00 | 03 00 00 00"
                     "| 0A 00 00 00 00 00 00 00 | 03 00 00 00 | 03 00 00 00 | 04 00 00 00 53 00 49 00 33 00 32 00"
                     "| 04 00 00 00 | 02 00 00 00 | 00 00 00 00 02 00 00 00 | 02 00 00 00 01 00 00 00"
                     "| 41 54 41 44 | 0C 00 00 00 | FF FF FF FF FF FF 00 00 05 00 00 00"));
}

inline Store::BrickletBody brickletBody(bool withData)
{
    Store::BrickletBody body;
    body.hasDescription = true;
    body.hasDataPart = true;
    body.channelDataID = 1;
    body.sequenceNumber = 3;
    body.startIndex = 10;
    body.maxNumberOfData = 3;
    body.numberOfData = 3;
    body.itemCode = L"SI32";
    body.itemSize = 4;
    body.domains = {{0, 2}, {2, 1}};
    if (withData) {
        body.hasData = true;
        body.data = {-1, 65535, 5};
    }
    return body;
}

// Root axis 1; axis 2 below it, "S::X", "linear", 3 clocks, 1 iteration, one table set (trigger 1,
// triplet 0 9 1); channel 5 "I" on axis 2, unit "A", filter factor 2, transfer function "TFF_Linear1D"
// with Factor 2.0, Offset 1.0, PostFactor 3.0; channel data 9 "I.fwd" of channel 5, 2 dimensions,
// item length 4; the scan values of axis 2 in "m": raw start 0, raw step 10, start 0, step 1e-9,
// 4 points, no forward and back, measured for channel 5. Axis 2 is an image axis, so its points
// spread over the full range: raw 0, 13, 26, 39 (step 10 x 4 / 3) and 0, 4/3 e-9, 8/3 e-9, 4e-9.
inline Store::CCSBody ccsBody()
{
    Store::CCSBody body;
    body.rootAxisID = 1;
    body.axes.resize(1);
    body.axes[0].m_axisID = 2;
    body.axes[0].m_masterAxisID = 1;
    body.axes[0].m_name = L"S::X";
    body.axes[0].m_scanFunctionTypeName = L"linear";
    body.axes[0].m_numberOfClocks = 3;
    body.axes[0].m_numberOfIterations = 1;
    body.axes[0].m_tableSets = {{1, {{0, 9, 1}}}};
    body.channels.resize(1);
    body.channels[0].m_channelID = 5;
    body.channels[0].m_masterAxisID = 2;
    body.channels[0].m_name = L"I";
    body.channels[0].m_filterFactor = 2;
    body.channels[0].m_unitName = L"A";
    body.channels[0].m_transferFunctionName = L"TFF_Linear1D";
    body.channels[0].m_transferFunctionParameters = {{L"Factor", 2.0}, {L"Offset", 1.0}, {L"PostFactor", 3.0}};
    body.channelData.resize(1);
    body.channelData[0].m_channelDataID = 9;
    body.channelData[0].m_masterChannelID = 5;
    body.channelData[0].m_name = L"I.fwd";
    body.channelData[0].m_dimensions = 2;
    body.channelData[0].m_itemLength = 4;
    body.scans.resize(1);
    body.scans[0].m_axisID = 2;
    body.scans[0].m_unit = L"m";
    body.scans[0].m_values = {0, 10, 0.0, 1.0e-9, 4, false};
    body.scans[0].m_channelIDs = {5};
    return body;
}

// What a reader makes of the image above: the scan steps are those of the stretched values, and the
// transfer function holds the folded factor.
inline Store::CCSBody ccsBodyAsRead()
{
    Store::CCSBody body = ccsBody();
    body.scans[0].m_values = {0, 13, 0.0, 4.0 * 1.0e-9 / 3.0, 4, false};
    body.channels[0].m_transferFunctionParameters = {{L"Factor", 6.0}, {L"Offset", 1.0}};
    return body;
}

inline std::string ccs()
{
    const double step = 4.0 * 1.0e-9 / 3.0;
    Fields values;
    values.addInt32(4).addInt64(0).addInt64(13).addInt64(26).addInt64(39);
    values.addDoubleValue(0.0).addDoubleValue(step).addDoubleValue(step + step).addDoubleValue(step + step + step);
    // 4 + 4 x 8 + 4 x 12
    EXPECT_EQ(values.getSize(), 84u);

    Fields body;
    body.addSignature();
    // Dictionary: 8 + 4 + (16 + 12 + 16) + 4 + (16 + 6 + 6) + 4 + (16 + 14) = 122.
    body.addInt32(0x44494354).addInt32(122);
    body.addInt64(1).addInt32(1).addInt64(2).addInt64(1).addString(u"S::X").addString(u"linear");
    body.addInt32(1).addInt64(5).addInt64(2).addString(u"I").addString(u"A");
    body.addInt32(1).addInt64(9).addInt64(5).addString(u"I.fwd");
    // Characteristics: 4 + (16 + 4 + 12 + 12) + 4 + (12 + 4) + 4 + 16 = 88.
    body.addInt32(0x43484353).addInt32(88);
    body.addInt32(1)
        .addInt64(2)
        .addInt32(3)
        .addInt32(1)
        .addInt32(1)
        .addInt64(1)
        .addInt32(1)
        .addInt32(0)
        .addInt32(9)
        .addInt32(1);
    body.addInt32(1).addInt64(5).addInt32(2).addInt32(0);
    body.addInt32(1).addInt64(9).addInt32(2).addInt32(4);
    // Scan values: 4 + 8 + 6 + 84 + 4 + (8 + 84) = 198.
    body.addInt32(0x5343414E).addInt32(198);
    body.addInt32(1)
        .addInt64(2)
        .addString(u"m")
        .addBytes(values.getData())
        .addInt32(1)
        .addInt64(5)
        .addBytes(values.getData());
    // Transfer functions: 8 + 28 + 6 + 4 + (16 + 12) + (16 + 12) = 102; "Offset" first, then the
    // folded "Factor" 6.0 at the place of "PostFactor".
    body.addInt32(0x58464552).addInt32(102);
    body.addInt64(5).addString(u"TFF_Linear1D").addString(u"A").addInt32(2);
    body.addString(u"Offset").addDoubleValue(1.0).addString(u"Factor").addDoubleValue(6.0);
    // 4 + 8 + 122 + 8 + 88 + 8 + 198 + 8 + 102
    EXPECT_EQ(body.getSize(), 546u);
    return chunk("59 53 43 43 | 22 02 00 00", "00 00 00 00", body.getData());
}

// Structure "S" version "1", instance "A" of type "T" without catalogue with parameter p = v; the
// connections A.out -> B.in and A.out -> C.in as one source entry with two targets.
inline Store::ExpStructBody expStructBody()
{
    Store::ExpStructBody body;
    body.hasGeneralPart = true;
    body.name = L"S";
    body.version = L"1";
    body.instances.resize(1);
    body.instances[0].name = L"A";
    body.instances[0].elementType = L"T";
    body.instances[0].deploymentParameters = {{L"p", L"v"}};
    body.connections.resize(1);
    body.connections[0].instanceName = L"A";
    body.connections[0].portName = L"out";
    body.connections[0].targets = {{L"B", L"in"}, {L"C", L"in"}};
    return body;
}

inline std::string expStruct()
{
    Fields body;
    body.addSignature();
    // General: 6 + 6 + 4 = 16.
    body.addInt32(0x47454E4C).addInt32(16).addString(u"S").addString(u"1").addString(u"");
    // Instances: 4 + (6 + 6 + 4 + 4 + 6 + 6) = 36.
    body.addInt32(0x494E5354).addInt32(36).addInt32(1);
    body.addString(u"A").addString(u"T").addString(u"").addInt32(1).addString(u"p").addString(u"v");
    // Connections: 4 + (6 + 10 + 4 + (6 + 8) + (6 + 8)) = 52; the count is 1 entry.
    body.addInt32(0x434E5853).addInt32(52).addInt32(1);
    body.addString(u"A").addString(u"out").addInt32(2);
    body.addString(u"B").addString(u"in").addString(u"C").addString(u"in");
    // 4 + 8 + 16 + 8 + 36 + 8 + 52
    EXPECT_EQ(body.getSize(), 132u);
    return chunk("53 50 58 45 | 84 00 00 00", "00 00 00 00", body.getData());
}

}  // namespace Golden

#endif
