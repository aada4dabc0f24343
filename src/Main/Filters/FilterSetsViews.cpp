/*
 * Builds the widgets in which filter sets are listed, picked and managed: a two-column table, a
 * tool bar with an editable combo box, and a form that puts such a table beside a column of
 * buttons. The tool bar changes no filter set itself; clicks, picks and typed text leave it as
 * signals, while its combo box follows the current row of a selection model. Models come from
 * outside through setModel. Columns are addressed by fixed numbers, 1 for the name and 2 for the
 * description, so this code depends on the column order of FilterSetsModel.
 */
#include "Main/Filters/FilterSetsViews.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/ConfigurationKeys.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Main {

FilterSetsTableView::FilterSetsTableView(QWidget* parent) : QTableView(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("FilterSetsTableView"));
    }
    setWindowTitle(QStringLiteral("Filter Sets Table"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setMaximumHeight(80);
}

// The base call comes first, because the header has no sections before it has a model. From the
// order 0 1 2 3 the moves give 1 0 2 3, then 1 2 0 3, then 1 2 3 0. With 0 and 3 hidden, name and
// description remain, and the description, as the last visible section, takes the spare width.
void FilterSetsTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    QHeaderView* vertical = verticalHeader();
    // Rows shrink to the smallest height the header allows, so that more of them fit under the
    // height limit set in the constructor.
    vertical->setDefaultSectionSize(vertical->minimumSectionSize());
    vertical->hide();
    QHeaderView* horizontal = horizontalHeader();
    horizontal->hideSection(0);
    horizontal->moveSection(horizontal->visualIndex(1), 0);
    horizontal->moveSection(horizontal->visualIndex(2), 1);
    horizontal->moveSection(horizontal->visualIndex(3), 2);
    horizontal->hideSection(3);
    horizontal->setStretchLastSection(true);
    horizontal->show();
    resizeColumnsToContents();
    sortByColumn(0, Qt::AscendingOrder);
}

FilterSetsToolBar::FilterSetsToolBar(QWidget* parent) : QToolBar(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("FilterSetsToolBar"));
    }
    setWindowTitle(QStringLiteral("Filter Sets"));
    setWindowFlags(Qt::FramelessWindowHint);

    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("cmbFilterSets"));
    m_comboBox->setDuplicatesEnabled(false);
    // This has to precede the textEdited connection below: a combo box has a line edit only while
    // it is editable.
    m_comboBox->setEditable(true);
    m_comboBox->setCompleter(nullptr);
    // Pressing Return adds no entry to the model; typed text is only passed on through
    // currentFilterSetTextChanged.
    m_comboBox->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox->setMaximumWidth(272);
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_comboBoxAction = addWidget(m_comboBox);
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FilterSetsToolBar::currentFilterSetIndexChanged);
    // textEdited reports typing only, not text set by code, so a change of the current entry is
    // not mistaken for user input.
    connect(m_comboBox->lineEdit(), &QLineEdit::textEdited, this, &FilterSetsToolBar::currentFilterSetTextChanged);

    // Each action's trigger is connected directly to a signal of the tool bar, so no slot stands
    // between a click and whoever listens.
    auto makeAction = [this](const char* icon, const char* text, const char* name, const char* tip,
                             void (FilterSetsToolBar::*signal)()) {
        QAction* action = addAction(QIcon(QString::fromLatin1(icon)), QString::fromLatin1(text), this, signal);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(tip));
        return action;
    };
    m_newAction = makeAction(":/Images/Filter-Add 24x24.png", "New Filter", "AddFilterAction",
                             "Create and select a new filter set.", &FilterSetsToolBar::newActionTriggered);
    m_copyAction =
        makeAction(":/Images/Filter-Clone 24x24.png", "Copy Filter", "CopyFilterAction",
                   "Create and select a copy of the current filter set.", &FilterSetsToolBar::copyActionTriggered);
    m_deleteAction = makeAction(":/Images/Filter-Delete 24x24.png", "Delete Filter", "DeleteFilterAction",
                                "Delete the current selected filter set.", &FilterSetsToolBar::deleteActionTriggered);
    const Base::ConfigurationKeys::BoolKey& organizeKey = Base::ConfigurationKeys::showOrganizeAction;
    // When the key is off, m_organizeAction stays null, so test it before use.
    if (Base::Configuration::getInstance().getBoolValue(organizeKey.key, organizeKey.defaultValue)) {
        m_organizeAction =
            makeAction(":/Images/Filter-Organize 24x24.png", "Organize Filter Sets", "OrganizeFilterSetsAction",
                       "Organize the current available filter sets.", &FilterSetsToolBar::organizeActionTriggered);
    }

    adjustSize();
    // The minimum is the fitted contents plus 4 pixels each way, so this has to follow adjustSize
    // and the adding of the last action.
    setMinimumSize(contentsRect().size() + QSize(2 * 2, 2 * 2));
    resize(minimumSize());
    updateActions();
}

void FilterSetsToolBar::updateActions()
{
    m_comboBoxAction->setEnabled(true);
    m_newAction->setEnabled(true);
    const bool current = m_comboBox->currentIndex() >= 0;
    m_copyAction->setEnabled(current);
    m_deleteAction->setEnabled(current);
}

void FilterSetsToolBar::setModel(QAbstractItemModel* model)
{
    m_model = model;
    m_comboBox->setModel(model);
    m_comboBox->setModelColumn(1);
    updateActions();
}

// The previous selection model is disconnected first, so setting the same one twice does not
// deliver its changes twice; null detaches the tool bar. The pointer is not owned: replace or
// clear it here before the selection model is destroyed.
void FilterSetsToolBar::setSelectionModel(QItemSelectionModel* selectionModel)
{
    if (m_selectionModel != nullptr) {
        disconnect(m_selectionModel, &QItemSelectionModel::selectionChanged, this,
                   &FilterSetsToolBar::slot_selectionChanged);
    }
    m_selectionModel = selectionModel;
    if (m_selectionModel != nullptr) {
        connect(m_selectionModel, &QItemSelectionModel::selectionChanged, this,
                &FilterSetsToolBar::slot_selectionChanged);
    }
}

// The current row serves directly as the combo box index, so the selection model must work on the
// same row order as the combo box's model. Without a current row the index becomes -1, and
// updateActions then disables Copy and Delete.
void FilterSetsToolBar::slot_selectionChanged()
{
    const QModelIndex current = m_selectionModel != nullptr ? m_selectionModel->currentIndex() : QModelIndex();
    m_comboBox->setCurrentIndex(current.isValid() ? current.row() : -1);
    updateActions();
}

FilterOrganizePanel::FilterOrganizePanel(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("FilterOrganize"));
    }
    // The title is looked up under the translation context "FilterOrganize", which is not the
    // class name.
    setWindowTitle(QCoreApplication::translate("FilterOrganize", "Organize Filter"));
    resize(421, 221);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("MainLayout"));
    auto* label = new QLabel(QStringLiteral("Filter Sets:"), this);
    label->setObjectName(QStringLiteral("LblFilterSets"));
    layout->addWidget(label, 0, 0);
    auto* table = new FilterSetsTableView(this);
    table->setObjectName(QStringLiteral("FilterSetsTableView"));
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1, 0);
    auto* buttons = new QVBoxLayout();
    buttons->setObjectName(QStringLiteral("VBtnsLayout"));
    layout->addLayout(buttons, 1, 1);
    struct Button {
        const char* name;
        const char* text;
        const char* icon;
        const char* tip;
        const char* status;
    };
    // A null icon marks an entry that has no icon and no tips; the loop tests the icon alone
    // before it uses the other three texts.
    const Button table_[] = {
        {"PbNew", "New", ":/Images/Filter-Add 24x24.png", "Create and select a new filter set.", "New Filter"},
        {"PbCopy", "Copy", ":/Images/Filter-Clone 24x24.png", "Create and select a copy of the current filter set.",
         "Copy Filter"},
        {"PbDelete", "Delete", ":/Images/Filter-Delete 24x24.png", "Delete the current selected filter set.",
         "Delete Filter"},
        {"PbClose", "Close", nullptr, nullptr, nullptr},
    };
    for (const Button& entry : table_) {
        auto* button = new QPushButton(QString::fromLatin1(entry.text), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        if (entry.icon != nullptr) {
            button->setIcon(QIcon(QString::fromLatin1(entry.icon)));
            button->setToolTip(QString::fromLatin1(entry.tip));
            button->setWhatsThis(QString::fromLatin1(entry.tip));
            button->setStatusTip(QString::fromLatin1(entry.status));
        }
        buttons->addWidget(button);
    }
    // Slots are matched by the object names of the children, so this must come after all of them
    // are named.
    QMetaObject::connectSlotsByName(this);
}

}  // namespace Main
