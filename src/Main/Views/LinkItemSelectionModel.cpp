/*
 * Keeps the selection and current index of two selection models in step although their item models
 * differ. Changes made here are applied locally, mapped to the other model and forwarded; changes
 * made there arrive by signal, are mapped back and applied through the base class only. That
 * asymmetry, together with Qt emitting nothing when nothing changes, keeps an update from circling
 * between the two.
 */
#include "Main/Views/LinkItemSelectionModel.h"

#include "Main/Views/ModelIndexProxyMapper.h"

#include <QDebug>

namespace Main {

struct LinkItemSelectionModel::Private {
    LinkItemSelectionModel* q;
    QAbstractItemModel* model;
    // Held as a plain pointer and not owned, so it must stay alive while selections are made here.
    QItemSelectionModel* linkedSelectionModel;
    // True only while the range form of select runs; the single-index form then returns without
    // doing anything.
    bool ignoreCurrentChanged = false;
    // A child of the selection model.
    ModelIndexProxyMapper* indexMapper;
};

namespace {

// An invalid range is reported with the whole selection. Such a selection is still applied: the
// selection models skip what they cannot place.
void checkSelectionRanges(const QItemSelection& selection)
{
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid()) {
            qDebug() << "Invalid range in selection" << selection;
            return;
        }
    }
}

}  // namespace

// The linked selection model must not be null, because its item model is read at once to build the
// mapper. In the mapper, left is this model and right is the linked one.
LinkItemSelectionModel::LinkItemSelectionModel(QAbstractItemModel* model, QItemSelectionModel* linkedSelectionModel,
                                               QObject* parent)
    : QItemSelectionModel(model, parent),
      d(new Private{this, model, linkedSelectionModel, false,
                    new ModelIndexProxyMapper(model, linkedSelectionModel->model(), this)})
{
    connect(linkedSelectionModel, &QItemSelectionModel::selectionChanged, this,
            &LinkItemSelectionModel::sourceSelectionChanged);
    connect(linkedSelectionModel, &QItemSelectionModel::currentChanged, this,
            &LinkItemSelectionModel::sourceCurrentChanged);
    connect(this, &QItemSelectionModel::currentChanged, this, &LinkItemSelectionModel::onCurrentChanged);
}

LinkItemSelectionModel::~LinkItemSelectionModel() = default;

// The local selection changes first, then the mapped one with the same command. The linked model's
// answer reaches sourceSelectionChanged during the second call and asks for a state that already
// holds here.
void LinkItemSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    d->ignoreCurrentChanged = true;
    QItemSelectionModel::select(selection, command);
    checkSelectionRanges(selection);
    const QItemSelection mapped = d->indexMapper->mapSelectionLeftToRight(selection);
    checkSelectionRanges(mapped);
    d->linkedSelectionModel->select(mapped, command);
    d->ignoreCurrentChanged = false;
}

void LinkItemSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (d->ignoreCurrentChanged) {
        return;
    }
    // The base class's single-index form would reach the range override and forward a second time
    // (a toggle forwarded twice undoes itself): the base's range form applies it here alone.
    QItemSelectionModel::select(QItemSelection(index, index), command);
    // An invalid index clears the linked selection whatever the command says, as there is nothing
    // to map.
    if (!index.isValid()) {
        d->linkedSelectionModel->clearSelection();
        return;
    }
    d->linkedSelectionModel->select(d->indexMapper->mapSelectionLeftToRight(QItemSelection(index, index)), command);
}

void LinkItemSelectionModel::sourceSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    checkSelectionRanges(selected);
    checkSelectionRanges(deselected);
    const QItemSelection mappedDeselection = d->indexMapper->mapSelectionRightToLeft(deselected);
    const QItemSelection mappedSelection = d->indexMapper->mapSelectionRightToLeft(selected);
    // The signal carries only differences, so they are applied one by one without clearing: with
    // rows 1 to 3 selected, removing 3 and adding 5 leaves 1, 2 and 5. Deselecting first means an
    // index present in both mapped parts ends up selected.
    QItemSelectionModel::select(mappedDeselection, QItemSelectionModel::Deselect);
    QItemSelectionModel::select(mappedSelection, QItemSelectionModel::Select);
}

void LinkItemSelectionModel::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    // Losing the current index here is not passed on; the linked model keeps its own.
    if (!current.isValid()) {
        return;
    }
    // NoUpdate moves only the current index and leaves the linked selection alone.
    d->linkedSelectionModel->setCurrentIndex(d->indexMapper->mapLeftToRight(current), QItemSelectionModel::NoUpdate);
}

void LinkItemSelectionModel::sourceCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    // When the change started here, the index mapped back is normally already current, so Qt
    // returns without a signal and the exchange ends.
    QItemSelectionModel::setCurrentIndex(d->indexMapper->mapRightToLeft(current), QItemSelectionModel::NoUpdate);
}

}  // namespace Main
