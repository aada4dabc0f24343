#ifndef MAIN_PROCESSING_SIGNALOVERTIMEBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_SIGNALOVERTIMEBRICKLETDATAPROCESSOR_H

#include "Main/Processing/CurveBrickletDataProcessor.h"

namespace Main {

// A signal recorded over time in pieces: the forward curves of every bricklet of the bricklet list,
// one after another, as point list 2. Its previewer makes it, never the factory.
class SignalOverTimeBrickletDataProcessor : public CurveBrickletDataProcessor {
public:
    explicit SignalOverTimeBrickletDataProcessor(ProcessedBrickletData* data) : CurveBrickletDataProcessor(data) { }

    // Point list 2 is replaced only once every bricklet was read; variant = the own bricklet's
    // position in the list.
    void processData(const int32_t* values, int count) override;
    // Continues point list 2 with that bricklet's forward curve.
    void appendBricklet(Store::BrickletDescriptor* bricklet);
};

// A phase/amplitude pair: the own forward curve (point list 0 of an earlier curve run) and the
// partner's, side by side in point lists 2 and 3 as the bricklet's view orders them.
class PhaseAmplitudeBrickletDataProcessor : public CurveBrickletDataProcessor {
public:
    explicit PhaseAmplitudeBrickletDataProcessor(ProcessedBrickletData* data) : CurveBrickletDataProcessor(data) { }

    // variant 1: the own curve in point list 2; 2: in point list 3.
    void processData(const int32_t* values, int count) override;
};

}  // namespace Main

#endif
