/*
 * Checks the curve and snapshot forms against fake previewers: what a control writes through, and
 * what a refresh shows, hides, moves or resizes. A typical test sets the state of a fake, builds
 * the sheet for it with Made, clears the calls recorded so far, works a control and compares
 * state.calls with the expected list. The updates and inserted members of Made tell how often the
 * sheet asked for a redraw and which previewers it asked to open. Layout tests mostly take their
 * expected geometry from a second, untouched copy of the designed form. Every test calls
 * setUpCurveTest() before it creates a fake or a sheet.
 */
#include "Main/PropertySheets/CurveProperties.h"
#include "Main/PropertySheets/ESpSnapshotImageProperties.h"
#include "Main/PropertySheets/MiniDisplay.h"
#include "Main/PropertySheets/PhaseAmplitudeCurveProperties.h"

#include "SheetFakes.h"
#include "Support/GuiTestApplication.h"

#include "ui_AtMaCurveProperties.h"
#include "ui_ESpCurveProperties.h"
#include "ui_ESpSnapshotImageProperties.h"
#include "ui_PhaseAmplitudeCurveProperties.h"
#include "ui_SimpleCurveProperties.h"
#include "ui_SpsCurveProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace SheetFake;

namespace {

// The application comes first, since the tests go on to create widgets and pixmaps, which need it.
void setUpCurveTest()
{
    GuiTest::application();
    registerKinds();
}

// Every curve previewer refreshes its scales; only a previewer of another base lacks it.
using SpectraWithoutScale = Fake<Main::Previewer, Kind<K::ESpSpectra>, Spectra, Averaging, Linked>;
using SnapshotWithoutScale = Fake<Main::Previewer, Kind<K::Image>, Kind<K::ESpSnapshot>, Image, Snapshot, Linked>;

// sendEvent() handles the event before it returns and does not take ownership, so the event can
// live on the stack and its effects can be checked right after the call. The position is in the
// widget's own coordinates.
void doubleClick(QWidget* widget, const QPoint& position)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, position, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A pixmap made from a size alone has undefined content until it is filled.
QPixmap picture(const QColor& colour)
{
    QPixmap pixmap(40, 30);
    pixmap.fill(colour);
    return pixmap;
}

}  // namespace

TEST(CurveForms, ControlsWriteThrough)
{
    setUpCurveTest();
    {
        SCOPED_TRACE("simple curve logarithmic");
        SimpleCurvePreviewer previewer;
        Made<Main::SimpleCurveProperties> made(&previewer);
        // Drops whatever building the sheet recorded, so that the list below holds only what the
        // click causes.
        previewer.state.calls.clear();
        made->getForm()->chkLogarithmicValues->setChecked(true);
        // The comparison includes the order: the setting has to be written before the scales are
        // updated, or they would be worked out from the old value.
        EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setLogarithmicScaled 1", "updateScales"}));
        EXPECT_EQ(made.updates, 1);
    }
    {
        SCOPED_TRACE("SPS averaged");
        SpsPreviewer previewer;
        Made<Main::SpsCurveProperties> made(&previewer);
        previewer.state.calls.clear();
        // setChecked() signals only a real change, so this relies on the box being off after the
        // sheet is built.
        made->getForm()->chkAveraged->setChecked(true);
        EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setAveraged 1", "applyAveragedSetting"}));
        EXPECT_EQ(made.updates, 1);
    }
    {
        SCOPED_TRACE("phase/amplitude logarithmic: one scale update, one redraw");
        PhaseAmplitudePreviewer previewer;
        Made<Main::PhaseAmplitudeCurveProperties> made(&previewer);
        previewer.state.calls.clear();
        made->getForm()->chkLogarithmicValues->setChecked(true);
        EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setLogarithmicScaled 1", "updateScales"}));
        EXPECT_EQ(made.updates, 1);
    }
}

// The ESp curve form's radio buttons write the axis or unit; only a previewer that refreshes its
// scale is redrawn; a button switched off does nothing.
TEST(ESpCurveForm, EnergyAndCountsWriteThrough)
{
    setUpCurveTest();
    struct Row {
        std::string control;
        std::function<void(Ui::ESpCurveProperties*)> act;
        // Holds only the writes. The loop adds the refreshScale that follows each of them for a
        // previewer that has it.
        std::vector<std::string> withScale;
    };
    // Switching a radio button on also switches its neighbour off, so two buttons toggle while one
    // write is expected. The last row leaves Counts and comes back, because setting a button that
    // is already on signals nothing.
    const std::vector<Row> rows = {
        {"binding", [](auto* f) { f->rbBindingEnergy->setChecked(true); }, {"setEnergyAxis 1"}},
        {"kinetic off", [](auto* f) { f->rbKineticEnergy->setChecked(false); }, {}},
        {"counts per second", [](auto* f) { f->rbCountsPerSecond->setChecked(true); }, {"setCountsMode 1"}},
        {"counts again", [](auto* f) { f->rbCountsPerSecond->setChecked(true); f->rbCounts->setChecked(true); },
         {"setCountsMode 1", "setCountsMode 0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        SpectraPreviewer scaled;
        Made<Main::ESpCurveProperties> withScale(&scaled);
        scaled.state.calls.clear();
        row.act(withScale->getForm());
        // The last row, for example, becomes setCountsMode 1, refreshScale, setCountsMode 0,
        // refreshScale, with two redraws.
        std::vector<std::string> expected;
        for (const std::string& call : row.withScale) {
            expected.push_back(call);
            expected.push_back("refreshScale");
        }
        EXPECT_EQ(scaled.state.calls, expected);
        EXPECT_EQ(withScale.updates, static_cast<int>(row.withScale.size()));

        // The same actions on a previewer without refreshScale: the value is still written, but no
        // redraw is asked for.
        SpectraWithoutScale plain;
        Made<Main::ESpCurveProperties> withoutScale(&plain);
        plain.state.calls.clear();
        row.act(withoutScale->getForm());
        EXPECT_EQ(plain.state.calls, row.withScale);
        EXPECT_EQ(withoutScale.updates, 0);
    }
    SpectraPreviewer previewer;
    Made<Main::ESpCurveProperties> made(&previewer);
    previewer.state.calls.clear();
    // The averaging box does not depend on the scale refresh: it applies the setting and asks for
    // one redraw.
    made->getForm()->chkAveraged->setChecked(true);
    EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setAveraged 1", "applyAveragedSetting"}));
    EXPECT_EQ(made.updates, 1);
}

TEST(ESpCurveForm, EnergyRadioRules)
{
    setUpCurveTest();
    struct Row {
        int axis;
        bool bindingUnavailable;
        bool kinetic;
        bool binding;
    };
    // Axis 0 checks kinetic, 1 checks binding and 2 checks neither. When binding is unavailable,
    // kinetic is checked whatever these rows hold as axis, so both 1 and -3 end there.
    const std::vector<Row> rows = {
        {0, false, true, false}, {1, false, false, true}, {1, true, true, false}, {2, false, false, false}, {-3, true, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.axis) + (row.bindingUnavailable ? " unavailable" : ""));
        SpectraPreviewer previewer;
        previewer.state.energyAxis = row.axis;
        previewer.state.bindingUnavailable = row.bindingUnavailable;
        // Building the sheet already reads the previewer, so the state has to be set before this
        // line; no refresh follows.
        Made<Main::ESpCurveProperties> made(&previewer);
        EXPECT_EQ(made->getForm()->rbKineticEnergy->isChecked(), row.kinetic);
        EXPECT_EQ(made->getForm()->rbBindingEnergy->isChecked(), row.binding);
        EXPECT_EQ(made->getForm()->rbBindingEnergy->isEnabled(), !row.bindingUnavailable);
        EXPECT_EQ(made.updates, 0);
    }
}

// Without a corresponding image the overlays take the image group's place and the form ends as far
// below them as the designed form did.
TEST(ESpCurveForm, WithoutImageOverlaysMoveUp)
{
    setUpCurveTest();
    // An untouched copy of the form on a bare widget supplies the reference positions, so a change
    // in the designed form does not break the test.
    QWidget designed;
    Ui::ESpCurveProperties designedForm;
    designedForm.setupUi(&designed);
    // The margin under the overlays. With a form 300 high and overlays at 200 that are 90 high,
    // for example, it is 10, and the shortened form has to keep these 10.
    const int below = designed.height() - (designedForm.gbOverlays->y() + designedForm.gbOverlays->height());

    SpectraPreviewer previewer;
    previewer.state.correspondingImage = false;
    Made<Main::ESpCurveProperties> made(&previewer);
    Ui::ESpCurveProperties* form = made->getForm();
    EXPECT_FALSE(made->showsCorrespondingImage());
    EXPECT_TRUE(form->gbCorresponding->isHidden());
    EXPECT_EQ(form->gbOverlays->pos(), designedForm.gbCorresponding->pos());
    EXPECT_EQ(form->gbOverlays->size(), designedForm.gbOverlays->size());
    EXPECT_EQ(made->height(), form->gbOverlays->y() + form->gbOverlays->height() + below);
    // Guards against a form that hides the image group but keeps its full height.
    EXPECT_LT(made->height(), designed.height());

    SpectraPreviewer withImage;
    Made<Main::ESpCurveProperties> shown(&withImage);
    EXPECT_TRUE(shown->showsCorrespondingImage());
    EXPECT_EQ(shown->height(), designed.height());
}

TEST(CurveForms, ForceSheetIsTheSpsSheetWithItsTitle)
{
    setUpCurveTest();
    ForcePreviewer previewer;
    Made<Main::ForceCurveProperties> made(&previewer);
    EXPECT_EQ(made->getForm()->title->text(), QStringLiteral("Force Curve Properties"));
    EXPECT_EQ(made->getHeaderWidget(), made->getForm()->title);
    EXPECT_EQ(made->size(), QSize(350, 236));
    previewer.state.calls.clear();
    made->getForm()->chkAveraged->setChecked(true);
    EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setAveraged 1", "applyAveragedSetting"}));
    // A force-curve previewer is an SPS one: its mini display opens the linked image.
    SpmPreviewer image;
    // Set after the sheet was built: the linked previewer is looked up at the double click, not
    // remembered from the start.
    previewer.state.linkedPreviewer = &image;
    emit made->getForm()->miniDisplay->sig_mouseDoubleClicked();
    EXPECT_EQ(made.inserted, std::vector<Main::Previewer*>{&image});
}

// The linked picture fills the mini display; none restores the designed picture and disables the hint.
TEST(CurveForms, MiniDisplayShowsTheLinkedPictureOrTheDefault)
{
    setUpCurveTest();
    AtMaPreviewer previewer;
    Made<Main::AtMaCurveProperties> made(&previewer);
    Ui::AtMaCurveProperties* form = made->getForm();
    // Taken before any linked picture is shown, as it is the reference for the restored one. It is
    // kept as a QImage because images can be compared by content and pixmaps cannot.
    const QImage designedPicture = form->miniDisplay->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_FALSE(form->lblDoubleClick->isEnabled());

    previewer.state.linkedPixmap = picture(Qt::red);
    // Changing the state of the fake does not reach the form by itself; the sheet reads it again
    // here.
    made->updateProperties();
    EXPECT_TRUE(form->lblDoubleClick->isEnabled());
    // The linked picture is 40 by 30, but what is displayed has to have the size of the mini
    // display.
    EXPECT_EQ(form->miniDisplay->pixmap(Qt::ReturnByValue).size(), form->miniDisplay->size());

    previewer.state.linkedPixmap = QPixmap();
    made->updateProperties();
    EXPECT_FALSE(form->lblDoubleClick->isEnabled());
    EXPECT_EQ(form->miniDisplay->pixmap(Qt::ReturnByValue).toImage(), designedPicture);
}

TEST(CurveForms, DoubleClickOutsideTheMiniDisplayInsertsNothing)
{
    setUpCurveTest();
    SpmPreviewer image;
    AtMaPreviewer atMa;
    atMa.state.linkedPreviewer = &image;
    Made<Main::AtMaCurveProperties> atMaSheet(&atMa);
    // sendEvent() delivers to the named widget without looking for a child under the point, so
    // this click reaches the sheet itself.
    doubleClick(atMaSheet.sheet.get(), QPoint(2, 2));
    EXPECT_TRUE(atMaSheet.inserted.empty());
    // The same kind of event on the mini display passes through its own handler and signal and
    // opens the linked previewer.
    doubleClick(atMaSheet->getForm()->miniDisplay, QPoint(3, 3));
    EXPECT_EQ(atMaSheet.inserted, std::vector<Main::Previewer*>{&image});

    PhaseAmplitudePreviewer partner;
    PhaseAmplitudePreviewer phaseAmplitude;
    // The corresponding group with the mini display is hidden in the combined form, so the
    // separated one is used.
    phaseAmplitude.state.separated = true;
    phaseAmplitude.state.linkedPreviewer = &partner;
    Made<Main::PhaseAmplitudeCurveProperties> paSheet(&phaseAmplitude);
    doubleClick(paSheet.sheet.get(), QPoint(2, 2));
    EXPECT_TRUE(paSheet.inserted.empty());
    EXPECT_TRUE(partner.state.calls.empty());
    emit paSheet->getForm()->miniDisplay->sig_mouseDoubleClicked();
    EXPECT_EQ(paSheet.inserted, std::vector<Main::Previewer*>{&partner});
    // Opening the partner also switches it to the separated form. The write goes to the partner,
    // not to the previewer this sheet belongs to.
    EXPECT_EQ(partner.state.calls, std::vector<std::string>{"setSeparated 1"});

    // A previewer without a linked one inserts nothing either.
    atMa.state.linkedPreviewer = nullptr;
    emit atMaSheet->getForm()->miniDisplay->sig_mouseDoubleClicked();
    // Still the one insertion from the double click above.
    EXPECT_EQ(atMaSheet.inserted.size(), 1U);
}

TEST(PhaseAmplitudeForm, CurveFlagsQFactorAndLayouts)
{
    setUpCurveTest();
    struct Row {
        std::string name;
        bool separated;
        int flags;
        // Shown with six significant digits, with an exponent where that is shorter: 123.456789
        // gives 123.457 and 1e7 gives 1e+07.
        double q;
        QString text;
        // Bit 2 of the flags hides the group in both layouts, while bit 0 hides it only when
        // separated: flags 1 show it in the combined form and hide it in the separated one.
        bool qGroupShown;
        QSize size;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Row> rows = {
        {"combined", false, 0, 123.456789, "123.457", true, {350, 182}},
        {"combined, bit 0", false, 1, 0.000012345678, "1.23457e-05", true, {350, 182}},
        {"separated, bit 0", true, 1, 1e7, "1e+07", false, {350, 280}},
        {"separated", true, 0, 2.5, "2.5", true, {350, 280}},
        {"bit 2", false, 4, nan, "nan", false, {350, 182}},
        {"separated, bit 2", true, 4, inf, "inf", false, {350, 280}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhaseAmplitudePreviewer previewer;
        previewer.state.separated = row.separated;
        previewer.state.curveFlags = row.flags;
        previewer.state.qFactor = row.q;
        Made<Main::PhaseAmplitudeCurveProperties> made(&previewer);
        Ui::PhaseAmplitudeCurveProperties* form = made->getForm();
        // The text is set even when its group is hidden, so the value is right as soon as the
        // group is shown.
        EXPECT_EQ(form->qFactorLabel->text(), row.text);
        // isHidden() tells the widget's own state, whereas isVisible() would also depend on
        // whether its parents are shown.
        EXPECT_EQ(!form->gbCurveCharacteristics->isHidden(), row.qGroupShown);
        EXPECT_EQ(!form->chkLogarithmicValues->isHidden(), row.qGroupShown);
        // The size follows the separated setting alone; hiding the group does not shrink the form.
        EXPECT_EQ(made->size(), row.size);
        EXPECT_EQ(form->chkSeparate->isChecked(), row.separated);
        EXPECT_EQ(form->gbCorresponding->isHidden(), !row.separated);
        EXPECT_EQ(made->getSeparatedFormSize(), QSize(350, 280));
        EXPECT_EQ(made->getCombinedFormSize(), QSize(350, 182));
        EXPECT_TRUE(previewer.state.calls.empty());
    }
}

// In curve display the colour group hides and the groups below move up by its distance to the
// energy group; without an image the curve layout ends 5 pixels below the overlays.
TEST(SnapshotForm, CurveAndImageLayouts)
{
    setUpCurveTest();
    QWidget designed;
    Ui::ESpSnapshotImageProperties designedForm;
    designedForm.setupUi(&designed);
    // With the colour group at 40 and the energy group at 150, for example, this is 110, and a
    // group designed at 260 moves to 150.
    const int up = designedForm.gbEnergy->y() - designedForm.gbColourSettings->y();

    for (bool image : {true, false}) {
        SCOPED_TRACE(image ? "with image" : "without image");
        SnapshotPreviewer previewer;
        previewer.state.correspondingImage = image;
        Made<Main::ESpSnapshotImageProperties> made(&previewer);
        Ui::ESpSnapshotImageProperties* form = made->getSnapshotForm();
        EXPECT_EQ(made->showsCorrespondingImage(), image);
        EXPECT_FALSE(form->gbColourSettings->isHidden());
        EXPECT_TRUE(form->gbDetectors->isHidden());
        EXPECT_EQ(form->gbEnergy->pos(), designedForm.gbEnergy->pos());
        // In image display the form ends below the overlays, with or without a corresponding
        // image.
        EXPECT_EQ(made->height(), designedForm.gbOverlays->y() + designedForm.gbOverlays->height() + 5);

        previewer.state.calls.clear();
        form->chkCurveDisplay->setChecked(true);
        EXPECT_EQ(previewer.state.calls, (std::vector<std::string>{"setCurveDisplay 1", "refreshScale"}));
        EXPECT_EQ(made.updates, 1);
        EXPECT_TRUE(form->gbColourSettings->isHidden());
        EXPECT_FALSE(form->gbDetectors->isHidden());
        // The four groups move by the same amount, so the distances between them stay as designed.
        for (auto [live, original] : {std::pair{form->gbEnergy, designedForm.gbEnergy},
                                      std::pair{form->gbPreview, designedForm.gbPreview},
                                      std::pair{form->gbDetectors, designedForm.gbDetectors},
                                      std::pair{form->gbOverlays, designedForm.gbOverlays}}) {
            EXPECT_EQ(live->pos(), original->pos() - QPoint(0, up)) << live->objectName().toStdString();
        }
        // The image group lies below the overlays when it is shown, so it then decides where the
        // form ends.
        const QWidget* lowest = image ? designedForm.gbCorresponding : designedForm.gbOverlays;
        EXPECT_EQ(made->height(), lowest->y() + lowest->height() - up + 5);
        // The maximum height has to follow the new height, or the sheet could be stretched past
        // its last group.
        EXPECT_EQ(made->maximumHeight(), made->height());
        EXPECT_EQ(form->gbCorresponding->isHidden(), !image);
    }
}

TEST(SnapshotForm, EnergyRadioRulesAndWriteThrough)
{
    setUpCurveTest();
    struct Row {
        int axis;
        bool bindingUnavailable;
        bool channelsUnavailable;
        int checked;  // 0 kinetic, 1 binding, 2 channels, -1 none
    };
    // An unavailable choice falls back to kinetic only if it is the chosen one: axis 2 with
    // binding unavailable stays on channels, unlike in the ESp curve form. Axis 5 belongs to no
    // button and leaves all three off.
    const std::vector<Row> rows = {{0, false, false, 0}, {1, false, false, 1}, {2, false, false, 2},
                                   {1, true, false, 0},  {2, false, true, 0},  {2, true, false, 2},
                                   {5, false, false, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.axis) + " " + std::to_string(row.bindingUnavailable) + " " +
                     std::to_string(row.channelsUnavailable));
        SnapshotPreviewer previewer;
        previewer.state.energyAxis = row.axis;
        previewer.state.bindingUnavailable = row.bindingUnavailable;
        previewer.state.channelsUnavailable = row.channelsUnavailable;
        Made<Main::ESpSnapshotImageProperties> made(&previewer);
        Ui::ESpSnapshotImageProperties* form = made->getSnapshotForm();
        const QRadioButton* buttons[] = {form->rbKineticEnergy, form->rbBindingEnergy, form->rbChannels};
        // Checks the three buttons one by one; -1 equals no index, so that row demands that none
        // is on.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->isChecked(), i == row.checked) << i;
        }
        EXPECT_EQ(form->rbBindingEnergy->isEnabled(), !row.bindingUnavailable);
        EXPECT_EQ(form->rbChannels->isEnabled(), !row.channelsUnavailable);
        EXPECT_TRUE(previewer.state.calls.empty());
    }

    SnapshotPreviewer scaled;
    Made<Main::ESpSnapshotImageProperties> withScale(&scaled);
    scaled.state.calls.clear();
    withScale->getSnapshotForm()->rbChannels->setChecked(true);
    withScale->getSnapshotForm()->rbCountsPerSecond->setChecked(true);
    // Each write is followed by its own refresh; the two are not gathered into one at the end.
    EXPECT_EQ(scaled.state.calls, (std::vector<std::string>{"setEnergyAxis 2", "refreshScale", "setCountsMode 1",
                                                            "refreshScale"}));
    EXPECT_EQ(withScale.updates, 2);

    SnapshotWithoutScale plain;
    Made<Main::ESpSnapshotImageProperties> withoutScale(&plain);
    plain.state.calls.clear();
    withoutScale->getSnapshotForm()->rbBindingEnergy->setChecked(true);
    EXPECT_EQ(plain.state.calls, std::vector<std::string>{"setEnergyAxis 1"});
    EXPECT_EQ(withoutScale.updates, 0);
}

// Refreshing the curve forms writes nothing back and asks for nothing.
TEST(CurveForms, RefreshWritesNothing)
{
    setUpCurveTest();
    SimpleCurvePreviewer simple;
    SpsPreviewer sps;
    AtMaPreviewer atMa;
    SpectraPreviewer spectra;
    PhaseAmplitudePreviewer phaseAmplitude;
    SnapshotPreviewer snapshot;
    Made<Main::SimpleCurveProperties> a(&simple);
    Made<Main::SpsCurveProperties> b(&sps);
    Made<Main::AtMaCurveProperties> c(&atMa);
    Made<Main::ESpCurveProperties> d(&spectra);
    Made<Main::PhaseAmplitudeCurveProperties> e(&phaseAmplitude);
    Made<Main::ESpSnapshotImageProperties> f(&snapshot);
    std::vector<State*> states = {&simple.state, &sps.state, &atMa.state, &spectra.state, &phaseAmplitude.state,
                                  &snapshot.state};
    // Changes the states without telling the sheets, so that the refreshes below have to move
    // controls. Moving a control from code toggles it just as a click does, and would write back
    // if the refresh did not hold that off.
    for (State* state : states) {
        state->calls.clear();
        state->logarithmic = true;
        state->averaged = true;
        state->energyAxis = 1;
        state->countsMode = 1;
        state->curveDisplay = true;
        state->separated = true;
        state->runScanCycle = true;
    }
    a->updateProperties();
    b->updateProperties();
    c->updateProperties();
    d->updateProperties();
    e->updateProperties();
    f->updateProperties();
    for (State* state : states) {
        EXPECT_TRUE(state->calls.empty());
    }
    // Counts cannot be negative, so a sum of zero means that none of the six sheets asked for a
    // redraw.
    EXPECT_EQ(a.updates + b.updates + c.updates + d.updates + e.updates + f.updates, 0);
    // Shows that the refreshes did move the controls, so the silence above does not come from
    // sheets that did nothing.
    EXPECT_TRUE(a->getForm()->chkLogarithmicValues->isChecked());
    EXPECT_TRUE(b->getForm()->chkAveraged->isChecked());
    EXPECT_TRUE(c->getForm()->chkRunScanCycle->isChecked());
    EXPECT_TRUE(d->getForm()->rbCountsPerSecond->isChecked());
    EXPECT_TRUE(f->getSnapshotForm()->chkCurveDisplay->isChecked());
}
