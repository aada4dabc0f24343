/*
 * Checks the scrollable message box and the simple one as a user meets them: their size on the
 * screen, their scrolling, and the value they return. Boxes that are only measured are shown or
 * built directly, while those that must answer run modally, with a timer playing the user. A
 * message box handler can take the place of the scrollable box's static calls, and since it is set
 * for the whole program, the test that installs one also removes it.
 */
#include "Main/Application/MessageBoxes.h"
#include "Main/Application/ScrollableMessageBox.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The other tests of this program make and destroy their own applications: these tests have one
// of their own while they run.
class MessageBoxTest : public testing::Test {
protected:
    MessageBoxTest()
    {
        // Qt allows one application object per process. An existing one is used as it is and
        // `application` stays null. Otherwise the platform has to be set before the object is
        // made, and the 0 keeps a value already in the environment.
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            application = std::make_unique<QApplication>(argc, argv);
        }
    }

    // Runs `start`, which opens a modal box; `act` gets the box once it shows.
    static int runModal(const std::function<int()>& start, const std::function<void(QDialog&)>& act)
    {
        // The timer is queued before the box opens and fires in the box's own event loop, because
        // `start` does not return until the box is closed. Queued after `start`, it would come too
        // late to press anything.
        QTimer::singleShot(0, [act] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(*box);
        });
        return start();
    }

    // QApplication keeps references to argc and argv, so they are members and not locals of the
    // constructor.
    int argc = 1;
    char name[16] = "message-boxes";
    char* argv[2] = {name, nullptr};
    // Declared last and therefore destroyed first, while the arguments it refers to still exist.
    std::unique_ptr<QApplication> application;
};

// Numbers the lines from 1 and puts no line break after the last: lines(2, "a") gives "1: a" and
// "2: a". The text is filled in last, so a "%1" inside it stays as it is.
QString lines(int count, const QString& line)
{
    QStringList all;
    for (int i = 0; i < count; ++i) {
        all << QStringLiteral("%1: %2").arg(i + 1).arg(line);
    }
    return all.join(QLatin1Char('\n'));
}

TEST_F(MessageBoxTest, LongListsStayWithinHalfTheScreenAndScroll)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize limit = Main::ScrollableMessageBox::getSizeLimit(available);
    Main::ScrollableMessageBox box(QMessageBox::Warning, "Export Status Messages",
                                   lines(400, "Bricklet 17 of Default_2026Dec18-101112_STM-STM_Spectroscopy--3_1.Z_mtrx"
                                              " could not be exported"),
                                   QDialogButtonBox::Ok);
    box.show();
    // The sizes and the scroll bar are settled only once the shown box has handled its events.
    QApplication::processEvents();
    EXPECT_LE(box.height(), limit.height());
    EXPECT_LE(box.width(), limit.width());
    auto* scrollArea = box.findChild<QScrollArea*>("scrollArea");
    ASSERT_NE(scrollArea, nullptr);
    EXPECT_TRUE(scrollArea->verticalScrollBar()->isVisible());
    EXPECT_GT(scrollArea->verticalScrollBar()->maximum(), 0);
    // The end of the list can be scrolled to.
    scrollArea->verticalScrollBar()->setValue(scrollArea->verticalScrollBar()->maximum());
    GuiTest::writePicture(box.grab(), "ScrollableMessageBox-long");

    // A short text: the box fits it, well within the limit and without a scroll bar.
    Main::ScrollableMessageBox small(QMessageBox::Information, "Messages", "One line", QDialogButtonBox::Ok);
    small.show();
    QApplication::processEvents();
    EXPECT_LT(small.height(), limit.height());
    EXPECT_FALSE(small.findChild<QScrollArea*>("scrollArea")->verticalScrollBar()->isVisible());
    GuiTest::writePicture(small.grab(), "ScrollableMessageBox-short");
}

TEST_F(MessageBoxTest, SizeLimitOfTheScreen)
{
    struct Case {
        QRect available;
        QSize limit;
    };
    // The height is always half. The width is whole up to 1024 and halved above it, rounded down:
    // 1025 gives 512. The third case also starts at x = 100, which does not enter into the result.
    for (const Case& c : std::vector<Case>{{QRect(0, 0, 1024, 768), QSize(1024, 384)},
                                           {QRect(0, 0, 800, 600), QSize(800, 300)},
                                           {QRect(100, 0, 1025, 700), QSize(512, 350)},
                                           {QRect(0, 0, 1920, 1040), QSize(960, 520)}}) {
        EXPECT_EQ(Main::ScrollableMessageBox::getSizeLimit(c.available), c.limit) << c.available.width();
    }
}

TEST_F(MessageBoxTest, StaticBoxesAnswerTheButton)
{
    // The inner lambda runs after the outer one has returned, so it holds its own copy of `which`.
    const auto click = [](QDialogButtonBox::StandardButton which) {
        return [which](QDialog& box) { box.findChild<QDialogButtonBox*>()->button(which)->click(); };
    };
    EXPECT_EQ(runModal([] { return Main::ScrollableMessageBox::information(nullptr, "Messages", "Text"); },
                       click(QDialogButtonBox::Ok)),
              QDialogButtonBox::Ok);
    // Closing the box without a button gives 0, which is the value of no standard button.
    EXPECT_EQ(runModal([] { return Main::ScrollableMessageBox::information(nullptr, "Messages", "Text"); },
                       [](QDialog& box) { box.close(); }),
              0);
    EXPECT_EQ(runModal(
                  [] {
                      return Main::ScrollableMessageBox::question(
                          nullptr, "Remove", "Remove?", QDialogButtonBox::Yes | QDialogButtonBox::No,
                          QDialogButtonBox::No);
                  },
                  [](QDialog& box) {
                      auto* buttons = box.findChild<QDialogButtonBox*>();
                      EXPECT_TRUE(buttons->button(QDialogButtonBox::No)->isDefault());
                      EXPECT_FALSE(buttons->button(QDialogButtonBox::Yes)->isDefault());
                      // No is the default, so the answer Yes can come only from the click.
                      buttons->button(QDialogButtonBox::Yes)->click();
                  }),
              QDialogButtonBox::Yes);

    // While a handler takes the boxes, nothing is shown.
    std::vector<Main::MessageBoxKind> kinds;
    Main::setMessageBoxHandler([&](Main::MessageBoxKind kind, const QString&, const QString&) { kinds.push_back(kind); });
    // With a handler the call returns 0 at once, the same answer as a box closed without a button.
    // A caller that asks a question has to take 0 as no consent.
    EXPECT_EQ(Main::ScrollableMessageBox::question(nullptr, "Remove", "Remove?"), 0);
    EXPECT_EQ(Main::ScrollableMessageBox::critical(nullptr, "Failure", "Text"), 0);
    // The handler refers to the local `kinds`, so it has to go before this function ends.
    Main::setMessageBoxHandler(nullptr);
    EXPECT_EQ(kinds, (std::vector<Main::MessageBoxKind>{Main::MessageBoxKind::Question,
                                                        Main::MessageBoxKind::Critical}));
}

TEST_F(MessageBoxTest, IconsDefaultsAndLinks)
{
    // 1 to 4 are the icons of QMessageBox::Icon. 0 stands for no icon and 5 is outside the
    // enumeration; both leave the label without a picture.
    for (int icon = 0; icon <= 5; ++icon) {
        Main::ScrollableMessageBox box(icon, "Title", "Text", QDialogButtonBox::Ok);
        const bool shown = !box.findChild<QLabel*>("iconLabel")->pixmap(Qt::ReturnByValue).isNull();
        EXPECT_EQ(shown, icon >= 1 && icon <= 4) << icon;
    }
    Main::ScrollableMessageBox box(QMessageBox::Information, "Title", "See <a href=\"https://example.org\">here</a>",
                                   QDialogButtonBox::Ok);
    auto* ok = box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // Neither a standard button the box was made without nor a foreign push button becomes the
    // default, and Ok is not made the default in their place.
    box.setDefaultButton(QDialogButtonBox::Cancel);
    QPushButton stranger;
    box.setDefaultButton(&stranger);
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(stranger.isDefault());
    box.setDefaultButton(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isDefault());
    auto* text = box.findChild<QLabel*>("textLabel");
    EXPECT_TRUE(text->openExternalLinks());
    EXPECT_EQ(box.windowTitle(), "Title");
    EXPECT_TRUE(box.isModal());
    EXPECT_TRUE(box.isSizeGripEnabled());
}

TEST_F(MessageBoxTest, SimpleBoxFitsItsLongestLine)
{
    // The longest line stands in the middle, so a width taken from the first or the last line
    // would be too small.
    const QString text = QStringLiteral("short\n") + QString(60, QLatin1Char('W')) + QStringLiteral("\nend");
    Main::SimpleMessageBox box(text);
    EXPECT_EQ(box.windowTitle(), "Messages");
    EXPECT_EQ(box.objectName(), "SimpleMessageBox");
    auto* area = box.findChild<QTextEdit*>("textEdit");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_EQ(area->toPlainText(), text);
    // Measured in the font of the text field itself, as another font would give another width. The
    // field has to be at least 24 pixels wider than the line.
    const int longest = QFontMetrics(area->font()).horizontalAdvance(QString(60, QLatin1Char('W')));
    EXPECT_GE(area->minimumWidth(), longest + 24);
    // The Ok button ends this box with Rejected, so its result says only that it was closed.
    EXPECT_EQ(runModal([&] { return box.exec(); },
                       [](QDialog& shown) { shown.findChild<QPushButton*>("Ok")->click(); }),
              QDialog::Rejected);
    box.adjustSize();
    GuiTest::writePicture(box.grab(), "SimpleMessageBox");
}

}  // namespace
