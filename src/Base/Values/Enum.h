#ifndef BASE_ENUM_H
#define BASE_ENUM_H

#include "Base/Values/Value.h"

#include <vector>

namespace Base {

// A choice out of a list of names (kind 4, "Enumeration"). Names compare exactly.
class Enum : public Value {
public:
    // The current name becomes the first name, or empty for an empty list.
    explicit Enum(const std::vector<String>& names);
    // Takes the names of another enumeration; any other kind throws ValueException.
    explicit Enum(const Value& other);
    Enum(const Enum& other) = default;
    Enum& operator=(const Enum& other)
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
    String toString() const override { return m_current; }
    int toInt() const override;
    bool isEqual(const Value& other) const override;

    std::vector<String> getStringList() const { return m_names; }

private:
    void init();
    int findName(const String& name) const;

    std::vector<String> m_names;
    String m_current;
};

}  // namespace Base

#endif
