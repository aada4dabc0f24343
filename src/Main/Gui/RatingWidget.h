#ifndef MAIN_GUI_RATINGWIDGET_H
#define MAIN_GUI_RATINGWIDGET_H

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace Gui {

// Shows a rating of zero to three stars and takes one from the mouse. The star pictures are shared
// by every widget and by paintRating, and are used on the GUI thread only.
class RatingWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PixmapNameFilled READ getPixmapNameFilled WRITE setPixmapNameFilled)
    Q_PROPERTY(QString PixmapNameUnfilled READ getPixmapNameUnfilled WRITE setPixmapNameUnfilled)

public:
    explicit RatingWidget(QWidget* parent = nullptr);
    // Drops the shared pictures: the next painting loads the built-in ones again.
    ~RatingWidget() override;

    int getRating() const { return rating; }
    // Emits sig_ratingSelected while selecting.
    void setRating(int value);
    void setEditable(bool editable) { selecting = editable; }
    bool isEditable() const { return selecting; }

    // Nothing for a negative rating; three stars 18 pixels apart from (left + 2, top + 2), filled
    // below the rating.
    static void paintRating(QPainter* painter, const QRect& rect, int rating);
    static QSize getRatingSize() { return QSize(58, 20); }

    QString getPixmapNameFilled() const;
    void setPixmapNameFilled(const QString& name);
    QString getPixmapNameUnfilled() const;
    void setPixmapNameUnfilled(const QString& name);

signals:
    void sig_ratingSelected(int rating);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int rating = 0;
    bool selecting = false;
};

}  // namespace Gui

#endif
