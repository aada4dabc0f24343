#ifndef TESTS_SUPPORT_STOREBRICKLETFIXTURE_H
#define TESTS_SUPPORT_STOREBRICKLETFIXTURE_H

// The parts a result set wires a bricklet descriptor to, made from byte images: a Meta, an Experiment
// and a CCS chunk, and a bricklet chunk of a data file in a temporary folder.

#include "Support/StoreBrickletFiles.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkExperiment.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMeta.h"

#include <memory>
#include <string>
#include <vector>

namespace StoreChunks {

const int64_t channelDataId = 0x0000000500200049;

inline Fields metaBody(const std::u16string& accountName)
{
    Fields body;
    body.addString(u"Kestrelle Writer").addString(u"2.1.0").addInt32(ResultImage::newYear2012);
    body.addString(u"jdoe").addString(accountName).addInt32(0);
    return body;
}

inline Fields experimentBody(const std::u16string& experimentName)
{
    Fields body;
    body.addSignature().addString(experimentName).addString(u"1.2").addString(u"A scan").addString(u"stm.vexp");
    body.addString(u"Project").addString(u"7").addString(u"proj");
    return body;
}

// An image of channel Z: fast axis "Scan::X" (100 clocks, a table set 0..99 step 1 on itself) and slow
// axis "Scan::Y" (200 clocks, forward and back); channel 20, channel data of the bricklets' id.
inline CcsSpec imageCcs()
{
    CcsSpec spec;
    spec.rootAxisId = 11;
    CcsAxis x;
    x.id = 10;
    x.masterAxisId = 11;
    x.name = u"Scan::X";
    x.clocks = 100;
    x.tableSets = {CcsTableSet{10, {{0, 99, 1}}}};
    CcsAxis y;
    y.id = 11;
    y.masterAxisId = 0;
    y.name = u"Scan::Y";
    y.scanFunction = u"triangular";
    y.clocks = 200;
    spec.axes = {x, y};
    spec.channels = {CcsChannel{20, 10, u"Z"}};
    spec.channelData = {CcsChannelData{channelDataId, 20, u"Z.Forward", 2}};
    return spec;
}

// The chunks of one bricklet; the descriptor only borrows them.
struct BrickletParts {
    explicit BrickletParts(const CcsSpec& ccsSpec = imageCcs(), const std::string& dataFileName = "scan--5_3.Z_zelb",
                           const std::vector<BrickletSpec>& bricklets = {BrickletSpec()})
        : meta(readChunk<Store::DSPFInChunkMeta>("META", metaBody(u"DOM\\jdoe"))),
          experiment(readChunk<Store::DSPFInChunkExperiment>("EXPD", experimentBody(u"STM Topography"))),
          ccs(readChunk<Store::DSPFInChunkCCS>("CCSY", ccsBody(ccsSpec))), file(folder.file(dataFileName), bricklets)
    {
        for (size_t i = 0; i < file.size(); ++i) {
            file.chunk(i)->setChannelName(L"Z.Forward");
        }
    }

    Store::DSPFInChunkBricklet* bricklet(size_t index = 0) const { return file.chunk(index); }

    // A marker chunk kept alive with the parts.
    Store::DSPFInChunkMarker* marker(const std::u16string& text, int32_t timeStamp = ResultImage::newYear2012)
    {
        markers.push_back(readChunk<Store::DSPFInChunkMarker>("MARK", markerBody(text), timeStamp));
        return markers.back().get();
    }

    TemporaryFolder folder;
    std::unique_ptr<Store::DSPFInChunkMeta> meta;
    std::unique_ptr<Store::DSPFInChunkExperiment> experiment;
    std::unique_ptr<Store::DSPFInChunkCCS> ccs;
    BrickletFile file;
    std::vector<std::unique_ptr<Store::DSPFInChunkMarker>> markers;
};

}  // namespace StoreChunks

#endif
