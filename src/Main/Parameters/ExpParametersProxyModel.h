#ifndef MAIN_PARAMETERS_EXPPARAMETERSPROXYMODEL_H
#define MAIN_PARAMETERS_EXPPARAMETERSPROXYMODEL_H

#include <QSortFilterProxyModel>

namespace Main {

class ParameterMap;

// The parameter table either as it is or, mapped-only, as the parameter map shows it: listed
// parameters only, in map order, under the map's labels and value names, one region's element of
// a region array.
class ExpParametersProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    ExpParametersProxyModel(const ParameterMap* map, QObject* parent = nullptr);

    void setMappedOnly(bool on);
    bool isMappedOnly() const { return mappedOnly; }
    void setRegionIndex(int index) { regionIndex = index; }
    QModelIndex indexFor(const QString& instance, const QString& name) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString sourceText(int sourceRow, int column) const;
    int mapIndexOf(int sourceRow) const;

    const ParameterMap* map;
    bool mappedOnly = false;
    int regionIndex = -1;
};

}  // namespace Main

#endif
