#ifndef MAIN_PARAMETERS_EXPPARAMETERSDIALOG_H
#define MAIN_PARAMETERS_EXPPARAMETERSDIALOG_H

#include "Main/Bridge/ExpResultsListener.h"

#include <QDialog>

class QPushButton;

namespace Store {
class ExpParameters;
class ExperimentStructureImpl;
}  // namespace Store

namespace Main {

class ExpParametersView;

// "Bricklet Parameter Data": one bricklet's mapped parameters, modal. The parameters belong to the
// store: when the store is about to free the bricklet, its result set or all result sets, the
// table is emptied first.
class ExpParametersDialog : public QDialog, public ExpResultsListenerImpl {
    Q_OBJECT

public:
    ExpParametersDialog(QWidget* parent, const Store::ExpParameters* elParameters,
                        const Store::ExperimentStructureImpl* structure, int regionIndex,
                        const Store::ExpParameters* axisParameters);
    ~ExpParametersDialog() override;

    ExpParametersView* getView() const { return view; }
    QPushButton* getOkButton() const { return okButton; }

    void onExpResultBeginRemove(const Store::ExpResult& expResult) override;
    void onExpResultsBeginClear() override;
    void onExpResultBrickletBeginRemove(const Store::BrickletDescriptor& bricklet) override;
    void onExpResultBrickletsBeginClear(const Store::ExpResult& expResult) override;

private:
    bool isShowing(const Store::BrickletDescriptor& bricklet) const;
    bool isShowingOneOf(const Store::ExpResult& expResult) const;
    void release();

    ExpParametersView* view = nullptr;
    QPushButton* okButton = nullptr;
    const Store::ExpParameters* elParameters;
    const Store::ExpParameters* axisParameters;
};

}  // namespace Main

#endif
