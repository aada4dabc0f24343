#include "Main/BrickletBrowser/BrickletDetailViews.h"

#include "Base/Logging/LogManager.h"
#include "Main/Application/MainLog.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/Parameters/ExpParametersView.h"
#include "Main/Strings/StringConversions.h"

#include <QAbstractItemModel>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QItemDelegate>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Main {

namespace {

// Writes a column's value into a field by the field's default property. A column that hands out a
// new object (the parameters) is shown by its display text, and the object is deleted, not lost.
class DetailFieldDelegate : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (value.userType() == QMetaType::QObjectStar) {
            delete value.value<QObject*>();
            if (auto* field = qobject_cast<QLineEdit*>(editor)) {
                field->setText(index.data(Qt::DisplayRole).toString());
            }
            return;
        }
        QItemDelegate::setEditorData(editor, index);
    }
};

QDataWidgetMapper* createMapper(QWidget* view, QAbstractItemModel* model)
{
    auto* mapper = new QDataWidgetMapper(view);
    mapper->setModel(model);
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    return mapper;
}

// The mapper follows the current row first, the view after it.
void followCurrentRow(QWidget* view, QDataWidgetMapper* mapper, QItemSelectionModel* selectionModel)
{
    if (selectionModel == nullptr) {
        return;
    }
    mapper->setCurrentModelIndex(selectionModel->currentIndex());
    QObject::connect(selectionModel, &QItemSelectionModel::currentRowChanged, mapper,
                     &QDataWidgetMapper::setCurrentModelIndex);
    QObject::connect(selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), view,
                     SLOT(onCurrentRowChanged(QModelIndex, QModelIndex)));
}

void traceRowChange(const QWidget& view, const QModelIndex& current)
{
    BASE_TRACE(getPackageName(), Base::Info,
               toBaseString(view.objectName()) << L"::onCurrentRowChanged: " << L"current=QModelIndex(" << current.row()
                                               << L"," << current.column() << L")");
}

// The dock's title: the view's own, and for a current row " — " and the row's label.
void updateDockTitle(const QWidget& view, const QAbstractItemModel* model, const QModelIndex& current)
{
    QString title = view.windowTitle();
    if (current.isValid() && model != nullptr) {
        title += QStringLiteral(" \u2014 ") +
            model->index(current.row(), BrickletsTableModel::Id_Label, QModelIndex()).data(Qt::DisplayRole).toString();
    }
    if (QWidget* dock = view.parentWidget()) {
        dock->setWindowTitle(title);
    }
}

QTextEdit* createTextBox(QWidget* parent, const QString& name)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setMinimumWidth(280);
    return box;
}

QLineEdit* createField(QWidget* parent, const QString& name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}

void setUpView(QWidget& view, const QString& title, const QString& name)
{
    view.setWindowTitle(title);
    if (view.objectName().isEmpty()) {
        view.setObjectName(name);
    }
}

}  // namespace

BrickletParameterData::BrickletParameterData(QWidget* parent) : QWidget(parent)
{
    setUpView(*this, tr("Parameter Data"), QStringLiteral("BrickletParameterData"));
}

void BrickletParameterData::setModel(QAbstractItemModel* newModel, QItemSelectionModel* newSelectionModel)
{
    model = newModel;
    selectionModel = newSelectionModel;
    layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(6, 6, 6, 6);
    parametersView = new ExpParametersView(nullptr, false, this);
    QMetaObject::invokeMethod(parametersView, "slot_showAll", Qt::DirectConnection, Q_ARG(bool, false));
    parametersView->setObjectName(QStringLiteral("ParameterData"));
    parametersView->setMinimumWidth(280);
    layout->addWidget(parametersView);
    mapper = createMapper(this, model);
    // The view takes over the parameters object the model hands out for each row.
    mapper->addMapping(parametersView, BrickletsTableModel::Id_ParameterSnapshot, "ExpParameters");
    followCurrentRow(this, mapper, selectionModel);
}

void BrickletParameterData::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&)
{
    traceRowChange(*this, current);
    if (!current.isValid() && parametersView != nullptr) {
        parametersView->resetExpParameters();
    }
    updateDockTitle(*this, model, current);
}

BrickletCommentsView::BrickletCommentsView(QWidget* parent) : QWidget(parent)
{
    setUpView(*this, tr("Comments"), QStringLiteral("BrickletCommentsView"));
}

void BrickletCommentsView::setModel(QAbstractItemModel* newModel, QItemSelectionModel* newSelectionModel)
{
    model = newModel;
    selectionModel = newSelectionModel;
    formLayout = new QFormLayout(this);
    formLayout->setObjectName(QStringLiteral("CommentsLayout"));
    formLayout->setSpacing(2);
    formLayout->setContentsMargins(6, 6, 6, 6);
    commentsLayout = new QVBoxLayout();
    sampleEdit = createField(this, QStringLiteral("Comments"));
    dataSetEdit = createField(this, QStringLiteral("Comments"));
    commentsLabel = new QLabel(tr("Comments"), this);
    commentsEdit = createTextBox(this, QStringLiteral("Comments"));
    formLayout->addRow(tr("Sample:"), sampleEdit);
    formLayout->addRow(tr("Data Set:"), dataSetEdit);
    commentsLayout->addWidget(commentsLabel);
    commentsLayout->addWidget(commentsEdit);
    formLayout->addRow(commentsLayout);
    mapper = createMapper(this, model);
    mapper->addMapping(sampleEdit, BrickletsTableModel::Id_SampleName, "text");
    mapper->addMapping(dataSetEdit, BrickletsTableModel::Id_DataSetName, "text");
    mapper->addMapping(commentsEdit, BrickletsTableModel::Id_Comments, "plainText");
    followCurrentRow(this, mapper, selectionModel);
}

void BrickletCommentsView::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&)
{
    traceRowChange(*this, current);
    if (!current.isValid() && sampleEdit != nullptr) {
        sampleEdit->clear();
        dataSetEdit->clear();
        commentsEdit->clear();
    }
    updateDockTitle(*this, model, current);
}

BrickletCalibrationData::BrickletCalibrationData(QWidget* parent) : QWidget(parent)
{
    setUpView(*this, tr("Calibration"), QStringLiteral("BrickletCalibrationData"));
}

void BrickletCalibrationData::setModel(QAbstractItemModel* newModel, QItemSelectionModel* newSelectionModel)
{
    model = newModel;
    selectionModel = newSelectionModel;
    layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(6, 6, 6, 6);
    calibrationEdit = createTextBox(this, QStringLiteral("CalibrationData"));
    calibrationEdit->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(calibrationEdit);
    mapper = createMapper(this, model);
    mapper->addMapping(calibrationEdit, BrickletsTableModel::Id_Calibration, "plainText");
    followCurrentRow(this, mapper, selectionModel);
}

void BrickletCalibrationData::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&)
{
    traceRowChange(*this, current);
    if (!current.isValid() && calibrationEdit != nullptr) {
        calibrationEdit->clear();
    }
    updateDockTitle(*this, model, current);
}

CommonModelDataView::CommonModelDataView(QWidget* parent) : QWidget(parent)
{
    setUpView(*this, tr("Common Model Data View"), QStringLiteral("CommonModelDataView"));
}

void CommonModelDataView::setModel(QAbstractItemModel* newModel, QItemSelectionModel* newSelectionModel)
{
    model = newModel;
    selectionModel = newSelectionModel;
    formLayout = new QFormLayout(this);
    formLayout->setObjectName(QStringLiteral("FormLayout"));
    formLayout->setSpacing(2);
    formLayout->setContentsMargins(6, 6, 6, 6);
    formLayout->setLabelAlignment(Qt::AlignRight);
    mapper = createMapper(this, model);
    mapper->setItemDelegate(new DetailFieldDelegate(mapper));
    const int columns = model != nullptr ? model->columnCount(QModelIndex()) : 0;
    for (int column = 0; column < columns; ++column) {
        const QString header = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        auto* label = new QLabel(header, this);
        QLineEdit* field = createField(this, header);
        formLayout->addRow(label, field);
        labels.push_back(label);
        fields.push_back(field);
        mapper->addMapping(field, column);
    }
    followCurrentRow(this, mapper, selectionModel);
}

void CommonModelDataView::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&)
{
    traceRowChange(*this, current);
    if (!current.isValid()) {
        for (QLineEdit* field : fields) {
            field->clear();
        }
    }
    updateDockTitle(*this, model, current);
}

}  // namespace Main
