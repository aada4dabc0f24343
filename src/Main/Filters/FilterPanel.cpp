#include "Main/Filters/FilterPanel.h"

#include "Main/Application/Application.h"
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterSetsViews.h"
#include "Main/Filters/FilterXml.h"
#include "Main/ResultBrowser/ViewState.h"

#include <QComboBox>
#include <QDataStream>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QSettings>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace Main {

namespace {

const quint32 filterPanelStateMarker = 165;
const quint32 filterPanelStateVersion = 1;
const QItemSelectionModel::SelectionFlags makeCurrentFlags =
    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows;

// The one organise toggle of the program: the widget the organise action has shown.
QPointer<QWidget>& organizeToggle()
{
    static QPointer<QWidget> shown;
    return shown;
}

}  // namespace

FilterPanel::FilterPanel(QWidget* parent) : QWidget(parent)
{
    createWidgets();
    restoreSettings();
}

FilterPanel::~FilterPanel()
{
    saveSettings();
    if (organizeToggle() == m_tableView) {
        organizeToggle() = nullptr;
    }
}

void FilterPanel::createWidgets()
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("FilterPanel"));
    }
    updateWindowTitle(QString());
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("MainLayout"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new FilterSetsToolBar(this);
    m_mainLayout->addWidget(m_toolBar);
    m_tableView = new FilterSetsTableView(this);
    m_tableView->hide();
    m_mainLayout->addWidget(m_tableView);
    m_tableView->setModel(&m_model);
    m_toolBar->setModel(&m_model);
    m_selectionModel = m_tableView->selectionModel();
    m_toolBar->setSelectionModel(m_selectionModel);
    m_filterControl = new FilterControl(this);
    m_mainLayout->addWidget(m_filterControl);
    adjustSize();
    setMinimumSize(contentsRect().size() + QSize(2 * 2, 2 * 2));
    resize(minimumSize());

    connect(m_toolBar, &FilterSetsToolBar::newActionTriggered, this, &FilterPanel::onNewActionTriggered);
    connect(m_toolBar, &FilterSetsToolBar::copyActionTriggered, this, &FilterPanel::onCopyActionTriggered);
    connect(m_toolBar, &FilterSetsToolBar::deleteActionTriggered, this, &FilterPanel::onDeleteActionTriggered);
    connect(m_toolBar, &FilterSetsToolBar::organizeActionTriggered, this, &FilterPanel::onOrganizeActionTriggered);
    connect(m_toolBar, &FilterSetsToolBar::currentFilterSetIndexChanged, this,
            &FilterPanel::onCurrentFilterSetIndexChanged);
    connect(m_toolBar, &FilterSetsToolBar::currentFilterSetTextChanged, this,
            &FilterPanel::onCurrentFilterSetTextChanged);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &FilterPanel::onDataChanged);
    connect(m_selectionModel, &QItemSelectionModel::currentRowChanged, this, &FilterPanel::onCurrentRowChanged);
    connect(m_filterControl, &FilterControl::filterChanged, this, &FilterPanel::filterChanged);
    connect(m_toolBar->getComboBox()->lineEdit(), &QLineEdit::editingFinished, this,
            &FilterPanel::onFilterSetEditingFinished);
}

void FilterPanel::updateWindowTitle(const QString& name)
{
    const QString title = name.isEmpty() ? tr("Filter") : tr("Filter") + QStringLiteral(" \u2014 ") + name;
    const QIcon icon(QStringLiteral(":/Images/Filter.png"));
    setWindowTitle(title);
    setWindowIcon(icon);
    if (QWidget* dock = parentWidget()) {
        dock->setWindowTitle(title);
        dock->setWindowIcon(icon);
    }
}

QString FilterPanel::currentName() const
{
    const QModelIndex current = m_selectionModel->currentIndex();
    return current.isValid() ? m_model.index(current.row(), FilterSetsModel::Id_Name).data().toString() : QString();
}

const Store::FilterDescriptor* FilterPanel::getCurrentFilter() const
{
    const QModelIndex current = m_selectionModel != nullptr ? m_selectionModel->currentIndex() : QModelIndex();
    const auto* set = current.isValid() ? current.data(FilterSetsModel::FilterSetRole).value<FilterSet*>() : nullptr;
    return set != nullptr ? set->getFilter() : nullptr;
}

void FilterPanel::makeCurrent(const QModelIndex& index)
{
    m_selectionModel->setCurrentIndex(index, makeCurrentFlags);
}

void FilterPanel::onNewActionTriggered()
{
    makeCurrent(m_model.addFilterSet());
}

void FilterPanel::onCopyActionTriggered()
{
    makeCurrent(m_model.copyFilterSet(currentName()));
}

void FilterPanel::onDeleteActionTriggered()
{
    const QModelIndex current = m_selectionModel->currentIndex();
    if (!current.isValid()) {
        return;
    }
    m_model.removeFilterSet(currentName());
    // The selection model and the combo box each pick a neighbour of their own, or none; the
    // panel settles on one, so that the combo box, the table and the filter in force agree.
    const QModelIndex picked = m_selectionModel->currentIndex();
    const int count = m_model.rowCount();
    const int row = picked.isValid() ? picked.row() : (count > 0 ? qMin(current.row(), count - 1) : -1);
    m_toolBar->getComboBox()->setCurrentIndex(row);
    makeCurrent(m_model.index(row, FilterSetsModel::Id_FilterDescriptor));
}

void FilterPanel::onOrganizeActionTriggered()
{
    QPointer<QWidget>& toggle = organizeToggle();
    if (toggle != nullptr) {
        toggle->hide();
        toggle = nullptr;
    } else {
        toggle = m_tableView;
        m_tableView->show();
    }
}

void FilterPanel::onCurrentFilterSetIndexChanged(int idx)
{
    makeCurrent(m_model.index(idx, FilterSetsModel::Id_FilterDescriptor));
}

void FilterPanel::onCurrentFilterSetTextChanged(const QString& text)
{
    const QModelIndex current = m_selectionModel->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const QModelIndex name = m_model.index(current.row(), FilterSetsModel::Id_Name);
    if (name.data(Qt::EditRole).toString() != text) {
        m_model.setData(name, text, Qt::EditRole);
    }
}

void FilterPanel::onFilterSetEditingFinished()
{
    QLineEdit* editor = m_toolBar->getComboBox()->lineEdit();
    const QString name = currentName();
    if (editor->text() != name) {
        editor->setText(name);
    }
}

void FilterPanel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex current = m_selectionModel->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const QModelIndex name = m_model.index(current.row(), FilterSetsModel::Id_Name);
    if (!(name < topLeft) && !(bottomRight < name)) {
        updateWindowTitle(name.data().toString());
    }
}

void FilterPanel::onCurrentRowChanged(const QModelIndex& current, const QModelIndex& /*previous*/)
{
    if (!current.isValid()) {
        updateWindowTitle(QString());
        m_filterControl->setFilterDescriptor(nullptr);
        emit filterChanged(nullptr);
        return;
    }
    const QModelIndex name = m_model.index(current.row(), FilterSetsModel::Id_Name);
    updateWindowTitle(name.data().toString());
    m_tableView->scrollTo(name, QAbstractItemView::EnsureVisible);
    auto* set = current.data(FilterSetsModel::FilterSetRole).value<FilterSet*>();
    Store::FilterDescriptor* filter = set != nullptr ? set->getFilter() : nullptr;
    m_filterControl->setFilterDescriptor(filter);
    emit filterChanged(filter);
}

void FilterPanel::connectNotify(const QMetaMethod& signal)
{
    // The new receiver learns the filter in force after its connection is made, never from inside it.
    if (signal == QMetaMethod::fromSignal(&FilterPanel::filterChanged)) {
        QMetaObject::invokeMethod(
            this, [this] { emit filterChanged(getCurrentFilter()); }, Qt::QueuedConnection);
    }
}

QByteArray FilterPanel::saveState() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    ViewState::prepare(out);
    out << filterPanelStateMarker << filterPanelStateVersion << currentName();
    return bytes;
}

bool FilterPanel::restoreState(const QByteArray& bytes)
{
    QString name;
    if (!readState(bytes, name)) {
        return false;
    }
    if (!name.isEmpty()) {
        makeCurrent(m_model.indexFor(name));
    }
    return true;
}

bool FilterPanel::readState(const QByteArray& bytes, QString& name)
{
    name = QString();
    QDataStream in(bytes);
    ViewState::prepare(in);
    if (in.atEnd()) {
        return false;
    }
    quint32 marker = 0;
    quint32 version = 0;
    in >> marker >> version;
    if (in.status() != QDataStream::Ok || marker != filterPanelStateMarker || version != filterPanelStateVersion) {
        return false;
    }
    in >> name;
    if (in.status() != QDataStream::Ok) {
        name = QString();
    }
    return true;
}

QString FilterPanel::settingsKey(const char* suffix) const
{
    return objectName() + QLatin1String(suffix);
}

QByteArray FilterPanel::settingsBytes(const QString& key) const
{
    const QVariant value = Application::instance()->getSettingsValue(key);
    return value.type() == QVariant::ByteArray ? value.toByteArray() : QByteArray();
}

void FilterPanel::saveSettings()
{
    Application* application = Application::instance();
    application->setSettingsValue(settingsKey("/State"), saveState());
    application->setSettingsValue(settingsKey("/FilterSets"), m_model.saveState());
    if (!settingsBytes(settingsKey("/Filter")).isEmpty()) {
        application->getSettings()->remove(settingsKey("/Filter"));
    }
}

void FilterPanel::restoreSettings()
{
    Application* application = Application::instance();
    const QString setsKey = settingsKey("/FilterSets");
    const QVariant stored = application->getSettingsValue(setsKey);
    m_model.restoreState(settingsBytes(setsKey));
    // What the reader could not use is kept aside before the exit's save replaces the value.
    const bool unread = !m_model.getReadError().isEmpty() ||
        (stored.isValid() && stored.type() != QVariant::ByteArray && !stored.toString().isEmpty());
    if (unread) {
        application->setSettingsValue(setsKey + QStringLiteral(".unread"), stored);
    }

    const QByteArray oldFilter = settingsBytes(settingsKey("/Filter"));
    if (!oldFilter.isEmpty()) {
        Store::FilterDescriptor filter;
        QXmlStreamReader xml(oldFilter);
        XmlFilter().read(xml, filter);
        makeCurrent(m_model.addFilterSet(&filter));
    }
    m_tableView->resizeColumnsToContents();
    restoreState(settingsBytes(settingsKey("/State")));
}

}  // namespace Main
