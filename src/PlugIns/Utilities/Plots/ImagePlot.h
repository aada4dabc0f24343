#ifndef PLUGINUTILITIES_IMAGEPLOT_H
#define PLUGINUTILITIES_IMAGEPLOT_H

#include <qwt_plot.h>

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace PlugIn {

// A plot that paints its pixmap stretched over the canvas, above its items (the grey frame). Never
// shown, only printed; its canvas has no frame, so the layout's canvas rectangle is where the pixmap
// goes.
class ImagePlot : public QwtPlot {
public:
    ImagePlot(const QPixmap& pixmap, QWidget* parent);
    ~ImagePlot() override;

    // Where the last print put the canvas.
    const QRectF& getDrawnCanvas() const { return m_drawnCanvas; }
    QSize getImageSize() const { return m_pixmap.size(); }

protected:
    void drawItems(QPainter* painter, const QRectF& canvasRect, const QwtScaleMap maps[axisCnt]) const override;

private:
    QPixmap m_pixmap;
    mutable QRectF m_drawnCanvas;
};

// Prints the plot over the whole device, every text in black, the page around the plot white.
void printImagePlot(QwtPlot* plot, QPaintDevice* target);

// A direction image in a titled plot with two axes from 0 and a light grey frame round the data, on
// a page of 595 x 419 (wide images) or 419 x 595 shrunk along one side so that the canvas has the
// image's aspect; with ownSize, an image larger than 595 on a side is laid out at its own size.
struct FramedImagePage {
    QImage image;
    QString title;
    QString xTitle;
    QString yTitle;
    double xEnd = 0.0;
    double yEnd = 0.0;
    bool ownSize = false;
};

// An electron-spectroscopy image over its axis ranges, untitled and unframed, printed at a size the
// caller chose.
struct ESpImagePage {
    QImage image;
    QString xTitle;
    QString yTitle;
    double xStart = 0.0;
    double xEnd = 0.0;
    double yStart = 0.0;
    double yEnd = 0.0;
    int width = 0;
    int height = 0;
};

// Gives the image the plot's resolution, so that a print lays the plot out in the image's pixels.
void matchResolution(QImage& image, const QWidget& plot);

// GUI thread only: build, print and delete the plot; a white image of the output size.
QImage renderFramedImagePage(const FramedImagePage& page);
QImage renderESpImagePage(const ESpImagePage& page);

}  // namespace PlugIn

#endif
