/*
 * Turns a row of an operator box and two date-time edits into a stored time condition and back.
 * setFilterItem converts stored seconds through fromSeconds into local times for the edits, and
 * getFilterItem reads the edits back through toSeconds. A change of operator runs
 * onFilterSpecChanged, which decides what is shown and enabled; this slot and a change of either
 * edit end in sig_filterItemChanged. Code that fills the row blocks that signal on the control
 * itself, while the slots still run and keep the display in step.
 */
#include "Main/Filters/FilterItemDateTimeControl.h"

#include "Main/Filters/SpecComboBoxes.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace Main {

namespace {

struct DisplayFormats {
    QString dateTime;
    QString date;
};

// Read once for the program's run.
const DisplayFormats& displayFormats()
{
    static const DisplayFormats formats{QLocale().dateTimeFormat(QLocale::ShortFormat),
                                        QLocale().dateFormat(QLocale::ShortFormat)};
    return formats;
}

QDateTimeEdit* makeDateTimeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::LocalTime), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    return edit;
}

// Keeps a shown value the edit's range would move: a condition must not change because the
// calendars offer other dates.
void setEditDateRange(QDateTimeEdit* edit, const QDate& from, const QDate& to, bool keepValue)
{
    QDate first = from;
    QDate last = to;
    // With 10 to 20 March offered and 5 March shown, keeping the value gives the range 5 to 20
    // March; otherwise the edit moves to 10 March.
    if (keepValue) {
        first = std::min(first, edit->date());
        last = std::max(last, edit->date());
    }
    edit->setDateRange(first, last);
}

}  // namespace

FilterItemDateTimeControl::FilterItemDateTimeControl(QWidget* parent)
    : FilterItemBaseControl(parent), m_spec(new DateTimeSpecComboBox(this)),
      m_left(makeDateTimeEdit(this, "ValueLeft")), m_and(new QLabel(QStringLiteral("and"), this)),
      m_right(makeDateTimeEdit(this, "ValueRight"))
{
    setObjectName(QStringLiteral("FilterItemDateTimeControl"));
    m_and->setAlignment(Qt::AlignCenter);
    // The element type is spelled out because the pointers have different classes, from which no
    // common type would be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_spec, m_left, m_and, m_right}) {
        getLayout()->addWidget(widget, 0);
    }
    getLayout()->addStretch(0);
    addDeleteButton();
    setTabOrder(m_spec, m_left);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, getDeleteButton());
    connect(m_spec, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemDateTimeControl::onFilterSpecChanged);
    // The box reports changes of its index, not the index it starts with, so the first state is
    // set by a direct call.
    onFilterSpecChanged(m_spec->currentIndex());
    connect(m_left, &QDateTimeEdit::dateTimeChanged, this, &FilterItemDateTimeControl::onDateTimeChanged);
    connect(m_right, &QDateTimeEdit::dateTimeChanged, this, &FilterItemDateTimeControl::onDateTimeChanged);
    setFirstWidget(m_spec);
}

// The negative branch rounds away from zero: -1000 ms gives -(1999 / 1000) = -1, and -1001 ms
// gives -(2000 / 1000) = -2.
int64_t FilterItemDateTimeControl::toSeconds(const QDateTime& time)
{
    const qint64 msecs = time.toMSecsSinceEpoch();
    // Rounded down, not toward zero: 1 ms before 1970 is second -1.
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

QDateTime FilterItemDateTimeControl::fromSeconds(int64_t seconds)
{
    static const int64_t first = toSeconds(QDateTime(QDate(1752, 9, 14), QTime(0, 0), Qt::UTC));
    // One day short of the last date of year 9999, so that the shift to local time cannot carry
    // the result past that year.
    static const int64_t last = toSeconds(QDateTime(QDate(9999, 12, 30), QTime(0, 0), Qt::UTC));
    return QDateTime::fromSecsSinceEpoch(std::clamp(seconds, first, last), Qt::LocalTime);
}

Store::FilterItemDateTime FilterItemDateTimeControl::getFilterItem() const
{
    Store::FilterItemDateTime item;
    if (!isValid()) {
        return item;
    }
    const auto op = static_cast<Store::enComparisonOperator>(m_spec->getSpec());
    if (op == Store::opEqual) {
        // The whole local day, also on days of 23 or 25 hours; the explicit right value replaces
        // the condition's own next-midnight rule.
        const QDateTime start(m_left->date(), QTime(0, 0), Qt::LocalTime);
        item.setOp(op);
        item.setLeftValue(toSeconds(start));
        // One millisecond before the next midnight rounds down to the last second of the day: a
        // day of 24 hours gives the start plus 86399, one of 23 hours the start plus 82799.
        item.setRightValue(toSeconds(start.addDays(1).addMSecs(-1)));
        return item;
    }
    item.setOp(op);
    // Both edits are read whatever the operator, so the right value is written even while its edit
    // is hidden.
    item.setLeftValue(toSeconds(m_left->dateTime()));
    item.setRightValue(toSeconds(m_right->dateTime()));
    return item;
}

void FilterItemDateTimeControl::setFilterItem(const Store::FilterItemDateTime& item)
{
    // Blocks this control, not its children: setSpec must still reach onFilterSpecChanged, which
    // shows or hides the right edit for the new operator.
    const QSignalBlocker blocker(this);
    m_spec->setSpec(item.op());
    for (QDateTimeEdit* edit : {m_left, m_right}) {
        const QDateTime time = fromSeconds(edit == m_left ? item.leftValue() : item.rightValue());
        // The offered dates widen to a stored time outside them rather than move it.
        setEditDateRange(edit, std::min(edit->minimumDate(), time.date()), std::max(edit->maximumDate(), time.date()),
                         false);
        // Must follow the widening above, since an edit does not take a time outside its range.
        edit->setDateTime(time);
    }
}

bool FilterItemDateTimeControl::isValid() const
{
    return m_spec->getSpec() != -1;
}

void FilterItemDateTimeControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_spec);
    setTabOrder(m_spec, m_left);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, getDeleteButton());
}

void FilterItemDateTimeControl::setInputFocus()
{
    m_spec->setFocus();
}

void FilterItemDateTimeControl::setDateTimeRange(int64_t from, int64_t to)
{
    m_from = fromSeconds(from);
    m_to = fromSeconds(to);
    // A row without a condition may move to the offered dates; a row with one keeps its times.
    // Either way the range is no edit of the user's and reports nothing.
    const QSignalBlocker blocker(this);
    const bool keep = isValid();
    if (m_left->calendarPopup() && m_right->calendarPopup()) {
        setEditDateRange(m_left, m_from.date(), m_to.date(), keep);
        setEditDateRange(m_right, m_from.date(), m_to.date(), keep);
    }
}

void FilterItemDateTimeControl::onFilterSpecChanged(int)
{
    const int spec = m_spec->getSpec();
    const DisplayFormats& formats = displayFormats();
    switch (spec) {
    case Store::opLess:
    case Store::opGreater:
    case Store::opBetween:
        m_left->setDisplayFormat(formats.dateTime);
        m_left->setEnabled(true);
        break;
    case Store::opEqual:
        m_left->setDisplayFormat(formats.date);
        m_left->setEnabled(true);
        break;
    // Without an operator the left edit stays visible but disabled, so the row keeps its shape.
    default: m_left->setEnabled(false); break;
    }
    m_left->setVisible(true);
    m_and->setVisible(spec == Store::opBetween);
    m_right->setVisible(spec == Store::opBetween);
    emit sig_filterItemChanged();
}

void FilterItemDateTimeControl::onDateTimeChanged(const QDateTime&)
{
    emit sig_filterItemChanged();
}

}  // namespace Main
