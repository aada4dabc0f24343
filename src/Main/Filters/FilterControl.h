#ifndef MAIN_FILTERS_FILTERCONTROL_H
#define MAIN_FILTERS_FILTERCONTROL_H

#include "Main/Bridge/ExpResultsListener.h"
#include "Main/Filters/FilterDescriptorMetaType.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace Store {
class FilterDescriptor;
}  // namespace Store

namespace Main {

class FilterGroupBase;
class FilterGroupBrickletType;
class FilterGroupDateTime;
class FilterGroupFillLevel;
class FilterGroupInteger;
class FilterGroupParameter;
class FilterGroupRating;
class FilterGroupString;
class FilterGroupStringListEntry;
class MatchModeComboBox;

// The criteria editor: a match mode and thirteen criteria, each a check box and a filter group.
// It edits the bound descriptor in place (it never owns or frees it) and announces every change
// with filterChanged. It follows the result store only to refresh the values its groups offer.
//
// GUI thread only. The refresh holds the store's filter-options lock only while it copies the
// options, and hands them to the groups after releasing it.
class FilterControl : public QWidget, public ExpResultsListenerImpl {
    Q_OBJECT

public:
    explicit FilterControl(QWidget* parent);
    ~FilterControl() override;

    // Binds the descriptor (null: none), loads every criterion from it and emits filterChanged
    // once. Writes nothing into it.
    void setFilterDescriptor(Store::FilterDescriptor* descriptor);
    Store::FilterDescriptor* getFilterDescriptor() const { return m_descriptor; }

    // The refresh of the offered values; the bridge calls it for every filter-options event whose
    // options the control does not show yet.
    void onFilterOptionsChanged() override;
    // A filter-options event that comes after the control has shown the store's latest options (a
    // refresh may read the changes of several events at once) refreshes nothing: a load of many
    // result sets, each announcing options of its own, would otherwise refresh once a set with
    // everything every set offers.
    void expResultsChanged(const Store::ExpResultsEvent& event) override;

    // The default values of "Channels", "Experiments" and "Users" (the logged-in user, none when
    // nobody is logged in).
    static QStringList makeChannelNameList();
    static QStringList makeExperimentNameList();
    static QStringList makeUserNameList();

    // Criterion i in the table order: its check box and its group.
    static const int criterionCount = 13;
    QCheckBox* getCheckBox(int criterion) const;
    FilterGroupBase* getGroup(int criterion) const;

signals:
    void filterChanged(const Store::FilterDescriptor* pFilterDsc);
    void ensureWidgetVisible(QWidget* pWidget);

protected slots:
    void onMatchModeChanged();
    void onChannelFilterItemsChanged();
    void onExperimentFilterItemsChanged();
    void onUserFilterItemsChanged();
    void onSavedDateTimeFilterItemsChanged();
    void onRunCycleFilterItemsChanged();
    void onScanCycleFilterItemsChanged();
    void onRatingFilterItemsChanged();
    void onFillLevelFilterItemsChanged();
    void onCommentFilterItemsChanged();
    void onDataSetFilterItemsChanged();
    void onSampleFilterItemsChanged();
    void onParameterFilterItemsChanged();
    void onBrickletTypeFilterItemsChanged();
    void onChkChannelClicked(bool checked);
    void onChkExperimentClicked(bool checked);
    void onChkUserClicked(bool checked);
    void onChkSavedDateTimeClicked(bool checked);
    void onChkRunCycleClicked(bool checked);
    void onChkScanCycleClicked(bool checked);
    void onChkRatingClicked(bool checked);
    void onChkFillLevelClicked(bool checked);
    void onChkCommentClicked(bool checked);
    void onChkDataSetClicked(bool checked);
    void onChkSampleClicked(bool checked);
    void onChkParameterClicked(bool checked);
    void onChkBrickletTypeClicked(bool checked);
    void onEnsureWidgetVisible(QWidget* pWidget);

private:
    enum Criterion {
        Channel,
        Experiment,
        SavedDateTime,
        RunCycle,
        ScanCycle,
        Rating,
        FillLevel,
        Comment,
        DataSet,
        Sample,
        User,
        Parameter,
        BrickletType
    };

    void buildWidgets();
    // Loads every group from the bound descriptor, or empty ones without one.
    void loadGroups();
    // Whether a criterion's edit is to be written: signals not blocked and a descriptor bound.
    bool isWriting() const;
    // The criterion's list: active as its check box, holding the group's conditions.
    void writeCriterion(Criterion criterion);
    void checkClicked(Criterion criterion, bool checked);

    Store::FilterDescriptor* m_descriptor = nullptr;
    // The store's options revision that the last refresh read (the constructor makes the first).
    uint64_t m_shownOptionsRevision = 0;
    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_matchModeLayout = nullptr;
    QLabel* m_matchModeLabel1 = nullptr;
    MatchModeComboBox* m_matchMode = nullptr;
    QLabel* m_matchModeLabel2 = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollContents = nullptr;
    QVBoxLayout* m_scrollLayout = nullptr;
    QGroupBox* m_criteria = nullptr;
    QGridLayout* m_criteriaLayout = nullptr;
    QCheckBox* m_checks[criterionCount] = {};
    FilterGroupStringListEntry* m_channelGroup = nullptr;
    FilterGroupStringListEntry* m_experimentGroup = nullptr;
    FilterGroupDateTime* m_savedDateTimeGroup = nullptr;
    FilterGroupInteger* m_runCycleGroup = nullptr;
    FilterGroupInteger* m_scanCycleGroup = nullptr;
    FilterGroupRating* m_ratingGroup = nullptr;
    FilterGroupFillLevel* m_fillLevelGroup = nullptr;
    FilterGroupString* m_commentGroup = nullptr;
    FilterGroupStringListEntry* m_dataSetGroup = nullptr;
    FilterGroupStringListEntry* m_sampleGroup = nullptr;
    FilterGroupStringListEntry* m_userGroup = nullptr;
    FilterGroupParameter* m_parameterGroup = nullptr;
    FilterGroupBrickletType* m_brickletTypeGroup = nullptr;
    FilterGroupBase* m_groups[criterionCount] = {};
};

}  // namespace Main

#endif
