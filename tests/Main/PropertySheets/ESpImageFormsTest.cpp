/*
 * Drives the SAM, XPS, SEM and path spectroscopy property sheets through their widgets and checks
 * what reaches a fake previewer. A test fills the fake's state, binds a sheet to it with Made,
 * then changes a control or calls updateProperties(). The fake logs what the sheet asks of it as
 * strings in state.calls, so both the set of calls and their order are compared, while
 * made.updates counts the redraw requests. Tests that look at calls clear the log after binding,
 * because it would otherwise still hold whatever building the sheet had recorded. setUpESpTest()
 * has to run before the first sheet is built.
 */
#include "Main/PropertySheets/ESpImageProperties.h"

#include "SheetFakes.h"
#include "Support/GuiTestApplication.h"

#include "ui_PathSpectroscopyProperties.h"
#include "ui_SamImageProperties.h"
#include "ui_SemImageProperties.h"
#include "ui_XPSImageProperties.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include <array>
#include <string>
#include <vector>

using namespace SheetFake;

namespace {

// Qt needs its application object before a widget can be constructed, so this call comes first in
// every test here.
void setUpESpTest()
{
    GuiTest::application();
    registerKinds();
}

// A template because the SAM and path sheets are separate types that both offer
// getCalculationMethodButtons(). The map must hold each key from 0 to 5: QMap::value() gives a
// null pointer for a missing key, and the result is dereferenced at once. The array index equals
// the method number, so a whole row can be compared in one go.
template <class Sheet> std::array<bool, 6> enabledMethods(Sheet* sheet)
{
    std::array<bool, 6> enabled{};
    const QMap<int, QRadioButton*> buttons = sheet->getCalculationMethodButtons();
    for (int method = 0; method < 6; ++method) {
        enabled[method] = buttons.value(method)->isEnabled();
    }
    return enabled;
}

// The user picks the combo entry (only a user's choice reaches the set slot).
void chooseSet(QComboBox* combo, int index)
{
    // The order matters: currentText() is read after the index has moved, so the signal carries
    // the new entry. Qt does not emit textActivated for a change made by code, hence the explicit
    // emit.
    combo->setCurrentIndex(index);
    emit combo->textActivated(combo->currentText());
}

}  // namespace

// Which calculation methods a set allows, by its regions (0 peak, 1 background 1, 2 background 2);
// the path form also wants more than one region for every method.
TEST(ESpImageForms, CalculationMethodsFollowTheSetsRegions)
{
    setUpESpTest();
    struct Row {
        std::string name;
        QString entry;
        QList<int> regions;
        std::array<bool, 6> sam;
        std::array<bool, 6> path;
    };
    // The regions listed are those of the set stored under key 0. Methods 3 to 5 follow background
    // 1: {1} enables them on the SAM form, {0, 2} does not. Peak needs its own region and a second
    // one, so {0} alone leaves even method 0 off, while {0, 2} turns it on. The last three rows
    // own all three regions, yet expect nothing enabled, because their entry text leads to no set:
    // "abc" is no number, 99999999999 does not fit a 32-bit int, and the empty entry has no text
    // to read.
    const std::vector<Row> rows = {
        {"peak only", "1: p", {0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"peak, background 1", "1: p", {0, 1}, {1, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 1, 1}},
        {"all three", "1: p", {0, 1, 2}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"peak, background 2", "1: p", {0, 2}, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
        {"background 1 only", "1: p", {1}, {0, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
        {"both backgrounds", "1: p", {1, 2}, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}},
        {"no number", "abc: p", {0, 1, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"number too large", "99999999999: p", {0, 1, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"empty name", "", {0, 1, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SamPreviewer sam;
        sam.state.pbSetNames = QStringList{row.entry};
        // Entries count from one and the stored sets from zero: "1: p" stands for the set under
        // key 0.
        sam.state.pbSets = {{0, row.regions}};
        // The state is complete before the sheet is built, as no refresh follows here. The
        // previewer is declared first so that it is destroyed after the sheet that was given its
        // address.
        Made<Main::SamImageProperties> samSheet(&sam);
        EXPECT_EQ(enabledMethods(samSheet.sheet.get()), row.sam);

        // The same entry and regions go to the path form, so a row with different columns shows a
        // difference between the forms and not between the inputs. That happens for {1}, which has
        // a single region.
        MultipointPreviewer path;
        path.state.pbSetNames = QStringList{row.entry};
        path.state.pbSets = {{0, row.regions}};
        Made<Main::PathSpectroscopyProperties> pathSheet(&path);
        EXPECT_EQ(enabledMethods(pathSheet.sheet.get()), row.path);
    }
}

// Background 2 chosen, then a set without background 2: Peak is chosen quietly and the image is
// processed once, with the new set and Peak.
TEST(ESpImageForms, SetWithoutTheChosenRegionFallsBackToPeakWithOneReprocess)
{
    setUpESpTest();
    SamPreviewer previewer;
    previewer.state.selection = 2;
    previewer.state.pbSetNames = QStringList{"1: all", "2: peak, bg1"};
    previewer.state.pbSets = {{0, {0, 1, 2}}, {1, {0, 1}}};
    Made<Main::SamImageProperties> made(&previewer);
    // Stops the test if the starting point is wrong: with another button checked there would be no
    // lost region and the fallback would not be exercised.
    ASSERT_TRUE(made->getForm()->rbBackground2->isChecked());
    previewer.state.calls.clear();

    chooseSet(made->getForm()->cmbPeakBackgroundSet, 1);

    // The selection is written before the set, so the new set is not processed with method 2,
    // which it lacks. Entry "2: peak, bg1" yields the name "2" and the index 2 - 1 = 1, and the
    // closing selectPBSet carries both the new index and method 0.
    EXPECT_EQ(previewer.state.calls,
              (std::vector<std::string>{"setImageSelection 0", "setProcessorImageSelection 0", "setPBSetComboIndex 1",
                                        "setPBSetName 2", "setPBSetIndex 1", "selectPBSet 1 method 0"}));
    // A second update would mean that the change from Background 2 to Peak had also come through
    // as a button click of its own.
    EXPECT_EQ(made.updates, 1);
    EXPECT_TRUE(made->getForm()->rbPeak->isChecked());
    EXPECT_FALSE(made->getForm()->rbBackground2->isChecked());
    EXPECT_FALSE(made->getForm()->rbBackground2->isEnabled());
}

// A set with every needed region keeps the method; set 0 does not fall back to Peak; bad names stay
// harmless.
TEST(ESpImageForms, SetChoicesKeepTheMethodWhereTheSetAllowsIt)
{
    setUpESpTest();
    struct Row {
        std::string name;
        QStringList names;
        int selection;
        std::vector<std::string> calls;
    };
    // No row starts with "setImageSelection", which is how the fallback would show: the chosen
    // method is passed on as it stands. The name is the text before the colon, so ":" gives an
    // empty name and "abc:" gives "abc". Neither holds a number, and both end as index -1, the
    // value that 0 - 1 would also give. That index is still stored and passed to selectPBSet, and
    // the method stays 1 or 2.
    const std::vector<Row> rows = {
        {"fitting set", {"1: a", "2: b"}, 1,
         {"setProcessorImageSelection 1", "setPBSetComboIndex 1", "setPBSetName 2", "setPBSetIndex 1",
          "selectPBSet 1 method 1"}},
        {"colon only", {"1: a", ":"}, 1,
         {"setProcessorImageSelection 1", "setPBSetComboIndex 1", "setPBSetName ", "setPBSetIndex -1",
          "selectPBSet -1 method 1"}},
        {"text without number", {"1: a", "abc:"}, 2,
         {"setProcessorImageSelection 2", "setPBSetComboIndex 1", "setPBSetName abc", "setPBSetIndex -1",
          "selectPBSet -1 method 2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SamPreviewer previewer;
        previewer.state.selection = row.selection;
        previewer.state.pbSetNames = row.names;
        previewer.state.pbSets = {{0, {0, 1, 2}}, {1, {0, 1, 2}}};
        Made<Main::SamImageProperties> made(&previewer);
        previewer.state.calls.clear();
        chooseSet(made->getForm()->cmbPeakBackgroundSet, 1);
        EXPECT_EQ(previewer.state.calls, row.calls);
        EXPECT_EQ(made.updates, 1);
    }
}

TEST(ESpImageForms, SetChoiceWithoutHolderOnlyRedraws)
{
    setUpESpTest();
    SemPreviewer previewer;
    Made<Main::SamImageProperties> made(&previewer);
    // The entry is added by hand because this previewer supplies no sets, and chooseSet() needs
    // something at index 0. The update count is not reset afterwards, so the expected 1 also says
    // that adding the entry asked for no redraw.
    made->getForm()->cmbPeakBackgroundSet->addItem("1: x");
    previewer.state.calls.clear();
    chooseSet(made->getForm()->cmbPeakBackgroundSet, 0);
    EXPECT_TRUE(previewer.state.calls.empty());
    EXPECT_EQ(made.updates, 1);
}

TEST(ESpImageForms, XpsSetComboNeedsMoreThanOneSet)
{
    setUpESpTest();
    const std::vector<std::pair<QStringList, bool>> rows = {
        {{}, false}, {{"1: a"}, false}, {{"1: a", "2: b"}, true}};
    // With no set or a single one there is nothing to choose between, so the XPS form disables its
    // combo; the single entry is still listed, as the count check shows. The SAM form is run on
    // the same names as a contrast and keeps its combo enabled even when it is empty.
    for (const auto& [names, enabled] : rows) {
        SCOPED_TRACE(names.join(",").toStdString());
        XpsPreviewer xps;
        xps.state.pbSetNames = names;
        Made<Main::XPSImageProperties> xpsSheet(&xps);
        EXPECT_EQ(xpsSheet->getXpsForm()->cmbPeakBackgroundSet->isEnabled(), enabled);
        EXPECT_EQ(xpsSheet->getXpsForm()->cmbPeakBackgroundSet->count(), names.size());

        SamPreviewer sam;
        sam.state.pbSetNames = names;
        Made<Main::SamImageProperties> samSheet(&sam);
        EXPECT_TRUE(samSheet->getForm()->cmbPeakBackgroundSet->isEnabled());
    }
    // Without a holder the XPS combo stays disabled.
    SemPreviewer plain;
    Made<Main::XPSImageProperties> withoutHolder(&plain);
    EXPECT_FALSE(withoutHolder->getXpsForm()->cmbPeakBackgroundSet->isEnabled());
}

TEST(ESpImageForms, MethodButtonsWriteThrough)
{
    setUpESpTest();
    SamPreviewer sam;
    Made<Main::SamImageProperties> samSheet(&sam);
    sam.state.calls.clear();
    // This button stands for method 3. The selection is stored first and the image is asked for
    // second, so the processing can rely on the stored value.
    samSheet->getForm()->rbPeakMinusBackground->setChecked(true);
    EXPECT_EQ(sam.state.calls, (std::vector<std::string>{"setImageSelection 3", "selectImage 3"}));
    // Peak went off on the way: a redraw without a call.
    EXPECT_EQ(samSheet.updates, 2);
    sam.state.calls.clear();
    samSheet->getForm()->chkOperationPositions->setChecked(true);
    EXPECT_EQ(sam.state.calls, std::vector<std::string>{"setOperationPositionsShown 1"});

    MultipointPreviewer path;
    Made<Main::PathSpectroscopyProperties> pathSheet(&path);
    path.state.calls.clear();
    // The path form follows the same two steps and then rescales its axes, as another method can
    // change the range of the values.
    pathSheet->getPathForm()->rbBackground1->setChecked(true);
    EXPECT_EQ(path.state.calls, (std::vector<std::string>{"setImageSelection 1", "selectImage 1", "refreshScale"}));

    SemPreviewer sem;
    Made<Main::SemImageProperties> semSheet(&sem);
    sem.state.calls.clear();
    semSheet->getForm()->chkOperationPositions->setChecked(true);
    EXPECT_EQ(sem.state.calls, std::vector<std::string>{"setOperationPositionsShown 1"});
    EXPECT_EQ(semSheet.updates, 1);
}

TEST(PathSpectroscopyForm, ControlsWriteThroughWithReprocessing)
{
    setUpESpTest();
    struct Row {
        std::string control;
        std::function<void(Ui::PathSpectroscopyProperties*)> act;
        std::vector<std::string> calls;
        int updates;
    };
    // Index and Length exclude each other, and both toggles run the same handler, so one click
    // gives the three calls twice and two redraws. Counts per second gives a single round although
    // Counts goes off with it. The last row shows that switching Counts off by itself neither
    // writes nor redraws.
    const std::vector<Row> rows = {
        {"index", [](auto* f) { f->rbIndex->setChecked(true); },
         // Length goes off first or after: both ask for the same abscissa.
         {"setIndexAbscissa 1", "refreshScale", "reprocess 0 0", "setIndexAbscissa 1", "refreshScale", "reprocess 0 0"},
         2},
        {"counts per second", [](auto* f) { f->rbCountsPerSecond->setChecked(true); },
         {"setCountsMode 1", "refreshScale", "reprocess 0 0"}, 1},
        {"counts switched off", [](auto* f) { f->rbCounts->setChecked(false); }, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        MultipointPreviewer previewer;
        Made<Main::PathSpectroscopyProperties> made(&previewer);
        previewer.state.calls.clear();
        row.act(made->getPathForm());
        EXPECT_EQ(previewer.state.calls, row.calls);
        EXPECT_EQ(made.updates, row.updates);
    }

    // The path form's set index is the number text before its first blank.
    MultipointPreviewer previewer;
    previewer.state.pbSetNames = QStringList{"1: a", "2 b: c"};
    Made<Main::PathSpectroscopyProperties> made(&previewer);
    previewer.state.calls.clear();
    chooseSet(made->getPathForm()->cmbPeakBackgroundSet, 1);
    // The name and the index are cut at different places: "2 b: c" gives the name "2 b", up to the
    // colon, but the number "2", up to the blank, and so index 1. Unlike the SAM form, this one
    // also hands the index to the axes, and it does so before the scale is refreshed.
    EXPECT_EQ(previewer.state.calls,
              (std::vector<std::string>{"setProcessorImageSelection 0", "setPBSetComboIndex 1", "setPBSetName 2 b",
                                        "setPBSetIndex 1", "selectPBSet 1 method 0", "axes setPBSetIndex 1",
                                        "refreshScale"}));
}

TEST(PathSpectroscopyForm, LayoutWithoutImageAndIndexOnlyAbscissa)
{
    setUpESpTest();
    MultipointPreviewer withImage;
    Made<Main::PathSpectroscopyProperties> shown(&withImage);
    EXPECT_TRUE(shown->showsCorrespondingImage());
    // isHidden() tells whether the group itself was hidden. isVisible() would not do, as it is
    // also false for a child whose window is not on screen.
    EXPECT_FALSE(shown->getPathForm()->gbCorresponding->isHidden());
    EXPECT_EQ(shown->height(), 368);

    MultipointPreviewer withoutImage;
    withoutImage.state.correspondingImage = false;
    withoutImage.state.indexOnly = true;
    Made<Main::PathSpectroscopyProperties> hidden(&withoutImage);
    EXPECT_FALSE(hidden->showsCorrespondingImage());
    EXPECT_TRUE(hidden->getPathForm()->gbCorresponding->isHidden());
    // Without the corresponding image the sheet is 368 - 325 = 43 pixels lower, and the maximum is
    // lowered as well so that it cannot be stretched back.
    EXPECT_EQ(hidden->height(), 325);
    EXPECT_EQ(hidden->maximumHeight(), 325);
    EXPECT_TRUE(hidden->getPathForm()->rbIndex->isChecked());
    EXPECT_FALSE(hidden->getPathForm()->rbIndex->isEnabled());
    EXPECT_FALSE(hidden->getPathForm()->rbLength->isEnabled());

    // The same sheet is refreshed after the limit is lifted: a refresh has to enable the buttons
    // again, not just disable them, and must move the check mark from Index to Length.
    withoutImage.state.indexOnly = false;
    withoutImage.state.indexAbscissa = false;
    hidden->updateProperties();
    EXPECT_TRUE(hidden->getPathForm()->rbLength->isChecked());
    EXPECT_TRUE(hidden->getPathForm()->rbIndex->isEnabled());
}

// Refreshing any ESp image form writes nothing back and asks for nothing.
TEST(ESpImageForms, RefreshWritesNothing)
{
    setUpESpTest();
    SamPreviewer sam;
    XpsPreviewer xps;
    MultipointPreviewer path;
    SemPreviewer sem;
    Made<Main::SamImageProperties> samSheet(&sam);
    Made<Main::XPSImageProperties> xpsSheet(&xps);
    Made<Main::PathSpectroscopyProperties> pathSheet(&path);
    Made<Main::SemImageProperties> semSheet(&sem);
    // The states change behind the sheets' backs, so the refresh has to move widgets. Their change
    // signals must not be taken for a user's choice, or the values just read would be written back
    // and processed again.
    for (State* state : {&sam.state, &xps.state, &path.state, &sem.state}) {
        state->calls.clear();
        state->selection = 4;
        state->comboIndex = 1;
        state->countsMode = 1;
    }
    samSheet->updateProperties();
    xpsSheet->updateProperties();
    pathSheet->updateProperties();
    semSheet->updateProperties();
    for (State* state : {&sam.state, &xps.state, &path.state, &sem.state}) {
        EXPECT_TRUE(state->calls.empty());
    }
    EXPECT_EQ(samSheet.updates + xpsSheet.updates + pathSheet.updates + semSheet.updates, 0);
    // These checks prove that the refresh really moved the widgets; without them the empty call
    // lists would also pass if updateProperties() did nothing. Selection 4 belongs to the button
    // named here.
    EXPECT_TRUE(samSheet->getForm()->rbPeakMinusBackgroundDividedByBackground->isChecked());
    EXPECT_EQ(xpsSheet->getXpsForm()->cmbPeakBackgroundSet->currentIndex(), 1);
    EXPECT_TRUE(pathSheet->getPathForm()->rbCountsPerSecond->isChecked());
}
