/*
 * Holds the shared row for conditions on numbers and its two variants, for doubles and for 32-bit
 * integers. The base constructor builds the widgets and takes over the validator; the derived
 * constructor then fetches that validator back under its own type and calls finishConstruction,
 * which connects the signals and sets the first state. Later calls should give setValueRange
 * before setFilterItem, since both write the same two edits and the last one stays. Choosing an
 * operator and finishing an edit both end in sig_filterItemChanged.
 */
#include "Main/Filters/FilterItemNumberControls.h"

#include "Main/Filters/SpecComboBoxes.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace Main {

namespace {

QLineEdit* makeValueEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

constexpr int unitLabelWidth = 20;

QLabel* makeUnitLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(unitLabelWidth, 14);
    return label;
}

}  // namespace

FilterItemNumberControl::FilterItemNumberControl(QWidget* parent, QValidator* validator)
    : FilterItemBaseControl(parent), m_spec(new ValueSpecComboBox(this)), m_left(makeValueEdit(this, "ValueLeft")),
      m_leftUnit(makeUnitLabel(this, "UnitLeft")), m_and(new QLabel(QStringLiteral("and"), this)),
      m_right(makeValueEdit(this, "ValueRight")), m_rightUnit(makeUnitLabel(this, "UnitRight"))
{
    // An edit does not own its validator. The control does, and both edits share the one object,
    // so a new range applies to both at once.
    validator->setParent(this);
    // Values are read in the C locale, so the validator must accept what is read.
    validator->setLocale(QLocale::c());
    const int height = m_spec->sizeHint().height();
    for (QLineEdit* edit : {m_left, m_right}) {
        edit->setMinimumSize(111, height);
        edit->setMaximumSize(111, height);
        edit->setValidator(validator);
    }
    m_and->setAlignment(Qt::AlignCenter);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_spec, m_left, m_leftUnit, m_and, m_right, m_rightUnit}) {
        getLayout()->addWidget(widget, 0);
    }
    getLayout()->addStretch(0);
    addDeleteButton();
    setTabOrder(m_spec, m_left);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, getDeleteButton());
}

void FilterItemNumberControl::finishConstruction()
{
    connect(m_spec, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterItemNumberControl::onFilterSpecChanged);
    // The starting index fires no signal, so the slot is called directly to set what is visible
    // and enabled.
    onFilterSpecChanged(m_spec->currentIndex());
    connect(m_left, &QLineEdit::editingFinished, this, &FilterItemNumberControl::onEditingFinished);
    connect(m_right, &QLineEdit::editingFinished, this, &FilterItemNumberControl::onEditingFinished);
    setFirstWidget(m_spec);
}

void FilterItemNumberControl::setUnit(const QString& unit)
{
    for (QLabel* label : {m_leftUnit, m_rightUnit}) {
        // Going back to 20 pixels first also lets a label shrink: after a unit that needed 34
        // pixels, a short one gets 20 again.
        label->setText(unit);
        // The 20 pixels hold a short unit; a longer one grows the label, for a cut unit reads as
        // another ("ke" for keV, "cts/" for cts/s). The hint is asked at the 20 pixels, since it
        // takes the minimum width into account.
        label->setFixedWidth(unitLabelWidth);
        label->setFixedWidth(std::max(unitLabelWidth, label->sizeHint().width()));
    }
    m_leftUnit->setVisible(true);
    m_rightUnit->setVisible(m_spec->getSpec() == Store::opBetween);
}

bool FilterItemNumberControl::isValid() const
{
    // Looks at the operator alone; the texts of the edits do not matter here.
    return m_spec->getSpec() != -1;
}

void FilterItemNumberControl::setTabOrderAfter(QWidget* previous)
{
    setTabOrder(previous, m_spec);
    setTabOrder(m_spec, m_left);
    setTabOrder(m_left, m_right);
    setTabOrder(m_right, getDeleteButton());
}

void FilterItemNumberControl::setInputFocus()
{
    m_spec->setFocus();
}

void FilterItemNumberControl::onFilterSpecChanged(int)
{
    const int spec = m_spec->getSpec();
    // The range covers the operators that take a value; -1, no operator, falls outside it and
    // disables the left edit and its unit.
    const bool comparing = spec >= 0 && spec <= 6;
    const bool between = spec == Store::opBetween;
    m_left->setVisible(true);
    m_left->setEnabled(comparing);
    // Visible in every case, so that its place remains even without a unit.
    m_leftUnit->setVisible(true);
    m_leftUnit->setEnabled(comparing);
    m_and->setVisible(between);
    m_right->setVisible(between);
    m_rightUnit->setVisible(between);
    emit sig_filterItemChanged();
}

void FilterItemNumberControl::onEditingFinished()
{
    emit sig_filterItemChanged();
}

FilterItemDoubleControl::FilterItemDoubleControl(QWidget* parent)
    : FilterItemNumberControl(parent, new QDoubleValidator(nullptr))
{
    setObjectName(QStringLiteral("FilterItemDoubleControl"));
    // The edit hands out its validator as const, but setValueRange has to change it. The pointer
    // is a typed view of the object the base class owns.
    m_validator = qobject_cast<QDoubleValidator*>(const_cast<QValidator*>(m_left->validator()));
    finishConstruction();
}

QString FilterItemDoubleControl::formatValue(double value)
{
    // 0.5 reads back unchanged and stays "0.5". 0.12345678 gives "0.123457", which is another
    // number, so the longer form is returned.
    const QString shown = QString::number(value, 'g', 6);
    if (shown.toDouble() == value) {
        return shown;
    }
    // Six digits would change the condition the next time the group is written back.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

Store::FilterItemDouble FilterItemDoubleControl::getFilterItem() const
{
    Store::FilterItemDouble item;
    if (isValid()) {
        // The box's spec numbers are used directly as operator values, so the two numberings have
        // to stay equal.
        item.setOp(static_cast<Store::enComparisonOperator>(m_spec->getSpec()));
        item.setLeftValue(m_left->text().toDouble());
        item.setRightValue(m_right->text().toDouble());
    }
    return item;
}

void FilterItemDoubleControl::setFilterItem(const Store::FilterItemDouble& item)
{
    // setSpec can run onFilterSpecChanged, which emits; the blocker holds that back while the slot
    // still adapts the row.
    const QSignalBlocker blocker(this);
    m_spec->setSpec(item.op());
    m_left->setText(formatValue(item.leftValue()));
    m_right->setText(formatValue(item.rightValue()));
}

void FilterItemDoubleControl::setValueRange(double min, double max)
{
    m_validator->setRange(min, max, 12);
    // Replaces whatever the edits held, a stored condition included. Setting a text from code does
    // not count as finished editing, so no change is reported and no blocker is needed.
    m_left->setText(QString::number(min, 'g', 6));
    m_right->setText(QString::number(max, 'g', 6));
}

FilterItemIntegerControl::FilterItemIntegerControl(QWidget* parent)
    : FilterItemNumberControl(parent, new QIntValidator(nullptr))
{
    setObjectName(QStringLiteral("FilterItemIntegerControl"));
    m_validator = qobject_cast<QIntValidator*>(const_cast<QValidator*>(m_left->validator()));
    finishConstruction();
}

Store::FilterItemInt32 FilterItemIntegerControl::getFilterItem() const
{
    Store::FilterItemInt32 item;
    if (isValid()) {
        item.setOp(static_cast<Store::enComparisonOperator>(m_spec->getSpec()));
        // The base is fixed at 10, so "010" reads as 10. A number too large for an int reads as 0,
        // like any text that is no number.
        item.setLeftValue(m_left->text().toInt(nullptr, 10));
        item.setRightValue(m_right->text().toInt(nullptr, 10));
    }
    return item;
}

void FilterItemIntegerControl::setFilterItem(const Store::FilterItemInt32& item)
{
    const QSignalBlocker blocker(this);
    m_spec->setSpec(item.op());
    // A text set from code is not held back by the validator, so a stored value outside the range
    // is still shown as it is.
    m_left->setText(QString::number(item.leftValue()));
    m_right->setText(QString::number(item.rightValue()));
}

void FilterItemIntegerControl::setValueRange(int min, int max)
{
    // The limits apply to what the user types from now on; the two lines below then show them as
    // the starting values.
    m_validator->setRange(min, max);
    m_left->setText(QString::number(min));
    m_right->setText(QString::number(max));
}

}  // namespace Main
