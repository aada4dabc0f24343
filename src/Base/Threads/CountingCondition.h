#ifndef BASE_COUNTINGCONDITION_H
#define BASE_COUNTINGCONDITION_H

#include "Base/Core/Exception.h"

#include <memory>

namespace Base {

class CountingConditionPrivate;

class CountingConditionUnderflowException : public Exception {
public:
    CountingConditionUnderflowException() : Exception(L"counter underflow") { }
};

// Waits return once the counter is back at exactly 0.
class CountingCondition {
public:
    CountingCondition();
    ~CountingCondition();

    CountingCondition(const CountingCondition&) = delete;
    CountingCondition& operator=(const CountingCondition&) = delete;

    void inc();
    // Throws CountingConditionUnderflowException when the counter drops below 0.
    void dec();
    void wait();

private:
    std::unique_ptr<CountingConditionPrivate> m_private;
};

}  // namespace Base

#endif
