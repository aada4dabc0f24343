/*
 * Checks how the proxy model filters, orders and relabels the rows of the parameter table
 * according to a parameter map. The fixture writes a map of four entries, loads it, fills a
 * parameter store and builds the table model over that store. A test then puts a proxy on top,
 * with a region index and a mapped-only switch, and reads its cells back as text. Map, store and
 * table model are shared by pointer, so they have to outlive the proxies.
 */
#include "Main/Parameters/ExpParametersProxyModel.h"
#include "Main/Parameters/ExpParametersTableModel.h"
#include "Main/Parameters/ParameterMap.h"

#include "ParametersFixtures.h"

#include <QAbstractItemModelTester>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Main::ExpParametersTableModel;

class ProxyModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Entry 0 names two parameters, so one label can cover several rows. Entry 1 takes the
        // elements of an array, entry 2 the one element chosen by the region index, and entry 3
        // has no label, which makes the proxy fall back to the table's own.
        installation.writeMap(mapDocument(
            "<Parameter label='Loop' vallist='Off;Low;High'><ExperimentElement type='Regulator' parameter='Loop'/>"
            "<ExperimentElement type='Regulator' parameter='Mode'/></Parameter>\n"
            "<Parameter label='Gain' unit='V'><ExperimentElement type='Spectroscopy' parameter='Gain.*'/></Parameter>\n"
            "<Parameter label='Region'><ExperimentElement type='Spectroscopy' parameter='Dwell.?'/></Parameter>\n"
            "<Parameter><ExperimentElement type='Spectroscopy' parameter='Unlabelled'/></Parameter>\n"));
        map.load();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs with a null model.
        ASSERT_EQ(map.getCount(), 4);
        // Added in an order the table does not keep.
        for (int i : {11, 3, 0, 10, 1, 2, 9, 4, 5, 8, 6, 7}) {
            addDouble(elements, L"Spectroscopy", L"Gain." + std::to_wstring(i), i, L"V");
        }
        for (int i = 0; i < 4; ++i) {
            addInteger(elements, L"Spectroscopy", L"Dwell." + std::to_wstring(i), 10 + i);
        }
        addText(elements, L"Spectroscopy", L"Unmapped", L"u");
        addText(elements, L"Spectroscopy", L"Unlabelled", L"v");
        addInteger(elements, L"Regulator", L"Loop", 2);
        // The scope before "::" is not part of the instance type, so this set also matches
        // type='Regulator' and gives a third "Loop" row.
        addInteger(elements, L"Other::Regulator", L"Loop", 7);
        addText(elements, L"Regulator", L"Mode", L"Low");
        model = std::make_unique<ExpParametersTableModel>(&elements, nullptr, nullptr);
    }

    // The result points to the fixture's map and table model and must not outlive them. Mapped
    // rows come out in map order through the sort on the sequence column.
    std::unique_ptr<Main::ExpParametersProxyModel> proxy(int regionIndex, bool mappedOnly)
    {
        auto result = std::make_unique<Main::ExpParametersProxyModel>(&map);
        result->setSourceModel(model.get());
        result->setRegionIndex(regionIndex);
        result->setMappedOnly(mappedOnly);
        result->sort(ExpParametersTableModel::Id_Sequence);
        return result;
    }

    static QStringList column(const QAbstractItemModel& shown, int column, int role = Qt::DisplayRole)
    {
        QStringList texts;
        for (int row = 0; row < shown.rowCount(); ++row) {
            texts.append(shown.index(row, column).data(role).toString());
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the table model goes before the store it points
    // to.
    MapInstallation installation;
    Main::ParameterMap map;
    Store::ExpParameters elements;
    std::unique_ptr<ExpParametersTableModel> model;
};

TEST_F(ProxyModelTest, MappedOnlyFollowsTheMap)
{
    const auto shown = proxy(2, true);
    // The tester checks the model at once and again on its signals; in Fatal mode a broken model
    // rule aborts the run.
    QAbstractItemModelTester tester(shown.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList expected = {"Loop", "Loop", "Loop"};
    // The index counts as a number: Gain.10 comes after Gain.9, where a sort by text would put it
    // after Gain.1.
    for (int i = 0; i < 12; ++i) {
        expected.append(QString("Gain [%1]").arg(i));
    }
    expected += QStringList{"Region", "Spectroscopy : Unlabelled"};
    EXPECT_EQ(column(*shown, ExpParametersTableModel::Id_ParameterLabel), expected);
    // The 3 Loop rows and 12 Gain rows fill rows 0 to 14, so mid(15) leaves the last two. Of
    // Dwell.0 to Dwell.3 just the element of region 2 is shown.
    EXPECT_EQ(column(*shown, ExpParametersTableModel::Id_ParameterName).mid(15), QStringList({"Dwell.2", "Unlabelled"}));
    // Value names: 7 names none, 2 names High, a text that is no integer reads as 0.
    EXPECT_EQ(column(*shown, ExpParametersTableModel::Id_ParameterValue).mid(0, 3),
              QStringList({"7", "High", "Off"}));
    EXPECT_EQ(column(*shown, ExpParametersTableModel::Id_ParameterValueSI).mid(0, 3),
              QStringList({"7", "High", "Off"}));
    // In this mode the sequence column holds the index of the map entry, not the row: the first
    // row belongs to entry 0, the last of 17 to entry 3.
    EXPECT_EQ(shown->index(0, ExpParametersTableModel::Id_Sequence).data().toInt(), 0);
    EXPECT_EQ(shown->index(16, ExpParametersTableModel::Id_Sequence).data().toInt(), 3);
    // Tool tips: map label, line feed, the table's "label = value unit".
    EXPECT_THAT(shown->index(3, ExpParametersTableModel::Id_ParameterValue).data(Qt::ToolTipRole).toString().toStdString(),
                testing::MatchesRegex("Gain \\[0\\]\nSpectroscopy : Gain.0 = 0[.0]* V"));
    EXPECT_EQ(shown->index(3, ExpParametersTableModel::Id_ParameterLabel).data(Qt::ToolTipRole).toString(),
              "Spectroscopy : Gain.0");
    EXPECT_EQ(shown->indexFor("Spectroscopy", "Dwell.2"), shown->index(15, ExpParametersTableModel::Id_ParameterLabel));
    // Dwell.1 is in the table but belongs to another region, so the proxy has no row for it.
    EXPECT_FALSE(shown->indexFor("Spectroscopy", "Dwell.1").isValid());
}

TEST_F(ProxyModelTest, RegionArraysWithoutARegion)
{
    const auto shown = proxy(-1, true);
    EXPECT_FALSE(column(*shown, ExpParametersTableModel::Id_ParameterName).contains("Dwell.0"));
    // One row fewer than the 17 with region 2, since no Dwell element is chosen.
    EXPECT_EQ(shown->rowCount(), 16);
    // Region 7 lies past the last element, Dwell.3, and gives the same result as no region.
    const auto other = proxy(7, true);
    EXPECT_EQ(other->rowCount(), 16);
}

TEST_F(ProxyModelTest, ShowAllKeepsTheTablesOrderAndTexts)
{
    // The region index has no effect here: with the switch off, rows of other regions stay
    // visible.
    const auto shown = proxy(2, false);
    QAbstractItemModelTester tester(shown.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(shown->rowCount(), model->rowCount());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(shown->index(row, c).data(), model->index(row, c).data()) << row << " " << c;
        }
    }
    EXPECT_TRUE(column(*shown, ExpParametersTableModel::Id_ParameterName).contains("Unmapped"));
    // Switched on the living proxy with the tester still attached, so the removal of rows is
    // checked too.
    shown->setMappedOnly(true);
    EXPECT_FALSE(column(*shown, ExpParametersTableModel::Id_ParameterName).contains("Unmapped"));
}

TEST_F(ProxyModelTest, AnEmptyMapShowsNothingMappedOnly)
{
    // Never loaded, so it has no entries and no row can match.
    Main::ParameterMap empty;
    Main::ExpParametersProxyModel shown(&empty);
    shown.setSourceModel(model.get());
    shown.setMappedOnly(true);
    EXPECT_EQ(shown.rowCount(), 0);
    shown.setMappedOnly(false);
    EXPECT_EQ(shown.rowCount(), model->rowCount());
}

}  // namespace
