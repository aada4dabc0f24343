#include "ApplicationFixture.h"

#include "Main/Views/MultiSortFilterProxyModel.h"

#include <QSettings>

namespace {

// The multi-column sort proxy keeps its keys in the application's settings under its object name
// and "/State"; a proxy made without a name reads "/State" while it is constructed.
TEST_F(ApplicationTest, SortProxyKeysLiveInTheSettings)
{
    Main::Application& application = makeApplication();
    const SortKeyList keys{{3, Qt::AscendingOrder}, {0, Qt::DescendingOrder}};
    {
        Main::MultiSortFilterProxyModel proxy;
        proxy.setObjectName("BrickletsSortFilterProxyModel");
        proxy.sortBy(keys);
        EXPECT_TRUE(proxy.saveStateToSettings());
        proxy.sortBy({{1, Qt::AscendingOrder}});
        // The destructor stores the keys of the moment.
    }
    const QByteArray stored =
        application.getSettingsValue("BrickletsSortFilterProxyModel/State").toByteArray();
    EXPECT_EQ(stored.toHex(' ').toStdString(), "00 00 00 b2 00 00 00 01 00 01 00 01 00 00");

    Main::MultiSortFilterProxyModel named;
    named.setObjectName("BrickletsSortFilterProxyModel");
    EXPECT_TRUE(named.restoreStateFromSettings());
    EXPECT_EQ(named.sortKeyList(), (SortKeyList{{1, Qt::AscendingOrder}}));

    // Garbage under the key leaves the keys as they are.
    application.setSettingsValue("BrickletsSortFilterProxyModel/State", QByteArray("\x00\x00\x00\xb2", 4));
    EXPECT_FALSE(named.restoreStateFromSettings());
    EXPECT_EQ(named.sortKeyList(), (SortKeyList{{1, Qt::AscendingOrder}}));

    application.setSettingsValue("/State", QByteArray::fromHex("000000b20000000100010002 0001"));
    Main::MultiSortFilterProxyModel unnamed;
    EXPECT_EQ(unnamed.sortKeyList(), (SortKeyList{{2, Qt::DescendingOrder}}));
}

}  // namespace
