/*
 * Gives Qt's states, transitions and property animations a name and connects their own signals to
 * their own slots. The constructors pass the Qt arguments to the base class, store the name and
 * make the connections, so an object reports from its creation on. Matching of signals and events
 * stays with Qt, except for the enter transition, which replaces the event test with its own and
 * can be switched on and off.
 */
#include "Main/Previewers/PreviewerStates.h"

#include <QDebug>
#include <QStateMachine>

namespace Main {

// Sender and receiver are the same object, so the connections end with the state and need no
// cleanup.
PreviewerState::PreviewerState(const QString& stateName, QState* parent) : QState(parent), name(stateName)
{
    setObjectName(name);
    connect(this, &QState::entered, this, &PreviewerState::slot_entered);
    connect(this, &QState::exited, this, &PreviewerState::slot_exited);
}

PreviewerState::~PreviewerState() = default;

void PreviewerState::slot_entered() { }

void PreviewerState::slot_exited() { }

// QFinalState does not derive from QState, so the wiring of PreviewerState cannot be inherited and
// is repeated here.
PreviewerFinalState::PreviewerFinalState(const QString& stateName, QState* parent)
    : QFinalState(parent), name(stateName)
{
    setObjectName(name);
    connect(this, &QFinalState::entered, this, &PreviewerFinalState::slot_entered);
    connect(this, &QFinalState::exited, this, &PreviewerFinalState::slot_exited);
}

PreviewerFinalState::~PreviewerFinalState() = default;

void PreviewerFinalState::slot_entered() { }

void PreviewerFinalState::slot_exited() { }

// The signal is given as text in the form the SIGNAL macro makes, as the QSignalTransition
// constructor requires. The source state becomes the parent and deletes the transition with
// itself. No target is set here; without one, triggering does not leave the source state.
PreviewerSignalTransition::PreviewerSignalTransition(const QObject* sender, const char* signal, QState* sourceState,
                                                     const QString& transitionName)
    : QSignalTransition(sender, signal, sourceState), name(transitionName)
{
    setObjectName(name);
    connect(this, &QAbstractTransition::triggered, this, &PreviewerSignalTransition::slot_triggered);
}

PreviewerSignalTransition::~PreviewerSignalTransition() = default;

void PreviewerSignalTransition::slot_triggered() { }

// Keeps the inherited event test, so both the watched object and the event type must match before
// it triggers.
PreviewerEventTransition::PreviewerEventTransition(QObject* object, QEvent::Type type, QState* sourceState,
                                                   const QString& transitionName)
    : QEventTransition(object, type, sourceState), name(transitionName)
{
    setObjectName(name);
    connect(this, &QAbstractTransition::triggered, this, &PreviewerEventTransition::slot_triggered);
}

PreviewerEventTransition::~PreviewerEventTransition() = default;

void PreviewerEventTransition::slot_triggered()
{
    qDebug().noquote() << QStringLiteral("PreviewEventTransition ") + name + QStringLiteral(" triggered");
}

PreviewerEnterEventTransition::PreviewerEnterEventTransition(QObject* object, QEvent::Type type, QState* sourceState,
                                                             const QString& transitionName)
    : QEventTransition(object, type, sourceState), name(transitionName)
{
    setObjectName(name);
    connect(this, &QAbstractTransition::triggered, this, &PreviewerEnterEventTransition::slot_triggered);
}

PreviewerEnterEventTransition::~PreviewerEnterEventTransition() = default;

// Affects only events tested afterwards; the active state of the machine does not change.
void PreviewerEnterEventTransition::slot_enableEnter()
{
    enterEnabled = true;
}

void PreviewerEnterEventTransition::slot_disableEnter()
{
    enterEnabled = false;
}

void PreviewerEnterEventTransition::slot_triggered() { }

// The machine wraps the events of every object it watches for its transitions; the object is not
// asked again here: an enter event is taken while enabled.
bool PreviewerEnterEventTransition::eventTest(QEvent* event)
{
    // The type check must come before the cast below, since only an event of type
    // StateMachineWrapped is a WrappedEvent.
    if (!enterEnabled || event == nullptr || event->type() != QEvent::StateMachineWrapped) {
        return false;
    }
    const QEvent* wrapped = static_cast<QStateMachine::WrappedEvent*>(event)->event();
    // The type given to the constructor is not compared: a wrapped Leave, for example, is refused
    // even if the transition was made for it.
    return wrapped != nullptr && wrapped->type() == QEvent::Enter;
}

// The order of the state names must follow the values of QAbstractAnimation::State (Stopped 0,
// Paused 1, Running 2), because getStateText uses the value as an index.
PreviewerAnimation::PreviewerAnimation(QObject* target, const QByteArray& propertyName, const QString& animationName,
                                       QObject* parent)
    : QPropertyAnimation(target, propertyName, parent),
      name(animationName),
      stateNames({QStringLiteral("Stopped"), QStringLiteral("Paused"), QStringLiteral("Running")})
{
    setObjectName(name);
    connect(this, &QAbstractAnimation::stateChanged, this, &PreviewerAnimation::slot_stateChanged);
}

PreviewerAnimation::~PreviewerAnimation() = default;

QString PreviewerAnimation::getStateText(QAbstractAnimation::State state) const
{
    const int index = static_cast<int>(state);
    // A value outside the list gives an empty string instead of an out-of-range access.
    return index >= 0 && index < stateNames.size() ? stateNames.at(index) : QString();
}

void PreviewerAnimation::slot_stateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState) { }

}  // namespace Main
