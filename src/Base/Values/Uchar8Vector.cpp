/*
 * Packs an integer into bytes and reads it back, and connects the byte vector to the value
 * interface for visiting, copying and text.
 */
#include "Base/Values/Uchar8Vector.h"

#include "Base/Numeric/NumberText.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

Uchar8Vector::Uchar8Vector(unsigned int value)
    : Value(ValueUchar8Vector), m_bytes{static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                        static_cast<unsigned char>(value >> 16),
                                        static_cast<unsigned char>(value >> 24)}
{
}

void Uchar8Vector::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void Uchar8Vector::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> Uchar8Vector::clone() const
{
    return std::make_unique<Uchar8Vector>(*this);
}

void Uchar8Vector::assign(const Value& other)
{
    // A kind without bytes throws in the conversion, before m_bytes is touched.
    m_bytes = other.toUchar8Vector();
}

void Uchar8Vector::setValue(const String&)
{
    throw NotImplementedException(getType(), L"Set the value by String unsupported");
}

unsigned int Uchar8Vector::toUint32() const
{
    if (m_bytes.size() == 4) {
        // The top byte is widened to unsigned first, since shifting a promoted int by 24 could
        // reach its sign bit; the bytes 78 56 34 12 (hex) give 0x12345678.
        return m_bytes[0] | (m_bytes[1] << 8) | (m_bytes[2] << 16) | (static_cast<unsigned int>(m_bytes[3]) << 24);
    }
    if (m_bytes.size() == 2) {
        return m_bytes[0] | (m_bytes[1] << 8);
    }
    return 0;
}

// Three bytes give "3", so a VString assigned from this value receives the count, not the
// contents.
String Uchar8Vector::toString() const
{
    return formatInt(static_cast<int64_t>(m_bytes.size()));
}

}  // namespace Base
