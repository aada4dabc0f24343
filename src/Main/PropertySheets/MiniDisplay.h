#ifndef MAIN_PROPERTYSHEETS_MINIDISPLAY_H
#define MAIN_PROPERTYSHEETS_MINIDISPLAY_H

#include <QLabel>
#include <QString>

class QMouseEvent;

namespace Main {

// The small picture field of a property form: shows the image linked to a curve or spectrum and
// reports double clicks, so that the form can open the linked previewer beside the preview.
class MiniDisplay : public QLabel {
    Q_OBJECT

public:
    explicit MiniDisplay(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit MiniDisplay(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MiniDisplay() override;

signals:
    void sig_mouseDoubleClicked();

protected:
    // Any button; the double click ends here.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace Main

#endif
