/*
 * Implements the value around an owned MoveVector: copies are made by cloning the record, and text
 * and comparison are delegated to it.
 */
#include "Base/Values/VMoveVector.h"

#include "Base/Values/RecordText.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

VMoveVector::VMoveVector(const MoveVector& record) : Value(ValueMoveVector), m_record(record.clone())
{
}

VMoveVector::VMoveVector(const VMoveVector& other) : Value(other), m_record(other.toMoveVector().clone())
{
}

void VMoveVector::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VMoveVector::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VMoveVector::clone() const
{
    return std::make_unique<VMoveVector>(*this);
}

void VMoveVector::assign(const Value& other)
{
    // Copied before the own record goes, so a refused conversion or self-assignment is harmless.
    std::unique_ptr<MoveVector> copy = other.toMoveVector().clone();
    // The old record is destroyed here, so references obtained earlier from toMoveVector() become
    // invalid.
    m_record = std::move(copy);
}

void VMoveVector::setValue(const String& text)
{
    // The record is changed in place, so references from toMoveVector() stay usable, unlike after
    // assign.
    setRecordByString(*m_record, text);
}

String VMoveVector::toString() const
{
    return m_record->toString();
}

bool VMoveVector::isEqual(const Value& other) const
{
    return *m_record == other.toMoveVector();
}

}  // namespace Base
