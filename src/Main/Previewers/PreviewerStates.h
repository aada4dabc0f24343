#ifndef MAIN_PREVIEWERS_PREVIEWERSTATES_H
#define MAIN_PREVIEWERS_PREVIEWERSTATES_H

#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

namespace Main {

// The named state, animation and transition classes the strip builds its scroll machine from.
class PreviewerState : public QState {
    Q_OBJECT

public:
    PreviewerState(QState* parent, const QString& name);
};

class PreviewerAnimation : public QPropertyAnimation {
    Q_OBJECT

public:
    PreviewerAnimation(QObject* target, const QByteArray& propertyName, const QString& name);
};

class PreviewerSignalTransition : public QSignalTransition {
    Q_OBJECT

public:
    PreviewerSignalTransition(const QObject* sender, const char* signal, QState* sourceState, const QString& name);
};

}  // namespace Main

#endif
