#include "PlugIns/Utilities/Plots/ImagePlot.h"

#include "PlugIns/Utilities/Plots/CurvePlot.h"
#include "PlugIns/Utilities/Plots/PrintedPlot.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <QPainter>

#include <algorithm>
#include <memory>

namespace PlugIn {

namespace {

constexpr int plotMargin = 7;

// The options the renderer lays a plot out with, so that sizes read before printing hold for it.
const QwtPlotLayout::Options printLayoutOptions = QwtPlotLayout::IgnoreScrollbars;

// Lays the plot out as a print onto a page of that size does.
void layOut(QwtPlot* plot, const QSize& page)
{
    const QMargins margins = plot->contentsMargins();
    plot->plotLayout()->activate(plot,
                                 QRectF(margins.left(), margins.top(), page.width() - margins.left() - margins.right(),
                                        page.height() - margins.top() - margins.bottom()),
                                 printLayoutOptions);
}

// How much wider or higher than the image's aspect the canvas is.
QSize surplusOf(const QSizeF& canvas, const QSize& image)
{
    QSizeF fitted = QSizeF(image);
    fitted.scale(canvas, Qt::KeepAspectRatio);
    return QSize(qRound(canvas.width() - fitted.width()), qRound(canvas.height() - fitted.height()));
}

}  // namespace

void matchResolution(QImage& image, const QWidget& plot)
{
    // The renderer scales by the ratio of the two resolutions; equal ones keep the laid-out pixels.
    image.setDotsPerMeterX(qRound(plot.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(plot.logicalDpiY() / 0.0254));
}

namespace {

std::unique_ptr<ImagePlot> makeImagePlot(const QImage& image)
{
    auto plot = std::make_unique<ImagePlot>(QPixmap::fromImage(image), nullptr);
    plot->setCanvasBackground(QBrush(Qt::white));
    // The page round the plot: white, as the page it is printed onto.
    QPalette palette = plot->palette();
    palette.setColor(QPalette::Window, Qt::white);
    plot->setPalette(palette);
    plot->setAutoFillBackground(true);
    return plot;
}

QImage printPage(ImagePlot* plot, const QSize& size, bool note = true)
{
    QImage output(size, QImage::Format_ARGB32);
    output.fill(Qt::white);
    matchResolution(output, *plot);
    plot->setContentsMargins(plotMargin, plotMargin, plotMargin, plotMargin);
    printImagePlot(plot, &output);
    if (note) {
        notePrintedPlot(*plot, plot->getDrawnCanvas(), size, plot->getImageSize());
    }
    return output;
}

}  // namespace

ImagePlot::ImagePlot(const QPixmap& pixmap, QWidget* parent) : QwtPlot(parent), m_pixmap(pixmap)
{
    plotLayout()->setAlignCanvasToScales(true);
    useClassicNumbers(this);
    if (auto* frame = qobject_cast<QwtPlotCanvas*>(canvas())) {
        frame->setFrameStyle(QFrame::NoFrame);
    }
}

ImagePlot::~ImagePlot() = default;

void ImagePlot::drawItems(QPainter* painter, const QRectF& canvasRect, const QwtScaleMap maps[axisCnt]) const
{
    QwtPlot::drawItems(painter, canvasRect, maps);
    painter->drawPixmap(canvasRect, m_pixmap, QRectF(m_pixmap.rect()));
    m_drawnCanvas = canvasRect;
}

void printImagePlot(QwtPlot* plot, QPaintDevice* target)
{
    setBlackTexts(plot);
    QPainter painter(target);
    QwtPlotRenderer renderer;
    renderer.render(plot, &painter, QRectF(0, 0, target->width(), target->height()));
}

QImage renderFramedImagePage(const FramedImagePage& page)
{
    std::unique_ptr<ImagePlot> plot = makeImagePlot(page.image);
    plot->setTitle(QwtText(page.title, QwtText::AutoText));
    plot->setAxisTitle(QwtPlot::xBottom, QwtText(page.xTitle, QwtText::AutoText));
    plot->setAxisScale(QwtPlot::xBottom, 0.0, page.xEnd, 0.0);
    plot->setAxisTitle(QwtPlot::yLeft, QwtText(page.yTitle, QwtText::AutoText));
    plot->setAxisScale(QwtPlot::yLeft, 0.0, page.yEnd, 0.0);
    auto* frame = new QwtPlotCurve();
    frame->setSamples(QPolygonF({QPointF(0.0, page.yEnd), QPointF(page.xEnd, page.yEnd), QPointF(page.xEnd, 0.0),
                                 QPointF(0.0, 0.0), QPointF(0.0, page.yEnd)}));
    frame->setPen(QPen(Qt::lightGray));
    frame->attach(plot.get());
    plot->replot();

    const QSize imageSize = page.image.size();
    QwtPlotLayout* layout = plot->plotLayout();
    if (page.ownSize && (imageSize.height() / 595.0 > 1.0 || imageSize.width() / 595.0 > 1.0)) {
        plot->setContentsMargins(0, 0, 0, 0);
        layOut(plot.get(), imageSize);
        const int width = imageSize.width() + static_cast<int>(layout->scaleRect(QwtPlot::yLeft).width());
        const int height = imageSize.height() + static_cast<int>(layout->scaleRect(QwtPlot::xBottom).height()) +
            static_cast<int>(layout->titleRect().height());
        return printPage(plot.get(), QSize(width, height));
    }
    const QSize pageSize = imageSize.height() < imageSize.width() ? QSize(595, 419) : QSize(419, 595);
    plot->setContentsMargins(plotMargin, plotMargin, plotMargin, plotMargin);
    plot->replot();
    // The canvas is what the page leaves to the image; shrinking the page along one side by what the
    // image's aspect does not fill keeps title and scales as they are. The layout estimates the
    // canvas; the print itself tells where it went, and a print whose canvas is off by more than a
    // pixel is made again on the page corrected by the difference.
    layOut(plot.get(), pageSize);
    QSize output = pageSize - surplusOf(layout->canvasRect().size(), imageSize);
    for (int pass = 0; pass < 3; ++pass) {
        QImage printed = printPage(plot.get(), output, false);
        const QSize surplus = surplusOf(plot->getDrawnCanvas().size(), imageSize);
        if (surplus.width() <= 1 && surplus.height() <= 1 && surplus.width() >= -1 && surplus.height() >= -1) {
            notePrintedPlot(*plot, plot->getDrawnCanvas(), output, plot->getImageSize());
            return printed;
        }
        output -= surplus;
        output = output.expandedTo(QSize(1, 1)).boundedTo(pageSize);
    }
    return printPage(plot.get(), output);
}

QImage renderESpImagePage(const ESpImagePage& page)
{
    std::unique_ptr<ImagePlot> plot = makeImagePlot(page.image);
    plot->setAxisAutoScale(QwtPlot::yLeft, false);
    plot->setAxisAutoScale(QwtPlot::xBottom, false);
    plot->setAxisScale(QwtPlot::yLeft, page.yStart, page.yEnd, 0.0);
    plot->setAxisScale(QwtPlot::xBottom, page.xStart, page.xEnd, 0.0);
    plot->setAxisTitle(QwtPlot::xBottom, QwtText(page.xTitle, QwtText::AutoText));
    plot->setAxisTitle(QwtPlot::yLeft, QwtText(page.yTitle, QwtText::AutoText));
    plot->replot();
    return printPage(plot.get(), QSize(page.width, page.height));
}

}  // namespace PlugIn
