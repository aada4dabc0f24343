/*
 * Implements rows whose condition is edited with a choice box, a text field or a rating widget.
 * The widgets are the only storage: setFilterItem writes into them, getFilterItem builds a fresh
 * item from them, and isValid decides whether that item is filled or left at its defaults. User
 * edits reach the group through sig_filterItemChanged, while setFilterItem blocks the row's
 * signals so that loading a condition does not look like an edit.
 */
#include "Main/Filters/FilterItemControls.h"

#include "Main/Filters/SpecComboBoxes.h"
#include "Main/Gui/RatingWidget.h"
#include "Main/Strings/StringConversions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <climits>

namespace Main {

FilterItemBooleanControl::FilterItemBooleanControl(QWidget* parent)
    : FilterItemBaseControl(parent), m_spec(new BooleanSpecComboBox(this))
{
    setObjectName(QStringLiteral("FilterItemBooleanControl"));
    getLayout()->addWidget(m_spec, 0);
    getLayout()->addStretch(0);
    addDeleteButton();
    setTabOrder(m_spec, getDeleteButton());
    connect(m_spec, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemBooleanControl::onIndexChanged);
    setFirstWidget(m_spec);
}

// The specifier is cast to the enumeration only after isValid has excluded -1; otherwise the
// caller gets a default item, so isValid should be asked first where the difference matters.
Store::FilterItemBoolean FilterItemBooleanControl::getFilterItem() const
{
    Store::FilterItemBoolean item;
    if (isValid()) {
        item.setValue(static_cast<Store::enBooleanSpecifier>(m_spec->getSpec()));
    }
    return item;
}

void FilterItemBooleanControl::setFilterItem(const Store::FilterItemBoolean& item)
{
    // Blocks the row and not the box: the box still calls onIndexChanged, but the signal emitted
    // there goes nowhere. The previous blocking state returns at the end of the scope.
    const QSignalBlocker blocker(this);
    m_spec->setSpec(item.value());
}

bool FilterItemBooleanControl::isValid() const
{
    return m_spec->getSpec() != -1;
}

// setTabOrder moves its second widget directly behind the first. Moving the box therefore
// separates it from the remove button, which has to be attached again.
void FilterItemBooleanControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_spec);
    setTabOrder(m_spec, getDeleteButton());
}

void FilterItemBooleanControl::setInputFocus()
{
    m_spec->setFocus();
}

void FilterItemBooleanControl::onIndexChanged(int)
{
    emit sig_filterItemChanged();
}

FilterItemStringControl::FilterItemStringControl(QWidget* parent)
    : FilterItemBaseControl(parent), m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FilterItemStringControl"));
    // A stored text longer than Qt's default limit of 32767 would be cut when shown and written
    // back cut by the next edit of the group.
    m_edit->setMaxLength(INT_MAX);
    getLayout()->addWidget(m_edit, 2);
    getLayout()->addStretch(1);
    addDeleteButton();
    setTabOrder(m_edit, getDeleteButton());
    connect(m_edit, &QLineEdit::textChanged, this, &FilterItemStringControl::onTextChanged);
    setFirstWidget(m_edit);
}

Store::FilterItemString FilterItemStringControl::getFilterItem() const
{
    Store::FilterItemString item;
    if (isValid()) {
        item.setValue(toBaseString(m_edit->text()));
    }
    return item;
}

// An empty value clears the field and thereby makes the row invalid, so the group does not collect
// it.
void FilterItemStringControl::setFilterItem(const Store::FilterItemString& item)
{
    const QSignalBlocker blocker(this);
    m_edit->setText(toQString(item.value()));
}

// Only a completely empty text is invalid; a single space already counts as a condition.
bool FilterItemStringControl::isValid() const
{
    return !m_edit->text().isEmpty();
}

void FilterItemStringControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_edit);
    setTabOrder(m_edit, getDeleteButton());
}

void FilterItemStringControl::setInputFocus()
{
    m_edit->setFocus();
}

// Runs on each change of the text, so typing a word of five letters reports five changes to the
// group.
void FilterItemStringControl::onTextChanged()
{
    emit sig_filterItemChanged();
}

FilterItemFillLevelControl::FilterItemFillLevelControl(QWidget* parent)
    : FilterItemBaseControl(parent), m_spec(new FillLevelSpecComboBox(this))
{
    setObjectName(QStringLiteral("FilterItemFillLevelControl"));
    getLayout()->addWidget(m_spec, 0);
    getLayout()->addStretch(0);
    addDeleteButton();
    setTabOrder(m_spec, getDeleteButton());
    connect(m_spec, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemFillLevelControl::onFilterSpecChanged);
    // The box was built before the connection existed, so the slot is called once by hand for its
    // initial index. No receiver can be connected to the row yet, so the signal it emits reaches
    // nobody.
    onFilterSpecChanged(m_spec->currentIndex());
    setFirstWidget(m_spec);
}

Store::FilterItemFillLevel FilterItemFillLevelControl::getFilterItem() const
{
    Store::FilterItemFillLevel item;
    if (isValid()) {
        item.setOp(static_cast<Store::enBooleanSpecifier>(m_spec->getSpec()));
    }
    return item;
}

void FilterItemFillLevelControl::setFilterItem(const Store::FilterItemFillLevel& item)
{
    const QSignalBlocker blocker(this);
    m_spec->setSpec(item.op());
}

// -1 stands for no usable choice; any other specifier makes the row valid.
bool FilterItemFillLevelControl::isValid() const
{
    return m_spec->getSpec() != -1;
}

void FilterItemFillLevelControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_spec);
    setTabOrder(m_spec, getDeleteButton());
}

void FilterItemFillLevelControl::setInputFocus()
{
    m_spec->setFocus();
}

void FilterItemFillLevelControl::onFilterSpecChanged(int)
{
    emit sig_filterItemChanged();
}

FilterItemRatingControl::FilterItemRatingControl(QWidget* parent)
    : FilterItemBaseControl(parent), m_spec(new RatingSpecComboBox(this)), m_rating(new Gui::RatingWidget(this)),
      m_related(new QCheckBox(QStringLiteral("Include Related Objects"), this))
{
    setObjectName(QStringLiteral("FilterItemRatingControl"));
    m_rating->setObjectName(QStringLiteral("ValueLeft"));
    m_related->setObjectName(QStringLiteral("ChkRelated"));
    getLayout()->addWidget(m_spec, 0);
    getLayout()->addWidget(m_rating, 0);
    // With the row spacing of 4 this puts in 8 pixels, which sets the check box apart from the
    // rating.
    getLayout()->addSpacing(2 * getLayout()->spacing());
    getLayout()->addWidget(m_related, 0);
    getLayout()->addStretch(0);
    addDeleteButton();
    setTabOrder(m_spec, m_rating);
    setTabOrder(m_rating, m_related);
    setTabOrder(m_related, getDeleteButton());
    connect(m_spec, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemRatingControl::onFilterSpecChanged);
    // Needed for more than the signal: it gives the rating widget the enabled state that matches
    // the box's initial choice.
    onFilterSpecChanged(m_spec->currentIndex());
    connect(m_rating, &Gui::RatingWidget::sig_ratingSelected, this, &FilterItemRatingControl::onRatingSelected);
    connect(m_related, &QCheckBox::stateChanged, this, &FilterItemRatingControl::onRelatedStateChanged);
    setFirstWidget(m_spec);
}

// The rating and the check box are read for every valid specifier, even one outside 0 to 5 for
// which the rating widget is disabled.
Store::FilterItemRating FilterItemRatingControl::getFilterItem() const
{
    Store::FilterItemRating item;
    if (isValid()) {
        item.setOp(static_cast<Store::enComparisonOperator>(m_spec->getSpec()));
        item.setLeftValue(m_rating->getRating());
        item.setIncludeRelated(m_related->isChecked());
    }
    return item;
}

void FilterItemRatingControl::setFilterItem(const Store::FilterItemRating& item)
{
    // Blocking the row still lets the box call onFilterSpecChanged, which updates the enabled
    // state of the rating widget. Blocking the box instead would leave that state as it was for
    // the previous condition.
    const QSignalBlocker blocker(this);
    m_spec->setSpec(item.op());
    // Emits nothing: the widget reports only a choice made with the mouse.
    m_rating->setRating(item.leftValue());
    m_related->setChecked(item.includeRelated());
}

bool FilterItemRatingControl::isValid() const
{
    return m_spec->getSpec() != -1;
}

// Goes strictly left to right, because each call places its second widget behind the first and the
// next call builds on that position.
void FilterItemRatingControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_spec);
    setTabOrder(m_spec, m_rating);
    setTabOrder(m_rating, m_related);
    setTabOrder(m_related, getDeleteButton());
}

void FilterItemRatingControl::setInputFocus()
{
    m_spec->setFocus();
}

void FilterItemRatingControl::onFilterSpecChanged(int)
{
    const int spec = m_spec->getSpec();
    // Specifiers 0 to 5 compare with a rating and need one; -1 or 6, for example, disables the
    // widget but leaves its value in place.
    m_rating->setEnabled(spec >= 0 && spec <= 5);
    emit sig_filterItemChanged();
}

void FilterItemRatingControl::onRatingSelected(int)
{
    emit sig_filterItemChanged();
}

// Also runs when setFilterItem changes the check mark, where the blocked row keeps the signal from
// reaching the group.
void FilterItemRatingControl::onRelatedStateChanged(int)
{
    emit sig_filterItemChanged();
}

}  // namespace Main
