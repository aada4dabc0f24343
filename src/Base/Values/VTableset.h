#ifndef BASE_VTABLESET_H
#define BASE_VTABLESET_H

#include "Base/Values/Tableset.h"
#include "Base/Values/Value.h"

namespace Base {

// The value that holds a tableset (kind 9). The record is owned and never shared; the
// non-const converter lets a holder change it in place.
class VTableset : public Value {
public:
    explicit VTableset(const Tableset& record);
    VTableset(const VTableset& other);
    VTableset& operator=(const VTableset& other)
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
    Tableset& toTableset() override { return *m_record; }
    const Tableset& toTableset() const override { return *m_record; }
    String toString() const override;
    bool isEqual(const Value& other) const override;

private:
    std::unique_ptr<Tableset> m_record;
};

}  // namespace Base

#endif
