#ifndef MAIN_PROPERTYSHEETS_PROPERTYSHEETANIMATION_H
#define MAIN_PROPERTYSHEETS_PROPERTYSHEETANIMATION_H

#include <QPointer>
#include <QStateMachine>
#include <QWidget>

class QAnimationGroup;
class QState;


namespace Main {

class PropertyAnimationInterface;

// Lets a property sheet get out of the way: some seconds after it was shown, or after the mouse left
// it, the sheet shrinks to a translucent strip while its title moves up and gets smaller; a click
// expands it again, and a mouse that comes back while the sheet waits to shrink brings it back at
// once. A state machine with the states Expand and Shrink drives four properties of this invisible
// child widget, which it maps onto the sheet and its header widget. GUI thread only.
class PropertySheetAnimation : public QWidget {
    Q_OBJECT
    // These two take the place of QWidget's own on this object, so that animating them changes the
    // sheet and not this widget.
    Q_PROPERTY(qreal windowOpacity READ getSheetOpacity WRITE setSheetOpacity)
    Q_PROPERTY(int height READ getSheetHeight WRITE setSheetHeight)
    Q_PROPERTY(qreal fontSize READ getFontSize WRITE setFontSize)
    Q_PROPERTY(int headerLinePos READ getHeaderLinePos WRITE setHeaderLinePos)

public:
    PropertySheetAnimation(QWidget* sheet, PropertyAnimationInterface* animationInterface, bool startExpanded);
    ~PropertySheetAnimation() override;

    qreal getSheetOpacity() const;
    void setSheetOpacity(qreal opacity);
    // The height of the sheet's geometry; a new one keeps its top edge.
    int getSheetHeight() const;
    void setSheetHeight(int value);
    // The header widget's point size, 12 without one.
    qreal getFontSize() const;
    void setFontSize(qreal size);
    // The top of the header widget's geometry, 0 without one; a new one keeps its bottom edge.
    int getHeaderLinePos() const;
    void setHeaderLinePos(int top);

    QStateMachine* getStateMachine() const { return machine.data(); }

    // Multiplies every delay and duration of sheets made afterwards; 1 in the program. Tests run the
    // timeline faster with it.
    static void setTimeFactor(double factor);

signals:
    void sig_expand();
    void sig_shrink();

public slots:
    void slot_shrink();
    // Expands a sheet that is below its expanded height.
    void slot_expand();
    void slot_machineStopped();

protected slots:
    void slot_expanded();
    void slot_shrinked();
    void slot_expandAndShrink(bool shrinkAfterwards);
    void slot_start();

private:
    void buildStateMachine();

    QPointer<QStateMachine> machine;
    QState* expandState = nullptr;
    QWidget* sheet;
    PropertyAnimationInterface* animationInterface;
    bool startExpanded;
    bool pendingShrink = false;
    int expandedHeight = 200;
    QAnimationGroup* expandGroup = nullptr;
    QAnimationGroup* shrinkGroup = nullptr;
};

}  // namespace Main

#endif
