#include "Base/Values/RangeSelector.h"

#include "Base/Numeric/NumberText.h"
#include "Base/Values/Integer.h"
#include "Base/Values/ValueVisitor.h"

namespace Base {

void RangeSelector::invite(ValueVisitor& visitor)
{
    visitor.visitValue(*this);
}

void RangeSelector::const_invite(ConstValueVisitor& visitor) const
{
    visitor.visitValue(*this);
}

std::unique_ptr<Value> RangeSelector::clone() const
{
    return std::make_unique<RangeSelector>(*this);
}

void RangeSelector::assign(const Value& other)
{
    if (const RangeSelector* source = dynamic_cast<const RangeSelector*>(&other)) {
        if (source != this) {
            m_ranges = source->m_ranges;
            m_selected = source->m_selected;
        }
    } else if (dynamic_cast<const Integer*>(&other) != nullptr) {
        const int index = other.toInt();
        if (index < 0 || static_cast<size_t>(index) >= m_ranges.size()) {
            throw ValueException(L"New range selector enumeration value is out of range");
        }
        m_selected = index;
    } else {
        throw ValueException(L"Invalid assignment of unknown value to range selector enumeration");
    }
}

void RangeSelector::setValue(const String&)
{
    throw ValueException(L"RangeSelector values cannot be set by string");
}

void RangeSelector::setValue(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_ranges.size()) {
        throw ValueException(L"Invalid range selector enumeration value: " + formatInt(index));
    }
    m_selected = index;
}

const XYPair& RangeSelector::toXYPair() const
{
    return m_ranges.at(static_cast<size_t>(m_selected)).toXYPair();
}

String RangeSelector::toString() const
{
    return toXYPair().toString();
}

bool RangeSelector::isEqual(const Value& other) const
{
    const RangeSelector* source = dynamic_cast<const RangeSelector*>(&other);
    if (source == nullptr || source->m_ranges.size() != m_ranges.size() || source->m_selected != m_selected) {
        return false;
    }
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        const XYPair& mine = m_ranges[i].toXYPair();
        const XYPair& theirs = source->m_ranges[i].toXYPair();
        if (mine.getX() != theirs.getX() || mine.getY() != theirs.getY()) {
            return false;
        }
    }
    return true;
}

}  // namespace Base
