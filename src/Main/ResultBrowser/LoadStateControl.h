#ifndef MAIN_RESULTBROWSER_LOADSTATECONTROL_H
#define MAIN_RESULTBROWSER_LOADSTATECONTROL_H

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class ChaseWidget;

namespace Main {

// The status bar's report of a running load: a busy indicator, a progress bar counting the result
// sets read, and a button that cancels the load (the application's cancelLoad). Idle (disabled, reset,
// indicator stopped) unless the load state is "Loading" (4) or "Paused" (5).
class LoadStateControl : public QWidget {
    Q_OBJECT

public:
    explicit LoadStateControl(QWidget* parent = nullptr);

public slots:
    void slot_loadStateChanged(int state, const QString& stateName);
    // Each value taken as its low 32 bits.
    void slot_resultSetCollectorProgess(qint64 curVal, qint64 minVal, qint64 maxVal);

private:
    void setupUi();

    QHBoxLayout* m_layout;
    QLabel* m_label;
    QProgressBar* m_progressBar;
    QPushButton* m_cancel;
    ChaseWidget* m_busyIndicator;
};

}  // namespace Main

#endif
