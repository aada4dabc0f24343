/*
 * Moves a property sheet between its expanded and its shrunk shape with a state machine whose
 * animations write to this object's own properties; the setters pass the values on to the sheet or
 * its header widget. Requests come from the sheet's signals, from short timers and from the mouse
 * entering or leaving the sheet. When an expansion or the shrinking of the height has run out,
 * setExpanded reports the result. The sheet needs its full height and its header in place before
 * construction, since these become the expanded shape.
 */
#include "Main/PropertySheets/PropertySheetAnimation.h"

#include "Main/Previewers/PreviewerStates.h"
#include "Main/PropertySheets/PropertyAnimationInterface.h"

#include <QEasingCurve>
#include <QFont>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QStateMachine>
#include <QTimer>
#include <QVariant>

#include <cmath>

namespace Main {

namespace {

// The two shapes of a sheet.
constexpr int shrunkHeight = 23;
constexpr qreal shrunkOpacity = 0.45;
constexpr qreal expandedOpacity = 0.85;
constexpr qreal shrunkFontSize = 8.0;
constexpr int headerLineRise = 17;
constexpr qreal fontSizeWithoutHeader = 12.0;

// The timeline, in milliseconds: a shown sheet waits before it shrinks; its height and then its
// title follow the fading after a pause each.
constexpr int shrinkDelay = 8000;
constexpr int shrinkHeightPause = 300;
constexpr int shrinkTitlePause = 400;
constexpr int expandEndPause = 100;

struct SheetAnimationEntry {
    const char* name;
    const char* property;
    int duration;
    QEasingCurve::Type easing;
};

const SheetAnimationEntry expandOpacityEntry = {"Opacity", "windowOpacity", 300, QEasingCurve::InQuad};
const SheetAnimationEntry expandHeightEntry = {"Expand", "height", 300, QEasingCurve::InQuad};
const SheetAnimationEntry enlargeFontEntry = {"Enlarge Font", "fontSize", 100, QEasingCurve::OutQuad};
const SheetAnimationEntry headerDownEntry = {"Reposition header line", "headerLinePos", 100, QEasingCurve::OutQuad};
const SheetAnimationEntry shrinkHeightEntry = {"Shrink", "height", 700, QEasingCurve::OutCubic};
const SheetAnimationEntry shrinkFontEntry = {"Shrink Font", "fontSize", 200, QEasingCurve::InQuad};
const SheetAnimationEntry headerUpEntry = {"Reposition header line", "headerLinePos", 200, QEasingCurve::OutQuad};
const SheetAnimationEntry transparencyEntry = {"Transparency", "windowOpacity", 1000, QEasingCurve::OutQuad};

// The delay of the constructor's and the expansion's timers, not part of the timeline.
constexpr int immediateDelay = 1;

double sheetTimeFactor = 1.0;

// Rounds to the nearest millisecond: with a factor of 0.05 a duration of 300 becomes 15, with
// 0.001 it becomes 0.
int scaledTime(int milliseconds)
{
    return static_cast<int>(std::lround(milliseconds * sheetTimeFactor));
}

// No start or end value is set here: the end comes from the state being entered, the start from
// the property's current value, so a shrink cut off midway expands from where it stands.
PreviewerAnimation* makeSheetAnimation(QObject* target, const SheetAnimationEntry& entry)
{
    auto* animation = new PreviewerAnimation(target, entry.property, QString::fromLatin1(entry.name));
    animation->setDuration(scaledTime(entry.duration));
    animation->setEasingCurve(entry.easing);
    return animation;
}

}  // namespace

void PropertySheetAnimation::setTimeFactor(double factor)
{
    // NaN, infinity and negative factors fall back to 1, while 0 is accepted and makes every
    // scaled time 0.
    sheetTimeFactor = std::isfinite(factor) && factor >= 0.0 ? factor : 1.0;
}

PropertySheetAnimation::PropertySheetAnimation(QWidget* sheetWidget, PropertyAnimationInterface* sheetInterface,
                                               bool expandedAtStart)
    : QWidget(sheetWidget), sheet(sheetWidget), animationInterface(sheetInterface), startExpanded(expandedAtStart)
{
    expandedHeight = sheet->height();
    machine = new QStateMachine(this);
    buildStateMachine();
    connect(sheet, SIGNAL(sig_expandAndShrink(bool)), this, SLOT(slot_expandAndShrink(bool)));
    // The first shrink request waits for the event loop, because the machine enters its initial
    // state only there and a signal sent sooner would meet no transition. A sheet that starts in
    // Shrink ignores it, as sig_shrink leads out of Expand only.
    QTimer::singleShot(immediateDelay, this, &PropertySheetAnimation::slot_shrink);
}

PropertySheetAnimation::~PropertySheetAnimation()
{
    // Nothing may drive the sheet while this object and its children go.
    if (machine) {
        machine->stop();
    }
    // A running machine handles stop() in the event loop, too late here, so the groups are stopped
    // directly. Clearing the pointer afterwards deletes nothing.
    expandGroup->stop();
    shrinkGroup->stop();
    machine.clear();
}

qreal PropertySheetAnimation::getSheetOpacity() const
{
    return sheet->windowOpacity();
}

void PropertySheetAnimation::setSheetOpacity(qreal opacity)
{
    sheet->setWindowOpacity(opacity);
}

int PropertySheetAnimation::getSheetHeight() const
{
    return sheet->geometry().height();
}

void PropertySheetAnimation::setSheetHeight(int value)
{
    QRect area = sheet->geometry();
    area.setHeight(value);
    sheet->setGeometry(area);
}

qreal PropertySheetAnimation::getFontSize() const
{
    const QWidget* header = animationInterface->getHeaderWidget();
    return header != nullptr ? header->font().pointSizeF() : fontSizeWithoutHeader;
}

void PropertySheetAnimation::setFontSize(qreal size)
{
    QWidget* header = animationInterface->getHeaderWidget();
    // Written as a negation so that NaN is dropped as well as zero and the -1 that Qt reports for
    // a font sized in pixels.
    if (header == nullptr || !(size > 0.0)) {
        return;
    }
    QFont font = header->font();
    font.setPointSizeF(size);
    header->setFont(font);
}

int PropertySheetAnimation::getHeaderLinePos() const
{
    const QWidget* header = animationInterface->getHeaderWidget();
    return header != nullptr ? header->geometry().top() : 0;
}

void PropertySheetAnimation::setHeaderLinePos(int top)
{
    QWidget* header = animationInterface->getHeaderWidget();
    if (header == nullptr) {
        return;
    }
    QRect area = header->geometry();
    // Moving only the top edge changes the height too: a header at top 20 with height 30 becomes
    // top 3 with height 47 when it rises by 17.
    area.setTop(top);
    header->setGeometry(area);
}

void PropertySheetAnimation::slot_shrink()
{
    emit sig_shrink();
}

void PropertySheetAnimation::slot_expand()
{
    // Compares the real height, not the state: during the wait before shrinking the machine is
    // already in Shrink but the sheet still has its full height, so nothing is sent. A sheet of
    // 200 that has come down to 120 gets the signal.
    if (getSheetHeight() < expandedHeight) {
        emit sig_expand();
    }
}

void PropertySheetAnimation::slot_machineStopped() { }

void PropertySheetAnimation::slot_expanded()
{
    // One expansion uses up the pending request. The timer asks for the shrink after this call
    // from the finishing group has returned; the usual wait still follows.
    if (pendingShrink) {
        QTimer::singleShot(immediateDelay, this, &PropertySheetAnimation::slot_shrink);
        pendingShrink = false;
    }
    animationInterface->setExpanded(true);
}

// Runs at the end of the height animation, so a shrink called back before that leaves the sheet
// reported as expanded.
void PropertySheetAnimation::slot_shrinked()
{
    animationInterface->setExpanded(false);
}

void PropertySheetAnimation::slot_expandAndShrink(bool shrinkAfterwards)
{
    if (shrinkAfterwards) {
        pendingShrink = true;
    }
    QTimer::singleShot(immediateDelay, this, &PropertySheetAnimation::slot_expand);
}

void PropertySheetAnimation::slot_start()
{
    if (!machine) {
        return;
    }
    // A restart begins in Expand whatever the sheet started with. No transition leads into an
    // initial state, so its values are set at once, without animation.
    machine->setInitialState(expandState);
    if (!machine->isRunning()) {
        machine->start();
    }
}

void PropertySheetAnimation::buildStateMachine()
{
    // The sheet is known here only as a QWidget, so its signals are connected by name; a misspelt
    // one gives just a warning at run time.
    connect(sheet, SIGNAL(sig_stopAnimation()), machine.data(), SLOT(stop()));
    connect(sheet, SIGNAL(sig_startAnimation()), this, SLOT(slot_start()));
    connect(machine.data(), &QStateMachine::stopped, this, &PropertySheetAnimation::slot_machineStopped);

    auto* expand = new PreviewerState(QStringLiteral("Expand"));
    auto* shrink = new PreviewerState(QStringLiteral("Shrink"));
    auto* finish = new PreviewerFinalState(QStringLiteral("Finish"));
    expandState = expand;
    machine->addState(expand);
    machine->addState(shrink);
    machine->addState(finish);
    machine->setInitialState(startExpanded ? static_cast<QAbstractState*>(expand) : shrink);

    const qreal fontSize = getFontSize();
    const int headerLinePos = getHeaderLinePos();
    expand->assignProperty(this, "height", expandedHeight);
    expand->assignProperty(this, "windowOpacity", expandedOpacity);
    expand->assignProperty(this, "fontSize", fontSize);
    expand->assignProperty(this, "headerLinePos", headerLinePos);
    shrink->assignProperty(this, "height", shrunkHeight);
    shrink->assignProperty(this, "windowOpacity", shrunkOpacity);
    shrink->assignProperty(this, "fontSize", shrunkFontSize);
    shrink->assignProperty(this, "headerLinePos", headerLinePos - headerLineRise);

    PreviewerAnimation* expandOpacity = makeSheetAnimation(this, expandOpacityEntry);
    PreviewerAnimation* expandHeight = makeSheetAnimation(this, expandHeightEntry);
    PreviewerAnimation* enlargeFont = makeSheetAnimation(this, enlargeFontEntry);
    PreviewerAnimation* headerDown = makeSheetAnimation(this, headerDownEntry);
    PreviewerAnimation* shrinkHeight = makeSheetAnimation(this, shrinkHeightEntry);
    PreviewerAnimation* shrinkFont = makeSheetAnimation(this, shrinkFontEntry);
    PreviewerAnimation* headerUp = makeSheetAnimation(this, headerUpEntry);
    PreviewerAnimation* transparency = makeSheetAnimation(this, transparencyEntry);

    // Expanding: height and opacity together; the title moves down first, then grows.
    auto* expanding = new QParallelAnimationGroup(this);
    expanding->addAnimation(expandHeight);
    expanding->addAnimation(expandOpacity);
    auto* titleBack = new QSequentialAnimationGroup;
    titleBack->addAnimation(headerDown);
    titleBack->addAnimation(enlargeFont);
    // With this pause the title's 100 + 100 + 100 ms last as long as the 300 ms of height and
    // opacity.
    titleBack->addPause(scaledTime(expandEndPause));
    expanding->addAnimation(titleBack);
    connect(expanding, &QAbstractAnimation::finished, this, &PropertySheetAnimation::slot_expanded);
    expandGroup = expanding;

    // Shrinking: a wait, then the fading; the height follows after a pause, the title after another.
    auto* titleAway = new QParallelAnimationGroup;
    titleAway->addAnimation(shrinkFont);
    titleAway->addAnimation(headerUp);
    auto* titleAfterPause = new QSequentialAnimationGroup;
    titleAfterPause->addPause(scaledTime(shrinkTitlePause));
    titleAfterPause->addAnimation(titleAway);
    auto* heightAndTitle = new QParallelAnimationGroup;
    heightAndTitle->addAnimation(shrinkHeight);
    heightAndTitle->addAnimation(titleAfterPause);
    auto* heightAfterPause = new QSequentialAnimationGroup;
    heightAfterPause->addPause(scaledTime(shrinkHeightPause));
    heightAfterPause->addAnimation(heightAndTitle);
    // After the 8000 ms wait the fading runs from 0 to 1000 ms, the height from 300 to 1000 and
    // the title from 700 to 900, so the whole shrink takes 9000 ms.
    auto* fading = new QParallelAnimationGroup;
    fading->addAnimation(heightAfterPause);
    fading->addAnimation(transparency);
    auto* shrinking = new QSequentialAnimationGroup(this);
    shrinking->addPause(scaledTime(shrinkDelay));
    shrinking->addAnimation(fading);
    connect(shrinkHeight, &QAbstractAnimation::finished, this, &PropertySheetAnimation::slot_shrinked);
    connect(sheet, SIGNAL(sig_stopAnimation()), shrinking, SLOT(stop()));
    shrinkGroup = shrinking;

    // Both ways into Shrink share one group, as both leave Expand. A transition does not own its
    // animations; the groups are children of this object.
    auto* shrinkBySignal = new PreviewerSignalTransition(this, SIGNAL(sig_shrink()), expand,
                                                         QStringLiteral("Shrink by signal"));
    shrinkBySignal->setTargetState(shrink);
    shrinkBySignal->addAnimation(shrinking);
    auto* expandBySignal = new PreviewerSignalTransition(this, SIGNAL(sig_expand()), shrink,
                                                         QStringLiteral("Expand by signal"));
    expandBySignal->setTargetState(expand);
    expandBySignal->addAnimation(expanding);
    auto* shrinkByLeave = new PreviewerEventTransition(sheet, QEvent::Leave, expand,
                                                       QStringLiteral("Shrink by leave event"));
    shrinkByLeave->setTargetState(shrink);
    shrinkByLeave->addAnimation(shrinking);
    // This transition gets no animation, so the four expanded values are set at once and
    // slot_expanded does not run. The flag needs no change as long as the height has not finished
    // shrinking, since slot_shrinked has not run either.
    auto* expandByEnter = new PreviewerEnterEventTransition(sheet, QEvent::Enter, shrink,
                                                            QStringLiteral("Expand by enter event"));
    expandByEnter->setTargetState(expand);
    // Only Expand leads to the final state, so the signal does nothing in Shrink. Entering it ends
    // the machine, which slot_start can start again.
    auto* finishBySignal = new PreviewerSignalTransition(sheet, SIGNAL(sig_finishAnimation()), expand,
                                                         QStringLiteral("Finish by signal"));
    finishBySignal->setTargetState(finish);

    connect(expanding, &QAbstractAnimation::finished, expandByEnter, &PreviewerEnterEventTransition::slot_enableEnter);
    connect(shrinkHeight, &QAbstractAnimation::finished, expandByEnter,
            &PreviewerEnterEventTransition::slot_disableEnter);

    machine->start();
}

}  // namespace Main
