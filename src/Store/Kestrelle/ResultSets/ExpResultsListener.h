#ifndef STORE_KESTRELLE_EXPRESULTSLISTENER_H
#define STORE_KESTRELLE_EXPRESULTSLISTENER_H

namespace Store {

class ExpResultsEvent;

// Receives the changes of result sets, on the thread that made them.
class ExpResultsListener {
public:
    virtual ~ExpResultsListener() = default;

    virtual void expResultsChanged(const ExpResultsEvent& event) = 0;
};

}  // namespace Store

#endif
