#ifndef PLUGINUTILITIES_BRICKLETDATAPROCESSOR_H
#define PLUGINUTILITIES_BRICKLETDATAPROCESSOR_H

#include "PlugIns/Utilities/Processors/DirectionImageSet.h"
#include "PlugIns/Utilities/Processors/ProcessedBrickletData.h"

#include "Foundation/Session/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace PlugIn {

// What every bricklet data processor offers, in this order.
class ProcDataInterface {
public:
    // Turns width x height values into colour indices (rows padded to multiples of 4 bytes with 255);
    // the no-data marker gets index 0, every other value 1 or more. Empty values leave image alone.
    virtual void createImageData(int32_t width, int32_t height, const std::vector<int32_t>& values,
                                 std::vector<uint8_t>& image, bool incomplete) = 0;
    virtual ~ProcDataInterface() = default;
    // Fills the processor's record from the bricklet's raw values (as doubles).
    virtual void processData(const std::vector<double>& data) = 0;
};

// The frame of the plug-in library's bricklet data processors. Made with the create-delegate flag, it
// picks the processor for the bricklet's kind (image, volume data, curve) and runs it; the concrete
// processors are made with the flag clear and run themselves. Throws nothing out of
// processBrickletData: a failure costs the bricklet's record what was not filled yet, with one
// error-log entry. Used on the exporter thread of one export; no locks.
class BrickletDataProcessor : public ProcDataInterface {
public:
    BrickletDataProcessor(Kestrelle::Session* session, ProcessedBrickletData* record, bool createDelegate);
    ~BrickletDataProcessor() override;

    BrickletDataProcessor(const BrickletDataProcessor&) = delete;
    BrickletDataProcessor& operator=(const BrickletDataProcessor&) = delete;

    ProcessedBrickletData* processBrickletData(const std::vector<double>& data);

    void createImageData(int32_t width, int32_t height, const std::vector<int32_t>& values, std::vector<uint8_t>& image,
                         bool incomplete) override;
    void processData(const std::vector<double>& data) override;

    // The processor that processBrickletData runs: null when the bricklet's kind has none.
    BrickletDataProcessor* getDelegate() const { return _delegate; }

protected:
    // The axes from the trigger axis toward the root, with their names; throws (after its error-log
    // entry) "Invalid dimension." when there are not exactly `expected` of them.
    std::vector<Kestrelle::Session::AxisDescriptor> readAxisChain(size_t expected, const char* sourceName,
                                                                  std::vector<std::wstring>* names = nullptr);

    // Copies the raw values of one scan direction into its image (p x n cells, missing ones holding
    // the marker; raw values equal to the marker are stored as marker + 1) and records its region of
    // complete lines. step: the raw index advance per image cell.
    void extractDirectionImage(DirectionImageSet& set, std::vector<int32_t>& image, int32_t direction, int32_t step);

    // Point i is (i, -values[i]); the negated values widen minimum and maximum.
    static void makeCurvePoints(const std::vector<int32_t>& values, QVector<QPointF>& points, int32_t& minimum,
                                int32_t& maximum);

    // The physical value of a raw value through the bricklet's transfer function.
    double applyTransferFunction(double value);

    // Throws when a result of `cells` values would exceed what the bricklet can hold (its data
    // capacity, or the number of values at hand when that is larger): sizes come from result files.
    void checkSize(int64_t cells, size_t valueCount) const;

    Kestrelle::Session* getSession() const { return _session; }
    ProcessedBrickletData* getRecord() const { return _record; }
    void* getBricklet() const { return _bricklet; }

private:
    void* _bricklet;
    ProcessedBrickletData* _record;
    bool _createDelegate;
    Kestrelle::Session* _session;
    BrickletDataProcessor* _delegate = nullptr;
};

// Shared by the processors.
namespace Processing {
// -value, with -(-2147483648) giving 2147483647.
int32_t negate(int32_t value);
// A double truncated toward zero, saturated at the int range; NaN gives the no-data marker.
int32_t truncateToInt(double value);
// floor of the value limited to -2147483647 ... 2147483647; NaN gives 0. Inline, without the
// library's floor: the levelling calls it for every point of an image.
inline int32_t floorClamped(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double limited = std::min(std::max(value, -2147483647.0), 2147483647.0);
    // Within the int range, truncation and a step down for negative fractions give the floor.
    const int32_t truncated = static_cast<int32_t>(limited);
    return static_cast<double>(truncated) > limited ? truncated - 1 : truncated;
}
// a x b, saturated at the largest int64 (both not negative).
int64_t multiplySaturated(int64_t a, int64_t b);
}  // namespace Processing

}  // namespace PlugIn

#endif
