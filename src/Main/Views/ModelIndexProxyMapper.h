#ifndef MAIN_VIEWS_MODELINDEXPROXYMAPPER_H
#define MAIN_VIEWS_MODELINDEXPROXYMAPPER_H

#include <QItemSelection>
#include <QModelIndex>
#include <QObject>

#include <memory>

class QAbstractItemModel;

namespace Main {

// Maps indexes and selections between two models joined through chains of proxy models: from the
// left model down to the model both share and up to the right one. The chains are found once; a
// proxy destroyed later makes every mapping through it empty. Owns none of the models.
class ModelIndexProxyMapper : public QObject {
    Q_OBJECT

public:
    ModelIndexProxyMapper(const QAbstractItemModel* leftModel, const QAbstractItemModel* rightModel,
                          QObject* parent = nullptr);
    ~ModelIndexProxyMapper() override;

    QModelIndex mapLeftToRight(const QModelIndex& index) const;
    QModelIndex mapRightToLeft(const QModelIndex& index) const;
    QItemSelection mapSelectionLeftToRight(const QItemSelection& selection) const;
    QItemSelection mapSelectionRightToLeft(const QItemSelection& selection) const;

    // The lengths of the chains, for a caller that wants to know how the models are joined.
    int getUpChainLength() const;
    int getDownChainLength() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace Main

#endif
