#ifndef TESTS_SUPPORT_FAKESESSION_H
#define TESTS_SUPPORT_FAKESESSION_H

// A session for the plug-in library's tests: it answers the bricklet operations that the library
// asks from tables the test fills, and notes every call by name ("getType", ...), so that a test can
// check what was asked and in which order. Neighbour and map lookups are O(1).
//
// Its handles are empty store descriptors, so that the session's non-virtual operations, which read
// the store directly, answer their empty value for them (no multipoint marker, no data capacity, no
// transfer function) unless a test gives a bricklet a transfer function, a data capacity or a time
// stamp: then its descriptor is wired to a channel description and a bricklet chunk that hold them.
//
// It walks the selected bricklets in the order they were added, keeps the messages and progress
// values it is given, and lends raw contents per handle: a load without its unload, or an unload
// without a load, fails the running test.

#include "Foundation/Session/Session.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

// Benchmarks, which have no test to fail, stop at a fault instead.
#ifdef FAKE_SESSION_WITHOUT_GTEST
#include <cstdlib>
#include <iostream>
#define FAKE_SESSION_FAULT(text) (std::cerr << text << "\n", std::abort())
#else
#include <gtest/gtest.h>
#define FAKE_SESSION_FAULT(text) ADD_FAILURE() << text
#endif

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class FakeSession : public Kestrelle::Session {
public:
    struct Bricklet {
        BrickletTypeCode type = BTC_Unset;
        int runCycle = 0;
        int scanCycle = 0;
        int dimensions = 1;
        std::wstring channel;
        std::wstring channelGroup;
        std::wstring channelUnit;
        std::wstring file = L"/data/Sample_0001.zelb";
        std::wstring dataFile;
        bool selected = true;
        void* predecessor = nullptr;
        void* successor = nullptr;
        SpatialInfo spatial;
        // Element type -> instance names, in the session's order.
        std::map<std::wstring, std::vector<std::wstring>> instances;
        // (instance, parameter) -> value.
        std::map<std::pair<std::wstring, std::wstring>, std::wstring> deployment;
        std::map<std::pair<std::wstring, std::wstring>, Parameter> parameters;
        std::wstring triggerAxis;
        std::map<std::wstring, AxisDescriptor> axes;
        std::map<std::wstring, std::map<std::wstring, Parameter>> axisParameters;
        std::map<std::wstring, std::map<std::wstring, std::vector<IntervalDescriptor>>> tableSets;
        std::vector<int> contents;
        std::wstring creationComment;
        std::vector<std::wstring> dataComments;
        BrickletMetaData metaData;
        ExperimentInfo experiment;
        tm creationTime{};
        // Answered by the session's non-virtual getTransferFunctionDetails and
        // getBrickletDataItemCapacity; read when the bricklet is added (or by setStoreAnswers).
        std::wstring transferFunction;
        std::map<std::wstring, double> transferParameters;
        int capacity = -1;  // -1: none (the session answers 0)
        // Answered by the session's non-virtual getUTCCreationTimestamp; 0: none.
        int64_t timeStamp = 0;
    };

    FakeSession() = default;
    FakeSession(const FakeSession&) = delete;
    FakeSession& operator=(const FakeSession&) = delete;
    ~FakeSession() override
    {
        for (const auto& loads : m_loads) {
            if (loads.second != 0) {
                FAKE_SESSION_FAULT("a load of a bricklet's contents without an unload");
            }
        }
    }

    // The selection handle that the tests pass: neighbours outside the selection answer null with it.
    void* selection() { return &m_selectionTag; }

    void* add(Bricklet bricklet)
    {
        m_handles.push_back(std::make_unique<Store::BrickletDescriptor>());
        void* handle = m_handles.back().get();
        m_bricklets.emplace(handle, std::move(bricklet));
        setStoreAnswers(handle);
        return handle;
    }

    // Wires the bricklet's descriptor to chunks that hold its transfer function, data capacity and time
    // stamp, so that the session's non-virtual operations answer them; call again after changing one.
    void setStoreAnswers(void* handle)
    {
        const Bricklet& entry = at(handle);
        auto* descriptor = static_cast<Store::BrickletDescriptor*>(handle);
        if (entry.transferFunction.empty() && entry.capacity < 0 && entry.timeStamp == 0) {
            if (m_storeChunks.count(handle) == 0) {
                return;
            }
            descriptor->setChunkCCS(nullptr);
            descriptor->setChunkBricklet(nullptr);
            return;
        }
        auto& chunks = m_storeChunks[handle];
        chunks.channels = std::make_unique<ChannelChunk>();
        chunks.channels->channel.m_channelID = 1;
        chunks.channels->channel.m_transferFunctionName = Base::String(entry.transferFunction);
        for (const auto& parameter : entry.transferParameters) {
            chunks.channels->channel.m_transferFunctionParameters[Base::String(parameter.first)] = parameter.second;
        }
        chunks.channels->data.m_channelDataID = 2;
        chunks.channels->data.m_masterChannelID = 1;
        chunks.bricklet = std::make_unique<BrickletChunk>();
        chunks.bricklet->capacity = entry.capacity < 0 ? 0 : entry.capacity;
        if (entry.timeStamp != 0) {
            chunks.bricklet->setHeaderInformation(entry.timeStamp, Store::ChunkCreationCause::cause_Mandatory);
        }
        descriptor->setChunkCCS(chunks.channels.get());
        descriptor->setChunkBricklet(chunks.bricklet.get());
    }

    Bricklet& at(void* handle) { return m_bricklets.at(handle); }

    // Makes the second bricklet the successor of the first.
    void link(void* first, void* second)
    {
        at(first).successor = second;
        at(second).predecessor = first;
    }

    // The axis chain from the trigger axis toward the root, with the points of each axis.
    static std::map<std::wstring, AxisDescriptor> axisChain(const std::vector<std::pair<std::wstring, int>>& axes)
    {
        std::map<std::wstring, AxisDescriptor> chain;
        for (size_t i = 0; i < axes.size(); ++i) {
            AxisDescriptor descriptor;
            descriptor.valueCount = axes[i].second;
            descriptor.triggerAxisName = i + 1 < axes.size() ? axes[i + 1].first : std::wstring();
            chain[axes[i].first] = descriptor;
        }
        return chain;
    }

    // Calls noted since the last clear, by operation name.
    const std::vector<std::string>& getCalls() const { return m_calls; }
    size_t getCallCount() const { return m_callCount; }
    void clearCalls()
    {
        m_calls.clear();
        m_callCount = 0;
    }
    // Without names only the count is kept (for benchmarks).
    void setRecording(bool recording) { m_recording = recording; }

    // Messages and progress values the plug-in library gave, in order.
    const std::vector<std::wstring>& getRecordedMessages() const { return m_messages; }
    const std::vector<int>& getProgress() const { return m_progress; }
    // Enumeration contexts handed out and not yet closed.
    int getOpenContextCount() const { return m_openContexts; }
    // Every bricklet added counts, as the session counts all loaded bricklets; a test may answer another count.
    void setBrickletCount(int count) { m_brickletCount = count; }

    void addMessage(std::wstring message) override { m_messages.push_back(std::move(message)); }
    std::vector<std::wstring> getMessages() const override { return m_messages; }
    void clearMessages() override { m_messages.clear(); }
    void showWorkInProgress(int percentage) override { m_progress.push_back(percentage); }

    int getBrickletCount() override
    {
        find("getBrickletCount", nullptr);
        return m_brickletCount >= 0 ? m_brickletCount : static_cast<int>(m_handles.size());
    }
    void* getNextBricklet(void** context, void* selection) override
    {
        find("getNextBricklet", nullptr);
        if (*context == nullptr) {
            m_positions.push_back(std::make_unique<size_t>(0));
            *context = m_positions.back().get();
            ++m_openContexts;
        }
        size_t& position = *static_cast<size_t*>(*context);
        for (; position < m_handles.size(); ++position) {
            void* handle = m_handles[position].get();
            if (selection == nullptr || m_bricklets.at(handle).selected) {
                ++position;
                return handle;
            }
        }
        releaseBrickletContext(context);
        return nullptr;
    }
    void releaseBrickletContext(void** context) override
    {
        if (*context != nullptr) {
            --m_openContexts;
            *context = nullptr;
        }
    }
    void loadBrickletContents(void* bricklet, const int** data, int* count) override
    {
        Bricklet& entry = m_bricklets.at(bricklet);
        ++m_loads[bricklet];
        *data = entry.contents.empty() ? nullptr : entry.contents.data();
        *count = static_cast<int>(entry.contents.size());
    }
    void unloadBrickletContents(void* bricklet) override
    {
        int& loads = m_loads[bricklet];
        if (loads == 0) {
            FAKE_SESSION_FAULT("an unload of a bricklet's contents that are not loaded");
            return;
        }
        --loads;
    }
    std::map<std::wstring, std::vector<IntervalDescriptor>> getAxisTableSets(void* bricklet,
                                                                             std::wstring axisName) override
    {
        const Bricklet& entry = find("getAxisTableSets", bricklet);
        const auto sets = entry.tableSets.find(axisName);
        return sets == entry.tableSets.end() ? std::map<std::wstring, std::vector<IntervalDescriptor>>() : sets->second;
    }
    std::wstring getCreationComment(void* bricklet) override
    {
        return find("getCreationComment", bricklet).creationComment;
    }
    std::vector<std::wstring> getDataComments(void* bricklet) override
    {
        return find("getDataComments", bricklet).dataComments;
    }

    BrickletMetaData getMetaData(void* bricklet) override { return find("getMetaData", bricklet).metaData; }
    ExperimentInfo getExperimentInfo(void* bricklet) override { return find("getExperimentInfo", bricklet).experiment; }
    tm getCreationTimestamp(void* bricklet) override { return find("getCreationTimestamp", bricklet).creationTime; }

    BrickletTypeCode getType(void* bricklet) override { return find("getType", bricklet).type; }
    std::wstring getParentResultFileSpec(void* bricklet) override
    {
        return find("getParentResultFileSpec", bricklet).file;
    }
    std::wstring getResultDataFileSpec(void* bricklet) override
    {
        const Bricklet& entry = find("getResultDataFileSpec", bricklet);
        return entry.dataFile.empty() ? entry.file : entry.dataFile;
    }
    SpatialInfo getSpatialInfo(void* bricklet) override { return find("getSpatialInfo", bricklet).spatial; }
    int getDimensionCount(void* bricklet) override { return find("getDimensionCount", bricklet).dimensions; }
    int getRunCycleCount(void* bricklet) override { return find("getRunCycleCount", bricklet).runCycle; }
    int getScanCycleCount(void* bricklet) override { return find("getScanCycleCount", bricklet).scanCycle; }
    std::wstring getChannelName(void* bricklet) override { return find("getChannelName", bricklet).channel; }
    std::wstring getChannelGroupName(void* bricklet) override
    {
        return find("getChannelGroupName", bricklet).channelGroup;
    }
    std::wstring getChannelUnit(void* bricklet) override { return find("getChannelUnit", bricklet).channelUnit; }
    std::wstring getTriggerAxisName(void* bricklet) override
    {
        return find("getTriggerAxisName", bricklet).triggerAxis;
    }
    AxisDescriptor getAxisDescriptor(void* bricklet, std::wstring axisName) override
    {
        const Bricklet& entry = find("getAxisDescriptor", bricklet);
        const auto axis = entry.axes.find(axisName);
        return axis == entry.axes.end() ? AxisDescriptor() : axis->second;
    }
    std::map<std::wstring, Parameter> getAxisParameters(void* bricklet, std::wstring axisName) override
    {
        const Bricklet& entry = find("getAxisParameters", bricklet);
        const auto axis = entry.axisParameters.find(axisName);
        return axis == entry.axisParameters.end() ? std::map<std::wstring, Parameter>() : axis->second;
    }
    std::vector<std::wstring> getExperimentElementInstanceNames(void* bricklet, std::wstring elementType,
                                                                std::wstring) override
    {
        const Bricklet& entry = find("getExperimentElementInstanceNames", bricklet);
        const auto names = entry.instances.find(elementType);
        return names == entry.instances.end() ? std::vector<std::wstring>() : names->second;
    }
    Parameter getExperimentElementParameter(void* bricklet, std::wstring instanceName,
                                            std::wstring parameterName) override
    {
        const Bricklet& entry = find("getExperimentElementParameter", bricklet);
        const auto parameter = entry.parameters.find({instanceName, parameterName});
        return parameter == entry.parameters.end() ? Parameter() : parameter->second;
    }
    // The parameters of an instance: the entries of `parameters` under its name.
    std::map<std::wstring, Parameter> getExperimentElementParameters(void* bricklet, std::wstring instanceName) override
    {
        const Bricklet& entry = find("getExperimentElementParameters", bricklet);
        std::map<std::wstring, Parameter> result;
        for (auto parameter = entry.parameters.lower_bound({instanceName, std::wstring()});
             parameter != entry.parameters.end() && parameter->first.first == instanceName; ++parameter) {
            result.emplace(parameter->first.second, parameter->second);
        }
        return result;
    }
    std::wstring getExperimentElementDeploymentParameter(void* bricklet, std::wstring instanceName,
                                                         std::wstring parameterName) override
    {
        const Bricklet& entry = find("getExperimentElementDeploymentParameter", bricklet);
        const auto value = entry.deployment.find({instanceName, parameterName});
        return value == entry.deployment.end() ? std::wstring() : value->second;
    }
    void* getPredecessorBricklet(void* bricklet, void* selection) override
    {
        return neighbour(
            find(selection == nullptr ? "getPredecessorBricklet" : "getPredecessorBricklet selection", bricklet)
                .predecessor,
            selection);
    }
    void* getSuccessorBricklet(void* bricklet, void* selection) override
    {
        return neighbour(
            find(selection == nullptr ? "getSuccessorBricklet" : "getSuccessorBricklet selection", bricklet).successor,
            selection);
    }

private:
    // A channel description with its channel data, as a CCS chunk answers them.
    class ChannelChunk : public Store::DSPFInChunkCCS {
    public:
        const ChannelDescription* getChannelDescription(int64_t id) const override
        {
            return id == channel.m_channelID ? &channel : nullptr;
        }
        const ChannelDataDescription* getChannelDataDescription(int64_t id) const override
        {
            return id == data.m_channelDataID ? &data : nullptr;
        }
        ChannelDescription channel;
        ChannelDataDescription data;
    };
    // A bricklet chunk of that channel data, with its capacity.
    class BrickletChunk : public Store::DSPFInChunkBricklet {
    public:
        int64_t getChannelDataID() const override { return 2; }
        int getMaxNumberOfData() const override { return capacity; }
        int capacity = 0;
    };
    struct StoreChunks {
        std::unique_ptr<ChannelChunk> channels;
        std::unique_ptr<BrickletChunk> bricklet;
    };

    const Bricklet& find(const char* call, void* bricklet)
    {
        ++m_callCount;
        if (m_recording) {
            m_calls.emplace_back(call);
        }
        const auto entry = m_bricklets.find(bricklet);
        return entry == m_bricklets.end() ? m_unknown : entry->second;
    }

    void* neighbour(void* next, void* selection) const
    {
        if (next == nullptr || selection == nullptr) {
            return next;
        }
        const auto entry = m_bricklets.find(next);
        return entry != m_bricklets.end() && entry->second.selected ? next : nullptr;
    }

    // Before the handles: a descriptor goes first, while the chunks it points to are still there.
    std::unordered_map<void*, StoreChunks> m_storeChunks;
    std::vector<std::unique_ptr<Store::BrickletDescriptor>> m_handles;
    std::unordered_map<void*, Bricklet> m_bricklets;
    const Bricklet m_unknown{};
    std::vector<std::string> m_calls;
    size_t m_callCount = 0;
    bool m_recording = true;
    char m_selectionTag = 0;
    std::vector<std::wstring> m_messages;
    std::vector<int> m_progress;
    std::vector<std::unique_ptr<size_t>> m_positions;
    int m_openContexts = 0;
    int m_brickletCount = -1;
    std::unordered_map<void*, int> m_loads;
};

#endif
