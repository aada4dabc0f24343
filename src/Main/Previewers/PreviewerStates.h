#ifndef MAIN_PREVIEWERS_PREVIEWERSTATES_H
#define MAIN_PREVIEWERS_PREVIEWERSTATES_H

// Named states, transitions and property animations of the strip's and the sheets' state machines.
// Each keeps its name (also as its object name) and has slots for its own signals, so that a trace
// can be hooked in one place.

#include <QAbstractAnimation>
#include <QEvent>
#include <QEventTransition>
#include <QFinalState>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>
#include <QString>
#include <QStringList>

namespace Main {

class PreviewerState : public QState {
    Q_OBJECT

public:
    explicit PreviewerState(const QString& name, QState* parent = nullptr);
    ~PreviewerState() override;
    const QString& getName() const { return name; }

public slots:
    void slot_entered();
    void slot_exited();

private:
    QString name;
};

class PreviewerFinalState : public QFinalState {
    Q_OBJECT

public:
    explicit PreviewerFinalState(const QString& name, QState* parent = nullptr);
    ~PreviewerFinalState() override;
    const QString& getName() const { return name; }

public slots:
    void slot_entered();
    void slot_exited();

private:
    QString name;
};

// A transition of its source state, triggered by a signal.
class PreviewerSignalTransition : public QSignalTransition {
    Q_OBJECT

public:
    PreviewerSignalTransition(const QObject* sender, const char* signal, QState* sourceState, const QString& name);
    ~PreviewerSignalTransition() override;
    const QString& getName() const { return name; }

public slots:
    void slot_triggered();

private:
    QString name;
};

// A transition of its source state, triggered by an event of the object.
class PreviewerEventTransition : public QEventTransition {
    Q_OBJECT

public:
    PreviewerEventTransition(QObject* object, QEvent::Type type, QState* sourceState, const QString& name);
    ~PreviewerEventTransition() override;
    const QString& getName() const { return name; }

public slots:
    void slot_triggered();

private:
    QString name;
};

// An event transition that takes only the machine's wrapped Enter events, and only while enabled.
class PreviewerEnterEventTransition : public QEventTransition {
    Q_OBJECT

public:
    PreviewerEnterEventTransition(QObject* object, QEvent::Type type, QState* sourceState, const QString& name);
    ~PreviewerEnterEventTransition() override;
    const QString& getName() const { return name; }
    bool isEnterEnabled() const { return enterEnabled; }

public slots:
    void slot_enableEnter();
    void slot_disableEnter();
    void slot_triggered();

protected:
    bool eventTest(QEvent* event) override;

private:
    QString name;
    bool enterEnabled = true;
};

class PreviewerAnimation : public QPropertyAnimation {
    Q_OBJECT

public:
    // Owned by its parent, or by the group or state it is added to.
    PreviewerAnimation(QObject* target, const QByteArray& propertyName, const QString& name,
                       QObject* parent = nullptr);
    ~PreviewerAnimation() override;
    const QString& getName() const { return name; }
    // "Stopped", "Paused" or "Running".
    QString getStateText(QAbstractAnimation::State state) const;

public slots:
    void slot_stateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);

private:
    QString name;
    QStringList stateNames;
};

}  // namespace Main

#endif
