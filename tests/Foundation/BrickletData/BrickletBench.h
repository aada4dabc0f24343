#ifndef TESTS_FOUNDATION_BRICKLETDATA_BRICKLETBENCH_H
#define TESTS_FOUNDATION_BRICKLETDATA_BRICKLETBENCH_H

// One bricklet of the result store, wired as a result set wires it: meta, experiment and CCS chunks
// and a bricklet chunk of a data file, each read back from the bytes their layouts write, plus the
// markers, structure and parameters a test gives it. The handle is what the session hands out.

#include "Support/ChunkBodyTestSupport.h"
#include "Support/StoreBrickletFixture.h"

#include "Store/Kestrelle/DataReader/BrickletReaderAccessor.h"
#include "Store/Kestrelle/DataReader/DSPFBrickletReader.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Writing/ExperimentElementInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace BrickletBench {

const int64_t channelDataId = 0x0000000500200049;
const int64_t otherChannelDataId = 0x0000000600200049;

// A channel "Z" (id 20) along "Scan::X" (id 10), whose master is "Scan::Y" (id 11, the root).
inline Store::CCSBody imageCcs()
{
    Store::CCSBody body;
    body.rootAxisID = 11;
    Store::ChunkCCS::AxisDescription x;
    x.m_axisID = 10;
    x.m_masterAxisID = 11;
    x.m_name = L"Scan::X";
    x.m_scanFunctionTypeName = L"linear";
    x.m_numberOfClocks = 100;
    x.m_numberOfIterations = 1;
    x.m_tableSets = {Store::ChunkCCS::TableSet{10, {Store::ChunkCCS::Triplet{0, 99, 1}}}};
    Store::ChunkCCS::AxisDescription y;
    y.m_axisID = 11;
    y.m_masterAxisID = 0;
    y.m_name = L"Scan::Y";
    y.m_scanFunctionTypeName = L"triangular";
    y.m_numberOfClocks = 200;
    y.m_numberOfIterations = 1;
    body.axes = {x, y};
    Store::ChunkCCS::ChannelDescription z;
    z.m_channelID = 20;
    z.m_masterAxisID = 10;
    z.m_name = L"Z";
    z.m_unitName = L"m";
    z.m_transferFunctionName = L"TFF_Linear1D";
    z.m_transferFunctionParameters = {{L"Offset", 100.0}, {L"Factor", 2.0}};
    Store::ChunkCCS::ChannelDescription i;
    i.m_channelID = 21;
    i.m_masterAxisID = 10;
    i.m_name = L"I";
    i.m_unitName = L"A";
    body.channels = {z, i};
    body.channelData = {Store::ChunkCCS::ChannelDataDescription{channelDataId, 20, L"Z.Forward", 2, 4},
                        Store::ChunkCCS::ChannelDataDescription{otherChannelDataId, 21, L"I.Forward", 2, 4}};
    Store::ChunkCCS::ScanDescription scanX;
    scanX.m_axisID = 10;
    scanX.m_unit = L"m";
    scanX.m_values = Store::ChunkCCS::ValueList{0, 2, 0.0, 1e-9, 100, false};
    scanX.m_channelIDs = {20};
    body.scans = {scanX};
    return body;
}

struct BrickletData {
    std::wstring itemCode = L"SI32";
    std::vector<int32_t> items = {5, -3, 7, 0};
    int32_t capacity = -1;  // -1: as many as there are items
    int32_t timeStamp = ResultImage::newYear2012;
    int64_t dataId = channelDataId;
};

// Lets a test build the axis parameters as the result set does.
class Descriptor : public Store::BrickletDescriptor {
public:
    using Store::BrickletDescriptor::setAxisParameters;
};

class Bench {
public:
    explicit Bench(const Store::CCSBody& ccsBody = imageCcs(), const BrickletData& data = BrickletData())
        : meta(StoreChunks::readChunk<Store::DSPFInChunkMeta>("META", StoreChunks::metaBody(u"DOM\\jdoe"))),
          experiment(StoreChunks::readChunk<Store::DSPFInChunkExperiment>(
              "EXPD", StoreChunks::experimentBody(u"STM Topography"))),
          ccs(StoreChunks::readChunk<Store::DSPFInChunkCCS>(
              "CCSY", ResultImage::Fields().addBytes(BodyTest::encode<Store::CCSBodyLayout>(ccsBody)))),
          dataPath(folder.file("scan--5_3.Z_zelb"))
    {
        Store::BrickletBody body;
        body.hasDescription = true;
        body.channelDataID = data.dataId;
        body.sequenceNumber = 12;
        body.startIndex = 0;
        body.numberOfData = static_cast<int32_t>(data.items.size());
        body.maxNumberOfData = data.capacity < 0 ? body.numberOfData : data.capacity;
        body.itemCode = data.itemCode;
        body.itemSize = 4;
        body.hasDataPart = true;
        body.hasData = true;
        body.data = data.items;
        ResultImage::ResultFile image;
        image.addChunk(ResultImage::fourLetters("BKLT"),
                       ResultImage::Fields().addBytes(BodyTest::encode<Store::BrickletBodyLayout>(body)),
                       data.timeStamp);
        image.writeTo(dataPath);
        chunk = StoreChunks::readChunkAt<Store::DSPFInChunkBricklet>(dataPath, image.getChunks().at(0).offset);
        // As the result set names it: after the channel of its channel data.
        chunk->setChannelName(L"Z");
        descriptor.setChunkMeta(meta.get());
        descriptor.setChunkExperiment(experiment.get());
        descriptor.setChunkCCS(ccs.get());
        descriptor.setChunkBricklet(chunk.get());
        descriptor.setExpStructureSnapshot(&structure);
        descriptor.setExpElParameters(&elementParameters);
        Store::BrickletReaderAccessor::setBrickletReader(&reader);
    }

    ~Bench()
    {
        reader.stopReading();
        Store::BrickletReaderAccessor::setBrickletReader(nullptr);
    }

    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void* handle() { return &descriptor; }

    // A marker chunk kept with the bench.
    Store::DSPFInChunkMarker* marker(const std::u16string& text)
    {
        markers.push_back(StoreChunks::readChunk<Store::DSPFInChunkMarker>("MARK", StoreChunks::markerBody(text)));
        return markers.back().get();
    }

    // Axis parameters as a recording's axis meta information gives them.
    void setAxisParameters(const Store::ExpParameters& parameters)
    {
        ccs->setExperimentParameters(&parameters);
        descriptor.setAxisParameters();
    }

    Store::ExperimentElementInstance* addInstance(const std::wstring& name, const std::wstring& type,
                                                  const std::wstring& catalogue)
    {
        return structure.addNewExperimentElementInstance(name, type, catalogue);
    }

    TemporaryFolder folder;
    std::unique_ptr<Store::DSPFInChunkMeta> meta;
    std::unique_ptr<Store::DSPFInChunkExperiment> experiment;
    std::unique_ptr<Store::DSPFInChunkCCS> ccs;
    std::string dataPath;
    std::unique_ptr<Store::DSPFInChunkBricklet> chunk;
    std::vector<std::unique_ptr<Store::DSPFInChunkMarker>> markers;
    Store::ExperimentStructureImpl structure;
    Store::ExpParameters elementParameters;
    Store::DSPFBrickletReader reader;
    // Last: it goes first, while what it points to is still there.
    Descriptor descriptor;
};

}  // namespace BrickletBench

#endif
