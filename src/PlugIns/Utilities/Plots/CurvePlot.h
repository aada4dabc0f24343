#ifndef PLUGINUTILITIES_CURVEPLOT_H
#define PLUGINUTILITIES_CURVEPLOT_H

#include <qwt_plot.h>

#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <vector>

class QPaintDevice;

namespace PlugIn {

// A line plot with its canvas aligned to the scales; never shown, only printed.
class CurvePlot : public QwtPlot {
public:
    explicit CurvePlot(QWidget* parent);
};

// Scale labels in the classic "C" notation, as every number the system writes: no digit grouping, a
// decimal point whatever the desktop's language.
void useClassicNumbers(QwtPlot* plot);

// Prints the plot over the whole device, every text in black on a white page.
void printCurvePlot(QwtPlot* plot, QPaintDevice* target);
// Black texts for the title and the four scales.
void setBlackTexts(QwtPlot* plot);

// Everything a curve page shows, computed on the export thread and copied to the GUI thread.
struct CurvePage {
    struct Series {
        QPolygonF points;
        QPen pen;
    };

    QString title;
    QString xTitle;
    QString yTitle;
    // Without fixed scales the plot scales itself to its curves.
    bool fixedScales = false;
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
    std::vector<Series> series;
    int width = 595;
    int height = 419;
};

// GUI thread only: builds the plot, prints it into a white image of the page's size, deletes it.
QImage renderCurvePage(const CurvePage& page);

}  // namespace PlugIn

#endif
