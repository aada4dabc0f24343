/*
 * Converts increments with their time bases, single or in pairs, to and from text separated by
 * semicolons. Parsing trims the text, splits it, and builds a RawValue and an int for each vector;
 * a wrong structure throws, but an unreadable time base does not. The pair's toString joins the
 * texts of its two vectors.
 */
#include "Base/Values/MoveVector.h"

#include "Base/Core/Exception.h"
#include "Base/Numeric/NumberText.h"

namespace Base {

namespace {

int readTimeBase(const String& text)
{
    int32_t value = 0;
    return readLeadingInt(text, value) ? value : 0;
}

}  // namespace

void MoveVector::setMoveVector(const RawValue& increment, int timeBase)
{
    m_increment = increment;
    m_timeBase = timeBase;
}

void MoveVector::setByString(String text)
{
    text.trim();
    // Just the first semicolon separates: "5;25" splits into "5" and "25", and whatever follows a
    // later semicolon stays in the time base text.
    const size_t separator = text.find(L';');
    if (separator == String::npos) {
        throw Exception(L"malformed movevector string representation " + text);
    }
    m_increment = RawValue(String(text.substr(0, separator)));
    m_timeBase = readTimeBase(String(text.substr(separator + 1)));
}

std::unique_ptr<MoveVector> MoveVector::clone() const
{
    return std::make_unique<MoveVector>(*this);
}

String MoveVector::toString() const
{
    return m_increment.toString() + L";" + formatInt(m_timeBase);
}

void MoveVectorPair::setByString(String text)
{
    text.trim();
    const std::vector<String> fields = text.tokenize(L';', true);
    // Two vectors of two fields each: "5;25;7;50" gives 5 with time base 25, then 7 with time base
    // 50.
    if (fields.size() != 4) {
        throw Exception(L"malformed movevector pair string representation " + text);
    }
    // Both halves are read before either is stored, so a refused text changes nothing.
    const MoveVector first(RawValue(fields[0]), readTimeBase(fields[1]));
    const MoveVector second(RawValue(fields[2]), readTimeBase(fields[3]));
    m_first = first;
    m_second = second;
}

std::unique_ptr<MoveVectorPair> MoveVectorPair::clone() const
{
    return std::make_unique<MoveVectorPair>(*this);
}

String MoveVectorPair::toString() const
{
    return m_first.toString() + L";" + m_second.toString();
}

}  // namespace Base
