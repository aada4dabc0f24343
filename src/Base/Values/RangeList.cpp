#include "Base/Values/RangeList.h"

#include "Base/Core/PackageName.h"
#include "Base/Logging/LogManager.h"

namespace Base {

namespace {

// The located trace text names a fixed line, stable across edits of this file.
const int rangeTraceLine = 195;

}  // namespace

RangeList::RangeList(const RangeList& other) : Ranges(), m_type(other.getType())
{
    for (const ValuePair& range : other) {
        RangeList::addRange(range);
    }
}

RangeList& RangeList::operator=(const RangeList& other)
{
    if (this != &other) {
        Ranges::operator=(other);
        m_type = other.m_type;
    }
    return *this;
}

void RangeList::setRangeList(const RangeList& other)
{
    if (this == &other) {
        return;
    }
    clear();
    for (const ValuePair& range : other) {
        addRange(range);
    }
}

void RangeList::addRange(const Value& first, const Value& second)
{
    ValuePair range = createRange(first, second);
    add(range);
}

void RangeList::addRange(const ValuePair& range)
{
    addRange(range.getFirst(), range.getSecond());
}

bool RangeList::removeRange(const Value& first, const Value& second)
{
    const ValuePair range = createRange(first, second);
    const const_iterator found = find(range);
    if (found != end()) {
        erase(found);
        return true;
    }
    BASE_TRACE(getPackageName(), Warning,
               L"Unable to remove the range >" << first.toString() << L", " << second.toString()
                                               << L"< from EnumRangeList.");
    BASE_ERRLOG(getPackageName(), Warning,
                L"Unable to remove the range >" << first.toString() << L", " << second.toString() << L"<");
    return false;
}

bool RangeList::removeRange(const ValuePair& range)
{
    return removeRange(range.getFirst(), range.getSecond());
}

RangeList::const_iterator RangeList::find(const ValuePair& range) const
{
    const_iterator found = end();
    for (const_iterator it = begin(); it != end(); ++it) {
        if (it->getFirst() == range.getFirst() && it->getSecond() == range.getSecond()) {
            found = it;
        }
    }
    return found;
}

std::unique_ptr<RangeList> RangeList::clone() const
{
    return std::make_unique<RangeList>(*this);
}

ValuePair RangeList::createRange(const Value& first, const Value& second)
{
    const String firstType = first.getType();
    if (m_type.empty() && firstType == second.getType()) {
        m_type = firstType;
    }
    if (firstType != m_type) {
        BASE_TRACE(getPackageName(), Error,
                   locatedMessage(L"ValuePair can't hold different Base::ValuePair's.", rangeTraceLine, L"RangeList"));
        BASE_ERRLOG(getPackageName(), Error, L"Unable to add different value types");
        throw Exception(L"Unable to add different value types");
    }
    if (first >= second) {
        return ValuePair(second, first);
    }
    return ValuePair(first, second);
}

void RangeList::add(ValuePair& range)
{
    std::vector<size_t> merged;
    for (size_t i = 0; i < Ranges::size(); ++i) {
        const ValuePair existing = Ranges::operator[](i);
        const ValuePair::CheckResults relation = existing.checkIntersections(range);
        if (relation == ValuePair::LiesInside) {
            break;
        }
        if (relation == ValuePair::Encloses) {
            merged.push_back(i);
        } else if (relation == ValuePair::OverlapsLowerEnd) {
            range.setSecond(existing.getSecond());
            merged.push_back(i);
        } else if (relation == ValuePair::OverlapsUpperEnd) {
            range.setFirst(existing.getFirst());
            merged.push_back(i);
        }
    }
    push_back(range);
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
        erase(Ranges::begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

}  // namespace Base
