/*
 * Holds a single callback for the whole process and gives it a snapshot of a plot: titles, bottom
 * and left scales, curve samples with pen colours, and the canvas, page and image sizes that the
 * caller passes in. Snapshots are not stored, so the observer has to be set before the print it
 * wants to hear about.
 */
#include "PlugIns/Utilities/Plots/PrintedPlot.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

namespace PlugIn {

namespace {

// Set and called on the GUI thread only.
std::function<void(const PrintedPlot&)>& printedPlotObserver()
{
    static std::function<void(const PrintedPlot&)> observer;
    return observer;
}

}  // namespace

void setPrintedPlotObserver(std::function<void(const PrintedPlot&)> observer)
{
    printedPlotObserver() = std::move(observer);
}

void notePrintedPlot(const QwtPlot& plot, const QRectF& canvas, const QSize& size, const QSize& image)
{
    // Leaving here saves copying the samples, and calling an empty std::function would throw
    // std::bad_function_call.
    if (!printedPlotObserver()) {
        return;
    }
    PrintedPlot printed;
    printed.title = plot.title().text();
    printed.xTitle = plot.axisTitle(QwtPlot::xBottom).text();
    printed.yTitle = plot.axisTitle(QwtPlot::yLeft).text();
    printed.xLower = plot.axisScaleDiv(QwtPlot::xBottom).lowerBound();
    printed.xUpper = plot.axisScaleDiv(QwtPlot::xBottom).upperBound();
    printed.yLower = plot.axisScaleDiv(QwtPlot::yLeft).lowerBound();
    printed.yUpper = plot.axisScaleDiv(QwtPlot::yLeft).upperBound();
    for (const QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve)) {
        const auto* curve = static_cast<const QwtPlotCurve*>(item);
        QPolygonF points;
        for (size_t i = 0; i < curve->dataSize(); ++i) {
            points.append(curve->sample(static_cast<int>(i)));
        }
        printed.curves.push_back(points);
        // Pushed in step with the points, so colours[k] belongs to curves[k].
        printed.colours.push_back(curve->pen().color());
    }
    printed.canvas = canvas;
    printed.size = size;
    printed.image = image;
    printedPlotObserver()(printed);
}

}  // namespace PlugIn
