// The order of the session's table, frozen: a plug-in built on its own, with the table written out
// from the interface's description, calls slots 1-76 of a session whose every slot records its call.
// A virtual operation moved, inserted or given other arguments or results breaks the match.
#include "Base/Names/UserManager.h"
#include "Base/System/Library.h"
#include "Foundation/PlugIns/PlugInBase.h"
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>

namespace {

using Kestrelle::Session;
using W = std::wstring;

std::string text(const W& value)
{
    return Base::String(value).getString(false);
}

std::string text(const void* handle)
{
    return "b" + std::to_string(reinterpret_cast<uintptr_t>(handle) / 256);
}

void* handle(int n)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(n) * 256);
}

// Every slot records its number, its name and its arguments, and answers values that name the slot.
class RecordingSession : public Session {
public:
    std::vector<std::string> calls;

    std::vector<PlugInInfo> getPlugInInfo() const override
    {
        note("1 getPlugInInfo");
        return {{L"f1", L"n1", L"v1", L"p1", L"t1", true, L"e1"}};
    }
    int getPlugInModuleCount() const override { return note("2 getPlugInModuleCount"), 1002; }
    W getPlugInPath() const override { return note("3 getPlugInPath"), L"r3"; }
    void addMessage(W message) override { note("4 addMessage " + text(message)); }
    std::vector<W> getMessages() const override { return note("5 getMessages"), std::vector<W>{L"r5a", L"r5b"}; }
    void clearMessages() override { note("6 clearMessages"); }
    void registerListener(Kestrelle::ExporterOperationEventListener* listener) override
    {
        note("7 registerListener " + text(listener));
    }
    int getBrickletCount() override { return note("8 getBrickletCount"), 1008; }
    int getBrickletDataItemCount(void* b) override { return note("9 getBrickletDataItemCount " + text(b)), 1009; }
    void* getNextBricklet(void** context, void* selection) override
    {
        note("10 getNextBricklet " + text(*context) + " " + text(selection));
        *context = handle(2010);
        return handle(1010);
    }
    BrickletTypeCode getType(void* b) override { return note("11 getType " + text(b)), BTC_SignalOverTime; }
    void releaseBrickletContext(void** context) override
    {
        note("12 releaseBrickletContext " + text(*context));
        *context = nullptr;
    }
    W getParentResultFileSpec(void* b) override { return note("13 getParentResultFileSpec " + text(b)), L"r13"; }
    W getResultDataFileSpec(void* b) override { return note("14 getResultDataFileSpec " + text(b)), L"r14"; }
    BrickletMetaData getMetaData(void* b) override
    {
        note("15 getMetaData " + text(b));
        return {L"r15a", L"r15b", L"r15c", L"r15d"};
    }
    ExperimentInfo getExperimentInfo(void* b) override
    {
        note("16 getExperimentInfo " + text(b));
        return {L"r16a", L"r16b", L"r16c", L"r16d", L"r16e", L"r16f", L"r16g"};
    }
    SpatialInfo getSpatialInfo(void* b) override
    {
        note("17 getSpatialInfo " + text(b));
        return {{1.5, 2.5}, {3.5}, true, L"r17c", 171, 172, 173, L"r17t", 174, 175};
    }
    int getDimensionCount(void* b) override { return note("18 getDimensionCount " + text(b)), 1018; }
    int getSequenceId(void* b) override { return note("19 getSequenceId " + text(b)), 1019; }
    int getRunCycleCount(void* b) override { return note("20 getRunCycleCount " + text(b)), 1020; }
    int getScanCycleCount(void* b) override { return note("21 getScanCycleCount " + text(b)), 1021; }
    W getChannelName(void* b) override { return note("22 getChannelName " + text(b)), L"r22"; }
    W getChannelGroupName(void* b) override { return note("23 getChannelGroupName " + text(b)), L"r23"; }
    W getChannelInstanceName(void* b) override { return note("24 getChannelInstanceName " + text(b)), L"r24"; }
    W getChannelUnit(void* b) override { return note("25 getChannelUnit " + text(b)), L"r25"; }
    W getAxisUnit(void* b, W axis) override { return note("26 getAxisUnit " + text(b) + " " + text(axis)), L"r26"; }
    int getAxisClocks(void* b, W axis) override { return note("27 getAxisClocks " + text(b) + " " + text(axis)), 1027; }
    AxisDescriptor getAxisDescriptor(void* b, W axis) override
    {
        note("28 getAxisDescriptor " + text(b) + " " + text(axis));
        return {281, 282, 28.5, 28.25, L"r28u", true, 283, L"r28t"};
    }
    W getTriggerAxisName(void* b) override { return note("29 getTriggerAxisName " + text(b)), L"r29"; }
    W getTriggerAxisQualifiedName(void* b) override
    {
        return note("30 getTriggerAxisQualifiedName " + text(b)), L"r30";
    }
    W getRootAxisName(void* b) override { return note("31 getRootAxisName " + text(b)), L"r31"; }
    W getRootAxisQualifiedName(void* b) override { return note("32 getRootAxisQualifiedName " + text(b)), L"r32"; }
    W getPlainAxisName(W name) override { return note("33 getPlainAxisName " + text(name)), L"r33"; }
    std::map<W, std::vector<IntervalDescriptor>> getAxisTableSets(void* b, W axis) override
    {
        note("34 getAxisTableSets " + text(b) + " " + text(axis));
        return {{L"r34", {{1, 2, 3}, {4, 5, 6}}}};
    }
    std::map<W, Parameter> getAxisParameters(void* b, W axis) override
    {
        note("35 getAxisParameters " + text(b) + " " + text(axis));
        return {{L"r35", {2, L"u35", L"v35"}}};
    }
    Parameter getAxisParameter(void* b, W axis, W name) override
    {
        note("36 getAxisParameter " + text(b) + " " + text(axis) + " " + text(name));
        return {3, L"u36", L"v36"};
    }
    int getChannelRawMin(void* b) override { return note("37 getChannelRawMin " + text(b)), 1037; }
    int getChannelRawMax(void* b) override { return note("38 getChannelRawMax " + text(b)), 1038; }
    int getRawMin(void* b) override { return note("39 getRawMin " + text(b)), 1039; }
    int getRawMax(void* b) override { return note("40 getRawMax " + text(b)), 1040; }
    double toPhysical(int raw, void* b) override
    {
        return note("41 toPhysical " + std::to_string(raw) + " " + text(b)), 41.5;
    }
    int toRaw(double physical, void* b) override
    {
        std::ostringstream value;
        value << physical;
        return note("42 toRaw " + value.str() + " " + text(b)), 1042;
    }
    std::vector<ViewTypeCode> getViewTypes(void* b) override
    {
        return note("43 getViewTypes " + text(b)), std::vector<ViewTypeCode>{VTC_ForwardBackward2D, VTC_ESpGenericSem};
    }
    tm getCreationTimestamp(void* b) override
    {
        note("44 getCreationTimestamp " + text(b));
        tm time{};
        time.tm_year = 44;
        time.tm_mon = 4;
        time.tm_mday = 14;
        time.tm_hour = 4;
        time.tm_min = 44;
        time.tm_sec = 4;
        return time;
    }
    W getCreationComment(void* b) override { return note("45 getCreationComment " + text(b)), L"r45"; }
    std::vector<W> getDataComments(void* b) override
    {
        return note("46 getDataComments " + text(b)), std::vector<W>{L"r46a", L"r46b"};
    }
    W getSampleName(void* b) override { return note("47 getSampleName " + text(b)), L"r47"; }
    W getPallidorNode(void* b) override { return note("48 getPallidorNode " + text(b)), L"r48"; }
    W getDataSetName(void* b) override { return note("49 getDataSetName " + text(b)), L"r49"; }
    std::map<W, CalibrationInfo> getCalibrationInformation(void* b, W instrument) override
    {
        note("50 getCalibrationInformation " + text(b) + " " + text(instrument));
        return {{L"r50", {L"r50a", L"r50b", L"r50c", L"r50d"}}};
    }
    std::vector<W> getExperimentElementInstanceNames(void* b, W type, W catalogue) override
    {
        note("51 getExperimentElementInstanceNames " + text(b) + " " + text(type) + " " + text(catalogue));
        return {L"r51"};
    }
    std::map<W, Parameter> getExperimentElementParameters(void* b, W instance) override
    {
        note("52 getExperimentElementParameters " + text(b) + " " + text(instance));
        return {{L"r52", {5, L"u52", L"v52"}}};
    }
    Parameter getExperimentElementParameter(void* b, W instance, W name) override
    {
        note("53 getExperimentElementParameter " + text(b) + " " + text(instance) + " " + text(name));
        return {1, L"u53", L"v53"};
    }
    W getExperimentElementDeploymentParameter(void* b, W instance, W name) override
    {
        note("54 getExperimentElementDeploymentParameter " + text(b) + " " + text(instance) + " " + text(name));
        return L"r54";
    }
    std::map<W, W> getExperimentElementDeploymentParameters(void* b, W instance) override
    {
        note("55 getExperimentElementDeploymentParameters " + text(b) + " " + text(instance));
        return {{L"r55", L"v55"}};
    }
    void* getPredecessorBricklet(void* b, void* selection) override
    {
        return note("56 getPredecessorBricklet " + text(b) + " " + text(selection)), handle(1056);
    }
    void* getSuccessorBricklet(void* b, void* selection) override
    {
        return note("57 getSuccessorBricklet " + text(b) + " " + text(selection)), handle(1057);
    }
    std::vector<void*> getReferencedBricklets(void* b, void* selection) override
    {
        return note("58 getReferencedBricklets " + text(b) + " " + text(selection)), std::vector<void*>{handle(1058)};
    }
    std::vector<void*> getDependingBricklets(void* b, void* selection) override
    {
        note("59 getDependingBricklets " + text(b) + " " + text(selection));
        return {handle(1059), handle(2059)};
    }
    void loadBrickletContents(void* b, const int** data, int* count) override
    {
        static const int values[] = {60, 61};
        note("60 loadBrickletContents " + text(b));
        *data = values;
        *count = 2;
    }
    void unloadBrickletContents(void* b) override { note("61 unloadBrickletContents " + text(b)); }
    bool loadResultSet(W folder, W file, bool accumulative) override
    {
        return note("62 loadResultSet " + text(folder) + " " + text(file) + " " + std::to_string(accumulative)), true;
    }
    bool loadAllResultSets(W folder, bool accumulative) override
    {
        return note("63 loadAllResultSets " + text(folder) + " " + std::to_string(accumulative)), true;
    }
    void eraseResultSets() override { note("64 eraseResultSets"); }
    bool initiateExport(W name, W folder, void* selection) override
    {
        return note("65 initiateExport " + text(name) + " " + text(folder) + " " + text(selection)), true;
    }
    void cancelExport(W name) override { note("66 cancelExport " + text(name)); }
    void waitForExporterTermination(W name) override { note("67 waitForExporterTermination " + text(name)); }
    W makePath(W folder, W name) override { return note("68 makePath " + text(folder) + " " + text(name)), L"r68"; }
    std::vector<W> splitPath(W path) override
    {
        return note("69 splitPath " + text(path)), std::vector<W>{L"r69a", L"r69b"};
    }
    bool directoryExists(W path) override { return note("70 directoryExists " + text(path)), true; }
    bool createDirectory(W path, bool throwOnError) override
    {
        return note("71 createDirectory " + text(path) + " " + std::to_string(throwOnError)), true;
    }
    bool createOutputFile(W path, bool binary, bool overwrite, FILE** file, bool throwOnError) override
    {
        note("72 createOutputFile " + text(path) + " " + std::to_string(binary) + " " + std::to_string(overwrite) +
             " " + std::to_string(throwOnError));
        *file = static_cast<FILE*>(handle(1072));
        return true;
    }
    void closeOutputFile(FILE** file) override
    {
        note("73 closeOutputFile " + text(*file));
        *file = nullptr;
    }
    std::string unicodeToAnsi(W value) override { return note("74 unicodeToAnsi " + text(value)), "r74"; }
    W ansiToUnicode(std::string value) override { return note("75 ansiToUnicode " + value), L"r75"; }
    void showWorkInProgress(int percentage) override { note("76 showWorkInProgress " + std::to_string(percentage)); }

private:
    void note(const std::string& call) const { const_cast<RecordingSession*>(this)->calls.push_back(call); }
};

TEST(SlotOrderTest, APlugInBuiltOnItsOwnReachesEverySlotWithItsArgumentsAndResults)
{
    if (Base::UserManager::getInstance().getCurrentUser() == nullptr) {
        Base::UserManager::getInstance().login(L"tester", L"");
    }
    TestControl::clearJournal();
    Base::Library module(Base::String(SLOT_ORDER_PLUGIN, false));
    ASSERT_TRUE(module.load());
    const auto factory =
        reinterpret_cast<PlugIn::CreateInstanceFunction>(module.getProcedureAddress(L"createInstance"));
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<PlugIn::PlugInBase> plugIn(factory());
    RecordingSession session;

    EXPECT_TRUE(plugIn->runExport(&session, L"out", nullptr));

    // Every result came back as sent: nothing but the end is in the journal.
    EXPECT_THAT(TestControl::getJournal(), testing::ElementsAre("slot calls done"));
    const std::vector<std::string> expected{"1 getPlugInInfo",
                                            "2 getPlugInModuleCount",
                                            "3 getPlugInPath",
                                            "4 addMessage a4",
                                            "5 getMessages",
                                            "6 clearMessages",
                                            "7 registerListener b7",
                                            "8 getBrickletCount",
                                            "9 getBrickletDataItemCount b9",
                                            "10 getNextBricklet b10 b777",
                                            "11 getType b11",
                                            "12 releaseBrickletContext b12",
                                            "13 getParentResultFileSpec b13",
                                            "14 getResultDataFileSpec b14",
                                            "15 getMetaData b15",
                                            "16 getExperimentInfo b16",
                                            "17 getSpatialInfo b17",
                                            "18 getDimensionCount b18",
                                            "19 getSequenceId b19",
                                            "20 getRunCycleCount b20",
                                            "21 getScanCycleCount b21",
                                            "22 getChannelName b22",
                                            "23 getChannelGroupName b23",
                                            "24 getChannelInstanceName b24",
                                            "25 getChannelUnit b25",
                                            "26 getAxisUnit b26 a26",
                                            "27 getAxisClocks b27 a27",
                                            "28 getAxisDescriptor b28 a28",
                                            "29 getTriggerAxisName b29",
                                            "30 getTriggerAxisQualifiedName b30",
                                            "31 getRootAxisName b31",
                                            "32 getRootAxisQualifiedName b32",
                                            "33 getPlainAxisName a33",
                                            "34 getAxisTableSets b34 a34",
                                            "35 getAxisParameters b35 a35",
                                            "36 getAxisParameter b36 a36 c36",
                                            "37 getChannelRawMin b37",
                                            "38 getChannelRawMax b38",
                                            "39 getRawMin b39",
                                            "40 getRawMax b40",
                                            "41 toPhysical 41 b41",
                                            "42 toRaw 42.5 b42",
                                            "43 getViewTypes b43",
                                            "44 getCreationTimestamp b44",
                                            "45 getCreationComment b45",
                                            "46 getDataComments b46",
                                            "47 getSampleName b47",
                                            "48 getPallidorNode b48",
                                            "49 getDataSetName b49",
                                            "50 getCalibrationInformation b50 a50",
                                            "51 getExperimentElementInstanceNames b51 a51 c51",
                                            "52 getExperimentElementParameters b52 a52",
                                            "53 getExperimentElementParameter b53 a53 c53",
                                            "54 getExperimentElementDeploymentParameter b54 a54 c54",
                                            "55 getExperimentElementDeploymentParameters b55 a55",
                                            "56 getPredecessorBricklet b56 b777",
                                            "57 getSuccessorBricklet b57 b0",
                                            "58 getReferencedBricklets b58 b777",
                                            "59 getDependingBricklets b59 b777",
                                            "60 loadBrickletContents b60",
                                            "61 unloadBrickletContents b61",
                                            "62 loadResultSet a62 c62 1",
                                            "63 loadAllResultSets a63 0",
                                            "64 eraseResultSets",
                                            "65 initiateExport a65 c65 b777",
                                            "66 cancelExport a66",
                                            "67 waitForExporterTermination a67",
                                            "68 makePath a68 c68",
                                            "69 splitPath a69",
                                            "70 directoryExists a70",
                                            "71 createDirectory a71 1",
                                            "72 createOutputFile a72 1 0 1",
                                            "73 closeOutputFile b73",
                                            "74 unicodeToAnsi a74",
                                            "75 ansiToUnicode a75",
                                            "76 showWorkInProgress 76"};
    EXPECT_THAT(session.calls, testing::ElementsAreArray(expected));
    plugIn.reset();
}

}  // namespace
