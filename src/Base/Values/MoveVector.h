#ifndef BASE_MOVEVECTOR_H
#define BASE_MOVEVECTOR_H

#include "Base/Values/RawValue.h"

#include <memory>

namespace Base {

// An increment with its time base. Text form: "increment;timeBase".
class MoveVector {
public:
    MoveVector() = default;
    MoveVector(const RawValue& increment, int timeBase) : m_increment(increment), m_timeBase(timeBase) { }
    virtual ~MoveVector() = default;

    void setMoveVector(const RawValue& increment, int timeBase);
    // A time base that does not read as an integer becomes 0.
    void setByString(String text);
    RawValue getIncrement() const { return m_increment; }
    int getTimeBase() const { return m_timeBase; }
    std::unique_ptr<MoveVector> clone() const;
    String toString() const;

    bool operator==(const MoveVector& other) const
    {
        return m_increment == other.m_increment && m_timeBase == other.m_timeBase;
    }

private:
    RawValue m_increment;
    int m_timeBase = 0;
};

// Two move vectors. Text form: the two move-vector texts joined by ";".
class MoveVectorPair {
public:
    MoveVectorPair() = default;
    MoveVectorPair(const MoveVector& first, const MoveVector& second) : m_first(first), m_second(second) { }
    virtual ~MoveVectorPair() = default;

    // Reads the four-number form that toString writes; a text that does not hold four
    // ";"-separated fields throws Exception and leaves the pair unchanged.
    void setByString(String text);
    const MoveVector& getFirstMoveVector() const { return m_first; }
    const MoveVector& getSecondMoveVector() const { return m_second; }
    std::unique_ptr<MoveVectorPair> clone() const;
    String toString() const;

private:
    MoveVector m_first;
    MoveVector m_second;
};

}  // namespace Base

#endif
