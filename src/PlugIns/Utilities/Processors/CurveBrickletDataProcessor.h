#ifndef PLUGINUTILITIES_CURVEBRICKLETDATAPROCESSOR_H
#define PLUGINUTILITIES_CURVEBRICKLETDATAPROCESSOR_H

#include "PlugIns/Utilities/Processors/BrickletDataProcessor.h"

namespace PlugIn {

// One-axis bricklets: a forward curve and, for a mirrored axis, a backward curve, both in ascending
// axis order, mirrored when the transfer function decreases.
class CurveBrickletDataProcessor : public BrickletDataProcessor {
public:
    CurveBrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record);

    void processData(const std::vector<double>& data) override;

    // Splits the values of a (possibly mirrored) axis into the two curves; cells without a value stay 0.
    void splitForwardBackward(const std::vector<int32_t>& values, size_t count,
                              const Kestrelle::Session::AxisDescriptor& axis, std::vector<int32_t>& forward,
                              std::vector<int32_t>& backward);
};

}  // namespace PlugIn

#endif
