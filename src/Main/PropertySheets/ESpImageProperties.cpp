/*
 * Shows and edits how electron-spectroscopy images and curves along a path are computed and
 * displayed. SamImageProperties holds the shared logic for choosing a peak/background set and one
 * of six calculation methods; the XPS and path sheets derive from it, bring their own form and
 * describe it in a SetControls. Choices go through the slots into the previewer's interfaces and
 * end with sig_update, while updateProperties brings the previewer's state back into the controls
 * with their signals blocked. SemImageProperties stands apart, with neither sets nor methods. In
 * each sheet setupForm has to run first, because it creates the widgets.
 */
#include "Main/PropertySheets/ESpImageProperties.h"

#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/MiniDisplay.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/PropertySheets/SheetControls.h"

#include "ui_PathSpectroscopyProperties.h"
#include "ui_SamImageProperties.h"
#include "ui_SemImageProperties.h"
#include "ui_XPSImageProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVariant>

#include <vector>

namespace Main {

using SheetControls::interfaceOf;

namespace {

// The path form's designed height without the mini-display group.
constexpr int pathFormHeightWithoutImage = 325;

// QMap iterates in key order and the keys run from 0 to 5 without a gap, so a button's place in
// the list equals its method number. checkOnly, which is given an index, relies on this.
QList<QAbstractButton*> calculationMethodButtonList(const QMap<int, QRadioButton*>& buttons)
{
    QList<QAbstractButton*> list;
    for (QRadioButton* button : buttons) {
        list.append(button);
    }
    return list;
}

}  // namespace

SamImageProperties::SamImageProperties(QWidget* parent)
    : ImageProperties(parent), form(std::make_unique<Ui::SamImageProperties>())
{
}

SamImageProperties::~SamImageProperties() = default;

QWidget* SamImageProperties::getHeaderWidget()
{
    return form->title;
}

// The keys are the method numbers used throughout: by the slots, by enableCalculationMethods and
// adjustSelection, and by the image selection stored in the previewer. Renumbering one place means
// renumbering them all.
QMap<int, QRadioButton*> SamImageProperties::getCalculationMethodButtons()
{
    return {{0, form->rbPeak},
            {1, form->rbBackground1},
            {2, form->rbBackground2},
            {3, form->rbPeakMinusBackground},
            {4, form->rbPeakMinusBackgroundDividedByBackground},
            {5, form->rbPeakMinusBackgroundDividedByPeakPlusBackground}};
}

// Cuts a set list entry at its first colon: "3: Name" gives "3", and an entry without a colon is
// returned whole. An empty entry gives an empty text, which callers turn into 0, a number no set
// has.
QString SamImageProperties::getPBSetNumber(const QString& entry)
{
    const int colon = entry.indexOf(QLatin1Char(':'));
    return colon < 0 ? entry : entry.left(colon);
}

void SamImageProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    setupColourSettings(form.get(), QStringLiteral("Reset all colour settings"));
    controls.combo = form->cmbPeakBackgroundSet;
    controls.operationPositions = form->chkOperationPositions;
    controls.kind = PreviewerKind::ESpDemImage;
    connectSetControls(controls);
    // textActivated is sent only when the user picks an entry, not when refreshSetControls refills
    // the list. It also comes when the current entry is picked again, so that runs the selection
    // once more.
    connect(form->cmbPeakBackgroundSet, &QComboBox::textActivated, this, &SamImageProperties::slot_pbSetSelected);
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkOperationPositions, &QCheckBox::toggled, this, &SamImageProperties::slot_operationPositionsChecked);
    createAnimation(isExpanded());
}

// Wires the method buttons and remembers the controls for the shared methods. It needs the
// widgets, so it comes after setupUi. The derived sheets never run SamImageProperties::setupForm,
// which leaves this class's own form without widgets there; shared code must therefore go through
// controls and getCalculationMethodButtons(), not through form.
void SamImageProperties::connectSetControls(const SetControls& given)
{
    controls = given;
    using Slot = void (SamImageProperties::*)(bool);
    // The position in this array is the method number and has to match the keys of the button map,
    // or a button would select another method's image.
    const Slot methodSlots[] = {&SamImageProperties::slot_peakSelected,
                          &SamImageProperties::slot_background1Selected,
                          &SamImageProperties::slot_background2Selected,
                          &SamImageProperties::slot_peakMinusBackgroundSelected,
                          &SamImageProperties::slot_peakMinusBackgroundDividedByBackgroundSelected,
                          &SamImageProperties::slot_peakMinusBackgroundDividedByPeakPlusBackgroundSelected};
    const QMap<int, QRadioButton*> buttons = getCalculationMethodButtons();
    for (int method = 0; method < 6; ++method) {
        connect(buttons.value(method), &QRadioButton::toggled, this, methodSlots[method]);
    }
}

void SamImageProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    // Without the image interface the set and position controls stay as they are; captions,
    // colours and overlays are refreshed in any case.
    if (interfaceOf<PreviewESpImageProperties>(this) != nullptr) {
        refreshOperationPositions();
        refreshSetControls();
    }
    refreshColourSettings(form.get());
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
}

void SamImageProperties::refreshOperationPositions()
{
    auto* image = interfaceOf<PreviewESpImageProperties>(this);
    if (image == nullptr || controls.operationPositions == nullptr) {
        return;
    }
    // setChecked would otherwise send toggled, and the slot would write the value straight back
    // and announce an update.
    const QSignalBlocker blocker(controls.operationPositions);
    controls.operationPositions->setEnabled(image->isOperationPositionsAvailable());
    controls.operationPositions->setChecked(image->isOperationPositionsShown());
}

// Rebuilds the set list and the method buttons from the previewer. The order matters: the list is
// filled, then the current entry is set, then its text decides which methods are enabled, and
// finally the stored method is checked.
void SamImageProperties::refreshSetControls()
{
    auto* image = interfaceOf<PreviewESpImageProperties>(this);
    if (image == nullptr) {
        return;
    }
    const QMap<int, QRadioButton*> buttons = getCalculationMethodButtons();
    // The blockers last until the method returns. Without them, checking a button here would run
    // selectMethod and select the image again although the user changed nothing.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QRadioButton* button : buttons) {
        blockers.push_back(std::make_unique<QSignalBlocker>(button));
    }
    const QSignalBlocker comboBlocker(controls.combo);
    if (auto* holder = interfaceOf<PreviewESpImagePropertiesHolder>(this)) {
        // The names are read anew on each refresh, which loses the current entry; it is set again
        // from the stored index below.
        controls.combo->clear();
        const QStringList names = holder->getPBSetNames();
        for (const QString& name : names) {
            controls.combo->addItem(name, QVariant());
        }
        if (controls.comboNeedsSets) {
            // With comboNeedsSets the list is usable only if there is a choice: none or one name
            // disables it, two or more enable it.
            controls.combo->setEnabled(names.size() > 1);
        }
    } else if (controls.comboNeedsSets) {
        controls.combo->setEnabled(false);
    }
    // An index of -1 leaves no current entry. The text is then empty, the number becomes 0 and no
    // set is found, so all methods are disabled if there is a holder.
    controls.combo->setCurrentIndex(image->getPBSetComboIndex());
    enableCalculationMethods(getPBSetNumber(controls.combo->currentText()).toInt());
    SheetControls::checkOnly(calculationMethodButtonList(buttons), image->getImageSelection());
}

// Enables the methods that the regions of the set allow, with 0 for the peak and 1 and 2 for the
// backgrounds. A set {0, 1} enables all methods but Background 2; {0, 1, 2} enables all six; {0}
// alone enables none. An unknown set number gives an empty list and disables everything.
void SamImageProperties::enableCalculationMethods(int setNumber)
{
    auto* holder = interfaceOf<PreviewESpImagePropertiesHolder>(this);
    if (holder == nullptr) {
        return;
    }
    const QList<int> regions = holder->getPBSet(setNumber);
    const bool several = regions.size() > 1;
    const bool strict = controls.stricterRules;
    const bool peak = regions.contains(0) && several;
    // Under the stricter rules a background needs a second region beside it: {1} alone passes only
    // without them.
    const bool background1 = regions.contains(1) && (!strict || several);
    const bool background2 = regions.contains(1) && regions.contains(2) && (!strict || several);
    const QMap<int, QRadioButton*> buttons = getCalculationMethodButtons();
    buttons.value(0)->setEnabled(peak);
    buttons.value(1)->setEnabled(background1);
    buttons.value(2)->setEnabled(background2);
    // Methods 3 to 5 all calculate with background 1 and share its condition.
    for (int method = 3; method < 6; ++method) {
        buttons.value(method)->setEnabled(background1);
    }
}

// Returns the method to use with the new set: the checked one if the set has the regions for it,
// otherwise 0, the peak. With Background 2 checked, a set {0, 1} lacks region 2, so the peak
// button is checked and 0 is stored and returned; with method 3 checked, the same set keeps 3.
int SamImageProperties::adjustSelection(int setNumber, const QMap<int, QRadioButton*>& buttons)
{
    auto* holder = interfaceOf<PreviewESpImagePropertiesHolder>(this);
    if (holder == nullptr) {
        return 0;
    }
    int checked = -1;
    // Stops at the first checked button; checked stays -1 if there is none.
    for (int method = 0; method < 6 && checked < 0; ++method) {
        if (buttons.value(method) != nullptr && buttons.value(method)->isChecked()) {
            checked = method;
        }
    }
    // Regions each method needs: Background 2 needs background 2, the others background 1.
    QList<int> required{0};
    // Peak asks for background 1 as well, which cannot change the returned method, since falling
    // back gives 0 too.
    if (checked >= 0) {
        required.append(checked == 2 ? 2 : 1);
    }
    const QList<int> regions = holder->getPBSet(setNumber);
    bool lacking = false;
    for (int region : required) {
        lacking = lacking || !regions.contains(region);
    }
    // A set without regions, such as an unknown number, is no reason to change the method, so the
    // user's choice stays. Without a checked button the answer is 0.
    if (!lacking || regions.isEmpty()) {
        return checked < 0 ? 0 : checked;
    }
    // Quietly: the image is reprocessed once afterwards, with the new set.
    SheetControls::checkOnly(calculationMethodButtonList(buttons), 0);
    holder->setImageSelection(0);
    return 0;
}

// Takes over the set the user picked. The methods are settled first, so that the set is selected
// with a method it supports; then the choice is stored in the holder, and only then is the set
// selected and the update sent.
void SamImageProperties::selectPBSet(const QString& entry)
{
    auto* holder = interfaceOf<PreviewESpImagePropertiesHolder>(this);
    if (holder == nullptr) {
        emit sig_update(getPreviewer());
        return;
    }
    const QString numberText = getPBSetNumber(entry);
    // toInt gives 0 for a text that is not a number, and no set has that number.
    const int number = numberText.toInt();
    enableCalculationMethods(number);
    if (isPreviewerKind(getPreviewer(), controls.kind)) {
        const int method = adjustSelection(number, getCalculationMethodButtons());
        if (auto* sam = interfaceOf<PreviewSamImagePropertiesInterface>(this)) {
            sam->setProcessorImageSelection(method);
        }
    }
    // refreshSetControls restores the list from the combo index, while the name keeps the number
    // as text, which reprocessStored later turns back into an index.
    holder->setPBSetComboIndex(controls.combo->currentIndex());
    holder->setPBSetName(numberText);
    // The stricter sheet reads only the first word: "2 Name" gives "2".
    const QString indexText = controls.stricterRules ? numberText.section(QLatin1Char(' '), 0, 0) : numberText;
    // Sets are numbered from 1 in the list but indexed from 0: "3" becomes index 2, and a text
    // that is not a number becomes -1.
    holder->setPBSetIndex(indexText.toInt() - 1);
    holder->selectPBSet(holder->getPBSetIndex());
    // Curves along a path also keep the set index with their axes, and their scale has to follow
    // the new set before the update goes out.
    if (controls.stricterRules) {
        if (auto* axes = interfaceOf<PreviewESpCurveAxesProperties>(this)) {
            axes->setPBSetIndex(holder->getPBSetIndex());
        }
        if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
            scale->refreshScale();
        }
    }
    emit sig_update(getPreviewer());
}

// Shared by the six method slots. Only the button going on selects an image, but the button going
// off sends an update too, so one switch announces two.
void SamImageProperties::selectMethod(bool on, int method)
{
    if (on) {
        if (auto* holder = interfaceOf<PreviewESpImagePropertiesHolder>(this)) {
            // Stored first, so that the sheet's next refresh checks the same button, and then the
            // image itself is selected.
            holder->setImageSelection(method);
            holder->selectImage(method);
        }
        if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
            scale->refreshScale();
        }
    }
    emit sig_update(getPreviewer());
}

void SamImageProperties::slot_operationPositionsChecked(bool shown)
{
    if (auto* image = interfaceOf<PreviewESpImageProperties>(this)) {
        image->setOperationPositionsShown(shown);
    }
    emit sig_update(getPreviewer());
}

void SamImageProperties::slot_peakSelected(bool on)
{
    selectMethod(on, 0);
}

void SamImageProperties::slot_background1Selected(bool on)
{
    selectMethod(on, 1);
}

void SamImageProperties::slot_background2Selected(bool on)
{
    selectMethod(on, 2);
}

void SamImageProperties::slot_peakMinusBackgroundSelected(bool on)
{
    selectMethod(on, 3);
}

void SamImageProperties::slot_peakMinusBackgroundDividedByBackgroundSelected(bool on)
{
    selectMethod(on, 4);
}

void SamImageProperties::slot_peakMinusBackgroundDividedByPeakPlusBackgroundSelected(bool on)
{
    selectMethod(on, 5);
}

void SamImageProperties::slot_pbSetSelected(const QString& entry)
{
    selectPBSet(entry);
}

// Raw DEM images.

XPSImageProperties::XPSImageProperties(QWidget* parent)
    : SamImageProperties(parent), form(std::make_unique<Ui::XPSImageProperties>())
{
}

XPSImageProperties::~XPSImageProperties() = default;

QWidget* XPSImageProperties::getHeaderWidget()
{
    return form->title;
}

// Same method numbers as in the base, with the buttons of this form.
QMap<int, QRadioButton*> XPSImageProperties::getCalculationMethodButtons()
{
    return {{0, form->rbPeak},
            {1, form->rbBackground1},
            {2, form->rbBackground2},
            {3, form->rbPeakMinusBackground},
            {4, form->rbPeakMinusBackgroundDividedByBackground},
            {5, form->rbPeakMinusBackgroundDividedByPeakPlusBackground}};
}

// Does not call the base's setupForm, which would put the other form into the same sheet. It
// repeats the steps with its own widgets and hands them to the shared code through SetControls.
void XPSImageProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    setupColourSettings(form.get(), QStringLiteral("Reset all colour settings"));
    SetControls given;
    given.combo = form->cmbPeakBackgroundSet;
    given.operationPositions = form->chkOperationPositions;
    // The set list is disabled here when there is nothing to choose from, or when the previewer
    // has no holder.
    given.comboNeedsSets = true;
    given.kind = PreviewerKind::ESpRawDemImage;
    connectSetControls(given);
    connect(form->cmbPeakBackgroundSet, &QComboBox::textActivated, this, &XPSImageProperties::slot_pbSetSelected);
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    // The base slot serves this check box too, since it touches only the previewer and no widget.
    connect(form->chkOperationPositions, &QCheckBox::toggled, this, &SamImageProperties::slot_operationPositionsChecked);
    createAnimation(isExpanded());
}

void XPSImageProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    if (interfaceOf<PreviewESpImageProperties>(this) != nullptr) {
        refreshOperationPositions();
        refreshSetControls();
    }
    refreshColourSettings(form.get());
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
}

void XPSImageProperties::slot_pbSetSelected(const QString& entry)
{
    selectPBSet(entry);
}

// Curves along a path.

PathSpectroscopyProperties::PathSpectroscopyProperties(QWidget* parent)
    : SamImageProperties(parent), form(std::make_unique<Ui::PathSpectroscopyProperties>())
{
}

PathSpectroscopyProperties::~PathSpectroscopyProperties() = default;

QWidget* PathSpectroscopyProperties::getHeaderWidget()
{
    return form->title;
}

QMap<int, QRadioButton*> PathSpectroscopyProperties::getCalculationMethodButtons()
{
    return {{0, form->rbPeak},
            {1, form->rbBackground1},
            {2, form->rbBackground2},
            {3, form->rbPeakMinusBackground},
            {4, form->rbPeakMinusBackgroundDividedByBackground},
            {5, form->rbPeakMinusBackgroundDividedByPeakPlusBackground}};
}

// Chooses its layout from the previewer, which therefore has to be set before. The mini display
// appears only for a multipoint previewer that has a corresponding image.
void PathSpectroscopyProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    const auto* curve = interfaceOf<PreviewESpCurveProperties>(this);
    if (isPreviewerKind(getPreviewer(), PreviewerKind::ESpDemMultipoint) && curve != nullptr &&
        curve->hasCorrespondingImage()) {
        defaultMiniDisplayPixmap = form->miniDisplay->pixmap(Qt::ReturnByValue);
        connect(form->miniDisplay, &MiniDisplay::sig_mouseDoubleClicked, this,
                &PathSpectroscopyProperties::onMiniDisplayDoubleClicked);
        setMiniDisplayShown(true);
    } else {
        form->gbCorresponding->hide();
        resize(width(), pathFormHeightWithoutImage);
        // The limit set above is that of the full form; it is lowered too, or the sheet could
        // still grow into the space of the hidden group.
        setMaximumHeight(pathFormHeightWithoutImage);
    }
    SetControls given;
    given.combo = form->cmbPeakBackgroundSet;
    // Turns on the narrower enabling rules and, when a set is picked, the first-word reading of
    // its number and the update of axes and scale.
    given.stricterRules = true;
    given.kind = PreviewerKind::ESpDemMultipoint;
    connectSetControls(given);
    connect(form->cmbPeakBackgroundSet, &QComboBox::textActivated, this,
            &PathSpectroscopyProperties::slot_pbSetSelected);
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->rbCounts, &QRadioButton::toggled, this, &PathSpectroscopyProperties::slot_countsSelected);
    connect(form->rbCountsPerSecond, &QRadioButton::toggled, this, &PathSpectroscopyProperties::slot_countsPerSecSelected);
    connect(form->rbIndex, &QRadioButton::toggled, this, &PathSpectroscopyProperties::slot_indexToggled);
    connect(form->rbLength, &QRadioButton::toggled, this, &PathSpectroscopyProperties::slot_lengthToggled);
    createAnimation(isExpanded());
}

void PathSpectroscopyProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    if (isMiniDisplayShown()) {
        SheetControls::refreshMiniDisplay(this, form->miniDisplay, form->lblDoubleClick, defaultMiniDisplayPixmap);
    }
    // Needs no test here, as it returns by itself if the previewer lacks the image interface.
    refreshSetControls();
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    if (auto* axes = interfaceOf<PreviewESpCurveAxesProperties>(this)) {
        SheetControls::checkOnly({form->rbCounts, form->rbCountsPerSecond}, axes->getCountsMode());
    }
    if (auto* path = interfaceOf<PreviewPathSpectroscopyProperties>(this)) {
        // Data that knows only the index shows it as checked and locks both buttons. The else
        // branch has to enable them again, because the same sheet may have been locked by an
        // earlier refresh.
        if (path->isIndexOnly()) {
            SheetControls::checkOnly({form->rbIndex, form->rbLength}, 0);
            form->rbIndex->setEnabled(false);
            form->rbLength->setEnabled(false);
        } else {
            form->rbIndex->setEnabled(true);
            form->rbLength->setEnabled(true);
            SheetControls::checkOnly({form->rbIndex, form->rbLength}, path->isIndexAbscissa() ? 0 : 1);
        }
    }
}

// Runs the calculation again with the stored set and method after an axis setting has changed. The
// set comes from the name that selectPBSet stored: "2" gives index 1.
void PathSpectroscopyProperties::reprocessStored()
{
    if (auto* holder = interfaceOf<PreviewESpImagePropertiesHolder>(this)) {
        holder->reprocess(holder->getPBSetName().toInt() - 1, holder->getImageSelection());
    }
}

// The order matters: the previewer gets the new abscissa, the scale is refreshed for it, the
// curves are reprocessed, and only then is the update announced.
void PathSpectroscopyProperties::setIndexAbscissa(bool index)
{
    if (auto* path = interfaceOf<PreviewPathSpectroscopyProperties>(this)) {
        path->setIndexAbscissa(index);
    }
    if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
        scale->refreshScale();
    }
    reprocessStored();
    emit sig_update(getPreviewer());
}

void PathSpectroscopyProperties::slot_indexToggled(bool index)
{
    setIndexAbscissa(index);
}

// Negated so that both buttons of a switch agree: going from index to length sends false to
// slot_indexToggled and true to this slot, and both set the index abscissa to false.
void PathSpectroscopyProperties::slot_lengthToggled(bool length)
{
    setIndexAbscissa(!length);
}

// Unlike the abscissa, this ignores the button going off, so a switch reprocesses the curves once.
void PathSpectroscopyProperties::selectCountsMode(bool on, int mode)
{
    if (!on) {
        return;
    }
    if (auto* axes = interfaceOf<PreviewESpCurveAxesProperties>(this)) {
        axes->setCountsMode(mode);
    }
    if (auto* scale = interfaceOf<ScaleRefresh>(this)) {
        scale->refreshScale();
    }
    reprocessStored();
    emit sig_update(getPreviewer());
}

void PathSpectroscopyProperties::slot_countsSelected(bool on)
{
    selectCountsMode(on, 0);
}

void PathSpectroscopyProperties::slot_countsPerSecSelected(bool on)
{
    selectCountsMode(on, 1);
}

void PathSpectroscopyProperties::slot_pbSetSelected(const QString& entry)
{
    selectPBSet(entry);
}

// Opens the linked previewer in a slot of its own. Another kind of previewer, or one without a
// link, makes the double click do nothing.
void PathSpectroscopyProperties::onMiniDisplayDoubleClicked()
{
    if (!isPreviewerKind(getPreviewer(), PreviewerKind::ESpDemMultipoint)) {
        return;
    }
    if (auto* linked = interfaceOf<PreviewLinkedProperties>(this)) {
        if (Previewer* other = linked->getLinkedPreviewer()) {
            emit sig_insertSlot(other);
        }
    }
}

// Images of a single measurement.

SemImageProperties::SemImageProperties(QWidget* parent)
    : ImageProperties(parent), form(std::make_unique<Ui::SemImageProperties>())
{
}

SemImageProperties::~SemImageProperties() = default;

QWidget* SemImageProperties::getHeaderWidget()
{
    return form->title;
}

void SemImageProperties::setupForm()
{
    form->setupUi(this);
    setMaximumSize(size());
    setupColourSettings(form.get(), QStringLiteral("Reset all colour settings"));
    SheetControls::connectOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
    connect(form->chkOperationPositions, &QCheckBox::toggled, this, &SemImageProperties::slot_operationPositionsChecked);
    createAnimation(isExpanded());
}

void SemImageProperties::updateProperties()
{
    SheetControls::refreshCaptions(this, form->channelName, form->runScanCycle);
    // Here the colour settings depend on the image interface as well, not only the positions.
    if (auto* image = interfaceOf<PreviewESpImageProperties>(this)) {
        {
            // The inner block ends the blocking before the colour settings are refreshed; within
            // it, setChecked cannot call the slot and write the value back.
            const QSignalBlocker blocker(form->chkOperationPositions);
            form->chkOperationPositions->setEnabled(image->isOperationPositionsAvailable());
            form->chkOperationPositions->setChecked(image->isOperationPositionsShown());
        }
        refreshColourSettings(form.get());
    }
    SheetControls::refreshOverlays(this, form->chkRunScanCycle, form->chkChannelName, form->chkAxes);
}

// The update is announced even if the previewer could not take the setting.
void SemImageProperties::slot_operationPositionsChecked(bool shown)
{
    if (auto* image = interfaceOf<PreviewESpImageProperties>(this)) {
        image->setOperationPositionsShown(shown);
    }
    emit sig_update(getPreviewer());
}

}  // namespace Main
