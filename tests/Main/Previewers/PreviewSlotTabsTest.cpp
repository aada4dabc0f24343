// The tabs of a preview slot: their layout from the slot size, the current tab, text shortening,
// text colour, scan-direction arrows, the hovered tab and its tool tip.

#include "Main/Previewers/PreviewSlotTabs.h"

#include "SlotTestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Main::PreviewSlotTabs;
using SlotTestSupport::SlotTest;

// The slot's state that the tabs read through their pointers.
struct TabState {
    explicit TabState(QRect rect) : slotRect(rect) { }
    QVector<int> ids;
    int current = 0;
    QRect slotRect;
    // Far outside the slots used here, so no tab counts as hovered until a test moves the mouse.
    QPoint mouse{-100, -100};
    std::unique_ptr<PreviewSlotTabs> make()
    {
        // The tabs get the addresses of these members, not their values. A test can therefore
        // change the state after this call and the tabs see it, but the state must stay in place
        // and outlive them.
        return std::make_unique<PreviewSlotTabs>(&ids, &current, &slotRect, &mouse);
    }
};

int paintOnImage(PreviewSlotTabs& tabs, const QSize& size, QImage* image = nullptr)
{
    // An image without width or height cannot be painted on, so an empty size falls back to a
    // single pixel.
    QImage target(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    const int result = tabs.paintTabs(&painter);
    // Painting ends here, before the image is copied out to the caller.
    painter.end();
    if (image != nullptr) {
        *image = target;
    }
    return result;
}

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // This relies on the transparent fill in paintOnImage: a pixel with any alpha left
            // must have been painted by the tabs.
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

// At once: QToolTip::hideText lets the tip fade out later.
void hideToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The class of the tip window is private to Qt, so it is recognised by its class name.
        if (widget->inherits("QTipLabel")) {
            widget->hide();
        }
    }
}

// Paints the tabs on itself, as a slot does.
class TabWidget : public QWidget {
public:
    // The widget keeps a reference to the state, and its tabs point into that same state, so the
    // caller has to declare the state before the widget.
    explicit TabWidget(TabState& state_) : state(state_), tabs(state_.make()) { resize(state.slotRect.size()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        lastResult = tabs->paintTabs(&painter);
    }
    TabState& state;
    std::unique_ptr<PreviewSlotTabs> tabs;
    // Neither an index nor the -1 for "no tab", so a test that reads it before any painting fails
    // visibly.
    int lastResult = -2;
};

TEST_F(SlotTest, TabsAreLaidOutFromTheSlotSize)
{
    // Tab height T = trunc(H × 0.125 + 4.5), kept in units of 1/H: the bottom edge is trunc(T × (1/H) × H),
    // which for 29 × (1/200) × 200 falls just short of 29, so that tab covers the 29 rows 0 … 28.
    struct Case {
        QSize slot;
        int width;
        int bottom;
    };
    // For 100 pixels T = trunc(12.5 + 4.5) = 17 and for 150 pixels T = trunc(18.75 + 4.5) = 23;
    // both survive the scaling whole. Four tabs across 301 pixels get trunc(75.25) = 75 each.
    for (const Case& c : {Case{{400, 200}, 100, 28}, Case{{800, 100}, 200, 17}, Case{{301, 150}, 75, 23}}) {
        TabState state(QRect(QPoint(0, 0), c.slot));
        for (int i = 0; i < 4; ++i) {
            state.ids.push_back(makePreviewer()->getFirstId());
        }
        auto tabs = state.make();
        tabs->updateTabs();
        paintOnImage(*tabs, c.slot);
        const QVector<QRect> rects = tabs->getTabRects();
        ASSERT_EQ(rects.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rects[i].left(), i * c.width) << c.slot.width() << " tab " << i;
            // QRect::right() is the last column inside the rectangle, so neighbours share a
            // column: with a width of 100 the first tab covers 0 … 100 and the second 100 … 200.
            EXPECT_EQ(rects[i].right(), (i + 1) * c.width) << c.slot.width() << " tab " << i;
            EXPECT_EQ(rects[i].top(), 0);
            EXPECT_EQ(rects[i].bottom(), c.bottom) << c.slot.width();
        }
        // Edges included; the first tab wins at a shared edge.
        EXPECT_EQ(tabs->tabAt(QPoint(c.width, 5)), state.ids[0]);
        EXPECT_EQ(tabs->tabAt(QPoint(c.width + 1, 5)), state.ids[1]);
        EXPECT_EQ(tabs->tabAt(QPoint(5, c.bottom + 1)), -1);
        manager().clear();
    }
}

TEST_F(SlotTest, TabsOfASlotPlacedInTheStripAnswerStripPoints)
{
    // The slot begins at x = 500 in the strip, yet it is painted on an image that begins at 0:
    // painting works in the slot's own coordinates, tabAt and the mouse in those of the strip.
    TabState state(QRect(500, 0, 400, 200));
    state.ids = {makePreviewer()->getFirstId(), makePreviewer()->getFirstId()};
    auto tabs = state.make();
    tabs->updateTabs();
    paintOnImage(*tabs, {400, 200});
    EXPECT_EQ(tabs->tabAt(QPoint(550, 10)), state.ids[0]);
    // x = 650 is 150 within the slot. Two tabs are still a quarter of the slot wide, 100 pixels,
    // so this is the second; halves of 200 pixels would make it the first.
    EXPECT_EQ(tabs->tabAt(QPoint(650, 10)), state.ids[1]);
    // Taken as a point within the slot this would hit the first tab, so a forgotten offset shows
    // here.
    EXPECT_EQ(tabs->tabAt(QPoint(50, 10)), -1);
    state.mouse = QPoint(650, 10);
    EXPECT_TRUE(tabs->isAnyTabHovered());
    state.mouse = QPoint(650, 100);
    EXPECT_FALSE(tabs->isAnyTabHovered());
}

TEST_F(SlotTest, TabsWithoutIdsOrWithoutHeightPaintNothing)
{
    struct Case {
        const char* name;
        QRect slot;
        bool withIds;
    };
    for (const Case& c : {Case{"no ids", QRect(0, 0, 400, 200), false}, Case{"no height", QRect(0, 0, 400, 0), true},
                          Case{"nothing at all", QRect(), true}}) {
        TabState state(c.slot);
        if (c.withIds) {
            // The current id is valid in these cases, so nothing but the empty slot rectangle can
            // keep the tabs from being painted.
            state.ids = {makePreviewer()->getFirstId()};
            state.current = state.ids[0];
        } else {
            state.current = 42;
        }
        auto tabs = state.make();
        tabs->updateTabs();
        QImage image;
        // The image keeps its full size whatever the slot's is, so that stray painting has
        // somewhere to show.
        const int result = paintOnImage(*tabs, QSize(400, 200), &image);
        EXPECT_TRUE(isBlank(image)) << c.name;
        EXPECT_EQ(tabs->tabAt(QPoint(10, 0)), -1) << c.name;
        if (!c.withIds) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(state.current, 42) << "the current id is left alone";
        }
    }
}

TEST_F(SlotTest, TheFirstIdBecomesCurrentWhenTheCurrentOneIsGone)
{
    TabState state(QRect(0, 0, 400, 200));
    state.ids = {3, 5};
    // updateTabs writes through the pointer to the slot's current id: 9 is not in the list, so the
    // slot itself is switched to 3, while 5 is in the list and stays.
    state.current = 9;
    auto tabs = state.make();
    tabs->updateTabs();
    EXPECT_EQ(state.current, 3);
    state.current = 5;
    tabs->updateTabs();
    EXPECT_EQ(state.current, 5);
    // Ids without a previewer keep their tabs, with empty texts.
    EXPECT_EQ(tabs->getTabTexts(), (QVector<QString>{QString(), QString()}));
}

TEST_F(SlotTest, LongTabTextsAreShortenedInTheMiddle)
{
    TabState state(QRect(0, 0, 400, 200));
    auto tabs = state.make();
    const QFontMetrics metrics(QApplication::font());
    const QString text = "abcdefghijklmnopqrst";
    // Room is measured in this average, a whole number of pixels, so a case with room 19 gets a
    // rectangle exactly 19 average characters wide.
    const int average = metrics.horizontalAdvance(text) / text.length();
    ASSERT_GT(average, 0);
    struct Case {
        QString text;
        int room;  // characters of the average width
        QString shown;
        bool elided;
    };
    // With room for 19 the text keeps eight characters, three dots and seven more; with room for
    // 10 it keeps three on either side. At five a single dot replaces the three, and that
    // three-character form also stays when there is no room at all.
    const Case cases[] = {
        {text, 20, text, false},
        {text, 25, text, false},
        {text, 19, "abcdefgh...nopqrst", true},
        {text, 10, "abc...rst", true},
        {text, 6, "a...t", true},
        {text, 5, "a.t", true},
        {text, 0, "a.t", true},
        {"", 0, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tabs->elideText(c.text, metrics, QRect(0, 0, c.room * average, 10)), c.shown) << c.room;
        // The flag tells about the latest elideText call. The empty text follows shortened ones,
        // so the flag has to be cleared again as well as set.
        EXPECT_EQ(tabs->isElided(), c.elided) << c.room;
    }
    // Characters without width count one pixel each: no division by zero.
    const QString invisible(4, QChar(0x200B));
    // Whether this character has a width depends on the font; where it has one, the division is
    // not at risk and the check is left out.
    if (metrics.horizontalAdvance(invisible) / invisible.length() == 0) {
        EXPECT_EQ(tabs->elideText(invisible, metrics, QRect(0, 0, 4, 10)), invisible);
        // Four characters counted as one pixel each do not fit into two pixels, so the shortest
        // form remains: first character, dot, last character.
        EXPECT_EQ(tabs->elideText(invisible, metrics, QRect(0, 0, 2, 10)).size(), 3);
    }
}

TEST_F(SlotTest, BrightPreviewerColoursGiveDarkTabText)
{
    struct Case {
        QColor color;
        int luminance;
        bool dark;
    };
    // The luminance is the length of the RGB vector, rounded: 185 × √3 = 320.4 gives 320 and 184 ×
    // √3 = 318.7 gives 319. Dark text begins at 320, so these two greys lie on either side of the
    // limit.
    const Case cases[] = {
        {QColor(255, 255, 255), 442, true}, {QColor(200, 200, 200), 346, true}, {QColor(255, 255, 0), 361, true},
        {QColor(185, 185, 185), 320, true}, {QColor(184, 184, 184), 319, false}, {QColor(255, 0, 0), 255, false},
        {QColor(0, 0, 0), 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewSlotTabs::luminance(c.color), c.luminance) << c.color.name().toStdString();
        TabState state(QRect(0, 0, 400, 200));
        TestPreviewer* previewer = makePreviewer();
        previewer->setIdColor(previewer->getFirstId(), c.color);
        state.ids = {previewer->getFirstId()};
        auto tabs = state.make();
        tabs->updateTabs();
        paintOnImage(*tabs, {400, 200});
        EXPECT_EQ(tabs->getTextColor(), c.dark ? PreviewSlotTabs::darkText : PreviewSlotTabs::lightText)
            << c.color.name().toStdString();
    }
    EXPECT_EQ(PreviewSlotTabs::darkText, QColor(5, 5, 100));
    // No colour kept, or no previewer: light text.
    for (bool withPreviewer : {true, false}) {
        TabState state(QRect(0, 0, 400, 200));
        state.ids = {withPreviewer ? makePreviewer()->getFirstId() : 77};
        auto tabs = state.make();
        tabs->updateTabs();
        paintOnImage(*tabs, {400, 200});
        EXPECT_EQ(tabs->getTextColor(), PreviewSlotTabs::lightText) << withPreviewer;
    }
}

TEST_F(SlotTest, ScanDirectionsGetTwoArrowsAtTheirPlaces)
{
    // The tab starts at x = 100, so a placement that left out the tab's own position would be off
    // by 100.
    const QRect tab(100, 0, 100, 30);
    using Placement = PreviewSlotTabs::ArrowPlacement;
    struct Case {
        int code;
        QVector<Placement> arrows;
    };
    // Read as bits, 1 or 2 turns the first arrow to 0 or 180 degrees, and 4 or 8 turns the second
    // to 270 or 90: 6 = 2 + 4 gives 180 and 270. The codes 3 = 1 + 2 and 12 = 4 + 8 take both bits
    // from one pair and 0 has none, so they get no arrows.
    const Case cases[] = {
        {5, {{QPoint(170, 9), 0}, {QPoint(182, 10), 270}}},
        {6, {{QPoint(184, 13), 180}, {QPoint(165, 10), 270}}},
        {9, {{QPoint(170, 2), 0}, {QPoint(189, 4), 90}}},
        {10, {{QPoint(184, 6), 180}, {QPoint(173, 4), 90}}},
        {3, {}},
        {0, {}},
        {12, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewSlotTabs::hasDirectionArrows(c.code), !c.arrows.isEmpty()) << c.code;
        EXPECT_EQ(PreviewSlotTabs::getArrowPlacements(tab, c.code), c.arrows) << c.code;
    }

    // Painted: a dark arrow on a bright tab for code 5 only.
    QVector<QImage> pictures;
    // Both pictures show a white tab and differ in the code, so the one for code 3 serves as the
    // control.
    for (int code : {5, 3}) {
        TabState state(QRect(0, 0, 400, 200));
        TestPreviewer* previewer = makePreviewer();
        previewer->setIdColor(previewer->getFirstId(), Qt::white);
        previewer->setDirectionCode(previewer->getFirstId(), code);
        state.ids = {previewer->getFirstId()};
        auto tabs = state.make();
        tabs->updateTabs();
        QImage image;
        paintOnImage(*tabs, {400, 200}, &image);
        pictures.push_back(image);
    }
    const auto darkPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < 29; ++y) {
            // The single tab spans columns 0 … 100. For code 5 the placements above lie 70 and 82
            // pixels from the tab's left edge, inside this range.
            for (int x = 65; x < 100; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The dark text colour (5, 5, 100) counts, its blue being 95 above its red; the
                // white of the tab has equal channels and does not.
                count += pixel.alpha() > 128 && pixel.blue() > pixel.red() + 40 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(darkPixels(pictures[0]), 5);
    // Without arrows nothing dark may lie in this range, which shows that the pixels counted for
    // code 5 are not part of the tab's text.
    EXPECT_EQ(darkPixels(pictures[1]), 0);
}

TEST_F(SlotTest, PaintingAnswersTheHoveredTabAndShowsTheFullTextOfAShortenedOne)
{
    QWidget window;
    window.resize(400, 200);
    TabState state(QRect(0, 0, 400, 200));
    TestPreviewer* shortOne = makePreviewer();
    shortOne->setDisplayText("short");
    TestPreviewer* longOne = makePreviewer();
    longOne->setDisplayText("a very long text of a bricklet that no tab can hold");
    TestPreviewer* other = makePreviewer();
    other->setDisplayText("other");
    state.ids = {shortOne->getFirstId(), longOne->getFirstId(), other->getFirstId()};
    TabWidget widget(state);
    widget.show();
    // repaint() does nothing on a hidden widget, so the cases below need the widget on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.tabs->updateTabs();
    struct Case {
        const char* name;
        int current;     // index
        QPoint mouse;
        int result;
        bool toolTip;
    };
    // Tabs are 100 pixels wide, so x = 150 is the second and x = 250 the third, while y = 150 lies
    // below them all. The result is the index of the hovered tab or, with none hovered, that of
    // the current one.
    const Case cases[] = {
        {"nothing hovered", 0, {10, 150}, 0, false},
        {"hovered short tab", 1, {250, 10}, 2, false},
        {"hovered long tab", 0, {150, 10}, 1, true},
        {"hovered current long tab", 1, {150, 10}, 1, true},
        // The long tab is drawn just before the current one: its shortening is not the current tab's.
        {"hovered current short tab", 2, {250, 10}, 2, false},
        {"long tab drawn before the hovered one", 0, {250, 10}, 2, false},
    };
    for (const Case& c : cases) {
        // A tip left from the case before would still be visible and pass for one shown by this
        // painting.
        hideToolTip();
        state.current = state.ids[c.current];
        state.mouse = c.mouse;
        // repaint() paints before it returns, whereas update() would merely queue the painting and
        // leave the result of the previous case to be read.
        widget.repaint();
        EXPECT_EQ(widget.lastResult, c.result) << c.name;
        EXPECT_EQ(QToolTip::isVisible(), c.toolTip) << c.name;
        if (c.toolTip) {
            EXPECT_EQ(QToolTip::text(), longOne->getDisplayString()) << c.name;
        }
    }
    // A current id not among the ids: −1 unless another tab is hovered.
    state.current = 99;
    state.mouse = QPoint(10, 150);
    // updateTabs is deliberately not called after the change: it would replace 99 by the first id.
    widget.repaint();
    EXPECT_EQ(widget.lastResult, -1);
    // The tip is shared by the whole application, so it is taken down before other tests run.
    QToolTip::hideText();
}

}  // namespace
