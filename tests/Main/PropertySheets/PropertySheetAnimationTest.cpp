#include "Main/PropertySheets/PropertySheetAnimation.h"
#include "Main/Previewers/PreviewerStates.h"

#include "Main/PropertySheets/SheetFixtures.h"
#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractTransition>
#include <QAnimationGroup>
#include <QElapsedTimer>
#include <QEvent>
#include <QStateMachine>
#include <QTest>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Main {
namespace {

using namespace std::chrono_literals;

constexpr int expandedHeight = 210;
constexpr int headerTop = 30;
constexpr int headerBottom = 53;
// Qt keeps a window's opacity in 256 steps.
constexpr double opacityStep = 1.0 / 255;

// A sheet under a preview slot with its animation, made as the factory makes one.
struct AnimatedSheet {
    PreviewSlot slot;
    TestSheet* sheet;
    PropertySheetAnimation* animation;

    explicit AnimatedSheet(bool startExpanded = true, bool withHeader = true)
    {
        sheet = new TestSheet(&slot, withHeader);
        sheet->setGeometry(200, 150, 350, expandedHeight);
        sheet->setExpanded(startExpanded);
        sheet->setupForm();
        animation = sheet->findChild<PropertySheetAnimation*>();
    }

    std::set<std::string> states() const
    {
        std::set<std::string> names;
        for (QAbstractState* state : animation->getStateMachine()->configuration()) {
            names.insert(state->objectName().toStdString());
        }
        return names;
    }
    bool inState(const char* name) const { return states() == std::set<std::string>{name}; }
    // What a failed wait shows: the states, whether the machine runs, and the shape.
    std::string describe() const
    {
        std::string text = "states {";
        for (const std::string& state : states()) {
            text += " " + state;
        }
        text += " }, running " + std::to_string(animation->getStateMachine()->isRunning()) + ", height " +
            std::to_string(height()) + ", opacity " + std::to_string(opacity());
        return text;
    }
    int height() const { return sheet->geometry().height(); }
    double opacity() const { return sheet->windowOpacity(); }
    double titleSize() const { return sheet->header->font().pointSizeF(); }
    int titleTop() const { return sheet->header->geometry().top(); }

    bool showsExpanded() const
    {
        return height() == expandedHeight && std::abs(opacity() - 0.85) < opacityStep && titleSize() == 12.0 &&
            titleTop() == headerTop;
    }
    bool showsShrunk() const
    {
        return height() == 23 && std::abs(opacity() - 0.45) < opacityStep && titleSize() == 8.0 &&
            titleTop() == headerTop - 17;
    }
    void send(QEvent::Type type) const
    {
        QEvent event(type);
        QApplication::sendEvent(sheet, &event);
    }
    void click() const
    {
        QTest::mousePress(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
        QTest::mouseRelease(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
    }
};

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = 10s)
{
    return GuiTest::processEventsUntil(condition, bound);
}

// Lets the event loop run for a while, for what must not happen.
void idle(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    GuiTest::processEventsUntil([&] { return timer.elapsed() >= duration.count(); }, duration + 1s);
}

class PropertySheetAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiTest::application();
        PropertySheet::resetPinState();
        PropertySheetAnimation::setTimeFactor(1.0);
    }
    void TearDown() override
    {
        PropertySheet::resetPinState();
        PropertySheetAnimation::setTimeFactor(1.0);
    }
    // The timeline at a twentieth: a wait of 400 ms, a shrink of 50 ms, an expansion of 15 ms.
    static void runFast() { PropertySheetAnimation::setTimeFactor(0.05); }
    // A wait of 1.6 s, long enough to be caught in it.
    static void runAtAFifth() { PropertySheetAnimation::setTimeFactor(0.2); }
};

TEST_F(PropertySheetAnimationTest, ItsPropertiesActOnTheSheetAndItsHeader)
{
    AnimatedSheet shown;
    PropertySheetAnimation* animation = shown.animation;
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->parentWidget(), shown.sheet);
    EXPECT_FALSE(animation->isWindow());
    const QRect ownGeometry = animation->geometry();

    EXPECT_EQ(animation->property("height").toInt(), expandedHeight);
    EXPECT_NEAR(animation->property("windowOpacity").toDouble(), 0.85, opacityStep);
    EXPECT_EQ(animation->property("fontSize").toDouble(), 12.0);
    EXPECT_EQ(animation->property("headerLinePos").toInt(), headerTop);

    EXPECT_TRUE(animation->setProperty("height", 120));
    EXPECT_EQ(shown.sheet->geometry(), QRect(200, 150, 350, 120));
    EXPECT_TRUE(animation->setProperty("windowOpacity", 0.5));
    EXPECT_NEAR(shown.opacity(), 0.5, opacityStep);
    EXPECT_TRUE(animation->setProperty("fontSize", 10.0));
    EXPECT_EQ(shown.titleSize(), 10.0);
    EXPECT_TRUE(shown.sheet->header->font().bold());
    EXPECT_TRUE(animation->setProperty("headerLinePos", 20));
    EXPECT_EQ(shown.sheet->header->geometry(), QRect(QPoint(10, 20), QPoint(269, headerBottom)));
    EXPECT_EQ(animation->geometry(), ownGeometry);

    // A property animation of the object moves the sheet, not the invisible widget.
    PreviewerAnimation probe(animation, "height", QStringLiteral("Probe"));
    probe.setStartValue(120);
    probe.setEndValue(60);
    probe.setDuration(30);
    probe.start();
    ASSERT_TRUE(waitFor([&] { return probe.state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(shown.height(), 60);
    EXPECT_EQ(animation->geometry(), ownGeometry);

    AnimatedSheet headless(true, false);
    EXPECT_EQ(headless.animation->property("fontSize").toDouble(), 12.0);
    EXPECT_EQ(headless.animation->property("headerLinePos").toInt(), 0);
    EXPECT_TRUE(headless.animation->setProperty("fontSize", 9.0));
    EXPECT_TRUE(headless.animation->setProperty("headerLinePos", 5));
    EXPECT_EQ(headless.animation->property("fontSize").toDouble(), 12.0);
}

TEST_F(PropertySheetAnimationTest, StatesTransitionsAndAnimationsCarryTheirNames)
{
    AnimatedSheet shown;
    QStateMachine* machine = shown.animation->getStateMachine();
    ASSERT_NE(machine, nullptr);
    std::vector<std::string> states;
    for (QObject* child : machine->children()) {
        if (auto* state = qobject_cast<QAbstractState*>(child)) {
            states.push_back(state->objectName().toStdString());
        }
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Expand", "Shrink", "Finish"}));
    EXPECT_NE(machine->findChild<PreviewerFinalState*>("Finish"), nullptr);
    EXPECT_EQ(machine->findChild<PreviewerState*>("Expand")->getName(), "Expand");

    struct TransitionRow {
        std::string name;
        std::string source;
        std::string target;
        int animations;
    };
    std::vector<TransitionRow> transitions;
    for (QAbstractTransition* transition : machine->findChildren<QAbstractTransition*>()) {
        transitions.push_back(
            {transition->objectName().toStdString(), transition->sourceState()->objectName().toStdString(),
             transition->targetState()->objectName().toStdString(), static_cast<int>(transition->animations().size())});
    }
    const std::vector<std::pair<std::string, std::string>> expectedKinds = {
        {"Shrink by signal", "Main::PreviewerSignalTransition"},
        {"Shrink by leave event", "Main::PreviewerEventTransition"},
        {"Finish by signal", "Main::PreviewerSignalTransition"},
        {"Expand by signal", "Main::PreviewerSignalTransition"},
        {"Expand by enter event", "Main::PreviewerEnterEventTransition"},
    };
    for (const auto& kind : expectedKinds) {
        auto* transition = machine->findChild<QAbstractTransition*>(QString::fromStdString(kind.first));
        ASSERT_NE(transition, nullptr) << kind.first;
        EXPECT_EQ(transition->metaObject()->className(), kind.second);
    }
    ASSERT_EQ(transitions.size(), 5u);
    const std::vector<TransitionRow> expected = {
        {"Shrink by signal", "Expand", "Shrink", 1},      {"Shrink by leave event", "Expand", "Shrink", 1},
        {"Finish by signal", "Expand", "Finish", 0},      {"Expand by signal", "Shrink", "Expand", 1},
        {"Expand by enter event", "Shrink", "Expand", 0},
    };
    for (const TransitionRow& row : expected) {
        bool found = false;
        for (const TransitionRow& actual : transitions) {
            if (actual.name == row.name) {
                found = true;
                EXPECT_EQ(actual.source, row.source) << row.name;
                EXPECT_EQ(actual.target, row.target) << row.name;
                EXPECT_EQ(actual.animations, row.animations) << row.name;
            }
        }
        EXPECT_TRUE(found) << row.name;
    }

    struct AnimationRow {
        std::string name;
        std::string property;
        int duration;
        QEasingCurve::Type easing;
        bool operator<(const AnimationRow& other) const
        {
            return std::tie(name, property, duration) < std::tie(other.name, other.property, other.duration);
        }
    };
    std::multiset<AnimationRow> animations;
    for (PreviewerAnimation* animation : shown.animation->findChildren<PreviewerAnimation*>()) {
        EXPECT_EQ(animation->targetObject(), shown.animation);
        EXPECT_EQ(animation->getName(), animation->objectName());
        EXPECT_FALSE(animation->endValue().isValid());
        animations.insert({animation->getName().toStdString(), animation->propertyName().toStdString(),
                           animation->duration(), animation->easingCurve().type()});
    }
    const std::multiset<AnimationRow> expectedAnimations = {
        {"Opacity", "windowOpacity", 300, QEasingCurve::InQuad},
        {"Expand", "height", 300, QEasingCurve::InQuad},
        {"Enlarge Font", "fontSize", 100, QEasingCurve::OutQuad},
        {"Reposition header line", "headerLinePos", 100, QEasingCurve::OutQuad},
        {"Shrink", "height", 700, QEasingCurve::OutCubic},
        {"Shrink Font", "fontSize", 200, QEasingCurve::InQuad},
        {"Reposition header line", "headerLinePos", 200, QEasingCurve::OutQuad},
        {"Transparency", "windowOpacity", 1000, QEasingCurve::OutQuad},
    };
    ASSERT_EQ(animations.size(), expectedAnimations.size());
    auto actual = animations.begin();
    for (const AnimationRow& row : expectedAnimations) {
        EXPECT_EQ(actual->name, row.name);
        EXPECT_EQ(actual->property, row.property);
        EXPECT_EQ(actual->duration, row.duration) << row.name;
        EXPECT_EQ(actual->easing, row.easing) << row.name;
        ++actual;
    }
    // The expansion lasts 300 ms; the shrink waits 8 s and then fades for one more.
    std::multiset<int> groups;
    for (QAnimationGroup* group :
         shown.animation->findChildren<QAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
        groups.insert(group->duration());
    }
    EXPECT_EQ(groups, (std::multiset<int>{300, 9000}));

    const PreviewerAnimation* any = shown.animation->findChild<PreviewerAnimation*>();
    EXPECT_EQ(any->getStateText(QAbstractAnimation::Stopped), "Stopped");
    EXPECT_EQ(any->getStateText(QAbstractAnimation::Paused), "Paused");
    EXPECT_EQ(any->getStateText(QAbstractAnimation::Running), "Running");
}

TEST_F(PropertySheetAnimationTest, ASheetMadeShrunkIsShrunkAtOnce)
{
    AnimatedSheet made(false);
    ASSERT_TRUE(waitFor([&] { return made.inState("Shrink"); }));
    EXPECT_TRUE(made.showsShrunk());
    EXPECT_FALSE(made.sheet->isExpanded());
    // Shrunk without an animation: the flag stays as the factory set it.
    idle(50ms);
    EXPECT_FALSE(made.sheet->isExpanded());

    AnimatedSheet headless(false, false);
    ASSERT_TRUE(waitFor([&] { return headless.inState("Shrink"); }));
    EXPECT_EQ(headless.height(), 23);
    EXPECT_NEAR(headless.opacity(), 0.45, opacityStep);
}

TEST_F(PropertySheetAnimationTest, ShrinksByItselfExpandsOnAClickAndStaysUntilTheMouseLeaves)
{
    runFast();
    AnimatedSheet shown;
    EXPECT_TRUE(shown.showsExpanded());
    ASSERT_TRUE(waitFor([&] { return shown.inState("Shrink"); }));
    // The machine is in Shrink while the sheet still waits.
    EXPECT_TRUE(shown.showsExpanded());
    ASSERT_TRUE(waitFor([&] { return !shown.sheet->isExpanded(); }));
    EXPECT_TRUE(shown.showsShrunk());

    // Hovering over a fully shrunk strip does nothing.
    shown.send(QEvent::Enter);
    idle(50ms);
    EXPECT_TRUE(shown.inState("Shrink"));
    EXPECT_TRUE(shown.showsShrunk());

    // A click expands through the animation, and the sheet stays expanded.
    shown.click();
    ASSERT_TRUE(waitFor([&] { return shown.sheet->isExpanded(); }));
    EXPECT_TRUE(shown.showsExpanded());
    EXPECT_TRUE(shown.inState("Expand"));
    idle(700ms);
    EXPECT_TRUE(shown.showsExpanded());

    // Leaving starts the shrink; coming back while it waits brings the sheet back at once.
    shown.send(QEvent::Leave);
    EXPECT_TRUE(shown.inState("Shrink"));
    shown.send(QEvent::Enter);
    EXPECT_TRUE(shown.inState("Expand"));
    idle(700ms);
    EXPECT_TRUE(shown.showsExpanded());
    EXPECT_TRUE(shown.sheet->isExpanded());

    shown.send(QEvent::Leave);
    ASSERT_TRUE(waitFor([&] { return !shown.sheet->isExpanded(); }));
    EXPECT_TRUE(shown.showsShrunk());

    // Expand and shrink: the sheet expands, and counts down to shrink again.
    shown.sheet->emitExpandAndShrink();
    ASSERT_TRUE(waitFor([&] { return shown.sheet->isExpanded(); }));
    EXPECT_TRUE(shown.showsExpanded());
    ASSERT_TRUE(waitFor([&] { return !shown.sheet->isExpanded(); }));
    EXPECT_TRUE(shown.showsShrunk());
}

// At the real pace, so that the mouse comes back well before the height has shrunk.
TEST_F(PropertySheetAnimationTest, AnEnterDuringTheShrinkRestoresTheExpandedSheetAtOnce)
{
    AnimatedSheet shown;
    ASSERT_TRUE(waitFor([&] { return shown.opacity() < 0.8; }, 20s));
    ASSERT_TRUE(shown.sheet->isExpanded());
    shown.send(QEvent::Enter);
    EXPECT_TRUE(shown.inState("Expand"));
    EXPECT_TRUE(shown.showsExpanded());
    // The interrupted shrink never completed, and does not go on.
    EXPECT_TRUE(shown.sheet->isExpanded());
    idle(1200ms);
    EXPECT_TRUE(shown.showsExpanded());
    EXPECT_TRUE(shown.sheet->isExpanded());
}

TEST_F(PropertySheetAnimationTest, ThePinStopsTheAnimationAndItsReleaseRestartsInExpand)
{
    runAtAFifth();
    AnimatedSheet shown;
    shown.sheet->grab();
    const QPoint pin = shown.sheet->getPinIconRect().topLeft() + QPoint(4, 8);
    // Pressed while the sheet waits to shrink (1.6 s), the pin keeps it as it is.
    ASSERT_TRUE(waitFor([&] { return shown.inState("Shrink"); }));
    QTest::mousePress(shown.sheet, Qt::LeftButton, Qt::NoModifier, pin);
    ASSERT_TRUE(PropertySheet::isPinPressed());
    ASSERT_TRUE(waitFor([&] { return !shown.animation->getStateMachine()->isRunning(); }));
    idle(2200ms);
    EXPECT_TRUE(shown.showsExpanded());
    // Stopped, no signal, enter or leave changes it.
    emit shown.animation->sig_shrink();
    emit shown.animation->sig_expand();
    shown.send(QEvent::Leave);
    shown.send(QEvent::Enter);
    idle(50ms);
    EXPECT_TRUE(shown.showsExpanded());
    EXPECT_FALSE(shown.animation->getStateMachine()->isRunning());
    EXPECT_TRUE(shown.sheet->isExpanded());

    QTest::mousePress(shown.sheet, Qt::LeftButton, Qt::NoModifier, pin);
    EXPECT_FALSE(PropertySheet::isPinPressed());
    ASSERT_TRUE(waitFor([&] { return shown.inState("Expand"); }));
    EXPECT_TRUE(shown.showsExpanded());

    // Stopped in the middle of a shrink, the sheet keeps the shape it had; the restart in Expand
    // brings the expanded values at once.
    AnimatedSheet halfway;
    ASSERT_TRUE(waitFor([&] { return halfway.opacity() < 0.8; }));
    emit halfway.sheet->sig_stopAnimation();
    ASSERT_TRUE(waitFor([&] { return !halfway.animation->getStateMachine()->isRunning(); }));
    const int height = halfway.height();
    const double opacity = halfway.opacity();
    idle(500ms);
    EXPECT_EQ(halfway.height(), height);
    EXPECT_EQ(halfway.opacity(), opacity);
    EXPECT_LT(opacity, 0.8);
    emit halfway.sheet->sig_startAnimation();
    ASSERT_TRUE(waitFor([&] { return halfway.inState("Expand"); }));
    EXPECT_TRUE(halfway.showsExpanded());

    // The same for a sheet that was made shrunk.
    runFast();
    AnimatedSheet shrunk(false);
    ASSERT_TRUE(waitFor([&] { return shrunk.inState("Shrink"); }));
    // Every new sheet asks to shrink a millisecond after it is made; on a busy machine the machine
    // can be in Shrink, stopped and restarted before that, and the late request would then shrink
    // the restarted sheet. It goes by first.
    idle(20ms);
    emit shrunk.sheet->sig_stopAnimation();
    ASSERT_TRUE(waitFor([&] { return !shrunk.animation->getStateMachine()->isRunning(); }));
    emit shrunk.sheet->sig_startAnimation();
    ASSERT_TRUE(waitFor([&] { return shrunk.inState("Expand"); })) << shrunk.describe();
    EXPECT_TRUE(shrunk.showsExpanded());
    EXPECT_FALSE(shrunk.sheet->isExpanded());
}

TEST_F(PropertySheetAnimationTest, ExpandsToItsHeightAtConstructionAndOnlyWhenBelowIt)
{
    runFast();
    AnimatedSheet shown;
    int expandSignals = 0;
    QObject::connect(shown.animation, &PropertySheetAnimation::sig_expand, [&] { ++expandSignals; });
    shown.animation->slot_expand();
    EXPECT_EQ(expandSignals, 0);

    shown.sheet->resize(350, 300);
    ASSERT_TRUE(waitFor([&] { return !shown.sheet->isExpanded(); }));
    EXPECT_EQ(shown.height(), 23);
    shown.animation->slot_expand();
    EXPECT_EQ(expandSignals, 1);
    ASSERT_TRUE(waitFor([&] { return shown.sheet->isExpanded(); }));
    EXPECT_EQ(shown.height(), expandedHeight);

    // The finish signal ends the machine in Expand; only a start brings it back.
    emit shown.sheet->sig_finishAnimation();
    ASSERT_TRUE(waitFor([&] { return !shown.animation->getStateMachine()->isRunning(); }));
    shown.send(QEvent::Leave);
    idle(600ms);
    EXPECT_TRUE(shown.showsExpanded());
    emit shown.sheet->sig_startAnimation();
    ASSERT_TRUE(waitFor([&] { return shown.inState("Expand"); }));
    shown.send(QEvent::Leave);
    EXPECT_TRUE(shown.inState("Shrink"));
}

// The timeline at its real pace, from the moment the machine entered Shrink: a wait of 8 s, the fading
// from 8.0 s to 9.0 s, the height from 8.3 s to 9.0 s, the title from 8.7 s to 8.9 s. The test samples
// the sheet as often as its event loop runs. Qt lets a long pause end up to 5 % late (a coarse timer)
// and animations move on ticks of their own, so the test checks that nothing changes before its
// moment, that the changes come in their order, and the shrunk sheet at the end.
TEST_F(PropertySheetAnimationTest, TheShrinkFollowsItsTimelineInRealTime)
{
    QElapsedTimer clock;
    clock.start();
    AnimatedSheet shown;
    qint64 shrinkEntered = -1;
    QObject::connect(shown.animation->getStateMachine()->findChild<PreviewerState*>("Shrink"), &QState::entered,
                     [&] { shrinkEntered = clock.elapsed(); });
    ASSERT_TRUE(waitFor([&] { return shrinkEntered >= 0; }));

    struct Sample {
        qint64 at;
        int height;
        double opacity;
        double titleSize;
        int titleTop;
    };
    std::vector<Sample> samples;
    GuiTest::processEventsUntil(
        [&] {
            samples.push_back({clock.elapsed() - shrinkEntered, shown.height(), shown.opacity(), shown.titleSize(),
                               shown.titleTop()});
            return !shown.sheet->isExpanded();
        },
        20s);
    ASSERT_FALSE(shown.sheet->isExpanded());
    EXPECT_TRUE(shown.showsShrunk());

    const auto firstChange = [&](const std::function<bool(const Sample&)>& changed) -> qint64 {
        for (const Sample& sample : samples) {
            if (changed(sample)) {
                return sample.at;
            }
        }
        return -1;
    };
    const qint64 fading = firstChange([](const Sample& s) { return s.opacity < 0.85 - opacityStep; });
    const qint64 shrinking = firstChange([](const Sample& s) { return s.height < expandedHeight; });
    const qint64 titleMoving =
        firstChange([](const Sample& s) { return s.titleSize < 12.0 || s.titleTop < headerTop; });
    // The flag turns when the height animation has ended.
    const qint64 shrunk = samples.back().at;
    EXPECT_GE(fading, 8000);
    EXPECT_GE(shrinking, 8300);
    EXPECT_GE(titleMoving, 8700);
    EXPECT_GE(shrunk, 9000);
    EXPECT_LE(fading, shrinking);
    EXPECT_LE(shrinking, titleMoving);
    // A coarse pause ends at most 400 ms late.
    EXPECT_LT(fading, 8000 + 400 + 300);
    EXPECT_GT(samples.size(), 20u);
}

}  // namespace
}  // namespace Main
