/*
 * Sends synthetic mouse events to a mini display inside a counting parent and compares two
 * counters: the display's own signal and the double clicks that arrive at the parent. The test
 * passes only if the display emits once per double click and keeps the event to itself.
 */
#include "Main/PropertySheets/MiniDisplay.h"

#include "Support/GuiTestApplication.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A container that counts the double clicks that reach it.
class CountingBox : public QGroupBox {
public:
    int doubleClicks = 0;
    using QGroupBox::QGroupBox;

protected:
    // Qt hands a mouse event on to the parent widget when the child ignores it, so a count above
    // zero means the display let one through.
    void mouseDoubleClickEvent(QMouseEvent* event) override { ++doubleClicks; }
};

QPixmap linkedPicture()
{
    // A QPixmap needs the application object, so the test calls GuiTest::application() before this
    // function.
    QPixmap pixmap(120, 80);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 120, 80);
    gradient.setColorAt(0.0, QColor(20, 20, 90));
    gradient.setColorAt(1.0, QColor(240, 200, 60));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawEllipse(QRect(40, 20, 40, 40));
    return pixmap;
}

TEST(MiniDisplayTest, EveryDoubleClickIsOneSignalAndEndsThere)
{
    GuiTest::application();
    CountingBox box(QStringLiteral("Corresponding Image"));
    auto* layout = new QVBoxLayout(&box);
    auto* display = new Main::MiniDisplay(&box);
    display->setPixmap(linkedPicture());
    layout->addWidget(display);
    box.resize(220, 130);
    int signalled = 0;
    QObject::connect(display, &Main::MiniDisplay::sig_mouseDoubleClicked, [&] { ++signalled; });
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Comparing with the count before the click ties a failure to its button.
        const int before = signalled;
        QTest::mouseDClick(display, button, Qt::NoModifier, QPoint(20, 20));
        EXPECT_EQ(signalled, before + 1) << button;
    }
    EXPECT_EQ(box.doubleClicks, 0);
    GuiTest::writePicture(box.grab(), "mini-display");

    // Without a form connected to it, a double click changes nothing.
    Main::MiniDisplay unconnected(QStringLiteral("no image"), &box);
    QTest::mouseDClick(&unconnected, Qt::LeftButton);
    EXPECT_EQ(unconnected.text(), "no image");
    EXPECT_EQ(box.doubleClicks, 0);

    Main::MiniDisplay window(nullptr, Qt::Tool);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
}

}  // namespace
