// The bricklet list view in the browser's set-up: thumbnail sizes, its saved size, its menu, the
// shared current row, and the preview by double-click and by drag onto the strip.
#include "BrowserHarness.h"
#include "ViewTestSupport.h"

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/ResultBrowser/ViewState.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Drives a list view with synthetic input and checks its icon size, menus, drags and scrolling.
// Saved sizes are tested with hand-built records, a marker and version followed by the size,
// passed to restoreState or carried through the application settings. For drags, a subclass
// replaces the blocking drag loop with events sent straight to the strip, so a whole drag finishes
// inside the mouse move that started it. Previewers made on the way are followed from their
// creation to the strip or to their deletion.
QByteArray sizeRecord(quint32 marker, quint32 version, qint32 size)
{
    QByteArray record = Main::ViewState::writeRecordStart(marker, version);
    QDataStream out(&record, QIODevice::Append);
    Main::ViewState::prepare(out);
    out << size;
    return record;
}

int iconWidth(const Main::BrickletsListView& view)
{
    return view.iconSize().width();
}

TEST(BrickletsListViewTest, StoredSizesAreLimitedAndForeignRecordsRefused)
{
    BrowserHarness harness;
    Main::BrickletsListView& list = *harness.list;
    EXPECT_EQ(list.objectName().toStdString(), "BrickletsListView");
    EXPECT_EQ(iconWidth(list), 64);
    struct Case {
        QByteArray record;
        bool restored;
        int size;
    };
    const QByteArray valid = sizeRecord(180, 1, 90);
    // The rows run in order on one view. Sizes outside 32 to 128 are accepted but limited: 20 and
    // -7 become 32, 500 becomes 128. The refused records, with another marker or version, empty or
    // cut short, must leave the 90 set by the valid row before them, so that row has to stay ahead
    // of them.
    for (const Case& c : std::vector<Case>{{sizeRecord(180, 1, 20), true, 32},
                                           {sizeRecord(180, 1, 500), true, 128},
                                           {sizeRecord(180, 1, -7), true, 32},
                                           {valid, true, 90},
                                           {sizeRecord(179, 1, 100), false, 90},
                                           {sizeRecord(180, 2, 100), false, 90},
                                           {QByteArray(), false, 90},
                                           {valid.left(10), false, 90},
                                           {valid.left(4), false, 90}}) {
        EXPECT_EQ(list.restoreState(c.record), c.restored);
        EXPECT_EQ(iconWidth(list), c.size);
    }
    // Comparing with the hand-built record fixes the stored format byte for byte: changing the
    // marker, the version or the type of the size would fail here.
    EXPECT_EQ(list.saveState(), valid);
    // The destructor stores the size; the next view starts with it.
    Main::Application::instance()->setSettingsValue("KeptListView/State", QByteArray());
    {
        Main::BrickletsListView kept(nullptr, nullptr);
        // The settings key is made from the object name, so renaming the view sends the size
        // stored by its destructor to "KeptListView/State".
        kept.setObjectName("KeptListView");
        QMetaObject::invokeMethod(&kept, "changeIconSize", Q_ARG(int, 100));
    }
    // A new view reads its size while it is constructed, before a caller can rename it. The record
    // is therefore copied to the key of the default name.
    Main::Application::instance()->setSettingsValue(
        "BrickletsListView/State", Main::Application::instance()->getSettingsValue("KeptListView/State"));
    Main::BrickletsListView next(nullptr, nullptr);
    EXPECT_EQ(iconWidth(next), 100);
    Main::Application::instance()->setSettingsValue("BrickletsListView/State", QByteArray());
}

TEST(BrickletsListViewTest, ZoomStepsByOnePixelWithinItsLimitsAndTheSizeMenu)
{
    BrowserHarness harness;
    Main::BrickletsListView& list = *harness.list;
    EXPECT_EQ(list.getIncreaseAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(list.getDecreaseAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_TRUE(list.actions().contains(list.getIncreaseAction()));

    const QSize grid = list.gridSize();
    list.getIncreaseAction()->trigger();
    EXPECT_EQ(iconWidth(list), 65);
    EXPECT_EQ(list.gridSize(), grid + QSize(1, 1));
    // The grid cell adds room around the thumbnail for the focus frame and one line of text. With
    // a margin of 3 and a font height of 16, a 65 pixel icon gives a cell of 65 + 6 = 71 by 65 +
    // 15 + 16 = 96.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    EXPECT_EQ(list.gridSize(), QSize(65 + 2 * margin, 65 + 5 * margin + list.fontMetrics().height()));

    const auto menu = list.createContextMenu(QPoint(1, 1));
    const std::vector<std::string> texts = menuTexts(*menu);
    // Stops the test here if the menu is too short, since size() - 2 is unsigned and would wrap
    // around.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.back(), "Thumbnail Size");
    EXPECT_EQ(texts[texts.size() - 2], "-");
    QMenu* sizes = menu->actions().back()->menu();
    EXPECT_THAT(menuTexts(*sizes), ElementsAre("Small", "Medium", "Large", "-", "Increase", "Decrease"));
    // The width is 65 at this point and the order makes every entry change it, so an entry that
    // does nothing cannot pass.
    for (const auto& [entry, size] :
         std::vector<std::pair<std::string, int>>{{"Large", 128}, {"Small", 32}, {"Medium", 64}}) {
        findEntry(*sizes, entry)->trigger();
        EXPECT_EQ(iconWidth(list), size) << entry;
    }
    // At either limit a further step leaves the size as it is, 128 or 32.
    findEntry(*sizes, "Large")->trigger();
    list.getIncreaseAction()->trigger();
    EXPECT_EQ(iconWidth(list), 128);
    findEntry(*sizes, "Small")->trigger();
    list.getDecreaseAction()->trigger();
    EXPECT_EQ(iconWidth(list), 32);

    // The same submenu every time, and last also with the main window's dump and refresh entries.
    QAction refresh("Refresh");
    list.setRefreshAction(&refresh);
    const auto again = list.createContextMenu(QPoint(1, 1));
    // The same pointer is expected while the first menu still exists, so both menus show one
    // shared submenu. Its actions must not be tied to a single context menu.
    EXPECT_EQ(again->actions().back()->menu(), sizes);
    const std::vector<std::string> againTexts = menuTexts(*again);
    // Counted from the end, "Refresh" stands before the separator and the "Thumbnail Size" entry.
    EXPECT_EQ(againTexts[againTexts.size() - 3], "Refresh");
}

// A list view whose drags are dropped on the strip (or nowhere) at once, counted.
class DroppingListView : public Main::BrickletsListView {
public:
    DroppingListView(QObject* mainWindow, Main::CentralWidget* strip)
        : BrickletsListView(mainWindow, nullptr), m_strip(strip)
    {
    }

    int drags = 0;
    bool drop = true;
    // The formats of the latest drag only; each new drag clears them.
    std::vector<std::string> formats;

protected:
    // Stands in for the drag loop, which would wait for real mouse input. It takes over the drag
    // and deletes it, and the mime data goes with it, so the formats and the drop result are
    // copied out first. Without a drop it returns IgnoreAction, as for a cancelled drag.
    Qt::DropAction execDrag(QDrag* drag) override
    {
        ++drags;
        formats.clear();
        for (const QString& format : drag->mimeData()->formats()) {
            formats.push_back(format.toStdString());
        }
        Qt::DropAction result = Qt::IgnoreAction;
        if (drop) {
            // As a drag reaches the strip: it enters, moves and drops.
            QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_strip, &enter);
            QDragMoveEvent move(QPoint(20, 20), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_strip, &move);
            QDropEvent event(QPointF(20, 20), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_strip, &event);
            result = event.dropAction();
        }
        delete drag;
        return result;
    }

private:
    // Not owned; it must outlive any drag made with drop set.
    Main::CentralWidget* m_strip;
};

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& position, Qt::MouseButtons held)
{
    // A move event reports no button of its own; the pressed button shows only in the held state.
    // Callers pass LeftButton as held for a press or a dragging move and NoButton for the release.
    // Delivery is synchronous, so results can be checked right after the call.
    QMouseEvent event(type, position, viewport->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

TEST(BrickletsListViewTest, ADragStartsBeyondTheStartDistanceOncePerPressAndDropsOnTheStrip)
{
    ImageFolders folders;
    folders.load("drag", 1);
    BrowserHarness harness;
    harness.window.show();
    DroppingListView list(&harness.window, harness.central);
    list.setModel(harness.proxy);
    // QPointer becomes null when its previewer is deleted, which lets the test tell a kept
    // previewer from a discarded one without touching freed memory.
    std::vector<QPointer<TestPreviewer>> made;
    // Replaces the source of previewers for this list. The previewer is made without a parent, so
    // what happens to it depends on the drag's outcome.
    list.getActions().setPreviewerSource([&](const QModelIndex& index, bool fromDrop) -> Main::Previewer* {
        harness.lastFromDrop = fromDrop;
        auto* previewer = new TestPreviewer(nullptr, {QVariant(0)});
        made.push_back(previewer);
        return previewer;
    });
    list.resize(400, 300);
    list.show();
    const QPoint press = list.visualRect(harness.proxy->index(0, 0)).center();
    const int distance = QApplication::startDragDistance();
    QWidget* viewport = list.viewport();

    sendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton);
    // A move of exactly the start distance is not yet a drag; one pixel more is. With a distance
    // of 10, a move by 10 starts nothing and a move by 11 starts the drag.
    sendMouse(viewport, QEvent::MouseMove, press + QPoint(distance, 0), Qt::LeftButton);
    EXPECT_EQ(list.drags, 0);
    sendMouse(viewport, QEvent::MouseMove, press + QPoint(distance + 1, 0), Qt::LeftButton);
    EXPECT_EQ(list.drags, 1);
    EXPECT_THAT(list.formats, ElementsAre("Previewer"));
    EXPECT_TRUE(harness.lastFromDrop);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_FALSE(made[0].isNull());
    EXPECT_THAT(harness.shownPreviewerIds(), ElementsAre(made[0]->getFirstId()));
    // The button is still down from the same press, so moving on must not start a second drag. A
    // new press is needed for that.
    sendMouse(viewport, QEvent::MouseMove, press + QPoint(distance + 9, 4), Qt::LeftButton);
    EXPECT_EQ(list.drags, 1);
    sendMouse(viewport, QEvent::MouseButtonRelease, press + QPoint(distance + 9, 4), Qt::NoButton);

    // A drag that ends without a drop leaves no previewer behind.
    list.drop = false;
    sendMouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, press + QPoint(0, distance + 1), Qt::LeftButton);
    EXPECT_EQ(list.drags, 2);
    ASSERT_EQ(made.size(), 2u);
    // The previewer of the failed drag is gone, while the one dropped earlier is still alive and
    // still found by its id.
    EXPECT_TRUE(made[1].isNull());
    ASSERT_FALSE(made[0].isNull());
    EXPECT_EQ(Main::PreviewManager::getInstance().findPreviewer(made[0]->getFirstId()), made[0].data());

    // A press on no item starts nothing.
    sendMouse(viewport, QEvent::MouseButtonPress, QPoint(395, 295), Qt::LeftButton);
    // The move is 5 pixels longer than the start distance, so only the missing item under the
    // press can hold the drag back.
    sendMouse(viewport, QEvent::MouseMove, QPoint(395 - distance - 5, 295), Qt::LeftButton);
    EXPECT_EQ(list.drags, 2);
}

TEST(BrickletsListViewTest, DoubleClickPreviewsAndAnotherColumnScrollsToTheRowsThumbnail)
{
    ImageFolders folders;
    folders.load("double", 2);
    BrowserHarness harness;
    harness.window.show();
    // Thumbnails of 128 pixels in a view of 200 by 200 keep the rows from all fitting, so
    // scrolling has a visible effect.
    QMetaObject::invokeMethod(harness.list, "changeIconSize", Q_ARG(int, 128));
    harness.list->resize(200, 200);
    const int last = harness.proxy->rowCount() - 1;
    ASSERT_GT(last, 2);
    // The signal is emitted directly, without mouse events, so this covers what is connected to it
    // and not the recognition of a double-click.
    emit harness.list->doubleClicked(harness.proxy->index(last, 0));
    ASSERT_EQ(harness.previewers.size(), 1u);
    EXPECT_FALSE(harness.lastFromDrop);
    EXPECT_THAT(harness.shownPreviewerIds(), ElementsAre(harness.previewers[0]->getFirstId()));

    // Going back to the first row moves the last one out of full view; otherwise the scroll
    // checked below could pass without doing anything.
    harness.list->scrollTo(harness.proxy->index(0, 0));
    EXPECT_FALSE(harness.list->viewport()->rect().contains(harness.list->visualRect(harness.proxy->index(last, 0))));
    // The list shows column 0 only, so an index of the comments column has no thumbnail of its
    // own. The view must use the same row's column 0 instead, as happens when the current cell
    // comes from another view.
    harness.list->scrollTo(harness.proxy->index(last, Main::BrickletsTableModel::Id_Comments));
    EXPECT_TRUE(harness.list->viewport()->rect().intersects(harness.list->visualRect(harness.proxy->index(last, 0))));
}

}  // namespace
