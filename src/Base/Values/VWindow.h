#ifndef BASE_VWINDOW_H
#define BASE_VWINDOW_H

#include "Base/Values/Value.h"
#include "Base/Values/Window.h"

namespace Base {

// The value that holds a window of two raw bounds (kind 11). The record is owned and never shared; the
// non-const converter lets a holder change it in place.
class VWindow : public Value {
public:
    explicit VWindow(const Window& record);
    VWindow(const RawValue& lower, const RawValue& upper);
    VWindow(const VWindow& other);
    VWindow& operator=(const VWindow& other)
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
    Window& toWindow() override { return *m_record; }
    const Window& toWindow() const override { return *m_record; }
    String toString() const override;
    bool isEqual(const Value& other) const override;

private:
    std::unique_ptr<Window> m_record;
};

}  // namespace Base

#endif
