#ifndef MAIN_PARAMETERS_EXPPARAMETERSTABLEMODEL_H
#define MAIN_PARAMETERS_EXPPARAMETERSTABLEMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <QPair>

namespace Store {
class ExpParameter;
class ExpParameters;
class ExpParameterSet;
class ExperimentStructureImpl;
}  // namespace Store

namespace Main {

// A double with a power-of-thousand suffix ("e-03" … "e+12", empty for 1 to 1000), digits
// significant digits, always with a decimal point, whatever the process locale.
QString toEngineeringNotation(double value, int digits);

// One bricklet's axis and element parameters as one flat, read-only table, a row per parameter.
class ExpParametersTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum FieldIds {
        Id_InstanceName,
        Id_ParameterName,
        Id_ParameterValue,
        Id_ParameterUnit,
        Id_ParameterLabel,
        Id_Sequence,
        Id_InstanceType,
        Id_ParameterValueSI,
        Id_ParameterUnitSI
    };
    Q_ENUM(FieldIds)

    ExpParametersTableModel(const Store::ExpParameters* elParameters, const Store::ExperimentStructureImpl* structure,
                            const Store::ExpParameters* axisParameters, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Column Label of the first row of that instance and parameter name; invalid when there is none.
    QModelIndex indexFor(const QString& instance, const QString& name) const;

    // The instance type of a parameter set's name (column Instance Type).
    static QString getInstanceType(const QString& setName, const Store::ExperimentStructureImpl* structure);

private:
    using Row = QPair<const Store::ExpParameterSet*, const Store::ExpParameter*>;

    void setParameters(const Store::ExpParameters* parameters);
    QVariant displayText(const Row& row, int column) const;
    QString labelOf(const Row& row) const;

    const Store::ExpParameters* elParameters = nullptr;
    const Store::ExperimentStructureImpl* structure = nullptr;
    const Store::ExpParameters* axisParameters = nullptr;
    bool useEngineeringNotation = true;
    QList<Row> rows;
};

}  // namespace Main

#endif
