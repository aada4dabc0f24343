#ifndef MAIN_RESULTBROWSER_LOADSTATISTICSCONTROL_H
#define MAIN_RESULTBROWSER_LOADSTATISTICSCONTROL_H

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace Main {

// One line of counts for the status bar: the result sets and the objects (bricklets) loaded, and how
// many of each pass the filter, e.g. "2 of 5 Result Sets / 7 of 120 Objects". A count not yet set
// (-1) leaves its part out.
class LoadStatisticsControl : public QWidget {
    Q_OBJECT

public:
    explicit LoadStatisticsControl(QWidget* parent = nullptr);

    QString getText() const;

public slots:
    void setCntResultSets(int cnt);
    void setCntFilteredResultSets(int cnt);
    void setCntBricklets(int cnt);
    void setCntFilteredBricklets(int cnt);

private:
    void updateText();

    QHBoxLayout* m_layout;
    QLabel* m_display;
    int m_resultSets = -1;
    int m_filteredResultSets = -1;
    int m_bricklets = -1;
    int m_filteredBricklets = -1;
};

}  // namespace Main

#endif
