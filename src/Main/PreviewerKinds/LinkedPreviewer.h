#ifndef MAIN_PREVIEWERKINDS_LINKEDPREVIEWER_H
#define MAIN_PREVIEWERKINDS_LINKEDPREVIEWER_H

#include "Main/PropertySheets/PreviewInterfaces.h"

#include <QPixmap>
#include <QRect>
#include <QSize>

class ProcessedBrickletData;
class QPainter;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class Previewer;

// The part of a previewer that shows a second bricklet beside its own: the spatial image a curve was
// measured on, or the partner curve of a pair, drawn small with markers for the property sheet's mini
// display. Not a previewer itself: a linked previewer class derives from a previewer class and from
// this. GUI thread only.
class LinkedPreviewer : public PreviewLinkedProperties {
public:
    // Looks up the bricklet that the data's bricklet refers to.
    explicit LinkedPreviewer(const ProcessedBrickletData* data);
    ~LinkedPreviewer() override;

    // The linked bricklet's picture, scaled into the size over a dark background, with the markers.
    virtual QPixmap getLinkedPixmap(const QSize& size);
    // The previewer of the linked bricklet, made by the preview manager (telling the user when it
    // cannot be made) and showing the id that the markers refer to first; null without a linked
    // bricklet or when none could be made.
    virtual Previewer* openLinkedPreviewer();
    virtual void paintLinkedMarkers(QPainter* painter, const QRect& rect) = 0;
    // The id of the linked bricklet's previewer under which the linked picture is taken.
    virtual int getLinkedPreviewKey(Previewer* previewer) = 0;

    QPixmap createMiniDisplayPixmap(const QSize& size) override { return getLinkedPixmap(size); }
    Previewer* getLinkedPreviewer() override { return openLinkedPreviewer(); }

    const Store::BrickletDescriptor* getLinkedBricklet() const { return linkedBricklet; }
    // Lets the linked bricklet go when the store removes it: the picture made of it stays, but no
    // previewer is made of it any more.
    void forgetLinkedBricklet() { linkedBricklet = nullptr; }
    const QPixmap& getLastLinkedPicture() const { return linkedPixmap; }

    // The first bricklet the data's bricklet refers to becomes the linked one; false when there is
    // none (the linked bricklet then stays).
    bool findReferencedBricklet(const ProcessedBrickletData* data);
    // Whether the data's bricklet has a predecessor or a successor.
    static bool hasNeighbourBricklet(const ProcessedBrickletData* data);

protected:
    const Store::BrickletDescriptor* linkedBricklet = nullptr;
    QPixmap linkedPixmap;
};

// A previewer of another bricklet made for a picture only: made quietly (a failure is logged, the
// user is not asked to acknowledge it in the middle of a display update) and removed from the preview
// manager again when this goes.
class TemporaryPreviewer {
public:
    explicit TemporaryPreviewer(const Store::BrickletDescriptor* bricklet);
    ~TemporaryPreviewer();

    TemporaryPreviewer(const TemporaryPreviewer&) = delete;
    TemporaryPreviewer& operator=(const TemporaryPreviewer&) = delete;

    Previewer* get() const { return previewer; }

private:
    Previewer* previewer = nullptr;
};

}  // namespace Main

#endif
