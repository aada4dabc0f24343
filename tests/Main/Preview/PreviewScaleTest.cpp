#include "Main/Preview/PreviewScale.h"

#include "Support/GuiTestApplication.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Gui::AxisDescription;
using Gui::PreviewScale;

AxisDescription axis(double offset, double length, bool traceRev = false)
{
    return AxisDescription(L"Z", L"nm", 200, length, offset, traceRev);
}

// Remembers the point size of the painter's font at every label it draws.
class LabelFontRecorder : public QwtScaleDraw {
public:
    std::vector<double>* sizes;
    explicit LabelFontRecorder(std::vector<double>* into) : sizes(into) { }

protected:
    void drawLabel(QPainter* painter, double value) const override
    {
        sizes->push_back(painter->font().pointSizeF());
        QwtScaleDraw::drawLabel(painter, value);
    }
};

// Pixels of the columns, from the left, that differ from the background (the top-left corner is
// background in every picture of these tests).
int inkInColumns(const QImage& image, int firstColumn, int lastColumn)
{
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int x = std::max(firstColumn, 0); x <= lastColumn && x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 40) {
                ++count;
            }
        }
    }
    return count;
}

// A widget that stands for a preview or its pane: black scales on white, of the given size.
void paintBlackOnWhite(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
}

bool sameDivision(const QwtScaleDiv& a, const QwtScaleDiv& b)
{
    return a == b;
}

TEST(PreviewScaleTest, IsSetUpAsTheScaleOfItsDescription)
{
    GuiTest::application();
    PreviewScale scale(QwtScaleDraw::LeftScale, nullptr, axis(0.0, 5.0));
    EXPECT_EQ(scale.objectName(), "Scale");
    EXPECT_TRUE(scale.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(scale.margin(), 0);
    EXPECT_EQ(scale.spacing(), 0);
    EXPECT_EQ(scale.alignment(), QwtScaleDraw::LeftScale);
    const QwtText title = scale.title();
    EXPECT_EQ(title.text(), "Z [nm]");
    EXPECT_EQ(title.font().pointSize(), 8);
    EXPECT_EQ(title.font().weight(), 8);
    EXPECT_FALSE(title.font().italic());
    EXPECT_EQ(scale.getAxisDescription(), axis(0.0, 5.0));

    // Without name and unit the scale has no title until a description sets one, even an empty one.
    PreviewScale untitled(QwtScaleDraw::BottomScale, nullptr, AxisDescription(L"", L"", 0, 1.0, 0.0, false));
    EXPECT_TRUE(untitled.title().isEmpty());
    EXPECT_TRUE(untitled.setAxisDescription(AxisDescription(L"", L" ", 0, 2.0, 0.0, false)));
    EXPECT_TRUE(untitled.title().isEmpty());
    EXPECT_TRUE(untitled.setAxisDescription(AxisDescription(L"<b>X</b>", L"\u00B5m", 0, 2.0, 0.0, false)));
    EXPECT_EQ(untitled.title().text(), QString::fromWCharArray(L"<b>X</b> [\u00B5m]"));

    // A new description keeps the title's font.
    EXPECT_TRUE(scale.setAxisDescription(AxisDescription(L"Y", L"pA", 200, 5.0, 0.0, false)));
    EXPECT_EQ(scale.title().text(), "Y [pA]");
    EXPECT_EQ(scale.title().font().pointSize(), 8);
    EXPECT_EQ(scale.title().font().weight(), 8);
}

TEST(PreviewScaleTest, DivisionIsTheLinearEnginesOverTheDescribedRange)
{
    GuiTest::application();
    struct Case {
        double offset;
        double length;
    };
    const Case cases[] = {{0.0, 5.0}, {-2.0, 2.5}, {1e-3, 7.0}, {100.0, -50.0}, {-1e300, 1.5e300}, {3.25, 1e-9}};
    PreviewScale scale(QwtScaleDraw::BottomScale, nullptr, axis(0.0, 1.0));
    // Room for eight labels of any of the ranges.
    scale.resize(4000, scale.minimumSizeHint().height());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.length));
        EXPECT_TRUE(scale.setAxisDescription(axis(c.offset, c.length)));
        const QwtScaleDiv expected = QwtLinearScaleEngine().divideScale(c.offset, c.offset + c.length, 8, 5, 0.0);
        EXPECT_TRUE(sameDivision(scale.scaleDraw()->scaleDiv(), expected));
        EXPECT_FALSE(scale.scaleDraw()->scaleDiv().ticks(QwtScaleDiv::MajorTick).isEmpty());
    }

    // An empty range is an empty division at the offset.
    EXPECT_TRUE(scale.setAxisDescription(axis(4.5, 0.0)));
    EXPECT_EQ(scale.scaleDraw()->scaleDiv().lowerBound(), 4.5);
    EXPECT_EQ(scale.scaleDraw()->scaleDiv().upperBound(), 4.5);
    EXPECT_TRUE(scale.scaleDraw()->scaleDiv().isEmpty());
}

TEST(PreviewScaleTest, AnEqualDescriptionRebuildsNothing)
{
    GuiTest::application();
    PreviewScale scale(QwtScaleDraw::LeftScale, nullptr, axis(0.0, 5.0));
    // A division of the test's own stands in the scale: only a rebuild would replace it.
    const QwtScaleDiv marker(-7.0, 7.0);
    scale.setScaleDiv(marker);
    EXPECT_FALSE(scale.setAxisDescription(axis(0.0, 5.0)));
    EXPECT_FALSE(scale.setAxisDescription(axis(0.0, 5.0, true)));
    EXPECT_TRUE(sameDivision(scale.scaleDraw()->scaleDiv(), marker));
    EXPECT_FALSE(scale.getAxisDescription().isTraceRev());

    EXPECT_TRUE(scale.setAxisDescription(axis(0.0, 6.0, true)));
    EXPECT_FALSE(sameDivision(scale.scaleDraw()->scaleDiv(), marker));
    EXPECT_TRUE(scale.getAxisDescription().isTraceRev());
}

TEST(PreviewScaleTest, RangesThatAreNotFiniteShowAnEmptyScaleAndAreReportedOncePerScale)
{
    GuiTest::application();
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Main", Base::Warning);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<AxisDescription> hostile = {
        axis(nan, 1.0), axis(0.0, nan), axis(inf, 1.0), axis(0.0, -inf), axis(1e308, 1e308), axis(-1e308, -1e308),
    };
    PreviewScale first(QwtScaleDraw::LeftScale, nullptr, axis(0.0, 1.0));
    PreviewScale second(QwtScaleDraw::BottomScale, nullptr, hostile.front());
    first.resize(60, 200);
    second.resize(200, 60);
    for (const AxisDescription& description : hostile) {
        first.setAxisDescription(description);
        EXPECT_EQ(first.scaleDraw()->scaleDiv().lowerBound(), 0.0);
        EXPECT_EQ(first.scaleDraw()->scaleDiv().upperBound(), 0.0);
        first.grab();
    }
    second.grab();
    std::size_t reports = 0;
    for (const std::string& message : capture.getTraceMessages(Base::Warning)) {
        reports += message.find("no finite range") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 2u);

    // Finite extremes divide and paint in bounded time.
    const std::vector<AxisDescription> extreme = {
        axis(-1e308, 1.7e308), axis(1e15, 1e-3), axis(std::numeric_limits<double>::denorm_min(), 1e-310),
        axis(-0.0, 1e-300), AxisDescription(L"Z", std::wstring(10000, L'u'), -5, 1.0, 0.0, false)};
    for (const AxisDescription& description : extreme) {
        first.setAxisDescription(description);
        first.grab();
    }
}

// The width the major labels of a horizontal scale take side by side.
// Along the scale: the labels' widths on a horizontal scale, their heights on a vertical one.
int labelsLength(const PreviewScale& scale)
{
    const bool vertical = scale.alignment() == QwtScaleDraw::LeftScale || scale.alignment() == QwtScaleDraw::RightScale;
    int length = 0;
    for (double tick : scale.scaleDraw()->scaleDiv().ticks(QwtScaleDiv::MajorTick)) {
        const QSizeF size = scale.scaleDraw()->labelSize(scale.font(), tick);
        length += static_cast<int>(std::ceil(vertical ? size.height() : size.width()));
    }
    return length;
}

// Long labels (a narrow range of kinetic energies) on a scale of a preview's width, or labels of any
// kind on a scale beside a flat image (3 lines of 11 pixels): eight steps would draw them over each
// other.
TEST(PreviewScaleTest, AScaleTakesFewerStepsWhereItsLabelsWouldOverlap)
{
    GuiTest::application();
    struct Case {
        QwtScaleDraw::Alignment alignment;
        int length;  // along the scale
        bool resizedAfter;  // the description came first, at another width
        bool fewerSteps;
        const char* picture;
    };
    const Case cases[] = {
        {QwtScaleDraw::BottomScale, 335, false, true, "preview-scale-bottom-long-labels"},
        {QwtScaleDraw::BottomScale, 335, true, true, nullptr},
        {QwtScaleDraw::BottomScale, 2000, false, false, nullptr},
        {QwtScaleDraw::LeftScale, 335, false, false, nullptr},
        {QwtScaleDraw::LeftScale, 45, false, true, "preview-scale-left-short"},
        {QwtScaleDraw::RightScale, 45, true, true, nullptr},
    };
    const double offset = 1397.8;
    const double length = 1.2;
    const QwtScaleDiv eightSteps = QwtLinearScaleEngine().divideScale(offset, offset + length, 8, 5, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alignment) + " " + std::to_string(c.length) + (c.resizedAfter ? " resized" : ""));
        const bool vertical = c.alignment == QwtScaleDraw::LeftScale || c.alignment == QwtScaleDraw::RightScale;
        PreviewScale scale(c.alignment, nullptr, axis(0.0, 1.0));
        const QSize size = vertical ? QSize(scale.minimumSizeHint().width(), c.length)
                                    : QSize(c.length, scale.minimumSizeHint().height());
        const QSize longer = vertical ? QSize(size.width(), 4000) : QSize(4000, size.height());
        scale.resize(c.resizedAfter ? longer : size);
        ASSERT_TRUE(scale.setAxisDescription(AxisDescription(L"Kinetic Energy", L"eV", 200, length, offset, false)));
        scale.resize(size);
        const QImage image = scale.grab().toImage();
        if (c.picture != nullptr) {
            GuiTest::writePicture(image, c.picture);
        }
        const QwtScaleDiv& shown = scale.scaleDraw()->scaleDiv();
        EXPECT_EQ(shown.lowerBound(), eightSteps.lowerBound());
        EXPECT_EQ(shown.upperBound(), eightSteps.upperBound());
        if (c.fewerSteps) {
            EXPECT_LT(shown.ticks(QwtScaleDiv::MajorTick).size(), eightSteps.ticks(QwtScaleDiv::MajorTick).size());
            EXPECT_GE(shown.ticks(QwtScaleDiv::MajorTick).size(), 2);
            EXPECT_LE(labelsLength(scale), c.length);
        } else {
            EXPECT_TRUE(sameDivision(shown, eightSteps));
        }
    }
}

// Lays a bottom scale out as a preview does: below a plot from x 53 to 12 pixels before the
// preview's right edge, reaching past its ends by the room its end labels need.
void placeBesidePlot(PreviewScale& scale, const QWidget& preview)
{
    int start = 0;
    int end = 0;
    scale.getBorderDistHint(start, end);
    scale.setGeometry(QRect(QPoint(53 - start, 20), QPoint(preview.width() - 12 + end, 79)));
}

// The narrowest room between neighbouring labels of a horizontal scale, each centred on its tick.
double narrowestLabelGap(const PreviewScale& scale)
{
    const QwtScaleDraw& draw = *scale.scaleDraw();
    const QList<double> ticks = draw.scaleDiv().ticks(QwtScaleDiv::MajorTick);
    double narrowest = std::numeric_limits<double>::max();
    for (int index = 1; index < ticks.size(); ++index) {
        const double pitch =
            std::abs(draw.scaleMap().transform(ticks[index]) - draw.scaleMap().transform(ticks[index - 1]));
        const double halves = (draw.labelSize(scale.font(), ticks[index]).width() +
                               draw.labelSize(scale.font(), ticks[index - 1]).width()) /
            2.0;
        narrowest = std::min(narrowest, pitch - halves);
    }
    return narrowest;
}

// A preview's bottom scale reaches past the plot's ends, so its labels together fit its length even
// where its ticks stand closer than the labels are wide: a narrow preview of the main window's pane
// showed "0 0.010.020.030.04" for a time axis of 45 ms.
TEST(PreviewScaleTest, NeighbouringLabelsOfAHorizontalScaleKeepASpaceApart)
{
    GuiTest::application();
    struct Case {
        int plotWidth;
        bool fewerSteps;
        const char* picture;
    };
    const Case cases[] = {
        {184, true, "preview-scale-bottom-close-ticks"},
        {560, false, nullptr},
    };
    const QwtScaleDiv eightSteps = QwtLinearScaleEngine().divideScale(0.0, 0.045, 8, 5, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plotWidth);
        QWidget preview;
        paintBlackOnWhite(preview, QSize(53 + c.plotWidth + 12, 80));
        auto* scale = new PreviewScale(QwtScaleDraw::BottomScale, &preview, axis(0.0, 1.0));
        ASSERT_TRUE(scale->setAxisDescription(AxisDescription(L"Time", L"s", 200, 0.045, 0.0, false)));
        placeBesidePlot(*scale, preview);
        const QImage image = preview.grab().toImage();
        if (c.picture != nullptr) {
            GuiTest::writePicture(image, c.picture);
        }
        const QwtScaleDiv& shown = scale->scaleDraw()->scaleDiv();
        EXPECT_GE(narrowestLabelGap(*scale), scale->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        if (c.fewerSteps) {
            EXPECT_LT(shown.ticks(QwtScaleDiv::MajorTick).size(), eightSteps.ticks(QwtScaleDiv::MajorTick).size());
            EXPECT_GE(shown.ticks(QwtScaleDiv::MajorTick).size(), 2);
        } else {
            EXPECT_TRUE(sameDivision(shown, eightSteps));
        }
    }
}

// A preview leaves its left scale 52 pixels: labels of a narrow range far from 0, such as -1.3985 k,
// are wider than that even a point smaller, and a label cut at the strip's edge or drawn under the
// title reads as another number ("3985"). They shrink until they fit beside the title, down to a size
// that can still be read; labels that fit beside it a point smaller stay at that size.
TEST(PreviewScaleTest, LabelsOfASqueezedVerticalScaleShrinkUntilTheyFitItsWidth)
{
    GuiTest::application();
    enum Drawn { PointSmaller, BesideTheTitle, AtTheSmallestSize };
    struct Case {
        double offset;
        double length;
        int width;
        Drawn drawn;
        const char* picture;
    };
    const Case cases[] = {
        {-1.39875, 0.00025, 52, AtTheSmallestSize, "preview-scale-left-squeezed-labels"},
        {1398.75, 0.25, 52, AtTheSmallestSize, nullptr},
        // They fit the strip a point smaller, but not beside the title.
        {-2.0, 2.5, 52, BesideTheTitle, "preview-scale-left-labels-beside-title"},
        {-2.0, 2.5, 60, PointSmaller, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " in " + std::to_string(c.width) + " pixels");
        PreviewScale scale(QwtScaleDraw::LeftScale, nullptr, axis(0.0, 1.0));
        scale.setAxisDescription(AxisDescription(L"Intensity", L"kcts ", 200, c.length, c.offset, true));
        std::vector<double> sizes;
        auto* recorder = new LabelFontRecorder(&sizes);
        scale.setScaleDraw(recorder);
        const QSize size(c.width, 335);
        ASSERT_LT(size.width(), scale.minimumSizeHint().width());
        scale.resize(size);
        const QImage image = scale.grab().toImage();
        if (c.picture != nullptr) {
            GuiTest::writePicture(image, c.picture);
        }
        ASSERT_FALSE(sizes.empty());
        const double pointSmaller = scale.font().pointSizeF() - 1.0;
        QFont drawn = scale.font();
        drawn.setPointSizeF(sizes.front());
        const int titleStrip = scale.titleHeightForWidth(QWIDGETSIZE_MAX);
        EXPECT_LE(recorder->extent(drawn), size.width());
        for (double recorded : sizes) {
            EXPECT_EQ(recorded, sizes.front());
        }
        switch (c.drawn) {
        case PointSmaller:
            EXPECT_EQ(sizes.front(), pointSmaller);
            EXPECT_LE(recorder->extent(drawn) + titleStrip, size.width());
            break;
        case BesideTheTitle:
            EXPECT_LT(sizes.front(), pointSmaller);
            EXPECT_GT(sizes.front(), 6.0);
            EXPECT_LE(recorder->extent(drawn) + titleStrip, size.width());
            break;
        case AtTheSmallestSize: EXPECT_EQ(sizes.front(), 6.0); break;
        }
    }
}

// A preview lays its bottom scale out a little beyond the plot's ends, and the plot ends 12 pixels
// before the preview's right edge: a label centred on the last tick would be cut there.
TEST(PreviewScaleTest, AnEndLabelOfAHorizontalScaleIsDrawnWhollyInsideItsPreview)
{
    GuiTest::application();
    struct Case {
        double offset;
        double length;
        const char* picture;
    };
    const Case cases[] = {
        {1398.75, 0.25, "preview-scale-bottom-end-label"},
        {0.0, 8.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        QWidget preview;
        paintBlackOnWhite(preview, QSize(600, 80));
        auto* scale = new PreviewScale(QwtScaleDraw::BottomScale, &preview, axis(0.0, 1.0));
        scale->setAxisDescription(AxisDescription(L"Kinetic Energy", L"eV", 200, c.length, c.offset, false));
        placeBesidePlot(*scale, preview);
        const QImage image = preview.grab().toImage();
        if (c.picture != nullptr) {
            GuiTest::writePicture(image, c.picture);
        }
        // The last label ends before the edge, and the labels next to the ends are drawn.
        EXPECT_EQ(inkInColumns(image, 598, 599), 0);
        EXPECT_GT(inkInColumns(image, 560, 597), 0);
        EXPECT_GT(inkInColumns(image, 30, 60), 0);
        const QwtScaleDiv& shown = scale->scaleDraw()->scaleDiv();
        EXPECT_EQ(shown.upperBound(), c.offset + c.length);
    }
}

// A slot of the pane, as the preview strip holds its previews, with a bottom scale of the geometry.
PreviewScale* addSlotWithScale(QWidget& pane, const QRect& slotGeometry, const QRect& scaleGeometry)
{
    auto* slot = new QWidget(&pane);
    slot->setGeometry(slotGeometry);
    auto* scale = new PreviewScale(QwtScaleDraw::BottomScale, slot, axis(0.0, 1.0));
    scale->setGeometry(scaleGeometry);
    return scale;
}

// The band of a bottom scale's labels in a picture of its pane: below the backbone and its ticks,
// above the title.
QImage labelBand(const QImage& image, const PreviewScale& scale)
{
    return image.copy(0, scale.y() + 9, image.width(), 20);
}

// The preview slot may lie partly outside its pane: a label whose tick is out of sight is left out
// rather than shown in part, and the label of the last tick in sight lies wholly inside.
TEST(PreviewScaleTest, LabelsKeepToThePartOfAScaleThatItsAncestorsShow)
{
    GuiTest::application();
    QWidget pane;
    paintBlackOnWhite(pane, QSize(300, 80));
    PreviewScale* scale = addSlotWithScale(pane, QRect(0, 0, 600, 80), QRect(QPoint(30, 20), QPoint(610, 79)));
    const QWidget* slot = scale->parentWidget();
    ASSERT_TRUE(scale->setAxisDescription(AxisDescription(L"Kinetic Energy", L"eV", 200, 1.2, 1397.8, false)));
    const auto labelInk = [scale](const QImage& image, int firstColumn, int lastColumn) {
        return inkInColumns(labelBand(image, *scale), firstColumn, lastColumn);
    };

    const QImage narrow = pane.grab().toImage();
    GuiTest::writePicture(narrow, "preview-scale-bottom-in-narrow-pane");
    EXPECT_EQ(labelInk(narrow, pane.width() - 2, pane.width() - 1), 0);
    EXPECT_GT(labelInk(narrow, 0, pane.width() / 2), 0);

    // The pane widens; the scale keeps its size, and the slot's edge cuts it now.
    pane.resize(700, 80);
    const QImage wide = pane.grab().toImage();
    EXPECT_EQ(labelInk(wide, slot->width() - 2, slot->width() + 20), 0);
    EXPECT_GT(labelInk(wide, slot->width() - 40, slot->width() - 3), 0);
}

// From the first to the last column of the picture that holds ink, or (-1, -1).
std::pair<int, int> inkSpan(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (inkInColumns(image, x, x) > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The title of a bottom scale is centred on the whole scale, which in a pane narrower than its
// slot cut it at the pane's edge ("Kinetic Energy [eV"): it moves inside the part in sight.
TEST(PreviewScaleTest, TheTitleOfAHorizontalScaleKeepsToThePartInSight)
{
    GuiTest::application();
    QWidget pane;
    paintBlackOnWhite(pane, QSize(700, 80));
    PreviewScale* scale = addSlotWithScale(pane, QRect(0, 0, 600, 80), QRect(QPoint(30, 20), QPoint(610, 79)));
    ASSERT_TRUE(scale->setAxisDescription(AxisDescription(L"Kinetic Energy", L"eV", 200, 1.2, 1397.8, false)));
    const int textWidth = static_cast<int>(std::ceil(scale->title().textSize(scale->font()).width()));
    // Below the labels' band.
    const auto titleBand = [scale](const QImage& image) { return image.copy(0, scale->y() + 30, image.width(), 30); };

    // In a wide pane where Qwt puts it: centred on the scale between its border distances.
    const std::pair<int, int> wide = inkSpan(titleBand(pane.grab().toImage()));
    const int centre = scale->x() + scale->startBorderDist() +
        (scale->contentsRect().width() - scale->startBorderDist() - scale->endBorderDist()) / 2;
    EXPECT_NEAR((wide.first + wide.second) / 2.0, centre, 3.0);
    const int narrowWidth = 340;
    ASSERT_GE(wide.second, narrowWidth) << "there the title would lie across the narrow pane's edge";

    pane.resize(narrowWidth, 80);
    const QImage narrow = pane.grab().toImage();
    GuiTest::writePicture(narrow, "preview-scale-bottom-title-in-narrow-pane");
    const std::pair<int, int> shown = inkSpan(titleBand(narrow));
    EXPECT_LT(shown.second, pane.width() - 1);
    EXPECT_GE(shown.second - shown.first + 1, textWidth - 3);
}

// The preview strip lays its scroll arrows over the bottom of its slots, where the bottom scales
// draw their labels: a label half under an arrow read as another number ("0.0" for 0.04). The labels
// keep clear of a widget laid over the slot while it is shown.
TEST(PreviewScaleTest, LabelsKeepClearOfAWidgetLaidOverTheirSlot)
{
    GuiTest::application();
    QWidget strip;
    paintBlackOnWhite(strip, QSize(300, 80));
    PreviewScale* scale = addSlotWithScale(strip, QRect(0, 0, 300, 80), QRect(QPoint(30, 20), QPoint(299, 79)));
    ASSERT_TRUE(scale->setAxisDescription(AxisDescription(L"Time", L"s", 200, 0.045, 0.0, false)));
    // Transparent, as the arrows are: what lies below shows in the picture.
    auto* leftArrow = new QWidget(&strip);
    leftArrow->setGeometry(25, 28, 15, 15);
    auto* rightArrow = new QWidget(&strip);
    rightArrow->setGeometry(270, 28, 15, 15);
    const auto inkUnder = [scale](const QImage& image, const QWidget& widget) {
        return inkInColumns(labelBand(image, *scale), widget.x(), widget.x() + widget.width() - 1);
    };

    leftArrow->hide();
    rightArrow->hide();
    strip.show();
    const QImage uncovered = strip.grab().toImage();
    ASSERT_GT(inkUnder(uncovered, *rightArrow), 0);
    ASSERT_GT(inkUnder(uncovered, *leftArrow), 0);

    rightArrow->show();
    leftArrow->show();
    QApplication::processEvents();
    const QImage covered = strip.grab().toImage();
    {
        // The arrows outlined in blue for a reviewer.
        QImage shown = covered;
        QPainter painter(&shown);
        painter.setPen(Qt::blue);
        for (const QWidget* arrow : {leftArrow, rightArrow}) {
            painter.drawRect(arrow->geometry().adjusted(0, 0, -1, -1));
        }
        painter.end();
        GuiTest::writePicture(shown, "preview-scale-bottom-under-arrows");
    }
    EXPECT_EQ(inkUnder(covered, *rightArrow), 0);
    EXPECT_EQ(inkUnder(covered, *leftArrow), 0);
    // The labels between the arrows are drawn.
    EXPECT_GT(inkInColumns(labelBand(covered, *scale), leftArrow->x() + 15, rightArrow->x() - 1), 0);

    // Hidden again, the labels reach as far as before.
    rightArrow->hide();
    leftArrow->hide();
    QApplication::processEvents();
    EXPECT_EQ(strip.grab().toImage(), uncovered);
}

TEST(PreviewScaleTest, AVerticalScaleBelowItsMinimumWidthDrawsSmallerLabelsAndItsTitle)
{
    GuiTest::application();
    struct Case {
        QwtScaleDraw::Alignment alignment;
        int widthBelowMinimum;
        bool compact;
        const char* picture;
    };
    const Case cases[] = {
        {QwtScaleDraw::LeftScale, 0, false, "preview-scale-left-normal"},
        {QwtScaleDraw::LeftScale, 12, true, "preview-scale-left-compact"},
        {QwtScaleDraw::RightScale, 12, true, "preview-scale-right-compact"},
        {QwtScaleDraw::BottomScale, 40, false, "preview-scale-bottom-narrow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        PreviewScale scale(c.alignment, nullptr, axis(-2.0, 2.5));
        std::vector<double> sizes;
        scale.setScaleDraw(new LabelFontRecorder(&sizes));
        const bool vertical = c.alignment == QwtScaleDraw::LeftScale || c.alignment == QwtScaleDraw::RightScale;
        const QSize minimum = scale.minimumSizeHint();
        const QSize size = vertical ? QSize(minimum.width() - c.widthBelowMinimum, 240)
                                    : QSize(minimum.width() - c.widthBelowMinimum, minimum.height());
        scale.resize(size);
        ASSERT_EQ(scale.size(), size);
        const QImage image = scale.grab().toImage();
        if (c.picture != nullptr) {
            GuiTest::writePicture(image, c.picture);
        }
        ASSERT_FALSE(sizes.empty());
        for (double recorded : sizes) {
            EXPECT_EQ(recorded, sizes.front());
        }
        if (c.compact) {
            // A point smaller at least, and beside the title (these labels fit at a size above the
            // smallest).
            QFont drawn = scale.font();
            drawn.setPointSizeF(sizes.front());
            EXPECT_LE(sizes.front(), scale.font().pointSizeF() - 1.0);
            EXPECT_LE(scale.scaleDraw()->extent(drawn) + scale.titleHeightForWidth(QWIDGETSIZE_MAX), size.width());
        } else {
            EXPECT_EQ(sizes.front(), scale.font().pointSizeF());
        }
        // The title runs along the outer edge of a vertical scale: the left of a left scale.
        if (c.alignment == QwtScaleDraw::LeftScale) {
            EXPECT_GT(inkInColumns(image, 0, 10), 20);
        }
        if (c.alignment == QwtScaleDraw::RightScale) {
            EXPECT_GT(inkInColumns(image, image.width() - 11, image.width() - 1), 20);
        }
    }
}

}  // namespace
