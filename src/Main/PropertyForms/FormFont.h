#ifndef MAIN_PROPERTYFORMS_FORMFONT_H
#define MAIN_PROPERTYFORMS_FORMFONT_H

#include <QFont>

class QWidget;

namespace Main {

// The font of the property sheets. Their forms place every control at a fixed rectangle made for
// a narrow 8-point dialog font; the application's sans-serif family at 8 points, condensed (Qt
// narrows the face where the family has no condensed one), keeps the texts inside their
// rectangles. GUI thread only.
QFont getFormFont();
// Gives the form and each of its descendants the form font; a control whose own font sets a point
// size (a larger title) keeps that size.
void applyFormFont(QWidget* form);

}  // namespace Main

#endif
