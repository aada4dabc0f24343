#ifndef MAIN_PREVIEWERKINDS_CURVEVALUES_H
#define MAIN_PREVIEWERKINDS_CURVEVALUES_H

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Store {
class BrickletDescriptor;
}

namespace Main {

// The physical values of a channel as the previewers show them: the transfer function from raw to
// physical values, channel units that carry decibels ("dB_" and a unit symbol) and their conversion
// to linear amplitudes. A non-finite linear value (10^(x/20) overflowing) counts as the largest
// finite double, so that no infinity reaches a range or an integer conversion.
namespace CurveValues {

// "TFF_Linear1D" and "TFF_MultiLinear1D"; another name, a missing parameter or a divisor of 0 gives
// the raw value.
double applyTransferFunction(double raw, const Store::ChunkCCS::ChannelDescription* channel);
double decibelToLinear(double decibels);
double applyTransferFunctionToLinear(double raw, const Store::ChunkCCS::ChannelDescription* channel);
// One point per source point: (index, linear value of the source's y).
void convertCurveToLinear(const QVector<QPointF>& source, QVector<QPointF>& target,
                          const Store::ChunkCCS::ChannelDescription* channel);
// True for "dB", '_', a unit: the parts are ("dB", unit). Otherwise the list holds the whole text.
bool splitDecibelUnit(const QString& unit, QStringList& parts);
bool isDecibelUnit(const QString& unit);

// The channel description of the bricklet (through its channel data description); null without one.
const Store::ChunkCCS::ChannelDescription* getChannelDescription(const Store::BrickletDescriptor* bricklet);
// Empty without a channel.
QString getChannelUnitText(const Store::ChunkCCS::ChannelDescription* channel);
// The text after the last "::".
QString getNameAfterScope(const Base::String& name);

}  // namespace CurveValues

}  // namespace Main

#endif
