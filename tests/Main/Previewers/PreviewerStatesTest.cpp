// The named states, transitions and animations of the strip's and the sheets' state machines: their
// names, their slots wired to their own signals, the traced event transition and the enter-event
// transition that can be switched off.
#include "Main/Previewers/PreviewerStates.h"

#include <QApplication>
#include <QEvent>
#include <QStateMachine>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A Qt message handler is a plain function pointer and cannot capture anything, so the recorded
// lines live in one function-local static that both the handler and the tests reach. It lasts for
// the whole process, so a test has to clear it before it records.
std::vector<std::string>& debugLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// Keeps debug messages and drops warnings and the other types, so a stray Qt warning cannot upset
// an exact comparison of the recorded lines.
void recordDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg) {
        debugLines().push_back(text.toStdString());
    }
}

// A running machine of two states on a watched widget.
struct Machine {
    // start() only schedules the start. The events processed at the end let the machine enter
    // "Expand", so a test begins with an active first state whose transitions can fire.
    Machine()
    {
        widget.resize(50, 50);
        // Both states are children of the machine, which deletes them; the raw pointers are valid
        // as long as the machine is.
        first = new Main::PreviewerState("Expand", &machine);
        second = new Main::PreviewerState("Shrink", &machine);
        machine.setInitialState(first);
        machine.start();
        QApplication::processEvents();
    }

    // sendEvent() delivers to the widget at once, where the machine watches for the events its
    // transitions name. Processing events afterwards lets follow-up steps of the machine finish
    // before the caller looks at its state.
    void send(QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(&widget, &event);
        QApplication::processEvents();
    }
    // configuration() is the set of the currently active states, so this is false both in the
    // first state and before the machine has started.
    bool inSecond() const { return machine.configuration().contains(second); }

    // Declared before the machine and therefore destroyed after it: the transitions that watch the
    // widget are gone before the widget is.
    QWidget widget;
    QStateMachine machine;
    Main::PreviewerState* first;
    Main::PreviewerState* second;
};

TEST(PreviewerStatesTest, EveryClassKeepsItsNameAndWiresItsOwnSignalsToItsSlots)
{
    QWidget widget;
    QStateMachine machine;
    auto* state = new Main::PreviewerState("Acceleration", &machine);
    // Built without a parent, as is the final state below; the addState() calls further down hand
    // both to the machine. The machine is never started here, so nothing fires by itself.
    auto* alone = new Main::PreviewerState("Stop");
    auto* finish = new Main::PreviewerFinalState("Finish");
    auto* signal = new Main::PreviewerSignalTransition(&machine, SIGNAL(started()), state, "Linear movement");
    auto* event = new Main::PreviewerEventTransition(&widget, QEvent::Leave, state, "Shrink by leave event");
    auto* enter = new Main::PreviewerEnterEventTransition(&widget, QEvent::Enter, state, "Expand by enter event");
    // Gets no parent from this call, hence the unique_ptr. It is declared after the widget it
    // animates and so is destroyed before it.
    std::unique_ptr<Main::PreviewerAnimation> animation(new Main::PreviewerAnimation(&widget, "windowOpacity", "Fade"));
    machine.addState(alone);
    machine.addState(finish);

    EXPECT_EQ(state->getName(), "Acceleration");
    EXPECT_EQ(state->parentState(), &machine);
    EXPECT_EQ(alone->getName(), "Stop");
    EXPECT_EQ(finish->getName(), "Finish");
    EXPECT_EQ(signal->getName(), "Linear movement");
    EXPECT_EQ(signal->sourceState(), state);
    EXPECT_EQ(event->getName(), "Shrink by leave event");
    EXPECT_EQ(event->eventType(), QEvent::Leave);
    EXPECT_EQ(enter->getName(), "Expand by enter event");
    EXPECT_TRUE(enter->isEnterEnabled());
    EXPECT_EQ(animation->getName(), "Fade");
    EXPECT_EQ(animation->propertyName(), QByteArray("windowOpacity"));
    EXPECT_EQ(animation->targetObject(), &widget);
    EXPECT_EQ(state->objectName(), "Acceleration");

    // The self-connections exist: each can be taken apart once.
    EXPECT_TRUE(QObject::disconnect(state, &QState::entered, state, &Main::PreviewerState::slot_entered));
    EXPECT_TRUE(QObject::disconnect(state, &QState::exited, state, &Main::PreviewerState::slot_exited));
    EXPECT_TRUE(QObject::disconnect(finish, &QState::entered, finish, &Main::PreviewerFinalState::slot_entered));
    EXPECT_TRUE(QObject::disconnect(finish, &QState::exited, finish, &Main::PreviewerFinalState::slot_exited));
    EXPECT_TRUE(QObject::disconnect(signal, &QAbstractTransition::triggered, signal,
                                    &Main::PreviewerSignalTransition::slot_triggered));
    EXPECT_TRUE(QObject::disconnect(event, &QAbstractTransition::triggered, event,
                                    &Main::PreviewerEventTransition::slot_triggered));
    EXPECT_TRUE(QObject::disconnect(enter, &QAbstractTransition::triggered, enter,
                                    &Main::PreviewerEnterEventTransition::slot_triggered));
    EXPECT_TRUE(QObject::disconnect(animation.get(), &QAbstractAnimation::stateChanged, animation.get(),
                                    &Main::PreviewerAnimation::slot_stateChanged));
    // Disconnecting the same pair again finds nothing, which shows that a true result above means
    // a connection was really there.
    EXPECT_FALSE(QObject::disconnect(state, &QState::entered, state, &Main::PreviewerState::slot_entered));

    // Slots by name, for connections made with Qt's string form.
    struct Slot {
        const QObject* object;
        const char* signature;
    };
    // indexOfSlot() gives -1 for a method the meta-object does not know. A method not declared as
    // a slot would still pass the pointer-based checks above, but a string connection to it would
    // fail at run time.
    for (const Slot& slot :
         {Slot{state, "slot_entered()"}, Slot{state, "slot_exited()"}, Slot{finish, "slot_entered()"},
          Slot{finish, "slot_exited()"}, Slot{signal, "slot_triggered()"}, Slot{event, "slot_triggered()"},
          Slot{enter, "slot_triggered()"}, Slot{enter, "slot_enableEnter()"}, Slot{enter, "slot_disableEnter()"},
          Slot{animation.get(), "slot_stateChanged(QAbstractAnimation::State,QAbstractAnimation::State)"}}) {
        EXPECT_GE(slot.object->metaObject()->indexOfSlot(slot.signature), 0) << slot.signature;
    }
}

TEST(PreviewerStatesTest, AnimationStateNamesByIndex)
{
    QWidget widget;
    Main::PreviewerAnimation animation(&widget, "windowOpacity", "Fade");
    struct Name {
        int state;
        const char* name;
    };
    for (const Name& c : {Name{QAbstractAnimation::Stopped, "Stopped"}, Name{QAbstractAnimation::Paused, "Paused"},
                          Name{QAbstractAnimation::Running, "Running"}}) {
        EXPECT_EQ(animation.getStateText(static_cast<QAbstractAnimation::State>(c.state)), c.name) << c.state;
    }
}

// Covers the switch in both positions and the event type: a switched-off transition refuses Enter,
// a switched-on one takes Enter but not Leave.
TEST(PreviewerStatesTest, ADisabledEnterTransitionWaitsForItsEnableAndNeverTakesALeave)
{
    Machine machine;
    auto* enter = new Main::PreviewerEnterEventTransition(&machine.widget, QEvent::Enter, machine.first, "Expand");
    enter->setTargetState(machine.second);

    enter->slot_disableEnter();
    // Sent twice, so that a refusal lasting for one event only would show up as well.
    for (int i = 0; i < 2; ++i) {
        machine.send(QEvent::Enter);
        EXPECT_FALSE(machine.inSecond());
    }
    enter->slot_enableEnter();
    // The state is still the first one here, which also shows that the two refused Enter events
    // were not kept and replayed once the transition was enabled.
    machine.send(QEvent::Leave);
    EXPECT_FALSE(machine.inSecond());
    machine.send(QEvent::Enter);
    EXPECT_TRUE(machine.inSecond());

    // A wrapped leave (11) with the event type of the transition set to it: still not taken.
    Machine other;
    // Watched object and event type both match, so Qt's own event test would accept this event.
    // The refusal must come from the class's additional check for Enter.
    auto* leave = new Main::PreviewerEnterEventTransition(&other.widget, QEvent::Leave, other.first, "Leave");
    leave->setTargetState(other.second);
    other.send(QEvent::Leave);
    EXPECT_FALSE(other.inSecond());
}

TEST(PreviewerStatesTest, AnEventTransitionTracesEachFiring)
{
    Machine machine;
    auto* shrink = new Main::PreviewerEventTransition(&machine.widget, QEvent::Leave, machine.first,
                                                      "Shrink by leave event");
    shrink->setTargetState(machine.second);
    // Leads back to the first state as soon as the second one is entered. Without it the machine
    // would stay in the second state, and the second Leave would find no transition to fire.
    auto* back = new Main::PreviewerSignalTransition(machine.second, SIGNAL(entered()), machine.second, "Back");
    back->setTargetState(machine.first);

    debugLines().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordDebug);
    machine.send(QEvent::Leave);
    machine.send(QEvent::Enter);
    machine.send(QEvent::Leave);
    // Put back before the comparison, so that later messages take their normal way again.
    qInstallMessageHandler(previous);
    const std::string line = "PreviewEventTransition Shrink by leave event triggered";
    // Three events, two lines: Enter matches no transition, and neither the states nor the "Back"
    // transition add a debug message of their own.
    EXPECT_EQ(debugLines(), std::vector<std::string>({line, line}));
}

}  // namespace
