#ifndef MAIN_PREVIEWERS_PREVIEWITEM_H
#define MAIN_PREVIEWERS_PREVIEWITEM_H

#include <QRect>

namespace Main {

// A part of a slot that stands for one previewer id (its tab), in slot coordinates.
class PreviewItem {
public:
    PreviewItem(int id, const QRect& rect) : itemId(id), itemRect(rect) { }

    int getItemId() const { return itemId; }
    QRect getRect() const { return itemRect; }

private:
    int itemId;
    QRect itemRect;
};

}  // namespace Main

#endif
