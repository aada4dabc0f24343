#ifndef BASE_VMOVEVECTOR_H
#define BASE_VMOVEVECTOR_H

#include "Base/Values/MoveVector.h"
#include "Base/Values/Value.h"

namespace Base {

// The value that holds a move vector (kind 6). The record is owned and never shared; the
// non-const converter lets a holder change it in place.
class VMoveVector : public Value {
public:
    explicit VMoveVector(const MoveVector& record);
    VMoveVector(const VMoveVector& other);
    VMoveVector& operator=(const VMoveVector& other)
    {
        assign(other);
        return *this;
    }
    using Value::operator=;

    void invite(ValueVisitor& visitor) override;
    void const_invite(ConstValueVisitor& visitor) const override;
    std::unique_ptr<Value> clone() const override;
    void assign(const Value& other) override;
    void setValue(const String& text) override;
    MoveVector& toMoveVector() override { return *m_record; }
    const MoveVector& toMoveVector() const override { return *m_record; }
    String toString() const override;
    bool isEqual(const Value& other) const override;

private:
    std::unique_ptr<MoveVector> m_record;
};

}  // namespace Base

#endif
