/*
 * Shows the parameter table with a fixed default column layout, lets a stored header layout
 * override it, and can copy the visible cells as text. The constructor reads the stored layout
 * before there are columns, so it waits in pendingHeaderState until setModel() brings some; the
 * destructor writes the current layout back. Columns are addressed by the field ids of
 * ExpParametersTableModel, so a model set here, proxies included, has to keep that column
 * numbering.
 */
#include "Main/Parameters/ExpParametersTableView.h"

#include "Base/Config/Configuration.h"
#include "Main/Parameters/ExpParametersTableModel.h"
#include "Main/ResultBrowser/ViewState.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QHeaderView>
#include <QMenu>

namespace Main {

ExpParametersTableView::ExpParametersTableView(QWidget* parent) : QTableView(parent)
{
    // The name is part of the settings key, so it has to be set before restoreState() below.
    // Renaming the view later would make the destructor store under another key.
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("ExpParametersTableView"));
    }
    setWindowTitle(QStringLiteral("Experiment Parameters Table"));
    // Without this setting copyAction stays null, and users of getCopyAction() have to expect
    // that.
    if (Base::Configuration::getInstance().getBoolValue(L"Debug.Main.ExpParametersTableView.enableCopy", false)) {
        copyAction = new QAction(tr("Copy"), this);
        copyAction->setStatusTip(tr("Copy parameter data to clipboard"));
        copyAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_C));
        connect(copyAction, &QAction::triggered, this, &ExpParametersTableView::slot_copyParameters2CB);
        // Adding the action to the widget is what makes its shortcut work here; the context menu
        // alone would not.
        addAction(copyAction);
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    restoreState(ViewState::read(settingsKey()));
}

ExpParametersTableView::~ExpParametersTableView()
{
    // A header without columns holds no layout worth keeping over the one stored.
    if (horizontalHeader()->count() > 0) {
        ViewState::write(settingsKey(), saveState());
    }
}

// Reading clears the flag, so a layout restored for one model is not taken as restored for the
// next.
bool ExpParametersTableView::takeRestoredLayout()
{
    const bool restored = restoredLayout;
    restoredLayout = false;
    return restored;
}

QString ExpParametersTableView::settingsKey() const
{
    return objectName() + QStringLiteral("/State");
}

QByteArray ExpParametersTableView::saveState() const
{
    return ViewState::writeHeaderRecord(stateMarker, stateVersion, *horizontalHeader());
}

bool ExpParametersTableView::restoreState(const QByteArray& state)
{
    QByteArray headerState;
    if (!ViewState::readHeaderRecord(state, stateMarker, stateVersion, headerState)) {
        return false;
    }
    // With no columns the state cannot be checked against the header yet. True then means that the
    // record was readable, not that the layout was applied; setModel() decides that later.
    if (horizontalHeader()->count() == 0) {
        pendingHeaderState = headerState;
        return true;
    }
    return ViewState::fitsHeader(headerState, *horizontalHeader()) && horizontalHeader()->restoreState(headerState);
}

void ExpParametersTableView::setModel(QAbstractItemModel* newModel)
{
    QTableView::setModel(newModel);
    QHeaderView* vertical = verticalHeader();
    vertical->setMinimumSectionSize(vertical->defaultSectionSize());
    vertical->hide();
    QHeaderView* header = horizontalHeader();
    header->hideSection(ExpParametersTableModel::Id_InstanceName);
    header->hideSection(ExpParametersTableModel::Id_ParameterName);
    // The targets are filled from left to right, and visualIndex() is asked again each time
    // because every move shifts other sections. Label goes from position 4 to 0, which pushes
    // Value from 2 to 3 before it moves to 1.
    header->moveSection(header->visualIndex(ExpParametersTableModel::Id_ParameterLabel), 0);
    header->moveSection(header->visualIndex(ExpParametersTableModel::Id_ParameterValue), 1);
    header->moveSection(header->visualIndex(ExpParametersTableModel::Id_ParameterUnit), 2);
    if (Base::Configuration::getInstance().getBoolValue(L"Debug.Main.ExpParametersTableView.showValueAndUnitInSI",
                                                        false)) {
        header->moveSection(header->visualIndex(ExpParametersTableModel::Id_ParameterValueSI), 3);
        header->moveSection(header->visualIndex(ExpParametersTableModel::Id_ParameterUnitSI), 4);
    } else {
        header->hideSection(ExpParametersTableModel::Id_ParameterValueSI);
        header->hideSection(ExpParametersTableModel::Id_ParameterUnitSI);
    }
    header->hideSection(ExpParametersTableModel::Id_Sequence);
    header->hideSection(ExpParametersTableModel::Id_InstanceType);
    resizeColumnsToContents();
    header->show();
    sortByColumn(ExpParametersTableModel::Id_Sequence, Qt::AscendingOrder);
    // This comes after the defaults so that the stored layout overrides them. Without columns, as
    // after setModel(nullptr), the state is kept for a later model; once tried it is dropped,
    // whether it fitted or not.
    if (!pendingHeaderState.isEmpty() && header->count() > 0) {
        restoredLayout = ViewState::fitsHeader(pendingHeaderState, *header) && header->restoreState(pendingHeaderState);
        pendingHeaderState.clear();
    }
}

QSize ExpParametersTableView::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (model() != nullptr && model()->rowCount() > 0) {
        // The frame around the cells as well, so that nothing needs a scroll bar.
        const int frame = 2 * frameWidth();
        // The vertical header is hidden and adds no width, while the horizontal one is visible and
        // adds its height below.
        hint.setWidth(horizontalHeader()->length() + horizontalHeader()->offset() + frame);
        hint.setHeight(verticalHeader()->length() + verticalHeader()->offset() + horizontalHeader()->height() + frame);
    }
    return hint;
}

void ExpParametersTableView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    if (copyAction != nullptr) {
        menu.addAction(copyAction);
    }
    menu.exec(event->globalPos());
}

// Covers every row of the model, not just the selection, in the order shown. Columns follow their
// visual order without the hidden ones, so the default layout starts with "Label", "Value" and
// "Unit" separated by tabs.
QString ExpParametersTableView::getCopyText() const
{
    const QAbstractItemModel* shown = model();
    if (shown == nullptr || shown->rowCount() == 0) {
        return QString();
    }
    const QHeaderView* header = horizontalHeader();
    QList<int> sections;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Positions on screen and model columns differ once sections have moved; headerData() and
        // index() need the logical number.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            sections.append(logical);
        }
    }
    QString text;
    QStringList cells;
    for (int section : sections) {
        cells.append(shown->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row = 0; row < shown->rowCount(); ++row) {
        cells.clear();
        for (int section : sections) {
            cells.append(shown->index(row, section).data(Qt::DisplayRole).toString());
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void ExpParametersTableView::slot_copyParameters2CB()
{
    const QString text = getCopyText();
    // With no model or no rows the clipboard keeps what it had.
    if (text.isEmpty()) {
        return;
    }
    // As Unicode: unit symbols such as "Ω" and "Å" would not survive an 8-bit conversion.
    QApplication::clipboard()->setText(text);
}

}  // namespace Main
