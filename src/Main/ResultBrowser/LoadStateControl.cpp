/*
 * Shows the progress of a load and offers its cancellation. Two inputs drive it: the load state
 * switches the controls between working and idle, and the progress report sets the bar's range and
 * value. The constructor puts the control into its idle state itself, so it is consistent before
 * the first signal arrives.
 */
#include "Main/ResultBrowser/LoadStateControl.h"

#include "Main/Application/Application.h"
#include "Main/Gui/ChaseWidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include <cstdint>

namespace Main {

namespace {

// These two states count as working; they have to match the numbers the application sends with its
// load state.
const int stateLoading = 4;
const int statePaused = 5;

// Values from 0 to 2147483647 pass unchanged. Above 32 bits the upper half is dropped: 4294967301,
// which is 2^32 + 5, gives 5.
int low32(qint64 value)
{
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

LoadStateControl::LoadStateControl(QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_label(new QLabel(this)),
      m_progressBar(new QProgressBar(this)), m_cancel(new QPushButton(this)),
      m_busyIndicator(new ChaseWidget(this, QPixmap(), false))
{
    setupUi();
    m_progressBar->setRange(0, 100);
    m_progressBar->reset();
    m_progressBar->setTextVisible(true);
    m_progressBar->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // %v is the current value and %m the maximum, so 3 of 12 reads "3/12 Result Sets".
    m_progressBar->setFormat(tr("%v/%m Result Sets"));
    if (Application* application = Application::instance()) {
        connect(m_cancel, &QPushButton::clicked, application, &Application::cancelLoad);
    }
    // State 0 is not a working state, so this disables the button and the bar and stops the
    // indicator.
    slot_loadStateChanged(0, QString());
}

void LoadStateControl::setupUi()
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("LoadStateControl"));
    }
    resize(324, 23);
    setMinimumSize(0, 0);
    setWindowIcon(QIcon(QStringLiteral(":/Images/standardbutton-cancel-16.png")));
    m_layout->setObjectName(QStringLiteral("HBoxLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(6, 0, 6, 0);
    m_label->setObjectName(QStringLiteral("Label"));
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_progressBar->setMinimumSize(200, 0);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_layout->addWidget(m_busyIndicator);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_progressBar);
    m_layout->addWidget(m_cancel);
    setWindowTitle(QStringLiteral("LoadStateControl"));
    m_label->setText(tr("Loading"));
    m_progressBar->setFormat(tr("%v/%m Result Sets"));
    m_cancel->setText(tr("Cancel"));
    QMetaObject::connectSlotsByName(this);
}

void LoadStateControl::slot_loadStateChanged(int state, const QString&)
{
    const bool working = state == stateLoading || state == statePaused;
    m_cancel->setEnabled(working);
    m_progressBar->setEnabled(working);
    // Only leaving the working states resets the bar; a pause keeps the progress reached so far.
    if (!working) {
        m_progressBar->reset();
    }
    m_busyIndicator->setAnimated(working);
}

void LoadStateControl::slot_resultSetCollectorProgess(qint64 curVal, qint64 minVal, qint64 maxVal)
{
    // A progress bar paints itself at once at every change it shows, and a folder of many chains
    // reports thousands of them in a burst: with updates held, the bar is painted once in the next
    // turn of the event loop (enabling updates again schedules it), whatever the burst held.
    m_progressBar->setUpdatesEnabled(false);
    // The range goes first because setValue ignores a value outside the current one: with 0 to 100
    // still set, 150 of 200 would be lost.
    m_progressBar->setRange(low32(minVal), low32(maxVal));
    m_progressBar->setValue(low32(curVal));
    m_progressBar->setUpdatesEnabled(true);
}

}  // namespace Main
