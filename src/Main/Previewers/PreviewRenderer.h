#ifndef MAIN_PREVIEWERS_PREVIEWRENDERER_H
#define MAIN_PREVIEWERS_PREVIEWRENDERER_H

#include "Main/Preview/AxisDescription.h"
#include "Main/Preview/PreviewScale.h"
#include "Main/Rendering/Renderer.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace Main {

// What the painting code asks of the previewer it paints for.
class PreviewerInterface {
public:
    virtual ~PreviewerInterface() = default;

    virtual QString getLeftCaption() = 0;
    virtual QString getRightCaption() = 0;
    // While false, no axis is drawn.
    virtual bool hasAxes() = 0;
    virtual QString getCenterCaption() = 0;
    virtual void setScalesVisible(bool visible) = 0;
};

// One axis of a preview as a previewer describes it. The factor is the previewer's own; the renderer
// does not use it.
struct AxisSettings {
    AxisSettings() = default;
    AxisSettings(const QString& axisLabel, const QString& axisUnit, double axisOffset, double axisLength, int axisSize,
                 double axisFactor)
        : label(axisLabel), unit(axisUnit), offset(axisOffset), length(axisLength), factor(axisFactor), size(axisSize)
    {
    }

    QString label;
    QString unit;
    double offset = 0.0;
    double length = 0.0;
    double factor = 1.0;
    int size = 0;
};

// A scale widget the renderer placed on a slot widget. The scale is a child of the slot widget: the
// guarded pointer turns null when Qt deletes it with its parent.
struct ScaleEntry {
    QPointer<Gui::PreviewScale> scale;
    QString axisName;
    QWidget* slotWidget = nullptr;
};

// The renderer of previews: captions in a band at the foot of the picture, axis scales beside the
// plot area of each slot widget it paints on (created on the first painting there, kept until the
// slot lets the previewer go), arrows, markers and a colour that stands out from a picture.
// GUI thread only.
class PreviewRenderer : public Renderer, public PreviewerInterface {
public:
    PreviewRenderer();
    ~PreviewRenderer() override;

    // The left axis "Y", then the bottom axis "X", on the widget the painter paints on.
    virtual void drawAxes(QPainter* painter, const QRect& plot);
    // Alignment as the scales take it: 0 bottom, 2 left, 3 right (1, top, gets an empty geometry).
    // Nothing on a painter whose device is no widget, or while hasAxes is false.
    void drawAxis(QPainter* painter, const QRect& plot, const QString& axisName, int alignment);

    void setXAxis(const QString& label, const QString& unit, double offset, double length, int size, double factor);
    void setYAxis(const QString& label, const QString& unit, double offset, double length, int size, double factor);
    void setRightAxis(const QString& label, const QString& unit, double offset, double length, int size, double factor);
    const AxisSettings& getXAxisSettings() const { return xAxis; }
    const AxisSettings& getYAxisSettings() const { return yAxis; }
    const AxisSettings& getRightAxisSettings() const { return rightAxis; }

    void setScalesVisible(bool visible) override;
    // Closes the scales kept for the slot widget and forgets them: the previewer leaves that slot.
    virtual void closeSlotWidgets(QWidget* slotWidget);
    // Axis name to scale, for the scales kept for the widget (a later one of a name wins).
    QMap<QString, QPointer<Gui::PreviewScale>> getScales(QWidget* slotWidget) const;
    // Deletes every kept scale of that axis name, on every widget, and forgets it.
    void removeScales(const QString& axisName);
    // The widget of every kept scale, in creation order (once per scale).
    QList<QWidget*> getSlotWidgets() const;

    // The left, right and centre captions in the caption band of the picture.
    void drawCaptions(QPainter* painter, const QRect& picture);
    static QRect getCaptionRect(const QRect& picture);
    // The caption font's point size for a band of that width: 12, smaller below 200 pixels.
    static int getCaptionPointSize(int bandWidth);
    void setCaptionColor(const QColor& color) { captionColor = color; }
    const QColor& getCaptionColor() const { return captionColor; }

    // The mean colour of every fourth pixel of every fourth line of the rectangle (as far as it lies
    // in the picture); opaque black when no pixel is sampled.
    static QRgb getAverageColor(const QPixmap& pixmap, const QRect& rect);
    // The mean colour, more saturated (+ 50) and lighter (+ 80).
    static QRgb getContrastingColor(const QPixmap& pixmap, const QRect& rect);

    // The line with a filled head at its end; mode 0 small, 1 larger. Only the rectangle's width counts.
    static void drawArrow(QPainter* painter, const QRect& rect, const QLineF& line, int mode);
    // A square centred on the point: modes 0 and 1 green outlines, mode 2 a larger filled square.
    static void drawMarker(QPainter* painter, const QRect& rect, const QPointF& point, int mode);
    // The side of an arrow head or a marker of that mode for a rectangle of that width.
    static double getArrowHeadSize(int mode, int width);
    static double getMarkerSize(int mode, int width);

protected:
    // The description handed to the scale of that alignment: from the settings, with TraceRev, the unit
    // normalised and, beside a vertical axis, followed by one blank.
    virtual Gui::AxisDescription describeAxis(const AxisSettings& settings, int alignment) const;

private:
    AxisSettings xAxis;
    AxisSettings yAxis;
    AxisSettings rightAxis;
    QList<ScaleEntry> scales;
    QColor captionColor{240, 240, 240};
};

}  // namespace Main

#endif
