/*
 * Shows the parameters of one bricklet and lets go of them before the store frees them. The two
 * parameter pointers are kept as identities: isShowing compares them with those of a bricklet and
 * isShowingOneOf does so for a whole result. The listener callbacks use these tests to decide
 * whether to call release, which empties the view and nulls both pointers, so that later tests
 * match nothing.
 */
#include "Main/Parameters/ExpParametersDialog.h"

#include "Main/Parameters/ExpParametersView.h"
#include "Main/ResultBrowser/ExpParametersObject.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace Main {

ExpParametersDialog::ExpParametersDialog(QWidget* parent, const Store::ExpParameters* el,
                                         const Store::ExperimentStructureImpl* structure, int regionIndex,
                                         const Store::ExpParameters* axes)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), elParameters(el), axisParameters(axes)
{
    auto* layout = new QVBoxLayout;
    view = new ExpParametersView(nullptr, false, this);
    view->setExpParameters(new ExpParametersObject(el, structure, regionIndex, axes));
    layout->addWidget(view);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    // The layout was made without a parent; this hands it to the dialog, which then owns it.
    setLayout(layout);
    adjustSize();
    setWindowTitle(tr("Bricklet Parameter Data"));
}

ExpParametersDialog::~ExpParametersDialog() = default;

bool ExpParametersDialog::isShowing(const Store::BrickletDescriptor& bricklet) const
{
    if (elParameters == nullptr && axisParameters == nullptr) {
        return false;
    }
    // One match is enough. The null tests matter: without them a dialog that has no axis
    // parameters would match each bricklet that has none either.
    return (elParameters != nullptr && bricklet.getExpElParameters() == elParameters) ||
           (axisParameters != nullptr && bricklet.getAxisParameters() == axisParameters);
}

bool ExpParametersDialog::isShowingOneOf(const Store::ExpResult& expResult) const
{
    if (elParameters == nullptr && axisParameters == nullptr) {
        return false;
    }
    bool found = false;
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    // The search keeps its state in context and stops at the first match. The close call below
    // therefore runs on every path from here, also after an early stop or when no bricklet was
    // found.
    if (expResult.findFirstBricklet(&context, nullptr, &bricklet)) {
        do {
            found = bricklet != nullptr && isShowing(*bricklet);
        } while (!found && expResult.findNextBricklet(context, &bricklet));
    }
    expResult.findCloseBricklet(&context);
    return found;
}

void ExpParametersDialog::release()
{
    view->resetExpParameters();
    elParameters = nullptr;
    axisParameters = nullptr;
}

void ExpParametersDialog::onExpResultBeginRemove(const Store::ExpResult& expResult)
{
    // This has to happen while the result's bricklets can still be walked, since the test reads
    // each of them.
    if (isShowingOneOf(expResult)) {
        release();
    }
}

void ExpParametersDialog::onExpResultsBeginClear()
{
    // All results go, so no test is needed; the dialog may have been released before.
    release();
}

void ExpParametersDialog::onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet)
{
    if (isShowing(bricklet)) {
        release();
    }
}

void ExpParametersDialog::onExpResultBrickletsBeginClear(const Store::ExpResult& expResult)
{
    if (isShowingOneOf(expResult)) {
        release();
    }
}

}  // namespace Main
