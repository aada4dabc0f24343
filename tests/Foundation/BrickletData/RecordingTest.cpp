// A recording of the sample-data tool loaded by the result store: what the session answers for each
// of its bricklets agrees with the tool's manifest and with what the tool wrote.
#include "Foundation/Session/Session.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/Loading/LoadStateEvent.h"
#include "Store/Kestrelle/Loading/LoadStateListener.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Waits for the load manager to come back to ready after the load a test starts.
class ReadyWait : public Store::LoadStateListener {
public:
    ReadyWait() { Store::LoadManager::getInstance().addListener(*this); }
    ~ReadyWait() override { Store::LoadManager::getInstance().removeListener(*this); }

    void loadStateChanged(const Store::LoadStateEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(event.getState());
        m_condition.notify_all();
    }
    void resultSetCollectorProgess(const Store::LoadStateEvent&) override { }

    // The states of the load, up to its return to ready; a watchdog ends a load that never returns.
    std::vector<int> waitForReady()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool ready = m_condition.wait_for(lock, std::chrono::minutes(2), [&] {
            return !m_states.empty() && m_states.back() == Store::LoadState::ls_Ready;
        });
        EXPECT_TRUE(ready);
        return m_states;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<int> m_states;
};

struct ManifestBricklet {
    std::wstring channel;
    int run = 0;
    int cycle = 0;
    std::wstring type;
    std::wstring dataFile;
};

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

class RecordingTest : public testing::Test {
protected:
    void load(std::vector<std::string> options)
    {
        const std::string folder = m_scratch.file("recording");
        options.push_back(folder);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, options);
        ASSERT_EQ(run.exitCode, 0);
        for (const std::string& line : run.lines) {
            const std::vector<std::string> fields = split(line);
            if (fields.size() >= 8 && fields[0] == "bricklet") {
                m_manifest.push_back(ManifestBricklet{Base::String(fields[2], false), std::stoi(fields[3]),
                                                      std::stoi(fields[4]), Base::String(fields[6], false),
                                                      Base::String(fields[7], false)});
            }
        }
        ReadyWait wait;
        Store::LoadManager::getInstance().startLoadDirectory(Base::String(folder, false), false);
        const std::vector<int> states = wait.waitForReady();
        ASSERT_GE(states.size(), 2u);
        ASSERT_EQ(states[states.size() - 2], Store::LoadState::ls_Done);
        Store::ExpResultManager& results = Store::LoadManager::getInstance().getExperimentResults();
        void* context = nullptr;
        Store::BrickletDescriptor* bricklet = nullptr;
        for (bool found = results.findFirstBricklet(&context, nullptr, &bricklet); found && bricklet != nullptr;
             found = results.findNextBricklet(context, &bricklet)) {
            m_bricklets.push_back(bricklet);
        }
        results.findCloseBricklet(&context);
    }

    void TearDown() override { Store::LoadManager::getInstance().clearData(); }

    TemporaryFolder m_scratch;
    std::vector<ManifestBricklet> m_manifest;
    std::vector<void*> m_bricklets;
};

const std::vector<std::string> imagesAndSpectra = {"--chains", "1", "--points", "16", "--kinds", "images,spectra"};

TEST_F(RecordingTest, EveryBrickletAnswersAsWritten)
{
    load(imagesAndSpectra);
    Kestrelle::Session session;
    ASSERT_EQ(m_bricklets.size(), m_manifest.size());
    ASSERT_FALSE(m_bricklets.empty());
    for (void* bricklet : m_bricklets) {
        const std::wstring channel = session.getChannelName(bricklet);
        const int run = session.getRunCycleCount(bricklet);
        const int cycle = session.getScanCycleCount(bricklet);
        SCOPED_TRACE(Base::String(channel).getString(false) + " " + std::to_string(run) + "-" + std::to_string(cycle));
        int matches = 0;
        const std::wstring dataFile = session.getResultDataFileSpec(bricklet);
        for (const ManifestBricklet& entry : m_manifest) {
            if (entry.channel == channel && entry.run == run && entry.cycle == cycle) {
                ++matches;
                EXPECT_EQ(dataFile.substr(dataFile.rfind(L'/') + 1), entry.dataFile);
            }
        }
        EXPECT_EQ(matches, 1);
        const std::wstring resultFile = session.getParentResultFileSpec(bricklet);
        EXPECT_EQ(resultFile.substr(resultFile.rfind(L'/') + 1), L"Sample-Chain1_0001.zelb");
        // Every chunk of the recording is stamped after the tool's clock, one second apart.
        EXPECT_GT(session.getUTCCreationTimestamp(bricklet), 1325376000);
        EXPECT_LT(session.getUTCCreationTimestamp(bricklet), 1325376000 + 10000);
        EXPECT_EQ(session.getSampleName(bricklet), L"Au(111)");
        EXPECT_EQ(session.getDataSetName(bricklet), L"Set 1");
        EXPECT_EQ(session.getPallidorNode(bricklet), L"Node1");
        EXPECT_EQ(session.getCreationComment(bricklet), L"Written by the sample-data tool");
        EXPECT_EQ(session.getExperimentInfo(bricklet).experimentName, L"Chain1");
        const auto calibration = session.getCalibrationInformation(bricklet, L"");
        ASSERT_EQ(calibration.size(), 1u);
        EXPECT_EQ(calibration.at(L"Nanoprobe").calibrationDataSet, L"Cal2012");
        EXPECT_EQ(calibration.at(L"Nanoprobe").parameterSetVariant, L"B");
        EXPECT_EQ(session.getRootAxisQualifiedName(bricklet), L"Root");
        EXPECT_FALSE(session.getTriggerAxisName(bricklet).empty());
        EXPECT_GE(session.getAxisDescriptor(bricklet, session.getTriggerAxisName(bricklet)).valueCount, 1);

        // The channel's linear function: no offset, and a factor of the counts per unit.
        std::wstring function;
        std::map<std::wstring, double> parameters;
        session.getTransferFunctionDetails(bricklet, function, parameters);
        EXPECT_EQ(function, L"TFF_Linear1D");
        const double factor = parameters.at(L"Factor");
        EXPECT_EQ(parameters.at(L"Offset"), 0.0);
        EXPECT_DOUBLE_EQ(session.toPhysical(1000, bricklet), 1000 / factor);
        EXPECT_EQ(session.toRaw(1000 / factor, bricklet), 1000);

        const int* data = nullptr;
        int count = 0;
        session.loadBrickletContents(bricklet, &data, &count);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(count, session.getBrickletDataItemCount(bricklet));
        const auto range = std::minmax_element(data, data + count);
        EXPECT_EQ(session.getRawMin(bricklet), *range.first);
        EXPECT_EQ(session.getRawMax(bricklet), *range.second);
        session.unloadBrickletContents(bricklet);
        EXPECT_LE(session.getBrickletDataItemCount(bricklet), session.getBrickletDataItemCapacity(bricklet));
    }
}

// The images' slow axis carries the axis parameters of the recording's axis meta information.
TEST_F(RecordingTest, AxisParametersOfTheImages)
{
    load(imagesAndSpectra);
    Kestrelle::Session session;
    int images = 0;
    for (void* bricklet : m_bricklets) {
        if (session.getAxisClocks(bricklet, L"Scan::X") == 0) {
            continue;
        }
        ++images;
        const auto parameters = session.getAxisParameters(bricklet, L"X");
        EXPECT_EQ(parameters.size(), 2u);
        EXPECT_EQ(session.getAxisParameter(bricklet, L"Scan::X", L"Lines").value, L"256");
        EXPECT_EQ(session.getAxisParameter(bricklet, L"Scan::X", L"Lines").type, 1);
        EXPECT_EQ(session.getAxisUnit(bricklet, L"X"), L"m");
    }
    EXPECT_GT(images, 0);
}

// The tool's session cases: both linear functions, SI20 and UI16 items,
// qualified axes whose two table sets share a plain trigger name, two channel instances and repeated
// instrument information.
TEST_F(RecordingTest, SessionCases)
{
    load({"--chains", "1", "--points", "16", "--kinds", "images,curves", "--session-cases"});
    Kestrelle::Session session;
    std::map<std::wstring, void*> byChannel;
    for (void* bricklet : m_bricklets) {
        byChannel.emplace(session.getChannelName(bricklet), bricklet);
    }
    ASSERT_EQ(byChannel.count(L"Linear"), 1u);
    ASSERT_EQ(byChannel.count(L"MultiLinear"), 1u);
    ASSERT_EQ(byChannel.count(L"Qualified"), 1u);
    ASSERT_EQ(byChannel.count(L"Z"), 1u);

    void* linearBricklet = byChannel[L"Linear"];
    EXPECT_DOUBLE_EQ(session.toPhysical(110, linearBricklet), 5.0);
    EXPECT_EQ(session.toRaw(-5.2, linearBricklet), 89);
    EXPECT_EQ(session.getChannelRawMin(linearBricklet), -524288);
    EXPECT_EQ(session.getChannelRawMax(linearBricklet), 524287);
    void* multiLinearBricklet = byChannel[L"MultiLinear"];
    EXPECT_DOUBLE_EQ(session.toPhysical(3, multiLinearBricklet), 8.0);
    EXPECT_EQ(session.toRaw(8.0, multiLinearBricklet), 3);
    EXPECT_EQ(session.getChannelRawMin(multiLinearBricklet), -32768);
    EXPECT_EQ(session.getChannelRawMax(multiLinearBricklet), 32767);
    std::wstring name;
    std::map<std::wstring, double> parameters = {{L"Offset", 9.0}, {L"Other", 1.0}};
    session.getTransferFunctionDetails(multiLinearBricklet, name, parameters);
    EXPECT_EQ(name, L"TFF_MultiLinear1D");
    EXPECT_EQ(parameters.size(), 6u);
    EXPECT_DOUBLE_EQ(parameters[L"Offset"], 1.0);

    void* qualified = byChannel[L"Qualified"];
    EXPECT_EQ(session.getTriggerAxisQualifiedName(qualified), L"Q::X");
    EXPECT_EQ(session.getTriggerAxisName(qualified), L"X");
    const auto plain = session.getAxisTableSets(qualified, L"X");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(plain.count(L"T"), 1u);
    ASSERT_EQ(plain.at(L"T").size(), 1u);
    EXPECT_EQ(plain.at(L"T")[0].stop, session.getAxisClocks(qualified, L"X") - 1);
    const auto whole = session.getAxisTableSets(qualified, L"Q::X");
    EXPECT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole.count(L"A::T"), 1u);
    EXPECT_EQ(whole.at(L"A::T")[0].stop, 1);
    EXPECT_EQ(session.getAxisDescriptor(qualified, L"Q::X").triggerAxisName, L"B::T");
    EXPECT_EQ(session.getAxisDescriptor(qualified, L"X").triggerAxisName, L"T");

    void* z = byChannel[L"Z"];
    EXPECT_EQ(session.getChannelInstanceName(z), L"ZLogical");
    EXPECT_EQ(session.getExperimentElementDeploymentParameter(z, L"ZChannel", L"Logical_Name"), L"I");
    EXPECT_THAT(session.getExperimentElementInstanceNames(z, L"Channel", L"ZIZEdozu"),
                ElementsAre(L"ZChannel", L"ZLogical"));
    EXPECT_THAT(session.getExperimentElementInstanceNames(z, L"Foreign", L""), ElementsAre(L"-Foreign"));
    // Without criteria: every instance of the result set.
    const std::vector<std::wstring> all = session.getExperimentElementInstanceNames(z, L"", L"");
    EXPECT_THAT(all, testing::IsSupersetOf({L"ZChannel", L"ZLogical"}));
    EXPECT_GT(all.size(), 2u);
    EXPECT_THAT(session.getExperimentElementInstanceNames(z, L"", L"ZIZEdozu"), testing::Contains(L"ZChannel"));
    const auto calibration = session.getCalibrationInformation(z, L"");
    ASSERT_EQ(calibration.size(), 2u);
    EXPECT_EQ(calibration.at(L"Nanoprobe").calibrationDataSet, L"Cal2013");
    EXPECT_EQ(calibration.at(L"Spectrometer").parameterSetVariant, L"F");
}

}  // namespace
