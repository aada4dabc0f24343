/*
 * Both setters hold m_mutex across the lock test and the notification; a refused write signals and
 * returns before the held value is changed or a listener is told.
 */
#include "Base/Parameters/ParameterTriggerImpl.h"

namespace Base {

std::unique_ptr<ParameterImpl> ParameterTriggerImpl::clone() const
{
    return std::make_unique<ParameterTriggerImpl>(*this);
}

void ParameterTriggerImpl::setValue(const Value& value)
{
    MutexWrapper lock(m_mutex);
    if (m_locked) {
        signalLockedWrite();
        return;
    }
    setValueInternal(value);
    notifyValueChanged();
}

void ParameterTriggerImpl::setValue(const String&)
{
    MutexWrapper lock(m_mutex);
    if (m_locked) {
        signalLockedWrite();
        return;
    }
    notifyValueChanged();
}

}  // namespace Base
