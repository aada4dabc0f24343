// The detail views in their docks: they follow the current row of the browser, title their docks
// with the row's label, empty themselves without a current row, and let go of a bricklet before the
// store frees it.
#include "BrowserHarness.h"
#include "ViewTestSupport.h"

#include "Main/Parameters/ExpParametersView.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Model = Main::BrickletsTableModel;

// toStdString() gives UTF-8, so a title with the long dash compares byte by byte with a literal in
// the same encoding.
std::string titleOf(const QWidget* widget)
{
    return widget->windowTitle().toStdString();
}

TEST(BrickletDetailViewsTest, DocksCarryTheCurrentLabelAndEmptyWithoutACurrentRow)
{
    ImageFolders folders;
    folders.load("details", 1);
    BrowserHarness harness;
    harness.handInDockToggles();
    // Row 1 is made current below and row 0 later, so at least two rows are needed.
    ASSERT_GT(harness.proxy->rowCount(), 1);
    // The column is 5, but the docks show the label of the row: which cell of the row is current
    // makes no difference to them.
    harness.table->setCurrentIndex(harness.proxy->index(1, 5));
    // The proxy may order rows differently from the model, so row 1 of the table has to be mapped
    // before the model is asked for its label.
    const int row = harness.proxy->mapToSource(harness.proxy->index(1, 0)).row();
    const std::string label = harness.model->index(row, Model::Id_Label).data().toString().toStdString();
    const std::string dash = " \u2014 ";
    EXPECT_EQ(titleOf(harness.parameterDock), "Parameter Data" + dash + label);
    EXPECT_EQ(titleOf(harness.calibrationDock), "Calibration" + dash + label);
    EXPECT_EQ(titleOf(harness.commentsDock), "Comments" + dash + label);
    EXPECT_EQ(titleOf(harness.dataDock), "Object Data" + dash + label);
    // The views keep their own titles; the menus' dock toggles follow the docks.
    EXPECT_EQ(titleOf(harness.parameters), "Parameter Data");
    // The menu is made after the current row has changed, so its first entry must already carry
    // the dock's new title.
    const auto menu = harness.list->createContextMenu(QPoint(1, 1));
    EXPECT_EQ(menuTexts(*menu).front(), "Parameter Data" + dash + label);

    // What the row shows, read through the edit role.
    const QModelIndex source = harness.model->index(row, 0);
    EXPECT_EQ(harness.comments->getSampleEdit()->text(), source.sibling(row, Model::Id_SampleName).data().toString());
    EXPECT_EQ(harness.comments->getCommentsEdit()->toPlainText(),
              source.sibling(row, Model::Id_Comments).data(Qt::EditRole).toString());
    EXPECT_EQ(harness.calibration->getCalibrationEdit()->toPlainText(),
              source.sibling(row, Model::Id_Calibration).data(Qt::EditRole).toString());
    EXPECT_EQ(harness.calibration->getCalibrationEdit()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_NE(harness.parameters->getParametersView()->getExpParameters(), nullptr);
    // One field for each model column, which is why the Model::Id_ values serve as indexes. The
    // test stops here on another count, before it indexes the list.
    ASSERT_EQ(harness.data->getFields().size(), 26);
    EXPECT_EQ(harness.data->getFields()[Model::Id_Label]->text().toStdString(), label);
    // The parameters column shows as its text in the data view; the object handed out is not kept.
    EXPECT_EQ(harness.data->getFields()[Model::Id_ParameterSnapshot]->text(),
              source.sibling(row, Model::Id_ParameterSnapshot).data().toString());

    // Moving on replaces the parameters object; no current row empties everything.
    harness.table->setCurrentIndex(harness.proxy->index(0, 0));
    // Both selection models have to lose their current row: the linked one is cleared, then the
    // source one gets an invalid index, which stands for no row.
    harness.linkedSelection->clear();
    harness.sourceSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    EXPECT_EQ(titleOf(harness.parameterDock), "Parameter Data");
    EXPECT_EQ(titleOf(harness.calibrationDock), "Calibration");
    EXPECT_EQ(titleOf(harness.commentsDock), "Comments");
    EXPECT_EQ(titleOf(harness.dataDock), "Object Data");
    // Without a row the view holds no parameters object at all, not merely an empty one.
    EXPECT_EQ(harness.parameters->getParametersView()->getExpParameters(), nullptr);
    EXPECT_TRUE(harness.comments->getSampleEdit()->text().isEmpty());
    EXPECT_TRUE(harness.comments->getCommentsEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(harness.calibration->getCalibrationEdit()->toPlainText().isEmpty());
    for (QLineEdit* field : harness.data->getFields()) {
        EXPECT_TRUE(field->text().isEmpty());
    }
}

TEST(BrickletDetailViewsTest, TheDataViewHasOneLabelledRowPerColumnInColumnOrder)
{
    // The test loads no folder itself: the rows of the view come from the columns of the model and
    // do not need a bricklet.
    BrowserHarness harness;
    const auto& labels = harness.data->getLabels();
    ASSERT_EQ(labels.size(), 26);
    EXPECT_EQ(labels.front()->text().toStdString(), "Label");
    EXPECT_EQ(labels.back()->text().toStdString(), "Data Comments");
    // Header, label and field are compared at the same index, so two swapped columns would show up
    // here.
    for (int column = 0; column < 26; ++column) {
        const QString header = harness.model->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(labels[column]->text(), header);
        EXPECT_EQ(harness.data->getFields()[column]->objectName(), header);
        EXPECT_TRUE(harness.data->getFields()[column]->isReadOnly());
    }
    // All three edits bear the same object name. A search by that name cannot tell them apart, so
    // use the getters.
    EXPECT_EQ(harness.comments->getSampleEdit()->objectName().toStdString(), "Comments");
    EXPECT_EQ(harness.comments->getDataSetEdit()->objectName().toStdString(), "Comments");
    EXPECT_EQ(harness.comments->getCommentsEdit()->objectName().toStdString(), "Comments");
    EXPECT_EQ(harness.parameters->objectName().toStdString(), "BrickletParameterData");
    EXPECT_EQ(harness.calibration->objectName().toStdString(), "BrickletCalibrationData");
}

TEST(BrickletDetailViewsTest, TheCurrentBrickletRemovedByAStoreThreadMovesTheDocksOnFirst)
{
    ImageFolders folders;
    // Two sets are loaded so that rows remain in the table after the second one is removed.
    folders.load("kept", 1);
    folders.load("removed", 1, {"--seed", "3"});
    BrowserHarness harness;
    // The window has to be visible, or the repaint at the end of the test would draw nothing.
    harness.window.show();
    // The current row is the last bricklet of the second set.
    const int last = harness.model->rowCount() - 1;
    const Store::BrickletDescriptor* current = harness.model->getBricklet(last);
    const Store::ExpResult* gone = current->getExpResult();
    harness.table->setCurrentBricklet(current);
    ASSERT_EQ(harness.sourceSelection->currentIndex().row(), last);
    // Read before the removal. Afterwards `current` and `gone` must not be followed any more, and
    // the checks go by this file specification alone.
    const Base::String goneSpec = gone->getFileSpec();

    // Written by the remover thread and read by this one, hence atomic.
    std::atomic<bool> done{false};
    std::thread remover([&] {
        LoadedFolders::manager().removeExperimentResult(goneSpec);
        done = true;
    });
    // This thread goes on serving events while the store removes the set; with join() alone it
    // would be blocked and could handle nothing queued for the GUI. A timeout is only an EXPECT
    // failure, so that join() is still reached: destroying a thread that was not joined ends the
    // program.
    EXPECT_TRUE(TestApplication::serveUntil([&] { return done.load(); }));
    remover.join();
    // Notices still queued are delivered now, so that the model is up to date before its rows are
    // read. There may be no bridge, hence the null check.
    if (Main::ExpResultsListenerPrivate* bridge = Main::ExpResultsListenerPrivate::getInstance()) {
        bridge->deliverQueued();
    }
    for (int row = 0; row < harness.model->rowCount(); ++row) {
        EXPECT_NE(harness.model->getBricklet(row)->getExpResult()->getFileSpec(), goneSpec);
    }
    // Whatever the docks show now is a bricklet the store still holds, or nothing.
    const QModelIndex now = harness.sourceSelection->currentIndex();
    // Which row becomes current after the removal is left open. With a row, the data view must
    // show its label; without one, the dock title is plain and the field empty.
    if (now.isValid()) {
        EXPECT_EQ(harness.data->getFields()[Model::Id_Label]->text(),
                  harness.model->index(now.row(), Model::Id_Label).data().toString());
    } else {
        EXPECT_EQ(titleOf(harness.parameterDock), "Parameter Data");
        EXPECT_TRUE(harness.data->getFields()[Model::Id_Label]->text().isEmpty());
    }
    // repaint() draws at once and not at some later event, so a view that still used the removed
    // bricklet would do so within this test.
    harness.window.repaint();
}

}  // namespace
