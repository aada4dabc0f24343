#include "Main/PropertyForms/FormFont.h"

#include <QApplication>
#include <QWidget>

namespace Main {

QFont getFormFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setStretch(QFont::Condensed);
    return font;
}

namespace {

void applyTo(QWidget* widget, const QFont& font)
{
    QFont own = font;
    // Only the point size is ever set on a control of a form; anything else follows the form.
    if (widget->testAttribute(Qt::WA_SetFont) && (widget->font().resolve() & QFont::SizeResolved) != 0) {
        own.setPointSizeF(widget->font().pointSizeF());
    }
    widget->setFont(own);
}

}  // namespace

void applyFormFont(QWidget* form)
{
    const QFont font = getFormFont();
    form->setFont(font);
    for (QWidget* control : form->findChildren<QWidget*>()) {
        applyTo(control, font);
    }
}

}  // namespace Main
