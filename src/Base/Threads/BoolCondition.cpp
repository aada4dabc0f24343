#include "Base/Threads/BoolCondition.h"

#include "Base/Threads/ConditionPrivate.h"

namespace Base {

class BoolConditionPrivate : public ConditionPair {
public:
    bool flag = false;
};

BoolCondition::BoolCondition() : m_private(std::make_unique<BoolConditionPrivate>())
{
}

BoolCondition::~BoolCondition() = default;

void BoolCondition::set(bool value)
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    m_private->flag = value;
    m_private->condition.broadcast();
}

void BoolCondition::wait()
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    while (!m_private->flag) {
        m_private->condition.wait();
    }
}

bool BoolCondition::wait(int ms)
{
    ACE_Guard<ACE_Thread_Mutex> guard(m_private->lock);
    bool result = true;
    while (!m_private->flag) {
        const ACE_Time_Value deadline = deadlineAfter(ms);
        if (m_private->condition.wait(&deadline) != 0 && errno == ETIME) {
            m_private->flag = true;
            m_private->condition.broadcast();
            result = false;
        }
    }
    return result;
}

}  // namespace Base
