// The main window's export, convert and dump commands, its reaction to export state changes, and
// the preferences it keeps.
#include "Main/MainWindow/MainWindow.h"

#include "Base/Logging/LogManager.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/Application.h"
#include "Main/Application/MainLog.h"
#include "Main/Application/MessageBoxes.h"
#include "Main/Application/ScrollableMessageBox.h"
#include "Main/BrickletBrowser/BrickletsListView.h"
#include "Main/BrickletBrowser/BrickletsTableView.h"
#include "Main/Filters/FilterPanel.h"
#include "Main/MainWindow/ExportFileDialog.h"
#include "Main/MainWindow/ExportStateControl.h"
#include "Main/MainWindow/PreferencesDialog.h"
#include "Main/MainWindow/PreferencesRecord.h"
#include "Main/ResultBrowser/ExpResultsTableView.h"
#include "Main/ResultBrowser/LoadStateControl.h"
#include "Main/ResultBrowser/LoadStatisticsControl.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <QDataStream>
#include <QDir>
#include <QItemSelectionModel>
#include <QSettings>
#include <QStatusBar>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace Main {

namespace {

// The model hands out the descriptor's address as an integer under role Qt::UserRole + 1, and the
// cast through quintptr brings it to pointer width. An invalid index, or a row without that data,
// gives an empty QVariant, which reads as 0 and so becomes a null pointer; callers test for that.
Store::BrickletDescriptor* brickletAt(const QModelIndex& index)
{
    return reinterpret_cast<Store::BrickletDescriptor*>(
        static_cast<quintptr>(index.data(Qt::UserRole + 1).toULongLong()));
}

// Uses the same role number as brickletAt but a different pointee type. Nothing checks the type at
// run time, so pass only indexes from the result set views here and only indexes from the bricklet
// views there.
const Store::ExpResult* expResultAt(const QModelIndex& index)
{
    return reinterpret_cast<const Store::ExpResult*>(static_cast<quintptr>(index.data(Qt::UserRole + 1).toULongLong()));
}

// The explicit selection of a bricklet and its companions. A preview's list of the bricklets it
// shows holds the bricklet itself: each is taken once, so that one previewed bricklet counts as one.
Store::FilterDescriptor explicitSelection(const Store::BrickletDescriptor* first,
                                          const QVector<const Store::BrickletDescriptor*>& others)
{
    Store::FilterDescriptor selection;
    // The first bricklet goes in untested, so callers must rule out null beforehand. The
    // const_cast is needed because the filter's list holds non-const pointers.
    selection._selection.push_back(const_cast<Store::BrickletDescriptor*>(first));
    for (const Store::BrickletDescriptor* bricklet : others) {
        auto* listed = const_cast<Store::BrickletDescriptor*>(bricklet);
        // Nulls and repeats are dropped and the order of arrival is kept: first A with others {A,
        // B, null, B} gives {A, B}. The count matters later, since exportBricklets picks its
        // dialog title from it.
        if (listed != nullptr &&
            std::find(selection._selection.begin(), selection._selection.end(), listed) == selection._selection.end()) {
            selection._selection.push_back(listed);
        }
    }
    return selection;
}

Store::FilterDescriptor rowsSelection(const QItemSelectionModel& selectionModel)
{
    Store::FilterDescriptor selection;
    // selectedRows(0) gives one index per fully selected row, taken in column 0, so a row with
    // several selected cells still contributes one bricklet.
    for (const QModelIndex& index : selectionModel.selectedRows(0)) {
        if (Store::BrickletDescriptor* bricklet = brickletAt(index)) {
            selection._selection.push_back(bricklet);
        }
    }
    return selection;
}

}  // namespace

// The table view takes precedence over the list view when both exist. The result is null when
// neither has been created, so callers check it before use.
QItemSelectionModel* MainWindow::findBrickletSelectionModel() const
{
    if (brickletsTableView != nullptr) {
        return brickletsTableView->selectionModel();
    }
    return brickletsListView != nullptr ? brickletsListView->selectionModel() : nullptr;
}

void MainWindow::warnNoSelection(const QString& title, const QString& text)
{
    showMessageBox(MessageBoxKind::Warning, title, text);
    BASE_ERRLOG(getPackageName(), Base::Warning,
                Base::String((objectName() + QStringLiteral(": ") + text).toStdWString()));
}

// Works on a copy of the current filter, or on a default-constructed one while no filter has been
// set, and leaves the choice of target to the overload taking a filter.
void MainWindow::exportBricklets()
{
    Store::FilterDescriptor selection;
    if (currentFilter != nullptr) {
        selection = *currentFilter;
    }
    exportBricklets(selection);
}

void MainWindow::exportSelectedBricklets()
{
    exportSelectedBricklets(findBrickletSelectionModel());
}

void MainWindow::exportSelectedBricklets(const QItemSelectionModel* pBrickletsSelectionModel)
{
    // A missing model and an empty selection end the same way, with a warning and before the
    // export dialog opens.
    if (pBrickletsSelectionModel == nullptr || !pBrickletsSelectionModel->hasSelection()) {
        warnNoSelection(QStringLiteral("Export Selected Objects"),
                        QStringLiteral("Failed to initiate export - no objects selected"));
        return;
    }
    exportBricklets(rowsSelection(*pBrickletsSelectionModel));
}

void MainWindow::exportSelectedBricklet(const Store::BrickletDescriptor* pBDsc,
                                        QVector<const Store::BrickletDescriptor*> listOfBDscs)
{
    // This test also protects explicitSelection, which would put a null first bricklet into the
    // list.
    if (pBDsc == nullptr) {
        warnNoSelection(QStringLiteral("Export Selected Object"),
                        QStringLiteral("Failed to initiate export - no objects selected"));
        return;
    }
    exportBricklets(explicitSelection(pBDsc, listOfBDscs));
}

// All export commands end here. The size of the explicit selection only chooses the title: 0 gives
// "Export Objects", 1 "Export Selected Object", and 2 or more the plural. Cancelling, or accepting
// without a file, returns before the working path and exporter are changed.
void MainWindow::exportBricklets(const Store::FilterDescriptor& exportFilter)
{
    const std::size_t count = exportFilter._selection.size();
    const QString title = count >= 2 ? QStringLiteral("Export Selected Objects")
        : count == 1                 ? QStringLiteral("Export Selected Object")
                                     : QStringLiteral("Export Objects");
    ExportFileDialog dialog(this, title, workingExportPath, workingExporter);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList selected = dialog.selectedFiles();
    const QString path = selected.isEmpty() ? QString() : selected.first();
    if (path.isEmpty()) {
        return;
    }
    // The choice goes into the working copies only, so the saved preferences stay as they were
    // while later convert commands reuse it. The path is kept as the dialog returned it; native
    // separators are produced just for the call.
    workingExportPath = path;
    workingExporter = dialog.currentExporter();
    startExport(workingExporter, QDir::toNativeSeparators(workingExportPath), exportFilter);
}

void MainWindow::convertBricklets()
{
    Store::FilterDescriptor selection;
    if (currentFilter != nullptr) {
        selection = *currentFilter;
    }
    convertBricklets(selection);
}

void MainWindow::convertSelectedBricklets()
{
    convertSelectedBricklets(findBrickletSelectionModel());
}

void MainWindow::convertSelectedBricklets(const QItemSelectionModel* pBrickletsSelectionModel)
{
    if (pBrickletsSelectionModel == nullptr || !pBrickletsSelectionModel->hasSelection()) {
        warnNoSelection(QStringLiteral("Convert Selected Objects"),
                        QStringLiteral("Failed to initiate convert - no objects selected"));
        return;
    }
    convertBricklets(rowsSelection(*pBrickletsSelectionModel));
}

void MainWindow::convertSelectedBricklet(const Store::BrickletDescriptor* pBDsc,
                                         QVector<const Store::BrickletDescriptor*> listOfBDscs)
{
    if (pBDsc == nullptr) {
        warnNoSelection(QStringLiteral("Convert Selected Object"),
                        QStringLiteral("Failed to initiate convert - no objects selected"));
        return;
    }
    convertBricklets(explicitSelection(pBDsc, listOfBDscs));
}

// Asks for nothing: it takes the working path and exporter, as left by the last accepted export
// dialog or preferences dialog. If either is empty it returns silently and no export starts.
void MainWindow::convertBricklets(const Store::FilterDescriptor& convertFilter)
{
    if (workingExportPath.isEmpty() || workingExporter.isEmpty()) {
        return;
    }
    startExport(workingExporter, QDir::toNativeSeparators(workingExportPath), convertFilter);
}

void MainWindow::startExport(const QString& exporterName, const QString& directory,
                             const Store::FilterDescriptor& selection)
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return;
    }
    // The copy constructor keeps the explicit selection as well as the conditions.
    auto copy = std::make_unique<Store::FilterDescriptor>(selection);
    // The raw pointer has to be taken before the move, because copy is null afterwards. The heap
    // object itself does not move, so the pointer stays valid for as long as the list keeps its
    // entry.
    Store::FilterDescriptor* handed = copy.get();
    exportSelections.push_back(std::move(copy));
    // A refused export needs no kept selection. Its copy was appended last, so removing the back
    // entry leaves the selections of earlier exports in place.
    if (!application->startExport(exporterName, directory, handed)) {
        exportSelections.pop_back();
    }
}

void MainWindow::dumpSelectedExpResults()
{
    QItemSelectionModel* selection = expResultsTableView != nullptr ? expResultsTableView->selectionModel() : nullptr;
    if (selection == nullptr || !selection->hasSelection()) {
        warnNoSelection(QStringLiteral("Dump Selected Objects"),
                        QStringLiteral("Failed to initiate dump - no objects selected"));
        return;
    }
    // The specs are collected as strings, so unlike an export a dump needs no selection kept alive
    // after this slot returns.
    QStringList fileSpecs;
    for (const QModelIndex& index : selection->selectedRows(0)) {
        if (const Store::ExpResult* expResult = expResultAt(index)) {
            fileSpecs.append(toQString(expResult->getFileSpec()));
        }
    }
    if (Application* application = Application::instance()) {
        application->dumpFiles(fileSpecs);
    }
}

void MainWindow::dumpSelectedBricklets()
{
    // Goes through the same lookup as the export and convert commands, so the command also works
    // with the list view when there is no table view.
    QItemSelectionModel* selection = findBrickletSelectionModel();
    if (selection == nullptr || !selection->hasSelection()) {
        warnNoSelection(QStringLiteral("Dump Selected Objects"),
                        QStringLiteral("Failed to initiate dump - no objects selected"));
        return;
    }
    QStringList fileSpecs;
    for (const QModelIndex& index : selection->selectedRows(0)) {
        if (const Store::BrickletDescriptor* bricklet = brickletAt(index)) {
            fileSpecs.append(toQString(bricklet->getFileSpec()));
        }
    }
    if (Application* application = Application::instance()) {
        application->dumpFiles(fileSpecs);
    }
}

// Type 0 is a start, 1 a completion and 2 an export under way; the percentage is not used here. A
// usual run is 0, then some 2s, then 1. Any other value only refreshes the actions at the end.
void MainWindow::slot_exportStateChanged(int type, int)
{
    if (type == 0) {
        exportRunning = true;
        statusBar()->showMessage(tr("Export by '%1' started").arg(workingExporter), 2000);
        loadStateControl->hide();
        loadStatisticsControl->hide();
        exportStateControl->show();
        // The filter panel stays disabled from the start until the completion branch enables it
        // again.
        filterPanel->setEnabled(false);
    } else if (type == 1) {
        // One export runs at a time: once none runs, no kept selection is read any more.
        Application* application = Application::instance();
        // The application is asked as well, since a "completed" can arrive while an export is
        // still running. In that case the list stays whole, because the exporter may still be
        // reading from it.
        if (application == nullptr || !application->isExporting()) {
            exportSelections.clear();
        }
        // The application answers every new connection to this signal with its state, to all its
        // receivers: a "completed" after no started export is such an answer, not an export's end,
        // and neither shows the messages again nor hides a running load's control.
        if (std::exchange(exportRunning, false)) {
            // The flag is already false at this point, so another "completed" arriving while the
            // messages are on show does not enter this branch a second time.
            statusBar()->showMessage(tr("Export by '%1' finished").arg(workingExporter), 2000);
            showExportMessages();
            loadStateControl->hide();
            loadStatisticsControl->show();
            exportStateControl->hide();
            filterPanel->setEnabled(true);
        }
    } else if (type == 2) {
        // A receiver that joins during an export may never see type 0. Setting the flag here lets
        // the later completion still count as an export's end.
        exportRunning = true;
    }
    updatePlainActions();
}

// Does nothing without an application, a session or messages, so an export that left no messages
// brings up no box. Otherwise each message is logged on its own and all of them are shown
// together, one per line.
void MainWindow::showExportMessages()
{
    Application* application = Application::instance();
    if (application == nullptr || application->getSession() == nullptr) {
        return;
    }
    const std::vector<std::wstring> messages = application->getSession()->getMessages();
    if (messages.empty()) {
        return;
    }
    BASE_ERRLOG(getPackageName(), Base::Error, L"Export Status Messages");
    QString text;
    for (const std::wstring& message : messages) {
        BASE_ERRLOG(getPackageName(), Base::Error, Base::String(message));
        text += QString::fromStdWString(message) + QStringLiteral("\n");
    }
    // The plug-ins' messages are plain text, file names with '<' and '&' among them.
    ScrollableMessageBox::warning(this, QStringLiteral("Export Status Messages"),
                                  Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

MainWindow::Preferences MainWindow::getPreferences() const
{
    // The values are matched by position, and all are QStrings, so the compiler would not notice
    // two swapped entries. Keep the order of PreferenceTexts here and in getWorkingPreferences.
    return {resultPath, databasePath, databaseName, exportPath, exporter};
}

MainWindow::Preferences MainWindow::getWorkingPreferences() const
{
    return {workingResultPath, workingDatabasePath, workingDatabaseName, workingExportPath, workingExporter};
}

// Fills the saved preferences only and leaves the working copies alone. Exporter and Database each
// pack two strings into one value, so the pointers must be listed in the same order as in
// savePreferences.
void MainWindow::loadPreferences()
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return;
    }
    readPreferenceStrings(application->getSettingsValue(QStringLiteral("Preferences/ResultPath")).toByteArray(),
                          {&resultPath});
    readPreferenceStrings(application->getSettingsValue(QStringLiteral("Preferences/Exporter")).toByteArray(),
                          {&exportPath, &exporter});
    readPreferenceStrings(application->getSettingsValue(QStringLiteral("Preferences/Database")).toByteArray(),
                          {&databasePath, &databaseName});
    QSettings* settings = application->getSettings();
    const QString legacyKey = QStringLiteral("Application/Preferences");
    // The legacy record is read last, so its values win over those from the newer keys. The key is
    // then removed, whether or not the record was recognised, so a later load cannot bring the old
    // values back. savePreferences is what writes them under the newer keys.
    if (settings != nullptr && settings->contains(legacyKey)) {
        convertLegacyPreferences(settings->value(legacyKey).toByteArray());
        settings->remove(legacyKey);
    }
}

void MainWindow::convertLegacyPreferences(const QByteArray& blob)
{
    PreferenceTexts texts = getPreferences();
    // The Main:: qualifier is required: inside the class the plain name finds this member function
    // and hides the free one. Conversion works on a copy of the current values, and the members
    // are assigned only if it reports success.
    if (Main::convertLegacyPreferences(blob, texts)) {
        resultPath = texts.resultPath;
        databasePath = texts.databasePath;
        databaseName = texts.databaseName;
        exportPath = texts.exportPath;
        exporter = texts.exporter;
    }
}

void MainWindow::savePreferences()
{
    Application* application = Application::instance();
    if (application == nullptr) {
        return;
    }
    application->setSettingsValue(QStringLiteral("Preferences/ResultPath"), writePreferenceStrings({&resultPath}));
    application->setSettingsValue(QStringLiteral("Preferences/Exporter"),
                                  writePreferenceStrings({&exportPath, &exporter}));
    application->setSettingsValue(QStringLiteral("Preferences/Database"),
                                  writePreferenceStrings({&databasePath, &databaseName}));
}

// The dialog is given the saved preferences, not the working copies. Accepting it stores them and
// then overwrites all working copies: after an export to folder A, accepting preferences that name
// folder B sends the next convert to B. Cancelling keeps A.
void MainWindow::selectPreferences()
{
    if (!PreferencesDialog::getPreferences(resultPath, databasePath, databaseName, exportPath, exporter, this)) {
        return;
    }
    savePreferences();
    workingResultPath = resultPath;
    workingDatabasePath = databasePath;
    workingDatabaseName = databaseName;
    workingExportPath = exportPath;
    workingExporter = exporter;
}

}  // namespace Main
