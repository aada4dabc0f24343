#ifndef MAIN_PARAMETERS_EXPPARAMETERSVIEW_H
#define MAIN_PARAMETERS_EXPPARAMETERSVIEW_H

#include <QFrame>

class QCheckBox;

namespace Main {

class ExpParametersObject;
class ExpParametersProxyModel;
class ExpParametersTableModel;
class ExpParametersTableView;
class ParameterMap;

// A bricklet's parameters as a table with a "Show All" switch; the parameter selected stays
// selected when the bricklet or the mode changes.
class ExpParametersView : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QObject* ExpParameters READ getExpParameters WRITE setExpParameters RESET resetExpParameters)

public:
    ExpParametersView(QObject* holder, bool showAll, QWidget* parent = nullptr);
    ~ExpParametersView() override;

    // Takes ownership of the holder (an ExpParametersObject; anything else leaves the table empty).
    void setExpParameters(QObject* holder);
    QObject* getExpParameters() const;
    void resetExpParameters();

    ExpParametersTableView* getTableView() const { return tableView; }
    QCheckBox* getShowAllBox() const { return checkBox; }
    const ParameterMap* getParameterMap() const { return map; }

signals:
    void currentParameterChanged(const QString& rInstName, const QString& rParameterName);

private slots:
    void slot_showAll(bool bShowAll);
    void onCurrentParameterChanged(const QString& rInstName, const QString& rParameterName);

private:
    void releaseModels();
    QPair<QString, QString> currentParameter() const;

    ExpParametersObject* holder = nullptr;
    ParameterMap* map = nullptr;
    ExpParametersTableModel* tableModel = nullptr;
    ExpParametersProxyModel* proxyModel = nullptr;
    ExpParametersTableView* tableView = nullptr;
    QCheckBox* checkBox = nullptr;
};

}  // namespace Main

#endif
