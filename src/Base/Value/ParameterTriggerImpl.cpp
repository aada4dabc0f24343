/*
 * Handles writes under the mutex: a locked parameter signals the refused write and stops,
 * otherwise the change is notified before the method returns.
 */
#include "Base/Value/ParameterTriggerImpl.h"

namespace Base {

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
    // The text is not stored; only the notification goes out.
    notifyValueChanged();
}

}  // namespace Base
