/*
 * Draws the small picture of a bricklet linked to a previewer's own one and opens a previewer for
 * it. The constructor looks the link up once and keeps it in linkedBricklet; a derived class fills
 * linkedPixmap before getLinkedPixmap puts it on a dark ground and lets paintLinkedMarkers draw on
 * top. TemporaryPreviewer ties a previewer made for a picture to a scope.
 */
#include "Main/PreviewerKinds/LinkedPreviewer.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QColor>
#include <QPainter>

namespace Main {

LinkedPreviewer::LinkedPreviewer(const ProcessedBrickletData* data)
{
    findReferencedBricklet(data);
}

LinkedPreviewer::~LinkedPreviewer() = default;

bool LinkedPreviewer::findReferencedBricklet(const ProcessedBrickletData* data)
{
    const Store::BrickletDescriptor* own = data != nullptr ? data->getBrickletDescriptor() : nullptr;
    if (own == nullptr) {
        return false;
    }
    // Null entries are skipped, so a list of null, A, B links A.
    for (const Store::BrickletDescriptor* referenced : own->getReferencedBricklets()) {
        if (referenced != nullptr) {
            linkedBricklet = referenced;
            return true;
        }
    }
    return false;
}

bool LinkedPreviewer::hasNeighbourBricklet(const ProcessedBrickletData* data)
{
    const Store::BrickletDescriptor* own = data != nullptr ? data->getBrickletDescriptor() : nullptr;
    return own != nullptr && (own->getPredecessor() != nullptr || own->getSuccessor() != nullptr);
}

QPixmap LinkedPreviewer::getLinkedPixmap(const QSize& size)
{
    QPixmap pixmap(size);
    // An empty size gives a null pixmap, on which a painter cannot start.
    if (pixmap.isNull()) {
        return pixmap;
    }
    pixmap.fill(QColor::fromRgbF(0.0, 0.0, 0.0, 0.85));
    const QRect rect(QPoint(0, 0), size);
    QPainter painter(&pixmap);
    if (!linkedPixmap.isNull()) {
        // Stretches the picture to the whole rect; its proportions are not kept.
        painter.drawPixmap(rect, linkedPixmap);
    }
    paintLinkedMarkers(&painter, rect);
    // The painter has to let go of the pixmap before it is returned.
    painter.end();
    return pixmap;
}

Previewer* LinkedPreviewer::openLinkedPreviewer()
{
    if (linkedBricklet == nullptr) {
        return nullptr;
    }
    Previewer* made = PreviewManager::getInstance().createPreviewer(linkedBricklet, false);
    if (made != nullptr) {
        made->setFirstId(getLinkedPreviewKey(made));
    }
    return made;
}

TemporaryPreviewer::TemporaryPreviewer(const Store::BrickletDescriptor* bricklet)
{
    if (bricklet != nullptr) {
        previewer = PreviewManager::getInstance().createPreviewer(bricklet, false, true);
    }
}

TemporaryPreviewer::~TemporaryPreviewer()
{
    if (previewer != nullptr) {
        // A pointer taken from get() must not be used after this.
        PreviewManager::getInstance().removePreviewer(previewer);
    }
}

}  // namespace Main
