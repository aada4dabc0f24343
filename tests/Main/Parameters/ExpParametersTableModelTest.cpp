/*
 * Checks the number formatting of the parameter table and the table model itself. The fixture
 * fills one store of axis parameters and one of element parameters, out of order on purpose, and
 * the tests read the model's cells as text. Columns 2 and 3 hold value and unit in the preferred
 * unit, columns 7 and 8 the value and unit as stored. The last test puts the proxy over the same
 * model and switches its filter back and forth.
 */
#include "Main/Parameters/ExpParametersTableModel.h"
#include "Main/Parameters/ExpParametersProxyModel.h"
#include "Main/Parameters/ParameterMap.h"

#include "Main/Strings/StringConversions.h"
#include "ParametersFixtures.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <limits>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using Main::ExpParametersTableModel;

TEST(EngineeringNotationTest, GroupsByThousandsWithFourDigits)
{
    // Exponents go in steps of three: 0.5 becomes 500.0 e-03. A mantissa of exactly 1000 is kept,
    // so 1000000 is 1000.0 e+03 and not 1.000 e+06. The exponent stops at -18 and +12, which
    // leaves 1e-21 as 0.001 e-18 and 5e15 as 5000.0 e+12. The powers 10, 100 and 1000 show five
    // digits where 12.5 shows four. Without an exponent the trailing space remains.
    const std::pair<double, const char*> cases[] = {
        {0, "0.000 "},         {1, "1.000 "},          {12.5, "12.50 "},      {10, "10.000 "},
        {100, "100.00 "},      {100.5, "100.5 "},      {1000, "1000.0 "},     {1000000, "1000.0 e+03"},
        {0.5, "500.0 e-03"},   {-0.25, "-250.0 e-03"}, {0.001, "1.000 e-03"}, {1e-21, "0.001 e-18"},
        {5e15, "5000.0 e+12"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Main::toEngineeringNotation(value, 4).toStdString(), text) << value;
    }
}

// A German desktop: Qt's default locale and the C library's numeric locale both write commas.
TEST(EngineeringNotationTest, KeepsThePointUnderAGermanLocale)
{
    // A default-constructed QLocale copies the current default, so it has to be made before
    // setDefault.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With a null pointer setlocale just reports the current name. The text is copied because a
    // later call may overwrite the returned buffer.
    const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // If the system lacks this locale, setlocale returns null and changes nothing; the checks
    // below still run under Qt's German default.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(Main::toEngineeringNotation(0.001, 4), "1.000 e-03");
    EXPECT_EQ(Main::toEngineeringNotation(12.5, 4), "12.50 ");
    // Both locales hold for the whole process, so they are put back for later tests. The checks
    // above are EXPECT, not ASSERT, so a failure still gets here.
    std::setlocale(LC_NUMERIC, previousNumeric.c_str());
    QLocale::setDefault(previous);
    if (!german) {
        GTEST_LOG_(INFO) << "no German C locale here: only Qt's default locale was German";
    }
}

TEST(InstanceTypeTest, FollowsTheScopeOfTheSetName)
{
    struct Case {
        const char* set;
        const char* instance;
        const char* type;
    };
    // The instance is the part after "::". The type drops the index as well, so "A::B.2" gives B.2
    // and B. In "A.B::C" the dot stands before the scope and the type comes out empty. A name with
    // neither is both instance and type.
    const Case cases[] = {{"A::B.2", "B.2", "B"}, {"A.B::C", "C", ""}, {"A::B", "B", "B"}, {"Plain", "Plain", "Plain"}};
    for (const Case& c : cases) {
        // A new store for each case, so the model has exactly one row to look at.
        Store::ExpParameters axes;
        addDouble(axes, Main::toBaseString(QString(c.set)), L"P", 1.0);
        ExpParametersTableModel model(nullptr, nullptr, &axes);
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.index(0, ExpParametersTableModel::Id_InstanceName).data().toString(), c.instance) << c.set;
        EXPECT_EQ(model.index(0, ExpParametersTableModel::Id_InstanceType).data().toString(), c.type) << c.set;
    }
    Store::ExperimentStructureImpl structure(L"S", L"1", L"");
    structure.addNewExperimentElementInstance(L"Spectro", L"Spectroscopy", L"");
    // With a structure the type is the one registered for the instance, not one derived from the
    // name.
    EXPECT_EQ(ExpParametersTableModel::getInstanceType("Spectro", &structure), "Spectroscopy");
}

class TableModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set B is added before A, and Mode before Count below, so the sorted order cannot come
        // from the order of insertion.
        addDouble(axes, L"B", L"Step", 0.00012, L"m");
        addInteger(axes, L"A", L"Points", 5);
        addDouble(axes, L"A", L"Width", 1234567.0, L"m");
        addText(elements, L"C", L"Mode", L"Fast", L"V");
        addInteger(elements, L"C", L"Count", 2000, L"Hz");
    }

    QString text(const ExpParametersTableModel& model, int row, int column, int role = Qt::DisplayRole)
    {
        return model.index(row, column).data(role).toString();
    }

    Store::ExpParameters axes;
    Store::ExpParameters elements;
};

TEST_F(TableModelTest, AxisSetsComeBeforeElementSetsByName)
{
    // The elements are the first argument and the axes the third, yet the axis rows come first.
    // Within each group rows are sorted by set name, then by parameter name.
    ExpParametersTableModel model(&elements, nullptr, &axes);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 9);
    const char* order[] = {"A : Points", "A : Width", "B : Step", "C : Count", "C : Mode"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(text(model, row, ExpParametersTableModel::Id_ParameterLabel), order[row]);
        // In the table model the sequence is the row number; the proxy puts the map index there
        // when it shows mapped rows.
        EXPECT_EQ(model.index(row, ExpParametersTableModel::Id_Sequence).data().toInt(), row);
    }
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), "Label");
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), "Value");
    // The nine columns are 0 to 8, so 9 is the first index without a heading.
    EXPECT_FALSE(model.headerData(9, Qt::Horizontal).isValid());
    // Values are aligned right and units left, so the two meet at the border between columns 2 and
    // 3.
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(model.indexFor("C", "Mode"), model.index(4, ExpParametersTableModel::Id_ParameterLabel));
    // The look-up is case-sensitive.
    EXPECT_FALSE(model.indexFor("C", "mode").isValid());
    // Each of the three pointers may be null; with none given the model is empty.
    ExpParametersTableModel empty(nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST_F(TableModelTest, ValueColumnsByKind)
{
    // By the sorted order row 2 is B : Step, row 3 C : Count and row 4 C : Mode. The integer 2000
    // Hz is preferred as 2 kHz, and 0.00012 m as 120.0 µm, with 120.0 e-06 in the raw column.
    ExpParametersTableModel model(&elements, nullptr, &axes);
    // Integer: preferred value and unit, its own text raw.
    EXPECT_EQ(text(model, 3, 2), "2");
    EXPECT_EQ(text(model, 3, 3), "kHz");
    EXPECT_EQ(text(model, 3, 7), "2000");
    EXPECT_EQ(text(model, 3, 8), "Hz");
    // Double.
    EXPECT_EQ(text(model, 2, 2), "120.0");
    EXPECT_EQ(text(model, 2, 3), "µm");
    EXPECT_EQ(text(model, 2, 7), "120.0 e-06");
    // Text: its own text and stored unit in both.
    EXPECT_EQ(text(model, 4, 2), "Fast");
    EXPECT_EQ(text(model, 4, 7), "Fast");
    EXPECT_EQ(text(model, 4, 3), "V");
    EXPECT_EQ(text(model, 4, 8), "V");
    EXPECT_EQ(text(model, 4, 2, Qt::ToolTipRole), "C : Mode = Fast V");
    // The label column of the table has no tool tip; the proxy adds one there.
    EXPECT_EQ(text(model, 4, 4, Qt::ToolTipRole), "");
}

// Parameters are stored in base units, so the unit manager only fails on values it cannot convert:
// those keep their own text and the unit is marked, instead of "inf.0 MHz" or "inf e+12".
TEST_F(TableModelTest, AValueTheUnitManagerCannotConvertMarksTheUnit)
{
    const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        Store::ExpParameters odd;
        addDouble(odd, L"D", L"Rate", value, L"Hz");
        ExpParametersTableModel model(&odd, nullptr, nullptr);
        ASSERT_EQ(model.rowCount(), 1);
        // The expected text comes from the stored type itself, so the test does not depend on how
        // infinity or NaN is spelled.
        const QString own = QString::fromStdWString(Base::Double(value).toString());
        EXPECT_EQ(text(model, 0, ExpParametersTableModel::Id_ParameterValue), own) << value;
        // The mark goes into the preferred unit alone; the raw unit below stays "Hz".
        EXPECT_EQ(text(model, 0, ExpParametersTableModel::Id_ParameterUnit), "Hz !!!") << value;
        EXPECT_EQ(text(model, 0, ExpParametersTableModel::Id_ParameterValueSI), own) << value;
        EXPECT_EQ(text(model, 0, ExpParametersTableModel::Id_ParameterUnitSI), "Hz") << value;
    }
}

TEST_F(TableModelTest, PlainNumbersWithoutEngineeringNotation)
{
    // Set before the model is built and restored when the test leaves its scope.
    ScopedSetting plain(L"Debug.Main.ExpParametersTableModel.useEngineeringNotation", false);
    ExpParametersTableModel model(&elements, nullptr, &axes);
    EXPECT_EQ(text(model, 2, 7), "0.00012");
    // Plain notation keeps six significant digits, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(text(model, 1, 7), "1.23457e+06");
}

TEST_F(TableModelTest, ModelTesterOnTheProxyInBothModes)
{
    MapInstallation installation;
    // One of the five parameters is mapped, which gives the row counts 5, 1 and 5 below.
    installation.writeMap(mapDocument("<Parameter label='Width'><Axis name='A' parameter='Width'/></Parameter>"));
    Main::ParameterMap map;
    map.load();
    ExpParametersTableModel model(&elements, nullptr, &axes);
    Main::ExpParametersProxyModel proxy(&map);
    proxy.setSourceModel(&model);
    // Attached before the sort and the two switches, so the tester follows each change of the
    // rows.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.sort(ExpParametersTableModel::Id_Sequence);
    EXPECT_EQ(proxy.rowCount(), 5);
    proxy.setMappedOnly(true);
    EXPECT_EQ(proxy.rowCount(), 1);
    proxy.setMappedOnly(false);
    EXPECT_EQ(proxy.rowCount(), 5);
}

}  // namespace
