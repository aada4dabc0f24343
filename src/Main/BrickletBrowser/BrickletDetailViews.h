#ifndef MAIN_BRICKLETBROWSER_BRICKLETDETAILVIEWS_H
#define MAIN_BRICKLETBROWSER_BRICKLETDETAILVIEWS_H

#include <QList>
#include <QModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QDataWidgetMapper;
class QFormLayout;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QTextEdit;
class QVBoxLayout;

// The detail views of the current bricklet, each in a dock of the main window: they follow the
// current row of the selection model on the bricklet table model (not the proxy), read the row
// through a widget mapper, and write "<title> — <label>" into the dock's title. Nothing is written
// back. GUI thread.
namespace Main {

class ExpParametersView;

// The bricklet's experiment parameters, as the parameter map labels them.
class BrickletParameterData : public QWidget {
    Q_OBJECT

public:
    explicit BrickletParameterData(QWidget* parent = nullptr);
    // Once; without a selection model the view stays empty.
    void setModel(QAbstractItemModel* model, QItemSelectionModel* selectionModel);
    ExpParametersView* getParametersView() const { return parametersView; }

private slots:
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);

private:
    QDataWidgetMapper* mapper = nullptr;
    QAbstractItemModel* model = nullptr;
    QItemSelectionModel* selectionModel = nullptr;
    QVBoxLayout* layout = nullptr;
    ExpParametersView* parametersView = nullptr;
};

// Sample name, data-set name and every comment of the bricklet.
class BrickletCommentsView : public QWidget {
    Q_OBJECT

public:
    explicit BrickletCommentsView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model, QItemSelectionModel* selectionModel);
    QLineEdit* getSampleEdit() const { return sampleEdit; }
    QLineEdit* getDataSetEdit() const { return dataSetEdit; }
    QTextEdit* getCommentsEdit() const { return commentsEdit; }

private slots:
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);

private:
    QDataWidgetMapper* mapper = nullptr;
    QAbstractItemModel* model = nullptr;
    QItemSelectionModel* selectionModel = nullptr;
    QFormLayout* formLayout = nullptr;
    QVBoxLayout* commentsLayout = nullptr;
    QLineEdit* sampleEdit = nullptr;
    QLineEdit* dataSetEdit = nullptr;
    QLabel* commentsLabel = nullptr;
    QTextEdit* commentsEdit = nullptr;
};

// Every calibration entry of the bricklet, one a line, unwrapped.
class BrickletCalibrationData : public QWidget {
    Q_OBJECT

public:
    explicit BrickletCalibrationData(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model, QItemSelectionModel* selectionModel);
    QTextEdit* getCalibrationEdit() const { return calibrationEdit; }

private slots:
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);

private:
    QDataWidgetMapper* mapper = nullptr;
    QAbstractItemModel* model = nullptr;
    QItemSelectionModel* selectionModel = nullptr;
    QVBoxLayout* layout = nullptr;
    QTextEdit* calibrationEdit = nullptr;
};

// Every column of the row, one labelled read-only field each, in column order.
class CommonModelDataView : public QWidget {
    Q_OBJECT

public:
    explicit CommonModelDataView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model, QItemSelectionModel* selectionModel);
    const QList<QLabel*>& getLabels() const { return labels; }
    const QList<QLineEdit*>& getFields() const { return fields; }

private slots:
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);

private:
    QDataWidgetMapper* mapper = nullptr;
    QAbstractItemModel* model = nullptr;
    QItemSelectionModel* selectionModel = nullptr;
    QFormLayout* formLayout = nullptr;
    QList<QLabel*> labels;
    QList<QLineEdit*> fields;
};

}  // namespace Main

#endif
