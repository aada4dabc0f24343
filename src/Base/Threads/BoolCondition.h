#ifndef BASE_BOOLCONDITION_H
#define BASE_BOOLCONDITION_H

#include <memory>

namespace Base {

class BoolConditionPrivate;

// A gate over a flag: waits return once the flag is true.
class BoolCondition {
public:
    BoolCondition();
    ~BoolCondition();

    BoolCondition(const BoolCondition&) = delete;
    BoolCondition& operator=(const BoolCondition&) = delete;

    void set(bool value);
    void wait();
    // A time-out opens the gate for every waiter (flag set to true) and returns false.
    bool wait(int ms);

private:
    std::unique_ptr<BoolConditionPrivate> m_private;
};

}  // namespace Base

#endif
