/*
 * Drives the parameter view, its table and the dialog around them, from small stores in memory up
 * to a bricklet loaded from sample data. A view gets its parameters wrapped in an object and can
 * be given another one or none, after which selection, labels and model are checked. The header
 * layout is kept under one key that all these tables share, so a test has to start from an empty
 * record. The stores must outlive the views that show them, and the last test checks what happens
 * when the store clears its data under an open dialog.
 */
#include "Main/Parameters/ExpParametersDialog.h"
#include "Main/Parameters/ExpParametersProxyModel.h"
#include "Main/Parameters/ExpParametersTableModel.h"
#include "Main/Parameters/ExpParametersTableView.h"
#include "Main/Parameters/ExpParametersView.h"
#include "Main/ResultBrowser/ExpParametersObject.h"
#include "Main/ResultBrowser/ViewState.h"

#include "Main/ResultBrowser/LoadedFolders.h"
#include "ParametersFixtures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Main::ExpParametersTableModel;

// The map lists R before L, the reverse of the table's order, and leaves out X. Order, label and
// filter therefore each show a visible difference between the two modes.
const std::string viewMap = mapDocument(
    "<Parameter label='Widerstand Ω'><ExperimentElement type='Det' parameter='R'/></Parameter>\n"
    "<Parameter label='Länge Å'><ExperimentElement type='Det' parameter='L'/></Parameter>\n");

class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The views take no map as an argument, so the file has to be in place before one is
        // built.
        installation.writeMap(viewMap);
        // Every parameter table shares the stored layout: each test starts without one.
        Main::ViewState::write("ExpParametersTableView/State", QByteArray());
        addText(first, L"Det", L"L", L"Å");
        addDouble(first, L"Det", L"R", 2.5, L"V");
        addDouble(first, L"Det", L"X", 1.5);
        addDouble(second, L"Det", L"R", 3.5, L"V");
        addDouble(second, L"Det", L"Y", 1.0);
        addDouble(third, L"Det", L"Z", 1.0);
    }

    // Wraps a store without structure, region or axes. Callers pass the result straight to a view
    // and do not delete it themselves; the store is held by pointer and has to stay alive.
    static Main::ExpParametersObject* holder(const Store::ExpParameters& parameters)
    {
        return new Main::ExpParametersObject(&parameters, nullptr, -1, nullptr);
    }

    // Gives an empty list when the view has no model.
    static QStringList shownColumn(const Main::ExpParametersView& view, int column)
    {
        QStringList texts;
        const QAbstractItemModel* shown = view.getTableView()->model();
        for (int row = 0; shown != nullptr && row < shown->rowCount(); ++row) {
            texts.append(shown->index(row, column).data().toString());
        }
        return texts;
    }

    // Returns the name if exactly one row is selected, otherwise a text such as "0 rows", so that
    // a failed comparison shows how many there were.
    static QString currentName(const Main::ExpParametersView& view)
    {
        const QModelIndexList rows = view.getTableView()->selectionModel()->selectedRows(
            ExpParametersTableModel::Id_ParameterName);
        return rows.size() == 1 ? rows.first().data().toString() : QString("%1 rows").arg(rows.size());
    }

    // Lets events already waiting in the queue run, so that work a view has put off is done before
    // the checks.
    static void settle() { QCoreApplication::processEvents(); }

    MapInstallation installation;
    // R is in the first two stores, at different rows, and missing from the third.
    Store::ExpParameters first;
    Store::ExpParameters second;
    Store::ExpParameters third;
};

TEST_F(ViewTest, TheSelectionSurvivesABrickletChangeWhereTheParameterExists)
{
    // With true the view starts with all parameters in table order, L, R, X, so row 1 is R. With
    // mapped rows it would be L.
    Main::ExpParametersView view(holder(first), true);
    view.getTableView()->setCurrentIndex(
        view.getTableView()->model()->index(1, ExpParametersTableModel::Id_ParameterLabel));
    ASSERT_EQ(currentName(view), "R");
    // In the second store R is row 0, so the selection has to be found again by name and not by
    // row number.
    view.setExpParameters(holder(second));
    settle();
    EXPECT_EQ(currentName(view), "R");
    // The third store holds just Z. Nothing is selected then; the view does not fall back to
    // another row.
    view.setExpParameters(holder(third));
    settle();
    EXPECT_EQ(currentName(view), "0 rows");
    // An object that is not a parameter holder counts as no parameters: the view gives up its
    // model.
    view.setExpParameters(new QObject);
    EXPECT_EQ(view.getExpParameters(), nullptr);
    EXPECT_EQ(view.getTableView()->model(), nullptr);
}

TEST_F(ViewTest, ShowAllTogglesOrderAndLabels)
{
    Main::ExpParametersView view(holder(first), false);
    EXPECT_EQ(shownColumn(view, ExpParametersTableModel::Id_ParameterLabel),
              QStringList({"Widerstand Ω", "Länge Å"}));
    view.getShowAllBox()->setChecked(true);
    // With everything shown the map has no say: order and labels are the table's own, and the
    // unmapped X appears.
    EXPECT_EQ(shownColumn(view, ExpParametersTableModel::Id_ParameterLabel),
              QStringList({"Det : L", "Det : R", "Det : X"}));
    view.getShowAllBox()->setChecked(false);
    EXPECT_EQ(shownColumn(view, ExpParametersTableModel::Id_ParameterLabel),
              QStringList({"Widerstand Ω", "Länge Å"}));
    view.resetExpParameters();
    EXPECT_EQ(view.getTableView()->model(), nullptr);
}

TEST_F(ViewTest, CopyGivesTabSeparatedUnicodeLines)
{
    {
        Main::ExpParametersView view(holder(first), false);
        EXPECT_EQ(view.getTableView()->getCopyAction(), nullptr);
    }
    // Without this setting the view has no copy action. It is set before the view is built, since
    // the action is expected right after construction.
    ScopedSetting copy(L"Debug.Main.ExpParametersTableView.enableCopy", true);
    Main::ExpParametersView view(holder(first), false);
    QAction* action = view.getTableView()->getCopyAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+C"));
    view.getTableView()->horizontalHeader()->resizeSection(0, 50);
    // Emptied first, so that text left from an earlier copy cannot make the check pass.
    QApplication::clipboard()->clear();
    action->trigger();
    // The headings come first, then one line for each shown row, without anything having been
    // selected. L has no unit, so its line ends with a tab and an empty field.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Label\tValue\tUnit\nWiderstand Ω\t2.5\tV\nLänge Å\tÅ\t\n");
}

TEST_F(ViewTest, TheSIKeyShowsFiveColumns)
{
    // Walks the header by visual position and translates to the logical column, so the list has
    // the order seen on screen: Label is logical column 4 but stands first.
    const auto visible = [](const Main::ExpParametersTableView& table) {
        QStringList texts;
        const QHeaderView* header = table.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical)) {
                texts.append(table.model()->headerData(logical, Qt::Horizontal).toString());
            }
        }
        return texts;
    };
    {
        Main::ExpParametersView view(holder(first), false);
        EXPECT_EQ(visible(*view.getTableView()), QStringList({"Label", "Value", "Unit"}));
    }
    // The layout that view stored would hide the raw columns again.
    Main::ViewState::write("ExpParametersTableView/State", QByteArray());
    ScopedSetting si(L"Debug.Main.ExpParametersTableView.showValueAndUnitInSI", true);
    Main::ExpParametersView view(holder(first), false);
    // The raw value and unit have the same headings as the preferred ones, hence the repeated
    // pair.
    EXPECT_EQ(visible(*view.getTableView()), QStringList({"Label", "Value", "Unit", "Value", "Unit"}));
}

TEST_F(ViewTest, TheDialogOpensMappedOnlyAndStoresTheHeaderLayout)
{
    Main::ViewState::write("ExpParametersTableView/State", QByteArray());
    // Declared outside the block because the dialog must be gone before the stored layout is read
    // and compared.
    int width = 0;
    {
        Main::ExpParametersDialog dialog(nullptr, &first, nullptr, -1, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Bricklet Parameter Data");
        EXPECT_FALSE(dialog.getView()->getShowAllBox()->isChecked());
        EXPECT_EQ(shownColumn(*dialog.getView(), ExpParametersTableModel::Id_ParameterLabel).size(), 2);
        QHeaderView* header = dialog.getView()->getTableView()->horizontalHeader();
        header->resizeSection(ExpParametersTableModel::Id_ParameterLabel, 177);
        // Read back instead of assuming 177, as the header may settle on another size.
        width = header->sectionSize(ExpParametersTableModel::Id_ParameterLabel);
        // exec blocks in its own event loop, so the click is queued beforehand and fires once that
        // loop runs. Without it the test would hang.
        QTimer::singleShot(0, dialog.getOkButton(), &QPushButton::click);
        dialog.exec();
    }
    const QByteArray record = Main::ViewState::read("ExpParametersTableView/State");
    ASSERT_GE(record.size(), 12);
    EXPECT_EQ(record.left(8), QByteArray::fromHex("000000E500000001"));
    // Other parameters and the other mode, yet the same width: the layout belongs to the kind of
    // table, not to the data shown.
    Main::ExpParametersView next(holder(second), true);
    EXPECT_EQ(next.getTableView()->horizontalHeader()->sectionSize(ExpParametersTableModel::Id_ParameterLabel), width);
}

TEST_F(ViewTest, BadHeaderRecordsAreIgnored)
{
    Main::ExpParametersTableView table;
    QByteArray good = table.saveState();
    // The bad records are an empty one, one cut off after four bytes, two in which just one of the
    // leading words differs, and two whose content after those words is cut short or makes no
    // header state. The rest of the good record is appended to the middle two, so the changed word
    // alone causes the refusal.
    const QByteArray records[] = {QByteArray(), QByteArray::fromHex("000000E5"),
                                  QByteArray::fromHex("000000E400000001") + good.mid(8),
                                  QByteArray::fromHex("000000E500000002") + good.mid(8),
                                  QByteArray::fromHex("000000E500000001FFFFFFF0"),
                                  QByteArray::fromHex("000000E50000000100000004ABCDEF01")};
    for (const QByteArray& record : records) {
        EXPECT_FALSE(table.restoreState(record)) << record.toHex().toStdString();
    }
}

// A record of this view's kind saved over a table of more columns (as a settings file may hold one)
// is refused, given before the table's first model or after it: the header keeps the table's columns.
TEST_F(ViewTest, ARecordOfAWiderTableIsRefused)
{
    QStandardItemModel wide(1, 12);
    Main::ExpParametersTableView wider;
    // The model is set before saving, so the record describes twelve sections.
    wider.setModel(&wide);
    const QByteArray record = wider.saveState();
    QStandardItemModel table(1, 9);
    Main::ExpParametersTableView view;
    view.setModel(&table);
    // Compared after the attempt, since a refused record must leave the header exactly as it was.
    const QByteArray before = view.saveState();
    EXPECT_FALSE(view.restoreState(record));
    EXPECT_EQ(view.horizontalHeader()->count(), 9);
    EXPECT_EQ(view.saveState(), before);
    Main::ExpParametersTableView early;
    // Without a model there is no column count to compare with yet, so the result is not checked
    // here; what counts is the header after setModel.
    early.restoreState(record);
    early.setModel(&table);
    EXPECT_EQ(early.horizontalHeader()->count(), 9);
    EXPECT_EQ(early.saveState(), before);
}

// A sampledata bricklet in the dialog, drawn for a reviewer; then the store clears every result set
// from another thread while the dialog shows it: the dialog lets go first.
TEST_F(ViewTest, TheDialogOnASampleBrickletAndTheStoreClearingItsSet)
{
    // Points to the build tree, where the shipped map lies, in place of the fixture's map of two
    // entries.
    ScopedVariable shipped("KESTRELLE_INSTALL_DIRECTORY", KESTRELLE_BUILD_DIR);
    LoadedFolders folders;
    LoadedFolders::load(folders.write("sample", 1));
    Store::BrickletDescriptor* bricklet = nullptr;
    void* context = nullptr;
    LoadedFolders::manager().findFirstBricklet(&context, nullptr, &bricklet);
    // One bricklet is enough, so the search is closed at once; the bricklet is still used
    // afterwards.
    LoadedFolders::manager().findCloseBricklet(&context);
    ASSERT_NE(bricklet, nullptr);
    // The dialog receives pointers into the data of the store, which is why it has to let go
    // before that data is cleared.
    Main::ExpParametersDialog dialog(nullptr, bricklet->getExpElParameters(), bricklet->getExpStructureSnapshot(),
                                     bricklet->getESpRegionIndex(), bricklet->getAxisParameters());
    dialog.show();
    settle();
    const QAbstractItemModel* shown = dialog.getView()->getTableView()->model();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->rowCount(), 0);
    // QPixmap::save does not create missing directories.
    QDir().mkpath(KESTRELLE_TEST_PICTURE_DIR);
    EXPECT_TRUE(dialog.grab().save(QString(KESTRELLE_TEST_PICTURE_DIR) + "/ParameterDialog.png"));

    // Atomic because the loader thread writes it while the test thread polls it.
    std::atomic<bool> done{false};
    std::thread loader([&done] {
        LoadedFolders::manager().clear();
        done = true;
    });
    // The dialog lives on this thread, so this thread must keep handling events while the other
    // one clears. Joining straight away would leave the dialog no chance to react.
    EXPECT_TRUE(TestApplication::serveUntil([&done] { return done.load(); }));
    // The check above is an EXPECT so that this line is reached in any case: destroying a thread
    // that was not joined ends the program.
    loader.join();
    EXPECT_EQ(dialog.getView()->getTableView()->model(), nullptr);
    EXPECT_EQ(dialog.getView()->getExpParameters(), nullptr);
}

}  // namespace
