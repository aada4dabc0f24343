// The filter-set model under Qt's model tester, the tool bar, the table and the organise form.
#include "Main/Filters/FilterSetsModel.h"
#include "Main/Filters/FilterSetsViews.h"
#include "Main/Filters/FilterXml.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "Base/Config/Configuration.h"
#include "Support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// Reads column 1 through index() and data(), as a view would, and returns the names in row order.
// Comparing the whole list checks the row count and the order as well as the texts.
QStringList modelNames(const Main::FilterSetsModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.index(row, 1).data().toString();
    }
    return names;
}

TEST(FilterSetsModelTest, AddCopyRemoveAndRename)
{
    Main::FilterSetsModel model;
    // The tester listens to the model's signals and ends the program at the first broken model
    // rule, so the additions, copies and removals below are also checked for correct row
    // notifications. It is declared after the model and is therefore destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.objectName(), "FilterSetsModel");
    EXPECT_EQ(model.columnCount(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.addFilterSet().row(), i);
    }
    // The first set takes the bare name; a taken name gets a number in brackets that counts from
    // 1.
    EXPECT_EQ(modelNames(model), QStringList({"Unnamed", "Unnamed(1)", "Unnamed(2)"}));
    for (int row = 0; row < 3; ++row) {
        // Identifier and row agree here because nothing has been removed yet; after the removal
        // below they part.
        EXPECT_EQ(model.index(row, 0).data().toInt(), row);
        EXPECT_EQ(model.index(row, 3).data().toString(), "Filter");
    }
    // Copies are appended, not placed beside their source. The prefix form ends in a blank, so the
    // first copy is "Copy of Unnamed " and the number of the second follows that blank. The
    // look-up of the source respects case, hence the invalid index for "unnamed".
    EXPECT_EQ(model.copyFilterSet("Unnamed").row(), 3);
    EXPECT_EQ(model.copyFilterSet("Unnamed").row(), 4);
    EXPECT_FALSE(model.copyFilterSet("unnamed").isValid());
    EXPECT_EQ(modelNames(model).mid(3), QStringList({"Copy of Unnamed ", "Copy of Unnamed (1)"}));

    // The record handed out through role 33 survives its removal, with its filter.
    const QVariant record = model.index(1, 2).data(33);
    // The exact type is asserted first, because value() on a variant of another type would just
    // give a null pointer and hide the reason.
    ASSERT_EQ(record.userType(), qMetaTypeId<Main::FilterSet*>());
    Main::FilterSet* removed = record.value<Main::FilterSet*>();
    ASSERT_NE(removed, nullptr);
    // The channel list is switched on before the removal, so that the check afterwards sees a
    // changed value and could not be satisfied by a fresh default filter.
    removed->getFilter()->getChannelFilterItems().setActive(true);
    EXPECT_TRUE(model.removeFilterSet("Unnamed(1)"));
    EXPECT_FALSE(model.removeFilterSet("Unnamed(1)"));
    EXPECT_TRUE(removed->getFilter()->getChannelFilterItems().isActive());
    EXPECT_EQ(removed->getName(), Base::String(L"Unnamed(1)"));
    // A new set takes the largest identifier plus one: 0, 2, 3 and 4 are left, so it gets 5 and
    // the gap at 1 stays. Names work the other way: "Unnamed(1)" is free again and is reused.
    const QModelIndex again = model.addFilterSet();
    EXPECT_EQ(again.data().toInt(), 5);
    EXPECT_EQ(model.index(again.row(), 1).data().toString(), "Unnamed(1)");

    // Renaming and describing.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    struct Case {
        int row;
        int column;
        QString value;
        int role;
        bool accepted;
    };
    // Refused are the set's present name, the name of another set, an empty name, a role other
    // than EditRole, and edits to the Id and Filter columns. An empty description is accepted. The
    // order matters: the second "Peaks" succeeds because the first, under DisplayRole, changed
    // nothing.
    for (const Case& c : {Case{0, 1, "Unnamed", Qt::EditRole, false}, Case{0, 1, "Unnamed(2)", Qt::EditRole, false},
                          Case{0, 1, "", Qt::EditRole, false}, Case{0, 1, "Peaks", Qt::DisplayRole, false},
                          Case{0, 0, "9", Qt::EditRole, false}, Case{0, 3, "x", Qt::EditRole, false},
                          Case{0, 1, "Peaks", Qt::EditRole, true}, Case{0, 2, "", Qt::EditRole, true},
                          Case{0, 2, "sharp ones", Qt::EditRole, true}}) {
        EXPECT_EQ(model.setData(model.index(c.row, c.column), c.value, c.role), c.accepted)
            << c.column << c.value.toStdString();
    }
    // Nine calls, three accepted: the refused ones must not emit dataChanged, or views would
    // refresh for nothing.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model.index(0, 1).data().toString(), "Peaks");
    EXPECT_EQ(model.index(0, 2).data(Qt::EditRole).toString(), "sharp ones");
    EXPECT_EQ(model.indexFor("Peaks").row(), 0);
    EXPECT_FALSE(model.setData(QModelIndex(), "x", Qt::EditRole));
}

TEST(FilterSetsModelTest, HeadersFlagsAndRoles)
{
    Main::FilterSetsModel model;
    model.addFilterSet();
    const char* const headers[] = {"Id", "Name", "Description", "Filter"};
    for (int section = 0; section < 4; ++section) {
        EXPECT_EQ(model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(), headers[section]);
        const int alignment = model.headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        // Just the Id column is right-aligned. The cells are held to the same value as their
        // header, so that both line up.
        EXPECT_EQ(alignment, int(section == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        EXPECT_EQ(model.index(0, section).data(Qt::TextAlignmentRole).toInt(), alignment);
        const bool editable = section == 1 || section == 2;
        // Id and Filter cells lack ItemIsEnabled as well as ItemIsEditable. Name and Description
        // carry all three flags, in step with the columns setData() accepts.
        EXPECT_EQ(model.flags(model.index(0, section)),
                  editable ? Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled : Qt::ItemIsSelectable);
        EXPECT_TRUE(model.index(0, section).data(Qt::SizeHintRole).toSize().isValid());
    }
    EXPECT_FALSE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    // The generic row calls are refused and leave the row count alone; sets are added and removed
    // through the model's own methods, which also deal with names.
    EXPECT_FALSE(model.insertRows(0, 1, QModelIndex()));
    EXPECT_FALSE(model.removeRows(0, 1, QModelIndex()));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(FilterSetsModelTest, StateAndLookUpFailures)
{
    LogCapture log;
    // Two channels are captured because the failures go to different places: a failed look-up to
    // the trace, a damaged document to the error log.
    log.setLevel(Base::Trace, L"Main", Base::Warning);
    log.setLevel(Base::Errlog, L"Main", Base::Warning);
    Main::FilterSetsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // An empty model saves to no bytes at all, and restoring no bytes returns false, so a caller
    // can tell that nothing was stored.
    EXPECT_TRUE(model.saveState().isEmpty());
    EXPECT_FALSE(model.restoreState(QByteArray()));
    EXPECT_FALSE(model.indexFor("x").isValid());
    // ElementsAre compares the complete list, so the empty save and restore above must not have
    // added a warning of their own.
    EXPECT_THAT(log.getTraceMessages(Base::Warning),
                ElementsAre("FilterSetsModel::indexFor(..): FilterSet >x< not found"));

    Store::FilterDescriptor filter;
    // MatchNone differs from the match mode of a new filter, which is written as "all", so finding
    // it later proves that the given filter was stored.
    filter.setMatchMode(Store::FilterDescriptor::MatchNone);
    model.addFilterSet(&filter);
    model.setData(model.index(0, 2), "described", Qt::EditRole);
    model.addFilterSet(nullptr);
    const QByteArray state = model.saveState();
    EXPECT_TRUE(state.startsWith("<FilterSets><FilterSet><Name>Unnamed</Name><Description>described</Description>"));

    // A damaged copy: the sets before the damage are used and the error is told, at Warning.
    Main::FilterSetsModel damaged;
    QAbstractItemModelTester damagedTester(&damaged, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The cut falls just before the second set, which leaves one complete set inside an unclosed
    // root element. The call still returns true; the damage shows in getReadError() and in the
    // log.
    EXPECT_TRUE(damaged.restoreState(state.left(state.indexOf("<FilterSet><Name>Unnamed(1)"))));
    EXPECT_EQ(modelNames(damaged), QStringList({"Unnamed"}));
    EXPECT_EQ(damaged.index(0, 3).data(33).value<Main::FilterSet*>()->getFilter()->getMatchMode(),
              Store::FilterDescriptor::MatchNone);
    EXPECT_THAT(damaged.getReadError().toStdString(), testing::HasSubstr("line 1, column"));
    EXPECT_THAT(log.getErrlogMessages(Base::Warning),
                ElementsAre(testing::MatchesRegex("FilterSets: .*\\(line 1, column [0-9]+\\) - 1 filter sets read")));

    Main::FilterSetsModel whole;
    EXPECT_TRUE(whole.restoreState(state));
    EXPECT_TRUE(whole.getReadError().isEmpty());
    // Saving the restored model must give the same bytes, which covers names, descriptions,
    // filters and order at once.
    EXPECT_EQ(whole.saveState(), state);
    // Even text that is not XML gives true. The result therefore does not tell whether reading
    // worked; getReadError() does.
    EXPECT_TRUE(Main::FilterSetsModel().restoreState("not xml"));
}

TEST(FilterSetsViewsTest, ToolBarActionsFollowTheConfigurationKey)
{
    for (bool organize : {false, true}) {
        // The key is set before the tool bar is built, and each pass builds a new one, so each
        // value is seen from construction on.
        Base::Configuration::getInstance().setValue(L"Debug.Main.FilterPanel.ShowOrganizeAction", organize);
        Main::FilterSetsToolBar toolBar(nullptr);
        QStringList names;
        for (QAction* action : toolBar.actions()) {
            // Actions without an object name, such as separators, are left out of the comparison.
            if (!action->objectName().isEmpty()) {
                names << action->objectName() + ":" + action->text();
            }
        }
        QStringList expected = {"AddFilterAction:New Filter", "CopyFilterAction:Copy Filter",
                                "DeleteFilterAction:Delete Filter"};
        if (organize) {
            expected << "OrganizeFilterSetsAction:Organize Filter Sets";
        }
        EXPECT_EQ(names, expected);
        EXPECT_EQ(toolBar.objectName(), "FilterSetsToolBar");
        EXPECT_EQ(toolBar.windowTitle(), "Filter Sets");
    }
    // The configuration object outlives the test, so the key is put back to false for whatever
    // runs next.
    Base::Configuration::getInstance().setValue(L"Debug.Main.FilterPanel.ShowOrganizeAction", false);
}

TEST(FilterSetsViewsTest, ToolBarFollowsTheSelectionAndRelaysTheComboBox)
{
    Main::FilterSetsModel model;
    Main::FilterSetsTableView table(nullptr);
    // The model must be set before selectionModel() is asked for, since setModel() gives a view a
    // new selection model and the tool bar would otherwise follow the old one.
    table.setModel(&model);
    Main::FilterSetsToolBar toolBar(nullptr);
    toolBar.setModel(&model);
    toolBar.setSelectionModel(table.selectionModel());
    QComboBox* combo = toolBar.getComboBox();
    EXPECT_EQ(combo->maximumWidth(), 272);
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 0);
    auto enabled = [&toolBar](const char* name) { return toolBar.findChild<QAction*>(name)->isEnabled(); };
    EXPECT_TRUE(enabled("AddFilterAction"));
    EXPECT_FALSE(enabled("CopyFilterAction"));
    EXPECT_FALSE(enabled("DeleteFilterAction"));

    QSignalSpy indexes(&toolBar, &Main::FilterSetsToolBar::currentFilterSetIndexChanged);
    QSignalSpy texts(&toolBar, &Main::FilterSetsToolBar::currentFilterSetTextChanged);
    for (int i = 0; i < 3; ++i) {
        model.addFilterSet();
    }
    // Filling the model may already move the combo box, so the spy is emptied here. The count of 2
    // below then stands for the table's selection of row 2 and the combo box's change to row 1.
    indexes.clear();
    table.selectionModel()->setCurrentIndex(model.index(2, 3),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current |
                                                QItemSelectionModel::Rows);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(enabled("CopyFilterAction"));
    EXPECT_TRUE(enabled("DeleteFilterAction"));
    combo->setCurrentIndex(1);
    ASSERT_EQ(indexes.count(), 2);
    EXPECT_EQ(indexes.last().at(0).toInt(), 1);
    // Only the user's typing is relayed, once per edit, with the whole text.
    combo->lineEdit()->selectAll();
    // With the old text selected, the first key replaces it; the relayed texts are thus "x" and
    // "xy" and not the old name with letters added.
    QTest::keyClick(combo->lineEdit(), Qt::Key_X);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Y);
    ASSERT_EQ(texts.count(), 2);
    EXPECT_EQ(texts.at(0).at(0).toString(), "x");
    EXPECT_EQ(texts.at(1).at(0).toString(), "xy");
    // Text set by code changes the line without counting as typing, so the count must stay at 2.
    combo->setEditText("program");
    EXPECT_EQ(texts.count(), 2);
    // A replaced selection model is no longer followed.
    QItemSelectionModel other(&model);
    toolBar.setSelectionModel(&other);
    table.selectionModel()->setCurrentIndex(model.index(0, 3),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current |
                                                QItemSelectionModel::Rows);
    // The table now stands on row 0, yet the combo box keeps row 1. The new selection model has no
    // current row, and passing it in did not move the combo box either.
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST(FilterSetsViewsTest, TableShowsNameThenDescriptionAndTheOrganiseForm)
{
    Main::FilterSetsModel model;
    model.addFilterSet();
    Main::FilterSetsTableView table(nullptr);
    table.setModel(&model);
    EXPECT_EQ(table.objectName(), "FilterSetsTableView");
    EXPECT_EQ(table.maximumHeight(), 80);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    QHeaderView* header = table.horizontalHeader();
    QStringList shown;
    // Walks the header in visual order and translates to logical columns, so the list holds what a
    // user sees from left to right. Id and Filter are hidden and drop out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            shown << model.headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        }
    }
    EXPECT_EQ(shown, QStringList({"Name", "Description"}));
    EXPECT_TRUE(table.verticalHeader()->isHidden());

    Main::FilterOrganizePanel form(nullptr);
    EXPECT_EQ(form.objectName(), "FilterOrganize");
    EXPECT_EQ(form.windowTitle(), "Organize Filter");
    EXPECT_EQ(form.size(), QSize(421, 221));
    EXPECT_EQ(form.findChild<QLabel*>("LblFilterSets")->text(), "Filter Sets:");
    ASSERT_NE(form.findChild<Main::FilterSetsTableView*>("FilterSetsTableView"), nullptr);
    // The form brings its own table but no model; whoever opens the form has to supply one.
    EXPECT_EQ(form.findChild<Main::FilterSetsTableView*>()->model(), nullptr);
    QStringList buttons;
    for (const char* name : {"PbNew", "PbCopy", "PbDelete", "PbClose"}) {
        auto* button = form.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // Text and status tip are joined by a bar, so "Close|" states that this button has no
        // status tip.
        buttons << button->text() + "|" + button->statusTip();
    }
    EXPECT_EQ(buttons, QStringList({"New|New Filter", "Copy|Copy Filter", "Delete|Delete Filter", "Close|"}));
    EXPECT_EQ(form.findChild<QPushButton*>("PbCopy")->toolTip(), "Create and select a copy of the current filter set.");
}

}  // namespace
