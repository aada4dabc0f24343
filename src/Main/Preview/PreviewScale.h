#ifndef MAIN_PREVIEW_PREVIEWSCALE_H
#define MAIN_PREVIEW_PREVIEWSCALE_H

#include "Main/Preview/AxisDescription.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <optional>

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

class QPaintEvent;
class QPainter;
class QResizeEvent;
class QWidget;

namespace Gui {

// The axis scale beside a preview: its title and its ticks come from an axis description. The preview
// slots find the scales by their object name "Scale". A vertical scale squeezed below its minimum
// width draws its labels a point smaller, or smaller still where they would not fit it otherwise. The
// labels keep to the part of the scale that its ancestors show and no widget laid over them covers: a
// horizontal scale draws a label that would reach past it moved inside, and leaves out one whose tick
// lies outside. GUI thread only.
class PreviewScale : public QwtScaleWidget {
    Q_OBJECT

public:
    PreviewScale(QwtScaleDraw::Alignment alignment, QWidget* parent, const AxisDescription& axis);
    ~PreviewScale() override;

    // False, and nothing rebuilt, for a description equal to the one shown (the trace direction does
    // not count); otherwise takes it, its title as plain text and a new division, and answers true.
    bool setAxisDescription(const AxisDescription& description);
    const AxisDescription& getAxisDescription() const { return description; }

    // The range shown runs from factor * offset + shift * length over factor * length.
    void setScaleFactors(double factor, double shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();
    void paintBackground(QPainter& painter, const QPaintEvent& event);
    // The linear engine's division; a scale takes fewer major steps where the labels of all of them
    // would not fit its length side by side, or neighbours would run into each other (Qwt draws
    // every label, overlapping or not).
    QwtScaleDiv divideFitting(double from, double to);
    bool labelsFit(const QwtScaleDiv& division, const QRect& visible) const;
    // The part of the scale that its ancestors do not cut off, and that no widget laid over one of
    // them covers at an end of a horizontal scale, in its own coordinates.
    QRect getVisibleRect() const;
    void cutOffCoveringSiblings(const QWidget& ancestor, QRect& visible) const;
    // The length of `area` along the scale.
    int getLengthAlong(const QRect& area) const;
    // The width of the minimum size hint, which takes the label metrics of every tick: computed again
    // only when what it depends on has changed since the last painting.
    int getMinimumWidth() const;

    AxisDescription description;
    double scaleFactor = 1.0;
    double scaleShift = 0.0;
    // A range that is not finite is reported once per scale, not on every drawing.
    bool nonFiniteReported = false;
    // Whether the division was fitted to the labels, and to which visible length.
    bool divided = false;
    int dividedLength = -1;

    struct MinimumWidthKey {
        const QwtScaleDraw* draw = nullptr;
        QwtScaleDiv division;
        QFont font;
        QString title;
        QFont titleFont;
        int margin = 0;
        int spacing = 0;
        bool operator==(const MinimumWidthKey& other) const;
    };
    mutable MinimumWidthKey minimumWidthKey;
    mutable int minimumWidth = -1;

    // The labels' font of a squeezed vertical scale: a point smaller than `font`, or smaller still
    // where they would not fit the scale's width beside its title; kept until the division, font,
    // width or description change.
    QFont getCompactLabelFont(const QFont& font) const;
    struct CompactLabelKey {
        const QwtScaleDraw* draw = nullptr;
        QwtScaleDiv division;
        QFont font;
        int width = 0;
        bool operator==(const CompactLabelKey& other) const;
    };
    mutable std::optional<CompactLabelKey> compactLabelKey;
    mutable QFont compactLabelFont;
};

}  // namespace Gui

#endif
