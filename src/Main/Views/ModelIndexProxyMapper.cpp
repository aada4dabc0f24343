/*
 * Carries selections and single indexes from one model to another by passing them through the
 * proxies that lie between. The constructor works out two lists of proxies once, and the mappings
 * walk them forward from left to right and in reverse from right to left. Steps toward the shared
 * model use mapSelectionToSource, steps away from it mapSelectionFromSource. Single indexes take
 * the same path as one-cell selections. The lists hold weak pointers, so a destroyed proxy shows
 * up as null and the result is then empty.
 */
#include "Main/Views/ModelIndexProxyMapper.h"

#include <QAbstractProxyModel>
#include <QDebug>
#include <QList>
#include <QPointer>

#include <algorithm>

namespace Main {

struct ModelIndexProxyMapper::Private {
    explicit Private(ModelIndexProxyMapper* mapper) : q(mapper) {}

    void createProxyChain();
    // Whether a proxy of either chain has been destroyed: then nothing is mapped, not even through
    // the proxies before it, whose mappings may rest on the one that went.
    bool isChainBroken() const;

    ModelIndexProxyMapper* q;
    // Proxies from the left model toward the shared one, the left model first; "up" here means
    // toward the source.
    QList<QPointer<const QAbstractProxyModel>> proxyChainUp;
    // Proxies from just above the shared model to the right model, which comes last. The shared
    // model itself is in neither list.
    QList<QPointer<const QAbstractProxyModel>> proxyChainDown;
    QPointer<const QAbstractItemModel> leftModel;
    QPointer<const QAbstractItemModel> rightModel;
};

namespace {

const QAbstractProxyModel* sourceProxyOf(const QAbstractProxyModel* proxy)
{
    // Null for a source that is no proxy, which ends the walks in createProxyChain.
    return qobject_cast<const QAbstractProxyModel*>(proxy->sourceModel());
}

}  // namespace

bool ModelIndexProxyMapper::Private::isChainBroken() const
{
    const auto gone = [](const QPointer<const QAbstractProxyModel>& proxy) { return proxy.isNull(); };
    return std::any_of(proxyChainUp.begin(), proxyChainUp.end(), gone) ||
           std::any_of(proxyChainDown.begin(), proxyChainDown.end(), gone);
}

void ModelIndexProxyMapper::Private::createProxyChain()
{
    // Equal models leave both chains empty, so a selection comes back unchanged.
    if (rightModel.isNull() || leftModel == rightModel) {
        return;
    }
    QList<QPointer<const QAbstractProxyModel>> down;
    for (const QAbstractProxyModel* p = qobject_cast<const QAbstractProxyModel*>(rightModel.data()); p != nullptr;) {
        // Prepended because the walk runs from the right model toward its source, while mapping
        // left to right needs the opposite order.
        down.prepend(p);
        p = sourceProxyOf(p);
        if (p == leftModel) {
            proxyChainDown = down;
            return;
        }
    }
    for (const QAbstractProxyModel* p = qobject_cast<const QAbstractProxyModel*>(leftModel.data()); p != nullptr;) {
        proxyChainUp.append(p);
        p = sourceProxyOf(p);
        const int k = down.indexOf(p);
        // Example: with left A over B and right C over B, down is [B, C]. The walk from A finds B
        // at k = 0, so up is [A] and down.mid(1) is [C].
        if (p != nullptr && k >= 0) {
            proxyChainDown = down.mid(k + 1);
            return;
        }
    }
    // No proxy is shared, so each chain stays whole. A left model that is no proxy also ends here,
    // with an empty up chain.
    proxyChainDown = down;
}

ModelIndexProxyMapper::ModelIndexProxyMapper(const QAbstractItemModel* leftModel,
                                             const QAbstractItemModel* rightModel, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this))
{
    d->leftModel = leftModel;
    d->rightModel = rightModel;
    d->createProxyChain();
}

ModelIndexProxyMapper::~ModelIndexProxyMapper() = default;

int ModelIndexProxyMapper::getUpChainLength() const
{
    return d->proxyChainUp.size();
}

int ModelIndexProxyMapper::getDownChainLength() const
{
    return d->proxyChainDown.size();
}

QItemSelection ModelIndexProxyMapper::mapSelectionLeftToRight(const QItemSelection& selection) const
{
    if (selection.isEmpty()) {
        return QItemSelection();
    }
    if (selection.first().model() != d->leftModel) {
        qDebug() << "FAIL" << selection.first().model() << d->leftModel << d->rightModel;
    }
    if (d->isChainBroken()) {
        return QItemSelection();
    }
    QItemSelection mapped = selection;
    for (const auto& proxy : d->proxyChainUp) {
        if (proxy.isNull()) {
            return QItemSelection();
        }
        mapped = proxy->mapSelectionToSource(mapped);
    }
    for (const auto& proxy : d->proxyChainDown) {
        if (proxy.isNull()) {
            return QItemSelection();
        }
        mapped = proxy->mapSelectionFromSource(mapped);
    }
    return mapped;
}

QItemSelection ModelIndexProxyMapper::mapSelectionRightToLeft(const QItemSelection& selection) const
{
    if (selection.isEmpty()) {
        return QItemSelection();
    }
    if (selection.first().model() != d->rightModel) {
        qDebug() << "FAIL" << selection.first().model() << d->leftModel << d->rightModel;
    }
    if (d->isChainBroken()) {
        return QItemSelection();
    }
    QItemSelection mapped = selection;
    // Undoes mapSelectionLeftToRight step by step: the down chain before the up chain, the last
    // proxy first, each with the opposite mapping.
    for (auto it = d->proxyChainDown.crbegin(); it != d->proxyChainDown.crend(); ++it) {
        if (it->isNull()) {
            return QItemSelection();
        }
        mapped = (*it)->mapSelectionToSource(mapped);
    }
    for (auto it = d->proxyChainUp.crbegin(); it != d->proxyChainUp.crend(); ++it) {
        if (it->isNull()) {
            return QItemSelection();
        }
        mapped = (*it)->mapSelectionFromSource(mapped);
    }
    return mapped;
}

QModelIndex ModelIndexProxyMapper::mapLeftToRight(const QModelIndex& index) const
{
    // An invalid index makes an empty selection and so comes back as an invalid index.
    const QItemSelection mapped = mapSelectionLeftToRight(QItemSelection(index, index));
    return mapped.isEmpty() ? QModelIndex() : mapped.indexes().value(0);
}

QModelIndex ModelIndexProxyMapper::mapRightToLeft(const QModelIndex& index) const
{
    const QItemSelection mapped = mapSelectionRightToLeft(QItemSelection(index, index));
    return mapped.isEmpty() ? QModelIndex() : mapped.indexes().value(0);
}

}  // namespace Main
