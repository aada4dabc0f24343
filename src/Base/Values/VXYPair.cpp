/*
 * Implements the value around an owned XYPair, cloning it for copies and assignment and comparing
 * points coordinate by coordinate.
 */
#include "Base/Values/VXYPair.h"

#include "Base/Values/RecordText.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

VXYPair::VXYPair(const XYPair& record) : Value(ValueXYPair), m_record(record.clone())
{
}

VXYPair::VXYPair(const VXYPair& other) : Value(other), m_record(other.toXYPair().clone())
{
}

void VXYPair::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void VXYPair::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> VXYPair::clone() const
{
    return std::make_unique<VXYPair>(*this);
}

void VXYPair::assign(const Value& other)
{
    // Copied before the own record goes, so a refused conversion or self-assignment is harmless.
    std::unique_ptr<XYPair> copy = other.toXYPair().clone();
    m_record = std::move(copy);
}

void VXYPair::setValue(const String& text)
{
    setRecordByString(*m_record, text);
}

String VXYPair::toString() const
{
    return m_record->toString();
}

bool VXYPair::isEqual(const Value& other) const
{
    const XYPair& point = other.toXYPair();
    return m_record->getX() == point.getX() && m_record->getY() == point.getY();
}

// Both coordinates must be smaller: (1, 2) is less than (3, 4), but (1, 5) and (2, 3) are neither
// less, greater nor equal. A false result therefore does not mean greater or equal, and this order
// does not meet what std::sort requires.
bool VXYPair::isLess(const Value& other) const
{
    const XYPair& point = other.toXYPair();
    return m_record->getX() < point.getX() && m_record->getY() < point.getY();
}

bool VXYPair::isGreater(const Value& other) const
{
    const XYPair& point = other.toXYPair();
    return m_record->getX() > point.getX() && m_record->getY() > point.getY();
}

}  // namespace Base
