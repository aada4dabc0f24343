/*
 * Draws line plots off screen and turns them into images. renderCurvePage builds a temporary plot
 * from a page description, lets it settle its scales and hands it to printCurvePlot, which
 * recolours it and paints it through Qwt's renderer. The plot is deleted on return, so only the
 * image remains. The number and text-colour helpers take a plain QwtPlot, so image plots share
 * them.
 */
#include "PlugIns/Utilities/Plots/CurvePlot.h"

#include "PlugIns/Utilities/Plots/ImagePlot.h"
#include "PlugIns/Utilities/Plots/PrintedPlot.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <QLocale>
#include <QPainter>

#include <memory>

namespace PlugIn {

namespace {

class ClassicScaleDraw : public QwtScaleDraw {
public:
    // The default format keeps six significant digits: 0.25 stays 0.25, while 1234567 becomes
    // 1.23457e+06.
    QwtText label(double value) const override { return QwtText(QLocale::c().toString(value)); }
};

}  // namespace

void useClassicNumbers(QwtPlot* plot)
{
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        // The plot takes ownership and deletes the axis's previous scale draw, so each axis needs
        // an object of its own.
        plot->setAxisScaleDraw(axis, new ClassicScaleDraw());
    }
}

CurvePlot::CurvePlot(QWidget* parent) : QwtPlot(parent)
{
    plotLayout()->setAlignCanvasToScales(true);
    useClassicNumbers(this);
}

void setBlackTexts(QwtPlot* plot)
{
    QPalette palette = plot->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    plot->titleLabel()->setPalette(palette);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
        plot->axisWidget(axis)->setPalette(palette);
    }
}

void printCurvePlot(QwtPlot* plot, QPaintDevice* target)
{
    setBlackTexts(plot);
    QPainter painter(target);
    // The plot's background is the white page; the renderer draws it and keeps the margins free.
    QPalette palette = plot->palette();
    palette.setColor(QPalette::Window, Qt::white);
    plot->setPalette(palette);
    plot->setAutoFillBackground(true);
    QwtPlotRenderer renderer;
    renderer.render(plot, &painter, QRectF(0, 0, target->width(), target->height()));
}

QImage renderCurvePage(const CurvePage& page)
{
    auto plot = std::make_unique<CurvePlot>(nullptr);
    plot->setCanvasBackground(QBrush(Qt::white));
    if (!page.title.isEmpty()) {
        QwtText title(page.title, QwtText::AutoText);
        title.setColor(Qt::black);
        plot->setTitle(title);
    }
    plot->setAxisTitle(QwtPlot::xBottom, QwtText(page.xTitle, QwtText::AutoText));
    plot->setAxisTitle(QwtPlot::yLeft, QwtText(page.yTitle, QwtText::AutoText));
    if (page.fixedScales) {
        plot->setAxisScale(QwtPlot::xBottom, page.xMinimum, page.xMaximum);
        plot->setAxisScale(QwtPlot::yLeft, page.yMinimum, page.yMaximum);
    }
    auto* grid = new QwtPlotGrid();
    grid->setPen(QPen(Qt::lightGray));
    // Attached items belong to the plot, which deletes them with itself.
    grid->attach(plot.get());
    for (const CurvePage::Series& series : page.series) {
        auto* curve = new QwtPlotCurve();
        curve->setPen(series.pen);
        curve->setSamples(series.points);
        curve->attach(plot.get());
    }
    // Must follow the attaching: without fixed scales, the axis ranges are computed from the
    // curves here.
    plot->replot();
    QImage image(page.width, page.height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    matchResolution(image, *plot);
    // With equal resolutions, the default 595 x 419 page keeps 581 x 405 for title, scales and
    // canvas.
    plot->setContentsMargins(7, 7, 7, 7);
    printCurvePlot(plot.get(), &image);
    notePrintedPlot(*plot, QRectF(), image.size());
    return image;
}

}  // namespace PlugIn
