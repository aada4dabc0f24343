/*
 * Checks how the rating widget reacts to mouse and setter calls, and which of its three stars it
 * paints for a given rating. The helpers draw into an image, either through the static paintRating
 * or by grabbing a live widget, and classify one pixel per star, so expectations are written as
 * lists of Star values. Filled and unfilled pictures are shared between widgets and also used by
 * the static painting. A test that replaces them therefore has to restore them, or later paintings
 * would show the custom picture.
 */
#include "Main/Gui/RatingWidget.h"

#include "Support/GuiTestApplication.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Star { None, Filled, Unfilled, Custom };

// The star pictures as the test tells them apart: the built-in filled star is yellow, the unfilled
// one grey; the custom picture of the test is red.
Star starAt(const QImage& image, int x, int y)
{
    // A single pixel near the middle of the star decides, so the picture has to cover that point.
    const QColor colour = image.pixelColor(x + 7, y + 8);
    if (colour.alpha() == 0) {
        return Star::None;
    }
    if (colour.red() > 200 && colour.green() < 50) {
        return Star::Custom;
    }
    if (colour.red() > 200 && colour.green() > 150 && colour.blue() < 50) {
        return Star::Filled;
    }
    // Any neutral colour counts as unfilled, so a star can only be told from an empty place when
    // the background is transparent.
    if (colour.red() == colour.green() && colour.green() == colour.blue()) {
        return Star::Unfilled;
    }
    return Star::None;
}

std::vector<Star> starsOf(const QImage& image, QPoint origin = QPoint(0, 0))
{
    std::vector<Star> stars;
    for (int i = 0; i < 3; ++i) {
        // Stars start at x 2, 20 and 38 from the origin; with the offset in starAt the sampled
        // pixels are x 9, 27 and 45, at y 10.
        stars.push_back(starAt(image, origin.x() + 2 + 18 * i, origin.y() + 2));
    }
    return stars;
}

QImage paintedRating(int rating, QPoint origin = QPoint(0, 0))
{
    QImage image(80, 40, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; clearing them is what makes an undrawn star read as
    // None.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Gui::RatingWidget::paintRating(&painter, QRect(origin, Gui::RatingWidget::getRatingSize()), rating);
    return image;
}

QImage grabbed(Gui::RatingWidget& widget)
{
    return widget.grab().toImage();
}

void mouse(Gui::RatingWidget& widget, QEvent::Type type, int x)
{
    // In Qt a release event names the released button but no longer lists it among the buttons
    // held down, hence the two different button arguments.
    QMouseEvent event(type, QPointF(x, 10), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has handled the event when this returns.
    QApplication::sendEvent(&widget, &event);
}

TEST(RatingWidget, MouseAndSetterCases)
{
    GuiTest::application();
    using Steps = std::function<void(Gui::RatingWidget&)>;
    struct Case {
        const char* name;
        Steps steps;
        int rating;
        std::vector<int> emitted;
    };
    const auto press = [](int x) { return [x](Gui::RatingWidget& w) { mouse(w, QEvent::MouseButtonPress, x); }; };
    const auto move = [](int x) { return [x](Gui::RatingWidget& w) { mouse(w, QEvent::MouseMove, x); }; };
    const auto release = [](int x) { return [x](Gui::RatingWidget& w) { mouse(w, QEvent::MouseButtonRelease, x); }; };
    // Chains steps into one; the list is captured by value because the temporary vector is gone by
    // the time the case runs.
    const auto all = [](std::vector<Steps> steps) {
        return [steps](Gui::RatingWidget& w) {
            for (const Steps& step : steps) {
                step(w);
            }
        };
    };
    // The positions follow the star spacing: 25 lies in the second star (from 20), 40 in the third
    // (from 38). Press at 25, move to 40 and release gives rating 3 and the single emission {3},
    // so neither the press nor the move emits. On the left, -15 still gives 1 while -16 gives 0.
    const Case cases[] = {
        {"new widget", [](Gui::RatingWidget&) {}, 0, {}},
        {"setRating while showing", [](Gui::RatingWidget& w) { w.setRating(2); }, 2, {}},
        {"setRating while selecting",
         [](Gui::RatingWidget& w) {
             w.setEditable(true);
             w.setRating(2);
         },
         2,
         {2}},
        {"press and release at 25", all({press(25), release(25)}), 2, {2}},
        {"moved to 40 before the release", all({press(25), move(40), release(40)}), 3, {3}},
        {"dragged 16 left of the widget", all({press(25), move(-16), release(-16)}), 0, {0}},
        {"dragged 15 left of the widget", all({press(25), move(-15), release(-15)}), 1, {1}},
        {"far right", all({press(500), release(500)}), 3, {3}},
        {"moves while not selecting", all({move(40), move(25)}), 0, {}},
        {"a release ends the selection", all({press(40), release(40), move(5), release(5)}), 3, {3}},
    };
    for (const Case& c : cases) {
        Gui::RatingWidget widget;
        std::vector<int> emitted;
        QObject::connect(&widget, &Gui::RatingWidget::sig_ratingSelected, [&](int r) { emitted.push_back(r); });
        c.steps(widget);
        EXPECT_EQ(widget.getRating(), c.rating) << c.name;
        EXPECT_EQ(emitted, c.emitted) << c.name;
        // Only setEditable keeps the widget selecting; a release ends it.
        EXPECT_EQ(widget.isEditable(), std::string(c.name) == "setRating while selecting") << c.name;
        const std::vector<Star> shown = starsOf(grabbed(widget));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown[i], i < c.rating ? Star::Filled : Star::Unfilled) << c.name << " star " << i;
        }
    }
}

TEST(RatingWidget, SizeAndPaintedRatings)
{
    GuiTest::application();
    Gui::RatingWidget widget;
    EXPECT_EQ(Gui::RatingWidget::getRatingSize(), QSize(58, 20));
    EXPECT_EQ(widget.minimumSize(), QSize(58, 20));
    EXPECT_TRUE(widget.hasMouseTracking());
    struct Case {
        int rating;
        std::vector<Star> stars;
    };
    const Case cases[] = {
        {-1, {Star::None, Star::None, Star::None}},
        {0, {Star::Unfilled, Star::Unfilled, Star::Unfilled}},
        {2, {Star::Filled, Star::Filled, Star::Unfilled}},
        {5, {Star::Filled, Star::Filled, Star::Filled}},
    };
    QImage sheet(80, 40 * 4, QImage::Format_ARGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    int row = 0;
    for (const Case& c : cases) {
        // An origin away from zero shows that painting follows the rectangle's corner; the first
        // star is then sampled at (19, 15).
        const QPoint origin(10, 5);
        const QImage image = paintedRating(c.rating, origin);
        EXPECT_EQ(starsOf(image, origin), c.stars) << c.rating;
        if (c.rating < 0) {
            // The two images use different origins, yet they are equal because both stay fully
            // transparent.
            EXPECT_EQ(image, paintedRating(-1000)) << "a negative rating draws nothing";
        }
        painter.drawImage(0, 40 * row++, image);
    }
    // The painter must let go of the sheet before it is written out.
    painter.end();
    GuiTest::writePicture(sheet, "RatingWidget-paintRating-minus1-0-2-5");
}

// An exposed or scrolled-in part of the widget is repainted alone; its stars must stay where the
// whole widget draws them.
TEST(RatingWidget, APartialRepaintKeepsTheStarsInPlace)
{
    GuiTest::application();
    Gui::RatingWidget widget;
    widget.resize(Gui::RatingWidget::getRatingSize());
    widget.setRating(2);
    struct Case {
        QRect part;
        std::vector<Star> stars;
    };
    // The samples stay at x 9, 27 and 45 for each part. A part starting at 20 leaves out 9, so the
    // first star reads None; one starting at 38 leaves only 45.
    const Case cases[] = {
        {QRect(0, 0, 58, 20), {Star::Filled, Star::Filled, Star::Unfilled}},
        {QRect(20, 0, 38, 20), {Star::None, Star::Filled, Star::Unfilled}},
        {QRect(38, 0, 20, 20), {Star::None, Star::None, Star::Unfilled}},
    };
    for (const Case& c : cases) {
        QImage image(58, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The target offset equals the part's corner, so the pixels land at their place in the
        // whole widget. DrawChildren without DrawWindowBackground keeps the image transparent
        // where no star is drawn.
        widget.render(&image, c.part.topLeft(), QRegion(c.part), QWidget::DrawChildren);
        EXPECT_EQ(starsOf(image), c.stars) << "from x " << c.part.x();
    }
}

TEST(RatingWidget, DestroyedWidgetBringsBackTheBuiltInPictures)
{
    GuiTest::application();
    TemporaryFolder folder;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString redFile = QString::fromStdString(folder.file("red.png"));
    ASSERT_TRUE(red.save(redFile, "PNG"));

    auto widget = std::make_unique<Gui::RatingWidget>();
    widget->setPixmapNameFilled(redFile);
    EXPECT_EQ(widget->getPixmapNameFilled(), redFile);
    // The name was set on one widget, but the static painting shows the red picture, as the
    // pictures are shared.
    EXPECT_EQ(starsOf(paintedRating(1)), (std::vector<Star>{Star::Custom, Star::Unfilled, Star::Unfilled}));

    // Another widget going away resets the shared pictures for everyone.
    Gui::RatingWidget* other = new Gui::RatingWidget();
    delete other;
    EXPECT_EQ(starsOf(paintedRating(1)), (std::vector<Star>{Star::Filled, Star::Unfilled, Star::Unfilled}));
    EXPECT_EQ(widget->getPixmapNameFilled(), redFile) << "the name stays";

    // Setting the name the widget already holds must load the picture again; a setter that
    // returned early on an equal name would leave the built-in star in place.
    widget->setPixmapNameFilled(redFile);
    EXPECT_EQ(starsOf(paintedRating(2)), (std::vector<Star>{Star::Custom, Star::Custom, Star::Unfilled}));
    widget->setPixmapNameUnfilled(QStringLiteral(":/Images/no-such-picture.png"));
    EXPECT_EQ(starsOf(paintedRating(2)), (std::vector<Star>{Star::Custom, Star::Custom, Star::None}))
        << "a name that does not load draws nothing";
    widget.reset();
    EXPECT_EQ(starsOf(paintedRating(2)), (std::vector<Star>{Star::Filled, Star::Filled, Star::Unfilled}));
}

}  // namespace
