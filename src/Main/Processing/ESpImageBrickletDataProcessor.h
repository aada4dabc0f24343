#ifndef MAIN_PROCESSING_ESPIMAGEBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPIMAGEBRICKLETDATAPROCESSOR_H

#include "Main/Processing/ImageBrickletDataProcessor.h"

namespace Main {

// The processor of two-dimensional images of the spectrometer ("2D ESp"): the image processor with
// a single forward image whose lines run downwards, whatever the axes' scan functions.
class ESpImageBrickletDataProcessor : public ImageBrickletDataProcessor {
public:
    explicit ESpImageBrickletDataProcessor(ProcessedBrickletData* data) : ImageBrickletDataProcessor(data) { }

    void setUpDirections(DirectionImageSet& set, const Store::ChunkCCS::AxisDescription& xAxis,
                         const Store::ChunkCCS::AxisDescription& yAxis) override;
};

}  // namespace Main

#endif
