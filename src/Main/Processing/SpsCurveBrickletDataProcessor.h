#ifndef MAIN_PROCESSING_SPSCURVEBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_SPSCURVEBRICKLETDATAPROCESSOR_H

#include "Main/Processing/CurveBrickletDataProcessor.h"

namespace Main {

// Shows the spectroscopy curves of the processed data's bricklet list as one averaged curve (forward
// sweeps in point list 0, backward sweeps in point list 1); every curve is split with this
// processor's own bricklet's layout. The spectroscopy previewer makes it, never the factory.
class SpsCurveBrickletDataProcessor : public CurveBrickletDataProcessor {
public:
    explicit SpsCurveBrickletDataProcessor(ProcessedBrickletData* data) : CurveBrickletDataProcessor(data) { }

    // Each position is the mean of the curves that measured it; a position no curve measured takes
    // the mean of all curves' filled values. variant = the number of curves.
    void processData(const int32_t* values, int count) override;
    // Folds one more bricklet (already in the bricklet list) into the average held in point lists 0
    // and 1; where the new curve has no values the old average stays.
    void addToAverage(Store::BrickletDescriptor* bricklet);
};

}  // namespace Main

#endif
