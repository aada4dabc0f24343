#ifndef MAIN_FILTERS_FILTERITEMDATETIMECONTROL_H
#define MAIN_FILTERS_FILTERITEMDATETIMECONTROL_H

#include "Main/Filters/FilterItemBaseControl.h"
#include "Store/Kestrelle/Filters/FilterItems.h"

#include <QDateTime>

#include <cstdint>

class QDateTimeEdit;
class QLabel;

namespace Main {

class DateTimeSpecComboBox;

// A condition on a time: before, on (a whole local day), after, between. Times are signed seconds
// since 1970 in universal time; times outside what an edit can show are shown clamped.
class FilterItemDateTimeControl : public FilterItemBaseControl {
    Q_OBJECT

public:
    explicit FilterItemDateTimeControl(QWidget* parent);

    Store::FilterItemDateTime getFilterItem() const;
    void setFilterItem(const Store::FilterItemDateTime& item);
    bool isValid() const override;
    void setTabOrderAfter(QWidget* previous) override;
    void setInputFocus() override;

    // The dates the calendars offer: from the day of `from` to the day of `to`.
    void setDateTimeRange(int64_t from, int64_t to);
    QDateTime getRangeFrom() const { return m_from; }
    QDateTime getRangeTo() const { return m_to; }

    // Seconds since 1970, rounded down (a time before 1970 is negative).
    static int64_t toSeconds(const QDateTime& time);
    // The local date-time of the seconds, clamped to what a date-time edit can show.
    static QDateTime fromSeconds(int64_t seconds);

protected slots:
    void onFilterSpecChanged(int index);
    void onDateTimeChanged(const QDateTime& time);

private:
    DateTimeSpecComboBox* m_spec;
    QDateTimeEdit* m_left;
    QLabel* m_and;
    QDateTimeEdit* m_right;
    QDateTime m_from;
    QDateTime m_to;
};

}  // namespace Main

#endif
