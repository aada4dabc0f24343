/*
 * Shows the progress of an export from the state changes it receives through its slot. The timer
 * id carries the state: while it is not 0, timer ticks sweep the bar, and the first percentage
 * other than 0 stops the timer and switches the bar to real values. Completion stops whatever is
 * still running and disables the bar and the Cancel button.
 */
#include "Main/MainWindow/ExportStateControl.h"

#include "Main/Application/Application.h"
#include "Main/Gui/ChaseWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

namespace Main {

ExportStateControl::ExportStateControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ExportStateControl"));
    resize(324, 23);
    setMinimumSize(0, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("HBoxLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(6, 0, 6, 0);
    chase = new ChaseWidget(this);
    label = new QLabel(QStringLiteral("Exporting"), this);
    label->setObjectName(QStringLiteral("Label"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar"));
    progressBar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    progressBar->setMinimumWidth(200);
    progressBar->setRange(0, 100);
    progressBar->reset();
    // The sweep's values are no percentages, so the text stays hidden until a real one arrives.
    progressBar->setTextVisible(false);
    progressBar->setAlignment(Qt::AlignCenter);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    cancelButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(chase);
    layout->addWidget(label);
    layout->addWidget(progressBar);
    layout->addWidget(cancelButton);
    // Without an application the button has no effect. A click does not alter the control here;
    // the button is disabled when type 1 arrives.
    if (Application* application = Application::instance()) {
        connect(cancelButton, &QPushButton::clicked, application, &Application::cancelExport);
    }
}

void ExportStateControl::slot_exportStateChanged(int type, int percent)
{
    switch (type) {
    case 0:
        cancelButton->setEnabled(true);
        progressBar->setEnabled(true);
        progressBar->setValue(0);
        progressBar->setTextVisible(false);
        chase->setAnimated(true);
        // A second start without a completion in between would otherwise leave the earlier timer
        // running with its id lost.
        if (timerId != 0) {
            killTimer(timerId);
        }
        timerId = startTimer(200);
        break;
    case 1:
        if (timerId != 0) {
            killTimer(timerId);
            timerId = 0;
        }
        cancelButton->setEnabled(false);
        progressBar->setEnabled(false);
        progressBar->reset();
        chase->setAnimated(false);
        break;
    case 2:
        // A percentage of 0 leaves the sweep going, so the bar keeps moving until there is
        // something to measure.
        if (percent != 0) {
            // True only for the first real percentage after a start; later ones just set the
            // value.
            if (timerId != 0) {
                killTimer(timerId);
                timerId = 0;
                progressBar->setFormat(QStringLiteral("%p%"));
                progressBar->setTextVisible(true);
            }
            progressBar->setValue(percent);
        }
        chase->setAnimated(true);
        break;
    default: break;
    }
}

void ExportStateControl::timerEvent(QTimerEvent* event)
{
    // Ticks of other timers go to the base class, as does a tick that arrives once the sweep has
    // ended.
    if (timerId == 0 || event->timerId() != timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // Moves one step per 200 ms tick and wraps before the maximum: 98 goes to 99, but 99 + 1
    // reaches 100 and goes back to 0. One sweep thus takes 100 ticks, about 20 seconds.
    const int next = progressBar->value() + 1;
    progressBar->setValue(next >= progressBar->maximum() ? progressBar->minimum() : next);
}

}  // namespace Main
