#include "Main/BrickletBrowser/BrickletTexts.h"

#include "Main/ResultBrowser/BrickletViewSupport.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkCCS.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QCoreApplication>

namespace Main {
namespace BrickletTexts {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("Main::BrickletsTableModel", text);
}

bool isShownVariant(const Base::String& variant)
{
    return !variant.empty() && variant != Base::String(L"Default");
}

}  // namespace

QString formatAxisSizes(const std::vector<std::pair<Base::String, int32_t>>& dimensions)
{
    QString text;
    for (size_t i = 0; i < dimensions.size(); ++i) {
        if (i > 0) {
            text += translated(" x ");
        }
        text += translated("%1").arg(dimensions[i].second);
    }
    return text;
}

QString formatShortList(const QStringList& entries)
{
    if (entries.isEmpty()) {
        return QString();
    }
    QString first = entries.front();
    first.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (entries.size() > 1) {
        first += QStringLiteral("...");
    }
    return first;
}

QString formatFullList(const QStringList& entries)
{
    return entries.join(QStringLiteral(" \n"));
}

QStringList getImageCommentList(const Store::BrickletDescriptor& bricklet)
{
    return toQStringList(bricklet.getImageComments(-1));
}

QStringList getCommentList(const Store::BrickletDescriptor& bricklet)
{
    QStringList list;
    const Base::String creation = bricklet.getCreationComment();
    if (!creation.empty()) {
        list.push_back(toQString(creation));
    }
    list += getImageCommentList(bricklet);
    return list;
}

QString formatCalibrationEntry(const Store::InstrumentInformation& information)
{
    QString text =
        toQString(information.instrumentName) + QStringLiteral(": ") + toQString(information.calibrationDataSet);
    if (isShownVariant(information.calibrationDataSetVariant)) {
        text += QStringLiteral(" (") + toQString(information.calibrationDataSetVariant) + QLatin1Char(')');
    }
    text += QStringLiteral(" / ") + toQString(information.parameterSet);
    if (isShownVariant(information.parameterSetVariant)) {
        text += QStringLiteral(" (") + toQString(information.parameterSetVariant) + QLatin1Char(')');
    }
    return text;
}

QStringList getCalibrationList(const Store::BrickletDescriptor& bricklet)
{
    QStringList list;
    for (const Store::InstrumentInformation& information : bricklet.getInstrumentInformation()) {
        list.push_back(formatCalibrationEntry(information));
    }
    return list;
}

QString formatFillLevel(int maxCount, int count)
{
    QString text;
    if (count != -1 && count != maxCount) {
        text += translated("%1 of ").arg(count);
    }
    if (maxCount != -1) {
        text += QString::number(maxCount);
    }
    return text;
}

QString formatViewTypes(const std::vector<uint64_t>& codes, const std::function<QString(uint64_t)>& nameOf)
{
    QString text;
    uint64_t last = 0;
    for (uint64_t code : codes) {
        if (code == last) {
            continue;
        }
        text += text.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ");
        text += nameOf(code);
        last = code;
    }
    return text;
}

int getSubGridStep(const std::vector<Store::ChunkCCS::Triplet>& triplets)
{
    int step = 0;
    for (const Store::ChunkCCS::Triplet& triplet : triplets) {
        if (step == 0) {
            step = triplet.m_step;
        } else if (step != triplet.m_step) {
            step = -1;
        }
    }
    return step;
}

QString formatAxisToolTip(const Store::BrickletDescriptor& bricklet)
{
    QString text;
    const Store::DSPFInChunkCCS* ccs = bricklet.getChunkCCS();
    for (const Store::ChunkCCS::AxisDescription& axis : bricklet.getAxisDescriptions()) {
        Store::ChunkCCS::ScanDescription scan;
        const bool hasScan = ccs != nullptr && ccs->getScanDescription(axis.m_axisID, scan);
        if (!text.isEmpty()) {
            text += translated(" - ");
        }
        // Both at once: a "%1" in a name read from the file is not taken for the unit's place.
        text += translated("%1 [%2]").arg(toQString(getNameAfterScope(axis.m_name)),
                                          hasScan ? toQString(scan.m_unit) : QString());
    }
    if (bricklet.getBrickletType() != Store::BrickletDescriptor::VolumeCITS) {
        return text;
    }
    const Store::ChunkCCS::ChannelDescription* channel = bricklet.getChannelDescription();
    const Store::ChunkCCS::AxisDescription* axisA =
        channel != nullptr ? bricklet.getAxisDescription(channel->m_masterAxisID) : nullptr;
    const Store::ChunkCCS::AxisDescription* axisB =
        axisA != nullptr ? bricklet.getAxisDescription(axisA->m_masterAxisID) : nullptr;
    const Store::ChunkCCS::AxisDescription* axisC =
        axisB != nullptr ? bricklet.getAxisDescription(axisB->m_masterAxisID) : nullptr;
    if (axisA == nullptr || axisA->m_tableSets.empty()) {
        return text;
    }
    int x = 0;
    int y = 0;
    for (const Store::ChunkCCS::TableSet& set : axisA->m_tableSets) {
        if (axisB != nullptr && set.m_triggerAxisID == axisB->m_axisID) {
            x = getSubGridStep(set.m_triplets);
        } else if (axisC != nullptr && set.m_triggerAxisID == axisC->m_axisID) {
            y = getSubGridStep(set.m_triplets);
        }
    }
    text += QLatin1Char('\n') + translated("sub-grid: %1 x %2").arg(x).arg(y);
    return text;
}

QString formatBrickletList(const std::vector<const Store::BrickletDescriptor*>& bricklets)
{
    QStringList names;
    for (const Store::BrickletDescriptor* bricklet : bricklets) {
        if (bricklet != nullptr) {
            names.push_back(toQString(bricklet->getDisplayString()));
        }
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace BrickletTexts
}  // namespace Main
