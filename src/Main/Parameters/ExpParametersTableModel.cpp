/*
 * Flattens the parameter sets of an experiment into table rows and produces the text for each
 * cell. The constructor collects axis and element parameters as pointer pairs, and data() derives
 * the text from a pair on each request through displayText(), without caching. A value can be
 * shown converted to the unit manager's preferred unit or as stored, the latter optionally in
 * engineering notation. The pairs are borrowed pointers, so the parameter objects and the
 * structure have to outlive the model.
 */
#include "Main/Parameters/ExpParametersTableModel.h"

#include "Base/Config/Configuration.h"
#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Units/UnitManager.h"
#include "Main/Application/MainLog.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"

#include <QMetaEnum>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace Main {

namespace {

// Index 6 holds the empty suffix and each step is a factor of 1000. The loops in
// toEngineeringNotation() stop at 0 and 10, the ends of this table, so entries and bounds have to
// change together.
const char* const engineeringSuffixes[] = {"e-18", "e-15", "e-12", "e-09", "e-06", "e-03",
                                           "",     "e+03", "e+06", "e+09", "e+12"};

// printf's "%f" follows the process locale, which Qt takes from the environment.
QString formatFixedInCLocale(double value, int decimals, const char* suffix)
{
    // Created on the first call and reused by later ones.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // The largest double has 309 digits before the point, which fits with the few decimals asked
    // for here; snprintf would cut longer text off rather than overrun the buffer.
    char buffer[512];
    // uselocale() switches the calling thread alone. The previous locale has to be put back before
    // returning, or later formatting on this thread would change as well.
    const locale_t previous = uselocale(cLocale);
    std::snprintf(buffer, sizeof(buffer), "%.*f %s", decimals, value, suffix);
    uselocale(previous);
    return QString::fromLatin1(buffer);
}

}  // namespace

// Scales the magnitude by thousands, then picks the decimals. With 4 digits, 0.0025 becomes 2.5 at
// index 5 and prints as "2.500 e-03"; -47000 becomes 47 at index 7, loses one decimal and prints
// as "-47.00 e+03". Zero skips both loops and keeps the empty suffix.
QString toEngineeringNotation(double value, int digits)
{
    int index = 6;
    QString sign;
    if (value < 0) {
        sign = QStringLiteral("-");
        value = -value;
    }
    // A magnitude too small for the table stops at index 0 and is printed below 1 with "e-18".
    while (value != 0 && value < 1 && index > 0) {
        value *= 1000;
        --index;
    }
    while (value != 0 && value > 1000 && index < 10) {
        value /= 1000;
        ++index;
    }
    int decimals = digits - 1;
    if (value > 100) {
        --decimals;
    }
    if (value > 10) {
        --decimals;
    }
    // A small digits argument can push decimals below zero, and printf treats a negative precision
    // as missing, which would give six decimals.
    return sign + formatFixedInCLocale(value, qMax(decimals, 0), engineeringSuffixes[index]);
}

ExpParametersTableModel::ExpParametersTableModel(const Store::ExpParameters* el,
                                                 const Store::ExperimentStructureImpl* structureSnapshot,
                                                 const Store::ExpParameters* axes, QObject* parent)
    : QAbstractTableModel(parent)
{
    useEngineeringNotation = Base::Configuration::getInstance().getBoolValue(
        L"Debug.Main.ExpParametersTableModel.useEngineeringNotation", true);
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ExpParametersTableModel"));
    }
    if (el != nullptr || axes != nullptr) {
        elParameters = el;
        structure = structureSnapshot;
        axisParameters = axes;
        // Axis rows come first. Since indexFor() returns the first match, an axis parameter wins
        // over an element parameter with the same instance and name.
        setParameters(axisParameters);
        setParameters(elParameters);
    }
}

// Appends without clearing, so that the constructor can call it once per source; a null source
// adds no rows.
void ExpParametersTableModel::setParameters(const Store::ExpParameters* parameters)
{
    if (parameters == nullptr) {
        return;
    }
    for (const auto& set : parameters->getParameterSets()) {
        for (const auto& parameter : set.second->getParameterMap()) {
            rows.append(Row(set.second.get(), parameter.second.get()));
        }
    }
}

int ExpParametersTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for child rows, which a flat table does not have.
    return parent.isValid() ? 0 : rows.size();
}

int ExpParametersTableModel::columnCount(const QModelIndex&) const
{
    // The enumerators run from 0 without gaps and serve as column numbers, so a new one adds a
    // column by itself; headerData() and displayText() then need a case for it.
    return QMetaEnum::fromType<FieldIds>().keyCount();
}

QVariant ExpParametersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case Id_InstanceName: return tr("Instance");
        case Id_ParameterName: return tr("Name");
        case Id_ParameterValue:
        case Id_ParameterValueSI: return tr("Value");
        case Id_ParameterUnit:
        case Id_ParameterUnitSI: return tr("Unit");
        case Id_ParameterLabel: return tr("Label");
        case Id_Sequence: return tr("No");
        case Id_InstanceType: return tr("Instance Type");
        default: return QVariant();
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Takes the part between the last "::" and the last dot after it: for "Lib::Gauge.x1" scope is 3
// and dot is 10, so five characters from position 5 give "Gauge". Without a dot everything after
// "::" is the type, and a last dot that lies before the "::" gives an empty string.
QString ExpParametersTableModel::getInstanceType(const QString& setName,
                                                 const Store::ExperimentStructureImpl* structure)
{
    const int scope = setName.lastIndexOf(QStringLiteral("::"));
    const int dot = setName.lastIndexOf(QLatin1Char('.'));
    if (scope < 0) {
        // Without a structure the name stands for its type, so that a map reference naming the
        // type still finds an instance named after it.
        return structure != nullptr ? toQString(structure->getExpElInstanceType(toBaseString(setName))) : setName;
    }
    if (dot < 0) {
        return setName.mid(scope + 2);
    }
    if (dot > scope) {
        return setName.mid(scope + 2, dot - scope - 2);
    }
    return QString();
}

QString ExpParametersTableModel::labelOf(const Row& row) const
{
    return tr("%1 : %2").arg(displayText(row, Id_InstanceName).toString(), toQString(row.second->getName()));
}

QVariant ExpParametersTableModel::displayText(const Row& row, int column) const
{
    const Store::ExpParameter* parameter = row.second;
    const Base::Value* value = parameter->getValue();
    const QString unit = toQString(parameter->getUnit());
    const Base::ValueType type = parameter->getType();
    // The stored text without conversion. It catches the exception of toString() itself, so the
    // catch blocks below can call it without throwing again.
    const auto ownText = [value]() -> QString {
        if (value == nullptr) {
            return QString();
        }
        try {
            return toQString(value->toString());
        } catch (const Base::Exception&) {
            return QString();
        }
    };
    // Value and unit cells are filled by separate calls. When conversion fails, one shows the
    // stored text and the other the stored unit with a mark, "V" becoming "V !!!", so the pair
    // still belongs together.
    const auto unconverted = [&]() -> QString {
        return column == Id_ParameterValue ? ownText() : unit + QStringLiteral(" !!!");
    };
    switch (column) {
    case Id_InstanceName: {
        const QString name = toQString(row.first->getName());
        const int scope = name.lastIndexOf(QStringLiteral("::"));
        return scope < 0 ? name : name.mid(scope + 2);
    }
    case Id_ParameterName: return toQString(parameter->getName());
    case Id_ParameterValue:
    case Id_ParameterUnit:
        try {
            const Base::UnitManager& units = Base::UnitManager::getInstance();
            if (value != nullptr && type == Base::ValueDouble) {
                const double number = value->toDouble();
                // The unit manager would pick a unit for infinity and show "inf.0" in it: a value it
                // cannot convert is shown as stored, with the unit marked.
                if (!std::isfinite(number)) {
                    return unconverted();
                }
                // The same number goes into both requests, because the preferred unit may depend
                // on the magnitude and the two cells have to match.
                return column == Id_ParameterValue
                    ? toQString(units.getPreferredValueString(number, toBaseString(unit), true))
                    : toQString(units.getPreferredUnitString(number, toBaseString(unit)));
            }
            if (value != nullptr && type == Base::ValueInteger) {
                const int number = value->toInt();
                return column == Id_ParameterValue
                    ? toQString(units.getPreferredValueString(number, toBaseString(unit)))
                    : toQString(units.getPreferredUnitString(static_cast<double>(number), toBaseString(unit)));
            }
            return column == Id_ParameterValue ? QString(value != nullptr ? toQString(value->toString()) : QString())
                                               : unit;
        } catch (const Base::Exception&) {
            return unconverted();
        }
    case Id_ParameterLabel: return labelOf(row);
    // This searches the whole list; data() answers the column from the index instead and never
    // gets here.
    case Id_Sequence: return rows.indexOf(row);
    case Id_InstanceType: return getInstanceType(toQString(row.first->getName()), structure);
    case Id_ParameterValueSI:
        if (value != nullptr && type == Base::ValueDouble) {
            try {
                const double number = value->toDouble();
                // Scaling would never bring infinity below 1000, so engineering notation would
                // show it as "inf e+12".
                if (!std::isfinite(number)) {
                    return ownText();
                }
                return useEngineeringNotation ? toEngineeringNotation(number, 4) : QString::number(number, 'g', 6);
            } catch (const Base::Exception&) {
                return ownText();
            }
        }
        return ownText();
    case Id_ParameterUnitSI: return unit;
    default: return QVariant();
    }
}

QVariant ExpParametersTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size()) {
        return QVariant();
    }
    const int column = index.column();
    const Row& row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (column == Id_Sequence) {
            return index.row();
        }
        return displayText(row, column);
    case Qt::TextAlignmentRole:
        if (column > Id_ParameterUnitSI) {
            return QVariant();
        }
        if (column == Id_ParameterValue || column == Id_Sequence || column == Id_ParameterValueSI) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // The tooltip shows value and unit as stored, so the original can be read beside a
        // converted cell. If the value has no text, that part stays empty.
        if (column == Id_ParameterValue || column == Id_ParameterUnit || column == Id_ParameterValueSI ||
            column == Id_ParameterUnitSI) {
            QString valueText;
            if (row.second->getValue() != nullptr) {
                try {
                    valueText = toQString(row.second->getValue()->toString());
                } catch (const Base::Exception&) {
                }
            }
            return tr("%1 = %2 %3").arg(labelOf(row), valueText, toQString(row.second->getUnit()));
        }
        return QVariant();
    default: return QVariant();
    }
}

QModelIndex ExpParametersTableModel::indexFor(const QString& instance, const QString& name) const
{
    // Compares with the displayed instance name, which has lost everything up to the last "::", so
    // callers have to pass that short form. A miss is logged and gives an invalid index.
    for (int i = 0; i < rows.size(); ++i) {
        if (displayText(rows.at(i), Id_InstanceName).toString() == instance &&
            toQString(rows.at(i).second->getName()) == name) {
            return index(i, Id_ParameterLabel);
        }
    }
    BASE_TRACE(getPackageName(), Base::Warning,
               toBaseString(objectName()) << L"::indexFor(..): Parameter >" << toBaseString(instance) << L"."
                                          << toBaseString(name) << L"< not found");
    return QModelIndex();
}

}  // namespace Main
