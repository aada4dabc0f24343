#ifndef STORE_KESTRELLE_EXPRESULTSEVENT_H
#define STORE_KESTRELLE_EXPRESULTSEVENT_H

#include "Base/Core/String.h"

namespace Store {

class BrickletDescriptor;
class ExpResult;

// One change of the result sets. The blocking hints (3, 5, 7, 9) announce that what they name is
// freed as soon as the notification returns; every other event may be copied to another thread.
class ExpResultsEvent {
public:
    enum enHint : int32_t {
        ExpResultAdded = 0,
        ExpResultStatusChanged = 1,
        ExpResultBrickletAdded = 2,
        ExpResultBrickletBeginRemove = 3,
        ExpResultBrickletRemoved = 4,
        ExpResultBeginRemove = 5,
        ExpResultRemoved = 6,
        ExpResultsBeginClear = 7,
        ExpResultsCleared = 8,
        ExpResultBrickletsBeginClear = 9,
        ExpResultBrickletsCleared = 10,
        FilterOptionsChanged = 11
    };

    ExpResultsEvent() = default;
    explicit ExpResultsEvent(enHint hint);
    // The file spec is the result set's.
    ExpResultsEvent(enHint hint, const ExpResult* expResult);
    ExpResultsEvent(enHint hint, const Base::String& fileSpec);
    // The file spec is the bricklet's, the result set the one it belongs to.
    ExpResultsEvent(enHint hint, const BrickletDescriptor* bricklet);
    ExpResultsEvent(enHint hint, const Base::String& fileSpec, const ExpResult* expResult);
    ExpResultsEvent(const ExpResultsEvent&) = default;
    ExpResultsEvent& operator=(const ExpResultsEvent&) = default;
    virtual ~ExpResultsEvent() = default;

    enHint getHint() const { return m_hint; }
    Base::String getFileSpec() const { return m_fileSpec; }
    // Null unless the hint carries a result set (0, 1, 2, 3, 4, 5, 9, 10).
    const ExpResult* const& getExpResult() const { return m_expResult; }
    // Null unless the hint carries a bricklet (2, 3).
    const BrickletDescriptor* const& getBrickletDescriptor() const { return m_bricklet; }

private:
    enHint m_hint = static_cast<enHint>(-1);
    Base::String m_fileSpec;
    const ExpResult* m_expResult = nullptr;
    const BrickletDescriptor* m_bricklet = nullptr;
};

}  // namespace Store

#endif
