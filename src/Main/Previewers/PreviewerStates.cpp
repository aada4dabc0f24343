#include "Main/Previewers/PreviewerStates.h"

namespace Main {

PreviewerState::PreviewerState(QState* parent, const QString& name) : QState(parent)
{
    setObjectName(name);
}

PreviewerAnimation::PreviewerAnimation(QObject* target, const QByteArray& propertyName, const QString& name)
    : QPropertyAnimation(target, propertyName, target)
{
    setObjectName(name);
}

PreviewerSignalTransition::PreviewerSignalTransition(const QObject* sender, const char* signal, QState* sourceState,
                                                     const QString& name)
    : QSignalTransition(sender, signal, sourceState)
{
    setObjectName(name);
}

}  // namespace Main
