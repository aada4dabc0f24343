#ifndef BASE_VMOVEVECTORPAIR_H
#define BASE_VMOVEVECTORPAIR_H

#include "Base/Values/MoveVector.h"
#include "Base/Values/Value.h"

namespace Base {

// The value that holds a pair of move vectors (kind 7). The record is owned and never shared; the
// non-const converter lets a holder change it in place.
class VMoveVectorPair : public Value {
public:
    explicit VMoveVectorPair(const MoveVectorPair& record);
    VMoveVectorPair(const VMoveVectorPair& other);
    VMoveVectorPair& operator=(const VMoveVectorPair& other)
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
    MoveVectorPair& toMoveVectorPair() override { return *m_record; }
    const MoveVectorPair& toMoveVectorPair() const override { return *m_record; }
    String toString() const override;
    bool isEqual(const Value& other) const override;

private:
    std::unique_ptr<MoveVectorPair> m_record;
};

}  // namespace Base

#endif
