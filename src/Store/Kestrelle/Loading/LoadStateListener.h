#ifndef STORE_KESTRELLE_LOADSTATELISTENER_H
#define STORE_KESTRELLE_LOADSTATELISTENER_H

#include "Store/Kestrelle/Loading/LoadStateEvent.h"

namespace Store {

// Receives the load states and the progress of loads, on the thread of the load that causes them.
class LoadStateListener {
public:
    virtual ~LoadStateListener() = default;

    virtual void loadStateChanged(const LoadStateEvent& event) = 0;
    // The event is a ProgressEvent.
    virtual void resultSetCollectorProgess(const LoadStateEvent& event) = 0;
};

}  // namespace Store

#endif
