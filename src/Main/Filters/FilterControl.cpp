/*
 * Connects a set of filter widgets to a descriptor in both directions. Binding a descriptor fills
 * the widgets from it with the control's own signals blocked, and isWriting() takes that block as
 * the sign that widget signals come from the load and not from an edit. Afterwards a click on a
 * check box or a change in a group runs through its slot into writeCriterion(), which updates the
 * descriptor and emits filterChanged. Separately, store events refresh the values the groups
 * offer. Arrays indexed by Criterion tie check boxes, groups and slots together, so their orders
 * must agree.
 */
#include "Main/Filters/FilterControl.h"

#include "Main/Filters/FilterGroups.h"
#include "Main/Filters/MatchModeComboBox.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

namespace Main {

namespace {

struct CriterionCell {
    const char* title;
    // Four boxes to a row: criterion 6 (FillLevel) sits at row 1, column 2, and criterion 12
    // (BrickletType) alone on row 3.
    int row;
    int column;
};

// In the order of the criteria: the title and the check box's place.
const CriterionCell criterionCells[FilterControl::criterionCount] = {
    {"Channels", 0, 0}, {"Experiments", 0, 1},  {"Saved", 0, 2},      {"Run Cycle", 0, 3}, {"Scan Cycle", 1, 0},
    {"Rating", 1, 1},   {"Completeness", 1, 2}, {"Comment", 1, 3},    {"Data Set", 2, 0},  {"Sample", 2, 1},
    {"Users", 2, 2},    {"Parameter", 2, 3},    {"Object Type", 3, 0}};

// What the refresh copies while it holds the store's options lock.
struct OptionsCopy {
    std::set<Base::String> channels;
    std::set<Base::String> experiments;
    std::set<Base::String> users;
    std::set<Base::String> dataSets;
    std::set<Base::String> samples;
    // The two bounds below are used only when this is true.
    bool hasRange = false;
    int64_t from = 0;
    int64_t to = 0;
    Store::ExpParameters elParameters;
    Store::ExpParameters axisParameters;
    std::set<Store::BrickletDescriptor::enBrickletType> types;
};

// Adds each of the source's sets to the target under the same key. Sets already in the target are
// not cleared first, so the refresh passes freshly made objects.
void copyParameters(const Store::ExpParameters& from, Store::ExpParameters& to)
{
    for (const auto& set : from.getParameterSets()) {
        to.addParameterSet(set.first, set.second.get());
    }
}

}  // namespace

FilterControl::FilterControl(QWidget* parent) : QWidget(parent), ExpResultsListenerImpl()
{
    // The widgets must exist first: both calls below dereference the groups without a check.
    buildWidgets();
    // Puts the control into its unbound state: inputs disabled, every box unchecked, every group
    // hidden.
    setFilterDescriptor(nullptr);
    onFilterOptionsChanged();
}

FilterControl::~FilterControl()
{
    m_descriptor = nullptr;
}

// Called once, by the constructor. Widgets and layouts get a Qt parent either directly or by being
// added to one, so the raw pointers kept in the class need no delete.
void FilterControl::buildWidgets()
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("FilterControl"));
    }
    setWindowTitle(QStringLiteral("Filter"));
    setWindowIcon(QIcon(QStringLiteral(":/Images/Filter.png")));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("MainLayout"));

    m_matchModeLayout = new QHBoxLayout();
    m_matchModeLayout->setObjectName(QStringLiteral("MatchModeLayout"));
    m_matchModeLayout->setContentsMargins(4, 4, 4, 4);
    m_matchModeLayout->setSpacing(4);
    m_matchModeLabel1 = new QLabel(QStringLiteral("Include objects that match"), this);
    m_matchModeLabel1->setObjectName(QStringLiteral("LblMatchMode1"));
    m_matchMode = new MatchModeComboBox(this);
    m_matchModeLabel2 = new QLabel(QStringLiteral("of the selected criteria"), this);
    m_matchModeLabel2->setObjectName(QStringLiteral("LblMatchMode2"));
    m_matchModeLayout->addWidget(m_matchModeLabel1);
    m_matchModeLayout->addWidget(m_matchMode);
    m_matchModeLayout->addWidget(m_matchModeLabel2);
    // The expanding spacer takes the spare width, so the labels and the combo box stay together at
    // one end.
    m_matchModeLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // currentIndexChanged also fires when code changes the index, which is why the slot asks
    // isWriting() first.
    connect(m_matchMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &FilterControl::onMatchModeChanged);
    m_mainLayout->addLayout(m_matchModeLayout);

    m_criteria = new QGroupBox(QStringLiteral("Criteria"), this);
    m_criteria->setObjectName(QStringLiteral("GbCriteria"));
    m_criteria->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_criteriaLayout = new QGridLayout(m_criteria);
    m_criteriaLayout->setObjectName(QStringLiteral("GbCriteriaLayout"));
    m_criteriaLayout->setContentsMargins(4, 4, 4, 4);
    m_criteriaLayout->setSpacing(4);
    m_mainLayout->addWidget(m_criteria);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("ScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollContents = new QWidget();
    m_scrollContents->setObjectName(QStringLiteral("ScrollAreaWidgetContents"));
    // The layout is in place before setWidget(), as QScrollArea requires; that call also makes the
    // scroll area the owner of the contents.
    m_scrollLayout = new QVBoxLayout(m_scrollContents);
    m_scrollLayout->setObjectName(QStringLiteral("ScrollAreaLayout"));
    m_scrollArea->setWidget(m_scrollContents);
    m_mainLayout->addWidget(m_scrollArea);

    QWidget* contents = m_scrollContents;
    m_channelGroup = new FilterGroupStringListEntry(QStringLiteral("Channels"), contents, makeChannelNameList());
    m_experimentGroup =
        new FilterGroupStringListEntry(QStringLiteral("Experiments"), contents, makeExperimentNameList());
    m_savedDateTimeGroup = new FilterGroupDateTime(QStringLiteral("Saved"), contents);
    m_runCycleGroup = new FilterGroupInteger(QStringLiteral("Run Cycle"), contents);
    m_scanCycleGroup = new FilterGroupInteger(QStringLiteral("Scan Cycle"), contents);
    m_ratingGroup = new FilterGroupRating(QStringLiteral("Rating"), contents);
    m_fillLevelGroup = new FilterGroupFillLevel(QStringLiteral("Completeness"), contents);
    m_commentGroup = new FilterGroupString(QStringLiteral("Comment"), contents);
    m_dataSetGroup = new FilterGroupStringListEntry(QStringLiteral("Data Set"), contents, QStringList());
    m_sampleGroup = new FilterGroupStringListEntry(QStringLiteral("Sample"), contents, QStringList());
    m_userGroup = new FilterGroupStringListEntry(QStringLiteral("Users"), contents, makeUserNameList());
    m_parameterGroup = new FilterGroupParameter(QStringLiteral("Parameter"), contents);
    m_brickletTypeGroup = new FilterGroupBrickletType(QStringLiteral("Object Type"), contents);
    // Criterion order, as in both slot tables below, because the loop pairs the entries by index.
    // Swapping Rating and FillLevel here alone would make a click on the Completeness box switch
    // the descriptor's Rating criterion.
    FilterGroupBase* const groups[criterionCount] = {
        m_channelGroup, m_experimentGroup, m_savedDateTimeGroup, m_runCycleGroup, m_scanCycleGroup,
        m_ratingGroup,  m_fillLevelGroup,  m_commentGroup,       m_dataSetGroup,  m_sampleGroup,
        m_userGroup,    m_parameterGroup,  m_brickletTypeGroup};
    using CheckSlot = void (FilterControl::*)(bool);
    using ItemsSlot = void (FilterControl::*)();
    static const CheckSlot checkSlots[criterionCount] = {
        &FilterControl::onChkChannelClicked,       &FilterControl::onChkExperimentClicked,
        &FilterControl::onChkSavedDateTimeClicked, &FilterControl::onChkRunCycleClicked,
        &FilterControl::onChkScanCycleClicked,     &FilterControl::onChkRatingClicked,
        &FilterControl::onChkFillLevelClicked,     &FilterControl::onChkCommentClicked,
        &FilterControl::onChkDataSetClicked,       &FilterControl::onChkSampleClicked,
        &FilterControl::onChkUserClicked,          &FilterControl::onChkParameterClicked,
        &FilterControl::onChkBrickletTypeClicked};
    static const ItemsSlot itemsSlots[criterionCount] = {
        &FilterControl::onChannelFilterItemsChanged,       &FilterControl::onExperimentFilterItemsChanged,
        &FilterControl::onSavedDateTimeFilterItemsChanged, &FilterControl::onRunCycleFilterItemsChanged,
        &FilterControl::onScanCycleFilterItemsChanged,     &FilterControl::onRatingFilterItemsChanged,
        &FilterControl::onFillLevelFilterItemsChanged,     &FilterControl::onCommentFilterItemsChanged,
        &FilterControl::onDataSetFilterItemsChanged,       &FilterControl::onSampleFilterItemsChanged,
        &FilterControl::onUserFilterItemsChanged,          &FilterControl::onParameterFilterItemsChanged,
        &FilterControl::onBrickletTypeFilterItemsChanged};
    for (int i = 0; i < criterionCount; ++i) {
        FilterGroupBase* group = groups[i];
        m_groups[i] = group;
        m_scrollLayout->addWidget(group);
        group->hide();
        auto* check = new QCheckBox(group->title(), m_criteria);
        check->setChecked(false);
        m_criteriaLayout->addWidget(check, criterionCells[i].row, criterionCells[i].column, 1, 1);
        m_checks[i] = check;
        // clicked is emitted for a user's click but not for setChecked(), so loadGroups() can set
        // the boxes without running these connections.
        connect(check, &QCheckBox::clicked, group, &QWidget::setVisible);
        connect(check, &QCheckBox::clicked, this, checkSlots[i]);
        // Should a group emit this while it is being loaded, writeCriterion() drops it.
        connect(group, &FilterGroupBase::sig_filterItemsChanged, this, itemsSlots[i]);
    }
    // Measured after the loop, when all thirteen boxes are in the grid; before it, the hint would
    // not account for them.
    m_criteria->setMinimumSize(m_criteria->minimumSizeHint());
    m_criteria->resize(m_criteria->minimumSizeHint());
    m_criteria->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // Queued, so the scrolling happens from the event loop after the click has been handled; the
    // layout can then place a group that has just become visible before its position is used.
    connect(this, &FilterControl::ensureWidgetVisible, this, &FilterControl::onEnsureWidgetVisible,
            Qt::QueuedConnection);
    // Last in the layout: the stretch takes the height left over, so the visible groups stay
    // packed at the top.
    m_scrollLayout->addStretch(1);
    setMinimumSize(minimumSizeHint());
    resize(minimumSizeHint());
}

QCheckBox* FilterControl::getCheckBox(int criterion) const
{
    // Valid criteria are 0 to 12; -1 or 13 gives null instead of reading outside the array.
    return criterion >= 0 && criterion < criterionCount ? m_checks[criterion] : nullptr;
}

FilterGroupBase* FilterControl::getGroup(int criterion) const
{
    return criterion >= 0 && criterion < criterionCount ? m_groups[criterion] : nullptr;
}

void FilterControl::setFilterDescriptor(Store::FilterDescriptor* descriptor)
{
    {
        // Blocks only this control's own signals: the combo box and the groups still reach their
        // slots, where isWriting() then returns false. Without the block, a signal from a
        // half-loaded widget could write the check state left from the previous descriptor into
        // the new one.
        const QSignalBlocker blocker(this);
        m_descriptor = descriptor;
        // Without a descriptor the combo box keeps its last mode and is merely disabled.
        if (descriptor != nullptr) {
            m_matchMode->setMatchMode(descriptor->getMatchMode());
        }
        const bool bound = descriptor != nullptr;
        m_matchModeLabel1->setEnabled(bound);
        m_matchMode->setEnabled(bound);
        m_matchModeLabel2->setEnabled(bound);
        loadGroups();
        m_mainLayout->invalidate();
    }
    // Comes after the blocker's scope has ended; inside it the signal would be swallowed.
    emit filterChanged(descriptor);
}

// Works in two passes: first each group takes its conditions, then boxes and visibility follow the
// active flags. Conditions are loaded for inactive criteria too, so they are already there when
// the user ticks the box.
void FilterControl::loadGroups()
{
    static const std::vector<Store::FilterItemString> noStrings;
    Store::FilterDescriptor* d = m_descriptor;
    m_channelGroup->setFilterItems(d != nullptr ? d->getChannelFilterItems().getItemList() : noStrings);
    m_experimentGroup->setFilterItems(d != nullptr ? d->getExperimentFilterItems().getItemList() : noStrings);
    m_savedDateTimeGroup->setFilterItems(d != nullptr ? d->getSavedDateTimeFilterItems().getItemList()
                                                      : std::vector<Store::FilterItemDateTime>());
    m_runCycleGroup->setFilterItems(d != nullptr ? d->getRunCycleFilterItems().getItemList()
                                                 : std::vector<Store::FilterItemInt32>());
    m_scanCycleGroup->setFilterItems(d != nullptr ? d->getScanCycleFilterItems().getItemList()
                                                  : std::vector<Store::FilterItemInt32>());
    m_ratingGroup->setFilterItems(d != nullptr ? d->getRatingFilterItems().getItemList()
                                               : std::vector<Store::FilterItemRating>());
    // The fill level is a single item instead of a list, hence setFilterItem() and a
    // default-constructed item when nothing is bound.
    m_fillLevelGroup->setFilterItem(d != nullptr ? d->getFillLevelFilterItems().getItemList()
                                                 : Store::FilterItemFillLevel());
    m_commentGroup->setFilterItems(d != nullptr ? d->getCommentFilterItems().getItemList() : noStrings);
    m_dataSetGroup->setFilterItems(d != nullptr ? d->getDataSetFilterItems().getItemList() : noStrings);
    m_sampleGroup->setFilterItems(d != nullptr ? d->getSampleFilterItems().getItemList() : noStrings);
    m_userGroup->setFilterItems(d != nullptr ? d->getUserFilterItems().getItemList() : noStrings);
    m_parameterGroup->setFilterItems(d != nullptr ? d->getParameterFilterItems().getItemList()
                                                  : std::vector<Store::FilterItemParameter>());
    m_brickletTypeGroup->setFilterItems(d != nullptr ? d->getBrickletTypeFilterItems().getItemList()
                                                     : std::vector<Store::FilterItemEnum>());
    // Stays null for every criterion while nothing is bound, which the last loop reads as
    // unchecked.
    const Store::FilterItemsBase* lists[criterionCount] = {};
    if (d != nullptr) {
        // Same order as Criterion. The addresses are those of the descriptor's lists, so the
        // copied pointers remain usable after this local array is gone.
        const Store::FilterItemsBase* bound[criterionCount] = {
            &d->getChannelFilterItems(),     &d->getExperimentFilterItems(), &d->getSavedDateTimeFilterItems(),
            &d->getRunCycleFilterItems(),    &d->getScanCycleFilterItems(),  &d->getRatingFilterItems(),
            &d->getFillLevelFilterItems(),   &d->getCommentFilterItems(),    &d->getDataSetFilterItems(),
            &d->getSampleFilterItems(),      &d->getUserFilterItems(),       &d->getParameterFilterItems(),
            &d->getBrickletTypeFilterItems()};
        std::copy(std::begin(bound), std::end(bound), std::begin(lists));
    }
    for (int i = 0; i < criterionCount; ++i) {
        const bool checked = lists[i] != nullptr && lists[i]->isActive();
        // setChecked() does not emit clicked, so the group's visibility has to be set here as
        // well.
        m_checks[i]->setChecked(checked);
        m_checks[i]->setEnabled(d != nullptr);
        m_groups[i]->setVisible(checked);
    }
}

bool FilterControl::isWriting() const
{
    // The blocked state doubles as the loading flag; blocking the control's signals from outside
    // therefore also stops edits from reaching the descriptor.
    return !signalsBlocked() && m_descriptor != nullptr;
}

// Shared end of the check box slots and the group slots. It rewrites both the active flag and the
// whole list, so it makes no difference which of the two has changed.
void FilterControl::writeCriterion(Criterion criterion)
{
    if (!isWriting()) {
        return;
    }
    Store::FilterDescriptor& d = *m_descriptor;
    // Read from the box instead of being passed in: on a click the box already has its new state
    // when clicked is emitted.
    const bool active = m_checks[criterion]->checkState() == Qt::Checked;
    switch (criterion) {
    case Channel:
        d.getChannelFilterItems().setActive(active);
        // The list is written even when the criterion is inactive, here and in the other cases:
        // unticking keeps the conditions in the descriptor, and ticking again puts them back into
        // effect.
        d.getChannelFilterItems().setItemList(m_channelGroup->getFilterItems());
        break;
    case Experiment:
        d.getExperimentFilterItems().setActive(active);
        d.getExperimentFilterItems().setItemList(m_experimentGroup->getFilterItems());
        break;
    case SavedDateTime:
        d.getSavedDateTimeFilterItems().setActive(active);
        d.getSavedDateTimeFilterItems().setItemList(m_savedDateTimeGroup->getFilterItems());
        break;
    case RunCycle:
        d.getRunCycleFilterItems().setActive(active);
        d.getRunCycleFilterItems().setItemList(m_runCycleGroup->getFilterItems());
        break;
    case ScanCycle:
        d.getScanCycleFilterItems().setActive(active);
        d.getScanCycleFilterItems().setItemList(m_scanCycleGroup->getFilterItems());
        break;
    case Rating:
        d.getRatingFilterItems().setActive(active);
        d.getRatingFilterItems().setItemList(m_ratingGroup->getFilterItems());
        break;
    case FillLevel:
        d.getFillLevelFilterItems().setActive(active);
        d.getFillLevelFilterItems().setItemList(m_fillLevelGroup->getFilterItem());
        break;
    case Comment:
        d.getCommentFilterItems().setActive(active);
        d.getCommentFilterItems().setItemList(m_commentGroup->getFilterItems());
        break;
    case DataSet:
        d.getDataSetFilterItems().setActive(active);
        d.getDataSetFilterItems().setItemList(m_dataSetGroup->getFilterItems());
        break;
    case Sample:
        d.getSampleFilterItems().setActive(active);
        d.getSampleFilterItems().setItemList(m_sampleGroup->getFilterItems());
        break;
    case User:
        d.getUserFilterItems().setActive(active);
        d.getUserFilterItems().setItemList(m_userGroup->getFilterItems());
        break;
    case Parameter:
        d.getParameterFilterItems().setActive(active);
        d.getParameterFilterItems().setItemList(m_parameterGroup->getFilterItems());
        break;
    case BrickletType:
        d.getBrickletTypeFilterItems().setActive(active);
        d.getBrickletTypeFilterItems().setItemList(m_brickletTypeGroup->getFilterItems());
        break;
    }
    // Sent once, after flag and list are both written, so a receiver does not see one without the
    // other.
    emit filterChanged(m_descriptor);
}

// Unticking Rating (5), for example, hides group 5, scrolls nothing and writes the Rating list
// with active false and the group's conditions kept. The visibility follows the box even when
// isWriting() is false.
void FilterControl::checkClicked(Criterion criterion, bool checked)
{
    m_groups[criterion]->setVisible(checked);
    if (checked) {
        emit ensureWidgetVisible(m_groups[criterion]);
    }
    writeCriterion(criterion);
}

// The match mode belongs to the descriptor as a whole and has no Criterion value, so this slot
// carries its own guard and signal instead of using writeCriterion().
void FilterControl::onMatchModeChanged()
{
    if (!isWriting()) {
        return;
    }
    m_descriptor->setMatchMode(static_cast<Store::FilterDescriptor::enMatchMode>(m_matchMode->getMatchMode()));
    emit filterChanged(m_descriptor);
}

// This slot and the twelve after it only name the criterion. A change in a group thus writes the
// check box's state along with the conditions, and the test for a load in progress is left to
// writeCriterion().
void FilterControl::onChannelFilterItemsChanged()
{
    writeCriterion(Channel);
}
void FilterControl::onExperimentFilterItemsChanged()
{
    writeCriterion(Experiment);
}
void FilterControl::onUserFilterItemsChanged()
{
    writeCriterion(User);
}
void FilterControl::onSavedDateTimeFilterItemsChanged()
{
    writeCriterion(SavedDateTime);
}
void FilterControl::onRunCycleFilterItemsChanged()
{
    writeCriterion(RunCycle);
}
void FilterControl::onScanCycleFilterItemsChanged()
{
    writeCriterion(ScanCycle);
}
void FilterControl::onRatingFilterItemsChanged()
{
    writeCriterion(Rating);
}
void FilterControl::onFillLevelFilterItemsChanged()
{
    writeCriterion(FillLevel);
}
void FilterControl::onCommentFilterItemsChanged()
{
    writeCriterion(Comment);
}
void FilterControl::onDataSetFilterItemsChanged()
{
    writeCriterion(DataSet);
}
void FilterControl::onSampleFilterItemsChanged()
{
    writeCriterion(Sample);
}
void FilterControl::onParameterFilterItemsChanged()
{
    writeCriterion(Parameter);
}
void FilterControl::onBrickletTypeFilterItemsChanged()
{
    writeCriterion(BrickletType);
}

// The click slots fix the criterion and pass on the new state. Ticking Channels, for example,
// calls checkClicked(Channel, true), which shows the group, asks for it to be scrolled into view
// and writes the list.
void FilterControl::onChkChannelClicked(bool checked)
{
    checkClicked(Channel, checked);
}
void FilterControl::onChkExperimentClicked(bool checked)
{
    checkClicked(Experiment, checked);
}
void FilterControl::onChkUserClicked(bool checked)
{
    checkClicked(User, checked);
}
void FilterControl::onChkSavedDateTimeClicked(bool checked)
{
    checkClicked(SavedDateTime, checked);
}
void FilterControl::onChkRunCycleClicked(bool checked)
{
    checkClicked(RunCycle, checked);
}
void FilterControl::onChkScanCycleClicked(bool checked)
{
    checkClicked(ScanCycle, checked);
}
void FilterControl::onChkRatingClicked(bool checked)
{
    checkClicked(Rating, checked);
}
void FilterControl::onChkFillLevelClicked(bool checked)
{
    checkClicked(FillLevel, checked);
}
void FilterControl::onChkCommentClicked(bool checked)
{
    checkClicked(Comment, checked);
}
void FilterControl::onChkDataSetClicked(bool checked)
{
    checkClicked(DataSet, checked);
}
void FilterControl::onChkSampleClicked(bool checked)
{
    checkClicked(Sample, checked);
}
void FilterControl::onChkParameterClicked(bool checked)
{
    checkClicked(Parameter, checked);
}
void FilterControl::onChkBrickletTypeClicked(bool checked)
{
    checkClicked(BrickletType, checked);
}

// Runs later than the click that asked for it, through the queued connection. The two tens are the
// margins in pixels kept around the group.
void FilterControl::onEnsureWidgetVisible(QWidget* pWidget)
{
    m_scrollArea->ensureWidgetVisible(pWidget, 10, 10);
}

void FilterControl::expResultsChanged(const Store::ExpResultsEvent& event)
{
    // If three options events are waiting and the store is already at revision 7, the first
    // refresh records 7 and the other two find it equal and return. The test is for equality, so a
    // differing revision leads to a refresh.
    if (event.getHint() == Store::ExpResultsEvent::FilterOptionsChanged &&
        Store::LoadManager::getInstance().getExperimentResults().getFilterOptionsRevision() == m_shownOptionsRevision) {
        return;
    }
    // Events with another hint skip the revision test and go to the base class unchanged.
    ExpResultsListenerImpl::expResultsChanged(event);
}

void FilterControl::onFilterOptionsChanged()
{
    // Copied under the options lock, handed on after it: what the groups do with the options may
    // reach code that takes the store's registry lock, which must never wait behind this one.
    auto options = std::make_unique<OptionsCopy>();
    Store::ExpResultManager& manager = Store::LoadManager::getInstance().getExperimentResults();
    manager.lockFilterOptions();
    options->channels = manager.getChannelFilterOptions();
    options->experiments = manager.getExperimentFilterOptions();
    options->users = manager.getUserFilterOptions();
    options->dataSets = manager.getDataSetFilterOptions();
    options->samples = manager.getSampleFilterOptions();
    options->hasRange = manager.getSavedRange(options->from, options->to);
    copyParameters(manager.getExpElParameterFilterOptions(), options->elParameters);
    copyParameters(manager.getAxisParameterFilterOptions(), options->axisParameters);
    options->types = manager.getBrickletTypeFilterOptions();
    // Read under the same lock as the options, so the number belongs to exactly this copy. Taken
    // after the unlock it could already count a newer change, and expResultsChanged() would then
    // skip the refresh that change needs.
    m_shownOptionsRevision = manager.getFilterOptionsRevision();
    manager.unlockFilterOptions();

    // From here on only the local copy is used. A change in the store during these calls does not
    // mix into this refresh; the event for it finds a differing revision and starts another.
    m_channelGroup->setFilterOptions(options->channels);
    m_experimentGroup->setFilterOptions(options->experiments);
    m_userGroup->setFilterOptions(options->users);
    m_dataSetGroup->setFilterOptions(options->dataSets);
    m_sampleGroup->setFilterOptions(options->samples);
    // Without a range this refresh leaves the date group's range as it was.
    if (options->hasRange) {
        m_savedDateTimeGroup->setDateTimeRange(options->from, options->to);
    }
    m_parameterGroup->setFilterOptions(options->elParameters, options->axisParameters);
    m_brickletTypeGroup->setFilterOptions(options->types);
}

}  // namespace Main
