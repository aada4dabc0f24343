/*
 * Checks how a property sheet is obtained into a shared QPointer: a held sheet of the exact class
 * asked for is kept and rebound unless a new one is forced, and otherwise it is replaced. The
 * table test sends a request per row through obtain(), in most rows after an earlier request for
 * previewer A, and reads the counters of CountingSheet to see which steps ran. The last two tests
 * start the request inside a signal or slot of the held sheet, where the old sheet has to live on
 * until deferred deletion is delivered. The tests create the GUI application first, as no widget
 * can exist without it.
 */
#include "Main/Previewers/Previewer.h"
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"
#include "Main/PropertySheets/PropertySheet.h"
#include "Main/PropertySheets/SheetObtaining.h"

#include "FormFixtures.h"
#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Main::PropertySheet;

// Counts the steps that obtaining runs on it.
class CountingSheet : public PropertySheet {
public:
    explicit CountingSheet(QWidget* parent) : PropertySheet(parent) { }
    // Records the expanded flag as it is at this moment, which shows whether the flag of a
    // replaced sheet was handed over before the form was set up or only afterwards.
    void setupForm() override
    {
        ++forms;
        expandedAtForm = isExpanded();
    }
    // Forwards to the base, unlike the other two overrides, so that the previewer read back with
    // getPreviewer() went through the real code.
    bool setPreviewer(Main::Previewer* shown) override
    {
        ++previewers;
        return PropertySheet::setPreviewer(shown);
    }
    void updateProperties() override { ++updates; }

    int forms = 0;
    int updates = 0;
    int previewers = 0;
    // Starts true, so only a setupForm() that runs on a shrunk sheet turns it false.
    bool expandedAtForm = true;
};

class SpsLikeSheet : public CountingSheet {
public:
    using CountingSheet::CountingSheet;
};

// Derived from another sheet class, as force curves from SPS curves: still another class.
class ForceLikeSheet : public SpsLikeSheet {
public:
    using SpsLikeSheet::SpsLikeSheet;
};

class OtherSheet : public CountingSheet {
public:
    using CountingSheet::CountingSheet;
};

enum class Kind { Sps, Force, Other };

// Turns a run-time Kind into a template argument, so that a table row can name its sheet class.
// The held pointer goes in by reference because a request may put another sheet into it.
PropertySheet* obtain(Kind kind, QPointer<PropertySheet>& held, QWidget* parent, Main::Previewer* previewer, bool force)
{
    switch (kind) {
    case Kind::Sps: return Main::obtainHeldSheet<SpsLikeSheet>(held, parent, previewer, force);
    case Kind::Force: return Main::obtainHeldSheet<ForceLikeSheet>(held, parent, previewer, force);
    case Kind::Other: return Main::obtainHeldSheet<OtherSheet>(held, parent, previewer, force);
    }
    return nullptr;
}

// Gives the exact class that obtain() has to produce for the same kind. A dynamic_cast would not
// do, since it accepts a ForceLikeSheet as an SpsLikeSheet.
const std::type_info& typeOf(Kind kind)
{
    switch (kind) {
    case Kind::Sps: return typeid(SpsLikeSheet);
    case Kind::Force: return typeid(ForceLikeSheet);
    case Kind::Other: return typeid(OtherSheet);
    }
    // No object has type void, so a kind without a case fails the comparison instead of matching
    // by chance.
    return typeid(void);
}

// Looks at the signal's real connection, while isConnected() is a flag set by hand with
// setConnected(). The two can drift apart, so the tests check both.
bool isUpdateConnected(PropertySheet* sheet)
{
    return FormTest::isSignalConnected(sheet, QMetaMethod::fromSignal(&PropertySheet::sig_update));
}

// What happens to the held sheet between the two requests. DestroyedWithParent deletes the parent
// widget, and Qt deletes the child sheet along with it.
enum class Before { Nothing, Shrunk, DestroyedWithParent };

struct ObtainCase {
    const char* name;
    // The sheet held before the request (none when `held` is false), of this kind and for previewer A.
    bool held;
    Kind heldKind;
    Before before;
    // The request: sheet class, previewer (0 none, 1 A, 2 B), force.
    Kind kind;
    // Used as an index into the previewers array of the test, so it has to stay within 0 to 2.
    int previewer;
    bool force;
    // What follows.
    bool kept;
    // Counted over the life of the resulting sheet, so a kept sheet includes its first request:
    // the same previewer twice leaves 1, another previewer makes 2, and a replacement starts again
    // at 1.
    int updates;
    int previewers;
    // Seen by the one setupForm() of the resulting sheet. A kept sheet that was shrunk later
    // therefore has true here and false in expandedAfter, while its replacement would have false
    // in both.
    bool expandedAtForm;
    bool expandedAfter;
};

const ObtainCase obtainCases[] = {
    {"first sheet", false, Kind::Sps, Before::Nothing, Kind::Sps, 1, false, false, 1, 1, true, true},
    {"first sheet without previewer", false, Kind::Sps, Before::Nothing, Kind::Sps, 0, false, false, 1, 1, true, true},
    {"same previewer twice", true, Kind::Sps, Before::Nothing, Kind::Sps, 1, false, true, 1, 1, true, true},
    {"another previewer of the class", true, Kind::Sps, Before::Nothing, Kind::Sps, 2, false, true, 2, 2, true, true},
    {"no previewer after one", true, Kind::Sps, Before::Nothing, Kind::Sps, 0, false, true, 2, 2, true, true},
    {"kept sheet keeps its flag", true, Kind::Sps, Before::Shrunk, Kind::Sps, 2, false, true, 2, 2, true, false},
    {"derived class where the base is held", true, Kind::Sps, Before::Nothing, Kind::Force, 1, false, false, 1, 1, true,
     true},
    {"base class where the derived is held", true, Kind::Force, Before::Nothing, Kind::Sps, 1, false, false, 1, 1, true,
     true},
    {"forced for the same previewer", true, Kind::Sps, Before::Nothing, Kind::Sps, 1, true, false, 1, 1, true, true},
    {"replaced shrunk sheet", true, Kind::Sps, Before::Shrunk, Kind::Other, 1, false, false, 1, 1, false, false},
    {"forced shrunk sheet", true, Kind::Sps, Before::Shrunk, Kind::Sps, 2, true, false, 1, 1, false, false},
    {"sheet destroyed with its parent", true, Kind::Sps, Before::DestroyedWithParent, Kind::Sps, 1, false, false, 1, 1,
     true, true},
};

TEST(ObtainSheet, KeepsRebindsOrReplacesTheHeldSheet)
{
    GuiTest::application();
    for (const ObtainCase& c : obtainCases) {
        SCOPED_TRACE(c.name);
        Main::Previewer previewerA;
        Main::Previewer previewerB;
        Main::Previewer* previewers[] = {nullptr, &previewerA, &previewerB};
        auto firstParent = std::make_unique<QWidget>();
        QWidget secondParent;
        QPointer<PropertySheet> held;
        // Belongs to neither parent, so the connection made to it cannot end merely because a
        // parent was destroyed.
        QWidget receiver;

        // A QPointer becomes null when its sheet is deleted, which lets the test see the deletion
        // without touching freed memory.
        QPointer<PropertySheet> before;
        if (c.held) {
            before = obtain(c.heldKind, held, firstParent.get(), &previewerA, false);
            ASSERT_NE(before, nullptr);
            // As the preview slot does with a sheet it shows.
            QObject::connect(before.data(), &PropertySheet::sig_update, &receiver, [] {});
            before->setConnected(true);
            // A position no new sheet would have by itself; a kept sheet must still be there after
            // the second request.
            before->move(123, 45);
            if (c.before == Before::Shrunk) {
                before->setExpanded(false);
            }
            if (c.before == Before::DestroyedWithParent) {
                // Clears both guarded pointers, so the following request finds nothing held and
                // starts from the default expanded flag.
                firstParent.reset();
                ASSERT_EQ(before, nullptr);
                ASSERT_EQ(held, nullptr);
            }
        }

        // Passes a parent other than the first one: a kept sheet has to ignore it and a new sheet
        // has to take it.
        PropertySheet* result = obtain(c.kind, held, &secondParent, previewers[c.previewer], c.force);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result, held.data());
        EXPECT_EQ(typeid(*result), typeOf(c.kind));
        EXPECT_EQ(result->getPreviewer(), previewers[c.previewer]);
        auto* counted = dynamic_cast<CountingSheet*>(result);
        ASSERT_NE(counted, nullptr);
        EXPECT_EQ(counted->forms, 1);
        EXPECT_EQ(counted->updates, c.updates);
        EXPECT_EQ(counted->previewers, c.previewers);
        EXPECT_EQ(counted->expandedAtForm, c.expandedAtForm);
        EXPECT_EQ(result->isExpanded(), c.expandedAfter);

        if (c.kept) {
            EXPECT_EQ(result, before.data());
            // Never re-parented, never moved.
            EXPECT_EQ(result->parentWidget(), firstParent.get());
            EXPECT_EQ(result->pos(), QPoint(123, 45));
            // The held sheet was obtained for previewer 1, so 0 or 2 is a change. Rebinding drops
            // the update connection and its flag, so that the caller can connect afresh, while the
            // same previewer leaves both alone.
            const bool rebound = c.previewer != 1;
            EXPECT_EQ(result->isConnected(), !rebound);
            EXPECT_EQ(isUpdateConnected(result), !rebound);
        } else {
            // A replaced sheet is gone at once.
            EXPECT_EQ(before, nullptr);
            EXPECT_EQ(result->parentWidget(), &secondParent);
            EXPECT_FALSE(result->isConnected());
            EXPECT_FALSE(isUpdateConnected(result));
        }
        delete held.data();
    }
}

TEST(ObtainSheet, PhaseAmplitudeSheetIsAlwaysMadeAnewThroughTheFactory)
{
    GuiTest::application();
    Main::PropertySheetFactory& factory = Main::PropertySheetFactory::getInstance();
    // The factory is one shared instance, so this holds only if its earlier users have let their
    // sheet go. The delete at the end of this test does the same for later ones.
    EXPECT_EQ(factory.getPropertySheet(), nullptr);
    QWidget parent;
    Main::Previewer previewer;

    QPointer<PropertySheet> first = factory.obtainSheet<Main::PhaseAmplitudeCurveProperties>(&parent, &previewer, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory.getPropertySheet(), first.data());
    PropertySheet* second = factory.obtainSheet<Main::PhaseAmplitudeCurveProperties>(&parent, &previewer, true);
    // Force replaces the sheet even for the same class and previewer. No slot of the old sheet is
    // running here, so it is deleted at once.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(factory.getPropertySheet(), second);
    EXPECT_EQ(factory.obtainSheet<Main::PhaseAmplitudeCurveProperties>(&parent, &previewer, false), second);
    // Deleted without telling the factory, which must then answer null and not a dangling pointer.
    delete second;
    EXPECT_EQ(factory.getPropertySheet(), nullptr);
}

// Delivers the pending deleteLater() requests of all objects, which is what the null receiver
// means. The tests run no event loop that would do it.
void deleteDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A phase/amplitude sheet that asks to be made anew from its own slot, as its separate check box does,
// and still works on itself afterwards: it must outlive that slot.
TEST(ObtainSheet, SheetThatAsksForItsReplacementFromItsOwnSlotOutlivesTheSlot)
{
    GuiTest::application();
    QWidget slot;
    Main::Previewer previewer;
    QPointer<PropertySheet> held;

    auto* old = dynamic_cast<Main::PhaseAmplitudeCurveProperties*>(
        Main::obtainHeldSheet<Main::PhaseAmplitudeCurveProperties>(held, &slot, &previewer, true));
    ASSERT_NE(old, nullptr);
    QPointer<PropertySheet> oldGuard = old;
    auto* separate = new QCheckBox(old);
    // The lambda uses the sheet after the emit returns, so a sheet deleted during the emit would
    // be written to after its end.
    QObject::connect(separate, &QCheckBox::toggled, old, [old] {
        emit old->sig_remakePropertySheet();
        old->setWindowTitle(QStringLiteral("still here"));
    });
    // Sender and receiver share a thread, so this runs directly inside the emit: the replacement
    // is complete before the check box's slot goes on.
    QObject::connect(old, &Main::PhaseAmplitudeCurveProperties::sig_remakePropertySheet, &slot, [&] {
        Main::obtainHeldSheet<Main::PhaseAmplitudeCurveProperties>(held, &slot, &previewer, true);
    });
    QObject::connect(old, &PropertySheet::sig_update, &slot, [] {});
    old->setConnected(true);
    old->show();

    separate->setChecked(true);

    ASSERT_NE(oldGuard, nullptr);
    EXPECT_NE(held.data(), old);
    EXPECT_NE(held.data(), nullptr);
    EXPECT_EQ(old->windowTitle(), QStringLiteral("still here"));
    EXPECT_TRUE(old->isHidden());
    // The old sheet is cut off as soon as it is replaced, not when it is deleted, so nothing it
    // still sends can ask for another sheet or a redraw.
    EXPECT_FALSE(old->isConnected());
    EXPECT_FALSE(FormTest::isSignalConnected(
        old, QMetaMethod::fromSignal(&Main::PhaseAmplitudeCurveProperties::sig_remakePropertySheet)));
    EXPECT_FALSE(isUpdateConnected(old));
    deleteDeferred();
    EXPECT_EQ(oldGuard, nullptr);
    delete held.data();
}

// The request may also start in a slot of the sheet that the sheet's controls reach, through its
// update signal to the preview slot, or straight from a signal the sheet sends.
TEST(ObtainSheet, ReplacementUnderACallFromTheSheetIsDeferred)
{
    GuiTest::application();
    enum class Start { OwnSlotThroughUpdate, SignalOfTheSheet, Elsewhere };
    for (Start start : {Start::OwnSlotThroughUpdate, Start::SignalOfTheSheet, Start::Elsewhere}) {
        SCOPED_TRACE(static_cast<int>(start));
        QWidget slot;
        Main::Previewer previewer;
        QPointer<PropertySheet> held;
        QPointer<PropertySheet> old = Main::obtainHeldSheet<SpsLikeSheet>(held, &slot, &previewer, false);
        ASSERT_NE(old, nullptr);
        // Differs from the default, so the new sheet can only be shrunk if it took the flag over
        // from the old one.
        old->setExpanded(false);
        QObject::connect(old.data(), &PropertySheet::sig_update, &slot,
                         [&] { Main::obtainHeldSheet<OtherSheet>(held, &slot, &previewer, false); });
        auto* axes = new QCheckBox(old.data());
        QObject::connect(axes, &QCheckBox::toggled, old.data(), &PropertySheet::slot_axesState);

        switch (start) {
        case Start::OwnSlotThroughUpdate: axes->setChecked(true); break;
        case Start::SignalOfTheSheet: emit old->sig_update(&previewer); break;
        // No call of the old sheet is on the stack here, so it need not wait and is gone when the
        // request returns.
        case Start::Elsewhere: Main::obtainHeldSheet<OtherSheet>(held, &slot, &previewer, false); break;
        }

        ASSERT_NE(dynamic_cast<OtherSheet*>(held.data()), nullptr);
        EXPECT_FALSE(held->isExpanded());
        EXPECT_EQ(dynamic_cast<OtherSheet*>(held.data())->expandedAtForm, false);
        if (start == Start::Elsewhere) {
            EXPECT_EQ(old, nullptr);
        } else {
            ASSERT_NE(old, nullptr);
            EXPECT_TRUE(old->isHidden());
            EXPECT_FALSE(isUpdateConnected(old));
            deleteDeferred();
            EXPECT_EQ(old, nullptr);
        }
        delete held.data();
    }
}

}  // namespace
