/*
 * Reduces a volume of spectra to at most four slice images and eight spectra. processData follows
 * the master axes from the channel to the spectroscopy, X and Y axes, and walkTableSets turns the
 * table sets into the grid sizes and direction bits that both fill methods work from. The size
 * check has to come before the fills, which allocate by those counts. The slice is taken at the
 * index set through setSpectroscopyIndex before the run, or at 0. Slices and spectra are turned
 * over separately: the slices through negated input, the spectra by mirroring their points.
 */
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"

#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <limits>

namespace Main {

namespace {

// The position in this array is the number of a direction throughout: direction d owns image d and
// the spectra 2d and 2d + 1. A new order here would need the same change in the target arrays of
// processData.
const int volumeDirectionCodes[4] = {DirectionImageSet::FwdUp, DirectionImageSet::BwdUp, DirectionImageSet::FwdDown,
                                     DirectionImageSet::BwdDown};

// The low two bits of a code stand for X and the next two for Y, matching the way walkTableSets
// packs the directions.
bool volumeHasCode(int32_t directions, int code)
{
    return DirectionImageSet::hasDirections(directions, code & 3, code & 12);
}

// Gives the part behind the last scope mark: "A::B::C" becomes "C", and a name without a mark is
// returned whole.
Base::String afterLastScope(const Base::String& name)
{
    const size_t scope = name.rfind(L"::");
    return scope == Base::String::npos ? name : Base::String(name.substr(scope + 2));
}

}  // namespace

VolumeCITSBrickletDataProcessor::VolumeCITSBrickletDataProcessor(ProcessedBrickletData* data)
    : BrickletDataProcessor(data)
{
}

bool VolumeCITSBrickletDataProcessor::evaluateTableSet(const Store::ChunkCCS::TableSet& tableSet,
                                                       const Store::ChunkCCS::AxisDescription& axis, int32_t& points,
                                                       int64_t& gridCount, int32_t& direction)
{
    if (tableSet.m_triggerAxisID != axis.m_axisID || tableSet.m_triplets.empty()) {
        return false;
    }
    const int64_t clocks = axis.m_numberOfClocks;
    int64_t grid = 0;
    int64_t smallestStart = std::numeric_limits<int64_t>::max();
    int64_t largestStop = std::numeric_limits<int64_t>::min();
    for (const Store::ChunkCCS::Triplet& interval : tableSet.m_triplets) {
        // The intervals come from the file: one the axis cannot hold makes the whole set not apply.
        if (interval.m_step == 0) {
            return false;
        }
        // Counts both ends of the interval: 1 to 9 in steps of 2 gives 8 / 2 + 1 = 5 grid points,
        // and a stop of 10 gives 5 as well, since the division drops the rest. The subtraction is
        // done in 64 bits because the difference of two 32-bit values may not fit into 32.
        const int64_t count = (static_cast<int64_t>(interval.m_stop) - interval.m_start) / interval.m_step + 1;
        if (count < 1 || count > clocks) {
            return false;
        }
        // Summed in a local variable, so that a later interval that does not fit can still reject
        // the set without having changed gridCount.
        grid += count;
        smallestStart = std::min<int64_t>(smallestStart, interval.m_start);
        largestStop = std::max<int64_t>(largestStop, interval.m_stop);
    }
    int32_t newDirection = 1;
    int64_t newPoints = clocks;
    // The clocks of a triangular axis cover the way there and the way back, so half of them are
    // points. With 200 clocks, an interval from 1 to 200 crosses the middle: direction 3, and its
    // 200 grid points are halved to 100 positions. An interval from 101 to 200 lies in the second
    // half and gives direction 2 with its 100 points unhalved.
    if (axis.m_scanFunctionTypeName == L"triangular") {
        const int64_t half = clocks / 2;
        if (largestStop > half && smallestStart < half) {
            newDirection = 3;
            grid /= 2;
        } else {
            newDirection = largestStop > half ? 2 : 1;
        }
        newPoints = half;
    }
    // The grid points add up over several table sets of one axis, while points and direction are
    // overwritten by each set that applies. This is why the caller collects the directions itself.
    gridCount += grid;
    points = static_cast<int32_t>(newPoints);
    direction = newDirection;
    return true;
}

bool VolumeCITSBrickletDataProcessor::evaluateTableSet(const Store::ChunkCCS::TableSet& tableSet,
                                                       const Store::ChunkCCS::AxisDescription& axis, int64_t& gridCount,
                                                       int32_t& direction)
{
    int32_t points = 0;
    return evaluateTableSet(tableSet, axis, points, gridCount, direction);
}

// Replaces each height y by sum - y. If sum is minimum + maximum of the points, the two ends
// change places and the range stays the same.
void VolumeCITSBrickletDataProcessor::mirrorPointList(QVector<QPointF>& points, double sum)
{
    for (QPointF& point : points) {
        point.setY(sum - point.y());
    }
}

VolumeCITSBrickletDataProcessor::Grid
VolumeCITSBrickletDataProcessor::walkTableSets(const Store::ChunkCCS::AxisDescription& spectroscopy,
                                               const Store::ChunkCCS::AxisDescription& x,
                                               const Store::ChunkCCS::AxisDescription& y) const
{
    // The counts start at 0 and grow with each table set that applies, and a set triggered by
    // another axis changes nothing.
    Grid grid;
    for (const Store::ChunkCCS::TableSet& tableSet : spectroscopy.m_tableSets) {
        int32_t direction = 0;
        if (evaluateTableSet(tableSet, x, grid.xPoints, grid.xGridCount, direction)) {
            grid.directions |= direction;
        }
        if (evaluateTableSet(tableSet, y, grid.yPoints, grid.yGridCount, direction)) {
            // The Y direction goes two bits higher so that both fit into one number: X both ways
            // (3) and Y forward (1) give 3 + 4 = 7.
            grid.directions |= direction << 2;
        }
    }
    return grid;
}

void VolumeCITSBrickletDataProcessor::fillSliceImages(const int32_t* values, int count, const Grid& grid,
                                                      int32_t spectrumPoints, std::vector<int32_t> (&images)[4])
{
    // An index outside the spectrum costs only the slices: the images stay empty and processData
    // skips their conversion, but the spectra are still produced.
    if (spectroscopyIndex < 0 || spectroscopyIndex >= spectrumPoints) {
        BASE_ERRLOG(L"Main", Base::Error,
                    locate(L"BrickletDataProcessor: Spectroscopy index " +
                               Base::String(std::to_wstring(spectroscopyIndex)) + L" outside the spectrum ",
                           __LINE__, __FILE__));
        return;
    }
    // The spectroscopy axis runs fastest, so moving the start to the index puts the wanted point
    // of the first spectrum at the front, and steps of spectrumPoints reach the same point of the
    // others. With 50 points and index 7 these are values 7, 57, 107 and so on. The limit to count
    // keeps the remaining length from becoming negative.
    const int32_t offset = std::min(spectroscopyIndex, count);
    DirectionImageSet set(values + offset, count - offset);
    set.getDirections() = grid.directions;
    set.getWidth() = static_cast<int32_t>(grid.xGridCount);
    set.getHeight() = static_cast<int32_t>(grid.yGridCount);
    for (int d = 0; d < 4; ++d) {
        if (volumeHasCode(grid.directions, volumeDirectionCodes[d])) {
            // The caller's volume check has already held this product against the data limit.
            images[d].assign(static_cast<size_t>(grid.xGridCount * grid.yGridCount), 0);
            fillDirectionImage(set, images[d], volumeDirectionCodes[d], spectrumPoints);
        }
    }
}

void VolumeCITSBrickletDataProcessor::fillSpectra(const int32_t* values, int count, const Grid& grid,
                                                  const Store::ChunkCCS::AxisDescription& spectroscopy, bool rising,
                                                  std::vector<int32_t> (&lists)[8])
{
    DirectionImageSet set(values, count);
    set.getDirections() = grid.directions;
    set.getWidth() = static_cast<int32_t>(grid.xGridCount);
    set.getHeight() = static_cast<int32_t>(grid.yGridCount);
    const bool triangular = spectroscopy.m_scanFunctionTypeName == L"triangular";
    const int32_t fullPoints = spectroscopy.m_numberOfClocks;
    // A triangular spectrum holds two sweeps: with 100 clocks each has 50 points, while the
    // distance from one spectrum to the next remains 100.
    const int32_t length = triangular ? fullPoints / 2 : fullPoints;
    for (int d = 0; d < 4; ++d) {
        if (!volumeHasCode(grid.directions, volumeDirectionCodes[d])) {
            continue;
        }
        readPointCurve(set, volumeDirectionCodes[d], 1, length, fullPoints, lists[2 * d], rising);
        // The second sweep exists only for a triangular axis; otherwise the odd-numbered list of
        // the direction stays empty.
        if (triangular) {
            readPointCurve(set, volumeDirectionCodes[d], 2, length, fullPoints, lists[2 * d + 1], rising);
        }
    }
}

void VolumeCITSBrickletDataProcessor::processData(const int32_t* values, int count)
{
    const Store::ChunkCCS::ChannelDataDescription* channelData =
        brickletDescriptor->getChannelDataDescription(brickletDescriptor->getChunkBricklet()->getChannelDataID());
    if (channelData == nullptr) {
        // The lines after each of these checks dereference what was tested, so they rely on fail
        // not returning.
        fail(L"BrickletDataProcessor: Channel data description missing ", __LINE__, __FILE__);
    }
    if (channelData->m_dimensions != 3) {
        fail(L"BrickletDataProcessor: Wrong dimension ", __LINE__, __FILE__);
    }
    BASE_TRACE(L"Main", Base::Info,
               L"BrickletDataProcessor: Get pixmap from 3D data " << L"for >" << getFileName() << L"<");
    const Store::ChunkCCS::ChannelDescription* channel =
        brickletDescriptor->getChannelDescription(channelData->m_masterChannelID);
    if (channel == nullptr) {
        fail(L"BrickletDataProcessor: Channel description missing ", __LINE__, __FILE__);
    }
    // The axes are linked from the fastest to the slowest: the channel names the spectroscopy
    // axis, that one names X, and X names Y. A break anywhere leaves the later pointers null, so a
    // single test covers all three.
    const Store::ChunkCCS::AxisDescription* spectroscopy =
        brickletDescriptor->getAxisDescription(channel->m_masterAxisID);
    const Store::ChunkCCS::AxisDescription* xAxis =
        spectroscopy != nullptr ? brickletDescriptor->getAxisDescription(spectroscopy->m_masterAxisID) : nullptr;
    const Store::ChunkCCS::AxisDescription* yAxis =
        xAxis != nullptr ? brickletDescriptor->getAxisDescription(xAxis->m_masterAxisID) : nullptr;
    if (spectroscopy == nullptr || xAxis == nullptr || yAxis == nullptr) {
        fail(L"BrickletDataProcessor: Axis description missing ", __LINE__, __FILE__);
    }
    Store::ChunkCCS::ScanDescription scan;
    const Store::ChunkCCS* ccs = brickletDescriptor->getChunkCCS();
    if (ccs == nullptr || !ccs->getScanDescription(spectroscopy->m_axisID, scan)) {
        fail(L"BrickletDataProcessor: Failed to get " + afterLastScope(spectroscopy->m_name) + L" axis scan values ",
             __LINE__, __FILE__);
    }

    const Grid grid = walkTableSets(*spectroscopy, *xAxis, *yAxis);
    const int64_t spectrumPoints = spectroscopy->m_numberOfClocks;
    // Each recorded direction holds a full volume: a grid of 128 x 128 with 50 points in 4
    // directions needs 3,276,800 values.
    int directionCount = 0;
    for (int code : volumeDirectionCodes) {
        directionCount += volumeHasCode(grid.directions, code) ? 1 : 0;
    }
    // Counts from the file: a volume larger than the bricklet may hold is refused before anything is
    // allocated for it.
    const int64_t total = grid.xGridCount * grid.yGridCount * std::max<int64_t>(spectrumPoints, 1) * directionCount;
    // The grid counts are tested one by one as well, because they are cast to 32 bits for the
    // width and height below.
    if (grid.xGridCount > std::numeric_limits<int32_t>::max() ||
        grid.yGridCount > std::numeric_limits<int32_t>::max() || total > getDataLimit(count)) {
        fail(L"BrickletDataProcessor: Volume larger than the bricklet's data ", __LINE__, __FILE__);
    }

    // A direction that was not recorded gets no new image, so the images of an earlier run have to
    // be removed here.
    processedData->getImageData0().clear();
    processedData->getImageData1().clear();
    processedData->getImageData2().clear();
    processedData->getImageData3().clear();
    processedData->setFwdUpIncomplete(false);
    processedData->setBwdUpIncomplete(false);
    processedData->setFwdDownIncomplete(false);
    processedData->setBwdDownIncomplete(false);

    // A negative factor turns the slices over, whatever the transfer function; the spectra keep the
    // raw values and are turned by the physical range below.
    const auto factor = channel->m_transferFunctionParameters.find(Base::String(L"Factor"));
    // Declared outside the branch because sliceValues may point into it until the slices are
    // filled.
    std::vector<int32_t> negated;
    const int32_t* sliceValues = values;
    if (factor != channel->m_transferFunctionParameters.end() && factor->second < 0) {
        negated.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The smallest 32-bit value has no positive counterpart, so it becomes the largest
            // one, 2147483647, instead of overflowing.
            negated[static_cast<size_t>(i)] =
                values[i] == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -values[i];
        }
        sliceValues = negated.data();
    }

    std::vector<int32_t> images[4];
    fillSliceImages(sliceValues, count, grid, static_cast<int32_t>(spectrumPoints), images);
    // The second pair of sizes is the axes' own resolution, the first pair the grid on which
    // spectra were taken. An X axis of 100 points with a spectrum at every second one has 100 here
    // and a width of 50.
    processedData->setWidth2(grid.xPoints);
    processedData->setHeight2(grid.yPoints);
    processedData->setReducedSize(true);
    processedData->setWidth(static_cast<int32_t>(grid.xGridCount));
    processedData->setHeight(static_cast<int32_t>(grid.yGridCount));

    std::vector<int32_t> lists[8];
    // The spectra take the raw values, not the negated copy, because they are turned by the
    // mirroring below. The sign of the scan step tells whether the sweep rises.
    fillSpectra(values, count, grid, *spectroscopy, scan.m_values.m_step > 0, lists);
    QVector<QPointF>* targets[8] = {&processedData->getPointList0(), &processedData->getPointList1(),
                                    &processedData->getPointList2(), &processedData->getPointList3(),
                                    &processedData->getPointList4(), &processedData->getPointList5(),
                                    &processedData->getPointList6(), &processedData->getPointList7()};
    // The limits start reversed, and all eight lists share them, so that one mirror sum keeps the
    // spectra at comparable heights.
    double minimum = 2147483647.0;
    double maximum = -2147483648.0;
    for (int i = 0; i < 8; ++i) {
        targets[i]->clear();
        toPointList(lists[i], *targets[i], minimum, maximum);
    }
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    // Since the range is in raw values, a negative physical difference shows that the scale is
    // inverting.
    if (toPhysicalValue(maximum, *channel) - toPhysicalValue(minimum, *channel) < 0) {
        for (QVector<QPointF>* list : targets) {
            mirrorPointList(*list, maximum + minimum);
        }
    }

    // The flags were reset before the fill and are read only after it, so the conversion sees
    // their state for this run.
    const bool incomplete[4] = {processedData->isFwdUpIncomplete(), processedData->isBwdUpIncomplete(),
                                processedData->isFwdDownIncomplete(), processedData->isBwdDownIncomplete()};
    std::vector<unsigned char>* imageTargets[4] = {&processedData->getImageData0(), &processedData->getImageData1(),
                                                   &processedData->getImageData2(), &processedData->getImageData3()};
    for (int d = 0; d < 4; ++d) {
        // An image is empty if its direction was not recorded or the index was refused; its target
        // then keeps the cleared state from above.
        if (!images[d].empty()) {
            convertToColorIndices(static_cast<int32_t>(grid.xGridCount), static_cast<int32_t>(grid.yGridCount),
                                  images[d], *imageTargets[d], incomplete[d]);
        }
    }
}

}  // namespace Main
