#include "Main/Processing/CurveBrickletDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <algorithm>
#include <limits>

namespace Main {

namespace {

Base::String curveFileNameOf(const Store::BrickletDescriptor* bricklet)
{
    return bricklet != nullptr && bricklet->getChunkBricklet() != nullptr ? bricklet->getFileName()
                                                                          : Base::String(L"<unknown>");
}

}  // namespace

void CurveBrickletDataProcessor::failFor(const Store::BrickletDescriptor* bricklet, const Base::String& text,
                                         int line) const
{
    const Base::String message = text + L"for >" + curveFileNameOf(bricklet) + L"<" + L" - line " +
        Base::String(std::to_wstring(line)) + L" in " + sourceFileName(__FILE__);
    BASE_ERRLOG(L"Main", Base::Error, message);
    throw Base::Exception(message);
}

void CurveBrickletDataProcessor::readCurveData(const int32_t* values, int count,
                                               const Store::BrickletDescriptor* bricklet, std::vector<int32_t>& forward,
                                               std::vector<int32_t>& backward,
                                               const Store::ChunkCCS::ChannelDescription*& channel)
{
    const Store::ChunkCCS::ChannelDataDescription* channelData = bricklet->getChunkBricklet() == nullptr
        ? nullptr
        : bricklet->getChannelDataDescription(bricklet->getChunkBricklet()->getChannelDataID());
    if (channelData == nullptr) {
        failFor(bricklet, L"BrickletDataProcessor: Channel data description missing ", 75);
    }
    if (channelData->m_dimensions != 1) {
        failFor(bricklet, L"BrickletDataProcessor: Wrong dimension ", 81);
    }
    BASE_TRACE(L"Main", Base::Info,
               L"BrickletDataProcessor: Get pixmap from curve data " << L"for >" << curveFileNameOf(bricklet) << L"<");
    channel = bricklet->getChannelDescription(channelData->m_masterChannelID);
    if (channel == nullptr) {
        failFor(bricklet, L"BrickletDataProcessor: Channel description missing ", 91);
    }
    const Store::ChunkCCS::AxisDescription* axis = bricklet->getAxisDescription(channel->m_masterAxisID);
    if (axis == nullptr) {
        failFor(bricklet, L"BrickletDataProcessor: Axis description missing ", 98);
    }
    Store::ChunkCCS::ScanDescription scan;
    const Store::DSPFInChunkCCS* ccs = bricklet->getChunkCCS();
    if (ccs == nullptr || !ccs->getScanDescription(axis->m_axisID, scan)) {
        const size_t scope = axis->m_name.rfind(L"::");
        const Base::String name =
            scope == Base::String::npos ? axis->m_name : Base::String(axis->m_name.substr(scope + 2));
        failFor(bricklet, Base::String(L"BrickletDataProcessor: Failed to get ") + name + L" axis scan values ", 104);
    }
    // The clocks come from the file: a curve that the bricklet cannot hold is refused before anything
    // is allocated for it.
    const int64_t points =
        axis->m_scanFunctionTypeName == L"triangular" ? axis->m_numberOfClocks / 2 * 2 : axis->m_numberOfClocks;
    const int32_t maximum = bricklet->getMaxDataItemCount();
    const int64_t limit = maximum > 0 ? maximum : std::max(count, 0);
    if (points < 1 || points > limit) {
        failFor(bricklet, L"BrickletDataProcessor: Curve length does not fit the bricklet's data ", __LINE__);
    }
    splitSweeps(values, count, *axis, scan, forward, backward);
}

void CurveBrickletDataProcessor::splitSweeps(const int32_t* values, int count,
                                             const Store::ChunkCCS::AxisDescription& axis,
                                             Store::ChunkCCS::ScanDescription scan, std::vector<int32_t>& forward,
                                             std::vector<int32_t>& backward)
{
    const bool triangular = axis.m_scanFunctionTypeName == L"triangular";
    const int64_t n = std::max<int64_t>(triangular ? axis.m_numberOfClocks / 2 : axis.m_numberOfClocks, 0);
    const bool ascending = scan.m_values.m_step > 0;
    forward.clear();
    backward.clear();
    forward.assign(static_cast<size_t>(n), 0);
    if (triangular) {
        backward.assign(static_cast<size_t>(n), 0);
    }
    int64_t next = 0;
    int32_t last = 0;
    // Forward sweep.
    int64_t p = ascending ? 0 : n - 1;
    const int64_t forwardStep = ascending ? 1 : -1;
    for (; p >= 0 && p < n && next < count; p += forwardStep) {
        last = values[next++];
        forward[static_cast<size_t>(p)] = last;
    }
    if (p >= 0 && p < n) {
        const int64_t missing = ascending ? n - p : p + 1;
        processedData->getMissingForwardPoints() = static_cast<int32_t>(ascending ? missing : -missing);
        for (; p >= 0 && p < n; p += forwardStep) {
            forward[static_cast<size_t>(p)] = last;
        }
    }
    if (!triangular) {
        return;
    }
    // Backward sweep, the other way.
    int64_t q = ascending ? n - 1 : 0;
    const int64_t backwardStep = -forwardStep;
    for (; q >= 0 && q < n && next < count; q += backwardStep) {
        last = values[next++];
        backward[static_cast<size_t>(q)] = last;
    }
    if (q >= 0 && q < n) {
        const bool down = backwardStep < 0;
        const int64_t missing = down ? q + 1 : n - q;
        processedData->getMissingBackwardPoints() = static_cast<int32_t>(down ? -missing : missing);
        for (; q >= 0 && q < n; q += backwardStep) {
            backward[static_cast<size_t>(q)] = last;
        }
    }
}

void CurveBrickletDataProcessor::processData(const int32_t* values, int count)
{
    std::vector<int32_t> forward;
    std::vector<int32_t> backward;
    const Store::ChunkCCS::ChannelDescription* channel = nullptr;
    readCurveData(values, count, brickletDescriptor, forward, backward, channel);
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::max();
    toPointList(forward, processedData->getPointList0(), minimum, maximum);
    toPointList(backward, processedData->getPointList1(), minimum, maximum);
    processedData->setMinimumValue(minimum);
    processedData->setMaximumValue(maximum);
    if (toPhysicalValue(maximum, *channel) - toPhysicalValue(minimum, *channel) < 0) {
        if (!processedData->getPointList0().isEmpty()) {
            mirrorPointList(processedData->getPointList0(), minimum + maximum);
        }
        if (!processedData->getPointList1().isEmpty()) {
            mirrorPointList(processedData->getPointList1(), minimum + maximum);
        }
    }
}

void CurveBrickletDataProcessor::mirrorPointList(QVector<QPointF>& points, double a)
{
    for (QPointF& point : points) {
        point.setY(a - point.y());
    }
}

void CurveBrickletDataProcessor::toPointList(const std::vector<double>& values, QVector<QPointF>& points,
                                             double& minimum, double& maximum)
{
    if (values.empty()) {
        return;
    }
    points.resize(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const double y = -values[i];
        points[static_cast<int>(i)] = QPointF(static_cast<double>(i), y);
        minimum = std::min(minimum, y);
        maximum = std::max(maximum, y);
    }
}

}  // namespace Main
