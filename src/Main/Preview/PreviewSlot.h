#ifndef MAIN_PREVIEW_PREVIEWSLOT_H
#define MAIN_PREVIEW_PREVIEWSLOT_H

#include <QWidget>

class QKeyEvent;

namespace Main {

class Previewer;

// The widget of the preview strip that shows one previewer; the Qt parent of its property sheet,
// which talks back to it through these signals and slots only.
class PreviewSlot : public QWidget {
    Q_OBJECT

public:
    explicit PreviewSlot(QWidget* parent = nullptr);
    ~PreviewSlot() override;

signals:
    // A previewer's settings changed elsewhere: its sheet shows them anew.
    void sig_updatePropertySheet(Previewer* previewer);
    void sig_update(Previewer* previewer);
    void sig_keyPressEvent(QKeyEvent* event);
    void sig_keyReleaseEvent(QKeyEvent* event);

public slots:
    void slot_closePropertySheet();
    void slot_remakePropertySheet();
    void slot_insertSlot(Previewer* previewer);
};

}  // namespace Main

#endif
