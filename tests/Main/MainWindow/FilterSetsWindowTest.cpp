// Filter sets in the real main window: sets stored in the settings file, a sample folder loaded, and a
// set chosen in the filter panel's tool bar leaves exactly the manifest's bricklets of its channel in the
// bricklet table.
#include "MainWindowHarness.h"

#include "Main/BrickletBrowser/BrickletsSortFilterProxyModel.h"
#include "Main/BrickletBrowser/BrickletsTableModel.h"
#include "Main/Filters/FilterControl.h"
#include "Main/Filters/FilterPanel.h"
#include "Main/Filters/FilterSetsViews.h"
#include "Main/MainWindow/MainWindow.h"
#include "Main/ResultBrowser/ExpResultsTableModel.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <gmock/gmock.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three sets: everything, the bricklets of the channel "Fz" only, and the example set Fe (channel X, an
// inactive rating, the parameter Bias between 0.5 and 2).
const char* const storedSets =
    "<FilterSets>"
    "<FilterSet><Name>Everything</Name><Description>No condition</Description><Filter><MatchMode>all</MatchMode>"
    "</Filter></FilterSet>"
    "<FilterSet><Name>Force curves</Name><Description>Channel Fz</Description><Filter><MatchMode>some</MatchMode>"
    "<FilterItemsString Group=\"Channels\"><Enabled>true</Enabled><FilterItemString><LeftValue>Fz</LeftValue>"
    "</FilterItemString></FilterItemsString><FilterItemsRating Group=\"Ratings\"><Enabled>false</Enabled>"
    "<FilterItemRating><Op>greater or equal</Op><LeftValue>3</LeftValue><RightValue>0</RightValue><Related>true"
    "</Related></FilterItemRating></FilterItemsRating><FilterItemsParameter Group=\"Parameter\"><Enabled>false"
    "</Enabled><FilterItemParameter><ExpParameterLabel>Bias</ExpParameterLabel><ExpParameterType>Double"
    "</ExpParameterType><ExpParameterKeys><ExpParameterKey><ExpElType>Gap</ExpElType><ExpElParamName>Bias"
    "</ExpElParamName></ExpParameterKey></ExpParameterKeys><FilterItemDouble><Op>between</Op><LeftValue>0.5"
    "</LeftValue><RightValue>2</RightValue></FilterItemDouble></FilterItemParameter></FilterItemsParameter>"
    "</Filter></FilterSet>"
    "<FilterSet><Name>Fe</Name><Description></Description><Filter><MatchMode>some</MatchMode>"
    "<FilterItemsString Group=\"Channels\"><Enabled>true</Enabled><FilterItemString><LeftValue>X</LeftValue>"
    "</FilterItemString></FilterItemsString><FilterItemsRating Group=\"Ratings\"><Enabled>false</Enabled>"
    "<FilterItemRating><Op>greater or equal</Op><LeftValue>3</LeftValue><RightValue>0</RightValue><Related>true"
    "</Related></FilterItemRating></FilterItemsRating><FilterItemsParameter Group=\"Parameter\"><Enabled>true"
    "</Enabled><FilterItemParameter><ExpParameterLabel>Bias</ExpParameterLabel><ExpParameterType>Double"
    "</ExpParameterType><ExpParameterKeys><ExpParameterKey><ExpElType>Gap</ExpElType><ExpElParamName>Bias"
    "</ExpElParamName></ExpParameterKey></ExpParameterKeys><FilterItemDouble><Op>between</Op><LeftValue>0.5"
    "</LeftValue><RightValue>2</RightValue></FilterItemDouble></FilterItemParameter></FilterItemsParameter>"
    "</Filter></FilterSet>"
    "</FilterSets>";

// A bricklet as the manifest and the table both name it: channel, run cycle, scan cycle.
std::string brickletKey(const std::string& channel, const std::string& run, const std::string& cycle)
{
    return channel + "/" + run + "/" + cycle;
}

std::vector<std::string> tableKeys(const Main::MainWindow& window)
{
    std::vector<std::string> keys;
    const QAbstractItemModel* proxy = window.getBrickletsProxy();
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const auto* bricklet = reinterpret_cast<const Store::BrickletDescriptor*>(
            static_cast<quintptr>(proxy->index(row, 0).data(Qt::UserRole + 1).toULongLong()));
        if (bricklet == nullptr) {
            keys.push_back("(none)");
            continue;
        }
        keys.push_back(brickletKey(bricklet->getChannelName().getString(false), std::to_string(bricklet->getRunCycle()),
                                   std::to_string(bricklet->getScanCycle())));
    }
    return keys;
}

}  // namespace

TEST_F(MainWindowTest, AFilterSetWithOneChannelLeavesThatChannelsBricklets)
{
    Main::Application::instance()->getSettings()->setValue("FilterPanel/FilterSets", QByteArray(storedSets));
    const std::string folder = writeSamples("sets", 2);
    // The manifest's bricklets: channel in column 2, run and cycle in columns 3 and 4.
    const std::vector<std::string> channels = manifestEntries("sets", "bricklet", 2);
    const std::vector<std::string> runs = manifestEntries("sets", "bricklet", 3);
    const std::vector<std::string> cycles = manifestEntries("sets", "bricklet", 4);
    ASSERT_EQ(channels.size(), runs.size());
    ASSERT_EQ(channels.size(), cycles.size());
    std::vector<std::string> everything;
    std::vector<std::string> forceCurves;
    for (size_t i = 0; i < channels.size(); ++i) {
        everything.push_back(brickletKey(channels[i], runs[i], cycles[i]));
        if (channels[i] == "Fz") {
            forceCurves.push_back(everything.back());
        }
    }
    ASSERT_FALSE(forceCurves.empty());
    ASSERT_GT(everything.size(), forceCurves.size());

    Main::MainWindow window;
    window.resize(1280, 900);
    window.show();
    Main::FilterPanel* panel = window.getFilterPanel();
    QComboBox* sets = panel->getToolBar()->getComboBox();
    ASSERT_EQ(sets->count(), 3);
    ASSERT_TRUE(Main::Application::instance()->queueFolder(QString::fromStdString(folder)));
    ASSERT_TRUE(serveUntil([&] {
        return Main::Application::instance()->isIdle() && Main::Application::instance()->getLoadState() == 2 &&
            window.getBrickletsModel()->rowCount() == static_cast<int>(everything.size());
    }));

    // The user picks the sets in the tool bar's combo box.
    sets->setCurrentIndex(0);
    ASSERT_TRUE(
        serveUntil([&] { return window.getBrickletsProxy()->rowCount() == static_cast<int>(everything.size()); }));
    EXPECT_THAT(tableKeys(window), testing::UnorderedElementsAreArray(everything));

    sets->setCurrentIndex(1);
    ASSERT_TRUE(
        serveUntil([&] { return window.getBrickletsProxy()->rowCount() == static_cast<int>(forceCurves.size()); }));
    // Both deliveries (the panel's and the filter control's) have settled.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_THAT(tableKeys(window), testing::UnorderedElementsAreArray(forceCurves));
    QDockWidget* dock = window.findChild<QDockWidget*>(QStringLiteral("DockFilter"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QString::fromUtf8("Filter \u2014 Force curves"));
    EXPECT_TRUE(panel->getFilterControl()->getCheckBox(0)->isChecked());
    // Every tool-bar action shows its picture.
    for (const char* name : {"AddFilterAction", "CopyFilterAction", "DeleteFilterAction"}) {
        const QAction* action = panel->getToolBar()->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->icon().isNull()) << name;
    }
    EXPECT_FALSE(dock->windowIcon().isNull());

    // A picture for a reviewer: the panel in its dock of the main window with the example set Fe current
    // (three criteria: channel X, an inactive rating, the parameter Bias), the dock tall enough for all.
    sets->setCurrentIndex(2);
    ASSERT_TRUE(serveUntil([&] { return window.getBrickletsProxy()->rowCount() == 0; }));
    EXPECT_EQ(dock->windowTitle(), QString::fromUtf8("Filter \u2014 Fe"));
    window.resize(1600, 1200);
    window.resizeDocks({dock}, {560}, Qt::Horizontal);
    window.resizeDocks({dock}, {720}, Qt::Vertical);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    // Each condition row the set brings takes the focus, so the dock's scroll area has followed the last
    // one down; the user scrolls back up to the tool bar, as the picture does.
    auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("FilterScrollArea"));
    ASSERT_NE(scroller, nullptr);
    scroller->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    const QString pictures = KESTRELLE_TEST_PICTURE_DIR;
    QDir().mkpath(pictures);
    const QString path = pictures + "/MainWindow-FilterDock.png";
    ASSERT_TRUE(dock->grab().save(path));
    std::printf("Picture: %s\n", path.toLocal8Bit().constData());

    // Back to everything: the table shows every bricklet again.
    sets->setCurrentIndex(0);
    ASSERT_TRUE(
        serveUntil([&] { return window.getBrickletsProxy()->rowCount() == static_cast<int>(everything.size()); }));
    Main::Application::instance()->getSettings()->remove("FilterPanel");
}
