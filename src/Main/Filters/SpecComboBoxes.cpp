/*
 * Fills one kind of drop-down list with different sets of operators or states. The base class
 * pairs each text with a number and selects and reads by that number, while the derived
 * constructors only name the box and add their entries. Each of them adds -1 first, and Qt makes
 * the first item added to an empty box current, so a new box reads as -1.
 */
#include "Main/Filters/SpecComboBoxes.h"

namespace Main {

SpecComboBox::SpecComboBox(QWidget* parent) : QComboBox(parent)
{
}

void SpecComboBox::addSpec(int value, const QString& text)
{
    addItem(text, value);
}

void SpecComboBox::setSpec(int value)
{
    setCurrentIndex(findData(value, Qt::UserRole, Qt::MatchExactly));
}

int SpecComboBox::getSpec() const
{
    const QVariant itemData = currentData(Qt::UserRole);
    return itemData.isValid() ? itemData.toInt() : -1;
}

ValueSpecComboBox::ValueSpecComboBox(QWidget* parent) : SpecComboBox(parent)
{
    setObjectName(QStringLiteral("ValueSpecComboBox"));
    addSpec(-1, tr("(unset)"));
    addSpec(0, tr("less than"));
    addSpec(1, tr("less or equal"));
    addSpec(2, tr("is"));
    addSpec(3, tr("is not"));
    addSpec(4, tr("greater or equal"));
    addSpec(5, tr("greater than"));
    addSpec(6, tr("between"));
}

DateTimeSpecComboBox::DateTimeSpecComboBox(QWidget* parent) : SpecComboBox(parent)
{
    setObjectName(QStringLiteral("DateTimeSpecComboBox"));
    addSpec(-1, tr("(unset)"));
    addSpec(0, tr("before"));
    // The numbers match those of the value operators and leave gaps, so a row never stands in for
    // them: "after" is 5 but sits at index 3.
    addSpec(2, tr("on"));
    addSpec(5, tr("after"));
    addSpec(6, tr("between"));
}

RatingSpecComboBox::RatingSpecComboBox(QWidget* parent) : SpecComboBox(parent)
{
    setObjectName(QStringLiteral("RatingSpecComboBox"));
    addSpec(-1, tr("(unset)"));
    addSpec(0, tr("rated worse than"));
    addSpec(1, tr("rated worse or equal"));
    addSpec(2, tr("rating is"));
    addSpec(3, tr("rating is not"));
    addSpec(4, tr("rated better or equal"));
    addSpec(5, tr("rated better than"));
}

FillLevelSpecComboBox::FillLevelSpecComboBox(QWidget* parent) : SpecComboBox(parent)
{
    setObjectName(QStringLiteral("FillLevelSpecComboBox"));
    addSpec(-1, tr("(any)"));
    // The row order differs from the numbers: index 1 holds 1 and index 2 holds 0.
    addSpec(1, tr("complete"));
    addSpec(0, tr("incomplete"));
}

BooleanSpecComboBox::BooleanSpecComboBox(QWidget* parent) : SpecComboBox(parent)
{
    setObjectName(QStringLiteral("BooleanSpecComboBox"));
    addSpec(-1, tr("(unset)"));
    addSpec(1, tr("enabled"));
    addSpec(0, tr("disabled"));
}

}  // namespace Main
