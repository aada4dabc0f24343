/*
 * Converts raw channel values to physical ones and decibels to linear amplitudes, and reads
 * channel names and units. The functions keep no state; those that take a channel or bricklet
 * pointer accept null.
 */
#include "Main/PreviewerKinds/CurveValues.h"

#include "Main/Processing/BrickletDataProcessor.h"
#include "Main/Strings/StringConversions.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <cmath>
#include <limits>

namespace Main {
namespace CurveValues {

double applyTransferFunction(double raw, const Store::ChunkCCS::ChannelDescription* channel)
{
    return channel == nullptr ? raw : BrickletDataProcessor::toPhysicalValue(raw, *channel);
}

// 20 dB gives 10 and -20 dB gives 0.1. Only an input that is not a number ends as 0; an overflow,
// from about 6165 dB, ends as the largest double.
double decibelToLinear(double decibels)
{
    const double linear = std::pow(10.0, decibels / 20.0);
    if (std::isnan(linear)) {
        return 0.0;
    }
    return std::isinf(linear) ? std::numeric_limits<double>::max() : linear;
}

double applyTransferFunctionToLinear(double raw, const Store::ChunkCCS::ChannelDescription* channel)
{
    return decibelToLinear(applyTransferFunction(raw, channel));
}

void convertCurveToLinear(const QVector<QPointF>& source, QVector<QPointF>& target,
                          const Store::ChunkCCS::ChannelDescription* channel)
{
    // Clearing comes first, so source and target must be different vectors.
    target.clear();
    target.reserve(source.size());
    for (int i = 0; i < source.size(); ++i) {
        target.append(QPointF(i, applyTransferFunctionToLinear(source[i].y(), channel)));
    }
}

bool splitDecibelUnit(const QString& unit, QStringList& parts)
{
    // Empty parts are kept, so "dB_" still counts as decibels with an empty unit, while "dB_a_b"
    // has three parts and does not. The case of "dB" matters.
    const QStringList split = unit.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (split.size() == 2 && split.front() == QLatin1String("dB")) {
        parts = split;
        return true;
    }
    parts = QStringList{unit};
    return false;
}

bool isDecibelUnit(const QString& unit)
{
    QStringList parts;
    return splitDecibelUnit(unit, parts);
}

// Goes from the bricklet's chunk to its channel data and on to the master channel; a missing link
// ends in null.
const Store::ChunkCCS::ChannelDescription* getChannelDescription(const Store::BrickletDescriptor* bricklet)
{
    if (bricklet == nullptr || bricklet->getChunkBricklet() == nullptr) {
        return nullptr;
    }
    const Store::ChunkCCS::ChannelDataDescription* channelData =
        bricklet->getChannelDataDescription(bricklet->getChunkBricklet()->getChannelDataID());
    return channelData == nullptr ? nullptr : bricklet->getChannelDescription(channelData->m_masterChannelID);
}

QString getChannelUnitText(const Store::ChunkCCS::ChannelDescription* channel)
{
    return channel == nullptr ? QString() : toQString(channel->m_unitName);
}

QString getNameAfterScope(const Base::String& name)
{
    const size_t scope = name.rfind(L"::");
    // "A::B::C" gives "C", and a name ending in "::" gives an empty text.
    return toQString(scope == Base::String::npos ? name : Base::String(name.substr(scope + 2)));
}

}  // namespace CurveValues
}  // namespace Main
