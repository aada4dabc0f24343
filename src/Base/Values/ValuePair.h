#ifndef BASE_VALUEPAIR_H
#define BASE_VALUEPAIR_H

#include "Base/Values/Value.h"

#include <memory>

namespace Base {

// Two values of one kind read as the bounds of a range, first the start, then the end. The
// pair owns copies of both.
class ValuePair {
public:
    enum SetTarget { First = 0, Second = 1 };
    // How another range lies against this one.
    enum CheckResults { NoIntersection = 0, OverlapsLowerEnd = 1, OverlapsUpperEnd = 2, Encloses = 3, LiesInside = 4 };

    ValuePair() = default;
    ValuePair(const Value& first, const Value& second);
    ValuePair(const ValuePair& other);
    ValuePair& operator=(const ValuePair& other);
    virtual ~ValuePair() = default;

    // Each throws Exception "Unable to add different value types" for a value of another kind
    // than the pair holds; the pair is then unchanged.
    virtual void setFirst(const Value& value);
    virtual void setSecond(const Value& value);
    virtual void setPair(const Value& first, const Value& second);
    virtual void setPair(const ValuePair& other);
    virtual CheckResults checkIntersections(const ValuePair& other) const;
    // Equal ends; > encloses strictly; < lies strictly inside; != is < or >.
    virtual bool operator==(const ValuePair& other) const;
    virtual bool operator>(const ValuePair& other) const;
    virtual bool operator<(const ValuePair& other) const;
    virtual bool operator>=(const ValuePair& other) const;
    virtual bool operator<=(const ValuePair& other) const;
    virtual bool operator!=(const ValuePair& other) const;

    // Throw Exception when the side has not been set.
    const Value& getFirst() const;
    const Value& getSecond() const;
    const String& getType() const { return m_type; }

protected:
    void set(SetTarget target, const Value& value);

private:
    std::unique_ptr<Value> m_first;
    std::unique_ptr<Value> m_second;
    String m_type;
};

}  // namespace Base

#endif
