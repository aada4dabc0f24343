#include "Main/Previewers/Previewer.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QPainter>

namespace Main {

void PreviewRenderer::closeSlotWidgets(PreviewSlot* /*slot*/) { }

Previewer::Previewer(const Store::BrickletDescriptor* descriptor_, int placeCount_)
    : descriptor(descriptor_), placeCount(placeCount_ < 1 ? 1 : placeCount_)
{
    setObjectName("Previewer");
    if (descriptor != nullptr) {
        bricklets.push_back(descriptor);
    }
}

Previewer::~Previewer() = default;

bool Previewer::hasSameData(const QVariant& data, int id) const
{
    return idData.contains(id) && idData.value(id) == data;
}

QString Previewer::getDisplayString() const
{
    return descriptor == nullptr ? QString() : QString::fromStdWString(descriptor->getDisplayString());
}

void Previewer::setIds(const QVector<int>& newIds)
{
    ids = newIds;
}

void Previewer::paint(QPainter* painter, int id, const QRect& target)
{
    painter->drawText(target, Qt::AlignCenter, QString::number(id));
}

QString Previewer::getRunScanCycle()
{
    return QString();
}

QString Previewer::getChannelGroupName()
{
    return QString();
}

void Previewer::setLogarithmicScaled(bool /*logarithmic*/) { }

}  // namespace Main
