#ifndef MAIN_GUI_CHASEWIDGET_H
#define MAIN_GUI_CHASEWIDGET_H

#include <QPixmap>
#include <QWidget>

// A busy indicator: a ring of nine dots whose shading chases round while animated. Idle it shows
// its picture when one is enabled and present, else the dots in the palette's colours.
class ChaseWidget : public QWidget {
    Q_OBJECT

public:
    explicit ChaseWidget(QWidget* parent = nullptr, const QPixmap& pixmap = QPixmap(), bool pixmapEnabled = false);

    // Nothing when the value is the present one.
    void setAnimated(bool value);
    bool isAnimated() const { return running; }
    QSize sizeHint() const override;

    // The ring's measures at a widget size.
    static int getExtent(const QSize& size);
    static int getDisplacement(const QSize& size) { return getExtent(size) / 4; }
    static int getDotSize(const QSize& size) { return getExtent(size) / 4 - 1; }
    // The grey of dot `dot` while the chase stands at `segmentIndex`.
    static QColor getDotColor(int dot, int segmentIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int segment = 0;
    int delay = 100;
    int step = 40;
    int timerId = -1;
    bool running = false;
    QPixmap pixmap;
    bool pixmapEnabled;
};

#endif
