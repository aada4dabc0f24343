#ifndef BASE_VSTRING_H
#define BASE_VSTRING_H

#include "Base/Values/Value.h"

namespace Base {

// A text value (kind 5). Numbers and truth values are read from the text on request;
// comparisons order texts by code unit.
class VString : public Value {
public:
    VString() : Value(ValueString) { }
    VString(const String& text) : Value(ValueString), m_text(text) { }
    VString(String&& text) : Value(ValueString), m_text(std::move(text)) { }
    VString(const wchar_t* text) : Value(ValueString), m_text(text) { }
    VString(const VString& other) = default;
    VString& operator=(const VString& other)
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
    String toString() const override { return m_text; }
    // The text itself, for a reader that needs no copy of its own.
    const String& getText() const { return m_text; }
    RawValue toRawValue() const override { return RawValue(m_text); }
    bool toBoolean() const override;
    double toDouble() const override;
    int toInt() const override;
    bool isEqual(const Value& other) const override { return m_text == other.toString(); }
    bool isLess(const Value& other) const override { return m_text < other.toString(); }
    bool isGreater(const Value& other) const override { return m_text > other.toString(); }

private:
    String m_text;
};

}  // namespace Base

#endif
