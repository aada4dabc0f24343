#ifndef MAIN_PROPERTYSHEETS_PROPERTYSHEET_H
#define MAIN_PROPERTYSHEETS_PROPERTYSHEET_H

#include "Main/PropertySheets/PropertyAnimationInterface.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace Main {

class Previewer;

// The frame of every property form: a small frameless window on top of the others, beside the
// preview strip, showing the display settings of one previewer. It carries a close icon and a pin
// icon, moves with the mouse, passes keys and the form's requests on to the preview slot that owns
// it, and shrinks out of the way by its animation. Exactly one exists at a time; GUI thread only.
class PropertySheet : public QWidget, public PropertyAnimationInterface {
    Q_OBJECT

public:
    explicit PropertySheet(QWidget* parent);
    ~PropertySheet() override;

    QWidget* getHeaderWidget() override;
    void setExpanded(bool value) override { expanded = value; }
    bool isExpanded() const override { return expanded; }

    // Builds the form's widgets and wires them; ends with createAnimation(isExpanded()).
    virtual void setupForm();
    // Keeps the previewer (not owned, and forgotten when it is deleted); under a preview slot, follows
    // the slot's requests to show a previewer's settings anew, answering whether that connect held.
    virtual bool setPreviewer(Previewer* previewer);
    virtual Previewer* getPreviewer() const;
    // Shows the previewer's current settings.
    virtual void updateProperties() = 0;

    // The animation lives as the sheet's child; a sheet made while the pin is pressed stays as made.
    void createAnimation(bool startExpanded);

    // "Run/Scan Cycle: 1-2" and "Channel Name: Z" for the form's caption labels.
    QString getRunScanCycleText() const;
    QString getChannelNameText() const;

    // Connects the sheet's requests to the preview slot that shows it; nothing while connected. The
    // slot sets the flag afterwards.
    void connectSignals(QObject* receiver);
    // Undoes connectSignals but for the request to remake the sheet; the flag stays as it is.
    void disconnectSignals();
    bool isConnected() const { return connected; }
    void setConnected(bool value) { connected = value; }

    bool isMiniDisplayShown() const { return miniDisplayShown; }
    void setMiniDisplayShown(bool shown) { miniDisplayShown = shown; }
    // Whether the form shows the previewer's corresponding image (the mini display's flag).
    bool showsCorrespondingImage() const { return miniDisplayShown; }

    // Expands the sheet and lets it shrink again afterwards.
    void emitExpandAndShrink();

    // The pin is one state for all sheets of the run: pressed, no sheet shrinks by itself.
    static bool isPinPressed();
    // Releases the pin, as at the start of the program; for tests.
    static void resetPinState();
    // Where the icons were last drawn; empty before the first paint.
    QRect getCloseIconRect() const;
    QRect getPinIconRect() const;

signals:
    void sig_close();
    void sig_update(Previewer* previewer);
    void sig_insertSlot(Previewer* previewer);
    void sig_keyPressEvent(QKeyEvent* event);
    void sig_keyReleaseEvent(QKeyEvent* event);
    void sig_expandAndShrink(bool shrinkAfterwards);
    void sig_stopAnimation();
    void sig_startAnimation();
    void sig_finishAnimation();

public slots:
    void slot_runScanCycleState(bool shown);
    void slot_channelNameState(bool shown);
    void slot_axesState(bool shown);
    void slot_logarithmicScaled(bool scaleLogarithmic);
    void slot_updatePropertySheet(Previewer* previewer);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // When shown, after the controls were polished: the form font on every control, since the
    // application's style sheet gives them the application's font again.
    bool event(QEvent* event) override;

private:
    struct CloseIcon {
        QPixmap pixmap;
        QRect rect;
    };
    struct PinIcon {
        QPixmap released;
        QPixmap pressed;
        QRect rect;
    };

    QPointer<Previewer> previewer;
    bool expanded = true;
    bool miniDisplayShown = false;
    std::unique_ptr<CloseIcon> closeIcon;
    std::unique_ptr<PinIcon> pinIcon;
    QPoint pressPos;
    QPoint pressTopLeft;
    bool dragging = false;
    bool connected = false;

    // 0 released, 1 pressed.
    static int pinState;
};

}  // namespace Main

#endif
