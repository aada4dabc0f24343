#include "Base/Threads/CountingCondition.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ConditionPrivate.h"

#include <cstdint>

namespace Base {

class CountingConditionPrivate : public ConditionPair {
public:
    int32_t counter = 0;
};

CountingCondition::CountingCondition() : m_private(std::make_unique<CountingConditionPrivate>())
{
}

CountingCondition::~CountingCondition() = default;

void CountingCondition::inc()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    ++m_private->counter;
}

void CountingCondition::dec()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    --m_private->counter;
    if (m_private->counter < 0) {
        BASE_TRACE(getPackageName(), Error, L"Base::CountingCondition: " << L"counter underflow.");
        guard.release();
        throw CountingConditionUnderflowException();
    }
    if (m_private->counter == 0) {
        m_private->condition.broadcast();
    }
}

void CountingCondition::wait()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    while (m_private->counter != 0) {
        m_private->condition.wait();
    }
}

}  // namespace Base
