#ifndef MAIN_RESULTBROWSER_EXPRESULTSSORTFILTERPROXYMODEL_H
#define MAIN_RESULTBROWSER_EXPRESULTSSORTFILTERPROXYMODEL_H

#include <QByteArray>
#include <QSortFilterProxyModel>

namespace Store {
class ExpResult;
class FilterDescriptor;
}  // namespace Store

namespace Main {

// Sorts the result-set table and hides the sets the current filter rejects. Keeps its sort column
// and order in the settings under its object name + "/State". GUI thread only.
class ExpResultsSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // The marker and version that open the saved state.
    static const quint32 stateMarker = 226;
    static const quint32 stateVersion = 1;

    explicit ExpResultsSortFilterProxyModel(QObject* parent = nullptr);
    ~ExpResultsSortFilterProxyModel() override;

    virtual QByteArray saveState() const;
    // False, leaving the sort as it is, for anything but a whole state of this proxy.
    virtual bool restoreState(const QByteArray& state);
    void restoreStateFromSettings();
    void saveStateToSettings() const;

    // The proxy's index of the set's row; invalid when the source is not the result-set model or the
    // set is not listed.
    QModelIndex indexFor(const Store::ExpResult* expResult) const;

public slots:
    // The filter belongs to the filter control and stays valid until its next announcement.
    void onFilterChanged(const Store::FilterDescriptor* pFilterDsc);
    void changeRowCount();

signals:
    void rowCountChanged(int cnt);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString settingsKey() const;

    const Store::FilterDescriptor* m_filter = nullptr;
};

}  // namespace Main

#endif
