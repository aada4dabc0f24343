/*
 * Lets the user pick one value from a combo box, stored as a number by one control and as text by
 * the other. In both, the first row stands for no condition; isValid recognises it by its text,
 * and getFilterItem then returns the item as constructed. A value that is not offered gets a row
 * of its own, whether it arrives through setFilterItem or was selected when a new list came in.
 * Refilling a box can fire its index signal several times; a blocker on the control keeps these
 * from going out as sig_filterItemChanged.
 */
#include "Main/Filters/FilterItemEntryControls.h"

#include "Main/Strings/StringConversions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace Main {

namespace {

const QString& emptyEntryText()
{
    static const QString text = QStringLiteral("(empty)");
    return text;
}

QComboBox* makeEntryCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("ValueLeft"));
    return combo;
}

}  // namespace

FilterItemEnumControl::FilterItemEnumControl(const Entries& entries, QWidget* parent)
    : FilterItemBaseControl(parent), m_combo(makeEntryCombo(this))
{
    setObjectName(QStringLiteral("FilterItemEnumControl"));
    getLayout()->addWidget(m_combo, 2);
    getLayout()->addStretch(1);
    addDeleteButton();
    setTabOrder(m_combo, getDeleteButton());
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemEnumControl::onValueSelectionChanged);
    setFirstWidget(m_combo);
    // The box is still empty here, so this first call finds no text to keep and ends with
    // "(empty)" selected.
    setEntries(entries);
}

Store::FilterItemEnum FilterItemEnumControl::getFilterItem() const
{
    Store::FilterItemEnum item;
    if (isValid()) {
        // The number comes from the row's data, not its label, so every row that can be selected
        // as a condition has to carry one.
        item.setLeftValue(m_combo->currentData().toInt());
    }
    return item;
}

void FilterItemEnumControl::setFilterItem(const Store::FilterItemEnum& item)
{
    const QSignalBlocker blocker(this);
    const int value = item.leftValue();
    const QString text = QString::number(value);
    int index = -1;
    // Stops at the first match. A value of -1 finds the "(empty)" row, which carries that number
    // and which isValid reads as no condition.
    for (int i = 0; i < m_combo->count() && index < 0; ++i) {
        const QVariant itemData = m_combo->itemData(i);
        if ((itemData.isValid() && itemData.toInt() == value) || m_combo->itemText(i) == text) {
            index = i;
        }
    }
    if (index < 0) {
        // A value 42 that is not offered becomes a row "42" with the data 42, placed directly
        // below "(empty)".
        m_combo->insertItem(1, text, value);
        index = 1;
    }
    m_combo->setCurrentIndex(index);
}

bool FilterItemEnumControl::isValid() const
{
    const QString text = m_combo->currentText();
    return !text.isEmpty() && text != emptyEntryText();
}

void FilterItemEnumControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_combo);
    setTabOrder(m_combo, getDeleteButton());
}

void FilterItemEnumControl::setInputFocus()
{
    m_combo->setFocus();
}

void FilterItemEnumControl::setEntries(const Entries& entries)
{
    const QSignalBlocker blocker(this);
    QString text = m_combo->currentText();
    if (text.isEmpty()) {
        text = emptyEntryText();
    }
    // Text and data must both be taken before clear, which loses the selection.
    const QVariant itemData = m_combo->currentData();
    m_combo->clear();
    m_combo->addItem(emptyEntryText(), -1);
    for (const auto& entry : entries) {
        m_combo->addItem(entry.first, entry.second);
    }
    // The first row added to an empty box becomes the current one, so "(empty)" is already
    // selected.
    if (text == emptyEntryText()) {
        return;
    }
    int index = m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An entry may return under a new label: if "Blue" with 3 was shown and the new list has
    // "Azure" with 3 and no "Blue", the selection moves to "Azure".
    if (index < 0 && itemData.isValid()) {
        index = m_combo->findData(itemData, Qt::UserRole, Qt::MatchExactly);
    }
    if (index < 0) {
        m_combo->addItem(text, itemData);
        index = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(index);
}

void FilterItemEnumControl::setEntriesFromRange(int first, int last)
{
    const QSignalBlocker blocker(this);
    QString text = m_combo->currentText();
    if (text.isEmpty()) {
        text = emptyEntryText();
    }
    const QVariant itemData = m_combo->currentData();
    m_combo->clear();
    m_combo->addItem(emptyEntryText(), -1);
    // The bounds come from the parameter map: a range of billions would hang the program, so only
    // its first values are offered. 64-bit counting: a range ending at the largest int must not wrap.
    const long long end = std::min<long long>(last, static_cast<long long>(first) + maxRangeEntries - 1);
    for (long long value = first; value <= end; ++value) {
        m_combo->addItem(QString::number(value), static_cast<int>(value));
    }
    if (text == emptyEntryText()) {
        return;
    }
    // The label is the number itself here, so a search by text is enough. With 12 selected and a
    // new range of 0 to 10, 12 is added again as the last row.
    int index = m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        m_combo->addItem(text, itemData);
        index = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(index);
}

void FilterItemEnumControl::onValueSelectionChanged(int)
{
    emit sig_filterItemChanged();
}

FilterItemStringListEntryControl::FilterItemStringListEntryControl(const QStringList& entries, QWidget* parent)
    : FilterItemBaseControl(parent), m_combo(makeEntryCombo(this))
{
    setObjectName(QStringLiteral("FilterItemStringListEntryControl"));
    getLayout()->addWidget(m_combo, 2);
    getLayout()->addStretch(1);
    addDeleteButton();
    setTabOrder(m_combo, getDeleteButton());
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemStringListEntryControl::onValueSelectionChanged);
    setFirstWidget(m_combo);
    setEntries(entries);
}

Store::FilterItemString FilterItemStringListEntryControl::getFilterItem() const
{
    Store::FilterItemString item;
    if (isValid()) {
        item.setValue(toBaseString(m_combo->currentText()));
    }
    return item;
}

// An empty value selects the "(empty)" row. A value not in the list goes to row 1, the same place
// setEntries gives it, so offering the unchanged list afterwards finds the box as it should be and
// leaves it alone.
void FilterItemStringListEntryControl::setFilterItem(const Store::FilterItemString& item)
{
    const QSignalBlocker blocker(this);
    QString text = toQString(item.value());
    if (text.isEmpty()) {
        text = tr("(empty)");
    }
    int index = m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        m_combo->insertItem(1, text);
        index = 1;
    }
    m_combo->setCurrentIndex(index);
}

bool FilterItemStringListEntryControl::isValid() const
{
    const QString text = m_combo->currentText();
    return !text.isEmpty() && text != tr("(empty)");
}

void FilterItemStringListEntryControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_combo);
    setTabOrder(m_combo, getDeleteButton());
}

void FilterItemStringListEntryControl::setInputFocus()
{
    m_combo->setFocus();
}

void FilterItemStringListEntryControl::setEntries(const QStringList& entries)
{
    const QSignalBlocker blocker(this);
    const QString empty = tr("(empty)");
    QString text = m_combo->currentText();
    if (text.isEmpty()) {
        text = empty;
    }
    QStringList items{empty};
    // With "B" selected and "A" and "C" offered, the rows become "(empty)", "B", "A", "C". Once
    // the user has chosen "A", the next call no longer adds "B".
    if (text != empty && !entries.contains(text, Qt::CaseSensitive)) {
        items.append(text);
    }
    items.append(entries);
    // Every finished result set offers its values again, mostly the same ones: a box that already
    // holds them is left as it is rather than emptied and filled anew.
    const int current = static_cast<int>(items.indexOf(text));
    // The cheap checks of count and selection come first; the texts are compared row by row only
    // when both agree.
    if (m_combo->count() == items.size() && m_combo->currentIndex() == current) {
        bool same = true;
        for (int i = 0; i < items.size() && same; ++i) {
            same = m_combo->itemText(i) == items[i];
        }
        if (same) {
            return;
        }
    }
    m_combo->clear();
    m_combo->addItems(items);
    m_combo->setCurrentIndex(m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FilterItemStringListEntryControl::onValueSelectionChanged(int)
{
    emit sig_filterItemChanged();
}

}  // namespace Main
