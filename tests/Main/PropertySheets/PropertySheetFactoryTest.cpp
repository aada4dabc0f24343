/*
 * Drives the property sheet factory through creating, reusing, replacing and deleting sheets for
 * previewers held by the preview manager. Tests add previewers, pass their ids with the fixture's
 * slot to createPropertySheet, and compare the result with what the factory holds. Factory and
 * manager are singletons that outlive a test, so the fixture empties both. A dropped sheet leaves
 * the factory at once but is destroyed only when its deferred delete is handled, so tests flush
 * those events before they expect a guarded pointer to be null.
 */
#include "Main/Central/CentralWidget.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PropertySheetFactory.h"
#include "Main/PropertySheets/CurveProperties.h"
#include "Main/PropertySheets/ESpImageProperties.h"
#include "Main/PropertySheets/ESpSnapshotImageProperties.h"
#include "Main/PropertySheets/ImageProperties.h"
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"

#include "RecordingSlot.h"
#include "SheetFakes.h"
#include "Support/GuiTestApplication.h"

#include "ui_PhaseAmplitudeCurveProperties.h"
#include "ui_SimpleCurveProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

using namespace SheetFake;

namespace {

// Handles the pending deleteLater requests at once instead of waiting for an event loop; the null
// receiver means all objects. A raw pointer to a dropped sheet must not be used after this call.
void flushDeletes()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The factory as at the start of the program, with every previewer given to the manager.
class FactoryTest : public testing::Test {
protected:
    FactoryTest()
    {
        GuiTest::application();
        registerKinds();
        // Deleting a sheet records its position in the factory, so resetPlacement() has to come
        // afterwards; in the other order a position left by an earlier test could survive the
        // reset.
        factory().deletePropertySheet();
        flushDeletes();
        factory().resetPlacement();
        // The placement tests compute their expected coordinates from this point.
        slot.move(200, 400);
    }
    ~FactoryTest() override
    {
        // The sheet goes while its previewer and its parent slot still exist: the manager is
        // cleared last, and the slot is a member, destroyed only after this body has run.
        factory().deletePropertySheet();
        flushDeletes();
        Main::PreviewManager::getInstance().clear();
    }

    static Main::PropertySheetFactory& factory() { return Main::PropertySheetFactory::getInstance(); }

    // A previewer owned by the manager, and its id.
    template <class P> std::pair<P*, int> add()
    {
        // The caller must not delete the returned pointer, which is good only until the manager
        // removes the previewer or is cleared.
        auto* previewer = new P();
        Main::PreviewManager::getInstance().addPreviewer(previewer);
        return {previewer, previewer->getFirstId()};
    }

    Main::RecordingSlot slot;
};

}  // namespace

// The form of every previewer kind, the title of the simple-curve kinds, and no sheet for previewers
// without a form.
TEST_F(FactoryTest, PicksTheFormByThePreviewersKind)
{
    // The previewer is made by a function, so it joins the manager when its row runs and not when
    // the table is built. The form is a type_index because a type_info cannot be copied into a
    // row.
    struct Row {
        std::string kind;
        std::function<int()> add;
        std::type_index form;
        QString title;
    };
    const std::vector<Row> rows = {
        {"SPM image", [&] { return add<SpmPreviewer>().second; }, typeid(Main::SpmImageProperties), "SPM Image Properties"},
        {"raw DEM image", [&] { return add<XpsPreviewer>().second; }, typeid(Main::XPSImageProperties), "XPS Image Properties"},
        {"snapshot", [&] { return add<SnapshotPreviewer>().second; }, typeid(Main::ESpSnapshotImageProperties), "ESp Snapshot Properties"},
        {"ESp image", [&] { return add<SemPreviewer>().second; }, typeid(Main::SemImageProperties), "SEM Image Properties"},
        {"DEM image", [&] { return add<SamPreviewer>().second; }, typeid(Main::SamImageProperties), "SAM Image Properties"},
        {"force curve", [&] { return add<ForcePreviewer>().second; }, typeid(Main::ForceCurveProperties), "Force Curve Properties"},
        {"SPS curve", [&] { return add<SpsPreviewer>().second; }, typeid(Main::SpsCurveProperties), "SPS Curve Properties"},
        {"atom manipulation", [&] { return add<AtMaPreviewer>().second; }, typeid(Main::AtMaCurveProperties), "Atom Manipulation Curve Properties"},
        {"phase/amplitude", [&] { return add<PhaseAmplitudePreviewer>().second; }, typeid(Main::PhaseAmplitudeCurveProperties), "Phase-Amplitude Curve Properties"},
        {"interferometer", [&] { return add<InterferometerPreviewer>().second; }, typeid(Main::SimpleCurveProperties), "Interferometer Curve Properties"},
        {"signal over time", [&] { return add<SignalOverTimePreviewer>().second; }, typeid(Main::SimpleCurveProperties), "Signal Over Time Curve Properties"},
        {"simple curve", [&] { return add<SimpleCurvePreviewer>().second; }, typeid(Main::SimpleCurveProperties), "Curve Properties"},
        {"DEM multipoint", [&] { return add<MultipointPreviewer>().second; }, typeid(Main::PathSpectroscopyProperties), "Path Spectroscopy Properties"},
        {"ESp spectra", [&] { return add<SpectraPreviewer>().second; }, typeid(Main::ESpCurveProperties), "ESp Curve Properties"},
        {"volume CITS", [&] { return add<VolumePreviewer>().second; }, typeid(Main::VolumeCITSProperties), "Volume CITS Image Properties"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Nothing is deleted between rows, so from the second row on the factory already holds the
        // sheet of the row before. The three simple-curve rows share one form, and there only the
        // title tells the kinds apart.
        Main::PropertySheet* sheet = factory().createPropertySheet(&slot, row.add());
        ASSERT_NE(sheet, nullptr);
        // On a dereferenced pointer typeid gives the dynamic type, so a sheet of a class derived
        // from the expected form fails here, where a dynamic_cast would accept it.
        EXPECT_EQ(std::type_index(typeid(*sheet)), row.form);
        EXPECT_EQ(factory().getPropertySheet(), sheet);
        EXPECT_EQ(sheet->parent(), &slot);
        auto* title = dynamic_cast<QLabel*>(sheet->getHeaderWidget());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), row.title);
        // A replaced sheet stays a child of the slot until its deferred delete is handled, so the
        // children are counted after the flush.
        flushDeletes();
        // At most one sheet exists.
        EXPECT_EQ(slot.findChildren<Main::PropertySheet*>().size(), 1);
    }

    // A simple-curve sheet reused for another kind of simple curve takes that kind's title.
    Main::PropertySheet* reused = factory().createPropertySheet(&slot, add<InterferometerPreviewer>().second);
    EXPECT_EQ(factory().createPropertySheet(&slot, add<SimpleCurvePreviewer>().second), reused);
    EXPECT_EQ(dynamic_cast<QLabel*>(reused->getHeaderWidget())->text(), QStringLiteral("Curve Properties"));
}

TEST_F(FactoryTest, PreviewersWithoutAFormGiveNoSheetAndRemoveTheHeldOne)
{
    // The first two rows add nothing to the manager; the other three add real previewers that have
    // no form.
    const std::vector<std::pair<std::string, std::function<int()>>> rows = {
        {"no id", [] { return -1; }},
        {"unknown id", [] { return 99999; }},
        {"plain image", [&] { return add<PlainImagePreviewer>().second; }},
        {"plain curve", [&] { return add<PlainCurvePreviewer>().second; }},
        {"plain previewer", [&] { return add<PlainPreviewer>().second; }},
    };
    for (const auto& [name, id] : rows) {
        SCOPED_TRACE(name);
        // Each row starts with a sheet in place, so the null results below show a removal and not
        // a factory that was empty anyway.
        QPointer<Main::PropertySheet> held = factory().createPropertySheet(&slot, add<SpmPreviewer>().second);
        ASSERT_NE(held, nullptr);
        held->move(321, 123);
        EXPECT_EQ(factory().createPropertySheet(&slot, id()), nullptr);
        EXPECT_EQ(factory().getPropertySheet(), nullptr);
        // The factory has let go of the sheet before this point; the object itself goes here.
        flushDeletes();
        EXPECT_EQ(held, nullptr);
        // The position is kept beyond the sheet's life, ready for the next sheet.
        EXPECT_EQ(factory().getPosition(), QPoint(321, 123));
    }
}

TEST_F(FactoryTest, FirstSheetSitsAboveItsSlotAndLaterOnesWhereTheLastWas)
{
    auto spm = add<SpmPreviewer>();
    Main::PropertySheet* first = factory().createPropertySheet(&slot, spm.second);
    ASSERT_NE(first, nullptr);
    // The sheet's lower edge meets the slot's upper edge at y 400: a sheet 150 high would start at
    // y 250.
    EXPECT_EQ(first->geometry().topLeft(), QPoint(200, 400 - first->height()));
    EXPECT_FALSE(factory().isFirstPlacement());

    // Dragged by the user, then replaced by a sheet of another form.
    first->move(640, 120);
    Main::PropertySheet* second = factory().createPropertySheet(&slot, add<SpsPreviewer>().second);
    EXPECT_EQ(second->geometry().topLeft(), QPoint(640, 120));
    second->move(10, 20);
    factory().deletePropertySheet();
    EXPECT_EQ(factory().getPropertySheet(), nullptr);
    // The place belongs to the factory, not to a form or a previewer: this sheet has the first
    // one's previewer but opens where the second one, of another form, was deleted.
    Main::PropertySheet* third = factory().createPropertySheet(&slot, spm.second);
    EXPECT_EQ(third->geometry().topLeft(), QPoint(10, 20));
}

TEST_F(FactoryTest, FirstSheetAtTheTopOfTheScreenStaysOnIt)
{
    slot.move(30, 40);
    Main::PropertySheet* sheet = factory().createPropertySheet(&slot, add<SpmPreviewer>().second);
    ASSERT_NE(sheet, nullptr);
    // Placed above a slot at y 40, a sheet 182 high would start at y -142; the top is held at 0
    // while x still follows the slot.
    EXPECT_EQ(sheet->geometry().topLeft(), QPoint(30, 0));
}

TEST_F(FactoryTest, ReuseRebindsAnotherPreviewerOfTheKindOnly)
{
    auto [first, firstId] = add<SpmPreviewer>();
    auto [second, secondId] = add<SpmPreviewer>();
    Main::PropertySheet* sheet = factory().createPropertySheet(&slot, firstId);
    sheet->connectSignals(&slot);
    // The flag serves as a marker: it stays set if the factory leaves the sheet alone and is
    // cleared when the sheet is bound to another previewer.
    sheet->setConnected(true);
    sheet->setExpanded(false);
    sheet->move(77, 88);

    // The same previewer again: nothing happens to the sheet.
    EXPECT_EQ(factory().createPropertySheet(&slot, firstId), sheet);
    EXPECT_TRUE(sheet->isConnected());

    // Another of the kind: rebound and refreshed, in place and still shrunk.
    second->state.contrast = 99;
    EXPECT_EQ(factory().createPropertySheet(&slot, secondId), sheet);
    EXPECT_FALSE(sheet->isConnected());
    EXPECT_EQ(sheet->getPreviewer(), second);
    EXPECT_EQ(dynamic_cast<Main::SpmImageProperties*>(sheet)->getForm()->contrastSlider->value(), 99);
    EXPECT_FALSE(sheet->isExpanded());
    EXPECT_EQ(sheet->geometry().topLeft(), QPoint(77, 88));
    // Filling the form moves its controls, and those changes must not be written back to the
    // previewer as if the user had made them.
    EXPECT_TRUE(second->state.calls.empty());

    // A replacement of another form starts shrunk too. The old sheet may be gone already, and a new
    // one can then take its address: a guarded pointer tells the two apart.
    QPointer<Main::PropertySheet> old = sheet;
    Main::PropertySheet* replaced = factory().createPropertySheet(&slot, add<VolumePreviewer>().second);
    EXPECT_TRUE(old.isNull() || old.data() != replaced);
    EXPECT_NE(dynamic_cast<Main::VolumeCITSProperties*>(replaced), nullptr);
    // The shrunk state passes from the old sheet to its replacement, even across forms.
    EXPECT_FALSE(replaced->isExpanded());
}

TEST_F(FactoryTest, PhaseAmplitudeSheetsAreAlwaysNew)
{
    int id = add<PhaseAmplitudePreviewer>().second;
    QPointer<Main::PropertySheet> first = factory().createPropertySheet(&slot, id);
    // For an SPM previewer a second call with the same id returns the held sheet; here it has to
    // produce another one.
    Main::PropertySheet* second = factory().createPropertySheet(&slot, id);
    EXPECT_NE(second, nullptr);
    flushDeletes();
    EXPECT_EQ(first, nullptr);
}

// The second pass rebuilds a reused sheet whose mini display no longer fits its previewer; a sheet
// that fits is kept.
TEST_F(FactoryTest, CorrespondingImageDecidesReuse)
{
    struct Row {
        std::string kind;
        // The base pointer gives no access to the fake's state, so a pointer to the state travels
        // with it.
        std::function<std::pair<Main::Previewer*, State*>()> make;
    };
    // Takes the pair that add() returns for any of the fakes and picks up the state's address
    // while the concrete type is still known. The id is dropped, since getFirstId() gives it
    // again.
    auto make = [](auto pair) { return std::pair<Main::Previewer*, State*>{pair.first, &pair.first->state}; };
    const std::vector<Row> rows = {
        {"snapshot", [&] { return make(add<SnapshotPreviewer>()); }},
        {"DEM multipoint", [&] { return make(add<MultipointPreviewer>()); }},
        {"ESp spectra", [&] { return make(add<SpectraPreviewer>()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        auto [withImage, withState] = row.make();
        auto [without, withoutState] = row.make();
        auto [alsoWithout, alsoWithoutState] = row.make();
        // The flags are changed before any sheet is made for these two previewers, so the factory
        // meets them with their final values. The first previewer keeps its default, which shows
        // an image.
        withoutState->correspondingImage = false;
        alsoWithoutState->correspondingImage = false;
        Main::PropertySheet* shown = factory().createPropertySheet(&slot, withImage->getFirstId());
        EXPECT_TRUE(shown->showsCorrespondingImage());
        shown->setExpanded(false);
        QPointer<Main::PropertySheet> shownGuard = shown;
        Main::PropertySheet* hidden = factory().createPropertySheet(&slot, without->getFirstId());
        // A rebuilt sheet can take the address of the deleted one.
        EXPECT_TRUE(shownGuard.isNull() || shownGuard.data() != hidden);
        EXPECT_FALSE(hidden->showsCorrespondingImage());
        EXPECT_FALSE(hidden->isExpanded());
        // Going from image to no image needed a rebuild; going from no image to no image fits, so
        // the same sheet is only bound to the third previewer.
        EXPECT_EQ(factory().createPropertySheet(&slot, alsoWithout->getFirstId()), hidden);
        EXPECT_EQ(hidden->getPreviewer(), alsoWithout);
        flushDeletes();
    }
}

TEST_F(FactoryTest, RemakeNeedsAHeldSheet)
{
    int id = add<SpmPreviewer>().second;
    // The id is valid, so the null result comes from the missing sheet alone.
    EXPECT_EQ(factory().remakePropertySheet(&slot, id), nullptr);
    EXPECT_EQ(factory().getPropertySheet(), nullptr);
    Main::PropertySheet* sheet = factory().createPropertySheet(&slot, id);
    // Remaking does not force a new sheet: one that still fits its previewer is returned as it is.
    EXPECT_EQ(factory().remakePropertySheet(&slot, id), sheet);
}

// Separate switches the previewer's display and, 1 ms later from the event loop, has the sheet made
// anew, once, in the other layout.
TEST_F(FactoryTest, SeparateRebuildsTheSheetOnceInTheOtherLayout)
{
    const auto added = add<PhaseAmplitudePreviewer>();
    PhaseAmplitudePreviewer* previewer = added.first;
    // The lambda below captures the id, and before C++20 a lambda cannot capture a structured
    // binding, so the pair is taken apart by hand.
    const int id = added.second;
    auto* sheet = dynamic_cast<Main::PhaseAmplitudeCurveProperties*>(factory().createPropertySheet(&slot, id));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), QSize(350, 182));
    QPointer<Main::PropertySheet> old = sheet;
    int remakes = 0;
    // Only this sheet is connected, not the one built in its place, so the counter holds the
    // requests of the old sheet.
    QObject::connect(sheet, &Main::PhaseAmplitudeCurveProperties::sig_remakePropertySheet, &slot, [&] {
        ++remakes;
        factory().remakePropertySheet(&slot, id);
    });
    sheet->getForm()->chkSeparate->setChecked(true);
    // The previewer is switched within the checkbox's own signal, but the remake must wait for the
    // event loop, or the sheet would be replaced while its handler is still running.
    EXPECT_EQ(remakes, 0);
    EXPECT_EQ(previewer->state.calls, std::vector<std::string>{"setSeparated 1"});
    QElapsedTimer timer;
    timer.start();
    // Stops at the first remake, or after two seconds so that a missing one fails the test instead
    // of hanging it.
    while (remakes == 0 && timer.elapsed() < 2000) {
        QTest::qWait(5);
    }
    // Leaves time for a second, unwanted request to arrive and be counted.
    QTest::qWait(20);
    EXPECT_EQ(remakes, 1);
    Main::PropertySheet* rebuilt = factory().getPropertySheet();
    ASSERT_NE(rebuilt, nullptr);
    // The waits above may already have destroyed the old sheet. Its guarded pointer is then null,
    // which also differs from the new sheet.
    EXPECT_NE(rebuilt, old.data());
    EXPECT_EQ(rebuilt->size(), QSize(350, 280));
    flushDeletes();
    EXPECT_EQ(old, nullptr);
}

// A close click on the sheet's own icon: the factory lets go of it, hides it, and the event loop
// deletes it after the click has returned.
TEST_F(FactoryTest, CloseClickDeletesTheSheetAfterItsOwnHandler)
{
    int id = add<SpmPreviewer>().second;
    QPointer<Main::PropertySheet> sheet = factory().createPropertySheet(&slot, id);
    // Runs inside the sheet's mouse handler, so deleting the sheet directly would destroy an
    // object whose method is still on the call stack.
    slot.onClose = [] { Main::PropertySheetFactory::getInstance().deletePropertySheet(); };
    sheet->connectSignals(&slot);
    sheet->setConnected(true);
    sheet->move(150, 160);
    sheet->show();
    // Painting places the icons.
    sheet->grab();
    const QRect close = sheet->getCloseIconRect();
    ASSERT_FALSE(close.isEmpty());
    QTest::mouseClick(sheet.data(), Qt::LeftButton, Qt::NoModifier, close.center());
    EXPECT_EQ(slot.closes, 1);
    EXPECT_EQ(factory().getPropertySheet(), nullptr);
    // The click has been fully handled here and the object is still alive, merely hidden; only the
    // flush below destroys it.
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isHidden());
    flushDeletes();
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(factory().getPosition(), QPoint(150, 160));
}

// A previewer deleted while its sheet shows: the sheet forgets it and refreshes without it.
TEST_F(FactoryTest, PreviewerDeletedWhileItsSheetShows)
{
    auto [previewer, id] = add<SpsPreviewer>();
    Main::PropertySheet* sheet = factory().createPropertySheet(&slot, id);
    Main::PreviewManager::getInstance().removePreviewer(previewer);
    // The sheet outlives its previewer, so code in a sheet has to expect a null previewer.
    EXPECT_EQ(sheet->getPreviewer(), nullptr);
    sheet->updateProperties();
    // A control can still be operated after the previewer has gone; its handler must cope with
    // having nothing to change.
    dynamic_cast<Main::SpsCurveProperties*>(sheet)->getForm()->chkAveraged->toggle();
    // The id went with the previewer, so the factory treats it like an unknown one and gives no
    // sheet.
    EXPECT_EQ(factory().createPropertySheet(&slot, id), nullptr);
}

// The central widget hides the sheet when the focus leaves the program's windows and shows it again
// when the central widget takes it.
TEST_F(FactoryTest, FocusLeavingTheWindowHidesTheSheet)
{
    Main::PropertySheet* sheet = factory().createPropertySheet(&slot, add<SpmPreviewer>().second);
    sheet->show();
    Main::CentralWidget central;
    central.setObjectName(QStringLiteral("CentralWidget"));
    QLabel other;
    // The slot is called directly with the old and the new focus widget, so the test does not
    // depend on a window system granting focus. A null new widget means that no widget of the
    // program has the focus.
    central.slot_focusChanged(&central, nullptr);
    EXPECT_TRUE(sheet->isHidden());
    // Focus on some other widget is not enough to bring the sheet back.
    central.slot_focusChanged(nullptr, &other);
    EXPECT_TRUE(sheet->isHidden());
    central.slot_focusChanged(nullptr, &central);
    EXPECT_FALSE(sheet->isHidden());
}
