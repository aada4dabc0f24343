#ifndef MAIN_PROCESSING_CURVEBRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_CURVEBRICKLETDATAPROCESSOR_H

#include "Main/Processing/BrickletDataProcessor.h"

namespace Main {

// Turns a one-dimensional bricklet into its forward curve (point list 0) and, for a "triangular" axis,
// its backward curve (point list 1), each point (index, -value).
class CurveBrickletDataProcessor : public BrickletDataProcessor {
public:
    explicit CurveBrickletDataProcessor(ProcessedBrickletData* data) : BrickletDataProcessor(data) { }

    void processData(const int32_t* values, int count) override;

    // Checks the descriptions of the bricklet (not necessarily this processor's own) and splits the
    // values into the two sweeps along its axis.
    void readCurveData(const int32_t* values, int count, const Store::BrickletDescriptor* bricklet,
                       std::vector<int32_t>& forward, std::vector<int32_t>& backward,
                       const Store::ChunkCCS::ChannelDescription*& channel);
    void splitSweeps(const int32_t* values, int count, const Store::ChunkCCS::AxisDescription& axis,
                     Store::ChunkCCS::ScanDescription scan, std::vector<int32_t>& forward,
                     std::vector<int32_t>& backward);
    // (x, y) becomes (x, a - y).
    static void mirrorPointList(QVector<QPointF>& points, double a);
    using BrickletDataProcessor::toPointList;
    static void toPointList(const std::vector<double>& values, QVector<QPointF>& points, double& minimum,
                            double& maximum);

private:
    [[noreturn]] void failFor(const Store::BrickletDescriptor* bricklet, const Base::String& text, int line) const;
};

}  // namespace Main

#endif
