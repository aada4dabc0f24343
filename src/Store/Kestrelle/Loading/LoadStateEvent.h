#ifndef STORE_KESTRELLE_LOADSTATEEVENT_H
#define STORE_KESTRELLE_LOADSTATEEVENT_H

#include "Store/Kestrelle/Loading/LoadState.h"

#include <cstdint>

namespace Store {

// A change of the load state.
class LoadStateEvent {
public:
    explicit LoadStateEvent(LoadState::enLoadState state) : m_state(state) { }
    LoadStateEvent(const LoadStateEvent&) = default;
    LoadStateEvent& operator=(const LoadStateEvent&) = default;
    virtual ~LoadStateEvent() = default;

    LoadState::enLoadState getState() const { return m_state; }
    Base::String getStateName() const { return LoadState::getName(m_state); }

private:
    LoadState::enLoadState m_state;
};

// How far a load is: chains finished out of chains found. Its state is always "Loading"; it travels
// through the listeners' resultSetCollectorProgess as a LoadStateEvent.
class ProgressEvent : public LoadStateEvent {
public:
    ProgressEvent(int64_t curVal, int64_t minVal, int64_t maxVal)
        : LoadStateEvent(LoadState::ls_Loading), m_curVal(curVal), m_minVal(minVal), m_maxVal(maxVal)
    {
    }

    int64_t getCurVal() const { return m_curVal; }
    int64_t getMinVal() const { return m_minVal; }
    int64_t getMaxVal() const { return m_maxVal; }

private:
    int64_t m_curVal;
    int64_t m_minVal;
    int64_t m_maxVal;
};

}  // namespace Store

#endif
