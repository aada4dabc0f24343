#ifndef MAIN_MAINWINDOW_EXPORTSTATECONTROL_H
#define MAIN_MAINWINDOW_EXPORTSTATECONTROL_H

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class ChaseWidget;

namespace Main {

// The status-line control of a running export: busy indicator, "Exporting", a progress bar that
// sweeps until the first percentage arrives, and Cancel. GUI thread.
class ExportStateControl : public QWidget {
    Q_OBJECT

public:
    explicit ExportStateControl(QWidget* parent = nullptr);

    QProgressBar* getProgressBar() const { return progressBar; }
    QPushButton* getCancelButton() const { return cancelButton; }
    ChaseWidget* getChase() const { return chase; }
    bool isSweeping() const { return timerId != 0; }

public slots:
    // type 0 initiated, 1 completed, 2 progress.
    void slot_exportStateChanged(int type, int percent);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    ChaseWidget* chase = nullptr;
    QLabel* label = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* cancelButton = nullptr;
    int timerId = 0;
};

}  // namespace Main

#endif
