#ifndef TESTS_SUPPORT_WRITTENBRICKLET_H
#define TESTS_SUPPORT_WRITTENBRICKLET_H

// One bricklet written through the project's result writer and loaded back through the result store,
// as the processors meet it: axes with clocks, scan function and scan values, a channel with unit and
// transfer function, table sets, element and axis parameter sets, and values (possibly fewer than the
// maximum). A test program that uses it links SampleDataChunks and Store_Kestrelle.

#include "Support/ReadChain.h"
#include "Support/TemporaryFolder.h"

#include "Base/Core/Exception.h"
#include "Base/Files/FileSpec.h"
#include "Base/Values/VString.h"
#include "Store/Chunkfile/Queue/ChunkManager.h"
#include "Store/Chunkfile/Queue/ChunkWriterManager.h"
#include "Store/Chunkfile/SampleData/SampleChunks.h"
#include "Store/Chunkfile/SampleData/SampleExperiment.h"
#include "Store/Chunkfile/Writing/ResultFileInformation.h"
#include "Store/Chunkfile/Writing/ResultWriter.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/DSPFResultChainReader.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace WrittenBricklets {

struct Axis {
    std::wstring name;
    int clocks = 1;
    std::wstring scanFunction = L"linear";
    // Physical start and step of the scan values (negative: a falling axis).
    double start = 0.0;
    double step = 1e-9;
    std::wstring unit = L"m";
    // Whether the CCS holds the axis's scan values.
    bool scanValues = true;
    // The table sets the axis carries, each with the position in Spec::axes of the axis it applies
    // to; none: one set over all clocks of the axis itself.
    std::vector<std::pair<int, std::vector<Store::ChunkCCS::Triplet>>> tableSets = {};
};

struct Parameter {
    std::wstring instance;
    std::wstring name;
    std::wstring unit;
    std::wstring value;
};

struct Spec {
    // The fastest axis first; each hangs from the next.
    std::vector<Axis> axes;
    std::wstring channel = L"Z";
    std::wstring unit = L"m";
    std::wstring transferFunction = L"TFF_Linear1D";
    std::map<std::wstring, double> transferParameters = {{L"Factor", 1.0}, {L"Offset", 0.0}};
    // Dimensions of the channel data; 0: one per axis.
    int dimensions = 0;
    std::vector<int32_t> values;
    // The bricklet's maximum data count; 0: the product of the axes' clocks.
    int maxCount = 0;
    // In a data file of its own, else inside the result file.
    bool dataFile = false;
    // Element parameters of the recording's experiment (instance "Regulator", type "Z_Regulator").
    std::vector<Parameter> elementParameters = {{L"Regulator", L"Setpoint", L"A", L"1e-9"}};
    // Further element instances of the experiment's structure: instance name, element type, catalogue.
    std::vector<std::vector<std::wstring>> elementInstances;
    // Axis parameters: one "name,value,unit,type" list per axis name.
    std::map<std::wstring, std::wstring> axisParameters;
    // The experiment's part of the result file's name, so that bricklets of several fixtures can be
    // told apart by their file names.
    std::wstring experimentName = L"Fixture";
};

// A 2D scanning-probe image: axes "X" (fast) and "Y", channel "Z" in metres.
inline Spec image(int xClocks, int yClocks, std::vector<int32_t> values, const std::wstring& xScanFunction = L"linear")
{
    Spec spec;
    spec.axes = {Axis{L"X", xClocks, xScanFunction}, Axis{L"Y", yClocks}};
    spec.values = std::move(values);
    spec.axisParameters = {{L"X", L"Offset,1e-6,m,Double"}};
    return spec;
}

// A curve along one axis "V" (volts) of channel "I".
inline Spec curve(int clocks, std::vector<int32_t> values, const std::wstring& scanFunction = L"linear",
                  double step = 0.01)
{
    Spec spec;
    spec.axes = {Axis{L"Spectroscopy::V", clocks, scanFunction, -1.0, step, L"V"}};
    spec.channel = L"I";
    spec.unit = L"A";
    spec.values = std::move(values);
    return spec;
}

// The experiment behind the recording: one regulator, no spectroscopy element (so that the store
// types bricklets by their dimensions alone).
class Experiment : public SampleData::InertExperiment {
public:
    explicit Experiment(const std::vector<Parameter>& parameters,
                        const std::vector<std::vector<std::wstring>>& instances = {})
        : m_structure(L"ProcessingStructure", L"1.0", L"Structure of a processing fixture")
    {
        m_structure.addNewExperimentElementInstance(L"Regulator", L"Z_Regulator", L"Regulators");
        for (const std::vector<std::wstring>& instance : instances) {
            m_structure.addNewExperimentElementInstance(instance.at(0), instance.at(1), instance.at(2));
        }
        for (const Parameter& parameter : parameters) {
            m_parameters.addParameter(parameter.instance, parameter.name, parameter.unit,
                                      std::make_unique<Base::VString>(parameter.value));
        }
    }

    void getExperimentInfo(Base::String& name, Base::String& version, Base::String& description, Base::String& fileName,
                           Base::String& experimentStructureURI, Base::String& viewSystemURI,
                           Base::String& experimentStateRepresentative) override
    {
        name = L"Processing";
        version = L"1.0";
        description = L"A processing fixture";
        fileName = L"Experiments/Processing.expd";
        experimentStructureURI = L"ProcessingStructure.exps";
        viewSystemURI = L"";
        experimentStateRepresentative = L"Processing";
    }
    std::vector<Store::ExperimentStructure*> getExperimentStructures() override { return {&m_structure}; }
    Store::ExperimentElementParameterSetter* getExperimentElementParameterSetter() override { return &m_parameters; }

private:
    SampleData::Structure m_structure;
    SampleData::ParameterStore m_parameters;
};

// The written files in a temporary folder and the result set read from them; the descriptor belongs
// to the result set.
class WrittenBricklet {
public:
    explicit WrittenBricklet(const Spec& spec) : m_experiment(spec.elementParameters, spec.elementInstances)
    {
        // Descriptors read their data through the process's bricklet reader, which the load manager
        // makes, as in the program.
        Store::LoadManager::getInstance().getBrickletReader();
        write(spec);
        read();
    }

    Store::BrickletDescriptor* descriptor() const { return m_bricklet; }
    Store::ExpResult& result() { return *m_result; }
    const std::string& firstFile() const { return m_firstFile; }
    std::string folderPath() const { return m_folder.path().string(); }
    // The data file of a bricklet written with `dataFile` (else the result file).
    std::string brickletFile() const { return m_bricklet->getFileSpec().getString(false); }

private:
    static int64_t nextWriterNumber()
    {
        static std::atomic<int64_t> number{0};
        return ++number;
    }

    template <typename Chunk> void handIn(Store::ResultWriter& writer, std::unique_ptr<Chunk> chunk)
    {
        chunk->setHeaderInformation(m_clock++, chunk->getChunkCreationCause());
        if (!writer.getChunkManager().addChunk(std::move(chunk), false)) {
            throw std::runtime_error("the fixture's result writer has stopped");
        }
    }

    void write(const Spec& spec)
    {
        Store::ResultFileInformation information(
            L"Proc", spec.experimentName, Base::String(m_folder.path().string(), false), L"", L"", L"", false, true,
            Store::ResultFileInformation::ProjectName, Store::ResultFileInformation::ExperimentName,
            Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent,
            Store::ResultFileInformation::NoComponent, Store::ResultFileInformation::NoComponent, 1 << 20,
            !spec.dataFile);
        Store::ResultWriter& writer = Store::ResultWriterManager::getInstance().createResultWriter(
            L"ProcessingFixture" + std::to_wstring(nextWriterNumber()), information, &m_experiment, &m_project,
            nullptr);
        writer.getChunkManager().addChannelToWhitelist(spec.channel, true);

        const int64_t channelId = 100;
        const int64_t channelDataId = 0x0000000700010001;
        auto ccs = std::make_unique<SampleData::CCS>();
        ccs->m_rootAxisId = 1;
        Store::ChunkCCS::AxisDescription root;
        root.m_axisID = 1;
        root.m_name = L"Root";
        root.m_scanFunctionTypeName = L"none";
        ccs->m_axes.push_back(root);
        int64_t master = 1;
        int64_t clocks = 1;
        // Slowest axis first, so that each axis hangs from the one written before it.
        std::vector<int64_t> ids(spec.axes.size());
        for (size_t a = spec.axes.size(); a-- > 0;) {
            const Axis& axis = spec.axes[a];
            ids[a] = 10 + static_cast<int64_t>(a);
            Store::ChunkCCS::AxisDescription description;
            description.m_axisID = ids[a];
            description.m_masterAxisID = master;
            description.m_name = axis.name;
            description.m_scanFunctionTypeName = axis.scanFunction;
            description.m_numberOfClocks = axis.clocks;
            description.m_numberOfIterations = 1;
            if (axis.tableSets.empty()) {
                Store::ChunkCCS::TableSet tableSet;
                tableSet.m_triggerAxisID = description.m_axisID;
                tableSet.m_triplets.push_back(Store::ChunkCCS::Triplet{0, axis.clocks - 1, 1});
                description.m_tableSets.push_back(tableSet);
            }
            for (const auto& set : axis.tableSets) {
                Store::ChunkCCS::TableSet tableSet;
                tableSet.m_triggerAxisID = 10 + set.first;
                tableSet.m_triplets = set.second;
                description.m_tableSets.push_back(tableSet);
            }
            ccs->m_axes.push_back(description);

            Store::ChunkCCS::ScanDescription scan;
            scan.m_axisID = description.m_axisID;
            scan.m_unit = axis.unit;
            scan.m_values.m_rawStart = 0;
            scan.m_values.m_rawStep = axis.step < 0 ? -1 : 1;
            scan.m_values.m_start = axis.start;
            scan.m_values.m_step = axis.step;
            scan.m_values.m_count = axis.clocks;
            scan.m_values.m_forwardAndBack = axis.scanFunction == L"triangular";
            scan.m_channelIDs.push_back(channelId);
            if (axis.scanValues) {
                ccs->m_scans.push_back(scan);
            }
            master = description.m_axisID;
            clocks *= axis.clocks;
        }
        Store::ChunkCCS::ChannelDescription channel;
        channel.m_channelID = channelId;
        channel.m_masterAxisID = spec.axes.empty() ? 1 : ids.front();
        channel.m_name = spec.channel;
        channel.m_filterFactor = 1;
        channel.m_unitName = spec.unit;
        channel.m_transferFunctionName = spec.transferFunction;
        for (const auto& parameter : spec.transferParameters) {
            channel.m_transferFunctionParameters[parameter.first] = parameter.second;
        }
        ccs->m_channels.push_back(channel);
        Store::ChunkCCS::ChannelDataDescription data;
        data.m_channelDataID = channelDataId;
        data.m_masterChannelID = channelId;
        data.m_name = spec.channel + L" data";
        data.m_dimensions = spec.dimensions > 0 ? spec.dimensions : static_cast<int>(spec.axes.size());
        data.m_itemLength = 4;
        ccs->m_channelData.push_back(data);
        handIn(writer, std::move(ccs));
        for (const auto& axisParameters : spec.axisParameters) {
            handIn(writer,
                   std::make_unique<SampleData::Marker>(L"ZELB$AXIS_META_INFORMATION-" + axisParameters.first + L";" +
                                                        axisParameters.second));
        }
        const int maxCount = spec.maxCount > 0 ? spec.maxCount : static_cast<int>(clocks);
        handIn(writer,
               std::make_unique<SampleData::Bricklet>(spec.channel, channelDataId, 1, 1, spec.values, maxCount, false));
        writer.finished();
        writer.wait();
        const bool completed = writer.runCompleted() && !writer.getChunkManager().hasFailed();
        const std::vector<Base::String> files = writer.getResultFileNames();
        Store::ResultWriterManager::getInstance().removeResultWriter(writer);
        if (!completed || files.empty()) {
            throw std::runtime_error("the fixture's result writer did not complete");
        }
        m_firstFile = files.front().getString(false);
    }

    // Reads the chain as a chain reader of the store does, on a pool thread, and waits for its end.
    void read()
    {
        m_result = readResultChain(m_firstFile);
        void* context = nullptr;
        if (!m_result->findFirstBricklet(&context, nullptr, &m_bricklet)) {
            m_result->findCloseBricklet(&context);
            std::string messages;
            for (const Base::String& message : m_result->getStatusMessages()) {
                messages += " / " + message.getString(false);
            }
            throw std::runtime_error("the fixture's bricklet was not loaded" + messages);
        }
        m_result->findCloseBricklet(&context);
    }

    TemporaryFolder m_folder;
    Experiment m_experiment;
    SampleData::Project m_project;
    int64_t m_clock = 1325376001;
    std::string m_firstFile;
    std::unique_ptr<Store::ExpResult> m_result;
    Store::BrickletDescriptor* m_bricklet = nullptr;
};

}  // namespace WrittenBricklets

#endif
