/*
 * Checks the image property sheets, above all the SPM and volume CITS forms, against fake
 * previewers that log the calls they receive. Controls are changed through the generated form, and
 * the test compares the logged calls, their order and the number of redraw requests counted by
 * Made. Refreshes run the other way: the fake's state is changed, updateProperties() is called,
 * and the widgets are read. Apart from the volume form's plane, a refresh must leave the log
 * empty. Previewers that lack an interface show which controls then stay silent.
 */
#include "Main/PropertySheets/ESpImageProperties.h"
#include "Main/PropertySheets/ESpSnapshotImageProperties.h"
#include "Main/PropertySheets/ImageProperties.h"

#include "SheetFakes.h"
#include "Support/GuiTestApplication.h"

#include "ui_ESpSnapshotImageProperties.h"
#include "ui_SamImageProperties.h"
#include "ui_SemImageProperties.h"
#include "ui_SpmImageProperties.h"
#include "ui_VolumeCITSProperties.h"
#include "ui_XPSImageProperties.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <functional>
#include <string>
#include <vector>

using namespace SheetFake;

namespace {

// One control and its whole effect: act changes the widget, calls is the exact log in order, and
// updates counts the redraws. An empty calls list is a claim too, namely that nothing is written.
struct WriteThrough {
    std::string control;
    std::function<void(Ui::SpmImageProperties*)> act;
    std::vector<std::string> calls;
    int updates;
};

// Runs before any sheet is built, since Qt widgets need an application object.
void setUpImageTest()
{
    GuiTest::application();
    registerKinds();
}

}  // namespace

// Every control of the SPM form writes to the interface it belongs to and asks for one redraw; a
// radio button that goes off on the way adds a redraw of its own but no call.
TEST(SpmImageForm, ControlsWriteThroughToThePreviewer)
{
    setUpImageTest();
    // Each act moves its control away from the state the fake starts with, because Qt emits no
    // change signal for a value already held; that is why the channel name and axes rows switch
    // off. QSlider clamps to its range before it reports, so 300 arrives as 128 and -300 as -127.
    // The background buttons store the mode first and then apply it. For "simple switched off" the
    // exclusivity must be lifted first, as Qt refuses to uncheck the checked button of an
    // exclusive group.
    const std::vector<WriteThrough> rows = {
        {"brightness", [](auto* f) { f->brightnessSlider->setValue(250); }, {"setBrightness 250"}, 1},
        {"contrast beyond its end", [](auto* f) { f->contrastSlider->setValue(300); }, {"setContrast 128"}, 1},
        {"contrast low end", [](auto* f) { f->contrastSlider->setValue(-300); }, {"setContrast -127"}, 1},
        {"scheme", [](auto* f) { f->cmbColourScheme->setCurrentIndex(2); }, {"setColourScheme 2"}, 1},
        {"invert", [](auto* f) { f->chkInvert->setChecked(true); }, {"setInverted 1"}, 1},
        {"reset", [](auto* f) { f->pbResetColourSettings->click(); }, {"resetColourSettings"}, 1},
        {"positions", [](auto* f) { f->chkOperationPositions->setChecked(true); }, {"setOperationPositionsShown 1"}, 1},
        {"SPS curves", [](auto* f) { f->rbSpsCurves->setChecked(true); }, {"setOperationCurveType 0"}, 2},
        {"force curves", [](auto* f) { f->rbForceCurves->setChecked(true); }, {"setOperationCurveType 1"}, 2},
        {"advanced", [](auto* f) { f->rbAdvanced->setChecked(true); },
         {"setBackgroundSubtractionMode 2", "setBackgroundSubtraction 2"}, 2},
        {"linewise", [](auto* f) { f->rbLinewise->setChecked(true); },
         {"setBackgroundSubtractionMode 3", "setBackgroundSubtraction 3"}, 2},
        {"none", [](auto* f) { f->rbNone->setChecked(true); },
         {"setBackgroundSubtractionMode 0", "setBackgroundSubtraction 0"}, 2},
        {"simple switched off", [](auto* f) { f->rbSimple->setAutoExclusive(false); f->rbSimple->setChecked(false); }, {}, 1},
        {"run/scan cycle", [](auto* f) { f->chkRunScanCycle->setChecked(true); }, {"setRunScanCycleShown 1"}, 1},
        {"channel name", [](auto* f) { f->chkChannelName->setChecked(false); }, {"setChannelNameShown 0"}, 1},
        {"axes", [](auto* f) { f->chkAxes->setChecked(false); }, {"setAxesShown 0"}, 1},
        {"logarithmic", [](auto* f) { f->chkLogarithmicValues->setChecked(true); }, {"setLogarithmicScaled 1"}, 1},
    };
    for (const WriteThrough& row : rows) {
        SCOPED_TRACE(row.control);
        // A new previewer and sheet for each row, so no row starts from what the one before has
        // changed.
        SpmPreviewer previewer;
        Made<Main::SpmImageProperties> made(&previewer);
        previewer.state.calls.clear();
        row.act(made->getForm());
        EXPECT_EQ(previewer.state.calls, row.calls);
        EXPECT_EQ(made.updates, row.updates);
    }
}

// A previewer without the image interfaces: brightness, contrast and reset still ask for a redraw,
// scheme and inversion do not, and nothing is written.
TEST(SpmImageForm, ColourControlsWithoutTheInterface)
{
    setUpImageTest();
    // The scheme row brings its own entries, since no interface fills the combo here. Two are
    // needed: the first one added to an empty combo becomes current by itself, and index 1 is then
    // a real change.
    const std::vector<std::pair<std::string, std::function<void(Ui::SpmImageProperties*)>>> controls = {
        {"brightness", [](auto* f) { f->brightnessSlider->setValue(3); }},
        {"contrast", [](auto* f) { f->contrastSlider->setValue(3); }},
        {"scheme", [](auto* f) { f->cmbColourScheme->addItem("a"); f->cmbColourScheme->addItem("b"); f->cmbColourScheme->setCurrentIndex(1); }},
        {"invert", [](auto* f) { f->chkInvert->setChecked(true); }},
        {"reset", [](auto* f) { f->pbResetColourSettings->click(); }},
        {"advanced", [](auto* f) { f->rbAdvanced->setChecked(true); }},
    };
    // Matched to the controls by position, so a new control needs its count at the same place.
    // "advanced" expects one redraw here, against two with the interface.
    const std::vector<int> expected = {1, 1, 0, 0, 1, 1};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].first);
        PlainPreviewer previewer;
        Made<Main::SpmImageProperties> made(&previewer);
        previewer.state.calls.clear();
        controls[i].second(made->getForm());
        EXPECT_TRUE(previewer.state.calls.empty());
        EXPECT_EQ(made.updates, expected[i]);
    }
}

TEST(SpmImageForm, RefreshShowsThePreviewerAndWritesNothing)
{
    setUpImageTest();
    SpmPreviewer previewer;
    Made<Main::SpmImageProperties> made(&previewer);
    Ui::SpmImageProperties* form = made->getForm();
    // The expected values are the fake's starting state. The tests below that count changes or
    // look for a reset to 0 build on them.
    EXPECT_EQ(form->contrastSlider->value(), 12);
    EXPECT_EQ(form->brightnessSlider->value(), -40);
    EXPECT_EQ(form->cmbColourScheme->count(), 3);
    EXPECT_EQ(form->cmbColourScheme->currentIndex(), 1);
    EXPECT_TRUE(form->rbAtMa->isChecked());
    EXPECT_FALSE(form->rbForceCurves->isEnabled());
    EXPECT_TRUE(form->rbSimple->isChecked());
    EXPECT_EQ(form->channelName->text(), QStringLiteral("Channel Name: Z"));
    EXPECT_EQ(form->runScanCycle->text(), QStringLiteral("Run/Scan Cycle: 12-3"));

    // Codes outside their tables check no button; the inversion is never refreshed.
    previewer.state.curveType = 7;
    previewer.state.backgroundMode = -1;
    previewer.state.inverted = true;
    previewer.state.positionsAvailable = false;
    previewer.state.calls.clear();
    made->updateProperties();
    EXPECT_TRUE(previewer.state.calls.empty());
    EXPECT_EQ(made.updates, 0);
    // AtMa and Simple were checked a moment ago, so the refresh has to clear them and not just
    // leave the others alone. A plain setChecked(false) does not do that for radio buttons that
    // exclude each other.
    for (QRadioButton* button : {form->rbSpsCurves, form->rbForceCurves, form->rbAtMa, form->rbNone, form->rbSimple,
                                 form->rbAdvanced, form->rbLinewise}) {
        EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
    }
    EXPECT_FALSE(form->chkInvert->isChecked());
    EXPECT_FALSE(form->chkOperationPositions->isEnabled());
}

// Ranges and the reset button's tool tip of every image form; the SPM form keeps its own spelling.
TEST(ImageForms, ColourSettingsRangesAndToolTips)
{
    setUpImageTest();
    struct Row {
        std::string form;
        std::function<std::unique_ptr<QWidget>()> make;
        QString toolTip;
    };
    // Takes the sheet out of its Made so that it outlives the helper, which is destroyed on
    // return. The unique_ptr to QWidget deletes it correctly because QWidget's destructor is
    // virtual.
    auto sheetOf = [](auto made) { return std::unique_ptr<QWidget>(made.sheet.release()); };
    SpmPreviewer spm;
    VolumePreviewer volume;
    SamPreviewer sam;
    XpsPreviewer xps;
    SemPreviewer sem;
    SnapshotPreviewer snapshot;
    // The rows hold functions instead of finished sheets, so each sheet is built inside its own
    // trace and freed at the end of its turn. The lambdas capture the previewers by reference,
    // which works because those are declared earlier and live until the test ends.
    const std::vector<Row> rows = {
        {"SPM", [&] { return sheetOf(Made<Main::SpmImageProperties>(&spm)); }, "Reset all color settings"},
        {"volume", [&] { return sheetOf(Made<Main::VolumeCITSProperties>(&volume)); }, "Reset all colour settings"},
        {"SAM", [&] { return sheetOf(Made<Main::SamImageProperties>(&sam)); }, "Reset all colour settings"},
        {"XPS", [&] { return sheetOf(Made<Main::XPSImageProperties>(&xps)); }, "Reset all colour settings"},
        {"SEM", [&] { return sheetOf(Made<Main::SemImageProperties>(&sem)); }, "Reset all colour settings"},
        {"snapshot", [&] { return sheetOf(Made<Main::ESpSnapshotImageProperties>(&snapshot)); }, "Reset all colour settings"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        std::unique_ptr<QWidget> sheet = row.make();
        // The lookup goes by object name because the forms have unrelated generated classes.
        // Renaming one of these widgets in a form makes findChild() return null, and the asserts
        // then stop before it is dereferenced.
        auto* brightness = sheet->findChild<QSlider*>("brightnessSlider");
        auto* contrast = sheet->findChild<QSlider*>("contrastSlider");
        auto* reset = sheet->findChild<QPushButton*>("pbResetColourSettings");
        ASSERT_NE(brightness, nullptr);
        ASSERT_NE(contrast, nullptr);
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(brightness->minimum(), -1000);
        EXPECT_EQ(brightness->maximum(), 1000);
        // The contrast range is not symmetric: -127 to 128 gives 256 steps including 0.
        EXPECT_EQ(contrast->minimum(), -127);
        EXPECT_EQ(contrast->maximum(), 128);
        EXPECT_EQ(reset->toolTip(), row.toolTip);
    }
}

TEST(ImageForms, ResetKeepsTheInversionAndTheSchemeComboKeepsEntriesOfTheSameCount)
{
    setUpImageTest();
    SpmPreviewer previewer;
    Made<Main::SpmImageProperties> made(&previewer);
    Ui::SpmImageProperties* form = made->getForm();
    form->chkInvert->setChecked(true);
    previewer.state.calls.clear();
    form->pbResetColourSettings->click();
    // The sliders jump from -40 and 12 to 0 and the scheme from 1 to 0, yet the log holds nothing
    // but the reset. The form must therefore show the new values without letting the widgets
    // report them as fresh input.
    EXPECT_EQ(previewer.state.calls, std::vector<std::string>{"resetColourSettings"});
    EXPECT_TRUE(previewer.state.inverted);
    EXPECT_TRUE(form->chkInvert->isChecked());
    EXPECT_EQ(form->brightnessSlider->value(), 0);
    EXPECT_EQ(form->contrastSlider->value(), 0);
    EXPECT_EQ(form->cmbColourScheme->currentIndex(), 0);

    // As many names as entries: the entries stay; another count fills the combo anew, in order.
    previewer.state.schemes = QStringList{"X", "Y", "Z"};
    made->updateProperties();
    EXPECT_EQ(form->cmbColourScheme->itemText(0), QStringLiteral("Gray"));
    previewer.state.schemes = QStringList{"X", "Y"};
    previewer.state.scheme = 1;
    made->updateProperties();
    ASSERT_EQ(form->cmbColourScheme->count(), 2);
    EXPECT_EQ(form->cmbColourScheme->itemText(1), QStringLiteral("Y"));
    EXPECT_EQ(form->cmbColourScheme->currentIndex(), 1);
    EXPECT_FALSE(form->cmbColourScheme->itemIcon(1).isNull());
    // Neither the refill nor the new current index may be written back, so the log still holds
    // just the earlier reset.
    EXPECT_TRUE(previewer.state.calls == std::vector<std::string>{"resetColourSettings"});
}

TEST(ImageForms, SchemeNamesWithoutIconsAndNoSchemesAtAll)
{
    QComboBox combo;
    // Without icons the names are still added, with a null icon and no item data.
    Main::ImageProperties::fillColourSchemeCombo(&combo, {"a", "b", "c"}, {});
    ASSERT_EQ(combo.count(), 3);
    EXPECT_TRUE(combo.itemIcon(2).isNull());
    EXPECT_FALSE(combo.itemData(0).isValid());
    // Filling replaces the old entries instead of appending: an empty list of names takes the
    // combo from three entries to none.
    Main::ImageProperties::fillColourSchemeCombo(&combo, {}, {});
    EXPECT_EQ(combo.count(), 0);
}

TEST(ImageForms, WithoutLogarithmicValuesTheBoxAndItsGroupHide)
{
    setUpImageTest();
    SpmPreviewer spm;
    spm.state.logarithmicAvailable = false;
    Made<Main::SpmImageProperties> spmSheet(&spm);
    EXPECT_TRUE(spmSheet->getForm()->chkLogarithmicValues->isHidden());
    EXPECT_TRUE(spmSheet->getForm()->gbCharacteristics->isHidden());
    // A refresh must apply the availability in both directions, or a group hidden once would stay
    // hidden.
    spm.state.logarithmicAvailable = true;
    spmSheet->updateProperties();
    EXPECT_FALSE(spmSheet->getForm()->gbCharacteristics->isHidden());

    VolumePreviewer volume;
    volume.state.logarithmicAvailable = false;
    Made<Main::VolumeCITSProperties> volumeSheet(&volume);
    EXPECT_TRUE(volumeSheet->getForm()->chkLogarithmicValues->isHidden());
    EXPECT_TRUE(volumeSheet->getForm()->gbCharacteristics->isHidden());
}

// Plane n of the spin box asks the previewer for plane n - 1; the box spans the curves' points, at
// least the one plane.
TEST(VolumeCITSForm, PlaneBoxSpansTheCurvePointsAndAsksForTheZeroBasedPlane)
{
    setUpImageTest();
    // The maximum is the point count, but not below 1, so that it cannot fall under the minimum:
    // 16 gives 16, while 0 and -5 both give 1.
    const std::vector<std::pair<int, int>> counts = {{16, 16}, {1, 1}, {0, 1}, {-5, 1}};
    for (const auto& [pointCount, maximum] : counts) {
        SCOPED_TRACE(pointCount);
        VolumePreviewer previewer;
        previewer.state.pointCount = pointCount;
        Made<Main::VolumeCITSProperties> made(&previewer);
        EXPECT_EQ(made->getForm()->zPlaneBox->minimum(), 1);
        EXPECT_EQ(made->getForm()->zPlaneBox->maximum(), maximum);
    }
    VolumePreviewer previewer;
    Made<Main::VolumeCITSProperties> made(&previewer);
    previewer.state.calls.clear();
    made->getForm()->zPlaneBox->setValue(5);
    // Two counts are in play: the plane asked for is zero-based, 5 - 1 = 4, while the index that
    // is stored stays one-based, like the box.
    EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setZPlane 4", "setZPlaneIndex 5"}));
    EXPECT_EQ(made.updates, 1);

    previewer.state.calls.clear();
    made->getForm()->chkZPlane->setChecked(false);
    EXPECT_EQ(previewer.state.calls, std::vector<std::string>{"setZPlaneShown 0"});
    // The counter was not reset with the log, so this is one redraw for the plane and one for its
    // mark.
    EXPECT_EQ(made.updates, 2);
}

// The one refresh that writes: a plane index that differs from the box's reprocesses once; the same
// index does nothing.
TEST(VolumeCITSForm, RefreshWithAnotherPlaneReprocessesOnce)
{
    setUpImageTest();
    VolumePreviewer previewer;
    Made<Main::VolumeCITSProperties> made(&previewer);
    previewer.state.calls.clear();
    // The box already shows the stored index, so Qt sees no change and nothing is processed.
    made->updateProperties();
    EXPECT_TRUE(previewer.state.calls.empty());
    EXPECT_EQ(made.updates, 0);
    // Now the box has to move from its old plane to 7. That change is let through on purpose, as
    // the image still shows the old plane: 7 - 1 = 6 is asked for and 7 is stored.
    previewer.state.zIndex = 7;
    made->updateProperties();
    EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setZPlane 6", "setZPlaneIndex 7"}));
    EXPECT_EQ(made.updates, 1);
    EXPECT_EQ(made->getForm()->zPlaneBox->value(), 7);
}

// The factory keeps the sheet for the next volume and only rebinds and refreshes it: the box then spans
// that volume's planes and shows the plane it had, whether it has more planes than the one before or
// fewer.
TEST(VolumeCITSForm, ASheetKeptForAnotherVolumeSpansItsPlanes)
{
    setUpImageTest();
    struct Case {
        int firstPoints, nextPoints, nextPlane;
    };
    // The first case needs the wider range before the value: with the maximum still at 4, plane 9
    // would be clamped to 4. The second narrows the range from 16 to 4 and must still land on
    // plane 3.
    for (const Case& row : {Case{4, 16, 9}, Case{16, 4, 3}}) {
        SCOPED_TRACE(row.firstPoints);
        VolumePreviewer first;
        first.state.pointCount = row.firstPoints;
        Made<Main::VolumeCITSProperties> made(&first);
        VolumePreviewer next;
        next.state.pointCount = row.nextPoints;
        next.state.zIndex = row.nextPlane;
        // Rebinding comes first, so that the refresh reads the new volume's point count and plane.
        made->setPreviewer(&next);
        made->updateProperties();
        EXPECT_EQ(made->getForm()->zPlaneBox->maximum(), row.nextPoints);
        EXPECT_EQ(made->getForm()->zPlaneBox->value(), row.nextPlane);
        // The box moved from the first volume's plane 1: the next volume's own plane is processed again.
        EXPECT_EQ(next.state.calls,
                  (std::vector<std::string>{"setZPlane " + std::to_string(row.nextPlane - 1),
                                            "setZPlaneIndex " + std::to_string(row.nextPlane)}));
        // Guards the new volume's own plane: a value clamped or left over from the old range must
        // not be written into it while the box is being adjusted.
        EXPECT_EQ(next.state.zIndex, row.nextPlane);
    }
}

TEST(VolumeCITSForm, PlaneMarkWithoutTheInterfaceDoesNothing)
{
    setUpImageTest();
    PlainImagePreviewer previewer;
    Made<Main::VolumeCITSProperties> made(&previewer);
    previewer.state.calls.clear();
    // toggle() changes the mark whatever its state was, so the handler runs and has to cope with a
    // previewer that cannot show planes.
    made->getForm()->chkZPlane->toggle();
    made->getForm()->zPlaneBox->setValue(1);
    EXPECT_TRUE(previewer.state.calls.empty());
    EXPECT_EQ(made.updates, 0);
}
