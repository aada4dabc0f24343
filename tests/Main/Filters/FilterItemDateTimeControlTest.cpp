// The date and time control: whole local days for "on" (also of 23 and 25 hours), signed seconds
// before 1970, times beyond what an edit shows, and the offered range.
#include "Main/Filters/FilterItemDateTimeControl.h"
#include "Main/Filters/SpecComboBoxes.h"

#include "FilterTestSupport.h"
#include "Support/ScopedVariable.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using FilterTest::child;
using FilterTest::state;

// Members are initialised in the order of their declaration, and that order matters: the zone must
// be set before the control works out local times, and the control must exist before its children
// can be looked up. The edits and the box belong to m_control, so the pointers must not be
// deleted.
class FilterItemDateTimeControlTest : public testing::Test {
protected:
    ScopedVariable m_zone{"TZ", "Europe/Berlin"};
    Main::FilterItemDateTimeControl m_control{nullptr};
    Main::DateTimeSpecComboBox* m_spec = child<Main::DateTimeSpecComboBox>(m_control, "DateTimeSpecComboBox");
    QDateTimeEdit* m_left = child<QDateTimeEdit>(m_control, "ValueLeft");
    QDateTimeEdit* m_right = child<QDateTimeEdit>(m_control, "ValueRight");
};

TEST_F(FilterItemDateTimeControlTest, OnCoversTheWholeLocalDay)
{
    // Expected seconds from the zone database, independent of Qt.
    struct Case {
        QDate date;
        int64_t from;
        int64_t to;
    };
    // The two days of the clock change rule out a fixed length: 1206914399 - 1206831600 + 1 =
    // 82800 seconds are 23 hours, and 1225061999 - 1224972000 + 1 = 90000 are 25. The end of the
    // day has to come from the next local midnight, not from adding 86399.
    const Case cases[] = {
        {QDate(2008, 3, 1), 1204326000, 1204412399},   {QDate(2008, 3, 30), 1206831600, 1206914399},  // 23 hours
        {QDate(2008, 10, 26), 1224972000, 1225061999},  // 25 hours
        {QDate(1969, 7, 20), -14259600, -14173201},    {QDate(1901, 1, 1), -2177456400, -2177370001},
    };
    m_spec->setSpec(Store::opEqual);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // The time of day is arbitrary; under "on" it has to be dropped in favour of the day's
        // first and last second.
        m_left->setDateTime(QDateTime(c.date, QTime(15, 42, 7), Qt::LocalTime));
        const Store::FilterItemDateTime item = m_control.getFilterItem();
        EXPECT_EQ(item.op(), Store::opEqual);
        EXPECT_EQ(item.leftValue(), c.from);
        EXPECT_EQ(item.rightValue(), c.to);
        // The store's own test of the condition: the day's last second in, the next day's first out.
        EXPECT_TRUE(item.matches(c.from));
        EXPECT_TRUE(item.matches(c.to));
        EXPECT_FALSE(item.matches(c.to + 1));
        EXPECT_FALSE(item.matches(c.from - 1));
    }
}

TEST_F(FilterItemDateTimeControlTest, TimesRoundTripAsSignedSeconds)
{
    // "On" (2) is left out because it widens the left time to a whole day and would not return the
    // values that were set.
    for (int op : {0, 5, 6}) {
        // The last pair has the later time on the left, which must not be swapped, and its seconds
        // go beyond 32 bits.
        for (const auto& times : std::vector<std::pair<int64_t, int64_t>>{
                 {1204380127, 1204412399}, {-1, -14259600}, {-2177456400, 0}, {253402041600, 1}}) {
            Store::FilterItemDateTime item;
            item.setOp(static_cast<Store::enComparisonOperator>(op));
            item.setLeftValue(times.first);
            item.setRightValue(times.second);
            m_control.setFilterItem(item);
            const Store::FilterItemDateTime back = m_control.getFilterItem();
            EXPECT_EQ(back.op(), item.op());
            EXPECT_EQ(back.leftValue(), item.leftValue()) << op;
            EXPECT_EQ(back.rightValue(), item.rightValue()) << op;
        }
    }
    // A time before 1970 chosen in the edit is negative: 00:59:59 in Berlin is 23:59:59 UTC.
    m_spec->setSpec(Store::opLess);
    m_left->setDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 59, 59), Qt::LocalTime));
    // Berlin is an hour ahead of UTC, so 3599 local seconds less 3600 give -1, which must not be
    // cut to 0.
    EXPECT_EQ(m_control.getFilterItem().leftValue(), -1);
}

TEST_F(FilterItemDateTimeControlTest, ExtremeTimesAreShownClampedAndNothingIsReported)
{
    QSignalSpy changed(&m_control, &Main::FilterItemBaseControl::sig_filterItemChanged);
    Store::FilterItemDateTime item;
    item.setOp(Store::opBetween);
    // QDateTime counts in milliseconds, and these seconds times 1000 overflow 64 bits. The control
    // therefore has to clamp them before it converts.
    item.setLeftValue(std::numeric_limits<int64_t>::min());
    item.setRightValue(std::numeric_limits<int64_t>::max());
    m_control.setFilterItem(item);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(m_left->dateTime().isValid());
    EXPECT_TRUE(m_right->dateTime().isValid());
    const Store::FilterItemDateTime shown = m_control.getFilterItem();
    // Rough limits, about 190 years before 1970 and the year 9892. They show that the values were
    // clamped near the ends of what an edit can hold and did not wrap around or turn to 0.
    EXPECT_LT(shown.leftValue(), -6000000000LL);
    EXPECT_GT(shown.rightValue(), 250000000000LL);
    EXPECT_LT(shown.leftValue(), shown.rightValue());
}

TEST_F(FilterItemDateTimeControlTest, RangeMovesAnEmptyRowButKeepsACondition)
{
    const int64_t from = 1325376000;  // 2012-01-01 00:00 UTC
    const int64_t to = from + 10 * 86400;
    QSignalSpy changed(&m_control, &Main::FilterItemBaseControl::sig_filterItemChanged);
    m_control.setDateTimeRange(from, to);
    EXPECT_EQ(m_left->minimumDate(), QDate(2012, 1, 1));
    // Ten days after the start is midnight UTC on the 11th, 01:00 in Berlin, so the local dates
    // are the same as the UTC ones.
    EXPECT_EQ(m_left->maximumDate(), QDate(2012, 1, 11));
    EXPECT_EQ(m_right->minimumDate(), QDate(2012, 1, 1));
    EXPECT_EQ(m_control.getRangeFrom().toSecsSinceEpoch(), from);
    EXPECT_EQ(m_control.getRangeTo().toSecsSinceEpoch(), to);

    Store::FilterItemDateTime before;
    before.setOp(Store::opLess);
    before.setLeftValue(1199145600);  // 2008
    before.setRightValue(1199145600);
    m_control.setFilterItem(before);
    // The shown time lies before the start of the range. An edit moves its value up to a new
    // minimum, so the control has to keep 2008 from becoming 2012.
    m_control.setDateTimeRange(from, to);
    EXPECT_EQ(m_control.getFilterItem().leftValue(), 1199145600);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FilterItemDateTimeControlTest, OperatorDecidesWhatIsShown)
{
    struct Case {
        int op;
        // operator box, left edit, "and", right edit
        const char* expected;
        bool dateOnly;
    };
    // value(0) gives null for an empty list where at(0) would fail, so the assertion below can
    // report a missing label.
    QLabel* conjunction = m_control.findChildren<QLabel*>().value(0);
    ASSERT_NE(conjunction, nullptr);
    EXPECT_EQ(conjunction->text(), "and");
    const QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    for (const Case& c : {Case{-1, "Ss--", false}, Case{0, "SS--", false}, Case{2, "SS--", true},
                          Case{5, "SS--", false}, Case{6, "SSSS", false}, Case{-1, "Ss--", false}}) {
        m_spec->setSpec(c.op);
        EXPECT_EQ(state(m_spec) + state(m_left) + state(conjunction) + state(m_right), c.expected) << c.op;
        if (c.op >= 0) {
            // "On" shows the date without a time because the time has no effect there; the other
            // operators need both.
            EXPECT_EQ(m_left->displayFormat() == dateFormat, c.dateOnly) << c.op;
        }
    }
    EXPECT_TRUE(m_left->calendarPopup());
    EXPECT_TRUE(m_right->calendarPopup());
}

TEST(FilterItemDateTimeControlStartTest, EditsStartAtTodaysMidnight)
{
    Main::FilterItemDateTimeControl control(nullptr);
    for (const char* name : {"ValueLeft", "ValueRight"}) {
        const QDateTime start = child<QDateTimeEdit>(control, name)->dateTime();
        EXPECT_EQ(start.date(), QDate::currentDate());
        EXPECT_EQ(start.time(), QTime(0, 0));
    }
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(control.getFilterItem().op(), Store::opNone);
}

}  // namespace
