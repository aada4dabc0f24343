#ifndef STORE_KESTRELLE_EXPRESULTSEVENT_H
#define STORE_KESTRELLE_EXPRESULTSEVENT_H

#include "Base/Core/String.h"
#include "Store/Kestrelle/Descriptor/SharedFileSpec.h"

#include <cstdint>
#include <memory>

namespace Store {

class BrickletDescriptor;
class ExpResult;

// One change of the result sets. The blocking hints (ExpResultBrickletBeginRemove,
// ExpResultBeginRemove, ExpResultsBeginClear, ExpResultBrickletsBeginClear) announce that what they
// name is freed as soon as the notification returns; every other event may be copied to another
// thread.
//
// An event about a result set itself (ExpResultAdded, ExpResultStatusChanged, ExpResultBeginRemove,
// ExpResultBrickletsBeginClear, ExpResultBrickletsCleared) carries a share of a set the registry
// holds (getSharedExpResult): whoever keeps the event, or the share, keeps the set. The events of
// single bricklets carry the set's address only (binding a bricklet counts no references); it is
// valid while the notification runs, as the set is at work then.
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
    // The file spec is the result set's; a share of it is taken when it has an owner.
    ExpResultsEvent(enHint hint, const ExpResult* expResult);
    ExpResultsEvent(enHint hint, const Base::String& fileSpec);
    // The file spec is the bricklet's, the result set the one it belongs to.
    ExpResultsEvent(enHint hint, const BrickletDescriptor* bricklet);
    ExpResultsEvent(enHint hint, const Base::String& fileSpec, const ExpResult* expResult);
    // The file spec as a share of a bricklet chunk's, whose text is made when it is asked for.
    ExpResultsEvent(enHint hint, SharedFileSpec fileSpec, const ExpResult* expResult);
    ExpResultsEvent(const ExpResultsEvent&) = default;
    ExpResultsEvent& operator=(const ExpResultsEvent&) = default;
    virtual ~ExpResultsEvent() = default;

    enHint getHint() const { return m_hint; }
    Base::String getFileSpec() const { return m_sharedFileSpec.isEmpty() ? m_fileSpec : m_sharedFileSpec.getText(); }
    // Null unless the hint carries a result set (ExpResultAdded, ExpResultStatusChanged,
    // ExpResultBrickletAdded, ExpResultBrickletBeginRemove, ExpResultBrickletRemoved,
    // ExpResultBeginRemove, ExpResultBrickletsBeginClear, ExpResultBrickletsCleared).
    const ExpResult* const& getExpResult() const { return m_expResult; }
    // The share of the result set; null for the events of single bricklets and for a set that no
    // shared pointer owns.
    const std::shared_ptr<const ExpResult>& getSharedExpResult() const { return m_sharedExpResult; }
    // Null unless the hint carries a bricklet (ExpResultBrickletAdded, ExpResultBrickletBeginRemove).
    const BrickletDescriptor* const& getBrickletDescriptor() const { return m_bricklet; }

private:
    enHint m_hint = static_cast<enHint>(-1);
    Base::String m_fileSpec;
    // A bricklet's file spec, shared with its chunk rather than copied: an event per bricklet.
    SharedFileSpec m_sharedFileSpec;
    const ExpResult* m_expResult = nullptr;
    std::shared_ptr<const ExpResult> m_sharedExpResult;
    const BrickletDescriptor* m_bricklet = nullptr;
};

}  // namespace Store

#endif
