/*
 * Implements the value around an owned MoveVectorPair, cloning the record for copies and
 * assignment and comparing the two vectors position by position.
 */
#include "Base/Values/VMoveVectorPair.h"

#include "Base/Values/RecordText.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

VMoveVectorPair::VMoveVectorPair(const MoveVectorPair& record) : Value(ValueMoveVectorPair), m_record(record.clone())
{
}

// A unique_ptr cannot be copied, so the record is cloned; the new value can then be changed
// without affecting other.
VMoveVectorPair::VMoveVectorPair(const VMoveVectorPair& other)
    : Value(other), m_record(other.toMoveVectorPair().clone())
{
}

void VMoveVectorPair::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VMoveVectorPair::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VMoveVectorPair::clone() const
{
    return std::make_unique<VMoveVectorPair>(*this);
}

void VMoveVectorPair::assign(const Value& other)
{
    // Copied before the own record goes, so a refused conversion or self-assignment is harmless.
    std::unique_ptr<MoveVectorPair> copy = other.toMoveVectorPair().clone();
    m_record = std::move(copy);
}

void VMoveVectorPair::setValue(const String& text)
{
    setRecordByString(*m_record, text);
}

String VMoveVectorPair::toString() const
{
    return m_record->toString();
}

bool VMoveVectorPair::isEqual(const Value& other) const
{
    // Throws for a kind that holds no pair, rather than answering false.
    const MoveVectorPair& pair = other.toMoveVectorPair();
    // Order counts: a pair (a, b) equals (b, a) only when a and b are equal.
    return m_record->getFirstMoveVector() == pair.getFirstMoveVector() &&
        m_record->getSecondMoveVector() == pair.getSecondMoveVector();
}

}  // namespace Base
