#ifndef PLUGINUTILITIES_PRINTEDPLOT_H
#define PLUGINUTILITIES_PRINTEDPLOT_H

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QwtPlot;

namespace PlugIn {

// What a print showed, for the review of layouts: the texts and scales as the plot held them before
// printing, the curves' points, the canvas where the items went and the page's size.
struct PrintedPlot {
    QString title;
    QString xTitle;
    QString yTitle;
    double xLower = 0.0;
    double xUpper = 0.0;
    double yLower = 0.0;
    double yUpper = 0.0;
    std::vector<QPolygonF> curves;
    std::vector<QColor> colours;
    QRectF canvas;
    QSize size;
    // The image an image plot stretched over its canvas.
    QSize image;
};

// Called on the GUI thread after every plot print (tests look at layouts); empty for none.
void setPrintedPlotObserver(std::function<void(const PrintedPlot&)> observer);
// Tells the observer about a plot just printed.
void notePrintedPlot(const QwtPlot& plot, const QRectF& canvas, const QSize& size, const QSize& image = QSize());

}  // namespace PlugIn

#endif
