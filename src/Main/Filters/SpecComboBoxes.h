#ifndef MAIN_FILTERS_SPECCOMBOBOXES_H
#define MAIN_FILTERS_SPECCOMBOBOXES_H

#include <QComboBox>

namespace Main {

// The operator or specifier choice of a condition: each entry's item data (user role) is the value
// written into the condition; the first entry, -1, means no condition.
class SpecComboBox : public QComboBox {
    Q_OBJECT

public:
    // Selects the entry of that item data; none (index -1) when no entry has it.
    void setSpec(int value);
    // The current entry's item data; -1 when there is no current entry, so that a row showing no
    // operator is never taken for one with operator 0.
    int getSpec() const;

protected:
    explicit SpecComboBox(QWidget* parent);
    void addSpec(int value, const QString& text);
};

// Comparison operators: (unset), less than ... between.
class ValueSpecComboBox : public SpecComboBox {
    Q_OBJECT

public:
    explicit ValueSpecComboBox(QWidget* parent);
};

// before (0), on (2), after (5), between (6).
class DateTimeSpecComboBox : public SpecComboBox {
    Q_OBJECT

public:
    explicit DateTimeSpecComboBox(QWidget* parent);
};

// Comparison operators without "between".
class RatingSpecComboBox : public SpecComboBox {
    Q_OBJECT

public:
    explicit RatingSpecComboBox(QWidget* parent);
};

// (any), complete (1), incomplete (0).
class FillLevelSpecComboBox : public SpecComboBox {
    Q_OBJECT

public:
    explicit FillLevelSpecComboBox(QWidget* parent);
};

// (unset), enabled (1), disabled (0).
class BooleanSpecComboBox : public SpecComboBox {
    Q_OBJECT

public:
    explicit BooleanSpecComboBox(QWidget* parent);
};

}  // namespace Main

#endif
