#ifndef MAIN_VIEWS_LINKITEMSELECTIONMODEL_H
#define MAIN_VIEWS_LINKITEMSELECTIONMODEL_H

#include <QItemSelectionModel>

#include <memory>

namespace Main {

// A selection model on one model (typically a sort/filter proxy) that keeps a linked selection
// model (typically on the proxy's source) in step both ways, for the selection and the current
// index. Selections made here are forwarded; changes arriving from the linked model are applied
// without forwarding, so nothing echoes.
class LinkItemSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    LinkItemSelectionModel(QAbstractItemModel* model, QItemSelectionModel* linkedSelectionModel,
                           QObject* parent = nullptr);
    ~LinkItemSelectionModel() override;

    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

public slots:
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

private slots:
    void sourceSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void sourceCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace Main

#endif
