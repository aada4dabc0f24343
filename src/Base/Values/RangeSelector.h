#ifndef BASE_RANGESELECTOR_H
#define BASE_RANGESELECTOR_H

#include "Base/Values/VXYPair.h"
#include "Base/Values/Value.h"

#include <vector>

namespace Base {

// A choice out of a list of ranges (kind 16). It behaves as the selected range wherever a
// point is asked for.
class RangeSelector : public Value {
public:
    explicit RangeSelector(const std::vector<VXYPair>& ranges) : Value(ValueRangeSelector), m_ranges(ranges) { }
    RangeSelector(const RangeSelector& other) = default;
    RangeSelector& operator=(const RangeSelector& other)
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
    // Throws ValueException for an index outside the list.
    void setValue(int index);
    int toInt() const override { return m_selected; }
    // The selected range; throws std::out_of_range when the list is empty.
    const XYPair& toXYPair() const override;
    using Value::toXYPair;
    String toString() const override;
    std::vector<VXYPair> getPairList() const { return m_ranges; }
    bool isEqual(const Value& other) const override;

private:
    std::vector<VXYPair> m_ranges;
    int m_selected = 0;
};

}  // namespace Base

#endif
