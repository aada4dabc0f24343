#ifndef BASE_VXYPAIR_H
#define BASE_VXYPAIR_H

#include "Base/Values/Value.h"
#include "Base/Values/XYPair.h"

namespace Base {

// The value that holds a point (kind 10). The record is owned and never shared; the
// non-const converter lets a holder change it in place.
class VXYPair : public Value {
public:
    explicit VXYPair(const XYPair& record);
    VXYPair(const VXYPair& other);
    VXYPair& operator=(const VXYPair& other)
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
    XYPair& toXYPair() override { return *m_record; }
    const XYPair& toXYPair() const override { return *m_record; }
    String toString() const override;
    bool isEqual(const Value& other) const override;
    bool isLess(const Value& other) const override;
    bool isGreater(const Value& other) const override;

private:
    std::unique_ptr<XYPair> m_record;
};

}  // namespace Base

#endif
